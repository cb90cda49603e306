#include "support/child_process.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "platform/base/files.h"

namespace test {

std::string said_apart(const std::filesystem::path& said, const std::function<void()>& body) {
    // Nothing said by an earlier child can pass for this one's.
    std::filesystem::remove(said);
    const pid_t child = fork();
    if (child < 0) {
        const std::string error = std::strerror(errno);
        ADD_FAILURE() << "no child process could be made: " << error;
        return "(no child)";
    }
    if (child == 0) {
        if (!std::freopen(said.c_str(), "w", stderr)) _exit(3);
        std::setvbuf(stderr, nullptr, _IONBF, 0);
        body();
        _exit(0);
    }
    int status = 0;
    waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    return korvath::read_file(said).value_or("(nothing)");
}

}  // namespace test

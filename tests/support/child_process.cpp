#include "support/child_process.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>

#include "platform/base/files.h"

namespace test {

std::string said_apart(const std::filesystem::path& said, const std::function<void()>& body) {
    const pid_t child = fork();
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

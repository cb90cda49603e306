#include "support/child_process.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "platform/base/files.h"

namespace test {

namespace {

/// Far more than any body takes, even under the sanitizers.
constexpr unsigned CHILD_SECONDS = 120;

}  // namespace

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
        // A body that never ends, as in a call tried again forever, fails the test in time.
        alarm(CHILD_SECONDS);
        if (!std::freopen(said.c_str(), "w", stderr)) _exit(3);
        std::setvbuf(stderr, nullptr, _IONBF, 0);
        // What the body throws is said with the rest, and never reaches the child's copy of the
        // test program, which would run on.
        try {
            body();
        } catch (const std::exception& thrown) {
            std::fprintf(stderr, "thrown: %s\n", thrown.what());
            _exit(4);
        } catch (...) {
            _exit(4);
        }
        _exit(0);
    }
    int status = 0;
    waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    return korvath::read_file(said).value_or("(nothing)");
}

}  // namespace test

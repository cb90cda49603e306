#include <gmock/gmock.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "platform/base/files.h"
#include "platform/store/files.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;

/// A short run finds new refusals at once, and must keep them, like everything else that it
/// writes, under TMPDIR: never in the folder that it was started from. An empty TMPDIR is taken as
/// none, for the system's folder for temporary files.
TEST(fuzz, writes_only_under_its_temporary_folder) {
    const test::temp_dir start, temporary;
    const fs::path log = temporary.path() / "log.txt";
    const std::pair<std::string, fs::path> cases[] = {
        {temporary.path().string(), temporary.path()},
        {"", P_tmpdir},
    };
    for (const auto& [tmpdir, expected] : cases) {
        SCOPED_TRACE("TMPDIR=" + tmpdir);
        const std::string command = "cd " + start.path().string() + " && TMPDIR=" + tmpdir +
                                    " " KORVATH_FUZZ " library 1 > " + log.string();
        ASSERT_EQ(std::system(command.c_str()), 0);
        EXPECT_TRUE(fs::is_empty(start.path()));
        const auto output = korvath::read_file(log);
        ASSERT_TRUE(output);
        const std::string kept_in = "the inputs that showed them are in ";
        const std::size_t at = output->find(kept_in);
        ASSERT_NE(at, std::string::npos) << *output;
        const fs::path findings =
            output->substr(at + kept_in.size(), output->find('\n', at) - at - kept_in.size());
        EXPECT_EQ(findings.parent_path(), expected);
        EXPECT_TRUE(fs::exists(findings / "fuzz-found-1.svg"));
        EXPECT_FALSE(fs::exists(findings / "fuzz-current.svg"));
        // Nothing is left behind in the system's folder.
        fs::remove_all(findings);
    }
}

/// Whether a file of that name is anywhere below the folder, whose content changes meanwhile.
bool holds_file_named(const fs::path& folder, const fs::path& name) {
    std::error_code error;
    for (fs::recursive_directory_iterator at(folder, error), end; !error && at != end;
         at.increment(error)) {
        if (at->path().filename() == name) return true;
    }
    return false;
}

/// The input that it reads is in its own folder too, so that a kill leaves nothing beside it.
TEST(fuzz, killed_while_it_reads_an_input_it_leaves_only_its_own_folder) {
    const test::temp_dir temporary;
    const pid_t run = fork();
    ASSERT_NE(run, -1);
    if (run == 0) {
        setenv("TMPDIR", temporary.path().c_str(), 1);
        std::freopen("/dev/null", "w", stdout);
        execl(KORVATH_FUZZ, KORVATH_FUZZ, "library", "600", nullptr);
        _exit(127);
    }
    int status = 0;
    bool ended = false;
    while (!ended && !holds_file_named(temporary.path(), "art.svg")) {
        ended = waitpid(run, &status, WNOHANG) == run;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    ASSERT_FALSE(ended) << "it ended before it read an input, with " << status;
    kill(run, SIGKILL);
    waitpid(run, &status, 0);
    const std::vector<fs::path> left(fs::directory_iterator(temporary.path()), {});
    ASSERT_EQ(left.size(), 1u) << ::testing::PrintToString(left);
    EXPECT_TRUE(left[0].filename().string().starts_with("korvath-fuzz-")) << left[0];
}

/// A TMPDIR that cannot take the folder of the run is named, with what is wrong, in one line, and
/// the run fails at once.
TEST(fuzz, a_temporary_folder_that_cannot_be_used_is_named_in_a_line) {
    const test::temp_dir around;
    const fs::path locked = around.path() / "locked";
    fs::create_directory(locked);
    fs::permissions(locked, fs::perms::owner_read | fs::perms::owner_exec);
    const std::pair<fs::path, const char*> cases[] = {
        {around.path() / "missing", "does not exist"},
        {around.write("file", "text"), "is not a folder"},
        // Whoever may write anything is not stopped by the folder's mode.
        {locked, geteuid() == 0 ? nullptr : "cannot take a new folder: Permission denied"},
    };
    const fs::path said = around.path() / "said.txt";
    for (const auto& [folder, reason] : cases) {
        if (!reason) continue;
        const std::string command = "TMPDIR=" + folder.string() +
                                    " " KORVATH_FUZZ " library 1 > /dev/null 2> " + said.string();
        const int status = std::system(command.c_str());
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1) << folder << ": " << status;
        EXPECT_EQ(korvath::read_file(said),
                  "fuzz: TMPDIR " + folder.string() + " " + reason + "\n");
    }
}

/// Put before a command, bounds the memory of the fuzz that it runs, so that one that reads a file
/// without end fails rather than taking all there is. A sanitizer reserves far more address space
/// than it uses, so there its own bound is set instead.
#ifdef __SANITIZE_ADDRESS__
const std::string bounded_memory =
    "ASAN_OPTIONS=${ASAN_OPTIONS:+$ASAN_OPTIONS:}hard_rss_limit_mb=1024 ";
#else
const std::string bounded_memory = "ulimit -v 1048576 && ";
#endif

/// A file of this many bytes, in the folder.
fs::path file_of(const test::temp_dir& folder, std::size_t bytes) {
    return folder.write("of-" + std::to_string(bytes), std::string(bytes, 'a'));
}

/// An argument that cannot be used is named in a line, with what was wanted, before anything is
/// made or fuzzed: never read as far as it goes, nor passed over. A FILE is read no further than
/// the game reads a save, however long it is.
TEST(fuzz, an_argument_that_cannot_be_used_is_named_in_a_line) {
    const test::temp_dir temporary, files;
    const fs::path said = temporary.path() / "said.txt";
    const std::string folder = temporary.path().string();
    const std::string over = file_of(files, korvath::store::files::MOST_SAVE_BYTES + 1).string();
    const std::pair<std::string, std::string> cases[] = {
        {"library abc", "SECONDS \"abc\" is not a whole number from 0 to 2147483647"},
        {"library 99999999999999999999",
         "SECONDS \"99999999999999999999\" is not a whole number from 0 to 2147483647"},
        {"save 1x", "SECONDS \"1x\" is not a whole number from 0 to 2147483647"},
        {"save -1", "SECONDS \"-1\" is not a whole number from 0 to 2147483647"},
        {"library 1 abc", "SEED \"abc\" is not a whole number from 0 to 18446744073709551615"},
        {"library 1 -1", "SEED \"-1\" is not a whole number from 0 to 18446744073709551615"},
        {"library 1 +5", "SEED \"+5\" is not a whole number from 0 to 18446744073709551615"},
        {"library 1 1 /nonexistent.svg", "FILE /nonexistent.svg cannot be read"},
        {"save 1 1 " + folder, "FILE " + folder + " cannot be read"},
        {"library 1 1 /dev/zero",
         "FILE /dev/zero has more than the 1048576 bytes that are read of one"},
        {"save 1 1 " + over,
         "FILE " + over + " has more than the 1048576 bytes that are read of one"},
    };
    for (const auto& [arguments, reason] : cases) {
        SCOPED_TRACE(arguments);
        const std::string command = bounded_memory + "TMPDIR=" + folder + " " KORVATH_FUZZ " " +
                                    arguments + " > /dev/null 2> " + said.string();
        const int status = std::system(command.c_str());
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 2) << status;
        EXPECT_EQ(korvath::read_file(said), "fuzz: " + reason + "\n");
        EXPECT_EQ(std::distance(fs::directory_iterator(temporary.path()), {}), 1);
    }
}

/// Whatever can be read is taken as a first input, a pipe or a device too, and one as long as a
/// save may be, and a number in any form that the lab takes: the run goes on to its end.
TEST(fuzz, takes_every_file_that_can_be_read_and_every_number_that_the_lab_takes) {
    const test::temp_dir temporary, files;
    const std::string folder = temporary.path().string();
    const std::string longest = file_of(files, korvath::store::files::MOST_SAVE_BYTES).string();
    const std::string cases[] = {"save 0 1 /dev/stdin", "library 0 1 /dev/null", "save 0 0x10",
                                 "save 0 1 " + longest};
    for (const std::string& arguments : cases) {
        SCOPED_TRACE(arguments);
        const std::string command = "printf 'a=1\\n' | TMPDIR=" + folder + " " KORVATH_FUZZ " " +
                                    arguments + " > /dev/null 2>&1";
        const int status = std::system(command.c_str());
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
        EXPECT_TRUE(fs::is_empty(temporary.path()));
    }
}

}  // namespace

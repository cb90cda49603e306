#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <string>

#include "platform/base/files.h"
#include "support/temp_dir.h"

namespace {

const std::string commands =
    "the commands are lint, draw, drive, solve, routes, film, monkey, bench";

/// The first line that the lab writes on the standard error when run with the arguments, and
/// whether it failed.
std::pair<std::string, bool> first_complaint(const std::string& arguments) {
    const test::temp_dir folder;
    const auto said = folder.path() / "said.txt";
    const std::string command = KORVATH_LAB " " + arguments + " >/dev/null 2>" + said.string();
    const int status = std::system(command.c_str());
    const std::string text = korvath::read_file(said).value_or("");
    return {text.substr(0, text.find('\n')), !WIFEXITED(status) || WEXITSTATUS(status) != 0};
}

/// A command that it does not know is named, with the commands there are, rather than only saying
/// that there must be one.
TEST(lab_command_line, names_what_it_cannot_use_and_what_was_wanted) {
    const std::pair<const char*, std::string> cases[] = {
        {"frobnicate", "no command \"frobnicate\"; " + commands},
        {"", "no command given; " + commands},
    };
    for (const auto& [arguments, complaint] : cases) {
        const auto [line, failed] = first_complaint(arguments);
        EXPECT_EQ(line, "korvath-lab: " + complaint) << arguments;
        EXPECT_TRUE(failed) << arguments;
    }
}

}  // namespace

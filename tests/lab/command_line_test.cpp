#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <tuple>

#include "lab/whole_number.h"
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

/// A command or a number that cannot be used is named, with what was wanted, in words: never the
/// limits of another type, nor only that there must be a command.
TEST(lab_command_line, names_what_it_cannot_use_and_what_was_wanted) {
    const std::pair<const char*, std::string> cases[] = {
        {"frobnicate", "no command \"frobnicate\"; " + commands},
        {"", "no command given; " + commands},
        {"--seed 3", "no command given before \"--seed\"; " + commands},
        {"monkey --frames abc",
         "--frames: \"abc\" is not a whole number from 1 to 9223372036854775807"},
        {"monkey --frames 0",
         "--frames: \"0\" is not a whole number from 1 to 9223372036854775807"},
        {"routes 1 52", "LEVEL: \"52\" is not a whole number from 1 to 51"},
        {"lint --size 10x720", "--size: \"10\" is not a whole number from 16 to 8192"},
        {"draw a b --most 1x", "--most: \"1x\" is not a whole number from 1 to 2147483647"},
        {"draw a b --most 0", "--most: \"0\" is not a whole number from 1 to 2147483647"},
        {"draw a b --hold 0", "--hold: \"0\" is not a whole number from 1 to 2147483647"},
        {"draw a b --frames -1", "--frames: \"-1\" is not a whole number from 1 to 2147483647"},
        {"draw a b --frames 5,3", "--frames: \"3\" after \"5\" does not rise"},
        {"draw a b --frames 1,2 --frames 2", "--frames: \"2\" after \"2\" does not rise"},
        // A leading 0 is no mark of octal: 9 after 010 rises if that is eight, not if it is ten.
        {"draw a b --frames 010,9", "--frames: \"9\" after \"10\" does not rise"},
        // One too large for 64 bits is not taken as the largest there is, nor one below nought.
        {"lint --seed 99999999999999999999",
         "--seed: \"99999999999999999999\" is not a whole number from 0 to 18446744073709551615"},
        {"lint --seed -1", "--seed: \"-1\" is not a whole number from 0 to 18446744073709551615"},
        {"lint --seed +5", "--seed: \"+5\" is not a whole number from 0 to 18446744073709551615"},
        {"lint --level 0", "--level: \"0\" is not a whole number from 1 to 51"},
        {"draw a b --scale 100", "--scale: \"100\" is not a number from 0.05 to 16"},
        {"draw a b --scale nan", "--scale: \"nan\" is not a number from 0.05 to 16"},
        {"draw a b --from -inf", "--from: \"-inf\" is not a finite number"},
        {"draw a b --to 1e400", "--to: \"1e400\" is not a finite number"},
        {"solve 1 --via 1,abc", "--via: \"abc\" is not a finite number"},
        {"solve 1 --via nan,nan", "--via: \"nan\" is not a finite number"},
        {"solve 1 --seconds nan", "--seconds: \"nan\" is not a finite number from 0"},
        {"solve 1 --seconds -1", "--seconds: \"-1\" is not a finite number from 0"},
        {"solve 1 --strays -1", "--strays: \"-1\" is not a whole number from 0 to 2147483647"},
    };
    for (const auto& [arguments, complaint] : cases) {
        const auto [line, failed] = first_complaint(arguments);
        EXPECT_EQ(line, "korvath-lab: " + complaint) << arguments;
        EXPECT_TRUE(failed) << arguments;
    }
}

/// Numbers at their bounds, and in every form that the parser reads, are taken as before, and a
/// leading 0 as decimal: the command goes on to the class, which is missing.
TEST(lab_command_line, takes_every_number_that_it_took_before) {
    const std::string arguments =
        "draw no_such_class out.png --scale 0.05 --width 16000 --most 010 --hold 08 --from -1e300 "
        "--to 1e300 --frames 1,0x2 --taps -3,+5 --seed 0xFFFFFFFFFFFFFFFF --size 16x8192";
    EXPECT_EQ(first_complaint(arguments).first,
              "korvath-lab: the library has no class 'no_such_class'");
}

/// Every whole number on the lab's command line and the fuzzer's is read by one rule: decimal, or
/// hexadecimal after 0x, and a sign only where a number below nought may be wanted.
TEST(lab_command_line, reads_a_whole_number_by_one_rule) {
    using korvath::lab::whole_number;
    constexpr std::int64_t low = INT64_MIN, high = INT64_MAX;
    const std::tuple<const char*, std::int64_t, std::optional<std::int64_t>> cases[] = {
        {"010", 0, 10},
        {"0x10", 0, 16},
        {"0XfF", 0, 255},
        {"-1", 0, std::nullopt},
        {"+5", 0, std::nullopt},
        {"-0", 0, std::nullopt},
        {"-1", -1, -1},
        {"+5", -1, 5},
        {"-0x10", low, -16},
        {"-9223372036854775808", low, low},
        {"9223372036854775808", low, std::nullopt},
        {"--1", low, std::nullopt},
        {"0x-1", low, std::nullopt},
        {"0x", 0, std::nullopt},
        {" 5", 0, std::nullopt},
        {"5 ", 0, std::nullopt},
        {"", 0, std::nullopt},
    };
    for (const auto& [text, lowest, read] : cases) {
        EXPECT_EQ(whole_number(text, lowest, high), read) << text << " from " << lowest;
    }
    EXPECT_EQ(whole_number("18446744073709551615", std::uint64_t{0}, UINT64_MAX), UINT64_MAX);
    EXPECT_EQ(whole_number("-1", std::uint64_t{0}, UINT64_MAX), std::nullopt);
    EXPECT_EQ(whole_number("52", 1, 51), std::nullopt);
}

}  // namespace

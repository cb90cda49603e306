/*
 * Reads the command line with CLI11 and runs the one subcommand that it names. A subcommand is a
 * struct: `declare` binds options to its fields, and `run` is called from a parser callback once
 * those fields are filled, so the work itself happens inside `lab.parse`. Number options share one
 * validator, which rewrites whole numbers before CLI11 converts them. Failures travel as
 * exceptions up to `main`, which turns them into a message and an exit code.
 */
#include <CLI/CLI.hpp>
#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <iostream>
#include <limits>
#include <sstream>
#include <type_traits>

#include "flow/level_table.h"
#include "lab/bench/counting_new.h"
#include "lab/draw/level_map.h"
#include "lab/draw/route_pictures.h"
#include "lab/draw/sheet.h"
#include "lab/drive/script.h"
#include "lab/driver.h"
#include "lab/json_lines.h"
#include "lab/lint/lint.h"
#include "lab/monkey/monkey.h"
#include "lab/route_commands.h"
#include "lab/whole_number.h"
#include "platform/base/error.h"

namespace korvath::lab {
namespace {

/// The number that an option holds, alone or in a list, a pair or an optional.
template <class T>
struct number_of {
    using type = T;
};
template <class T>
struct number_of<std::optional<T>> : number_of<T> {};
template <class T>
struct number_of<std::vector<T>> : number_of<T> {};
// The wrappers unwrap step by step through inheritance: a vector of pairs of double gives the
// pair, and the pair gives double. Both halves must be of one type, or the pair itself would be
// taken for the number.
template <class T>
struct number_of<std::pair<T, T>> : number_of<T> {};

/// The bounds of an option that has none: all that the type holds. A real number's are finite, so
/// that neither nan nor an infinity is taken.
template <class T>
constexpr T least = std::numeric_limits<T>::lowest();
template <class T>
constexpr T most = std::numeric_limits<T>::max();

/// What a number option takes, in words: "a whole number from 1 to 51". A whole number is named
/// with its bounds even where they are the type's, since one too large for it is refused too.
template <class T>
std::string wanted(T lowest, T highest) {
    if constexpr (std::is_integral_v<T>) {
        return whole_number_wanted(lowest, highest);
    } else {
        if (lowest == least<T> && highest == most<T>) return "a finite number";
        std::ostringstream words;
        // From 0.0 with no upper bound this gives "a finite number from 0"; from 0.05 to 16.0 it
        // gives "a number from 0.05 to 16".
        words << (highest == most<T> ? "a finite number" : "a number") << " from " << lowest;
        if (highest != most<T>) words << " to " << highest;
        return words.str();
    }
}

/// The bounds as the help shows them, as CLI11's own checks do: nothing for all the whole numbers
/// that the type holds, FINITE for all the real ones, POSITIVE for every whole number above
/// nought, and NONNEGATIVE for every number from nought.
template <class T>
std::string bounds_in_help(T lowest, T highest) {
    if (lowest == least<T> && highest == most<T>) return std::is_integral_v<T> ? "" : "FINITE";
    if (std::is_integral_v<T> && lowest == 1 && highest == most<T>) return "POSITIVE";
    if (lowest == 0 && highest == most<T>) return "NONNEGATIVE";
    std::ostringstream shown;
    // What none of the short names fits is spelt out: 1 to 20 for an int shows as "INT in [1 -
    // 20]".
    shown << CLI::detail::type_name<T>() << " in [" << lowest << " - " << highest << "]";
    return shown.str();
}

/// Checks each number from `lowest` to `highest`, and says what was wanted if it is not one. A
/// whole number is read as `whole_number` reads it and handed on in decimal, since CLI11 would
/// read 010 as octal and -1 as the largest whole number there is. A real one that is nan is within
/// no bounds.
template <class T>
CLI::Validator number_check(T lowest, T highest) {
    // CLI11 takes an empty string from a validator as success and any other as the error to show.
    // The text comes by reference, so that the decimal form can replace what was typed. The
    // wording is made once, when the option is declared.
    return {
        [lowest, highest, wanted = wanted(lowest, highest)](std::string& text) -> std::string {
            if constexpr (std::is_integral_v<T>) {
                if (const auto value = whole_number(text, lowest, highest)) {
                    text = std::to_string(*value);
                    return {};
                }
            } else {
                T value{};
                // The cast can accept "nan" and "inf". Nan fails both comparisons and an infinity
                // lies beyond the finite bounds, so the comparisons refuse them. The text stays as
                // typed, and CLI11 converts it again for the variable.
                if (CLI::detail::lexical_cast(text, value) && lowest <= value && value <= highest) {
                    return {};
                }
            }
            return '"' + text + "\" is not " + wanted;
        },
        bounds_in_help(lowest, highest)};
}

/// Every option or positional that takes numbers is made here, so that all are read and refused
/// alike.
template <class Variable, class T = typename number_of<Variable>::type>
CLI::Option* add_number(CLI::App& command, const std::string& name, Variable& variable,
                        const std::string& purpose, std::type_identity_t<T> lowest = least<T>,
                        std::type_identity_t<T> highest = most<T>) {
    // This must be `transform` and not `check`: CLI11 throws away what a `check` writes to the
    // text, and would then convert the original spelling. In a list or a pair the validator meets
    // each element by itself.
    return command.add_option(name, variable, purpose)->transform(number_check<T>(lowest, highest));
}

/// A list of whole numbers from `lowest`, each above the one before, as its help says.
CLI::Option* add_rising(CLI::App& command, const std::string& name, std::vector<int>& numbers,
                        const std::string& purpose, int lowest) {
    const auto take = [&numbers, name](const std::vector<int>& given) {
        // Finds the first neighbours that are equal or falling: 3,5,5 stops at the first 5 and
        // reports "5" after "5". When something is found, `fall[1]` exists, since the search
        // returns the first of two. `numbers` is assigned only after this test, so a refused list
        // leaves it as it was.
        const auto fall = std::ranges::adjacent_find(given, std::greater_equal{});
        if (fall != given.end()) {
            throw CLI::ValidationError(name, '"' + std::to_string(fall[1]) + "\" after \"" +
                                                 std::to_string(fall[0]) + "\" does not rise");
        }
        numbers = given;
    };
    return command.add_option_function<std::vector<int>>(name, take, purpose + ", rising")
        ->transform(number_check(lowest, most<int>))
        ->delimiter(',');
}

/// A level by the number shown, as a positional or an option.
template <class Levels>
CLI::Option* add_level(CLI::App& command, const std::string& name, Levels& levels,
                       const std::string& purpose) {
    return add_number(command, name, levels, purpose, 1, CLOSING_SCENE);
}

/// Makes a subcommand with the common options. The parser keeps its `Arguments`, a struct with
/// `void declare(CLI::App&)` and `void run(const game_options&)`, which fails by throwing.
template <class Arguments>
void add_command(CLI::App& lab, const std::string& name, const std::string& purpose) {
    // CLI11 keeps references to these fields and fills them during parsing, long after
    // `add_command` has returned, so they cannot be locals of it. The size is a pair because the
    // parser can fill one; it becomes a `vec2` later.
    struct state {
        Arguments own;
        game_options game;
        std::pair<int, int> size{1200, 720};
    };
    const auto given = std::make_shared<state>();
    CLI::App& command = *lab.add_subcommand(name, purpose);
    given->own.declare(command);
    add_number(command, "--seed", given->game.seed, "Of all chance")->capture_default_str();
    add_number(command, "--size", given->size, "Of the screen (1200x720)", 16, 8192)
        ->type_name("WxH")
        ->delimiter('x');
    // An option bound to a list would otherwise go on taking the words after it, a positional such
    // as LEVEL among them. So each `--library` takes one folder, and is repeated for more.
    command
        .add_option("--library", given->game.platform.more_classes,
                    "More classes, laid over the shipped ones")
        ->allow_extra_args(false)
        ->check(CLI::ExistingDirectory);
    // The callback holds the shared pointer by value, which keeps the state alive as long as the
    // command; the option bindings do not own it. It runs after the options are parsed, so the
    // size is final here.
    command.callback([given] {
        given->game.platform.screen_size = vec2(given->size.first, given->size.second);
        given->own.run(given->game);
    });
}

struct lint_command {
    std::vector<int> levels;

    void declare(CLI::App& command) {
        add_level(command, "--level", levels, "Build only these levels, by the number shown")
            ->delimiter(',');
    }

    void run(const game_options& options) const {
        const auto faults = lint(options, levels);
        for (const std::string& fault : faults) std::cout << fault << '\n';
        // Thrown after the list is printed, so that the process ends in failure. The count then
        // goes to the standard error through `main`, and the standard output holds just the
        // faults.
        if (!faults.empty()) throw fatal_error("faults found: " + std::to_string(faults.size()));
        std::cout << "no faults\n";
    }
};

// Makes one of two pictures: a class found in the level table is drawn as a map, and anything else
// as a sheet of clips. The options marked for the other kind then have no effect, while `--width`
// and `--scale` serve both.
struct draw_command {
    std::string cls;
    std::string file;
    // Left unset unless given, because the two pictures have different defaults; `value_or` then
    // keeps the one that `sheet` or `map` already holds.
    std::optional<double> scale;
    sheet_options sheet;
    map_options map;
    bool with_route = false;
    route taps;

    void declare(CLI::App& command) {
        command.add_option("CLASS", cls, "A level, or one or more other classes: a,b,c")
            ->required();
        command.add_option("OUT", file, "The PNG file to write")->required();
        add_number(command, "--scale", scale, "Pixels to a logical one (1.5; for a level 0.75)",
                   0.05, 16.0);
        add_number(command, "--width", sheet.width, "Of the image", 100, 16000)
            ->capture_default_str();
        add_rising(command, "--frames", sheet.frames, "Clips: the frames to show", 1);
        add_number(command, "--most", sheet.most, "Clips: else at most this many", 1)
            ->capture_default_str();
        add_number(command, "--hold", sheet.hold,
                   "Clips: stay on this frame while the inner ones play", 1);
        command.add_flag("--shapes", map.shapes,
                         "Levels: overlay bodies, sensors and property strings");
        command.add_flag("--route", with_route, "Levels: overlay the route, or the best attempt");
        add_number(command, "--taps", taps, "Levels: overlay the run of these taps")
            ->delimiter(',');
        add_number(command, "--from", map.from_x, "Levels: the x to begin at");
        add_number(command, "--to", map.to_x, "Levels: the x to end at");
    }

    void run(const game_options& options) {
        // The text is compared whole, before any split at commas, so a level is drawn as a map
        // only when it is named alone.
        const auto level = std::ranges::find(common::CONST_ARR_LEVELS, cls);
        if (level == common::CONST_ARR_LEVELS.end()) {
            // Not used by name below, but it has to stay up until the sheet is drawn and saved.
            const host::headless_host host(options.platform);
            sheet.scale = scale.value_or(sheet.scale);
            return draw_sheet(CLI::detail::split(cls, ','), sheet).save_png(file);
        }
        game_driver game(options);
        map.scale = scale.value_or(map.scale);
        map.width = sheet.width;
        // The table counts from 0 and levels are shown from 1, so its first entry is level 1.
        const int number = 1 + (level - common::CONST_ARR_LEVELS.begin());
        if (with_route || !taps.empty()) {
            map.route = trace_route(game, number, taps_or_latest(number, taps));
        }
        draw_level(game, number, map).save_png(file);
    }
};

struct drive_command {
    std::string file;

    void declare(CLI::App& command) {
        command.add_option("SCRIPT", file, "A file, or - for the standard input")->required();
        command.footer(std::string(SCRIPT_HELP));
    }

    void run(const game_options& options) const {
        std::ifstream script(file);
        // Opening a directory for reading can succeed on Linux, so that is asked separately. For
        // "-" the state of `script` does not matter, as `std::cin` is read instead. The test comes
        // before the driver is made, so a wrong path fails without starting the game.
        if (file != "-" && (!script || std::filesystem::is_directory(file))) {
            throw fatal_error("cannot read " + file);
        }
        game_driver game(options);
        run_script(game, file == "-" ? std::cin : script, file, std::cout);
    }
};

struct solve_command {
    int level = 0;
    solve_options wishes;
    // Each place is two numbers split at the comma: `--via 10,20 --via 30,40` gives two pairs,
    // which `run` copies in that order to the waypoints.
    std::vector<std::pair<double, double>> via;

    void declare(CLI::App& command) {
        add_level(command, "LEVEL", level, "By the number shown")->required();
        add_number(command, "--taps", wishes.opening, "Begin with these: 0,52,118")->delimiter(',');
        add_number(command, "--via", via, "A place that he must pass; may be given again")
            ->type_name("X,Y")
            ->delimiter(',');
        add_number(command, "--step", wishes.stride, "Frames between the taps that are tried", 1,
                   20)
            ->capture_default_str();
        add_number(command, "--seconds", wishes.seconds,
                   "Stop searching after so much processor time", 0.0)
            ->capture_default_str();
        add_number(command, "--strays", wishes.strays,
                   "Random runs from each tap, to find dead ends", 0)
            ->capture_default_str();
    }

    void run(const game_options& options) {
        for (const auto& [x, y] : via) wishes.waypoints.push_back({x, y});
        solve_level(options, level, wishes);
    }
};

struct routes_command {
    std::vector<int> levels;
    bool windows = false;
    bool show = false;

    void declare(CLI::App& command) {
        add_level(command, "LEVEL", levels, "By the number shown; all by default");
        // Kept so that `--show` can exclude it, since `run` does not pass `windows` on when it
        // shows the routes.
        auto* measuring =
            command.add_flag("--windows", windows, "Measure the narrowest window too");
        command.add_flag("--show", show, "Play in a window, in real time")->excludes(measuring);
    }

    void run(const game_options& options) {
        if (levels.empty()) levels = all_levels();
        show ? show_routes(options, levels) : report_routes(options, levels, windows);
    }
};

struct film_command {
    int level = 0;
    std::string file;
    int count = 12;
    std::vector<int> frames;
    route taps;

    void declare(CLI::App& command) {
        add_level(command, "LEVEL", level, "By the number shown")->required();
        command.add_option("OUT", file, "The PNG file to write")->required();
        add_number(command, "--frames", frames, "The frames of the route to show")->delimiter(',');
        add_number(command, "--most", count, "Else this many, evenly spread", 1, 90)
            ->capture_default_str();
        add_number(command, "--taps", taps, "Play these in place of the route")->delimiter(',');
    }

    void run(const game_options& options) {
        game_driver game(options);
        // Settled first and once, so that the frames are spread over the same taps that are then
        // filmed.
        taps = taps_or_latest(level, taps);
        if (frames.empty()) frames = spread_over(game, level, taps, count);
        film_route(game, level, taps, frames).save_png(file);
        std::cout << "frames " << CLI::detail::join(frames) << '\n';
    }
};

struct monkey_command {
    monkey_options monkey;

    void declare(CLI::App& command) {
        add_number(command, "--frames", monkey.frames, "Play at least this many", 1)->required();
        add_level(command, "--level", monkey.level, "Stay in this level, by the number shown");
    }

    void run(const game_options& options) const {
        const monkey_report report = run_monkey(options, monkey);
        const vec2 size = options.platform.screen_size;
        // Each fault is printed with a command line that sets up the same seed, screen size and
        // extra library folders, followed by the script to feed to it on the standard input.
        for (const monkey_fault& fault : report.faults) {
            std::cout << "# Fault: " << fault.what << "\n# Repeat with: korvath-lab drive - --seed "
                      << fault.seed << " --size " << size.x << 'x' << size.y;
            for (const auto& folder : options.platform.more_classes) {
                std::cout << " --library " << folder;
            }
            std::cout << '\n' << fault.script << '\n';
        }
        std::cout << json_line(report) << std::endl;
        // `CLI11` prints nothing for a `RuntimeError` and just returns its code, so the report
        // stays the last word while the process still ends in failure.
        if (!report.faults.empty()) throw CLI::RuntimeError(EXIT_FAILURE);
    }
};

struct bench_command {
    std::vector<int> levels;

    void declare(CLI::App& command) {
        add_level(command, "LEVEL", levels, "By the number shown; all by default");
    }

    void run(const game_options& options) {
        if (levels.empty()) levels = all_levels();
        std::cout << json_line(run_bench(options, levels, count_allocations, std::cerr)) << '\n';
    }
};

/// CLI11 says only that a command is required, whether none was given or one that it does not
/// know; this names the word that it took for a command, and the commands there are. An option
/// there belongs to a command that is missing.
CLI::RequiredError no_such_command(const CLI::App& lab) {
    std::vector<std::string> names;
    // With a filter, even an empty one, CLI11 goes through all the declared subcommands; without
    // an argument it would give those that were parsed, and here there are none.
    for (const CLI::App* command : lab.get_subcommands({})) names.push_back(command->get_name());
    const std::vector<std::string> given = lab.remaining();
    std::string said = "no command given";
    if (!given.empty()) {
        const std::string& first = given.front();
        // For `korvath-lab lnt` this says: no command "lnt". For `korvath-lab --seed 3` it says:
        // no command given before "--seed".
        said = first.starts_with('-') ? said + " before \"" + first + '"'
                                      : "no command \"" + first + '"';
    }
    return {said + "; the commands are " + CLI::detail::join(names, ", "),
            CLI::ExitCodes::RequiredError};
}

}  // namespace
}  // namespace korvath::lab

int main(int argc, char** argv) {
    using namespace korvath::lab;
    CLI::App lab("Test equipment that runs the real game without a screen. It saves no progress.");
    lab.failure_message([](const CLI::App* app, const CLI::Error& error) {
        return "korvath-lab: " + CLI::FailureMessage::simple(app, error);
    });
    try {
        lab.require_subcommand(1);
        add_command<lint_command>(lab, "lint",
                                  "Name every fault of the classes, the sounds and the levels");
        add_command<draw_command>(lab, "draw", "Draw a sheet of a clip's frames, or a whole level");
        add_command<drive_command>(lab, "drive", "Play the game from its start by a script");
        add_command<solve_command>(lab, "solve", "Find a level's route, prove it and record it");
        add_command<routes_command>(lab, "routes", "Play the recorded routes and judge them");
        add_command<film_command>(lab, "film", "Draw moments of the running game along a route");
        add_command<monkey_command>(lab, "monkey",
                                    "Play at random, and print a script for each fault");
        add_command<bench_command>(lab, "bench",
                                   "Measure time and memory over the recorded routes");
        // The chosen command runs within this call, through its callback, so what it throws
        // reaches the handlers below.
        lab.parse(argc, argv);
        return EXIT_SUCCESS;
    } catch (const CLI::RequiredError& error) {
        // This handler must stand before the one for `ParseError`, its base. No parsed subcommand
        // means that the command itself is missing or unknown; otherwise a known one lacks
        // something, as `solve` without LEVEL does, and CLI11's own message names it.
        return lab.exit(lab.get_subcommands().empty() ? no_such_command(lab) : error);
    } catch (const CLI::ParseError& error) {
        // A request for help arrives here too, as CLI11 throws for it; `exit` prints the help and
        // returns 0.
        return lab.exit(error);
    } catch (const std::exception& error) {
        std::cerr << "korvath-lab: " << error.what() << '\n';
        return EXIT_FAILURE;
    }
}

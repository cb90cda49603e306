#include <CLI/CLI.hpp>
#include <fstream>
#include <iostream>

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
#include "platform/base/error.h"

namespace korvath::lab {
namespace {

/// Makes a subcommand with the common options. The parser keeps its `Arguments`, a struct with
/// `void declare(CLI::App&)` and `void run(const game_options&)`, which fails by throwing.
template <class Arguments>
void add_command(CLI::App& lab, const std::string& name, const std::string& purpose) {
    struct state {
        Arguments own;
        game_options game;
        std::pair<int, int> size{1200, 720};
    };
    const auto given = std::make_shared<state>();
    CLI::App& command = *lab.add_subcommand(name, purpose);
    given->own.declare(command);
    command.add_option("--seed", given->game.seed, "Of all chance")->capture_default_str();
    command.add_option("--size", given->size, "Of the screen (1200x720)")
        ->type_name("WxH")
        ->delimiter('x')
        ->check(CLI::Range(16, 8192));
    command
        .add_option("--library", given->game.platform.more_classes,
                    "More classes, laid over the shipped ones")
        ->allow_extra_args(false)
        ->check(CLI::ExistingDirectory);
    command.callback([given] {
        given->game.platform.screen_size = vec2(given->size.first, given->size.second);
        given->own.run(given->game);
    });
}

struct lint_command {
    std::vector<int> levels;

    void declare(CLI::App& command) {
        command.add_option("--level", levels, "Build only these levels, by the number shown")
            ->delimiter(',');
    }

    void run(const game_options& options) const {
        const auto faults = lint(options, levels);
        for (const std::string& fault : faults) std::cout << fault << '\n';
        if (!faults.empty()) throw fatal_error("faults found: " + std::to_string(faults.size()));
        std::cout << "no faults\n";
    }
};

struct draw_command {
    std::string cls;
    std::string file;
    std::optional<double> scale;
    sheet_options sheet;
    map_options map;
    bool with_route = false;
    route taps;

    void declare(CLI::App& command) {
        command.add_option("CLASS", cls, "A level, or one or more other classes: a,b,c")
            ->required();
        command.add_option("OUT", file, "The PNG file to write")->required();
        command.add_option("--scale", scale, "Pixels to a logical one (1.5; for a level 0.75)")
            ->check(CLI::Range(0.05, 16.0));
        command.add_option("--width", sheet.width, "Of the image")
            ->capture_default_str()
            ->check(CLI::Range(100, 16000));
        command.add_option("--frames", sheet.frames, "Clips: the frames to show, rising")
            ->delimiter(',');
        command.add_option("--most", sheet.most, "Clips: else at most this many")
            ->capture_default_str();
        command.add_option("--hold", sheet.hold,
                           "Clips: stay on this frame while the inner ones play");
        command.add_flag("--shapes", map.shapes,
                         "Levels: overlay bodies, sensors and property strings");
        command.add_flag("--route", with_route, "Levels: overlay the route, or the best attempt");
        command.add_option("--taps", taps, "Levels: overlay the run of these taps")->delimiter(',');
        command.add_option("--from", map.from_x, "Levels: the x to begin at");
        command.add_option("--to", map.to_x, "Levels: the x to end at");
    }

    void run(const game_options& options) {
        const auto level = std::ranges::find(common::CONST_ARR_LEVELS, cls);
        if (level == common::CONST_ARR_LEVELS.end()) {
            const host::headless_host host(options.platform);
            sheet.scale = scale.value_or(sheet.scale);
            return draw_sheet(CLI::detail::split(cls, ','), sheet).save_png(file);
        }
        game_driver game(options);
        map.scale = scale.value_or(map.scale);
        map.width = sheet.width;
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
        if (file != "-" && (!script || std::filesystem::is_directory(file))) {
            throw fatal_error("cannot read " + file);
        }
        game_driver game(options);
        run_script(game, file == "-" ? std::cin : script, file, std::cout);
    }
};

const CLI::Range any_level(1, CLOSING_SCENE);

struct solve_command {
    int level = 0;
    solve_options wishes;
    std::vector<std::pair<double, double>> via;

    void declare(CLI::App& command) {
        command.add_option("LEVEL", level, "By the number shown")->required()->check(any_level);
        command.add_option("--taps", wishes.opening, "Begin with these: 0,52,118")->delimiter(',');
        command.add_option("--via", via, "A place that he must pass; may be given again")
            ->type_name("X,Y")
            ->delimiter(',');
        command.add_option("--step", wishes.stride, "Frames between the taps that are tried")
            ->capture_default_str()
            ->check(CLI::Range(1, 20));
        command
            .add_option("--seconds", wishes.seconds, "Stop searching after so much processor time")
            ->capture_default_str();
        command
            .add_option("--strays", wishes.strays, "Random runs from each tap, to find dead ends")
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
        command.add_option("LEVEL", levels, "By the number shown; all by default")
            ->check(any_level);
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
        command.add_option("LEVEL", level, "By the number shown")->required()->check(any_level);
        command.add_option("OUT", file, "The PNG file to write")->required();
        command.add_option("--frames", frames, "The frames of the route to show")->delimiter(',');
        command.add_option("--most", count, "Else this many, evenly spread")
            ->capture_default_str()
            ->check(CLI::Range(1, 90));
        command.add_option("--taps", taps, "Play these in place of the route")->delimiter(',');
    }

    void run(const game_options& options) {
        game_driver game(options);
        taps = taps_or_latest(level, taps);
        if (frames.empty()) frames = spread_over(game, level, taps, count);
        film_route(game, level, taps, frames).save_png(file);
        std::cout << "frames " << CLI::detail::join(frames) << '\n';
    }
};

struct monkey_command {
    monkey_options monkey;

    void declare(CLI::App& command) {
        command.add_option("--frames", monkey.frames, "Play at least this many")
            ->required()
            ->check(CLI::PositiveNumber);
        command.add_option("--level", monkey.level, "Stay in this level, by the number shown")
            ->check(any_level);
    }

    void run(const game_options& options) const {
        const monkey_report report = run_monkey(options, monkey);
        const vec2 size = options.platform.screen_size;
        for (const monkey_fault& fault : report.faults) {
            std::cout << "# Fault: " << fault.what << "\n# Repeat with: korvath-lab drive - --seed "
                      << fault.seed << " --size " << size.x << 'x' << size.y;
            for (const auto& folder : options.platform.more_classes) {
                std::cout << " --library " << folder;
            }
            std::cout << '\n' << fault.script << '\n';
        }
        std::cout << json_line(report) << std::endl;
        if (!report.faults.empty()) throw CLI::RuntimeError(EXIT_FAILURE);
    }
};

struct bench_command {
    std::vector<int> levels;

    void declare(CLI::App& command) {
        command.add_option("LEVEL", levels, "By the number shown; all by default")
            ->check(any_level);
    }

    void run(const game_options& options) {
        if (levels.empty()) levels = all_levels();
        std::cout << json_line(run_bench(options, levels, count_allocations, std::cerr)) << '\n';
    }
};

/// CLI11 says only that a command is required, whether none was given or one that it does not
/// know; this names the word that it took for a command, and the commands there are.
CLI::RequiredError no_such_command(const CLI::App& lab) {
    std::vector<std::string> names;
    for (const CLI::App* command : lab.get_subcommands({})) names.push_back(command->get_name());
    const std::vector<std::string> given = lab.remaining();
    const std::string said =
        given.empty() ? "no command given" : "no command \"" + given.front() + '"';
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
        lab.parse(argc, argv);
        return EXIT_SUCCESS;
    } catch (const CLI::RequiredError& error) {
        return lab.exit(lab.get_subcommands().empty() ? no_such_command(lab) : error);
    } catch (const CLI::ParseError& error) {
        return lab.exit(error);
    } catch (const std::exception& error) {
        std::cerr << "korvath-lab: " << error.what() << '\n';
        return EXIT_FAILURE;
    }
}

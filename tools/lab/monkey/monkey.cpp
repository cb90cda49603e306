/*
 * Plays the game at random in child processes, one outing after another, so that a crash, a hang
 * or a leak ends the child and not the tool. The child writes its commands, frames and levels to a
 * pipe as they happen. The parent reads them to the end, takes the exit status, and turns a failed
 * outing into a fault with its seed and script.
 */
#include "lab/monkey/monkey.h"

#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstring>
#include <sstream>

#include "lab/drive/script.h"
#include "lab/monkey/random_player.h"
#include "platform/base/error.h"

namespace korvath::lab {
namespace {

constexpr long FRAMES_PER_OUTING = 12000;
constexpr std::size_t MOST_FAULTS = 5;
constexpr unsigned SECONDS_TO_HANG = 120;

/// What an outing tells as it goes, a line for each, so that all is known when it dies.
enum class news : char { command = 'C', frame = 'F', level = 'L', fault = '!' };

// `dprintf` writes straight to the descriptor, so no news is left in a buffer when the process
// dies.
void tell(int pipe, news kind, const std::string& text = {}) {
    dprintf(pipe, "%c%s\n", static_cast<char>(kind), text.c_str());
}

/// Every command goes through the script player, which is why the script repeats the run.
void play_outing(const game_options& setup, const monkey_options& options, int pipe) {
    alarm(SECONDS_TO_HANG);
    game_driver game(setup);
    int level = 0;
    handler<> on_step([&] {
        tell(pipe, news::frame);
        if (options.sabotage && game.host().running()) options.sabotage(game);
        const auto now = game.status().level;
        if (now && now->state == "game" && std::exchange(level, now->number) != now->number) {
            tell(pipe, news::level, std::to_string(level));
        }
    });
    on_step.listen(game.on_step);

    std::ostringstream unused;
    script_player script(game, unused);
    random_player player(game, setup.seed, options.level, [&](const std::string& command) {
        // Each command starts the time limit afresh; if it runs out, SIGALRM kills the process.
        // The command is told before it runs, so that the script includes the one that was fatal.
        alarm(SECONDS_TO_HANG);
        tell(pipe, news::command, command);
        script.run(command);
    });
    player.play(options.frames);
}

[[noreturn]] void be_outing(const game_options& setup, const monkey_options& options, int pipe) {
    try {
        play_outing(setup, options, pipe);
    } catch (const std::exception& error) {
        tell(pipe, news::fault, error.what());
        _exit(EXIT_FAILURE);
    }
    std::exit(EXIT_SUCCESS);  // The long way out, on which the sanitizer looks for leaks.
}

/// Collects commands, and writes single frames in a row as one wait.
class script_writer {
public:
    void add(std::string_view command) {
        // Three of these before another command come out as one "wait 3" line above it.
        if (command == "wait 1") {
            ++m_waited;
            return;
        }
        m_text += pending_wait() + std::string(command) + '\n';
        m_waited = 0;
    }
    std::string text() const { return m_text + pending_wait(); }

private:
    std::string pending_wait() const {
        return m_waited == 0 ? "" : "wait " + std::to_string(m_waited) + '\n';
    }

    std::string m_text;
    int m_waited = 0;
};

std::string read_all(int pipe) {
    std::string text;
    char block[4096];
    for (ssize_t count; (count = read(pipe, block, sizeof block)) > 0;) text.append(block, count);
    return text;
}

std::string cause_of_death(int status) {
    if (!WIFSIGNALED(status)) return "a crash or a leak: see the report on the standard error";
    if (WTERMSIG(status) == SIGALRM) return "a hang";
    return std::string("a crash: ") + strsignal(WTERMSIG(status));
}

void take_news(const std::string& told, int status, std::uint64_t seed, monkey_report& report) {
    script_writer script;
    std::string fault;
    std::istringstream lines(told);
    // Stops at the first fault, so further lines of its message are not read as news.
    for (std::string line; std::getline(lines, line) && fault.empty();) {
        switch (news{line[0]}) {
            case news::command: script.add(line.substr(1)); break;
            case news::frame: ++report.frames; break;
            case news::level: report.levels_visited.insert(std::stoi(line.substr(1))); break;
            case news::fault: fault = line.substr(1); break;
        }
    }
    if (status == 0) return;
    report.faults.push_back({fault.empty() ? cause_of_death(status) : fault, seed, script.text()});
}

void run_outing(const game_options& setup, const monkey_options& options, monkey_report& report) {
    int ends[2];
    // Output still buffered at the fork would be copied into the child and could be written twice.
    std::fflush(nullptr);
    const pid_t child = pipe(ends) == 0 ? fork() : -1;
    if (child < 0) {
        const std::string error = strerror(errno);
        throw fatal_error("cannot start a process: " + error);
    }
    if (child == 0) {
        close(ends[0]);
        be_outing(setup, options, ends[1]);
    }
    // While the parent holds this end, `read_all` would never see the end of the pipe. The reading
    // must also come before `waitpid`, or a child that had filled the pipe would block while the
    // parent waited for it.
    close(ends[1]);
    const std::string told = read_all(ends[0]);
    close(ends[0]);
    int status = 0;
    waitpid(child, &status, 0);
    take_news(told, status, setup.seed, report);
}

}  // namespace

monkey_report run_monkey(const game_options& game, const monkey_options& options) {
    monkey_report report;
    game_options setup = game;
    monkey_options outing = options;
    // A new seed for each outing keeps them from repeating one another.
    for (; report.frames < options.frames && report.faults.size() < MOST_FAULTS; ++setup.seed) {
        outing.frames = std::min(FRAMES_PER_OUTING, options.frames - report.frames);
        run_outing(setup, outing, report);
    }
    return report;
}

}  // namespace korvath::lab

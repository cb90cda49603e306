#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/inotify.h>
#include <sys/wait.h>
#include <unistd.h>

#include <poll.h>

#include <chrono>
#include <csignal>
#include <fstream>
#include <mutex>
#include <random>
#include <thread>

#include "platform/base/files.h"
#include "platform/store/store.h"
#include "support/temp_dir.h"

namespace korvath {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using entries = store::table::entries;

/// Starts the real program on the data folder, without a screen or a sound card.
pid_t launch(const fs::path& data_folder) {
    static const std::string program =
        fs::read_symlink("/proc/self/exe").replace_filename("korvath").string();
    const std::string data = "XDG_DATA_HOME=" + data_folder.string();
    const std::string runtime = "XDG_RUNTIME_DIR=" + data_folder.string();
    const char* arguments[] = {program.c_str(), nullptr};
    const char* environment[] = {data.c_str(), runtime.c_str(), "SDL_VIDEODRIVER=offscreen",
                                 "SDL_AUDIODRIVER=dummy", nullptr};
    posix_spawn_file_actions_t quiet;
    posix_spawn_file_actions_init(&quiet);
    posix_spawn_file_actions_addopen(&quiet, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t id = 0;
    const int failure = posix_spawn(&id, program.c_str(), &quiet, nullptr,
                                    const_cast<char**>(arguments), const_cast<char**>(environment));
    posix_spawn_file_actions_destroy(&quiet);
    if (failure != 0) throw std::runtime_error("cannot start " + program);
    return id;
}

/// Waits at most `patience` for the game to open a file of the folder whose name ends so: its save
/// file, which it reads before its window opens, or the draft that will replace it.
bool opens(int watch, std::string_view ending, std::chrono::milliseconds patience) {
    const auto end = std::chrono::steady_clock::now() + patience;
    for (pollfd wait_for{watch, POLLIN, 0};;) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            end - std::chrono::steady_clock::now());
        if (left.count() <= 0 || poll(&wait_for, 1, static_cast<int>(left.count())) <= 0) {
            return false;
        }
        alignas(inotify_event) char events[4096];
        const ssize_t length = read(watch, events, sizeof events);
        for (ssize_t at = 0; at < length;) {
            const auto* event = reinterpret_cast<const inotify_event*>(events + at);
            if (event->len > 0 && std::string_view(event->name).ends_with(ending)) return true;
            at += sizeof(inotify_event) + event->len;
        }
    }
}

/// Progress as the game finds it at its start.
entries progress_in(const fs::path& data_folder) {
    static std::mutex one_store_at_a_time;
    const std::lock_guard lock(one_store_at_a_time);
    // A file that was left damaged is named there, and kept.
    testing::internal::CaptureStderr();
    entries found = store::storage(data_folder).open("korvath").all();
    testing::internal::GetCapturedStderr();
    return found;
}

std::string serialized(const entries& progress) {
    std::string text;
    for (const auto& [key, value] : progress) text += key + '=' + value + '\n';
    return text;
}

/// The game saves at its first frame whatever its start changed: level 0 is opened in a new folder,
/// and a damaged file is written anew, as its readable lines, once a copy is kept.
struct start {
    std::string file;  ///< Empty for none.
    entries before;
    entries after;
};

start any_start(std::mt19937& chance) {
    const entries first{{"l0rank", "-1"}, {"l0status", "unlocked"}};
    if (chance() % 2 == 0) return {"", {}, first};
    entries played = first;
    for (int level = 0, count = 1 + chance() % 40; level < count; ++level) {
        played["l" + std::to_string(level) + "rank"] = std::to_string(chance() % 4);
        played["l" + std::to_string(level + 1) + "status"] = "unlocked";
    }
    played["ap9"] = std::to_string(chance() % 5);
    return {serialized(played) + "a line that no save holds\n", played, played};
}

/// One killing: mostly just as the game writes its draft, sometimes at any moment of its start.
/// Returns how long the save took to begin, or zero if it was killed before.
std::chrono::milliseconds kill_around_the_save(const fs::path& home, std::mt19937& chance,
                                               std::chrono::milliseconds typical) {
    const int watch = inotify_init1(IN_CLOEXEC);
    // The draft is made anew at each save, whatever a kill left at its name removed first.
    inotify_add_watch(watch, (home / "korvath").c_str(), IN_OPEN);
    const auto started = std::chrono::steady_clock::now();
    const pid_t game = launch(home);
    const bool anywhere = typical.count() > 0 && chance() % 4 == 0;
    const auto patience = anywhere ? std::chrono::milliseconds(chance() % (2 * typical.count()))
                                   : std::chrono::milliseconds(60s);
    const bool saving = opens(watch, ".new", patience);
    if (saving && !anywhere) {
        std::this_thread::sleep_for(std::chrono::microseconds(chance() % 3000));
    }
    kill(game, SIGKILL);
    waitpid(game, nullptr, 0);
    close(watch);
    return saving ? std::chrono::duration_cast<std::chrono::milliseconds>(
                        std::chrono::steady_clock::now() - started)
                  : 0ms;
}

/// Whether the process has a handler of its own for the signal, as its status says.
bool catches(pid_t process, int signal) {
    std::ifstream status("/proc/" + std::to_string(process) + "/status");
    for (std::string line; std::getline(status, line);) {
        if (line.starts_with("SigCgt:")) {
            return (std::stoull(line.substr(7), nullptr, 16) >> (signal - 1)) & 1;
        }
    }
    return false;
}

/// The program, started on what the kills left, runs and leaves as it should.
void play_briefly(const fs::path& home) {
    const int watch = inotify_init1(IN_CLOEXEC);
    inotify_add_watch(watch, (home / "korvath").c_str(), IN_OPEN);
    const pid_t game = launch(home);
    EXPECT_TRUE(opens(watch, "", 60s));
    // The window's library takes a SIGTERM as the closing of the window once the window is up.
    for (const auto end = std::chrono::steady_clock::now() + 60s;
         !catches(game, SIGTERM) && std::chrono::steady_clock::now() < end;) {
        std::this_thread::sleep_for(10ms);
    }
    kill(game, SIGTERM);  // As closing the window does.
    int status = 0;
    waitpid(game, &status, 0);
    close(watch);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
}

/// Each thread keeps one folder, drafts left by earlier kills included, and sets a start in it.
void kill_repeatedly(int times, unsigned seed) {
    std::mt19937 chance(seed);
    const test::temp_dir home;
    const fs::path saved = home.write("korvath/korvath.txt", "");
    std::chrono::milliseconds typical = 0ms;
    for (int time = 0; time < times; ++time) {
        const start from = any_start(chance);
        fs::remove(saved);
        if (!from.file.empty()) home.write("korvath/korvath.txt", from.file);
        typical = std::max(typical, kill_around_the_save(home.path(), chance, typical));

        const auto text = read_file(saved);
        EXPECT_TRUE(text == serialized(from.after) || text.value_or("") == from.file)
            << "kill " << time << " of seed " << seed << " left:\n"
            << text.value_or("(no file)");
        const entries found = progress_in(home.path());
        EXPECT_TRUE(found == from.before || found == from.after);
        for (const auto& entry : fs::directory_iterator(home.path() / "korvath")) {
            if (entry.path().string().find(".damaged") != std::string::npos) fs::remove(entry);
        }
    }
    play_briefly(home.path());
    EXPECT_EQ(progress_in(home.path()).at("l0status"), "unlocked");
}

TEST(kills, at_two_hundred_moments_around_a_save_leave_the_progress_of_before_or_after) {
    constexpr int THREADS = 4, KILLS_EACH = 50;
    std::vector<std::jthread> killers;
    for (unsigned seed = 1; seed <= THREADS; ++seed) {
        killers.emplace_back(kill_repeatedly, KILLS_EACH, seed);
    }
}

}  // namespace
}  // namespace korvath

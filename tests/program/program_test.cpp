#include <gtest/gtest.h>

#include <cstdlib>
#include <string_view>

#include "platform/base/files.h"
#include "support/temp_dir.h"

namespace korvath {
namespace {

/// What every script begins with. `wait_for PID TEST...` waits until the test holds or that
/// process has ended. After 20 seconds of neither it ends all that the script started and fails
/// it, so that a game that runs but never does what is awaited fails the test rather than hangs it.
constexpr std::string_view preamble = R"sh(cd "$(dirname "$0")"; exec 2>errors
export XDG_DATA_HOME=$PWD XDG_RUNTIME_DIR=$PWD SDL_AUDIODRIVER=dummy
game=$1
wait_for() {
    pid=$1; shift; tries=400
    until "$@" || ! kill -0 $pid; do
        tries=$((tries - 1))
        if [ $tries = 0 ]; then
            echo "waited too long for: $*" >&2
            jobs -p >started; kill -KILL $(cat started); exit 124
        fi
        sleep 0.05
    done
}
)sh";

/// Runs the real program, as "$game", from a shell in an empty folder.
class program_test : public testing::Test {
protected:
    int run(const std::string& script) const {
        const auto game =
            std::filesystem::read_symlink("/proc/self/exe").replace_filename("korvath");
        m_folder.write("script", std::string(preamble) + script);
        const std::string command =
            "sh '" + (m_folder.path() / "script").string() + "' '" + game.string() + "'";
        return WEXITSTATUS(std::system(command.c_str()));
    }
    std::string read(const char* file) const {
        return read_file(m_folder.path() / file).value_or("");
    }

    test::temp_dir m_folder;
};

TEST_F(program_test, starts_anywhere_saves_and_leaves_cleanly_when_closed) {
    // SDL reports the signal as the closing of the window.
    EXPECT_EQ(run(R"(
        SDL_VIDEODRIVER=offscreen "$game" &
        wait_for $! [ -f korvath/korvath.txt ]
        kill $!
        wait $!)"),
              0)
        << read("errors");
    EXPECT_EQ(read("korvath/korvath.txt"), "l0rank=-1\nl0status=unlocked\n");
}

TEST_F(program_test, a_second_game_on_the_same_save_says_so_changes_nothing_and_fails) {
    EXPECT_EQ(run(R"(
        SDL_VIDEODRIVER=offscreen "$game" 2>first &
        wait_for $! [ -f korvath/korvath.txt ]
        ls -l --full-time korvath >before
        SDL_VIDEODRIVER=offscreen timeout 20 "$game"
        echo $? >second
        ls -l --full-time korvath >after
        kill $!
        wait $!)"),
              0)
        << read("first");
    EXPECT_EQ(read("second"), "1\n");
    EXPECT_EQ(read("errors"), "korvath: " + (m_folder.path() / "korvath/korvath.txt").string() +
                                  " is in use by another running game; this one stops and leaves "
                                  "it to that\n");
    EXPECT_EQ(read("after"), read("before"));
    EXPECT_EQ(read("korvath/korvath.txt"), "l0rank=-1\nl0status=unlocked\n");
}

TEST_F(program_test, on_a_full_disk_it_says_so_plays_on_and_saves_when_there_is_room) {
    // A limit of no bytes to a file refuses every write as a full disk does, until it is lifted.
    // The messages go through a pipe, which the limit does not reach.
    EXPECT_EQ(run(R"(
        mkfifo said; cat said >told &
        (trap '' XFSZ; ulimit -S -f 0; SDL_VIDEODRIVER=offscreen exec "$game" 2>said) &
        game=$!
        wait_for $game grep -q "cannot save" told
        prlimit --pid $game --fsize=unlimited: || kill $game
        wait_for $game [ -f korvath/korvath.txt ]
        kill $game
        wait $game
        status=$?
        wait
        cat told >&2
        exit $status)"),
              0);
    EXPECT_NE(read("errors").find("korvath.txt.new: File too large"), std::string::npos)
        << read("errors");
    EXPECT_EQ(read("korvath/korvath.txt"), "l0rank=-1\nl0status=unlocked\n");
}

TEST_F(program_test, without_a_display_it_says_so_and_fails) {
    EXPECT_EQ(run("unset DISPLAY WAYLAND_DISPLAY; SDL_VIDEODRIVER=x11 \"$game\""), 1);
    EXPECT_TRUE(read("errors").starts_with("korvath: no usable display")) << read("errors");
}

TEST_F(program_test, shows_on_an_x_server_that_lacks_glx) {
    EXPECT_EQ(run(R"(
        Xvfb -displayfd 3 -extension GLX -nolisten tcp 3>display 2>/dev/null &
        server=$!
        wait_for $server [ -s display ]
        # On X11, SDL opens the session bus, whose library keeps some memory to the end.
        echo leak:libdbus-1.so >leaks
        DISPLAY=:$(cat display) LSAN_OPTIONS=suppressions=$PWD/leaks "$game" &
        wait_for $! [ -f korvath/korvath.txt ]
        kill $!
        wait $!
        status=$?
        kill $server
        exit $status)"),
              0)
        << read("errors");
}

TEST_F(program_test, without_its_assets_it_says_so_and_fails) {
    EXPECT_EQ(run("cp \"$game\" alone; ./alone"), 1);
    EXPECT_TRUE(read("errors").starts_with("korvath: cannot find the assets")) << read("errors");
}

}  // namespace
}  // namespace korvath

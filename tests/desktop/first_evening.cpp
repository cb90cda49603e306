#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <thread>

#include "app/screen.h"
#include "desktop/desktop.h"
#include "flow/game_level.h"
#include "flow/intro_comix.h"
#include "lab/proof/route.h"
#include "support/game.h"

namespace korvath {
namespace {

using namespace std::chrono_literals;

constexpr vec2 WINDOW_SIZE{1200, 720};
constexpr vec2 ANYWHERE{320, 120};
/// Only the caching screen has the title there.
constexpr vec2 CACHING_TITLE{320, 170};

/// The real program, in a real window, tells nothing about itself but what it shows. So a headless
/// twin is given the same input, and says what the window should show and where its buttons are.
class sitting {
public:
    sitting(test::desktop& screen, const std::filesystem::path& data_folder,
            const store::table::entries& expected_save)
        : twin({.saved = expected_save, .screen = WINDOW_SIZE}),
          m_screen(screen),
          m_program({"env", "DISPLAY=" + screen.name(), "XDG_DATA_HOME=" + data_folder.string(),
                     "SDL_VIDEODRIVER=x11", "SDL_AUDIODRIVER=dummy", KORVATH_PROGRAM},
                    SIGKILL) {}

    /// Waits until the window looks as the twin does around the point.
    bool shows(vec2 point, std::chrono::seconds patience = 60s) {
        const display::image expected = twin.host.screenshot();
        const vec2 middle = test::bench::on_screen(point);
        const rect patch{std::floor(middle.x) - 45, std::floor(middle.y) - 45, 90, 90};
        for (auto waited = 0ms; waited < patience; waited += 50ms) {
            if (m_screen.find_window() && alike(m_screen.look(patch), expected, patch)) return true;
            std::this_thread::sleep_for(50ms);
        }
        return false;
    }
    bool shows(std::string_view name, std::chrono::seconds patience = 60s) {
        return shows(test::bench::middle_of(twin.get(name)), patience);
    }

    /// Waits for the button, and for the transition that may still be bringing it in.
    void click(vec2 button) {
        twin.driver.settle();
        twin.run(200);
        ASSERT_TRUE(shows(button)) << "no button at " << button.x << ", " << button.y;
        std::this_thread::sleep_for(1s);
        m_screen.click(test::bench::on_screen(button));
        twin.tap(button.x, button.y);
        twin.driver.settle();
    }
    void click(std::string_view name) { click(test::bench::middle_of(twin.get(name))); }

    void open_level_selection() {
        const vec2 skip = intro_comix::SKIP_BUTTON_PLACE;
        click({common::align_x_pos(skip.x), skip.y});
        click("play_game");
    }

    /// Plays the route by the clock: clicks close the hints and Space is the tap.
    void play(const lab::route& taps) {
        auto due = std::chrono::steady_clock::now();
        const auto run = [&](int frames) {
            twin.run(frames);
            std::this_thread::sleep_until(due += frames * 25ms);
        };
        for (int frame = 0; twin.level().get_state() != game_level::STATE_SHOW_WINDOW; ++frame) {
            while (twin.level().get_state() == game_level::STATE_SHOW_HELP) {
                run(40);
                m_screen.click(test::bench::on_screen(ANYWHERE));
                twin.tap(ANYWHERE.x, ANYWHERE.y);
                while (twin.level().get_state() == game_level::STATE_SHOW_HELP) run(1);
                if (frame == 0) run(40);
            }
            if (std::ranges::binary_search(taps, frame)) press("space", display::key::space);
            run(1);
        }
        twin.run(80);
    }

    void press(const char* name, display::key key) {
        m_screen.press(name);
        twin.press(key);
    }

    std::optional<int> exit_status(std::chrono::seconds patience) {
        return m_program.exit_status(patience);
    }

    test::game twin;

private:
    /// Nearly every pixel is near its twin.
    static bool alike(const display::image& seen, const display::image& expected, const rect& at) {
        int different = 0;
        for (int y = 0; y < seen.height; ++y) {
            for (int x = 0; x < seen.width; ++x) {
                const auto green = [](std::uint32_t pixel) { return int(pixel >> 8 & 0xFF); };
                const std::uint32_t wanted = expected.at(x + int(at.x), y + int(at.y));
                different += std::abs(green(seen.at(x, y)) - green(wanted)) > 24;
            }
        }
        return different < seen.width * seen.height / 100;
    }

    test::desktop& m_screen;
    test::process m_program;
};

TEST(desktop, a_level_won_in_a_real_window_is_still_won_after_a_kill) {
    test::desktop screen;
    const test::temp_dir data;
    store::table::entries won;
    {
        sitting first(screen, data.path(), {});
        ASSERT_TRUE(first.shows(CACHING_TITLE)) << "the caching screen did not show";
        ASSERT_NO_FATAL_FAILURE(first.open_level_selection());
        ASSERT_NO_FATAL_FAILURE(first.click("l1"));

        // A busy machine can put the taps out of step; a player would then try again too.
        for (int tries = 1;; ++tries) {
            first.twin.run(40);
            ASSERT_TRUE(first.shows({common::align_x_pos(605), 34})) << "the level did not start";
            first.play(lab::recorded_route(1));
            ASSERT_EQ(first.twin.level().get_level_rank(), 3);
            if (first.shows("s3", 5s)) break;
            ASSERT_LT(tries, 5) << "the level was not won with three gems";
            first.press("r", display::key::r);
            first.twin.driver.settle();
        }
        won = first.twin.saved();
    }
    EXPECT_EQ(won.at("l0rank"), "3");

    sitting second(screen, data.path(), won);
    ASSERT_NO_FATAL_FAILURE(second.open_level_selection());
    EXPECT_TRUE(second.shows("l1"));
    ASSERT_NO_FATAL_FAILURE(second.click("l2"));
    ASSERT_EQ(second.twin.level().get_level_index(), 1);
    second.twin.run(40);
    EXPECT_TRUE(second.shows({70, 30})) << "the HUD does not show level 2";

    // In the middle of play, as anywhere, closing the window leaves by the game's own exit.
    screen.close_window();
    EXPECT_EQ(second.exit_status(10s), 0) << "closing the window did not end the game cleanly";
}

}  // namespace
}  // namespace korvath

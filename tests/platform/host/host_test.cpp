/*
 * Runs a small application under the window host and the headless host, and checks which folder
 * user data goes to. The application turns what it hears from the stage and the lifecycle into
 * words, so a whole run is compared as one text in order of arrival. Saving is checked by reading
 * the file in a temporary folder. The folder tests change the environment and either restore it or
 * work in a child process.
 */
#include <SDL.h>
#include <gtest/gtest.h>
#include <pwd.h>
#include <unistd.h>

#include "platform/base/files.h"
#include "platform/host/folders.h"
#include "platform/host/headless_host.h"
#include "platform/host/window_host.h"
#include "support/child_process.h"
#include "support/temp_dir.h"

namespace korvath::host {
namespace {

using display::pointer;

/// Writes down what it is told, and saves when it is asked to leave.
class diary final : public display::node {
public:
    // The stage is reached through a static call and used at once, so a host has to exist before a
    // diary is made.
    diary() {
        auto& stage = *display::stage::get_instance();
        note(stage.on_resize, "resize");
        note(stage.on_focus_gained, "focus");
        note(stage.on_focus_lost, "blur");
        note(stage.on_pointer_leave, "leave");
        note(stage.on(pointer::click), "click");
        note(stage.on_frame, "frame");
        m_on_key.listen(stage.on_key_down);
        m_on_press.listen(stage.on(pointer::press));
        m_on_close.listen(lifecycle::get_instance()->on_close_request);
    }

    std::string text;

private:
    template <class... Args>
    void note(event<Args...>& source, const char* word) {
        auto listener = std::make_shared<handler<Args...>>([this, word](Args...) { write(word); });
        listener->listen(source);
        m_listeners.push_back(listener);
    }
    void write(const std::string& word) { text += word + ' '; }

    // The handlers differ in type by their arguments; shared_ptr<void> keeps them in one list and
    // still destroys each as what it is.
    std::vector<std::shared_ptr<void>> m_listeners;
    handler<display::key> m_on_key{
        [this](display::key key) { write(key == display::key::back ? "back" : "key"); }};
    handler<display::pointer_event&> m_on_press{[this](display::pointer_event& press) {
        write("press" + std::to_string(std::lround(press.stage_position.x)));
    }};
    // The application ends the run itself: it saves first and then calls exit().
    handler<> m_on_close{[this] {
        write("close");
        store::storage::get_instance()->open("diary").set("closed", "yes");
        lifecycle::get_instance()->exit();
    }};
};

TEST(window_host, passes_input_on_and_closes_through_the_applications_exit) {
    // SDL reads these variables when it initializes, so they are set before the window host is
    // made.
    SDL_setenv("SDL_VIDEODRIVER", "offscreen", true);
    SDL_setenv("SDL_AUDIODRIVER", "none", true);
    const test::temp_dir data;
    {
        // The inner block destroys the window before the file is read, and the folder outlives
        // both.
        window_host window(
            {.screen_size = {400, 240}, .assets = data.path(), .data_folder = data.path()});
        const auto application = std::make_shared<diary>();
        window.launch(application);
        // Events left in the queue by the start would mix with the pushed ones and change the
        // text.
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);

        const auto push = [](Uint32 type, const auto& fill) {
            SDL_Event input{};
            input.type = type;
            fill(input);
            SDL_PushEvent(&input);
        };
        for (const Uint32 type : {SDL_FINGERDOWN, SDL_FINGERUP}) {
            // Touch positions are fractions of the window: 0.25 of 400 is the 100 in press100.
            push(type, [](SDL_Event& e) { e.tfinger.x = 0.25; });
        }
        for (const Uint8 button : {SDL_BUTTON_LEFT, SDL_BUTTON_RIGHT, SDL_BUTTON_X1}) {
            push(SDL_MOUSEBUTTONDOWN, [&](SDL_Event& e) {
                e.button.button = button;
                e.button.state = SDL_PRESSED;
                e.button.x = 30;
            });
        }
        // The right button, X1, Backspace and its repeat together come to two words, both of them
        // back.
        for (const bool repeat : {false, true}) {
            push(SDL_KEYDOWN, [&](SDL_Event& e) {
                e.key.keysym.sym = SDLK_BACKSPACE;
                e.key.state = SDL_PRESSED;
                e.key.repeat = repeat;
            });
        }
        push(SDL_WINDOWEVENT, [](SDL_Event& e) { e.window.event = SDL_WINDOWEVENT_FOCUS_LOST; });
        // The quit is pushed from within the first frame, so the events above are handled before
        // it. The touch queued behind the quit must leave no word.
        handler<> close_after_a_frame([&] {
            push(SDL_QUIT, [](SDL_Event&) {});
            push(SDL_FINGERDOWN, [](SDL_Event&) {});
        });
        close_after_a_frame.listen(window.stage().on_frame);

        window.run();
        EXPECT_EQ(application->text,
                  "resize focus press100 click leave press30 back back blur frame close ");
    }
    EXPECT_EQ(read_file(data.path() / "diary/diary.txt"), "closed=yes\n");
}

TEST(headless_host, saves_after_each_frame_and_steps_no_further_than_the_exit) {
    const test::temp_dir data;
    headless_host headless({.assets = data.path(), .data_folder = data.path()});
    const auto application = std::make_shared<diary>();
    headless.launch(application);
    store::storage::get_instance()->open("diary").set("page", "1");
    headless.step(2);
    // The file is written while the application still runs, without a close.
    EXPECT_EQ(read_file(data.path() / "diary/diary.txt"), "page=1\n");
    headless.close();
    // After the exit a step gives no frame, and a second close gives no word.
    headless.step();
    headless.close();
    EXPECT_EQ(application->text, "resize focus frame frame close ");
}

TEST(user_data_folder, follows_absolute_folders_only_of_xdg_data_home_and_then_home) {
    // Copied, because a later getpwuid() may overwrite the record that this one returned.
    const std::string account = getpwuid(getuid())->pw_dir;
    const struct {
        const char* xdg;
        const char* home;
        std::string expected;
    } cases[] = {
        {"/srv/saves", "/home/knight", "/srv/saves"},
        {"saves", "/home/knight", "/home/knight/.local/share"},
        {"", "/home/knight", "/home/knight/.local/share"},
        {"", "knight", account + "/.local/share"},
        {"saves", "", account + "/.local/share"},
    };
    // Changing a variable may invalidate the text that getenv() returned, so the values are
    // copied; afterwards the pointers serve just to tell an unset variable from an empty one.
    const char* old_home = std::getenv("HOME");
    const std::string kept_home = old_home ? old_home : "";
    const char* old_xdg = std::getenv("XDG_DATA_HOME");
    const std::string kept_xdg = old_xdg ? old_xdg : "";
    for (const auto& [xdg, home, expected] : cases) {
        setenv("XDG_DATA_HOME", xdg, 1);
        setenv("HOME", home, 1);
        EXPECT_EQ(user_data_folder(), expected) << "XDG_DATA_HOME=" << xdg << " HOME=" << home;
    }
    old_home ? setenv("HOME", kept_home.c_str(), 1) : unsetenv("HOME");
    old_xdg ? setenv("XDG_DATA_HOME", kept_xdg.c_str(), 1) : unsetenv("XDG_DATA_HOME");
}

TEST(user_data_folder, is_none_with_a_relative_home_and_no_account_and_says_so) {
    // Only root may become a user that has no account.
    if (geteuid() != 0) GTEST_SKIP() << "only root can run as a user without an account";
    uid_t stranger = 54321;
    while (getpwuid(stranger)) ++stranger;
    const test::temp_dir scratch;
    // Giving up root with setuid() cannot be undone, so this is done in a child process, which
    // leaves by _exit() and skips the usual exit handlers.
    const std::string said = test::said_apart(scratch.path() / "said", [stranger] {
        setenv("XDG_DATA_HOME", "saves", 1);
        setenv("HOME", "knight", 1);
        if (setuid(stranger) != 0) _exit(2);
        if (!user_data_folder().empty()) _exit(1);
    });
    EXPECT_EQ(said,
              "no data folder: $HOME is not absolute and the account names no home folder; "
              "progress lasts only for this run\n");
}

}  // namespace
}  // namespace korvath::host

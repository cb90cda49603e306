#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/host/headless_host.h"

namespace korvath {
class game_level;
}

namespace korvath::lab {

struct game_options {
    std::uint64_t seed = 1;
    /// Unless it names a data folder, progress is kept in memory only.
    host::settings platform = {};
};

/// What a player would see of the game's state.
struct game_status {
    struct play {
        int number = 0;  ///< As shown, from 1.
        std::string_view state;
        double health = 0;  ///< From 0 to 1.
        int rank = 0;
    };
    struct hero {
        std::string_view state;
        vec2 position;
        vec2 velocity;
    };

    long frame = 0;
    /// "caching", "intro", "main", "credits", "achievements", "select_level", "artefact", "level"
    /// or "exited".
    std::string_view screen;
    /// The iris or a page turn is moving.
    bool transition = false;
    std::optional<play> level = std::nullopt;
    std::optional<hero> knight = std::nullopt;

    /// Words that change whenever a screen, a transition, a hint or a window begins or ends.
    std::string phase() const;
};

/// From logical pixels to the screen's.
vec2 on_screen(vec2 point);
/// In logical pixels.
vec2 middle_of(const display::node& target);

/// The real game, headless, from its launch. One exists at a time. Points are logical pixels.
/// Input takes no time, and does nothing once the game has exited.
class game_driver {
public:
    explicit game_driver(const game_options& options = {});
    /// Launches it on a host that the caller has prepared, and which outlives the driver.
    explicit game_driver(host::runtime& prepared, std::uint64_t seed = 1);

    /// Throws if it was launched in a window.
    host::headless_host& host() { return dynamic_cast<host::headless_host&>(m_host); }
    /// Null unless a level is on the screen.
    game_level* level() const;
    game_status status() const;
    /// What the game has saved.
    store::table& progress() const;

    /// After every frame, and before every tap.
    event<> on_step;
    event<> on_tap;

    /// Saves the first levels as completed with all their gems.
    void grant_levels(int count);
    /// Closes the game, if it still runs, and launches it again with the progress that it saved.
    /// Not for a prepared host.
    void restart();

    void step(int frames = 1);
    void tap(vec2 point);
    /// In its middle.
    void tap(const display::node& target);
    /// Unlike other input it takes some frames, as a finger does.
    void drag(vec2 from, vec2 to);
    /// Presses and releases.
    void press(display::key key);
    /// For the levels entered from now on.
    void set_seed(std::uint64_t seed) { m_seed = seed; }
    void set_focus(bool on) { m_host.set_focus(on); }

    // These go from wherever the game is, and throw `fatal_error` if it does not get there.

    /// Steps until caching is over and no transition runs.
    void settle();
    /// To the menus, past the comic or out of a level.
    void enter_menu();
    /// Into the level shown as `number` (51 is the closing scene), locked or not, up to the frame
    /// in which play begins. Chance starts again from the seed, so the way there does not matter.
    void enter_level(int number);
    /// The same, but only until the level is built and reset behind the closed iris.
    void load_level(int number);

private:
    void launch();
    template <class Condition>
    void step_until(std::string_view what, Condition reached);

    std::uint64_t m_seed;
    host::settings m_platform;
    std::optional<host::headless_host> m_own_host;
    host::runtime& m_host;
    long m_frame = 0;
};

}  // namespace korvath::lab

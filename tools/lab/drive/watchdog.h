#pragma once

#include <optional>

#include "lab/driver.h"
#include "platform/store/store.h"

namespace korvath::lab {

/// Looks at the game after every frame, through restarts too, and makes the driver's `step` throw
/// `fatal_error` on: a NaN, a transition that never ends, two screens or windows at once, a drained
/// pool, saved progress that shrinks without a reset, or a knight who is tapped and gets nowhere.
class watchdog {
public:
    explicit watchdog(game_driver& game);

private:
    /// Frames of play that the knight has spent about one spot.
    struct stay {
        vec2 spot;
        int frames = 0;
        int taps = 0;
    };

    void event_step();
    void check_transition(const game_status& now);
    void check_progress();
    void check_headway(const game_status& now);

    game_driver& m_game;
    std::string m_phase;
    int m_phase_frames = 0;
    store::table::entries m_progress;
    bool m_reset_offered = false;
    std::optional<stay> m_stay;
    bool m_tapped = false;
    handler<> m_on_step{this, &watchdog::event_step};
    handler<> m_on_tap{[this] { m_tapped = true; }};
};

}  // namespace korvath::lab

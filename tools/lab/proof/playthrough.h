#pragma once

#include <cstdint>
#include <functional>
#include <string_view>

#include "lab/proof/level_watch.h"
#include "lab/proof/route.h"
#include "platform/base/random.h"

namespace korvath::lab {

class game_driver;

/// One run of a level in the real game, through the pointer alone. Hints are closed as they come,
/// in no time as far as the run is concerned.
class playthrough {
public:
    /// The level must have just begun to play. Frame 0 comes after `wait` frames.
    explicit playthrough(game_driver& game, int wait = 0, std::vector<vec2> waypoints = {});

    const moment& now() const { return m_now; }
    const level_watch& watch() const { return m_watch; }

    void tap();
    /// Plays up to that frame, or until he is hurt or the level ends; a completed level goes on to
    /// its window. With a stride it also stops at a choice: a new one, or one that many frames on.
    void run(int until, int stride = 0);
    /// Plays the route to the level's end, hurt or not, and gives up long after the last tap.
    /// `on_frame` sees every moment, before that moment's tap.
    const moment& follow(const route& taps,
                         const std::function<void(const moment&)>& on_frame = {});

private:
    void step();
    void close_hints();
    void await_result();

    game_driver& m_game;
    level_watch m_watch;
    moment m_now;
};

/// Circumstances that a route must not depend on.
struct variation {
    std::string_view name;
    std::uint64_t seed = 1;
    /// Frames before the first tap.
    int wait = FRAMES_PER_SECOND;
    /// The source of the numbers that choose sword or fist, and the side that a chest swings to.
    double (*luck)() = random::uniform;
    /// The route is played once, and the level started again.
    bool replay = false;
};

/// From wherever the game is to the level's first tap. Only a replay needs the route.
playthrough begin_level(game_driver& game, int level, const variation& how, const route& taps = {},
                        std::vector<vec2> waypoints = {});

}  // namespace korvath::lab

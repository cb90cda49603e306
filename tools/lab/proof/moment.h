#pragma once

#include <bitset>
#include <string_view>

#include "platform/base/geometry.h"
#include "player/state_id.h"

namespace korvath::lab {

enum class outcome { playing, completed, failed, left_the_top };

/// A bit for each of a level's things of one kind.
using marks = std::bitset<64>;

/// How a run stands after a frame. Plain data, so that it can pass between processes.
struct moment {
    int frame = 0;
    outcome result = outcome::playing;
    double health = 1;

    vec2 position;
    vec2 velocity;
    int direction = 1;
    state_id doing = state_id::STATE_IDLE;
    std::string_view doing_name;  ///< Points into the program, which every copy shares.
    /// He is on the ground, or holds on to something.
    bool settled = false;
    /// A tap now would start something that can be of use.
    bool choice = false;

    /// Gems taken, chests opened that could hold one, and waypoints passed.
    marks prizes;
    /// They make three gems whichever chests chance has filled, and no waypoint is left.
    bool rich = false;
    /// As the level's result shows them; 0 until then.
    int gems = 0;
    marks zombies;
    marks levers;
    marks triggers;
    /// The sum of the frames on which levers and triggers fired. Where two runs agree in it, what
    /// those have set going is in step.
    int switch_times = 0;

    bool playing() const { return result == outcome::playing; }
    bool unhurt() const { return health == 1; }
    /// The run can still be a clean one.
    bool hopeful() const { return playing() && unhurt(); }
    bool won() const { return result == outcome::completed && unhurt() && rich; }
};

inline bool includes(const marks& all, const marks& some) {
    return (all & some) == some;
}

}  // namespace korvath::lab

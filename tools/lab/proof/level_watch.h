#pragma once

#include <vector>

#include "lab/proof/moment.h"

namespace korvath {
class base_object;
class base_phys_object;
class game_level;
}  // namespace korvath

namespace korvath::lab {

/// Tells how the run of a built level stands. It only looks.
class level_watch {
public:
    /// A waypoint is a prize for passing near it. Throws `fatal_error` if there is no knight,
    /// or too much to mark.
    level_watch(const game_level& level, std::vector<vec2> waypoints);

    /// `before` is the previous frame's.
    moment look(const moment& before, int frame) const;
    /// Where the prizes are that he lacks.
    std::vector<vec2> missing(const moment& now) const;
    /// Whether a hanging chest's swing, or the choice of sword or fist, can change a run.
    bool chance_has_a_say() const { return m_chancy; }

private:
    using things = std::vector<const base_phys_object*>;

    void sort_in(const base_object& object);
    void look_at_knight(moment& now) const;
    void look_at_prizes(moment& now) const;
    bool target_ahead(const moment& now) const;

    const game_level& m_level;
    std::vector<vec2> m_waypoints;
    things m_gems;
    /// Those that the level's author left empty, if chance fills any.
    things m_lucky_chests;
    things m_zombies;
    things m_levers;
    things m_triggers;
    /// All that a strike can hit.
    things m_targets;
    things m_dangers;
    bool m_chancy = false;
};

}  // namespace korvath::lab

/*
 * Sorts a level's objects once into lists of prizes, targets, dangers and switches, then reads a
 * moment off them after each frame. Things are known by their place in a list, which is also their
 * bit in the moment's marks, so the lists must not change after the constructor. `look` builds on
 * the previous moment, because passed waypoints and the sum of switch times cannot be read from
 * the level afterwards.
 */
#include "lab/proof/level_watch.h"

#include <algorithm>

#include "flow/game_level.h"
#include "items/chest.h"
#include "items/dangers.h"
#include "lab/proof/route.h"
#include "platform/base/error.h"
#include "player/phys_player.h"
#include "player/player_state.h"
#include "sensors/phys_sensor.h"
#include "sensors/steering_sensors.h"
#include "sensors/trigger_sensors.h"

namespace korvath::lab {
namespace {

using enum state_id;

constexpr double WAYPOINT_RADIUS = 40;
/// Where a target must be for a strike to be worth trying, seen from a knight who faces right.
constexpr rect REACH_OF_A_JUMP{-20, -140, 180, 280};
constexpr rect REACH_OF_A_FLIGHT{-20, -220, 300, 440};

// Null if the object is no sensor, or is one with another behaviour.
template <class Behaviour>
const Behaviour* behaviour_of(const base_object& object) {
    const auto* host = dynamic_cast<const phys_sensor*>(&object);
    return host ? dynamic_cast<const Behaviour*>(host->get_func_object()) : nullptr;
}

// Bit i stands for `things[i]`. The constructor has made sure that the lists passed here fit.
marks spent(const std::vector<const base_phys_object*>& things) {
    marks result;
    for (std::size_t i = 0; i < things.size(); ++i) result[i] = things[i]->activated();
    return result;
}

// The level's own verdict comes first: a knight above the top edge of a completed level has
// completed it.
outcome outcome_of(const game_level& level, vec2 knight) {
    if (level.get_state() == game_level::STATE_LEVEL_COMPLETED) return outcome::completed;
    if (level.get_state() == game_level::STATE_LEVEL_FAILED) return outcome::failed;
    return knight.y < 0 ? outcome::left_the_top : outcome::playing;
}

}  // namespace

level_watch::level_watch(const game_level& level, std::vector<vec2> waypoints)
    : m_level(level), m_waypoints(std::move(waypoints)) {
    if (!phys_player::get_instance()) throw fatal_error("the level has no knight");
    for (const auto& object : level.objects()) sort_in(*object);
    // With enough sure gems the chests that depend on chance are not needed as prizes. They remain
    // targets for a strike.
    if (std::ssize(m_gems) >= common::CONST_MAX_LEVEL_RANK) m_lucky_chests.clear();
    // These three kinds share one set of marks, so their sum has to fit; the other kinds have a
    // set each.
    const std::size_t prizes = m_gems.size() + m_lucky_chests.size() + m_waypoints.size();
    if (std::max({prizes, m_zombies.size(), m_levers.size(), m_triggers.size()}) > marks().size()) {
        throw fatal_error("the level has too many prizes, zombies, levers or triggers to follow");
    }
}

void level_watch::sort_in(const base_object& object) {
    // Null for an object of another kind, and the casts from `thing` below then give null as well.
    // The tests do not exclude each other, so one object may enter several lists.
    const auto* thing = dynamic_cast<const base_phys_object*>(&object);
    if (const auto* chest = dynamic_cast<const phys_active_obj_bonus*>(thing)) {
        (chest->has_own_gem() ? m_gems : m_lucky_chests).push_back(thing);
        m_targets.push_back(thing);
        m_chancy |= chest->swings();
    }
    if (const auto* offer = behaviour_of<sensor_player_action>(object)) {
        m_chancy |= offer->has_alternative();
    }
    if (dynamic_cast<const phys_active_obj_danger_enemy*>(thing)) m_targets.push_back(thing);
    if (dynamic_cast<const phys_active_obj_danger_base*>(thing)) m_dangers.push_back(thing);
    if (behaviour_of<sensor_danger>(object)) m_dangers.push_back(thing);
    if (dynamic_cast<const phys_active_obj_danger_zombie*>(thing)) m_zombies.push_back(thing);
    if (behaviour_of<sensor_destructible_object>(object)) m_targets.push_back(thing);
    if (behaviour_of<sensor_diamond>(object)) m_gems.push_back(thing);
    if (behaviour_of<sensor_toggle>(object)) m_levers.push_back(thing);
    if (behaviour_of<sensor_activator>(object)) m_triggers.push_back(thing);
}

moment level_watch::look(const moment& before, int frame) const {
    moment now = before;
    now.frame = frame;
    now.health = m_level.get_health();
    look_at_knight(now);
    look_at_prizes(now);
    // Needs the position that `look_at_knight` has just set.
    now.result = outcome_of(m_level, now.position);
    now.zombies = spent(m_zombies);
    now.levers = spent(m_levers);
    now.triggers = spent(m_triggers);
    // Levers that fire on frames 120 and 300 make 420. Several on the same frame add it once.
    if (now.levers != before.levers || now.triggers != before.triggers) now.switch_times += frame;
    return now;
}

void level_watch::look_at_knight(moment& now) const {
    const phys_player& knight = *phys_player::get_instance();
    const player_state_base& state = *knight.get_active_state();
    now.position = knight.get_body_pos();
    now.velocity = {knight.get_vx(), knight.get_vy()};
    now.direction = knight.get_move_dir() > 0 ? 1 : -1;
    now.doing = state.get_state_id();
    now.doing_name = state.traits().name;

    const bool flying = now.doing == STATE_JUMP || now.doing == STATE_HANDHOLD_JUMP ||
                        now.doing == STATE_TRAMPOLINE_JUMP;
    // In these states a tap can do no more than strike, so it is a choice only with something to
    // hit. `target_ahead` reads the position, direction and state set above.
    const bool only_strikes = flying || now.doing == STATE_ROPE_MOVE;
    now.settled = !flying && state.get_action_id() != STATE_NONE;
    now.choice = state.can_apply_action() && (!only_strikes || target_ahead(now));
}

void level_watch::look_at_prizes(moment& now) const {
    const marks gems = spent(m_gems);
    const marks chests = spent(m_lucky_chests);
    const std::size_t first_waypoint = m_gems.size() + m_lucky_chests.size();
    // Gems take the lowest bits, then chests, then waypoints: with 2 gems and 1 chest the first
    // waypoint is bit 3. Bits are added and never cleared, so a waypoint stays passed when he
    // moves on.
    now.prizes |= gems | chests << m_gems.size();
    for (std::size_t i = 0; i < m_waypoints.size(); ++i) {
        if ((now.position - m_waypoints[i]).length() < WAYPOINT_RADIUS) {
            now.prizes.set(first_waypoint + i);
        }
    }
    // Each lucky chest must be open, since which of them holds a gem is up to chance. An opened
    // one counts as a gem here; the level's own count is compared at the end of the run.
    now.rich = std::cmp_greater_equal(gems.count() + chests.count(),
                                      rules_for(m_level.get_level_index() + 1).gems) &&
               chests.count() == m_lucky_chests.size() &&
               (now.prizes >> first_waypoint).count() == m_waypoints.size();
}

bool level_watch::target_ahead(const moment& now) const {
    const rect reach = now.doing == STATE_JUMP ? REACH_OF_A_JUMP : REACH_OF_A_FLIGHT;
    const auto in_reach = [&](const base_phys_object* target) {
        // Mirrored for a knight who faces left: a target 100 to his left has x = -100, times -1 is
        // 100, which is ahead of him.
        const vec2 way = target->get_body_pos() - now.position;
        return !target->activated() && reach.contains({way.x * now.direction, way.y});
    };
    // On a rope a strike is also his one way to wait.
    return std::ranges::any_of(m_targets, in_reach) ||
           (now.doing == STATE_ROPE_MOVE && std::ranges::any_of(m_dangers, in_reach));
}

std::vector<vec2> level_watch::missing(const moment& now) const {
    std::vector<vec2> places;
    // The places are listed in the order of the bits in `prizes`, as `look_at_prizes` lays them
    // out.
    for (const things& kind : {m_gems, m_lucky_chests}) {
        for (const base_phys_object* prize : kind) places.push_back(prize->get_body_pos());
    }
    places.insert(places.end(), m_waypoints.begin(), m_waypoints.end());
    // From the back, so that an erased place does not shift those whose bits are still to be
    // tested.
    for (std::size_t i = places.size(); i-- > 0;) {
        if (now.prizes[i]) places.erase(places.begin() + i);
    }
    return places;
}

}  // namespace korvath::lab

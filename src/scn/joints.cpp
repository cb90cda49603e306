/*
 * Ties physics objects together with soft joints. The constructors store ids alone; create_joint()
 * of either kind looks the objects up when prepare() or reset() asks for it through
 * rebuild_joint(). A joint that lacks an object is reported by prepare() and stays empty, which
 * the other methods accept. The base class owns the joint, so breaking it means emptying m_joint.
 */
#include "scn/joints.h"

#include "app/properties.h"
#include "scn/base_phys_object.h"
#include "scn/game_scene.h"

namespace korvath {
namespace {

using game_utils::get_property;

constexpr physics::spring SOFTNESS{.frequency = 30, .damping = 10};

template <class T>
T* find(int id) {
    return game_scene::get_instance()->find_object<T>(id);
}

int plain_id(std::string_view props, std::string_view key) {
    return game_utils::get_property_int(props, key, scene_consts::NO_ID);
}

/// By the authored pose, because at a reset the object may not be back in its place yet.
physics::anchor anchor_on(base_phys_object& object, vec2 point) {
    return {object.get_body(), object.authored_to_local(point)};
}

}  // namespace

base_phys_joint::base_phys_joint(const placed_item& item)
    : base_object(item.props),
      m_target2_id(read_id(item.props, "targetb")),
      m_settings{.softness = SOFTNESS},
      m_cls(item.cls) {
    set_name(item.props);
    if (const double force = get_property(item.props, "bforce", 0); force > 0) {
        m_settings.break_force = force;
    }
}

void base_phys_joint::prepare() {
    rebuild_joint();
    if (m_joint) return;
    game_scene::get_instance()->report_dropped(
        {m_cls, name(), "a joint that misses one of its bodies or points"});
}

void base_phys_joint::reset() {
    base_object::reset();
    // Whole joints too, so that the solver meets them in the same order in every play.
    rebuild_joint();
}

void base_phys_joint::rebuild_joint() {
    // The old joint has to go first. Assigning alone would build the new one while the old one
    // still held the bodies.
    break_joint();
    m_joint = create_joint();
}

void base_phys_joint::destroy() {
    break_joint();
    base_object::destroy();
}

void base_phys_joint::set_action(int action, int value) {
    base_object::set_action(action, value);
    // A value of 0 leaves the joint whole. A broken one stays away until reset() builds it again.
    if (action == scene_consts::CONST_ACTION_BREAK_JOINT && value != 0) break_joint();
}

std::optional<physics::joint> phys_joint_pivot::create_joint() const {
    auto* a = find<base_phys_object>(get_target_id());
    auto* b = find<base_phys_object>(m_target2_id);
    if (!a || !b) return std::nullopt;
    return physics::joint::pivot(anchor_on(*a, m_pos), anchor_on(*b, m_pos), m_settings);
}

phys_joint_pulley::phys_joint_pulley(const placed_item& item)
    : base_phys_joint(item),
      m_target3_id(plain_id(item.props, "targetc")),
      m_anchor_ids{plain_id(item.props, "ancha"), plain_id(item.props, "anchb"),
                   plain_id(item.props, "anchc"), plain_id(item.props, "anchd")},
      m_ratio(get_property(item.props, "ratio", 1)),
      m_min(get_property(item.props, "min", 0.5)),
      m_max(get_property(item.props, "max", 100)) {}

std::optional<physics::joint> phys_joint_pulley::create_joint() const {
    auto* a = find<base_phys_object>(get_target_id());
    auto* b = find<base_phys_object>(m_target2_id);
    auto* beam = find<base_phys_object>(m_target3_id);
    std::array<point_obj*, 4> points;
    std::ranges::transform(m_anchor_ids, points.begin(), find<point_obj>);
    // The names follow the order of m_anchor_ids: "ancha", "anchb", "anchc", "anchd". Swapping two
    // would still compile, but hang the ropes from the wrong points.
    const auto [above_a, on_b, on_a, above_b] = points;
    if (!a || !b || !beam || !above_a || !on_b || !on_a || !above_b) return std::nullopt;

    // The rope of "targetb" comes first, and the ratio weighs the second, that of "target". With a
    // ratio of 2 and a maximum of 100, a first rope of 40 leaves the second at most 30.
    return physics::joint::pulley(
        {anchor_on(*beam, above_b->get_pos()), anchor_on(*b, on_b->get_pos())},
        {anchor_on(*beam, above_a->get_pos()), anchor_on(*a, on_a->get_pos())}, m_ratio, m_min,
        m_max, m_settings);
}

}  // namespace korvath

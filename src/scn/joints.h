#pragma once

#include <array>
#include <optional>

#include "platform/physics/joint.h"
#include "scn/base_object.h"
#include "scn/placed_item.h"

namespace korvath {

/// An invisible position that other objects find by its id.
class point_obj final : public base_object {
public:
    explicit point_obj(const placed_item& item)
        : base_object(item.props), m_pos(item.clip->position()) {}

    vec2 get_pos() const { return m_pos; }
    double get_x_pos() const { return m_pos.x; }
    double get_y_pos() const { return m_pos.y; }

private:
    vec2 m_pos;
};

/// A soft joint between the physics objects "target" and "targetb". It gives way to a force above
/// "bforce" and to the action BREAK_JOINT. Every reset makes it anew, anchored as authored.
class base_phys_joint : public base_object {
public:
    explicit base_phys_joint(const placed_item& item);

    void prepare() override;
    void reset() override;
    void destroy() override;
    void set_action(int action, int value = scene_consts::NO_VALUE) override;

protected:
    /// Nothing if an object that it needs is missing.
    virtual std::optional<physics::joint> create_joint() const = 0;

    int m_target2_id;
    physics::joint_settings m_settings;

private:
    void rebuild_joint();
    void break_joint() { m_joint.reset(); }

    std::string m_cls;
    std::optional<physics::joint> m_joint;
};

/// Pins the two objects together where it is placed.
class phys_joint_pivot final : public base_phys_joint {
public:
    explicit phys_joint_pivot(const placed_item& item)
        : base_phys_joint(item), m_pos(item.clip->position()) {}

private:
    std::optional<physics::joint> create_joint() const override;

    vec2 m_pos;
};

/// Hangs the two objects from a third, "targetc": "target" by a rope from the point "ancha" to
/// "anchc", and "targetb" by one from "anchd" to "anchb". The latter's length plus "ratio" times
/// the former's stays between "min" and "max". "targetc" and the points lie outside any group.
class phys_joint_pulley final : public base_phys_joint {
public:
    explicit phys_joint_pulley(const placed_item& item);

private:
    std::optional<physics::joint> create_joint() const override;

    int m_target3_id;
    std::array<int, 4> m_anchor_ids;
    double m_ratio;
    double m_min;
    double m_max;
};

}  // namespace korvath

#pragma once

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/events.h"
#include "platform/display/drawing.h"
#include "platform/display/input.h"
#include "platform/display/pose.h"
#include "platform/display/transform3d.h"

namespace korvath::display {

class bitmap;
class node;
using node_ptr = std::shared_ptr<node>;

/// One place in the display tree, and by itself a plain container. Nodes are made with
/// `std::make_shared` and held by their parent. A node can take children while it is being
/// constructed, but can be added to a parent only afterwards.
class node : public std::enable_shared_from_this<node> {
public:
    node() = default;
    node(const node&) = delete;
    node& operator=(const node&) = delete;
    virtual ~node();

    /// This node's shared pointer, as the derived type.
    template <class T = node>
    std::shared_ptr<T> self() {
        return std::static_pointer_cast<T>(shared_from_this());
    }

    /// The instance name; empty unless one was given.
    const std::string& name() const { return m_name; }
    void set_name(std::string name) { m_name = std::move(name); }
    /// The library class that it is an instance of; empty for any other node.
    virtual const std::string& class_name() const;
    /// Its own class, or that of the nearest container that has one; empty if none does.
    const std::string& owning_class() const;

    // Placement

    const pose& placement() const { return m_pose; }
    vec2 position() const { return m_pose.position; }
    double x() const { return m_pose.position.x; }
    double y() const { return m_pose.position.y; }
    double scale_x() const { return m_pose.scale.x; }
    double scale_y() const { return m_pose.scale.y; }
    double rotation() const { return m_pose.rotation; }

    void set_placement(const pose& value);
    void set_position(vec2 value);
    void set_x(double value) { set_position({value, y()}); }
    void set_y(double value) { set_position({x(), value}); }
    void set_scale(double x_factor, double y_factor);
    void set_scale(double factor) { set_scale(factor, factor); }
    void set_scale_x(double factor) { set_scale(factor, scale_y()); }
    void set_scale_y(double factor) { set_scale(scale_x(), factor); }
    void set_rotation(double degrees);

    /// While set, it stands in for the placement, which is kept for afterwards.
    const transform3d* transform_3d() const { return m_transform_3d ? &*m_transform_3d : nullptr; }
    void set_transform_3d(const std::optional<transform3d>& value) { m_transform_3d = value; }

    /// From this node's coordinates to its parent's.
    const matrix& local_matrix() const;
    /// From this node's coordinates to the top of its tree: on the stage, to screen pixels.
    matrix global_matrix() const;
    vec2 global_to_local(vec2 point) const { return global_matrix().inverse().apply(point); }

    // Size: invisible children count, filters do not.

    rect bounds(const matrix& transform = {}) const;
    rect bounds_in_parent() const { return bounds(local_matrix()); }
    double width() const { return bounds_in_parent().width; }
    double height() const { return bounds_in_parent().height; }
    /// These change the scale.
    void set_width(double value);
    void set_height(double value);

    // Look

    bool visible() const { return m_visible; }
    void set_visible(bool on) { m_visible = on; }
    /// Reads back as set; outside 0..1 it shows as the nearer bound.
    double alpha() const { return m_alpha; }
    void set_alpha(double value) { m_alpha = value; }
    /// Their sizes are pixels of whatever the node is drawn on; its scale does not change them.
    const std::vector<filter>& filters() const { return m_filters; }
    void set_filters(std::vector<filter> value) { m_filters = std::move(value); }
    /// Only what lies under the mask's ink shows. The mask is placed in this node's coordinates
    /// and is never drawn itself, even if it is also a child.
    const node_ptr& mask() const { return m_mask; }
    void set_mask(node_ptr value) { m_mask = std::move(value); }

    /// What a leaf shows: at most one of these is not null.
    virtual const drawing_ptr& artwork() const;
    virtual const bitmap* as_bitmap() const { return nullptr; }

    // Tree

    node* parent() const { return m_parent; }
    /// Bottom first. Copy it before a walk that may add or remove children.
    const std::vector<node_ptr>& children() const { return m_children; }
    /// Takes the child from its old parent, or raises it to the top of this one.
    void add_child(node_ptr child);
    /// As `add_child`; an index beyond the end means the top.
    void add_child_at(node_ptr child, std::size_t index);
    /// Does nothing unless it is a child of this node.
    void remove_child(node& child);
    /// Leaves the parent, if there is one. This frees the node if nothing else holds it.
    void detach();
    /// The child's place in `children()`, or their count if it is not among them.
    std::size_t child_index(const node& child) const;
    /// Whether `other` is this node or lies anywhere below it.
    bool contains(const node& other) const;
    bool on_stage() const;

    /// The first direct child with that name, or null.
    virtual node_ptr child_by_name(std::string_view name) const;
    /// The same, and null too when that child is not a `T`.
    template <class T>
    std::shared_ptr<T> find_child(std::string_view name) const {
        return std::dynamic_pointer_cast<T>(child_by_name(name));
    }
    /// For a child that the art must have: throws `fatal_error` naming what is missing.
    template <class T = node>
    std::shared_ptr<T> require_child(std::string_view name) const {
        auto child = find_child<T>(name);
        if (!child) report_missing_child(name);
        return child;
    }

    // Pointer input. Leaves are never targets: a hit on one goes to its parent.

    event<pointer_event&>& on(pointer kind);
    /// Off: the pointer passes through the node's own leaves.
    bool pointer_enabled() const { return m_pointer_enabled; }

    /// Off: the node is hit as a whole, and nothing inside it is a target.
    bool pointer_children() const { return m_pointer_children; }
    void set_pointer_children(bool on) { m_pointer_children = on; }
    /// Both at once.
    void set_pointer_input(bool on) { m_pointer_enabled = m_pointer_children = on; }
    bool hand_cursor() const { return m_hand_cursor; }
    void set_hand_cursor(bool on) { m_hand_cursor = on; }

protected:
    /// Runs after position, scale or rotation was set.
    virtual void placement_changed() {}
    /// The size of a leaf in its own coordinates.
    virtual rect own_bounds() const { return {}; }

private:
    friend class stage;
    using pointer_events = std::array<event<pointer_event&>, 8>;

    [[noreturn]] void report_missing_child(std::string_view name) const;

    pose m_pose;
    mutable matrix m_matrix;
    mutable bool m_matrix_stale = false;
    bool m_visible = true;
    bool m_pointer_enabled = true;
    bool m_pointer_children = true;
    bool m_hand_cursor = false;
    double m_alpha = 1;
    node* m_parent = nullptr;
    std::vector<node_ptr> m_children;
    node_ptr m_mask;
    std::vector<filter> m_filters;
    std::optional<transform3d> m_transform_3d;
    std::string m_name;
    std::unique_ptr<pointer_events> m_pointer_events;  // Few nodes have any.
};

}  // namespace korvath::display

/*
 * Keeps the display tree and the placement of its nodes. Parents own their children, while the
 * link back is a plain pointer, so both ends must change together. A new pose only marks the
 * matrix stale until it is next read; bounds and global matrices are worked out afresh by walking
 * the tree.
 */
#include "platform/display/node.h"

#include <algorithm>

#include "platform/base/error.h"
#include "platform/display/stage.h"

namespace korvath::display {

node::~node() {
    // A child may outlive its parent if something else holds it, and must not keep a dangling
    // link.
    for (const node_ptr& child : m_children) child->m_parent = nullptr;
}

const std::string& node::class_name() const {
    static const std::string none;
    return none;
}

const std::string& node::owning_class() const {
    const node* owner = this;
    while (owner->class_name().empty() && owner->m_parent) owner = owner->m_parent;
    return owner->class_name();
}

const drawing_ptr& node::artwork() const {
    static const drawing_ptr none;
    return none;
}

void node::set_placement(const pose& value) {
    m_pose = value;
    m_matrix_stale = true;
    placement_changed();
}

void node::set_position(vec2 value) {
    m_pose.position = value;
    // Only the translation changes, so the matrix need not be rebuilt. If it is already stale, the
    // rebuild takes the new position from `m_pose`.
    m_matrix.tx = value.x;
    m_matrix.ty = value.y;
    placement_changed();
}

void node::set_scale(double x_factor, double y_factor) {
    set_placement({m_pose.position, {x_factor, y_factor}, m_pose.rotation, m_pose.shear});
}

void node::set_rotation(double degrees) {
    set_placement({m_pose.position, m_pose.scale, degrees, m_pose.shear});
}

const matrix& node::local_matrix() const {
    if (std::exchange(m_matrix_stale, false)) m_matrix = m_pose.to_matrix();
    return m_matrix;
}

matrix node::global_matrix() const {
    // The rightmost matrix applies first: a point passes through this node, then its parent, and
    // so on up.
    return m_parent ? m_parent->global_matrix() * local_matrix() : local_matrix();
}

rect node::bounds(const matrix& transform) const {
    rect box = transform.apply(own_bounds());
    for (const node_ptr& child : m_children) {
        // Each child is measured directly in the target space, since turning a finished box would
        // enlarge it.
        box = box.united(child->bounds(transform * child->local_matrix()));
    }
    return m_mask ? box.intersected(m_mask->bounds(transform * m_mask->local_matrix())) : box;
}

void node::set_width(double value) {
    // Measured at the present rotation but at scale 1. If that gives 50, a value of 100 sets the
    // scale to 2, or to -2 if the node was mirrored. A node without width is left alone.
    const double natural = bounds(matrix::rotation(rotation())).width;
    if (natural > 0) set_scale_x(std::copysign(value / natural, scale_x()));
}

void node::set_height(double value) {
    const double natural = bounds(matrix::rotation(rotation())).height;
    if (natural > 0) set_scale_y(std::copysign(value / natural, scale_y()));
}

void node::add_child(node_ptr child) {
    add_child_at(std::move(child), m_children.size());
}

void node::add_child_at(node_ptr child, std::size_t index) {
    // Leaving first matters when the child is already here: of three children, the first raised
    // with index 3 finds two left and goes in at 2.
    child->detach();
    child->m_parent = this;
    m_children.insert(m_children.begin() + std::min(index, m_children.size()), std::move(child));
}

void node::remove_child(node& child) {
    // Past this check the child is in the list, so `place` can be dereferenced.
    if (child.m_parent != this) return;
    child.m_parent = nullptr;
    const auto place = m_children.begin() + child_index(child);
    // Freed only once the list is whole again, since a destructor may look at it.
    const node_ptr leaving = std::move(*place);
    m_children.erase(place);
}

void node::detach() {
    if (m_parent) m_parent->remove_child(*this);
}

std::size_t node::child_index(const node& child) const {
    return std::ranges::find(m_children, &child, &node_ptr::get) - m_children.begin();
}

bool node::contains(const node& other) const {
    // Climbs from `other` to the root, so the cost is its depth and not the size of this subtree.
    return &other == this || (other.m_parent && contains(*other.m_parent));
}

bool node::on_stage() const {
    return stage::get_instance() && stage::get_instance()->contains(*this);
}

node_ptr node::child_by_name(std::string_view name) const {
    const auto found = std::ranges::find(m_children, name, &node::m_name);
    return found == m_children.end() ? nullptr : *found;
}

void node::report_missing_child(std::string_view name) const {
    throw fatal_error("class '" + owning_class() + "' needs a child '" + std::string(name) +
                      (child_by_name(name) ? "' of another kind" : "'"));
}

event<pointer_event&>& node::on(pointer kind) {
    if (!m_pointer_events) m_pointer_events = std::make_unique<pointer_events>();
    // The enumerator is the index, so `pointer_events` needs as many entries as `pointer` has
    // values.
    return (*m_pointer_events)[static_cast<std::size_t>(kind)];
}

}  // namespace korvath::display

/*
 * Finds the node under the pointer and turns the host's pointer calls into events for the display
 * tree. Moves, presses and releases first pass through `hover`, which picks the target and reports
 * any change of hover, and then bubble their own event from the target up to its ancestors.
 * Hovered and pressed nodes are held weakly, so the stage does not keep removed nodes alive.
 * During delivery the line of receivers is held strongly instead.
 */
#include "platform/display/stage.h"

#include <algorithm>
#include <ranges>

namespace korvath::display {
namespace {

std::optional<vec2> to_local(const node& child, vec2 in_parent) {
    if (const transform3d* turn = child.transform_3d()) return turn->unproject(in_parent);
    const matrix& placed = child.local_matrix();
    // A node squashed flat has no inverse, and there is no area to hit.
    if (placed.determinant() == 0) return std::nullopt;
    return placed.inverse().apply(in_parent);
}

bool is_leaf(const node& candidate) {
    return candidate.artwork() || candidate.as_bitmap();
}

bool covers(const node& candidate, vec2 in_parent);

/// The point in the node's coordinates, unless the node cannot show anything there.
std::optional<vec2> reach(const node& candidate, vec2 in_parent) {
    const auto point = candidate.visible() ? to_local(candidate, in_parent) : std::nullopt;
    // The mask lives in the node's own coordinates, so it is tested with the converted point.
    if (point && candidate.mask() && !covers(*candidate.mask(), *point)) return std::nullopt;
    return point;
}

bool covers(const node& candidate, vec2 in_parent) {
    const auto point = reach(candidate, in_parent);
    if (!point) return false;
    if (candidate.artwork()) return candidate.artwork()->covers(*point);
    if (candidate.as_bitmap()) return candidate.bounds().contains(*point);
    return std::ranges::any_of(candidate.children(), [&](const node_ptr& child) {
        return child != candidate.mask() && covers(*child, *point);
    });
}

node* find_target(node& container, vec2 in_parent) {
    // With its children closed to the pointer, the container acts as one area: a hit anywhere in
    // its content counts as a hit on itself.
    if (!container.pointer_children()) {
        return container.pointer_enabled() && covers(container, in_parent) ? &container : nullptr;
    }
    const auto point = reach(container, in_parent);
    if (!point) return nullptr;
    // Later children are painted on top, so the search runs from the last to the first.
    for (const node_ptr& child : container.children() | std::views::reverse) {
        if (child == container.mask()) continue;
        if (!is_leaf(*child)) {
            if (node* target = find_target(*child, *point)) return target;
        } else if (container.pointer_enabled() && covers(*child, *point)) {
            // A leaf is not a target itself; its container answers for it. If the container is
            // disabled, the leaf does not block what lies beneath.
            return &container;
        }
    }
    return nullptr;
}

/// The node and its ancestors, held so that a handler may detach or drop any of them.
std::vector<node_ptr> lineage(const node_ptr& target) {
    std::vector<node_ptr> line;
    for (node* at = target.get(); at; at = at->parent()) line.push_back(at->self());
    return line;
}

bool among(const std::vector<node_ptr>& nodes, const node_ptr& wanted) {
    return std::ranges::find(nodes, wanted) != nodes.end();
}

}  // namespace

void stage::resize(vec2 size) {
    m_screen_size = size;
    on_resize.emit();
}

void stage::advance_frame() {
    m_on_tick.emit();
    on_frame.emit();
}

node_ptr stage::target_at(vec2 point) {
    node* target = find_target(*this, point);
    return target ? target->self() : self();
}

void stage::move_pointer(vec2 point) {
    bubble(pointer::move, hover(point));
}

void stage::press_pointer(vec2 point) {
    const node_ptr target = hover(point);
    m_pressed = target;
    bubble(pointer::press, target);
}

void stage::release_pointer(vec2 point) {
    const node_ptr target = hover(point);
    // A click needs the press and the release on the same node. A missing press or a dead node
    // locks to null, which does not equal `target`, as `target_at` falls back to the stage.
    const bool clicked = std::exchange(m_pressed, {}).lock() == target;
    bubble(pointer::release, target);
    if (clicked) bubble(pointer::click, target);
}

void stage::leave_pointer() {
    change_hover(nullptr);
    on_pointer_leave.emit();
}

bool stage::shows_hand_cursor() const {
    return std::ranges::any_of(m_hovered, [](const std::weak_ptr<node>& link) {
        const node_ptr hovered = link.lock();
        // A node may have been detached since the pointer last moved, hence the test for being on
        // the stage.
        return hovered && hovered->hand_cursor() && hovered->on_stage();
    });
}

node_ptr stage::hover(vec2 point) {
    m_pointer = point;
    node_ptr target = target_at(point);
    if (m_hovered.empty() || m_hovered.front().lock() != target) change_hover(target);
    return target;
}

void stage::change_hover(const node_ptr& target) {
    std::vector<node_ptr> left;
    for (const auto& link : m_hovered) {
        if (node_ptr alive = link.lock()) left.push_back(std::move(alive));
    }
    const node_ptr old_target = m_hovered.empty() ? nullptr : m_hovered.front().lock();
    const std::vector<node_ptr> entered = lineage(target);
    // The new state is stored before any handler runs, so a handler that asks about the hover or
    // moves the pointer meets the current line.
    m_hovered.assign(entered.begin(), entered.end());

    // Going from B to its sibling C inside A sends out from B, roll_out to B, roll_over to C and
    // over from C. A is in both lines and gets no roll events, though out and over bubble through
    // it. Leaving runs from the inside out, entering from the outside in.
    bubble(pointer::out, old_target);
    for (const node_ptr& former : left) {
        pointer_event what{m_pointer, *former};
        if (!among(entered, former)) send(*former, pointer::roll_out, what);
    }
    for (const node_ptr& current : entered | std::views::reverse) {
        pointer_event what{m_pointer, *current};
        if (!among(left, current)) send(*current, pointer::roll_over, what);
    }
    bubble(pointer::over, target);
}

void stage::send(node& receiver, pointer kind, pointer_event& what) {
    if (receiver.m_pointer_events) receiver.on(kind).emit(what);
}

void stage::bubble(pointer kind, const node_ptr& target) {
    if (!target) return;
    // One event serves the whole line, so a handler that stops it silences the ancestors that
    // follow.
    pointer_event what{m_pointer, *target};
    for (const node_ptr& receiver : lineage(target)) {
        if (!what.stopped) send(*receiver, kind, what);
    }
}

}  // namespace korvath::display

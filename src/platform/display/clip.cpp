/*
 * Plays an authored timeline by creating, updating and removing child nodes as frames are entered.
 * A tick of the stage leads through advance to enter, which sets the frame, has arrange bring the
 * children in line with it, and only then handles the frame's cues. Children whose definition
 * follows the parent are arranged with the parent's frame number, although their own playhead
 * still runs and raises their own cues.
 */
#include "platform/display/clip.h"

#include <algorithm>

#include "platform/display/leaves.h"
#include "platform/display/stage.h"
#include "platform/display/timeline.h"

namespace korvath::display {
namespace {

constexpr std::string_view STOP_CUE = "stop";

struct make_node {
    node_ptr operator()(const placed_child::artwork& piece) const {
        return std::make_shared<shape>(piece.art, piece.size);
    }
    node_ptr operator()(const placed_child::text& text) const {
        return std::make_shared<text_field>(text.format, text.value, text.width);
    }
    node_ptr operator()(const definition_ptr& definition) const {
        return std::make_shared<clip>(definition);
    }
};

void set_look(node& target, const placed_child::look& look) {
    target.set_placement(look.placement);
    target.set_alpha(look.alpha);
}

bool follows_timeline(const placed_child& child) {
    const auto* definition = std::get_if<definition_ptr>(&child.content);
    return definition && (*definition)->follows_parent;
}

}  // namespace

clip::clip(std::shared_ptr<const clip_definition> definition)
    : m_definition(std::move(definition)), m_built(m_definition->children.size()) {
    // A clip of one frame keeps an empty handler, on which listen does nothing, so it never ticks
    // and playing() stays false.
    if (total_frames() > 1) m_on_tick = {this, &clip::advance};
    goto_and_play(1);
}

const std::string& clip::class_name() const {
    return m_definition->class_name;
}

int clip::total_frames() const {
    return m_definition->frames;
}

void clip::play() {
    if (stage* clock = stage::get_instance()) m_on_tick.listen(clock->m_on_tick);
}

void clip::stop() {
    m_on_tick.stop();
}

void clip::goto_and_play(int frame) {
    play();
    enter(frame);
}

void clip::goto_and_stop(int frame) {
    stop();
    enter(frame);
}

void clip::advance() {
    enter(m_frame % total_frames() + 1);
}

void clip::enter(int frame) {
    // A clip that follows the timeline around it is arranged by its parent once it is built.
    const bool under_construction = weak_from_this().expired();
    // The local copy matters because a handler may send the clip to another frame, while the loops
    // below must stay with the cues of this one.
    const int entered = m_frame = std::clamp(frame, 1, total_frames());
    if (!m_definition->follows_parent || under_construction) arrange(entered);
    if (m_definition->cues.empty()) return;

    // Stopping comes first, so that whoever hears an event has the last word.
    const node_ptr held = weak_from_this().lock();
    for (const auto& cue : m_definition->cues) {
        if (cue.frame == entered && cue.word == STOP_CUE) stop();
    }
    // A handler may drop the last outside reference to the clip; the pointer held above keeps it
    // alive until the loop is done.
    for (const auto& cue : m_definition->cues) {
        if (cue.frame == entered && cue.word != STOP_CUE) on_frame_event.emit(cue.word);
    }
}

void clip::arrange(int frame) {
    for (std::size_t i = 0; i < m_built.size(); ++i) {
        const placed_child& child = m_definition->children[i];
        if (!child.exists_on(frame)) {
            // A child that returns on a later frame is built anew, so changes made to the old node
            // are lost.
            drop(i);
            continue;
        }
        if (!m_built[i]) build(i);
        // A child without tracks keeps whatever look the game gives it after building; one with
        // tracks is overwritten at each arrangement.
        if (!child.tracks.empty()) set_look(*m_built[i], child.look_on(frame));
        if (follows_timeline(child)) static_cast<clip&>(*m_built[i]).arrange(frame);
    }
}

void clip::build(std::size_t index) {
    const placed_child& child = m_definition->children[index];
    const node_ptr made = m_built[index] = std::visit(make_node{}, child.content);
    made->set_name(child.name);
    made->set_visible(child.visible);
    made->set_filters(child.filters);
    if (child.mask) made->set_mask(std::make_shared<shape>(child.mask));
    set_look(*made, child.base);

    // The game may have added or removed children, so it goes by its nearest authored neighbour.
    const auto below =
        std::find_if(m_built.rend() - index, m_built.rend(),
                     [this](const node_ptr& other) { return other && other->parent() == this; });
    // The search goes down from the entry before this one: for index 3 it tries 2, 1 and 0,
    // passing over children that are not built or have moved to another parent. With none left,
    // the new node goes to the bottom.
    add_child_at(made, below == m_built.rend() ? 0 : child_index(**below) + 1);
}

void clip::drop(std::size_t index) {
    if (const node_ptr leaving = std::exchange(m_built[index], nullptr)) remove_child(*leaving);
}

}  // namespace korvath::display

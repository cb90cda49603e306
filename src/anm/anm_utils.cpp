/*
 * Lets callers drive clips and animations through one set of calls, and swaps authored children
 * for pooled animations. The driving functions find the kind of object by dynamic_cast and pass
 * the call on. The swapping ones end in replace_with_rastr, which asks the pool by the child's
 * class and changes nothing if it gets null.
 */
#include "anm/anm_utils.h"

#include "anm/rastr_clips_pool.h"

namespace korvath::game_utils {
namespace {

animation_ptr replace_with_rastr(display::node& container, display::node_ptr child, bool copy) {
    auto& pool = *rastr_clips_pool::get_instance();
    const auto& cls = child->class_name();
    auto rastr = copy ? pool.get_copy_from_pool(cls) : pool.get_from_pool(cls);
    if (!rastr) return nullptr;
    rastr->set_name(child->name());
    copy_clip_data(*child, *rastr);
    // Goes in at the child's own index, which moves the child one up; taking the child out then
    // leaves the animation at the old depth.
    container.add_child_at(rastr, container.child_index(*child));
    container.remove_child(*child);
    return rastr;
}

}  // namespace

void play_object(display::node& object, bool play, int frame) {
    if (auto* rastr = dynamic_cast<animation*>(&object)) {
        // A frame of 0 or less means the current one, so play resumes instead of starting over.
        const double target = frame > 0 ? frame : rastr->current_frame();
        if (!play) {
            rastr->goto_and_stop(target);
        } else if (rastr->total_frames() > 1) {
            rastr->goto_and_play(target);
        }
    } else if (dynamic_cast<display::clip*>(&object)) {
        play_clip(object, play, frame);
    }
}

void goto_frame_object(display::node& object, int frame) {
    if (auto* clip = dynamic_cast<display::clip*>(&object)) {
        clip->goto_and_stop(frame > 0 ? frame : clip->current_frame());
    } else if (total_frames_of(object) > 1) {
        play_object(object, false, frame);
    }
}

bool played_object(const display::node& object) {
    if (auto* clip = dynamic_cast<const display::clip*>(&object)) {
        return clip->current_frame() == clip->total_frames();
    }
    auto* rastr = dynamic_cast<const animation*>(&object);
    // Equality holds for a finished animation because pass_end sets the exact last frame when
    // repeat is off: 10 frames at speed 4 go 1, 5, 9, then 13, which becomes 10.
    return !rastr || rastr->current_frame() == rastr->total_frames();
}

int total_frames_of(const display::node& object) {
    if (auto* clip = dynamic_cast<const display::clip*>(&object)) return clip->total_frames();
    auto* rastr = dynamic_cast<const animation*>(&object);
    return rastr ? rastr->total_frames() : 1;
}

void goto_frame_if_present(display::node& object, int frame) {
    if (frame <= total_frames_of(object)) goto_frame_object(object, frame);
}

void free_children(display::node& container) {
    while (!container.children().empty()) {
        // Held by a pointer of its own, since removal takes away the list's.
        const auto child = container.children().front();
        play_object(*child, false);
        container.remove_child(*child);
    }
}

void copy_clip_data(const display::node& from, display::node& to) {
    to.set_placement(from.placement());
}

animation_ptr replace_child_with_rastr(display::node& container, std::string_view name, bool copy) {
    auto child = name.empty() ? nullptr : container.child_by_name(name);
    if (!child) return nullptr;
    // A container may answer with a child of its art rather than one of its own.
    auto& holder = *child->parent();
    return replace_with_rastr(holder, std::move(child), copy);
}

void replace_vector_with_rastr(display::node& container, std::string_view name, bool copy) {
    if (const auto child = container.child_by_name(name)) {
        replace_vector_with_rastr_ex(*child, copy);
    }
}

void replace_vector_with_rastr_ex(display::node& container, bool copy) {
    // By index, since a swap edits the list but keeps its length. Without copy, two children of
    // one class need two idle instances; with one, the second child stays.
    for (std::size_t i = 0; i < container.children().size(); ++i) {
        replace_with_rastr(container, container.children()[i], copy);
    }
}

}  // namespace korvath::game_utils

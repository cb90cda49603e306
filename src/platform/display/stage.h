#pragma once

#include <memory>
#include <vector>

#include "platform/base/singleton.h"
#include "platform/display/node.h"
#include "platform/display/picture.h"

namespace korvath::display {

/// The top of the display tree, measured in pixels of the screen, and the source of time and
/// input. The host makes one with `std::make_shared`, drives it and paints it.
class stage final : public node, public singleton<stage> {
public:
    stage() = default;

    // For the game

    /// Once for every displayed frame, after the playing clips have advanced.
    event<> on_frame;
    event<> on_resize;
    event<> on_focus_gained;
    event<> on_focus_lost;
    event<key> on_key_down;
    event<key> on_key_up;
    /// The pointer left the window, or the finger the screen.
    event<> on_pointer_leave;

    vec2 screen_size() const { return m_screen_size; }
    double frame_rate() const { return m_frame_rate; }
    void set_frame_rate(double per_second) { m_frame_rate = per_second; }
    /// While off, frames follow each other as fast as they can; for work spread over frames.
    bool paced() const { return m_paced; }
    void set_paced(bool on) { m_paced = on; }
    quality render_quality() const { return m_quality; }
    void set_render_quality(quality level) { m_quality = level; }

    /// How a node that is announced will be seen.
    enum class showing {
        still,    ///< At the size it has.
        growing,  ///< Also on its way up from nothing to that size, as it pops in.
    };

    /// Say what is going to be shown, so that its first frame does not wait for its pixels.
    /// For a node that is all its leaves, hidden ones and masks too.
    void prepare(const picture_ptr& soon) { on_prepare_picture.emit(soon); }
    void prepare(const node& soon, showing how = showing::still) {
        on_prepare_node.emit(soon, how);
    }

    // For the host. It raises the focus and key events above itself.

    event<const picture_ptr&> on_prepare_picture;
    event<const node&, showing> on_prepare_node;

    void resize(vec2 size);
    void advance_frame();
    void move_pointer(vec2 point);
    /// A touch is a press, a release and a leave.
    void press_pointer(vec2 point);
    void release_pointer(vec2 point);
    void leave_pointer();
    bool shows_hand_cursor() const;
    std::size_t playing_clips() const { return m_on_tick.handler_count(); }

    /// The node that the pointer would hit there; the stage itself when there is no other.
    node_ptr target_at(vec2 point);

private:
    friend class clip;

    node_ptr hover(vec2 point);
    void change_hover(const node_ptr& target);
    void send(node& receiver, pointer kind, pointer_event& what);
    void bubble(pointer kind, const node_ptr& target);

    event<> m_on_tick;
    vec2 m_screen_size;
    double m_frame_rate = 40;
    bool m_paced = true;
    quality m_quality = quality::high;
    vec2 m_pointer;
    std::vector<std::weak_ptr<node>> m_hovered;  // The target first, then its ancestors.
    std::weak_ptr<node> m_pressed;
};

}  // namespace korvath::display

#pragma once

#include <memory>
#include <string_view>

#include "platform/display/node.h"
#include "sound/sound_ids.h"

namespace korvath {

/// `{this, &owner::event_play}`; the method takes the pointer event or nothing.
using click_handler = handler<display::pointer_event&>;

/// A push button. Its look is a clip or an animation: frame 1 at rest, 2 under the pointer and 3
/// when disabled. The factories below make one.
class button_wrapper final : public display::node {
public:
    /// Takes the look's position and holds it at the origin. With a null look it shows nothing.
    explicit button_wrapper(display::node_ptr look, sound_id click_sound = common::CONST_SND_NONE,
                            sound_id over_sound = common::CONST_SND_NONE);

    /// Replaces the owner's handler. Clicks reach it even while the button is disabled.
    void set_click_handler(click_handler on_click);
    /// Disabled, it shows no hand cursor either.
    void enable(bool on);
    bool is_enabled() const { return m_enabled; }
    /// The look.
    const display::node_ptr& get_clip() const { return m_look; }
    /// Takes it off the screen; it hears nothing more.
    void destroy();

private:
    /// The look at rest is the same whether the pointer has just left or the button has just been
    /// enabled.
    enum frame { BTN_OUT_IMG = 1, BTN_ENABLED_IMG = 1, BTN_OVER_IMG = 2, BTN_DISABLED_IMG = 3 };

    void show_frame(frame number);
    void event_over();
    void event_out();
    void event_click();

    display::node_ptr m_look;
    sound_id m_click_snd_id;
    sound_id m_over_snd_id;
    bool m_enabled = true;
    click_handler m_on_over{this, &button_wrapper::event_over};
    click_handler m_on_out{this, &button_wrapper::event_out};
    click_handler m_on_click{this, &button_wrapper::event_click};
    click_handler m_owner_handler;
};

using button_ptr = std::shared_ptr<button_wrapper>;

/// What a button that is made of an authored child shows: the child itself or, while that stays
/// hidden, a pooled copy of a class.
enum class button_look { authored, pooled };

namespace game_utils {

/// Makes the named child a button, on top of the parent; null if there is no such child. `cls` is
/// for a pooled look.
button_ptr create_button(display::node& parent, std::string_view cls, std::string_view name,
                         click_handler on_click, button_look look = button_look::authored,
                         sound_id click_sound = common::CONST_SND_NONE,
                         sound_id over_sound = common::CONST_SND_NONE);
/// The same, but with the child's own class, and at the child's depth.
button_ptr create_button_ex(display::node& parent, std::string_view name, click_handler on_click,
                            button_look look = button_look::authored,
                            sound_id click_sound = common::CONST_SND_NONE,
                            sound_id over_sound = common::CONST_SND_NONE);
/// The usual button: a pooled look and the usual click, for a child that the art must have.
button_ptr require_button(display::node& parent, std::string_view cls, std::string_view name,
                          click_handler on_click);
/// A button that stands nowhere yet, with a pooled copy of `cls` as its look.
button_ptr create_rastr_button(std::string_view cls, click_handler on_click,
                               sound_id click_sound = common::CONST_SND_NONE,
                               sound_id over_sound = common::CONST_SND_NONE);
/// Destroys the button, if there is one, and lets go of it.
void destroy_button(button_ptr& button);

}  // namespace game_utils
}  // namespace korvath

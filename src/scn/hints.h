#pragma once

#include <vector>

#include "scn/base_active_object.h"
#include "scn/placed_item.h"

namespace korvath {

class button_wrapper;
class obj_tween_simple;
struct scene_config;

/// A picture that shows while it is switched on, and holds the game meanwhile; when it closes it
/// activates its targets. The player closes it with any tap ("click"), or with the button that
/// comes to lie on its child "close". One that pops in and has neither is only a message: it lets
/// the game go on as soon as it is there.
///
/// Further keys: "center" (in the middle of the frame), "play" (its clip plays), "tween" (it pops
/// in and out), and for the pop "alpha" and "speedmult".
class help_object final : public base_active_object {
public:
    explicit help_object(const placed_item& item);

    void destroy() override;
    /// Hides it at once, and nobody hears of it.
    void reset() override;

    const display::node_ptr& get_img() const { return m_gfx; }
    /// The picture's child "close", or null.
    display::node_ptr get_close_btn_object() const;
    bool click_to_skip() const { return m_click; }
    /// Stops the picture's clip or plays it from the start, if the hint is showing.
    void pause(bool on);

private:
    void activate(bool flag, base_object* activator) override;
    void show();
    void pop_in(display::node& root);
    void end_showing();
    void close();
    void end_closing();
    void take_down();
    void pass_on();
    void event_tap(display::pointer_event& tap);
    void event_key_down(display::key pressed);
    void skip();

    display::node_ptr m_gfx;
    std::shared_ptr<obj_tween_simple> m_obj_tween;
    bool m_play;
    bool m_tween;
    bool m_click;
    bool m_is_centered;
    handler<display::pointer_event&> m_on_tap{this, &help_object::event_tap};
    handler<display::key> m_on_key_down{this, &help_object::event_key_down};
};

/// Knows the hints that hold the game, and lends its one button to the latest that wants it.
class hints_manager {
public:
    static constexpr std::size_t MAX_HINTS = 10;

    explicit hints_manager(const scene_config& config);

    /// False when there is no room for it. Adding it again changes nothing.
    bool add(help_object& help);
    void remove(help_object& help);
    void reset();
    void destroy();

private:
    void lend_button(help_object& help);
    void event_next(display::pointer_event& tap);

    std::vector<help_object*> m_shown;
    std::shared_ptr<button_wrapper> m_next_btn;
    help_object* m_btn_next_obj = nullptr;
};

}  // namespace korvath

/*
 * Shows hints and keeps the list of those that hold the game. A hint that is switched on registers
 * through the scene, shows its picture directly or through a pop tween, and waits for a tap, the
 * space key, the lent button or a switch-off. Closing runs through end_closing, which gives up the
 * hold, takes the picture down and activates the targets; with a tween this happens only when the
 * tween reports back. A reset takes the picture down without passing anything on.
 */
#include "scn/hints.h"

#include "anm/anm_utils.h"
#include "app/properties.h"
#include "app/screen.h"
#include "platform/display/stage.h"
#include "scn/game_scene.h"
#include "ui/button_wrapper.h"
#include "ui/tweens.h"

namespace korvath {
namespace {

using namespace game_utils;

game_scene& scene() {
    return *game_scene::get_instance();
}

}  // namespace

help_object::help_object(const placed_item& item)
    : base_active_object(item.props),
      m_gfx(item.look()),
      m_obj_tween(std::make_shared<obj_tween_simple>(
          pop_options{.speed = get_property(item.props, "speedmult", 3),
                      .use_alpha = has_property(item.props, "alpha"),
                      .on_shown = [this](display::node&) { end_showing(); },
                      .on_hidden = [this](display::node&) { end_closing(); }})),
      m_play(has_property(item.props, "play")),
      m_tween(has_property(item.props, "tween")),
      m_click(has_property(item.props, "click")),
      m_is_centered(has_property(item.props, "center")) {
    // With no raster copy of the whole picture, only its child "base" is replaced by one.
    if (!item.anim) replace_child_with_rastr(*m_gfx, "base", /*copy=*/true);
    m_gfx->set_pointer_input(true);
    // Only at the size it rests at: a panel is large, the sizes of its way up would make a level
    // take a third longer to build, and the one made stands in for them while they are made.
    display::stage::get_instance()->prepare(*m_gfx);
}

void help_object::destroy() {
    reset();
    base_active_object::destroy();
    m_obj_tween->destroy();
}

// Does not take the hint off the manager's list: the scene's reset and finalize clear that list
// themselves, after they have gone through the objects.
void help_object::reset() {
    base_active_object::reset();
    m_obj_tween->reset();
    take_down();
    play_object(*m_gfx, false);
}

display::node_ptr help_object::get_close_btn_object() const {
    // For a raster copy, the child is looked up in the clip behind it.
    const auto* anim = dynamic_cast<const animation*>(m_gfx.get());
    return anim ? anim->get_clip()->child_by_name("close") : m_gfx->child_by_name("close");
}

void help_object::pause(bool on) {
    if (activated()) play_object(*m_gfx, !on);
}

void help_object::activate(bool flag, base_object*) {
    set_activated_state(flag);
    if (flag) {
        show();
    } else {
        close();
    }
}

void help_object::show() {
    // With ten hints already listed, an eleventh is never shown but ends at once as if closed, so
    // its targets are still activated and a chain of hints does not get stuck.
    if (!scene().activate_help(true, *this)) {
        set_activated_state(false);
        return end_closing();
    }
    if (m_is_centered) m_gfx->set_position(common::FRAME_CENTER);
    // The help root may scroll with the level, and the middle of the frame does not.
    display::node& root = m_is_centered ? scene() : scene().get_help_root();
    if (m_tween) {
        pop_in(root);
    } else {
        if (m_play) play_object(*m_gfx, true);
        root.add_child(m_gfx);
    }
    if (!m_click) return;
    m_on_tap.listen(display::stage::get_instance()->on(display::pointer::click));
    m_on_key_down.listen(display::stage::get_instance()->on_key_down);
}

void help_object::pop_in(display::node& root) {
    root.add_child(m_obj_tween);
    m_obj_tween->reset();
    m_obj_tween->add_object(m_gfx);
    m_obj_tween->play();
}

// Reached only through the tween. A mere message frees the game and activates its targets here,
// while its picture stays up until it is switched off.
void help_object::end_showing() {
    if (m_play) play_object(*m_gfx, true);
    if (m_click || get_close_btn_object()) return;
    scene().activate_help(false, *this);
    pass_on();
}

// With a tween the hint goes on holding the game while it shrinks, and on_hidden then calls
// end_closing.
void help_object::close() {
    if (m_play) play_object(*m_gfx, false);
    if (m_tween) {
        m_obj_tween->set_state(base_tween::STATE_HIDE);
    } else {
        end_closing();
    }
}

// The hold is given up before the targets are activated, so with a full list the next hint can
// take the place that has just become free.
void help_object::end_closing() {
    scene().activate_help(false, *this);
    take_down();
    pass_on();
}

// Detaches both, because either the tween or the picture may be what hangs in the root.
void help_object::take_down() {
    m_obj_tween->detach();
    m_gfx->detach();
    m_on_tap.stop();
    m_on_key_down.stop();
}

void help_object::pass_on() {
    // Runs before the target's start, so a following hint holds the game from now on, even if its
    // start takes effect later.
    const auto hold_the_game = [](base_object& target) {
        if (auto* next = dynamic_cast<help_object*>(&target)) scene().activate_help(true, *next);
    };
    if (!activate_targets_ex(true, scene_consts::NO_VALUE, hold_the_game)) {
        scene().help_completed(*this);
    }
}

void help_object::event_tap(display::pointer_event& tap) {
    tap.stop_propagation();
    skip();
}

void help_object::event_key_down(display::key pressed) {
    if (pressed == display::key::space) skip();
}

// Stops listening first, so that a second tap while the picture shrinks does not close the hint
// again.
void help_object::skip() {
    m_on_tap.stop();
    m_on_key_down.stop();
    start(false, nullptr);
}

hints_manager::hints_manager(const scene_config& config) {
    m_shown.reserve(MAX_HINTS);
    if (config.hint_next_btn_class.empty()) return;
    m_next_btn = create_rastr_button(config.hint_next_btn_class, {this, &hints_manager::event_next},
                                     config.hint_click_snd_id, config.hint_over_snd_id);
}

// A hint already listed counts as success even when the list is full, since show() adds again what
// pass_on may have added before.
bool hints_manager::add(help_object& help) {
    if (std::ranges::count(m_shown, &help) > 0) return true;
    if (m_shown.size() == MAX_HINTS) return false;
    m_shown.push_back(&help);
    if (!help.click_to_skip()) lend_button(help);
    return true;
}

void hints_manager::remove(help_object& help) {
    std::erase(m_shown, &help);
}

void hints_manager::reset() {
    m_shown.clear();
    m_btn_next_obj = nullptr;
}

void hints_manager::destroy() {
    reset();
    destroy_button(m_next_btn);
}

// The authored "close" is hidden and serves only as the place for the button. Without a configured
// button it stays visible and nothing is lent. The button becomes a child of the picture, so it
// leaves the screen along with it.
void hints_manager::lend_button(help_object& help) {
    const auto place = help.get_close_btn_object();
    if (!m_next_btn || !place) return;
    place->set_visible(false);
    m_next_btn->set_position(place->position());
    help.get_img()->add_child(m_next_btn);
    m_btn_next_obj = &help;
}

void hints_manager::event_next(display::pointer_event& tap) {
    tap.stop_propagation();
    if (m_btn_next_obj) m_btn_next_obj->start(false, nullptr);
}

}  // namespace korvath

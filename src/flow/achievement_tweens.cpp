/*
 * Animates the unlock pop-up, the hint and the description panel as state machines on top of
 * base_tween. init_obj_before_play sets an object's starting look; update then advances m_timer
 * and returns the state to go on with. The pop-up shows, waits, hides and ends as inactive, while
 * the hint stays in its wait state until something outside changes it.
 */
#include "flow/achievement_tweens.h"

#include <algorithm>

#include "app/easing.h"
#include "sound/sound_manager.h"
#include "ui/font_groups.h"

namespace korvath {
namespace {

constexpr std::size_t WAITING_POP_UPS = 3;
constexpr double POP_UP_RISE = 50;
constexpr double POP_UP_BOUNCE = 1.9198;
// Speeds multiply dt, and a phase ends once the timer passes 1, so 3 means about a third of a time
// unit. POP_UP_WAIT is a plain duration instead.
constexpr double POP_UP_SHOW_SPEED = 3;
constexpr double POP_UP_HIDE_SPEED = 4;
constexpr double POP_UP_WAIT = 2;

constexpr auto DESCRIPTION_FONT = common::CONST_FONT_GROUP_GAME_WHITE_16;

}  // namespace

achievement_tweening::achievement_tweening(display::node& home)
    : base_tween(WAITING_POP_UPS), m_home(home) {
    // It comes unasked, and must not take a tap that was meant for what lies beneath.
    set_pointer_input(false);
}

void achievement_tweening::dismiss() {
    reset();
    detach();
}

void achievement_tweening::init_obj_before_play(display::node& tile) {
    tile.set_position({common::CONST_FRAME_HALF_WIDTH, common::CONST_FRAME_HEIGHT - POP_UP_RISE});
    tile.set_scale(0);
    game_utils::play_sfx_centered(common::CONST_SND_ACH_UNLOCKED);
    // slide_out and dismiss take this node off its home, so it has to be put back when a tile
    // starts.
    m_home.add_child(self());
}

base_tween::state achievement_tweening::update(display::node& tile, state current, double dt) {
    if (current == STATE_SHOW) return pop_up(tile, dt);
    if (current == STATE_HIDE) return slide_out(tile, dt);
    m_timer += dt;
    return m_timer > POP_UP_WAIT ? STATE_HIDE : STATE_WAIT;
}

base_tween::state achievement_tweening::pop_up(display::node& tile, double dt) {
    m_timer += POP_UP_SHOW_SPEED * dt;
    const bool done = m_timer > 1;
    tile.set_scale(done ? 1 : common::ease_bounce(POP_UP_BOUNCE * m_timer, POP_UP_BOUNCE));
    return done ? STATE_WAIT : STATE_SHOW;
}

base_tween::state achievement_tweening::slide_out(display::node& tile, double dt) {
    m_timer += POP_UP_HIDE_SPEED * dt;
    // Runs the easing backwards, from 1 down to 0, which takes the tile from its resting height to
    // the bottom edge of the frame. The max stops the last step, where the timer exceeds 1, from
    // going below 0.
    tile.set_y(common::ease_quad_out(std::max(0.0, 1 - m_timer), common::CONST_FRAME_HEIGHT,
                                     -POP_UP_RISE, 1));
    if (m_timer <= 1) return STATE_HIDE;
    detach();
    return STATE_INACTIVE;
}

void hint_tweening_manual::init_obj_before_play(display::node& object) {
    object.set_scale(1);
    object.set_alpha(0);
}

base_tween::state hint_tweening_manual::update(display::node& object, state current, double dt) {
    // Only the show phase is animated; other states are handed back unchanged, which is what holds
    // the object in place.
    if (current != STATE_SHOW) return current;
    m_timer += m_speed * dt;
    const bool done = m_timer > 1;
    object.set_alpha(done ? 1 : m_timer);
    object.set_scale(done ? 1 : common::ease_bounce(2 * m_timer, 2));
    return done ? STATE_WAIT : STATE_SHOW;
}

// m_desc_back is declared before m_desc_root, so the panel is already held when its text field is
// looked up.
achievement_desc_tweening::achievement_desc_tweening(display::node_ptr panel)
    : m_desc_back(std::move(panel)),
      m_desc_root(font_render::get_instance()->build_and_replace_text(
          DESCRIPTION_FONT, *m_desc_back->require_child<display::text_field>("desc"))) {
    m_desc_back->detach();
    set_pointer_input(false);
}

void achievement_desc_tweening::show(std::string_view description, display::node& screen) {
    font_render::get_instance()->update_text(DESCRIPTION_FONT, m_desc_root, description);
    // Centres the text on x = 0, and must follow update_text because the width depends on the
    // words: bounds centred at 40 give an x of -40.
    m_desc_root->set_x(-m_desc_root->bounds().center().x);
    screen.add_child(self());
    // Clears what an earlier tile may have left showing, so that the pop starts over with the new
    // text.
    reset();
    add_object(m_desc_back);
    play();
}

}  // namespace korvath

#include "flow/achievement_tweens.h"

#include <algorithm>

#include "app/easing.h"
#include "sound/sound_manager.h"
#include "ui/font_groups.h"

namespace korvath {
namespace {

constexpr std::size_t waiting_pop_ups = 3;
constexpr double pop_up_rise = 50;
constexpr double pop_up_bounce = 1.9198;
constexpr double pop_up_show_speed = 3;
constexpr double pop_up_hide_speed = 4;
constexpr double pop_up_wait = 2;

constexpr auto description_font = common::CONST_FONT_GROUP_GAME_WHITE_16;

}  // namespace

achievement_tweening::achievement_tweening(display::node& home)
    : base_tween(waiting_pop_ups), m_home(home) {
    // It comes unasked, and must not take a tap that was meant for what lies beneath.
    set_pointer_input(false);
}

void achievement_tweening::dismiss() {
    reset();
    detach();
}

void achievement_tweening::init_obj_before_play(display::node& tile) {
    tile.set_position({common::CONST_FRAME_HALF_WIDTH, common::CONST_FRAME_HEIGHT - pop_up_rise});
    tile.set_scale(0);
    game_utils::play_sfx_centered(common::CONST_SND_ACH_UNLOCKED);
    m_home.add_child(self());
}

base_tween::state achievement_tweening::update(display::node& tile, state current, double dt) {
    if (current == STATE_SHOW) return pop_up(tile, dt);
    if (current == STATE_HIDE) return slide_out(tile, dt);
    m_timer += dt;
    return m_timer > pop_up_wait ? STATE_HIDE : STATE_WAIT;
}

base_tween::state achievement_tweening::pop_up(display::node& tile, double dt) {
    m_timer += pop_up_show_speed * dt;
    const bool done = m_timer > 1;
    tile.set_scale(done ? 1 : common::ease_bounce(pop_up_bounce * m_timer, pop_up_bounce));
    return done ? STATE_WAIT : STATE_SHOW;
}

base_tween::state achievement_tweening::slide_out(display::node& tile, double dt) {
    m_timer += pop_up_hide_speed * dt;
    tile.set_y(common::ease_quad_out(std::max(0.0, 1 - m_timer), common::CONST_FRAME_HEIGHT,
                                     -pop_up_rise, 1));
    if (m_timer <= 1) return STATE_HIDE;
    detach();
    return STATE_INACTIVE;
}

void hint_tweening_manual::init_obj_before_play(display::node& object) {
    object.set_scale(1);
    object.set_alpha(0);
}

base_tween::state hint_tweening_manual::update(display::node& object, state current, double dt) {
    if (current != STATE_SHOW) return current;
    m_timer += m_speed * dt;
    const bool done = m_timer > 1;
    object.set_alpha(done ? 1 : m_timer);
    object.set_scale(done ? 1 : common::ease_bounce(2 * m_timer, 2));
    return done ? STATE_WAIT : STATE_SHOW;
}

achievement_desc_tweening::achievement_desc_tweening(display::node_ptr panel)
    : m_desc_back(std::move(panel)),
      m_desc_root(font_render::get_instance()->build_and_replace_text(
          description_font, *m_desc_back->require_child<display::text_field>("desc"))) {
    m_desc_back->detach();
    set_pointer_input(false);
}

void achievement_desc_tweening::show(std::string_view description, display::node& screen) {
    font_render::get_instance()->update_text(description_font, m_desc_root, description);
    m_desc_root->set_x(-m_desc_root->bounds().center().x);
    screen.add_child(self());
    reset();
    add_object(m_desc_back);
    play();
}

}  // namespace korvath

/*
 * Builds the overlay of a level once and attaches it to a parent for as long as it is needed.
 * Health changes only set a target: slide_bar_to stores it and starts the frame listener, and
 * event_slide_bar moves the bar until it gets there and stops listening. The text and the rastr
 * instances are borrowed, so destroy_hud has to give them back.
 */
#include "flow/level_hud.h"

#include "anm/anm_utils.h"
#include "anm/rastr_clips_pool.h"
#include "app/screen.h"
#include "flow/game_menu.h"
#include "platform/display/stage.h"
#include "ui/font_groups.h"

namespace korvath {

using namespace common;

level_hud::level_hud(click_handler on_pause) : m_art(game_utils::create_clip("hud")) {
    m_on_press.listen(m_art->on(display::pointer::press));

    m_btn_pause = game_utils::require_button(*m_art, "btn_pause", "pause", std::move(on_pause));
    align_object(*m_btn_pause);
    game_menu* menu = game_menu::get_instance();
    add_link_button("more_games", {menu, &game_menu::event_more_games});
    add_link_button("walkthrough", {menu, &game_menu::event_walkthrough});
    add_link_button("sdr908g", {menu, &game_menu::event_more_games});

    font_render& fonts = *font_render::get_instance();
    fonts.bake_and_replace_text(*m_art->require_child("level"));
    m_txt_level = fonts.build_and_replace_text(CONST_FONT_GROUP_GAME_WHITE_18,
                                               *m_art->require_child<display::text_field>("id"));
    for (const std::string_view name : {"border", "health", "base"}) {
        // Only instances that were really put in are kept, since destroy_hud returns each entry to
        // the pool.
        if (auto instance = game_utils::replace_child_with_rastr(*m_art, name)) {
            m_borrowed.push_back(std::move(instance));
        }
    }
    // Looked up after the loop above, so that it is the object now standing under this name, not
    // the one replaced.
    m_bar = m_art->require_child("health");
}

/// No release of the game shows these.
void level_hud::add_link_button(std::string_view name, click_handler on_click) {
    if (button_ptr button = game_utils::create_button_ex(
            *m_art, name, std::move(on_click), button_look::authored, CONST_SND_BTN_CLICK)) {
        button->set_visible(false);
        m_link_buttons.push_back(std::move(button));
    }
}

void level_hud::init_hud(display::node& parent, int level_number) {
    parent.add_child(m_art);
    font_render::get_instance()->update_text(CONST_FONT_GROUP_GAME_WHITE_18, m_txt_level,
                                             game_utils::format_score_string(level_number, 2));
    // The bar starts from whatever scale it has now; after empty_health_bar that is 0.01.
    slide_bar_to(1);
    game_utils::play_clip(*m_art->require_child("gems"), false);
    game_menu::get_instance()->add_common_buttons(*m_art);
}

void level_hud::hide() {
    m_on_frame.stop();
    m_art->detach();
}

void level_hud::destroy_hud() {
    // The slide has to stop first, as it would go on scaling a bar that is back in the pool.
    hide();
    game_utils::destroy_button(m_btn_pause);
    for (button_ptr& button : m_link_buttons) game_utils::destroy_button(button);
    font_render::get_instance()->release_text(m_txt_level);
    for (const animation_ptr& instance : m_borrowed) {
        instance->detach();
        rastr_clips_pool::get_instance()->back_to_pool(instance);
    }
}

void level_hud::empty_health_bar() {
    m_bar->set_scale_x(0.01);
}

void level_hud::show_hit(double health) {
    slide_bar_to(health);
    m_art->require_child<display::clip>("heart")->goto_and_play(1);
}

void level_hud::fill_gem_slot(int slot) {
    const auto gem =
        m_art->require_child("gems")->require_child<display::clip>("d" + std::to_string(slot));
    gem->goto_and_stop(gem->total_frames());
}

void level_hud::slide_bar_to(double health) {
    m_health = health;
    m_on_frame.listen(display::stage::get_instance()->on_frame);
}

void level_hud::event_slide_bar() {
    const double shown = m_bar->scale_x();
    // One frame moves the bar by FRAME_TIME at most, up or down. Going from 1 to 0.5, it shrinks
    // by that step until the target is within reach, and then clamp returns m_health itself. That
    // is why the exact comparison below is enough to end the slide.
    const double next = std::clamp(m_health, shown - FRAME_TIME, shown + FRAME_TIME);
    m_bar->set_scale_x(next);
    if (next == m_health) m_on_frame.stop();
}

}  // namespace korvath

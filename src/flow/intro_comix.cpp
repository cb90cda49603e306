/*
 * Plays a list of clips one at a time, with two buttons that pop in over the current one.
 * set_up_page and take_page_away are a pair: the first attaches the page and its two listeners,
 * the second undoes that and resets the buttons' tweens. The buttons change pages only from the
 * callback of diaphragm_close. start needs at least one page.
 */
#include "flow/intro_comix.h"

#include "app/device_services.h"
#include "app/display_utils.h"
#include "app/screen.h"
#include "platform/display/stage.h"
#include "ui/iris.h"

namespace korvath {

intro_comix::intro_comix(std::vector<display::clip_ptr> pages, sound_id click_sound)
    : m_pages(std::move(pages)) {
    const auto add_button = [&](std::string_view cls, vec2 place, click_handler on_click) {
        place.x = common::align_x_pos(place.x);
        m_buttons.push_back({game_utils::create_rastr_button(cls, std::move(on_click), click_sound),
                             std::make_shared<obj_tween_simple>(pop_options{.position = place})});
        add_child(m_buttons.back().tween);
    };
    add_button("btn_close_round", SKIP_BUTTON_PLACE, {this, &intro_comix::event_skip});
    add_button("btn_forw", NEXT_BUTTON_PLACE, {this, &intro_comix::event_next});
    for (const auto& each : m_pages) display::stage::get_instance()->prepare(*each);
}

void intro_comix::start(std::function<void()> on_end) {
    m_cb = std::move(on_end);
    set_up_page(0);
}

void intro_comix::destroy() {
    take_page_away();
    for (const auto& entry : m_buttons) entry.button->destroy();
    detach();
}

void intro_comix::set_up_page(std::size_t index) {
    m_page_ind = index;
    // Index 0 keeps the page beneath the buttons' tweens, which have been children since the
    // constructor.
    add_child_at(m_pages[index], 0);
    game_utils::play_clip(page(), true);
    page().set_pointer_children(false);
    page().set_hand_cursor(true);
    m_on_page_event.listen(page().on_frame_event);
    m_on_page_tap.listen(page().on(display::pointer::click));
}

void intro_comix::take_page_away() {
    m_on_page_event.stop();
    m_on_page_tap.stop();
    game_utils::play_clip(page(), false);
    page().detach();
    for (const auto& entry : m_buttons) entry.tween->reset();
}

// Both a tap and the page's own end event lead here, so a button whose tween is already playing is
// passed over.
void intro_comix::show_buttons() {
    page().set_hand_cursor(false);
    for (const auto& [button, tween] : m_buttons) {
        if (tween->is_playing()) continue;
        tween->add_object(button);
        tween->play();
    }
}

void intro_comix::next_page() {
    // With 3 pages, index 2 is the last: 2 + 1 == 3 ends the story.
    if (m_page_ind + 1 == m_pages.size()) return end();
    take_page_away();
    set_up_page(m_page_ind + 1);
}

void intro_comix::end() {
    take_page_away();
    // Runs before the iris starts to open, so whatever it puts on the screen is there when the
    // view returns.
    if (m_cb) m_cb();
    common::diaphragm_open([] { common::ads_show_interstitial(); });
}

void intro_comix::event_page_event(std::string_view name) {
    if (name == common::CONST_ANM_DONE_PLAYING_EVENT) show_buttons();
}

void intro_comix::event_page_tap() {
    show_buttons();
    page().goto_and_stop(page().total_frames());
}

void intro_comix::event_skip() {
    common::diaphragm_close([this] { end(); });
}

void intro_comix::event_next() {
    common::diaphragm_close([this] { next_page(); });
}

}  // namespace korvath

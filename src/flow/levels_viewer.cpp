/*
 * Shows the level buttons in pages of ten and slides between pages on a swipe or an arrow.
 * validate refreshes the buttons from the save and picks the page to open on. start_slide makes
 * the target page current at once, event_slide moves both pages frame by frame, and show_page then
 * leaves just the new one attached. m_inout_dir is the shared state: unless it is at_rest, clicks
 * and further slides are ignored.
 */
#include "flow/levels_viewer.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "anm/anm_utils.h"
#include "anm/rastr_clips_pool.h"
#include "app/consts.h"
#include "app/user_game_data.h"
#include "platform/display/stage.h"
#include "sound/sound_manager.h"
#include "ui/font_groups.h"

namespace korvath {
namespace {

using common::CONST_MAX_LEVELS;
using common::CONST_SND_BTN_CLICK;
using display::pointer;

constexpr int LEVELS_PER_PAGE = 10;
// CONST_MAX_LEVELS has to be a multiple of ten. Levels left over would get no page, and validate
// would index past the end of m_level_buttons.
constexpr int PAGE_COUNT = CONST_MAX_LEVELS / LEVELS_PER_PAGE;
/// In pixels of the screen.
constexpr double SWIPE_DISTANCE = 20;
// A slide covers a quarter turn, about 1.57 radians, so it takes some 0.79 s.
constexpr double SLIDE_SPEED = 2;  // Radians per second.

/// Rank r of a completed level is frame `completed` + r.
enum button_frame { locked = 1, open = 2, completed = 3 };

void update_level_rank(int index, animation& button) {
    const auto& save = *user_game_data::get_instance();
    const bool unlocked = save.is_unlocked_level(index);
    const int rank = save.get_level_rank(index);
    // A negative rank on an unlocked level means not completed yet. Rank 0 gives frame 3, and rank
    // 2 gives frame 5.
    button.goto_and_stop(!unlocked ? locked : rank < 0 ? open : completed + rank);
    button.set_hand_cursor(unlocked);
    button.require_child("id")->set_alpha(unlocked ? 1 : 0.5);
}

}  // namespace

levels_viewer::levels_viewer(vec2 rest, display::node_ptr page_markers, selection on_select)
    : m_rest(rest), m_page_markers(std::move(page_markers)), m_callback(std::move(on_select)) {
    // Pages are built in order, so a button's position in m_level_buttons is its level index;
    // validate and event_click rely on that.
    for (int page = 0; page < PAGE_COUNT; ++page) m_level_blocks.push_back(build_page(page));

    m_btn_prev = game_utils::require_button(*m_page_markers, "btn_lev_block_prev", "prev_btn",
                                            {this, &levels_viewer::event_prev});
    m_btn_next = game_utils::require_button(*m_page_markers, "btn_lev_block_next", "next_btn",
                                            {this, &levels_viewer::event_next});
    game_utils::replace_child_with_rastr(*m_page_markers, "markers");
}

display::node_ptr levels_viewer::build_page(int page) {
    auto block = game_utils::create_sprite("levels_block");
    for (int slot = 0; slot < LEVELS_PER_PAGE; ++slot) {
        build_button(*block, page * LEVELS_PER_PAGE + slot);
    }
    const auto listen = [&](pointer kind, auto method) {
        m_page_handlers.emplace_back(this, method).listen(block->on(kind));
    };
    listen(pointer::click, &levels_viewer::event_click);
    listen(pointer::press, &levels_viewer::event_press);
    listen(pointer::move, &levels_viewer::event_move);
    listen(pointer::release, &levels_viewer::event_let_go);
    listen(pointer::roll_out, &levels_viewer::event_let_go);
    return block;
}

void levels_viewer::build_button(display::node& page, int index) {
    // Index 23 is slot l4 on page 2, and its label reads 24.
    const auto placeholder = page.require_child("l" + std::to_string(index % LEVELS_PER_PAGE + 1));
    const auto field = placeholder->require_child<display::text_field>("id");
    // The number has to be in the field before the bitmap text is built from it.
    field->set_text(std::to_string(index + 1));

    const auto button = rastr_clips_pool::get_instance()->require_copy_from_pool("btn_level");
    button->set_name(placeholder->name());
    button->set_position(placeholder->position());
    button->add_child(font_render::get_instance()->build_and_replace_text(
        common::CONST_FONT_GROUP_GAME_ORANGE_36, *field));
    placeholder->detach();
    page.add_child(button);
    m_level_buttons.push_back(button);
}

void levels_viewer::validate() {
    int furthest = 0;
    for (int index = 0; index < CONST_MAX_LEVELS; ++index) {
        update_level_rank(index, *m_level_buttons[index]);
        if (common::is_unlocked_level(index)) furthest = index;
    }
    // Whoever has reached the last level looks for missed gems from the beginning.
    show_page(furthest == CONST_MAX_LEVELS - 1 ? 0 : furthest / LEVELS_PER_PAGE);
    m_on_pointer_leave.listen(display::stage::get_instance()->on_pointer_leave);
    m_page_markers->parent()->add_child(m_page_markers);
}

void levels_viewer::reset() {
    for (const auto& page : m_level_blocks) page->detach();
}

void levels_viewer::freeze() {
    m_on_pointer_leave.stop();
    m_press_point.reset();
    // Ends a slide midway without placing the pages, so validate or reset has to follow before the
    // viewer is used again.
    end_slide();
}

void levels_viewer::destroy() {
    freeze();
    reset();
    m_page_handlers.clear();
    game_utils::destroy_button(m_btn_prev);
    game_utils::destroy_button(m_btn_next);
}

void levels_viewer::show_page(int page) {
    m_curr_page = page;
    reset();
    m_level_blocks[page]->set_position(m_rest);
    add_child(m_level_blocks[page]);
    game_utils::goto_frame_object(*m_page_markers->require_child("markers"), page + 1);
    m_btn_prev->set_visible(page > 0);
    m_btn_next->set_visible(page < PAGE_COUNT - 1);
}

void levels_viewer::enable_arrows(bool on) {
    m_btn_prev->enable(on);
    m_btn_next->enable(on);
}

void levels_viewer::event_click(display::pointer_event& click) {
    // Keeps a swipe that ends over a button from also choosing its level.
    if (m_inout_dir != at_rest) return;
    const auto hit = std::ranges::find(m_level_buttons, &click.target, &animation_ptr::get);
    if (hit == m_level_buttons.end()) return;
    // The position found is the level index. The sound plays only if the callback accepts the
    // choice.
    if (m_callback(static_cast<int>(hit - m_level_buttons.begin()))) {
        game_utils::play_sfx_centered(CONST_SND_BTN_CLICK);
    }
}

void levels_viewer::event_move(display::pointer_event& move) {
    if (!m_press_point) return;
    const vec2 drag = move.stage_position - *m_press_point;
    // The length counts vertical movement too: a drag of (15, 15) is about 21 pixels and goes to
    // the previous page.
    if (drag.length() > SWIPE_DISTANCE) start_slide(drag.x > 0 ? to_previous : to_next);
}

void levels_viewer::start_slide(direction way) {
    // A way of 1 leads to the page before and moves both pages to the right; -1 does the reverse.
    const int target = m_curr_page - way;
    if (m_inout_dir != at_rest || target < 0 || target >= PAGE_COUNT) return;
    m_curr_page = target;
    m_inout_dir = way;
    m_accum = 0;
    auto& stage = *display::stage::get_instance();
    m_frame_time = 1 / stage.frame_rate();
    m_on_frame.listen(stage.on_frame);
    add_child(m_level_blocks[target]);
    // Puts the new page one frame width away at once, so it isn't seen at an old position before
    // the first step.
    place_sliding_pages();
    enable_arrows(false);
}

void levels_viewer::event_slide() {
    m_accum += SLIDE_SPEED * m_frame_time;
    if (m_accum <= common::CONST_PI_DIV_2) return place_sliding_pages();
    // Has to come before show_page, which detaches the outgoing page and so needs the slide to be
    // over.
    end_slide();
    show_page(m_curr_page);
}

void levels_viewer::place_sliding_pages() {
    const vec2 whole_way{static_cast<int>(m_inout_dir) * common::CONST_FRAME_WIDTH, 0};
    const vec2 outgoing = m_rest + whole_way * std::sin(m_accum);
    // m_curr_page is already the target, so adding the direction gives the page being left. Going
    // from page 3 to 2 with direction 1, that is 2 + 1. At a sine of 0.5 the old page is half a
    // width to the right and the new one half a width to the left.
    m_level_blocks[m_curr_page + m_inout_dir]->set_position(outgoing);
    m_level_blocks[m_curr_page]->set_position(outgoing - whole_way);
}

void levels_viewer::end_slide() {
    m_on_frame.stop();
    m_inout_dir = at_rest;
    enable_arrows(true);
}

}  // namespace korvath

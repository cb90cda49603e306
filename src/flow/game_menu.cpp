/*
 * Builds the shared services and leads the player from clip caching through the comic and the
 * menus into a level and back. Most moves have two halves: one method closes the iris, and its
 * callback swaps what is on the screen. A single game_level is made once caching ends and is
 * reused for each visit. While a level plays this node is detached, so parent() serves as the test
 * of whether the menu or the level answers the back button and focus changes.
 */
#include "flow/game_menu.h"

#include <utility>

#include "anm/rastr_clips_pool.h"
#include "app/deployment.h"
#include "app/device_services.h"
#include "app/display_utils.h"
#include "app/game_time.h"
#include "app/screen.h"
#include "app/user_game_data.h"
#include "flow/achievements_manager.h"
#include "flow/artefact_manager.h"
#include "flow/caching_screen.h"
#include "flow/common_buttons.h"
#include "flow/game_level.h"
#include "flow/intro_comix.h"
#include "flow/level_table.h"
#include "flow/main.h"
#include "flow/menu_screens.h"
#include "platform/display/stage.h"
#include "platform/physics/world.h"
#include "sound/sound_manager.h"
#include "ui/font_groups.h"
#include "ui/iris.h"
#include "ui/quorvel.h"

namespace korvath {
namespace {

// Clips are rasterised at the first quality and the game is drawn at the second. They are equal
// now, so the switch in caching_complete has no effect until one is changed.
constexpr auto CONST_RASTERIZING_QUALITY = display::quality::high;
constexpr auto CONST_GAME_QUALITY = display::quality::high;

display::stage& the_stage() {
    return *display::stage::get_instance();
}

display::node_ptr create_level_container(int index) {
    return game_utils::create_sprite_once(common::CONST_ARR_LEVELS[index]);
}

/// An owner of something that may never have been made.
template <class Pointer>
void destroy_and_drop(Pointer& owner) {
    // Quitting during caching finds the level, the screens and the comic still null, hence the
    // test. destroy is called explicitly because a shared object may outlive this owner.
    if (owner) owner->destroy();
    owner = nullptr;
}

}  // namespace

game_menu::game_menu(physics::world& space)
    : m_space(space),
      m_user_data(std::make_unique<user_game_data>(user_game_data::STORE_NAME)),
      m_rastr_clips_pool(std::make_unique<rastr_clips_pool>()),
      m_timer(std::make_unique<game_time>()),
      m_sound_manager(common::init_sounds()),
      m_font_render(common::init_fonts()),
      m_link_opener(std::make_unique<Quorvel>()) {
    m_user_data->open_level(0);
    // Focus events can arrive from here on, long before the screens are made, which is why the
    // focus handlers test m_screens.
    m_on_focus_lost.listen(the_stage().on_focus_lost);
    m_on_focus_gained.listen(the_stage().on_focus_gained);
}

// It is defined here because the header only declares the types held by unique_ptr, and deleting
// them needs their full definitions.
game_menu::~game_menu() = default;

// Start-up

void game_menu::start() {
    m_timer->set_frame_rate(common::CONST_FRAME_RATE);
    m_caching_screen = std::make_shared<caching_screen>();
    add_child(m_caching_screen);

    // The quality and the rescale factor are set before the clips are extracted and cached, so
    // that they apply to that work.
    the_stage().set_render_quality(CONST_RASTERIZING_QUALITY);
    m_rastr_clips_pool->set_rescale_factor(common::FRAME_RESCALE_RATIO *
                                           common::CONST_GFX_RESCALE_FACTOR);
    m_rastr_clips_pool->extract(*game_utils::create_sprite("ALL_CLIPS"));
    m_rastr_clips_pool->caching(
        [this](double percent) { m_caching_screen->show_progress(percent); },
        [this] { caching_complete(); });
}

void game_menu::caching_complete() {
    the_stage().set_render_quality(CONST_GAME_QUALITY);
    // The order matters: add_common_buttons uses m_common_buttons without a test, so the buttons
    // come before the screens, which are handed this object. The achievements need a screen, and
    // the level needs the menu and its screens. The music starts after the warm-up, whose stop_all
    // would silence it.
    m_common_buttons =
        std::make_unique<common_buttons>(click_handler{this, &game_menu::event_back});
    m_screens = std::make_shared<menu_screens>(*this);
    add_child(m_screens);
    m_ach_mngr = std::make_unique<achievements_manager>(
        *m_screens->screen(menu_screens::STATE_MENU_ACHIEVEMENTS), *Main::get_instance());
    warm_up_level();
    start_music();
    m_intro_comix =
        std::make_shared<intro_comix>(std::vector{game_utils::create_clip("intro_page01"),
                                                  game_utils::create_clip("intro_page02"),
                                                  game_utils::create_clip("intro_page03")},
                                      common::CONST_SND_BTN_CLICK);
    event_intro();
}

/// The focus may have gone while there was no music yet to pause.
void game_menu::start_music() {
    m_sound_manager->play_music(common::CONST_SND_MENU_MUSIC);
    if (!m_focused) m_sound_manager->pause_sound(true, common::CONST_SND_MENU_MUSIC);
}

/// What is slow the first time happens here, rather than when the player picks a level.
void game_menu::warm_up_level() {
    m_level = std::make_shared<game_level>(m_space);
    add_child(m_level);
    // Level 0 is only built, stepped once and taken down; without reset and play no attempt
    // begins. The game_level object itself is kept for load_level.
    m_level->create(0, *create_level_container(0));
    m_sound_manager->stop_all();
    m_space.step(common::FRAME_TIME);
    m_level->finalize();
    m_level->detach();
}

void game_menu::destroy() {
    // The focus handlers use m_sound_manager without a test, so they must stop listening before it
    // is dropped.
    m_on_focus_lost.stop();
    m_on_focus_gained.stop();
    // The users go before the services that they give things back to.
    destroy_and_drop(m_level);
    destroy_and_drop(m_intro_comix);
    destroy_and_drop(m_ach_mngr);
    destroy_and_drop(m_screens);
    destroy_and_drop(m_caching_screen);
    m_common_buttons = nullptr;
    m_link_opener = nullptr;
    destroy_and_drop(m_font_render);
    destroy_and_drop(m_sound_manager);
    destroy_and_drop(m_timer);
    destroy_and_drop(m_rastr_clips_pool);
    destroy_and_drop(m_user_data);
    release_instance();
    detach();
}

// The comic

void game_menu::event_intro() {
    m_screens->play_decor(false);
    common::diaphragm_close([this] { start_intro(); });
}

void game_menu::start_intro() {
    // This happens behind the closed iris. When the comic is played again the pointer is already
    // null and the call does nothing.
    destroy_and_drop(m_caching_screen);
    m_screens->leave();
    add_child(m_intro_comix);
    m_intro_comix->start([this] { end_intro(); });
}

void game_menu::end_intro() {
    // The comic is detached but not destroyed, so event_intro can show it again.
    m_intro_comix->detach();
    m_screens->show_menu(menu_screens::STATE_MENU_MAIN);
    m_screens->play_decor(true);
}

// Into a level and back

bool game_menu::play_level(int index) {
    // The upper bound is tested first, so is_unlocked_level is not asked about an index past the
    // table's playable part. enter_level makes neither test.
    if (index >= common::CONST_MAX_LEVELS || !common::is_unlocked_level(index)) return false;
    enter_level(index);
    return true;
}

void game_menu::enter_level(int index) {
    m_screens->close_question();
    // The index is captured by value because the callback may run after this method has returned.
    common::diaphragm_close([this, index] { load_level(index); }, /*show_icon=*/true);
}

void game_menu::load_level(int index) {
    // The level goes under Main, not under this node, because this node leaves the tree two lines
    // below and would take the level with it.
    Main::get_instance()->add_child(m_level);
    m_screens->hide_for_level();
    detach();
    m_level->create(index, *create_level_container(index));
    m_level->reset();
    m_level->post_create_level();
    common::diaphragm_open([this] { m_level->play(); }, /*show_icon=*/true);
    m_sound_manager->stop_sound(common::CONST_SND_MENU_MUSIC);
}

void game_menu::from_game_to_menu() {
    // The screens are still hidden, so the level stays in view while the iris closes.
    Main::get_instance()->add_child(self());
    common::diaphragm_close([this] { unload_level(); });
}

void game_menu::unload_level() {
    m_level->finalize();
    m_level->detach();
    m_screens->show_after_level();
    start_music();
    common::diaphragm_open([this] { m_screens->show_title(); });
}

// Back and focus

void game_menu::handle_back_btn() {
    // The caching screen lasts until the comic starts, so the back button does nothing before
    // then. This also protects the code below, which uses m_screens and m_level without a test.
    if (m_caching_screen) return;
    if (parent()) {
        event_back();
    } else {
        m_level->handle_back_btn();
    }
}

void game_menu::event_back() {
    if (m_screens->state() == menu_screens::STATE_MENU_MAIN) {
        // On the main screen, back ends the whole program. Elsewhere it goes back one screen, and
        // is ignored while the iris moves.
        Main::get_instance()->destroy();
    } else if (!common::transition_running()) {
        m_screens->go_back();
    }
}

void game_menu::event_focus_lost() {
    // The flag is kept so that music started later, such as after caching or on leaving a level,
    // begins paused.
    m_focused = false;
    m_sound_manager->pause_all(true);
    if (!parent()) return;  // The level sees to the rest.
    the_stage().set_frame_rate(common::CONST_UNFOCUSED_FRAME_RATE);
    if (m_screens) m_screens->halt_page_turn(true);
}

void game_menu::event_focus_gained() {
    m_focused = true;
    m_sound_manager->pause_all(false);
    // This has to follow pause_all(false), which lifts the general pause. The level's resume lets
    // the looped effects go on.
    m_sound_manager->pause_looped_effects(true);  // They wait for the pause window to close.
    if (!parent()) return;
    the_stage().set_frame_rate(common::CONST_FRAME_RATE);
    if (m_screens) m_screens->halt_page_turn(false);
}

// What the screens and the level share

void game_menu::add_common_buttons(display::node& container, bool show_back) {
    m_common_buttons->lend_to(container, show_back);
}

bool game_menu::validate_artefact(button_wrapper& button) {
    const bool new_part = artefact_manager::get_instance()->validate();
    button.get_clip()->require_child("warn")->set_visible(new_part);
    return new_part;
}

void game_menu::event_more_games(display::pointer_event& click) {
    common::ads_show_more_apps();
    // Stopping the event here keeps the same click from also reaching handlers further up the
    // tree.
    click.stop_propagation();
}

void game_menu::event_walkthrough(display::pointer_event& click) {
    m_link_opener->OpenURL(deployment::WALKTHROUGH_URL, the_stage(),
                           {common::CONST_FRAME_WIDTH, common::CONST_FRAME_HEIGHT});
    click.stop_propagation();
}

}  // namespace korvath

#include "flow/game_level.h"

#include "app/device_services.h"
#include "app/display_utils.h"
#include "flow/achievements_manager.h"
#include "flow/flying_diamonds.h"
#include "flow/level_table.h"
#include "flow/object_factory.h"
#include "platform/display/stage.h"
#include "player/phys_player.h"
#include "scn/background_object.h"
#include "scn/game_camera.h"
#include "scn/hints.h"
#include "sound/sound_manager.h"
#include "ui/font_groups.h"

namespace korvath {

using namespace common;

namespace {

constexpr vec2 FRAME_SIZE{CONST_FRAME_WIDTH, CONST_FRAME_HEIGHT};
constexpr vec2 VIEWPORT_MARGIN{200, 100};
constexpr int LEVELS_BETWEEN_ADVERTS = 10;

struct burst {
    std::string_view cls;
    int copies;
    double scale;
    double bias;
};

/// The effects that the key "fx_" may name.
constexpr burst BURSTS[] = {
    {"fxstars", 5, 0.8, 0.5},
    {"fxbonuscrash", 4, 1, 0.3},
    {"fxexplosion", 4, 0.5, 0.5},
};

/// What play shows now and then, long after the level was built: chests burst, taps ring, gems
/// fly to the counter, achievements slide in. Each is drawn the same in every level.
constexpr std::string_view SHOWN_IN_PLAY[] = {"fx_bonus_hit", "fx_bonus_pendulum_hit", "click_anm",
                                              "img_diamond", "ach_obj"};

/// Has their pictures made while the game starts, so that no frame of play waits for them. They
/// come and go at many sizes.
void announce_what_play_shows() {
    display::stage& stage = *display::stage::get_instance();
    for (const std::string_view cls : SHOWN_IN_PLAY) {
        stage.prepare(*game_utils::create_clip(cls), display::stage::showing::growing);
    }
    for (const burst& each : BURSTS) {
        stage.prepare(*game_utils::create_clip(each.cls), display::stage::showing::growing);
    }
}

/// The get-ready message hangs high, and moves down where it would hide a knight who starts there.
constexpr double BEHIND_GET_READY_Y = 250;
constexpr vec2 LOWERED_GET_READY{common::CONST_FRAME_HALF_WIDTH, 430};

std::shared_ptr<help_object> create_get_ready_msg() {
    const display::clip_ptr picture = game_utils::create_clip("scr_get_ready");
    font_render::get_instance()->build_and_replace_text(
        CONST_FONT_GROUP_GAME_WHITE_20_SMALL_OUTLINE,
        *picture->require_child<display::text_field>("blink"));
    return std::make_shared<help_object>(placed_item{picture, nullptr, "center_tween", ""});
}

}  // namespace

game_level::game_level(physics::world& space)
    : game_scene(space, {.hint_next_btn_class = "btn_close_round"}),
      m_hud({this, &game_level::event_pause}),
      m_windows(*this, window_requests()),
      m_viewport(space, FRAME_SIZE + VIEWPORT_MARGIN),
      m_camera(std::make_shared<game_camera>(FRAME_SIZE, CONST_CAMERA_ELASTICITY,
                                             CONST_CAMERA_MAX_DIST, vec2{CONST_CAMERA_OFFSET, 0})),
      m_background_obj(std::make_shared<background_object>()),
      m_flying_diamonds_cache(
          std::make_shared<flying_diamonds_cache>([this] { inc_level_rank(); })),
      m_get_ready_msg(create_get_ready_msg()) {
    for (const auto& [cls, copies, scale, bias] : BURSTS) {
        get_effects().add_effect(std::make_shared<game_graphics_fx>(cls, copies, scale, bias),
                                 std::string(cls));
    }
    add_child(m_background_obj);
    announce_what_play_shows();
}

game_level::~game_level() = default;

void game_level::create(int index, display::node& container) {
    report_reached_level(index + 1);
    m_level_id = index;
    enter(STATE_INACTIVE);
    const double screens = std::floor(container.width() / CONST_FRAME_WIDTH);
    m_camera->set_active_area({0, 0, screens * CONST_FRAME_WIDTH, CONST_FRAME_HEIGHT});

    create_level_data(container);
    scroll_to({});
    add_child(m_flying_diamonds_cache);
    m_hud.empty_health_bar();
    m_contacts.emplace(get_space());

    display::stage& stage = *display::stage::get_instance();
    m_on_frame.listen(stage.on_frame);
    m_on_focus_gained.listen(stage.on_focus_gained);
    m_on_focus_lost.listen(stage.on_focus_lost);
    m_on_key_up.listen(stage.on_key_up);
    stage.prepare(*this);
}

bool game_level::create_object(const placed_item& item) {
    return object_factory::create_object(*this, item);
}

void game_level::prepare_scene(display::node& root) {
    m_background_obj->init(*game_utils::create_clip(CONST_ARR_BACKS[m_level_id]));
    object_factory::top_up_gems(root);
    object_factory::arrange_layers(root);
}

void game_level::reset() {
    // First of all, or a result that is still pending would pop up over the new run.
    enter(STATE_INACTIVE);

    // One step with the viewport far away tells everything that it is no longer seen.
    m_viewport.enable(true);
    m_viewport.set_pos({-CONST_FRAME_WIDTH, CONST_FRAME_HALF_HEIGHT});
    get_space().step(FRAME_TIME);
    m_viewport.set_pos(FRAME_SIZE / 2);

    m_camera->reset();
    game_scene::reset();
    m_background_obj->reset();
    scroll_to({});
    clear_overlays();
    m_level_rank = 0;
    m_health_val = 1;
    m_hud.init_hud(*this, m_level_id + 1);
}

/// Takes away whatever the last run left over the scene.
void game_level::clear_overlays() {
    sound_manager::get_instance()->stop_looped_effects();
    achievements_manager::get_instance()->hide_achievements();
    show_pause_window(false);
    m_windows.hide_results();
    m_get_ready_msg->reset();
    m_captions.release_all();
    m_flying_diamonds_cache->reset();
}

void game_level::post_create_level() {
    if (m_level_id == 0) m_windows.set_screen_mask(true);
}

void game_level::play() {
    // The advert takes no routine to run when it is closed: the level starts beneath it at once.
    if ((m_level_id + 1) % LEVELS_BETWEEN_ADVERTS == 0) ads_show_interstitial();
    cb_play_game();
}

void game_level::cb_play_game() {
    enter(STATE_GAME);
    show_get_ready_msg(true);
    start_level();

    sound_manager& sounds = *sound_manager::get_instance();
    if (!sounds.get_sound(CONST_SND_IN_GAME_MUSIC)->is_playing()) {
        sounds.play_music(CONST_SND_IN_GAME_MUSIC);
    }
}

void game_level::finalize() {
    enter(STATE_INACTIVE);
    m_on_frame.stop();
    m_on_focus_gained.stop();
    m_on_focus_lost.stop();
    m_on_key_up.stop();
    m_contacts.reset();
    m_viewport.enable(false);
    m_camera->detach();
    m_camera->set_target(nullptr);

    game_scene::finalize();
    m_background_obj->deinit();
    clear_overlays();
    m_hud.hide();
}

void game_level::destroy() {
    if (m_contacts) finalize();
    m_get_ready_msg->destroy();
    m_flying_diamonds_cache->destroy();
    m_background_obj->destroy();
    m_camera->destroy();
    m_windows.destroy_windows();
    m_hud.destroy_hud();
    game_scene::destroy();
    singleton<level_services>::release_instance();
}

void game_level::event_update() {
    if (m_state == STATE_GAME || m_state == STATE_SHOW_HELP) {
        m_camera->update(FRAME_TIME);
        m_viewport.update(get_scene_root());
        scroll_to(get_scene_root().position());
        simulate_world();
    } else {
        update_windows();
    }
    m_captions.update(FRAME_TIME);
}

void game_level::scroll_to(vec2 position) {
    get_background_root().set_position(position);
    get_scene_root().set_position(position);
    get_foreground_root().set_position(position);
}

/// The far distance stays put: it is no larger than the screen, and would bare an edge.
void game_level::jolt(vec2 offset) {
    game_scene::jolt(offset);
    m_background_obj->set_position(vec2{} - offset);
}

void game_level::callbacks_processing() {
    m_flying_diamonds_cache->update(FRAME_TIME);
}

void game_level::dec_health(double percent) {
    if (m_state != STATE_GAME || m_health_val <= 0) return;
    m_health_val = std::max(m_health_val - percent / CONST_HEALTH_FULL, 0.0);
    if (m_health_val == 0) phys_player::get_instance()->push_state(phys_player::STATE_DYING);
    m_hud.show_hit(m_health_val);
}

void game_level::start_diamond_flying(vec2 from) {
    m_flying_diamonds_cache->start(get_scene_root().position() + from, *this);
}

void game_level::inc_level_rank() {
    m_hud.fill_gem_slot(++m_level_rank);
}

void game_level::zombie_killed() {
    achievements_manager::get_instance()->check(CONST_ACH_FLAG_10_ZOMBIES_KILLED);
}

void game_level::knight_died() {
    achievements_manager::get_instance()->check(CONST_ACH_FLAG_FAILED_LEVELS);
}

void game_level::show_get_ready_msg(bool on) {
    m_get_ready_msg->start(on, nullptr);
    display::node& picture = *m_get_ready_msg->get_img();
    const phys_player* knight = phys_player::get_instance();
    if (!on) {
        picture.detach();
    } else if (knight && knight->get_body_y_pos() < BEHIND_GET_READY_Y) {
        picture.set_position(LOWERED_GET_READY);
    }
}

display::node& game_level::get_help_root() {
    return m_windows.dimmed() ? *this : get_foreground_root();
}

/// A hint holds the game only while it is being played: a pause or a result keeps its own state.
void game_level::pre_show_help(help_object& help) {
    if (&help != m_get_ready_msg.get() && m_state == STATE_GAME) {
        game_utils::play_sfx_centered(help.click_to_skip() ? CONST_SND_GAME_HELP
                                                           : CONST_SND_HINT_SHOW);
        show_get_ready_msg(false);
        hold_for_hint(true);
    }
    m_captions.show(*help.get_img());
}

void game_level::post_show_help(help_object& help) {
    m_captions.release(*help.get_img());
    if (&help == m_get_ready_msg.get() || m_state != STATE_SHOW_HELP) return;
    hold_for_hint(false);
    m_windows.set_screen_mask(false);
}

void game_level::hold_for_hint(bool on) {
    enter(on ? STATE_SHOW_HELP : STATE_GAME);
    m_hud.pause_button().enable(!on);
    freeze_scene(on);
    sound_manager::get_instance()->pause_looped_effects(on);
}

void game_level::help_completed(help_object& help) {
    // Only his first tap takes the message away, so in mid-run it would stay for good.
    const phys_player* knight = phys_player::get_instance();
    const bool waiting = knight && knight->get_state_id() == phys_player::STATE_IDLE;
    if (waiting && &help != m_get_ready_msg.get()) show_get_ready_msg(true);
}

}  // namespace korvath

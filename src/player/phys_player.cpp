/*
 * Drives the knight through state objects that the constructor creates once and the stack only
 * points to. Each step goes to the top state alone, while presses and the space key go to
 * do_action, which either pushes a state at once or sets a flag that pop_state replays. States act
 * back on the knight by pushing, popping and changing his picture. prepare must have hooked up the
 * input and reset must have pushed the idle state before he can respond, and he acts only while
 * m_enabled is set.
 */
#include "player/phys_player.h"

#include <algorithm>

#include "app/consts.h"
#include "app/display_utils.h"
#include "app/properties.h"
#include "platform/display/stage.h"
#include "player/level_services.h"
#include "player/player_consts.h"
#include "player/state_table.h"
#include "scn/game_camera.h"
#include "scn/game_scene.h"

namespace korvath {
namespace {

// Comes to (-180000, -108000). thrust turns x with his facing, so it points behind him either way,
// and negative y is up.
constexpr vec2 KNOCK_BACK = vec2{-1, -0.6} * common::CONST_PLAYER_BOUNCE_FORCE;

constexpr physics::filter GROUND_FILTER{.group = scene_consts::CONST_STATIC_COLLISION_GROUP,
                                        .sensor_group = 0};

// The clip's scale is applied but not its position, so the box stays relative. At scale 0.5 a box
// 40 wide at x -20 becomes 20 wide at x -10.
rect ground_box_of(const display::clip& clip) {
    const rect authored = clip.require_child("ground")->bounds_in_parent();
    return matrix::scaling(clip.scale_x(), clip.scale_y()).apply(authored);
}

// A body without an owner is not ground, even if it is static.
bool is_ground(const physics::body& body) {
    return body.type() != physics::body_type::dynamic && body.owner();
}

}  // namespace

phys_player::phys_player(const placed_item& item)
    : base_phys_character(item, body_kinds::KNIGHT),
      m_horse_mode(game_utils::has_property(item.cls, "horse")),
      m_scale(std::abs(item.clip->scale_x())),
      m_ground_sensor(ground_box_of(*item.clip)),
      m_click_anm(game_utils::create_clip("click_anm")) {
    m_click_anm->set_pointer_input(false);
    // The states ask horse_mode() which clip to create, so m_horse_mode must be set by now. A
    // state's index is its id, which get_state relies on.
    for (std::size_t slot = 0; slot < STATE_MAX; ++slot) {
        m_states[slot] = create_state(*this, static_cast<state_id>(slot));
    }
    m_states_stack.reserve(STATE_MAX);
}

// Defined here because the header only declares player_state_base, and deleting the states needs
// the full type.
phys_player::~phys_player() = default;

// Input stops first, so no tap can reach a state that is going away. The stack is emptied before
// the states are freed because it holds bare pointers to them.
void phys_player::destroy() {
    m_enabled = false;
    m_on_press.stop();
    m_on_key_down.stop();
    m_click_anm->detach();
    drop_picture();
    m_states_stack.clear();
    m_states = {};
    base_phys_character::destroy();
    release_instance();
}

void phys_player::prepare() {
    base_phys_character::prepare();
    m_on_press.listen(display::stage::get_instance()->on(display::pointer::press));
    m_on_key_down.listen(display::stage::get_instance()->on_key_down);
}

// Emptying the stack directly is what gets him out of a final state, since push_state and
// pop_state both refuse to leave one.
void phys_player::reset() {
    clear_states();
    // Without this, attach_visual would see the idle clip already in place and neither restart it
    // nor turn it to the right.
    drop_picture();
    base_phys_character::reset();
    get_body().set_slippery(false);
    set_kinematic_state(false);
    m_stop_controls = m_need_action = false;
    set_overlapped_action(STATE_NONE);
    m_destructible_item = nullptr;
    // Set directly, as change_direction would skip the camera if he already faced right. It must
    // come before the push, which mirrors the picture by it.
    m_move_dir = MOVE_RIGHT;
    game_camera::get_instance()->set_target_x_direction(m_move_dir);
    level_services::get_instance()->set_level_direction(m_move_dir);
    push_state(STATE_IDLE);
    set_visible(true);
}

// The states below the top have been left already. Entering them on the way down would only play
// their sounds.
void phys_player::clear_states() {
    if (auto* top = get_active_state()) top->deactivate();
    m_states_stack.clear();
    for (const auto& state : m_states) state->reset();
}

void phys_player::freeze(bool /*reset_motion*/, bool stop_anim) {
    base_phys_character::freeze(/*reset_motion=*/false, stop_anim);
    enable(!stop_anim);
}

void phys_player::enable(bool on) {
    m_enabled = on;
    if (!m_picture) return;
    // A clip that had come to its end stays there.
    if (on && std::exchange(m_picture_paused, false)) m_picture->play();
    // A second call with false finds the clip stopped and leaves the flag set, so one call with
    // true still resumes it.
    if (!on && m_picture->playing()) {
        m_picture->stop();
        m_picture_paused = true;
    }
}

void phys_player::update(double dt) {
    if (!m_enabled || m_states_stack.empty()) return;
    // The state may push or pop in here, so the id is asked for afresh below.
    get_active_state()->update(dt);
    // Running pushes so hard that friction would pin him to the side of a pit for good.
    get_body().set_slippery(get_state_id() == STATE_RUN || get_state_id() == STATE_RUN_STRIKE);
    // The position is not advanced here; it stays until set_path_pos or a rewind changes it.
    if (m_kinematic_state) update_kinematic_data(dt, m_bezier3P.get_pos(m_path_pos), std::nullopt);
}

// The old top is left first, then the new state is activated, and only then does it join the
// stack. During its activate, get_active_state() therefore still gives the old one.
bool phys_player::push_state(state_id id, const state_data& data) {
    if (id == STATE_NONE) return false;
    if (auto* top = get_active_state()) {
        if (top->final_state()) return false;
        top->deactivate();
    }
    player_state_base& state = get_state(id);
    if (!state.activate({.data = data})) return false;
    m_states_stack.push_back(&state);
    return true;
}

// The state leaves the stack before its deactivate runs, so get_active_state() then gives the one
// below. That one is re-entered with the popped id, which makes fresh() false, and its answer is
// ignored. The buffered tap comes last, when the state that should take it is active.
void phys_player::pop_state() {
    player_state_base* popped = get_active_state();
    if (!popped || popped->final_state()) return;
    m_states_stack.pop_back();
    popped->deactivate();
    if (auto* top = get_active_state()) top->activate({.prev_state_id = popped->get_state_id()});
    if (m_need_action) do_action();
}

bool phys_player::pop_to_state(state_id id) {
    const auto target = std::find_if(m_states_stack.rbegin(), m_states_stack.rend(),
                                     [id](auto* state) { return state->get_state_id() == id; });
    if (target == m_states_stack.rend()) return false;
    m_enabled = false;  // So that the pops do not replay a buffered tap.
    // The distance is taken once, before the pops invalidate the iterators. With idle, run, jump
    // and strike stacked and run as the target it is 2. Each pop enters the state beneath, so the
    // jump is briefly activated on the way.
    for (auto above = target - m_states_stack.rbegin(); above > 0; --above) pop_state();
    m_enabled = true;
    return true;
}

player_state_base* phys_player::get_active_state() const {
    return m_states_stack.empty() ? nullptr : m_states_stack.back();
}

state_id phys_player::get_state_id() const {
    return m_states_stack.empty() ? STATE_NONE : m_states_stack.back()->get_state_id();
}

// STATE_NONE equals STATE_MAX, so at() throws for it.
player_state_base& phys_player::get_state(state_id slot) const {
    return *m_states.at(static_cast<std::size_t>(slot));
}

// Goes by reported ids, so the fist strike counts as STATE_RUN_STRIKE and the handhold strike as
// STATE_JUMP_STRIKE.
bool phys_player::strike_state() const {
    const state_id id = get_state_id();
    return id == STATE_RUN_STRIKE || id == STATE_JUMP_STRIKE || id == STATE_ROPE_STRIKE ||
           id == STATE_TRAMPOLINE_JUMP_STRIKE;
}

void phys_player::set_overlapped_action(state_id id, const state_data& data) {
    m_overlapped_action = id;
    m_overlapped_action_data = data;
}

void phys_player::event_press(display::pointer_event& press) {
    if (!m_enabled) return;
    game_scene& level = *game_scene::get_instance();
    if (!m_click_anm->parent()) level.add_child(m_click_anm);
    m_click_anm->set_position(level.global_to_local(press.stage_position));
    game_utils::play_clip(*m_click_anm, true);
    do_action();
}

void phys_player::event_key_down(display::key key) {
    if (key == display::key::space) do_action();
}

// While he is disabled or the controls are stopped a tap is lost, not buffered. Only a state that
// cannot take it sets the flag.
void phys_player::do_action() {
    if (!m_enabled || m_stop_controls || !level_services::get_instance()->game_state()) return;
    player_state_base* state = get_active_state();
    if (state && state->can_apply_action()) {
        apply_action();
    } else {
        m_need_action = true;
    }
}

// An offer is withdrawn whether or not its push succeeded, so it serves one tap.
void phys_player::apply_action() {
    if (m_overlapped_action != STATE_NONE) {
        push_state(m_overlapped_action, m_overlapped_action_data);
        set_overlapped_action(STATE_NONE);
    } else {
        push_state(get_active_state()->get_action_id());
    }
    m_need_action = false;
}

// The direction has to be exactly 1 or -1, because thrust and attach_visual multiply by it.
bool phys_player::change_direction(double direction) {
    if (direction == m_move_dir) return false;
    m_move_dir = direction;
    game_camera::get_instance()->set_target_x_direction(direction);
    return true;
}

bool phys_player::check_ground() const {
    rect box = m_ground_sensor;
    box.x += get_body_x_pos();
    box.y += get_body_y_pos();
    return game_scene::get_instance()->get_space().any_body_in(box, GROUND_FILTER, is_ground);
}

// The speed is tested first, which spares the search of the space while he rises or stands.
bool phys_player::falling() const {
    return get_vy() > common::CONST_PLAYER_FALL_VY_THRESHOLD && !check_ground();
}

void phys_player::thrust(vec2 force) {
    apply_global_force_at_pos({force.x * m_move_dir, force.y}, {}, common::FRAME_TIME);
}

// Switching off rewinds the path too, unless the caller passes path_pos::kept.
void phys_player::set_kinematic_state(bool on, path_pos pos) {
    set_static_state(on);
    m_kinematic_state = on;
    if (pos == path_pos::rewound) m_path_pos = 0;
}

// If the clip is already his picture it plays on, and its facing is not updated either.
void phys_player::attach_visual(const display::clip_ptr& clip) {
    if (clip == m_picture) return;
    drop_picture();
    m_picture = clip;
    clip->set_scale(m_scale * m_move_dir, m_scale);
    set_visual(clip);
    if (clip->total_frames() > 1) game_utils::play_clip(*clip, true);
}

// The paused flag goes with the old picture; otherwise the next enable would start the new one on
// its account.
void phys_player::drop_picture() {
    if (m_picture) game_utils::play_clip(*m_picture, false);
    m_picture = nullptr;
    m_picture_paused = false;
}

void phys_player::set_destructible_item(base_game_object& object, bool on) {
    m_destructible_item = on ? &object : nullptr;
}

void phys_player::check_destructible_item() {
    if (m_destructible_item && m_destructible_item->hit()) m_destructible_item = nullptr;
}

phys_player* as_knight(base_object* activator) {
    phys_player* knight = phys_player::get_instance();
    // With neither a knight nor an activator both are null, and so is the answer.
    return activator == knight ? knight : nullptr;
}

bool knight_runs(double direction) {
    const phys_player* knight = phys_player::get_instance();
    return knight && knight->get_move_dir() == direction;
}

// Popping to the run first means that the end of the bounce leads back there; if no run is
// stacked, the bounce goes on whatever is on top. Speed is cleared before the thrust so that the
// throw does not depend on how fast he was moving.
void common::set_bounce_state(phys_player& player) {
    player.pop_to_state(state_id::STATE_RUN);
    player.reset_vel_force();
    player.thrust(KNOCK_BACK);
    player.push_state(state_id::STATE_BOUNCE);
    level_services::get_instance()->dec_health(CONST_HEALTH_BOUNCE_VAL);
}

}  // namespace korvath

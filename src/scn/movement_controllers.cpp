/*
 * Moves or turns one physics object along a path, by a distance that grows and shrinks with the
 * frames. switch_on() starts listening to the stage; event_update() then advances m_dist, and
 * drive() eases it and hands it to update_target() of the derived kind. An action stop runs beside
 * this on a second listener: m_disabled holds the motion while m_state goes through pause, wait
 * and pause, pushed on by a timer and by the answers that arrive in set_action(). prepare() has to
 * find the target before a switch can have any effect.
 */
#include "scn/movement_controllers.h"

#include "anm/animation.h"
#include "app/properties.h"
#include "platform/display/stage.h"
#include "scn/game_scene.h"

namespace korvath {
namespace {

using namespace game_utils;
using namespace scene_consts;
using common::FRAME_TIME;

std::optional<vec2> read_direction(std::string_view props) {
    // Up is negative, as y grows downward. An "mdir" of 2 gives {0, -1}; a missing one, or one
    // outside 0 to 3, gives nothing, and prepare() then derives the direction.
    constexpr vec2 LEFT_RIGHT_UP_DOWN[] = {{-1, 0}, {1, 0}, {0, -1}, {0, 1}};
    const int number = get_property_int(props, "mdir", -1);
    if (number < 0 || number > 3) return std::nullopt;
    return LEFT_RIGHT_UP_DOWN[number];
}

double ease_out(double share) {
    return std::sin(share * common::CONST_PI_DIV_2);
}

void take_step_now(base_phys_object& object) {
    physics::body& body = object.get_body();
    body.set_angle(body.angle() + body.angular_velocity() * FRAME_TIME);
    object.set_pos(body.position() + body.velocity() * FRAME_TIME);
    object.gfx_update();
}

}  // namespace

// Members are set in the order of their declaration, and init_dist needs move_dist before it. An
// "idist" of 25 with an "mdist" of 200 starts at 50.
base_movement_controller::keys::keys(std::string_view props)
    : direction(read_direction(props)),
      move_time(get_property(props, "mtime", 0)),
      move_dist(get_property(props, "mdist", 0)),
      init_dist(get_property(props, "idist", 0) * 0.01 * move_dist),
      pre_prepare_delay(get_property(props, "prepause", 0) / 1000),
      post_action_delay(get_property(props, "postpause", 0) / 1000),
      actions_cnt(get_property_uint(props, "actscnt", 0)),
      iterations_cnt(get_property_int(props, "iters", -1)),
      smoothing(has_property(props, "smooth")),
      auto_return(has_property(props, "ret")),
      auto_aiming(has_property(props, "aim")),
      oriented(has_property(props, "orient")) {
    if (has_property(props, "acta")) action_points_flag |= ACTION_POINT_A;
    if (has_property(props, "actb")) action_points_flag |= ACTION_POINT_B;
}

base_movement_controller::base_movement_controller(const placed_item& item)
    : base_active_object(item.props), m_keys(item.props), m_cls(item.cls) {
    set_name(item.props);
}

void base_movement_controller::prepare() {
    auto& scene = *game_scene::get_instance();
    m_target = scene.find_object<base_phys_object>(get_target_id());
    if (!m_target) {
        return scene.report_dropped({m_cls, name(), "a controller with nothing to drive"});
    }
    if (m_keys.move_dist == 0) {
        scene.report_dropped({m_cls, name(), "a controller without distance"});
    }
    m_target->set_dependent_object(this);
    const auto turn = matrix::rotation(std::ceil(m_target->get_initial_angle()));
    m_dir = m_keys.direction.value_or(turn.apply(vec2{1, 0}));
}

void base_movement_controller::reset() {
    base_active_object::reset();
    m_fwd_move = true;
    m_dist = m_keys.init_dist;
    m_curr_iters = m_keys.iterations_cnt;
    switch_off(nullptr);
    m_manual_direction = m_disabled = m_pause = false;
    m_state = STATE_MOVE;
    set_forward(m_fwd_move);
    set_auto_aiming_mode(m_keys.auto_aiming);
    // switch_off() above leaves this listener running for a controller that returns when off, so
    // it is stopped here as well.
    m_on_motion.stop();
    m_on_action_stop.stop();
}

void base_movement_controller::destroy() {
    base_active_object::destroy();
    if (m_target && !m_target->destroyed()) switch_off(nullptr);
    m_target = nullptr;
    m_on_motion.stop();
    m_on_action_stop.stop();
}

void base_movement_controller::freeze(bool, bool stop_anim) {
    set_action(CONST_ACTION_PAUSE, stop_anim ? 1 : 0);
}

void base_movement_controller::set_action(int action, int value) {
    base_active_object::set_action(action, value);
    switch (action) {
        case CONST_ACTION_PREPARE_FINISHED:
            if (m_state == STATE_WAIT) tell(CONST_ACTION_ACTION);
            break;
        case CONST_ACTION_ACTION_FINISHED:
            // Both answers are awaited in STATE_WAIT, and one that comes in another state is
            // ignored. With "ret" this answer does not end the stop, so the object is held there.
            if (m_state == STATE_WAIT && !m_keys.auto_return) end_action();
            break;
        case CONST_ACTION_PAUSE: m_pause = value > 0; break;
        case CONST_ACTION_FORWARD: set_manual_direction(true); break;
        case CONST_ACTION_BACKWARD: set_manual_direction(false); break;
    }
}

void base_movement_controller::set_auto_aiming_mode(bool on) {
    const int tracked_id = m_target ? m_target->get_target_id() : NO_ID;
    auto* tracked = game_scene::get_instance()->get_object_by_id(tracked_id);
    m_auto_aiming = on && tracked;
    m_tracked_object = dynamic_cast<base_phys_object*>(tracked);
}

void base_movement_controller::tell(int action) {
    if (m_target) m_target->set_action(action);
}

// Switching

void base_movement_controller::activate(bool flag, base_object* activator) {
    if (flag) {
        switch_on(activator);
    } else {
        switch_off(activator);
    }
}

void base_movement_controller::switch_on(base_object* activator) {
    // A direction set by the action FORWARD or BACKWARD outlasts switching, until reset().
    // Otherwise an activation sets out forward, even if the last pass ran back.
    if (!m_manual_direction) m_fwd_move = true;
    // This also keeps a controller without distance from ever running.
    if (!m_target || m_dist == (m_fwd_move ? m_keys.move_dist : 0)) return;
    m_target->start(true, activator);
    m_curr_iters = m_keys.iterations_cnt;
    m_disabled = false;
    m_state = STATE_MOVE;
    m_on_motion.listen(display::stage::get_instance()->on_frame);
    tell(CONST_ACTION_IDLE);
    tell(CONST_ACTION_MOVE);
}

void base_movement_controller::switch_off(base_object* activator) {
    if (!m_target) return;
    m_target->start(false, activator);
    if (returns_when_off()) return send_back();
    m_on_motion.stop();
    m_target->reset_vel_force();
    tell(CONST_ACTION_IDLE);
}

void base_movement_controller::send_back() {
    m_state = STATE_MOVE;
    m_disabled = false;
    set_forward(!m_fwd_move);
    // IDLE and MOVE are told again just for a start from the far end. On a turn midway the object
    // is still moving and needs no new start.
    if (m_fwd_move || m_dist == 0 || m_dist != m_keys.move_dist) return;
    tell(CONST_ACTION_IDLE);
    tell(CONST_ACTION_MOVE);
}

void base_movement_controller::set_forward(bool forward) {
    m_fwd_move = forward;
    m_actions_timer = 0;
    if (m_keys.oriented) {
        tell(forward ? CONST_ACTION_FORWARD_ORIENTED : CONST_ACTION_BACKWARD_ORIENTED);
    }
}

void base_movement_controller::set_manual_direction(bool forward) {
    if (forward != m_fwd_move) set_forward(forward);
    m_manual_direction = true;
}

// Motion

void base_movement_controller::event_update() {
    if (m_disabled || m_pause) return;
    // Without "mtime" the speed is infinite, so the first frame overshoots and reach_end() puts
    // the distance at the end. An "mdist" of 200 and an "mtime" of 2 give 100 a second.
    const double speed = m_keys.move_time > 0 ? m_keys.move_dist / m_keys.move_time : HUGE_VAL;
    const double step = FRAME_TIME * speed;
    if (m_auto_aiming) return aim(step);
    m_dist += m_fwd_move ? step : -step;
    if (m_fwd_move ? m_dist >= m_keys.move_dist : m_dist <= 0) return reach_end();
    drive();
    if (m_keys.actions_cnt > 0) run_to_next_stop();
}

void base_movement_controller::aim(double step) {
    const vec2 tracked = m_tracked_object ? m_tracked_object->get_body_pos() : vec2{};
    if (const auto way = object_tracking(tracked)) {
        if (std::abs(*way) <= step) {
            // Or it would coast through the whole stop at the speed of its last step.
            m_target->reset_vel_force();
            return begin_action_stop();
        }
        m_dist = std::clamp(m_dist + std::copysign(step, *way), 0.0, m_keys.move_dist);
    }
    drive();
}

void base_movement_controller::reach_end() {
    // Kept aside because count_pass() may turn the direction round, while the action points below
    // belong to the end just reached.
    const bool far_end = m_fwd_move;
    m_dist = far_end ? m_keys.move_dist : 0;
    count_pass();
    drive();
    // Stopping here costs the body the last step of the pass, which must not be its only one.
    if (m_keys.move_time <= FRAME_TIME) take_step_now(*m_target);
    // drive() has given the body a motion again, perhaps after count_pass() switched the
    // controller off. Left alone, it would carry the body past the end.
    m_target->reset_vel_force();
    if (m_keys.action_points_flag & (far_end ? ACTION_POINT_A : ACTION_POINT_B)) {
        begin_action_stop();
    }
    // The motion listener of a controller that returns when off keeps running, so this flag is
    // what rests it at the start until the next switch.
    if (!far_end && returns_when_off()) m_disabled = true;
}

// With "iters" 2 the count drops to 1 at the far end, which turns it, and to 0 at the start, which
// switches it off. With 1 the first arrival changes nothing; the next frame arrives again, finds
// the count at 0 and switches off. A count that begins at zero or below sets no end.
void base_movement_controller::count_pass() {
    const bool last = m_curr_iters > 0 && --m_curr_iters == 0;
    if (m_keys.auto_return) return;
    if (m_keys.iterations_cnt == 1) {
        // A single pass stays at its end for one more frame.
        if (!last) switch_off(nullptr);
    } else if (last) {
        switch_off(nullptr);
    } else {
        set_forward(!m_fwd_move);
    }
}

void base_movement_controller::run_to_next_stop() {
    // Three stops in a pass of 8 seconds come at 2, 4 and 6. The remainder is carried over below,
    // so that late frames do not add up.
    const double between_stops = m_keys.move_time / (m_keys.actions_cnt + 1.0);
    m_actions_timer += FRAME_TIME;
    if (m_actions_timer < between_stops) return;
    m_actions_timer -= between_stops;
    m_target->reset_vel_force();
    begin_action_stop();
}

// At 100 of 200, smoothing gives about 141 on the way out and 59 on the way back. Both formulas
// agree at 0 and at 200, so a turn there makes no jump. The division does not meet a zero
// distance, because switch_on() refuses one.
void base_movement_controller::drive() {
    const double whole = m_keys.move_dist;
    if (!m_keys.smoothing) return update_target(m_dist);
    update_target(whole *
                  (m_fwd_move ? ease_out(m_dist / whole) : 1 - ease_out((whole - m_dist) / whole)));
}

// Action stops. The state is always set first, because the driven object may answer at once.

void base_movement_controller::begin_action_stop() {
    m_disabled = true;
    m_state = STATE_PRE_PAUSE;
    m_state_timer = m_keys.pre_prepare_delay;
    tell(CONST_ACTION_IDLE);
    m_on_action_stop.listen(display::stage::get_instance()->on_frame);
}

void base_movement_controller::event_prepare_action() {
    // In STATE_WAIT the countdown rests until the object answers, and in STATE_MOVE it leaves
    // alone a stop that switch_on() has cut short. A pause of 0 ends on the first frame.
    const bool timed = m_state == STATE_PRE_PAUSE || m_state == STATE_POST_PAUSE;
    if (m_pause || !timed || (m_state_timer -= FRAME_TIME) > 0) return;
    if (m_state == STATE_PRE_PAUSE) {
        m_state = STATE_WAIT;
        tell(CONST_ACTION_PREPARE);
    } else {
        m_state = STATE_MOVE;
        m_disabled = false;
        m_on_action_stop.stop();
        // After the last pass nothing moves, and an obstacle would rumble on for good.
        if (m_on_motion.listening()) tell(CONST_ACTION_MOVE);
    }
}

void base_movement_controller::end_action() {
    m_state = STATE_POST_PAUSE;
    m_state_timer = m_keys.post_action_delay;
    tell(CONST_ACTION_IDLE);
}

// The two kinds

void movement_cntrl_linear::prepare() {
    base_movement_controller::prepare();
    if (target()) m_start = target()->get_body_pos();
}

void movement_cntrl_linear::update_target(double distance) {
    target()->update_kinematic_data(FRAME_TIME, m_start + direction() * distance, std::nullopt);
}

// Projects the way to the point onto the direction, with a sign: on an upward path a point 30
// above gives 30, one 30 below -30. A slanted path gives nothing.
std::optional<double> movement_cntrl_linear::object_tracking(vec2 tracked) const {
    if (direction().x != 0 && direction().y != 0) return std::nullopt;
    const vec2 way = tracked - target()->get_body_pos();
    return way.x * direction().x + way.y * direction().y;
}

void movement_cntrl_rotate::prepare() {
    base_movement_controller::prepare();
    if (!target()) return;
    // Set back so that the authored angle falls on the initial distance: with an angle of 30, a
    // distance of 10 and x of 1 the start is 20, and 20 + 10 gives 30.
    m_start_angle = target()->get_initial_angle() - direction().x * initial_distance();
    if (auto* anim = dynamic_cast<animation*>(target()->get_visual().get())) {
        anim->smoothFrameBitmap = true;
    }
}

void movement_cntrl_rotate::update_target(double distance) {
    const double angle = m_start_angle + direction().x * distance;
    target()->update_kinematic_data(FRAME_TIME, std::nullopt, angle);
}

std::optional<double> movement_cntrl_rotate::object_tracking(vec2 tracked) const {
    if (direction().y != 0) return std::nullopt;
    const vec2 way = tracked - target()->get_body_pos();
    return (to_degrees(std::atan2(way.y, way.x)) - target()->get_angle()) * direction().x;
}

}  // namespace korvath

#pragma once

#include "scn/base_phys_object.h"
#include "scn/placed_item.h"

namespace korvath {

/// Drives the physics object that is its target to and fro, on every displayed frame while it is
/// switched on. At an action stop it holds this exchange with the object, and waits for the
/// answers:
///
///     IDLE, a pause, PREPARE (PREPARE_FINISHED), ACTION (ACTION_FINISHED), IDLE, a pause, MOVE
class base_movement_controller : public base_active_object {
public:
    explicit base_movement_controller(const placed_item& item);

    void destroy() override;
    void prepare() override;
    void reset() override;
    void set_action(int action, int value = scene_consts::NO_VALUE) override;
    void freeze(bool reset_motion = true, bool stop_anim = true) override;

    /// While aiming it follows the driven object's own target, and stops to act when they line up.
    void set_auto_aiming_mode(bool on);

protected:
    /// Sends the driven object to that distance along the path, within one step.
    virtual void update_target(double distance) = 0;
    /// How far along the path the point lies from the driven object; nothing if it cannot aim.
    virtual std::optional<double> object_tracking(vec2 tracked) const = 0;

    base_phys_object* target() const { return m_target; }
    vec2 direction() const { return m_dir; }
    double initial_distance() const { return m_keys.init_dist; }

private:
    enum state { STATE_MOVE, STATE_PRE_PAUSE, STATE_WAIT, STATE_POST_PAUSE };
    /// The ends of the path at which it may stop to act.
    enum action_point : unsigned { ACTION_POINT_A = 1, ACTION_POINT_B = 2 };

    /// The property string. Times are in seconds, distances in pixels or degrees.
    struct keys {
        explicit keys(std::string_view props);

        std::optional<vec2> direction;  // "mdir"; else the way that the driven object is turned.
        double move_time;               // "mtime", for one pass.
        double move_dist;               // "mdist"
        double init_dist;               // "idist", in percent of "mdist".
        double pre_prepare_delay;       // "prepause", in milliseconds.
        double post_action_delay;       // "postpause", in milliseconds.
        unsigned actions_cnt;           // "actscnt": stops along each pass.
        int iterations_cnt;             // "iters": passes for each activation; else endless.
        bool smoothing;                 // "smooth": slows down toward the end.
        bool auto_return;               // "ret": holds at the end instead of turning.
        bool auto_aiming;               // "aim"
        bool oriented;                  // "orient": tells the driven object of every turn.
        /// "acta" stops it at the far end, A; "actb" at the start, B.
        unsigned action_points_flag = 0;
    };

    void activate(bool flag, base_object* activator) override;
    void switch_on(base_object* activator);
    void switch_off(base_object* activator);
    void send_back();
    void set_forward(bool forward);
    void set_manual_direction(bool forward);
    bool returns_when_off() const { return m_keys.iterations_cnt == 1 && m_keys.auto_return; }

    void event_update();
    void aim(double step);
    void reach_end();
    void count_pass();
    void run_to_next_stop();
    void drive();

    void begin_action_stop();
    void event_prepare_action();
    void end_action();
    void tell(int action);

    keys m_keys;
    std::string m_cls;
    vec2 m_dir;
    base_phys_object* m_target = nullptr;
    base_phys_object* m_tracked_object = nullptr;

    double m_dist = 0;
    bool m_fwd_move = true;
    bool m_manual_direction = false;
    int m_curr_iters = 0;
    bool m_auto_aiming = false;
    bool m_disabled = false;  // At an action stop, or at rest after a return.
    bool m_pause = false;
    state m_state = STATE_MOVE;
    double m_state_timer = 0;
    double m_actions_timer = 0;  // Of motion since the last stop or turn.

    handler<> m_on_motion{this, &base_movement_controller::event_update};
    handler<> m_on_action_stop{this, &base_movement_controller::event_prepare_action};
};

/// Along a straight line from where the object was placed.
class movement_cntrl_linear final : public base_movement_controller {
public:
    using base_movement_controller::base_movement_controller;

    void prepare() override;

private:
    void update_target(double distance) override;
    std::optional<double> object_tracking(vec2 tracked) const override;

    vec2 m_start;
};

/// Through an angle. The object has its authored angle at the initial distance.
class movement_cntrl_rotate final : public base_movement_controller {
public:
    using base_movement_controller::base_movement_controller;

    void prepare() override;

private:
    void update_target(double distance) override;
    std::optional<double> object_tracking(vec2 tracked) const override;

    double m_start_angle = 0;
};

}  // namespace korvath

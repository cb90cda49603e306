#pragma once

#include "scn/base_object.h"
#include "scn/scene_utils.h"

namespace korvath {

/// Turns an activation message into `activate`, through the cycle that its keys describe: a
/// "delay", on, a period of "work", off, and with "loop" the same again. "auto" switches it on in
/// the first step after a reset. The timers run only for objects on the update list.
class base_active_object : public base_object {
public:
    explicit base_active_object(std::string_view props);

    /// Ignored while an earlier message from an activator is still pending.
    void start(bool flag, base_object* activator) override;
    void processing(double dt) override;
    void reset() override;

    /// What this object sends to its targets: true, unless it has the key "deact".
    bool get_activation_flag() const { return m_activation_flag; }
    /// "auto": it needs no message to be switched on.
    bool starts_itself() const { return m_auto_start; }
    /// Whether its keys ask for timers, which run only on the update list.
    bool keeps_time() const {
        return m_base_delay_time != 0 || m_base_work_time >= 0 || m_auto_start;
    }
    /// Both give false, and send nothing, when the object has no target.
    bool activate_targets(int value = scene_consts::NO_VALUE, const target_callback& cb = {});
    bool activate_targets_ex(bool flag, int value = scene_consts::NO_VALUE,
                             const target_callback& cb = {});

private:
    struct message {
        bool flag = false;
        base_object* activator = nullptr;
    };

    struct countdown {
        bool armed = false;
        double left = 0;

        void arm(double seconds) { *this = {true, seconds}; }
        bool runs_out(double dt) { return (left -= dt) <= 0; }
    };

    void deliver_pending();
    void begin_work();
    void end_work();

    double m_base_delay_time;
    double m_base_work_time;  // Negative without a work period.
    bool m_auto_start;
    bool m_activation_flag;
    bool m_loop;
    countdown m_delay;
    countdown m_work;
    message m_pending;
    message m_accepted;  // The latest one, which a loop repeats.
};

/// An object that the knight's strike can reach.
class base_game_object : public base_active_object {
public:
    using base_active_object::base_active_object;

    /// Whether the hit took effect.
    virtual bool hit(double /*damage*/ = 0) { return false; }
};

/// A relay: activates its own targets whenever it is switched on.
class base_timer final : public base_active_object {
public:
    using base_active_object::base_active_object;

private:
    void activate(bool flag, base_object* activator) override;
};

}  // namespace korvath

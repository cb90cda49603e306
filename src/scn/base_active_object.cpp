/*
 * Runs the on and off cycle of objects that react to messages. A message taken by start is
 * delivered at once or stays pending until processing has counted the delay down; delivery calls
 * the virtual activate, and then the work period begins. When that runs out, activate gets an off
 * message with a null activator.
 */
#include "scn/base_active_object.h"

#include "app/properties.h"

namespace korvath {

using game_utils::get_property;
using game_utils::has_property;

base_active_object::base_active_object(std::string_view props)
    : base_object(props),
      m_base_delay_time(get_property(props, "delay", 0)),
      m_base_work_time(get_property(props, "work", -1)),
      m_auto_start(has_property(props, "auto")),
      m_activation_flag(!has_property(props, "deact")),
      m_loop(has_property(props, "loop")) {}

void base_active_object::reset() {
    base_object::reset();
    // An automatic start arms a delay of zero seconds, so the first step delivers it without
    // waiting for the "delay" key.
    m_delay = {m_auto_start, 0};
    m_work = {};
    m_pending = m_accepted = {m_auto_start, nullptr};
}

void base_active_object::start(bool flag, base_object* activator) {
    if (m_pending.activator) return;
    m_pending = m_accepted = {flag, activator};
    if (flag && m_base_delay_time != 0) return m_delay.arm(m_base_delay_time);
    deliver_pending();
    if (flag) begin_work();
}

void base_active_object::processing(double dt) {
    update(dt);
    if (m_delay.armed) {
        if (!m_delay.runs_out(dt)) return;
        deliver_pending();
        m_delay.armed = false;
        begin_work();
    } else if (m_work.armed && m_work.runs_out(dt)) {
        end_work();
    }
}

void base_active_object::deliver_pending() {
    // The message stays pending for the call, so one that comes back round a ring of objects ends
    // here.
    activate(m_pending.flag, m_pending.activator);
    m_pending = {};
}

void base_active_object::begin_work() {
    // A work time of 0 still arms the countdown, which then runs out in a later step.
    if (m_base_work_time >= 0) m_work.arm(m_base_work_time);
}

void base_active_object::end_work() {
    m_work.armed = false;
    if (m_loop) {
        m_pending = m_accepted;
        // The work countdown stands still while the delay is armed: with a delay of 2 and a work
        // time of 3, the object is off for 2 seconds, then on for 3.
        if (m_base_delay_time != 0) m_delay.arm(m_base_delay_time);
        begin_work();
    }
    activate(false, nullptr);
}

bool base_active_object::activate_targets(int value, const target_callback& cb) {
    return activate_targets_ex(m_activation_flag, value, cb);
}

bool base_active_object::activate_targets_ex(bool flag, int value, const target_callback& cb) {
    return scene_utils::activate_targets(*this, flag, value, cb);
}

void base_timer::activate(bool flag, base_object*) {
    if (flag) activate_targets();
}

}  // namespace korvath

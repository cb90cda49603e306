#pragma once

#include <functional>
#include <optional>
#include <vector>

#include "platform/display/node.h"

namespace korvath {

/// Shows one object at a time as its child, holds it, hides it and detaches it; then goes on with
/// the object that was added last. A derived class gives the motion.
class base_tween : public display::node {
public:
    enum state { STATE_NONE, STATE_SHOW, STATE_WAIT, STATE_HIDE, STATE_INACTIVE };

    explicit base_tween(std::size_t capacity);

    /// Dropped when as many as the capacity are already waiting.
    void add_object(display::node_ptr object);
    /// Starts on a waiting object, unless one is active.
    void play();
    bool is_playing() const { return m_active_obj != nullptr; }
    /// The owner ends the wait with `STATE_HIDE`.
    void set_state(state next);
    /// Detaches the active object and forgets the waiting ones, without any callback.
    void reset();
    virtual void destroy() { reset(); }

protected:
    virtual void init_obj_before_play(display::node& object) = 0;
    /// One frame of the motion; gives the next state.
    virtual state update(display::node& object, state current, double dt) = 0;

    /// The clock of the current state; it restarts from 0 with every change of state.
    double m_timer = 0;

private:
    void event_enter_frame();

    std::vector<display::node_ptr> m_arr;
    std::size_t m_max_cnt;
    display::node_ptr m_active_obj;
    state m_state = STATE_NONE;
    unsigned m_resets = 0;  // Tells a step that a callback has reset the tween under it.
    handler<> m_on_frame{this, &base_tween::event_enter_frame};
};

struct pop_options {
    using callback = std::function<void(display::node&)>;

    /// Where the object is put; without it, it stays where it is.
    std::optional<vec2> position = std::nullopt;
    /// Showing and hiding each take 1 / `speed` seconds.
    double speed = 4;
    bool use_alpha = true;
    callback on_shown = nullptr;
    callback on_hidden = nullptr;
    std::size_t capacity = 1;
};

/// The pop: the object bounces up from nothing, and later shrinks away.
class obj_tween_simple final : public base_tween {
public:
    explicit obj_tween_simple(pop_options options = {});

    /// Also drops the callbacks.
    void destroy() override;

private:
    void init_obj_before_play(display::node& object) override;
    state update(display::node& object, state current, double dt) override;
    void pose(display::node& object, double progress) const;

    pop_options m_options;
};

}  // namespace korvath

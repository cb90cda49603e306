#pragma once

namespace korvath {

/// Something playable. A volume is a share (0 to 1) of the sound's own ceiling; a pan runs from
/// -1 (left) to 1 (right).
class isound {
public:
    static constexpr double KEEP_VOLUME = -1;
    /// Advice bits: the manager's `stop_all`, and its `pause_sound` and `pause_all`, pass it by.
    static constexpr unsigned CONST_ADVICE_DO_NOT_STOP = 1;
    static constexpr unsigned CONST_ADVICE_DO_NOT_PAUSE = 2;

    virtual ~isound() = default;

    /// From the beginning. Ignored while it is paused.
    virtual void play(double pan, double volume = KEEP_VOLUME) = 0;
    /// Also puts the volume back to the ceiling.
    virtual void stop() = 0;
    /// Resuming is centred and at the ceiling.
    virtual void pause(bool on, bool from_start = false) = 0;

    /// A paused sound is still playing.
    virtual bool is_playing() const = 0;
    virtual bool is_paused() const = 0;
    virtual bool is_looped() const = 0;
    virtual bool is_effect() const = 0;
    /// True from a successful start until `stop`.
    virtual bool get_active_state() const = 0;

    /// The sound that a caller may keep and steer; null when none is free.
    virtual isound* get_sound() = 0;
    // These three only affect a sound that is playing.
    virtual void volume(double share) = 0;
    virtual void set_params(double volume, double pan) = 0;
    virtual void set_panorama(double pan) = 0;

    unsigned get_advice() const { return m_advice; }
    void set_advice(unsigned bits) { m_advice |= bits; }
    void reset_advice(unsigned bits) { m_advice &= ~bits; }

private:
    unsigned m_advice = 0;
};

}  // namespace korvath

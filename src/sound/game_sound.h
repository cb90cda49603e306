/*
 * Declares the sounds that the manager plays: a single sound on its own channel, its music
 * variant, and a cache of copies. Callers use all of them through `isound`, and `get_sound` tells
 * them which object to steer. The single sound returns itself even while busy, whereas the cache
 * returns an idle copy or null.
 */
#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "platform/audio/mixer.h"
#include "sound/isound.h"

namespace korvath {

/// An effect on one channel: playing it again restarts it.
class game_sound : public isound {
public:
    game_sound(std::string_view cls, bool looped);

    void play(double pan, double volume = KEEP_VOLUME) override;
    void stop() override;
    void pause(bool on, bool from_start = false) override;

    bool is_playing() const override { return m_playing; }
    bool is_paused() const override { return m_paused; }
    bool is_looped() const override { return m_looped; }
    bool is_effect() const override { return true; }
    bool get_active_state() const override { return m_playing; }

    isound* get_sound() override { return this; }
    void volume(double share) override;
    void set_params(double volume, double pan) override;
    void set_panorama(double pan) override;

protected:
    // Lets a subclass set another ceiling than that for effects.
    game_sound(std::string_view cls, bool looped, double max_volume);

private:
    bool start(double position_ms, double abs_volume, double pan);
    void resume(double position_ms);

    // Held by reference, so the loaded sound must outlive this object.
    const audio::sound& m_sound;
    audio::channel m_snd_channel;
    bool m_playing = false;
    // True only while `m_playing` is also true: a pause needs a playing sound, and `stop` clears
    // both.
    bool m_paused = false;
    // In milliseconds; it has a meaning only during a pause.
    double m_pause_point = 0;
    bool m_looped;
    double m_max_volume;
    // The volume in use, already multiplied by the ceiling; `stop` sets it back to `m_max_volume`.
    double m_abs_volume;
    // Declared after the channel and therefore destroyed before it.
    handler<> m_on_end{this, &game_sound::stop};
};

// Looped, with a ceiling of its own. Not being an effect, it follows the manager's music switch
// and is not silenced on resuming when effects are off.
class game_music final : public game_sound {
public:
    explicit game_music(std::string_view cls);

    bool is_effect() const override { return false; }
};

/// Copies of one effect, so that it can overlap itself. When all are busy a request is dropped.
class game_sound_cache final : public isound {
public:
    game_sound_cache(std::string_view cls, bool looped, int count);

    void play(double pan, double volume = KEEP_VOLUME) override;
    void stop() override;
    void pause(bool on, bool from_start = false) override;

    bool is_playing() const override { return any(&isound::is_playing); }
    bool is_paused() const override { return any(&isound::is_paused); }
    bool is_looped() const override { return any(&isound::is_looped); }
    bool is_effect() const override { return any(&isound::is_effect); }
    bool get_active_state() const override { return any(&isound::get_active_state); }

    /// The first idle copy.
    isound* get_sound() override;
    void volume(double share) override;
    // Only a single copy can be steered.
    void set_params(double, double) override {}
    void set_panorama(double) override {}

private:
    bool any(bool (isound::*holds)() const) const;

    // Filled in the constructor and never resized, so a pointer from `get_sound` stays valid as
    // long as the cache lives.
    std::vector<std::unique_ptr<isound>> m_cache;
};

}  // namespace korvath

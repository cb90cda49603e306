#pragma once

#include <memory>
#include <vector>

#include "platform/base/singleton.h"
#include "sound/isound.h"
#include "sound/sound_ids.h"

namespace korvath {

/// The sound table and the two switches. An id that is not in the table is ignored.
class sound_manager : public singleton<sound_manager> {
public:
    /// For a screen x: the sound comes from nowhere in particular.
    static constexpr double CENTERED = -1;

    explicit sound_manager(double frame_width) : m_frame_width(frame_width) {}

    /// Its id is its place in the table.
    void add(std::unique_ptr<isound> sound);
    /// The sound to keep and steer, which lives as long as the manager; null when none is free.
    isound* get_sound(sound_id id);

    /// `x` is where on the screen it comes from. While effects are off it plays in silence.
    void play_sfx(sound_id id, double x, double volume = isound::KEEP_VOLUME);
    /// `sound` may be null.
    void play_sfx_object(isound* sound, double x, double volume = isound::KEEP_VOLUME);
    double get_panorama_value(double x) const;
    /// While music is off the track waits, paused, at its beginning.
    void play_music(sound_id id);

    void stop_sound(sound_id id);
    void stop_all();
    /// These two leave alone what is switched off.
    void pause_sound(bool on, sound_id id);
    void pause_all(bool on);
    void stop_looped_effects();
    void pause_looped_effects(bool on);

    void enable_sfx(bool on);
    /// Switched on again, a track starts from its beginning.
    void enable_music(bool on);
    bool sfx_enabled() const { return m_enable_effects; }

    /// Stops everything and empties the table.
    void destroy();

private:
    isound* find(sound_id id) const;

    bool m_enable_effects = true;
    bool m_enable_music = true;
    std::vector<std::unique_ptr<isound>> m_sound_arr;
    double m_frame_width;
};

namespace common {
/// A manager that holds all the game's sounds.
std::unique_ptr<sound_manager> init_sounds();
}  // namespace common

namespace game_utils {
void play_sfx_centered(sound_id id);
}

}  // namespace korvath

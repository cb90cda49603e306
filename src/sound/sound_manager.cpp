/*
 * Owns the game's sounds and addresses them by id, which is their index in the list. Requests look
 * the id up with `find`, and an id past the end is ignored. The two switches work differently:
 * effects that are off still run, but at volume zero, while music that is off is held paused.
 */
#include "sound/sound_manager.h"

namespace korvath {
namespace {

bool is_looping_effect(const isound& sound) {
    return sound.is_effect() && sound.is_looped() && sound.is_playing();
}

}  // namespace

// The order of the calls fixes the ids: the first sound added gets 0.
void sound_manager::add(std::unique_ptr<isound> sound) {
    m_sound_arr.push_back(std::move(sound));
}

isound* sound_manager::get_sound(sound_id id) {
    isound* entry = find(id);
    return entry ? entry->get_sound() : nullptr;
}

void sound_manager::play_sfx(sound_id id, double x, double volume) {
    play_sfx_object(find(id), x, volume);
}

void sound_manager::play_sfx_object(isound* sound, double x, double volume) {
    // A muted effect is started all the same, so that a loop can be heard once `enable_sfx` raises
    // its volume.
    if (sound) sound->play(get_panorama_value(x), m_enable_effects ? volume : 0);
}

double sound_manager::get_panorama_value(double x) const {
    // A negative x means centred. In a frame 800 wide, x = 600 gives 0.5, and the edges give -1
    // and 1.
    return x < 0 ? 0 : x / m_frame_width * 2 - 1;
}

void sound_manager::play_music(sound_id id) {
    isound* track = find(id);
    if (!track) return;
    track->play(0);
    // Started and then paused, the track counts as active, which `enable_music` needs in order to
    // find it later.
    if (!m_enable_music) track->pause(true);
}

void sound_manager::stop_sound(sound_id id) {
    if (isound* sound = find(id)) sound->stop();
}

void sound_manager::stop_all() {
    for (const auto& sound : m_sound_arr) {
        if (!(sound->get_advice() & isound::CONST_ADVICE_DO_NOT_STOP)) sound->stop();
    }
}

void sound_manager::pause_sound(bool on, sound_id id) {
    isound* sound = find(id);
    if (!sound || (sound->get_advice() & isound::CONST_ADVICE_DO_NOT_PAUSE)) return;
    // A kind that is switched off is skipped; otherwise `pause_all(false)` would bring back music
    // that the player has turned off.
    if (sound->is_effect() ? m_enable_effects : m_enable_music) sound->pause(on);
}

void sound_manager::pause_all(bool on) {
    for (sound_id id = 0; id < m_sound_arr.size(); ++id) pause_sound(on, id);
}

void sound_manager::stop_looped_effects() {
    for (const auto& sound : m_sound_arr) {
        if (is_looping_effect(*sound)) sound->stop();
    }
}

void sound_manager::pause_looped_effects(bool on) {
    for (const auto& sound : m_sound_arr) {
        // Paused loops still count as playing, so the same test finds them again for resuming.
        if (is_looping_effect(*sound)) sound->pause(on);
    }
}

void sound_manager::enable_sfx(bool on) {
    m_enable_effects = on;
    for (const auto& sound : m_sound_arr) {
        // Switching on sets the full ceiling, not the volume from before.
        if (sound->is_effect()) sound->volume(on ? 1 : 0);
    }
}

void sound_manager::enable_music(bool on) {
    m_enable_music = on;
    for (const auto& sound : m_sound_arr) {
        if (!sound->is_effect() && sound->get_active_state()) {
            sound->pause(!on, /*from_start=*/true);
        }
    }
}

void sound_manager::destroy() {
    m_sound_arr.clear();
    release_instance();
}

isound* sound_manager::find(sound_id id) const {
    return id < m_sound_arr.size() ? m_sound_arr[id].get() : nullptr;
}

void game_utils::play_sfx_centered(sound_id id) {
    sound_manager::get_instance()->play_sfx(id, sound_manager::CENTERED);
}

}  // namespace korvath

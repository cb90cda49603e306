/*
 * Plays a loaded sound on a channel of its own and tracks whether it is playing or paused. Every
 * beginning, fresh or resumed, goes through `start`, and every end through `stop`, which also runs
 * when the channel reports that it has finished. The cache holds several such sounds and passes
 * requests to an idle one, or to all of them.
 */
#include "sound/game_sound.h"

#include <algorithm>

#include "sound/sound_manager.h"

namespace korvath {
namespace {

bool effects_on() {
    return sound_manager::get_instance()->sfx_enabled();
}

}  // namespace

game_sound::game_sound(std::string_view cls, bool looped)
    : game_sound(cls, looped, common::CONST_SFX_MAX_VOLUME) {}

game_sound::game_sound(std::string_view cls, bool looped, double max_volume)
    : m_sound(audio::mixer::get_instance()->load(cls)),
      m_looped(looped),
      m_max_volume(max_volume),
      m_abs_volume(max_volume) {
    // Without this, a sound that ran out by itself would still count as playing, and its cache
    // copy would never become idle again.
    m_on_end.listen(m_snd_channel.on_end);
}

void game_sound::play(double pan, double volume) {
    if (m_paused) return;
    // A negative volume keeps the current one. Otherwise it is a share of the ceiling: 0.5 with a
    // ceiling of 0.8 plays at 0.4.
    m_playing = start(0, volume >= 0 ? volume * m_max_volume : m_abs_volume, pan);
}

void game_sound::stop() {
    m_snd_channel.stop();
    m_playing = m_paused = false;
    m_abs_volume = m_max_volume;
}

void game_sound::pause(bool on, bool from_start) {
    // A repeated pause must not get through, or it would overwrite the pause point.
    if (!m_playing || on == m_paused) return;
    m_paused = on;
    if (on) {
        // Read before the channel is stopped, while it still has the position.
        m_pause_point = m_snd_channel.position_ms();
        m_snd_channel.stop();
    } else {
        resume(from_start ? 0 : m_pause_point);
    }
}

void game_sound::volume(double share) {
    if (!m_playing) return;
    m_abs_volume = share * m_max_volume;
    m_snd_channel.set_volume(m_abs_volume);
}

void game_sound::set_params(double volume, double pan) {
    if (!m_paused) this->volume(effects_on() ? volume : 0);
    set_panorama(pan);
}

void game_sound::set_panorama(double pan) {
    m_snd_channel.set_pan(pan);
}

bool game_sound::start(double position_ms, double abs_volume, double pan) {
    if (!m_snd_channel.play(m_sound, {position_ms, abs_volume, pan, m_looped})) return false;
    m_abs_volume = abs_volume;
    return true;
}

// An effect resumed while effects are off runs on silently. If the channel refuses, `stop` clears
// the playing flag that the pause had kept.
void game_sound::resume(double position_ms) {
    const bool silenced = is_effect() && !effects_on();
    if (!start(position_ms, silenced ? 0 : m_max_volume, 0)) stop();
}

game_music::game_music(std::string_view cls)
    : game_sound(cls, /*looped=*/true, common::CONST_MUSIC_MAX_VOLUME) {}

game_sound_cache::game_sound_cache(std::string_view cls, bool looped, int count) {
    for (int i = 0; i < count; ++i) m_cache.push_back(std::make_unique<game_sound>(cls, looped));
}

void game_sound_cache::play(double pan, double volume) {
    if (isound* idle = get_sound()) idle->play(pan, volume);
}

void game_sound_cache::stop() {
    for (const auto& copy : m_cache) copy->stop();
}

void game_sound_cache::pause(bool on, bool from_start) {
    for (const auto& copy : m_cache) copy->pause(on, from_start);
}

// A paused copy still counts as playing, so it is not handed out and keeps its pause point.
isound* game_sound_cache::get_sound() {
    const auto idle = std::ranges::find_if_not(m_cache, &isound::is_playing);
    return idle == m_cache.end() ? nullptr : idle->get();
}

void game_sound_cache::volume(double share) {
    for (const auto& copy : m_cache) copy->volume(share);
}

bool game_sound_cache::any(bool (isound::*holds)() const) const {
    return std::ranges::any_of(m_cache, holds);
}

}  // namespace korvath

/*
 * Mixes a fixed set of voices into interleaved stereo. A channel claims a free voice on the game's
 * thread; the device's thread copies that voice under the lock, decodes and resamples it through a
 * stream without the lock, then locks again to move its position on. A voice that runs out is only
 * marked as ended and stays taken until its channel is stopped, by its user or by deliver_ends,
 * which then raises the event. The start number tells a stream whether its voice has since been
 * started anew.
 */
#include "platform/audio/mixer.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/decoder.h"
#include "platform/base/error.h"
#include "platform/base/files.h"

namespace korvath::audio {
namespace {

/// Panning turns the far side down and leaves the near side as it is.
stereo_sample gains_of(const playback& state) {
    // With volume 0.8 and pan 0.5, the left side gets 0.8 * 0.5 = 0.4 and the right side keeps
    // 0.8.
    const double volume = std::clamp(state.volume, 0.0, 1.0);
    const double pan = std::clamp(state.pan, -1.0, 1.0);
    return {static_cast<float>(volume * std::min(1.0, 1 - pan)),
            static_cast<float>(volume * std::min(1.0, 1 + pan))};
}

/// True when the sound has run out.
bool move_on(playback& state, double length_ms, double elapsed_ms) {
    state.position_ms += elapsed_ms;
    if (state.position_ms < length_ms) return false;
    // At a length of 1000 ms, 990 + 25 becomes 15 for a looped sound and 1000 for one that is not.
    state.position_ms = state.looped ? std::fmod(state.position_ms, length_ms) : length_ms;
    return !state.looped;
}

}  // namespace

/// One start of a voice as the device hears it, resampled to the mixer's rate.
class mixer::stream {
public:
    explicit stream(const voice& from)
        : m_decoder(from.source->ogg),
          m_start(from.start),
          m_looped(from.state.looped),
          m_step(m_decoder.rate() / SAMPLE_RATE) {
        // A start in the middle of the wave fades in.
        if (from.state.position_ms > 0) {
            m_decoder.seek(from.state.position_ms);
        } else {
            m_gains = gains_of(from.state);
        }
    }

    std::uint64_t start() const { return m_start; }

    /// The gains glide to their new values over the block, because a jump would click.
    void add_to(std::span<float> samples, stereo_sample gains) {
        for (std::size_t i = 0; i + 1 < samples.size(); i += 2) {
            // A 22050 Hz file has a step of 0.5, so each decoded sample lasts two frames; at 88200
            // Hz the step is 2 and two samples are pulled per frame.
            for (; m_phase >= 1; m_phase -= 1) pull();
            const float along = static_cast<float>(i) / static_cast<float>(samples.size());
            for (const int side : {0, 1}) {
                samples[i + side] +=
                    std::lerp(m_before[side], m_after[side], static_cast<float>(m_phase)) *
                    std::lerp(m_gains[side], gains[side], along);
            }
            m_phase += m_step;
        }
        m_gains = gains;
    }

private:
    void pull() {
        m_before = m_after;
        // A looped sound wraps within a single pull, so no silent sample slips in between; one
        // that has run out yields zeros.
        if (m_decoder.next(m_after)) return;
        if (m_looped) m_decoder.seek(0);
        if (!m_looped || !m_decoder.next(m_after)) m_after = {};
    }

    // Must stay ahead of m_step, which is initialised from the decoder's rate: members are
    // initialised in declaration order.
    decoder m_decoder;
    std::uint64_t m_start;
    bool m_looped;
    double m_step;
    double m_phase = 2;  // Between the two samples; 2 pulls the first pair.
    stereo_sample m_before{};
    stereo_sample m_after{};
    stereo_sample m_gains{};
};

bool channel::play(const sound& source, const playback& how) {
    // Has to precede the lock, because stop takes the same mutex and that is not recursive. It
    // also frees this channel's own voice, so a restart finds one even when the others are taken.
    stop();
    mixer& output = *mixer::get_instance();
    const std::lock_guard lock(output.m_mutex);
    const auto free = std::ranges::find(output.m_voices, nullptr, &mixer::voice::owner);
    if (free == output.m_voices.end()) return false;
    *free = {.owner = this, .source = &source, .state = how, .start = free->start + 1};
    m_mixer = &output;
    m_voice = free - output.m_voices.begin();
    return true;
}

void channel::stop() {
    if (!playing()) return;
    const std::lock_guard lock(m_mixer->m_mutex);
    // Only the owner is cleared: the next play counts on from the old start number, and the
    // device's thread fades out and frees the stream at its next block.
    m_mixer->m_voices[m_voice].owner = nullptr;
    m_mixer = nullptr;
}

double channel::position_ms() const {
    return playing() ? m_mixer->snapshot(m_voice).state.position_ms : 0;
}

void channel::set_volume(double volume) {
    if (!playing()) return;
    const std::lock_guard lock(m_mixer->m_mutex);
    m_mixer->m_voices[m_voice].state.volume = volume;
}

void channel::set_pan(double pan) {
    if (!playing()) return;
    const std::lock_guard lock(m_mixer->m_mutex);
    m_mixer->m_voices[m_voice].state.pan = pan;
}

mixer::mixer(std::filesystem::path sounds_folder, std::size_t voice_count)
    : m_folder(std::move(sounds_folder)), m_voices(voice_count), m_streams(voice_count) {}

mixer::~mixer() {
    for (const voice& each : m_voices) {
        if (each.owner) each.owner->stop();
    }
}

const sound& mixer::load(std::string_view class_name) {
    if (const auto known = m_sounds.find(class_name); known != m_sounds.end()) return known->second;
    const std::string name(class_name);
    const auto path = m_folder / (name + ".ogg");
    auto ogg = read_file(path);
    if (!ogg) throw fatal_error(path.string() + ": cannot read the sound");
    decoder probe(*ogg);
    const double length_ms = probe.valid() ? probe.length_ms() : 0;
    if (length_ms <= 0) throw fatal_error(path.string() + ": not an Ogg Vorbis sound");
    // References to map elements survive later insertions, so the source pointers held by voices
    // stay good as more sounds load.
    return m_sounds[name] = {name, std::move(*ogg), length_ms};
}

void mixer::render(std::span<float> samples) {
    std::ranges::fill(samples, 0.0f);
    for (std::size_t i = 0; i < m_voices.size(); ++i) render_voice(i, samples);
    for (float& sample : samples) sample = std::clamp(sample, -1.0f, 1.0f);
}

void mixer::render_voice(std::size_t index, std::span<float> samples) {
    const voice wanted = snapshot(index);
    const bool audible = wanted.owner && !wanted.ended;
    auto& current = m_streams[index];
    // An outdated stream glides to silence over this block, and its successor may begin within the
    // same block.
    if (current && (!audible || current->start() != wanted.start)) {
        current->add_to(samples, {0, 0});
        current.reset();
    }
    if (!audible) return;
    if (!current) current = std::make_unique<stream>(wanted);
    current->add_to(samples, gains_of(wanted.state));

    const std::lock_guard lock(m_mutex);
    // The voice may have been restarted while the lock was open for decoding; time rendered for
    // the old start must not move the new one.
    if (voice& now = m_voices[index]; now.start == wanted.start) {
        const double rendered_ms = 1000.0 * (samples.size() / 2) / SAMPLE_RATE;
        now.ended = move_on(now.state, now.source->length_ms, rendered_ms);
    }
}

void mixer::advance(double seconds) {
    const std::lock_guard lock(m_mutex);
    for (voice& each : m_voices) {
        if (each.owner) each.ended = move_on(each.state, each.source->length_ms, seconds * 1000);
    }
}

void mixer::deliver_ends() {
    // A handler may stop or start any channel, so each voice is looked at afresh.
    for (std::size_t i = 0; i < m_voices.size(); ++i) {
        if (!m_voices[i].owner || !snapshot(i).ended) continue;
        channel& ended = *m_voices[i].owner;
        // No lock is held here, since handlers may call play or stop, which take it. Stopping
        // before the event lets a handler restart the channel without the new sound being cut off.
        ended.stop();
        ended.on_end.emit();
    }
}

std::vector<mixer::heard> mixer::playing() const {
    const std::lock_guard lock(m_mutex);
    std::vector<heard> all;
    for (const voice& each : m_voices) {
        if (each.owner) all.push_back({each.state, each.source->name});
    }
    return all;
}

mixer::voice mixer::snapshot(std::size_t index) const {
    const std::lock_guard lock(m_mutex);
    return m_voices[index];
}

}  // namespace korvath::audio

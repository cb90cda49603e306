#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/events.h"
#include "platform/base/singleton.h"

namespace korvath::audio {

/// A sound of the library. It stays compressed and is decoded while it is heard.
struct sound {
    std::string name;
    std::string ogg;
    double length_ms = 0;
};

struct playback {
    double position_ms = 0;
    double volume = 1;  ///< 0 to 1.
    double pan = 0;     ///< -1 (left) to 1 (right).
    /// Starts over without a gap, for ever: the channel never reports an end.
    bool looped = false;
};

/// Plays one sound at a time. It is a member of its owner and falls silent with it.
class channel {
public:
    channel() = default;
    ~channel() { stop(); }

    /// The sound has played to its end. Raised between frames, and never after `stop()`.
    /// A handler may stop or restart the channel, but not destroy it.
    event<> on_end;

    /// Replaces what was playing. Refused (false) when all the mixer's voices are taken.
    bool play(const sound& source, const playback& how = {});
    void stop();
    /// True from a successful `play` until `stop` or the notice of its end.
    bool playing() const { return m_mixer != nullptr; }

    /// These three give 0 or do nothing unless the channel is playing.
    double position_ms() const;
    void set_volume(double volume);
    void set_pan(double pan);

private:
    friend class mixer;
    class mixer* m_mixer = nullptr;
    std::size_t m_voice = 0;
};

/// The sounds and the voices that play them. The host moves time on, either with `render` from
/// the audio device's thread or, in silence, with `advance`; all else is for the game's thread.
class mixer : public singleton<mixer> {
public:
    static constexpr int SAMPLE_RATE = 44100;

    explicit mixer(std::filesystem::path sounds_folder, std::size_t voice_count = 32);
    ~mixer();

    /// The sound of a class such as "snd_thunder". Throws `fatal_error` if missing or malformed.
    const sound& load(std::string_view class_name);

    /// Fills `samples` with interleaved stereo.
    void render(std::span<float> samples);
    /// Lets time pass without decoding anything.
    void advance(double seconds);
    /// Raises `on_end` of the channels that have run out.
    void deliver_ends();

    struct heard : playback {
        std::string_view name;
    };
    /// What is playing at this moment.
    std::vector<heard> playing() const;

private:
    friend class channel;

    struct voice {
        channel* owner = nullptr;
        const sound* source = nullptr;
        playback state;
        /// Tells one start from the next, for the device's thread.
        std::uint64_t start = 0;
        bool ended = false;
    };
    class stream;

    voice snapshot(std::size_t index) const;
    void render_voice(std::size_t index, std::span<float> samples);

    std::filesystem::path m_folder;
    std::map<std::string, sound, std::less<>> m_sounds;
    mutable std::mutex m_mutex;  // Guards m_voices; never held while decoding.
    std::vector<voice> m_voices;
    std::vector<std::unique_ptr<stream>> m_streams;  // One for each voice; only `render` uses them.
};

}  // namespace korvath::audio

#pragma once

#include <array>
#include <cstddef>
#include <span>

#define OV_EXCLUDE_STATIC_CALLBACKS
#include <vorbis/vorbisfile.h>

namespace korvath::audio {

using stereo_sample = std::array<float, 2>;

/// Reads Ogg Vorbis from memory that outlives it, as stereo at the file's own rate.
class decoder {
public:
    explicit decoder(std::span<const char> ogg);
    ~decoder();
    decoder(const decoder&) = delete;
    decoder& operator=(const decoder&) = delete;

    /// Nothing else may be called unless this is true.
    bool valid() const { return m_valid; }
    double rate() { return ov_info(&m_file, -1)->rate; }
    double length_ms() { return ov_time_total(&m_file, -1) * 1000; }
    void seek(double position_ms);
    /// False at the end.
    bool next(stereo_sample& sample);

private:
    static std::size_t read_bytes(void* to, std::size_t size, std::size_t count, void* self);
    static int seek_bytes(void* self, ogg_int64_t offset, int whence);
    static long tell_bytes(void* self);

    std::span<const char> m_ogg;
    std::size_t m_offset = 0;
    OggVorbis_File m_file{};
    bool m_valid = false;
    std::span<const float> m_left;  // What remains of the last decoded block.
    std::span<const float> m_right;
};

}  // namespace korvath::audio

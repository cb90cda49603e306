/*
 * Decodes Ogg Vorbis data from memory, one stereo sample per call. The library pulls its input
 * through the three callbacks, which share m_offset, and next() hands out each decoded block
 * before asking for another.
 */
#include "platform/audio/decoder.h"

#include <algorithm>
#include <cstdio>

namespace korvath::audio {

decoder::decoder(std::span<const char> ogg) : m_ogg(ogg) {
    // The library keeps this pointer for its callbacks, so an open decoder must stay at its
    // address. There is no close callback, as no file is opened.
    const ov_callbacks source{read_bytes, seek_bytes, nullptr, tell_bytes};
    m_valid = ov_open_callbacks(this, &m_file, nullptr, 0, source) == 0;
}

decoder::~decoder() {
    if (m_valid) ov_clear(&m_file);
}

void decoder::seek(double position_ms) {
    // Emptying the block makes next() decode from the new position.
    m_left = m_right = {};
    ov_time_seek(&m_file, std::max(0.0, std::min(position_ms, length_ms() - 0.05)) / 1000);
}

bool decoder::next(stereo_sample& sample) {
    if (m_left.empty()) {
        float** channels = nullptr;
        const long count = ov_read_float(&m_file, &channels, 1024, nullptr);
        // Zero means the end and a negative count an error; both end the sound.
        if (count <= 0) return false;
        // Mono data has only channel 0, which then serves both sides.
        const bool mono = ov_info(&m_file, -1)->channels == 1;
        m_left = {channels[0], static_cast<std::size_t>(count)};
        m_right = {channels[mono ? 0 : 1], static_cast<std::size_t>(count)};
    }
    sample = {m_left.front(), m_right.front()};
    m_left = m_left.subspan(1);
    m_right = m_right.subspan(1);
    return true;
}

std::size_t decoder::read_bytes(void* to, std::size_t size, std::size_t count, void* self) {
    auto& reader = *static_cast<decoder*>(self);
    // Only whole items are read: with 10 bytes left and a size of 4, at most 2.
    count = std::min(count, (reader.m_ogg.size() - reader.m_offset) / size);
    std::copy_n(reader.m_ogg.begin() + reader.m_offset, count * size, static_cast<char*>(to));
    reader.m_offset += count * size;
    return count;
}

int decoder::seek_bytes(void* self, ogg_int64_t offset, int whence) {
    auto& reader = *static_cast<decoder*>(self);
    if (whence == SEEK_CUR) offset += reader.m_offset;
    if (whence == SEEK_END) offset += reader.m_ogg.size();
    // The end itself is a valid position, which the library seeks to when it measures the data.
    if (offset < 0 || offset > std::ssize(reader.m_ogg)) return -1;
    reader.m_offset = offset;
    return 0;
}

long decoder::tell_bytes(void* self) {
    return static_cast<long>(static_cast<decoder*>(self)->m_offset);
}

}  // namespace korvath::audio

#pragma once

#include <vector>

#include "platform/base/geometry.h"

namespace korvath::host {

/// What opaque things hide of the screen: in each column of pixels, one run of rows. That is enough
/// for ground, walls and the foot of a background, and it never claims more than is hidden.
class cover_map {
public:
    explicit cover_map(vec2 screen_size) : m_columns(static_cast<std::size_t>(screen_size.x)) {}

    void clear() { std::ranges::fill(m_columns, run{}); }
    /// Boxes lie on the screen; one that is covered is of whole pixels.
    void cover(const rect& box);
    /// Boxes that make up what may be seen of `box`; valid until the next call.
    const std::vector<rect>& uncovered(const rect& box);

private:
    struct run {
        double top = 0;
        double bottom = 0;

        bool operator==(const run&) const = default;
    };

    std::vector<run> m_columns;
    std::vector<rect> m_pieces;
};

}  // namespace korvath::host

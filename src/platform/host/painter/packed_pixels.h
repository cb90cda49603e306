#pragma once

#include <vector>

#include "platform/display/picture.h"

namespace korvath::host {

/// A picture's pixels without its empty margins, compressed.
class packed_pixels {
public:
    /// Some rows of `padded()`. Taking a large picture band by band needs little memory.
    struct band {
        rect area;
        std::vector<char> compressed;

        void unpack(std::vector<std::uint32_t>& pixels) const;
    };

    /// The transparent border that `padded()` adds on every side, in pixels.
    static constexpr int BORDER = 1;

    explicit packed_pixels(const display::image& source);

    /// The part of the picture that is not transparent, in whole pixels; it may be empty.
    const rect& ink() const { return m_ink; }
    /// The largest box through which nothing shows; it may be empty.
    const rect& solid() const { return m_solid; }
    /// The ink inside a transparent border of one pixel, which keeps filtering from reaching a
    /// neighbour in the texture.
    rect padded() const { return m_ink.grown(BORDER, BORDER); }
    const std::vector<band>& bands() const { return m_bands; }

private:
    rect m_ink;
    rect m_solid;
    std::vector<band> m_bands;
};

}  // namespace korvath::host

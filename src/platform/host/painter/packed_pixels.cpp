/*
 * Reduces an image to two boxes and a list of compressed bands. The constructor first finds the
 * ink and the largest opaque rectangle, then cuts the bordered ink into strips of rows and
 * compresses each by itself. `unpack` restores one strip at a time into a buffer that the caller
 * may reuse.
 */
#include "platform/host/painter/packed_pixels.h"

#include <zstd.h>

#include <algorithm>

namespace korvath::host {
namespace {

constexpr double PIXELS_IN_A_BAND = 48 * 1024;

// Right and bottom are exclusive: a row with ink in columns 1 and 2 gives 1 and 3. Only a pixel
// that is zero in all its bits counts as empty.
rect ink_of(const display::image& source) {
    int left = source.width, right = 0, top = source.height, bottom = 0;
    for (int y = 0; y < source.height; ++y) {
        int first = 0, end = source.width;
        while (first < end && source.at(first, y) == 0) ++first;
        while (first < end && source.at(end - 1, y) == 0) --end;
        if (first == end) continue;
        left = std::min(left, first);
        right = std::max(right, end);
        top = std::min(top, y);
        bottom = y + 1;
    }
    // No row had any ink, so `left` and `top` still hold their starting values and must not be
    // used.
    if (bottom == 0) return {};
    return rect::between(vec2(left, top), vec2(right, bottom));
}

/// Row by row, the largest rectangle under the skyline of opaque pixels that stands on that row.
rect solid_of(const display::image& source) {
    rect best;
    std::vector<int> heights(source.width + 1), rising;
    for (int y = 0; y < source.height; ++y) {
        rising.clear();
        // The extra column at `source.width` always has height 0, which closes every rectangle
        // still open at the end of the row.
        for (int x = 0; x <= source.width; ++x) {
            const bool opaque = x < source.width && source.at(x, y) >> 24 == 0xFF;
            heights[x] = opaque ? heights[x] + 1 : 0;
            // `rising` holds columns of increasing height. Heights 2, 3, 1 close the 3 at column 2
            // with area 3, then the 2, which reaches back to column 0, with area 4.
            while (!rising.empty() && heights[rising.back()] >= heights[x]) {
                const int height = heights[rising.back()];
                rising.pop_back();
                const int left = rising.empty() ? 0 : rising.back() + 1;
                if ((x - left) * height <= best.width * best.height) continue;
                best = rect::between(vec2(left, y + 1 - height), vec2(x, y + 1));
            }
            rising.push_back(x);
        }
    }
    return best;
}

std::vector<char> compressed(const std::vector<std::uint32_t>& pixels) {
    const std::size_t bytes = pixels.size() * sizeof pixels[0];
    const std::size_t room = ZSTD_compressBound(bytes);
    const auto buffer = std::make_unique_for_overwrite<char[]>(room);
    const std::size_t size = ZSTD_compress(buffer.get(), room, pixels.data(), bytes, 1);
    if (ZSTD_isError(size)) throw std::bad_alloc();  // With that much room, nothing else can fail.
    // Copying to the exact size lets the worst-case buffer go.
    return {buffer.get(), buffer.get() + size};
}

/// What lies outside the image is transparent.
std::vector<std::uint32_t> cut_out(const display::image& source, const rect& area) {
    const int left = static_cast<int>(area.x), top = static_cast<int>(area.y);
    const int width = static_cast<int>(area.width), height = static_cast<int>(area.height);
    // The area may start at -1 because of the border. Clamping keeps the copy inside the image,
    // and the zeros in `pixels` remain as the border.
    const int first = std::max(left, 0), end = std::min(left + width, source.width);
    std::vector<std::uint32_t> pixels(width * height);
    for (int y = std::max(top, 0); y < std::min(top + height, source.height); ++y) {
        const auto row = source.pixels.begin() + y * source.width;
        std::copy(row + first, row + end, pixels.begin() + (y - top) * width + (first - left));
    }
    return pixels;
}

}  // namespace

packed_pixels::packed_pixels(const display::image& source)
    : m_ink(ink_of(source)), m_solid(solid_of(source)) {
    const rect all = padded();
    // Whole rows only: a padded width of 1000 gives 49 rows, so 100 rows become bands of 49, 49
    // and 2.
    const double rows = std::floor(PIXELS_IN_A_BAND / all.width);
    for (double y = all.y; y < all.bottom(); y += rows) {
        const rect area{all.x, y, all.width, std::min(rows, all.bottom() - y)};
        m_bands.push_back({area, compressed(cut_out(source, area))});
    }
}

void packed_pixels::band::unpack(std::vector<std::uint32_t>& pixels) const {
    pixels.resize(static_cast<std::size_t>(area.width * area.height));
    ZSTD_decompress(pixels.data(), pixels.size() * sizeof pixels[0], compressed.data(),
                    compressed.size());
}

}  // namespace korvath::host

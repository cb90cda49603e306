/*
 * Blurs an image in place, or adds a blurred, tinted copy of its alpha beneath it. Both ways share
 * one box blur, whose passes each average along the rows and then down the columns with a running
 * sum. The arithmetic takes pixels as premultiplied, with alpha in the top byte.
 */
#include "platform/display/image_filters.h"

#include <algorithm>

namespace korvath::display {
namespace {

using bytes = std::vector<std::uint8_t>;

/// A strip is blurred from a copy, which is small where one of a whole background would not be.
constexpr std::size_t STRIP_BYTES = 256;

/// A box whose width need not be whole: the samples at both ends count in part.
struct box_kernel {
    // Weights are fractions of 65536. Width 4 gives radius 1, inner 16384 and edge 8192: three
    // inner samples and two edges make 65536. The width must be at least 1.
    explicit box_kernel(double width)
        : radius(static_cast<int>((width - 1) / 2)),
          inner(static_cast<std::uint32_t>(65536 / width)),
          edge(static_cast<std::uint32_t>(65536 * ((width - 1) / 2 - radius) / width)) {}

    std::uint8_t average(std::uint32_t inner_sum, std::uint32_t edge_sum) const {
        // Adding 32768 rounds to nearest. The weights are rounded down, so the result cannot pass
        // 255.
        return static_cast<std::uint8_t>((inner_sum * inner + edge_sum * edge + 32768) >> 16);
    }

    int radius;
    std::uint32_t inner;
    std::uint32_t edge;
};

/// Blurs `count` runs of `run` bytes, `stride` apart, into each other: the rows of a strip of an
/// image, or the pixels of one row.
void blur_runs(std::uint8_t* data, int count, std::size_t run, std::size_t stride,
               const box_kernel& box) {
    // The zeroed runs at both ends stand for the transparent surroundings and keep `behind` and
    // `ahead` inside the copy.
    const std::size_t padding = (box.radius + 1) * run;
    bytes source(count * run + 2 * padding);
    for (int i = 0; i < count; ++i) std::copy_n(data + i * stride, run, &source[padding + i * run]);

    std::vector<std::uint32_t> sums(run);
    // Sums the inner samples around the first run. With radius 1 these are runs 1 to 3, while runs
    // 0 and 4 are the edges.
    for (std::size_t at = run; at < 2 * padding; at += run) {
        for (std::size_t i = 0; i < run; ++i) sums[i] += source[at + i];
    }
    const std::uint8_t* behind = source.data();
    const std::uint8_t* ahead = behind + 2 * padding;
    for (int step = 0; step < count; ++step, data += stride, behind += run, ahead += run) {
        for (std::size_t i = 0; i < run; ++i) {
            data[i] = box.average(sums[i], behind[i] + ahead[i]);
            // The difference may be negative; unsigned wrap-around still leaves the right sum.
            sums[i] += ahead[i] - behind[run + i];
        }
    }
}

void blur(std::uint8_t* data, int width, int height, std::size_t channels, const filter& effect) {
    const std::size_t row = width * channels;
    // A size below 1 becomes a box of 1, which leaves the bytes unchanged.
    const box_kernel across(std::clamp<double>(effect.blur_x, 1, 255));
    const box_kernel down(std::clamp<double>(effect.blur_y, 1, 255));
    for (int pass = 0; pass < effect.passes; ++pass) {
        for (int y = 0; y < height; ++y) {
            blur_runs(data + y * row, width, channels, channels, across);
        }
        // Strips may cut through a pixel, since each byte is averaged only with those above and
        // below it.
        for (std::size_t x = 0; x < row; x += STRIP_BYTES) {
            blur_runs(data + x, height, std::min(STRIP_BYTES, row - x), row, down);
        }
    }
}

bytes shifted_alpha(const image& source, vec2 offset) {
    const auto whole = [](double shift) { return static_cast<int>(std::lround(shift)); };
    // The clamp keeps the rounding in range; a shift by the full width leaves nothing to copy.
    // With `dx` 3 and width 10, columns 3 to 9 read 0 to 6.
    const int dx = whole(std::clamp<double>(offset.x, -source.width, source.width));
    const int dy = whole(std::clamp<double>(offset.y, -source.height, source.height));
    bytes alpha(source.pixels.size());
    for (int y = std::max(dy, 0); y < source.height + std::min(dy, 0); ++y) {
        for (int x = std::max(dx, 0); x < source.width + std::min(dx, 0); ++x) {
            alpha[static_cast<std::size_t>(y) * source.width + x] = source.at(x - dx, y - dy) >> 24;
        }
    }
    return alpha;
}

std::uint32_t faded(std::uint32_t pixel, std::uint32_t alpha) {
    std::uint32_t result = 0;
    for (int shift = 0; shift < 32; shift += 8) {
        // Scales alpha along with the colour, so an opaque tint comes out premultiplied:
        // 0xFF804000 at 128 gives 0x80402000.
        result |= ((pixel >> shift & 0xFF) * alpha / 255) << shift;
    }
    return result;
}

void add_shadow(image& target, const filter& effect) {
    bytes shadow = shifted_alpha(target, effect.offset());
    blur(shadow.data(), target.width, target.height, 1, effect);
    const std::uint32_t tint = effect.tint.rgb | 0xFF000000;
    for (std::size_t i = 0; i < shadow.size(); ++i) {
        if (shadow[i] == 0) continue;
        const double cover = std::clamp(shadow[i] * effect.strength, 0.0, 255.0);
        const std::uint32_t showing = 255 - (target.pixels[i] >> 24);
        // The shadow fills only what the image leaves open: over alpha 155, a full shadow adds 100
        // and reaches 255. The plain addition below relies on this, and on a tint alpha within
        // 0..1, to keep bytes from carrying into their neighbours.
        const auto alpha = static_cast<std::uint32_t>(cover * effect.tint.alpha) * showing / 255;
        target.pixels[i] += faded(tint, alpha);
    }
}

}  // namespace

void apply_filter(image& target, const filter& effect) {
    if (effect.type != filter::kind::blur) return add_shadow(target, effect);
    blur(reinterpret_cast<std::uint8_t*>(target.pixels.data()), target.width, target.height, 4,
         effect);
}

}  // namespace korvath::display

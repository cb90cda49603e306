/*
 * Replays a route and gathers what its observer sees on the way: a trail for the map, screenshots,
 * or just the length of the run. All three functions start the level with the first of the
 * variations, so that frame numbers from `spread_over` or a trail fit the run that `film_route`
 * shoots.
 */
#include "lab/draw/route_pictures.h"

#include <algorithm>

#include "lab/proof/verdict.h"
#include "platform/base/error.h"

namespace korvath::lab {
namespace {

using display::image;

constexpr int COLUMNS = 3;
constexpr int GAP = 4;
constexpr std::uint32_t BACKDROP = 0xFF303038;

/// The mean of four pixels, each channel by itself.
std::uint32_t halved(const image& shot, int x, int y) {
    // Dividing before adding keeps the channels apart: each quarter is at most 0x3F, so four make
    // at most 0xFC and nothing carries over. The mask drops the bits that the shift brings in from
    // the channel above.
    const auto quarter = [&](int dx, int dy) {
        return shot.at(2 * x + dx, 2 * y + dy) >> 2 & 0x3F3F3F;
    };
    return 0xFF000000 | (quarter(0, 0) + quarter(1, 0) + quarter(0, 1) + quarter(1, 1));
}

// Needs at least one picture, and all must be as large as the first.
image contact_sheet(const std::vector<image>& shots) {
    const int count = static_cast<int>(shots.size());
    const int width = shots.front().width / 2;
    const int height = shots.front().height / 2;
    // The row count is rounded up: seven pictures take (7 + 2) / 3 = 3 rows.
    image sheet{std::min(count, COLUMNS) * (width + GAP),
                (count + COLUMNS - 1) / COLUMNS * (height + GAP),
                {}};
    sheet.pixels.assign(static_cast<std::size_t>(sheet.width) * sheet.height, BACKDROP);
    for (int i = 0; i < count; ++i) {
        const int corner = i / COLUMNS * (height + GAP) * sheet.width + i % COLUMNS * (width + GAP);
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                sheet.pixels[corner + y * sheet.width + x] = halved(shots[i], x, y);
            }
        }
    }
    return sheet;
}

}  // namespace

trail trace_route(game_driver& game, int level, const route& taps) {
    trail result;
    std::optional<moment> harm;
    const moment end =
        begin_level(game, level, variations().front()).follow(taps, [&](const moment& now) {
            // The frame of the first harm is still recorded, and nothing after it, so the trail
            // ends where the knight was hurt.
            if (harm) return;
            if (!now.unhurt()) harm = now;
            result.points.push_back(now.position);
            // The binary search relies on the taps being in ascending order.
            if (std::ranges::binary_search(taps, now.frame)) {
                result.marks.push_back({now.position, std::to_string(now.frame)});
            }
        });
    if (!end.won()) result.marks.push_back({result.points.back(), describe(harm.value_or(end))});
    return result;
}

image film_route(game_driver& game, int level, const route& taps, const std::vector<int>& frames) {
    std::vector<image> shots;
    begin_level(game, level, variations().front()).follow(taps, [&](const moment& now) {
        // Pictures come in the order of play, whatever the order of `frames`; a repeated frame is
        // shot once, and one after the end not at all.
        if (std::ranges::count(frames, now.frame) > 0) shots.push_back(game.host().screenshot());
    });
    if (shots.empty()) throw fatal_error("the run is over before the first of those frames");
    return contact_sheet(shots);
}

std::vector<int> spread_over(game_driver& game, int level, const route& taps, int count) {
    const int length = begin_level(game, level, variations().front()).follow(taps).frame;
    std::vector<int> frames;
    // Takes the middle of each of `count` equal parts: a run of 600 frames and a count of 3 give
    // 100, 300 and 500.
    for (int i = 0; i < count; ++i) frames.push_back(length * (2 * i + 1) / (2 * count));
    return frames;
}

}  // namespace korvath::lab

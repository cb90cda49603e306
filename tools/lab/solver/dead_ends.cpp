#include "lab/solver/dead_ends.h"

#include <algorithm>
#include <random>
#include <set>

#include "lab/solver/search.h"

namespace korvath::lab {
namespace {

constexpr int LONGEST_STRAY = 15 * FRAMES_PER_SECOND;
/// After so long on known ground he is suspected of being caught.
constexpr int SUSPICIOUS = 3 * FRAMES_PER_SECOND;
/// Ground is known in squares of this size, and findings this close are one.
constexpr double SQUARE = 100;
/// A pen is small: where the search finds more taps than this to try, he is free.
constexpr int TAPS_IN_A_PEN = 150;

/// Waits, then taps at random. True if he stops getting anywhere.
bool stray(attempt& play, int wait, std::mt19937& chance) {
    std::set<std::pair<int, int>> seen;
    const int start = play.now().frame;
    const int longest_pause = 10 + chance() % 50;
    int progress = start;
    for (int next_tap = start + wait; play.now().playing();) {
        const moment& now = play.now();
        if (seen.emplace(now.position.x / SQUARE, now.position.y / SQUARE).second) {
            progress = now.frame;
        }
        if (now.frame - progress > SUSPICIOUS) return true;
        if (now.frame - start > LONGEST_STRAY) break;
        if (now.frame >= next_tap) {
            play.tap();
            next_tap = now.frame + 1 + chance() % longest_pause;
        }
        play.run(std::min(next_tap, now.frame + 10));
    }
    return false;
}

/// Harm is a way out too, since enough of it fails the level.
bool caught(const attempt& play) {
    const double health = play.now().health;
    const auto out = [&](const moment& now) {
        return !now.playing() || now.health < health || health <= 0;
    };
    return search(play, {.goal = out, .most_taps_tried = TAPS_IN_A_PEN}).how ==
           search_result::verdict::exhausted;
}

}  // namespace

std::vector<dead_end> find_dead_ends(const attempt& start, const route& taps, int rounds) {
    std::vector<dead_end> found;
    std::mt19937 chance;
    const auto explore = [&](attempt play, int wait) {
        const bool suspect = stray(play, wait, chance);
        const moment& end = play.now();
        const bool known = std::ranges::any_of(found, [&](const dead_end& other) {
            return (other.where.position - end.position).length() < 2 * SQUARE;
        });
        if (!known && (end.result == outcome::left_the_top || (suspect && caught(play)))) {
            found.push_back({end, play.taps()});
        }
    };
    attempt play = start;
    for (std::size_t i = 1; i < taps.size(); ++i) {
        play.follow(taps, taps[i - 1] + 1);
        explore(play, LONGEST_STRAY);
        for (int round = 0; round < rounds; ++round) {
            explore(play, chance() % (taps[i] - taps[i - 1] + FRAMES_PER_SECOND / 2));
        }
    }
    return found;
}

}  // namespace korvath::lab

/*
 * Plays the same taps in one or several game copies and folds their moments into one. The first
 * copy leads, the others are run to the frame it reached, and `worse` merges the answers. A tap is
 * merely noted at the current frame; the next `run` hands it to the copies.
 */
#include "lab/proof/attempt.h"

#include <algorithm>
#include <span>

namespace korvath::lab {
namespace {

/// How much later than the first the other games may reach the exit.
constexpr int GRACE = 2 * FRAMES_PER_SECOND;

// A prize counts if both games have it. With the lead completed, another that is still playing
// after the grace counts as worse too.
moment worse(moment lead, const moment& other) {
    const bool through = other.result == outcome::completed && other.unhurt();
    if (!through && (!other.hopeful() || lead.result == outcome::completed)) return other;
    lead.prizes &= other.prizes;
    lead.rich = lead.rich && other.rich;
    return lead;
}

}  // namespace

attempt::attempt(std::vector<game_copy> games)
    : m_games(std::move(games)), m_now(m_games.front().run(false, 0)) {}

double attempt::seconds_worked() const {
    double sum = 0;
    for (const game_copy& game : m_games) sum += game.seconds_worked();
    return sum;
}

void attempt::run(int until, int stride) {
    // Asked before `m_now` moves on, since it compares the last tap with the current frame.
    const bool tap = tapping();
    m_now = m_games.front().run(tap, until, stride);
    for (game_copy& other : std::span(m_games).subspan(1)) {
        if (!m_now.playing() && m_now.result != outcome::completed) return;
        m_now = worse(m_now, other.run(tap, m_now.frame + (m_now.playing() ? 0 : GRACE)));
    }
}

void attempt::follow(const route& taps, int until) {
    while (m_now.hopeful() && m_now.frame < until) {
        if (std::ranges::binary_search(taps, m_now.frame) && !tapping()) tap();
        // Strictly later than now, so `run` has a frame to play: at frame 10 with taps 10 and 40
        // it plays until 40.
        const auto next = std::ranges::upper_bound(taps, m_now.frame);
        run(next == taps.end() ? until : std::min(*next, until));
    }
}

}  // namespace korvath::lab

#pragma once

#include <vector>

#include "lab/proof/game_copy.h"
#include "lab/proof/route.h"

namespace korvath::lab {

/// A run of a level that can be copied at any moment. It is played in one game or, where chance
/// has a say, in several at once with the same taps, and then does as well as the worst of them.
class attempt {
public:
    explicit attempt(std::vector<game_copy> games);

    const moment& now() const { return m_now; }
    const route& taps() const { return m_taps; }

    /// The processor time spent on this attempt and all its copies.
    double seconds_worked() const;

    /// Takes effect with the next `run`.
    void tap() { m_taps.push_back(m_now.frame); }
    /// As `playthrough::run`.
    void run(int until, int stride = 0);
    /// Plays up to that frame with the route's taps, or until he is hurt or the level ends.
    void follow(const route& taps, int until);

private:
    bool tapping() const { return !m_taps.empty() && m_taps.back() == m_now.frame; }

    std::vector<game_copy> m_games;
    route m_taps;
    moment m_now;
};

}  // namespace korvath::lab

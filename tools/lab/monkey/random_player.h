#pragma once

#include <functional>
#include <map>
#include <optional>
#include <random>
#include <string>

#include "lab/driver.h"

namespace korvath::lab {

/// The monkey's mind. It only looks at the game; all that it does is a command of a `drive` script.
class random_player {
public:
    using commands = std::function<void(const std::string&)>;

    /// Without `only_level` it takes the levels in turn, from one that the seed picks.
    random_player(game_driver& game, std::uint64_t seed, std::optional<int> only_level,
                  commands run);

    /// At least until the game has run for that many frames.
    void play(long frames);

private:
    void visit_level();
    void follow_route(int level);
    void tap_along(int frames);
    void go_wild(int frames);
    bool at_an_edge();
    void act();
    void tap_button();
    bool strayed() const;

    int between(int lowest, int highest);
    bool one_in(int count) { return between(1, count) == 1; }
    std::string any_point();

    game_driver& m_game;
    std::mt19937_64 m_chance;  // Not the game's, which a script must find as it was.
    std::optional<int> m_only_level;
    int m_next_level;
    commands m_run;

    std::string m_phase;
    int m_phase_frames = 0;
    std::map<std::string, int> m_phase_lengths;  // As last seen.
};

}  // namespace korvath::lab

#pragma once

#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>

#include "lab/drive/watchdog.h"

namespace korvath::lab {

inline constexpr std::string_view SCRIPT_HELP = R"(One command to a line; # begins a comment.
  wait FRAMES
  tap X Y                      in logical pixels; it takes no time
  drag X Y X Y                 takes 8 frames
  key space|escape|p|r|back
  focus on|off
  level N                      straight into the level shown as N, up to the start of play
  grant N                      save the first N levels as completed with all their gems
  restart                      launch the game again, with its progress
  watch                        from here on, fail on whatever the monkey calls a fault
  shot FILE.png
  print                        the state of the game, as one line of JSON)";

/// Plays a script line by line. A line that is malformed or fails throws `fatal_error`.
class script_player {
public:
    script_player(game_driver& game, std::ostream& out) : m_game(game), m_out(out) {}
    void run(const std::string& line);

private:
    game_driver& m_game;
    std::ostream& m_out;
    std::optional<watchdog> m_watchdog;
};

/// Plays a whole script. A line that is malformed or fails throws `fatal_error` with `name` and the
/// line's number.
void run_script(game_driver& game, std::istream& script, std::string_view name, std::ostream& out);

}  // namespace korvath::lab

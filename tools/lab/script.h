#pragma once

#include <iosfwd>
#include <string_view>

namespace korvath::lab {

class game_driver;

inline constexpr std::string_view script_help = R"(One command to a line; # begins a comment.
  wait FRAMES
  tap X Y                      in logical pixels; it takes no time
  drag X Y X Y                 takes 8 frames
  key space|escape|p|r|back
  focus on|off
  level N                      straight into the level shown as N, up to the start of play
  shot FILE.png
  print                        the state of the game, as one line of JSON)";

/// Plays the script. A line that is malformed or fails throws `fatal_error` with `name` and the
/// line's number.
void run_script(game_driver& game, std::istream& script, std::string_view name, std::ostream& out);

}  // namespace korvath::lab

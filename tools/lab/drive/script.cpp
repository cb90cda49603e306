/*
 * Plays a script, one command to a line. `arguments` reads the words of a line, the first of which
 * selects a function in `COMMANDS`; that function takes the further words it needs and acts on the
 * game. The watchdog belongs to the player and not to the line, so it stays on for the lines that
 * follow. Any fault ends the script.
 */
#include "lab/drive/script.h"

#include <limits>
#include <sstream>
#include <type_traits>

#include "lab/driver.h"
#include "lab/json_lines.h"
#include "platform/base/error.h"

namespace korvath::lab {
namespace {

using display::key;

constexpr std::pair<std::string_view, key> KEYS[] = {{"space", key::space},
                                                     {"escape", key::escape},
                                                     {"p", key::p},
                                                     {"r", key::r},
                                                     {"back", key::back}};
constexpr std::pair<std::string_view, bool> SWITCHES[] = {{"on", true}, {"off", false}};

class arguments {
public:
    // Without a `#`, `find` gives `npos` and the whole line is kept.
    explicit arguments(const std::string& line) : m_words(line.substr(0, line.find('#'))) {}

    bool ended() { return (m_words >> std::ws).eof(); }
    std::string word() { return next<std::string>("a word"); }
    // Braces guarantee that x is read before y; the arguments of an ordinary call could be read in
    // either order.
    vec2 point() { return {next<double>("an x"), next<double>("a y")}; }
    int count() {
        const int value = next<int>("a whole number");
        if (value < 0) throw fatal_error("expected a number of 0 or more");
        return value;
    }

    // Works for any table of names and values, so that keys, switches and the commands themselves
    // share one lookup and one error.
    template <class Table>
    auto one_of(const Table& choices) {
        const std::string given = word();
        for (const auto& [name, value] : choices) {
            if (name == given) return value;
        }
        throw fatal_error("unknown word \"" + given + '"');
    }

private:
    template <class T>
    T next(const std::string& what) {
        T value{};
        if (m_words >> value) return value;
        // A number too large to hold is read as the largest there is, and refused.
        if constexpr (std::is_arithmetic_v<T>) {
            // A failed read leaves 0 for something that is no number, but the nearest limit for
            // one that is too large: `wait x` is told what was expected, `wait 99999999999` that
            // it is out of range.
            if (value == std::numeric_limits<T>::max() ||
                value == std::numeric_limits<T>::lowest()) {
                throw fatal_error(what + " out of range");
            }
        }
        throw fatal_error("expected " + what);
    }

    std::istringstream m_words;
};

// What a command may use. It holds only references and is made anew for each line.
struct call {
    game_driver& game;
    arguments& given;
    std::ostream& out;
    std::optional<watchdog>& watch;
};

void drag(call line) {
    // Read in a statement of its own, so that the start is surely taken before the end.
    const vec2 from = line.given.point();
    line.game.drag(from, line.given.point());
}

constexpr std::pair<std::string_view, void (*)(call)> COMMANDS[] = {
    {"wait", [](call line) { line.game.step(line.given.count()); }},
    {"tap", [](call line) { line.game.tap(line.given.point()); }},
    {"drag", drag},
    {"key", [](call line) { line.game.press(line.given.one_of(KEYS)); }},
    {"focus", [](call line) { line.game.set_focus(line.given.one_of(SWITCHES)); }},
    {"level", [](call line) { line.game.enter_level(line.given.count()); }},
    {"grant", [](call line) { line.game.grant_levels(line.given.count()); }},
    {"restart", [](call line) { line.game.restart(); }},
    {"watch", [](call line) { line.watch.emplace(line.game); }},
    {"shot", [](call line) { line.game.host().screenshot().save_png(line.given.word()); }},
    {"print", [](call line) { line.out << json_line(line.game.status()) << std::endl; }},
};

}  // namespace

void script_player::run(const std::string& line) {
    arguments given(line);
    // Empty lines and those with only a comment do nothing.
    if (!given.ended()) given.one_of(COMMANDS)({m_game, given, m_out, m_watchdog});
    // Only the command knows how many words it takes, so leftovers are found after it has run:
    // `wait 2.5` waits 2 frames and then fails on ".5".
    if (!given.ended()) throw fatal_error("unexpected \"" + given.word() + '"');
}

void run_script(game_driver& game, std::istream& script, std::string_view name, std::ostream& out) {
    script_player player(game, out);
    int number = 1;
    try {
        // The number goes up only after a line has succeeded, so in the handler it is that of the
        // failing line. Empty lines count too.
        for (std::string line; std::getline(script, line); ++number) player.run(line);
    } catch (const fatal_error& fault) {
        throw fatal_error(std::string(name) + ':' + std::to_string(number) + ": " + fault.what());
    }
}

}  // namespace korvath::lab

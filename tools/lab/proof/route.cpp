/*
 * Keeps routes as text files of frame numbers and holds the table of what each level asks of its
 * route. Reading a route checks it with `require_route`, so callers get either a valid list or an
 * error; writing does not check. A file that is missing is told apart from one that is malformed:
 * `read_route` returns nothing for the first and throws for the second.
 */
#include "lab/proof/route.h"

#include <algorithm>
#include <fstream>

#include "platform/base/error.h"

namespace korvath::lab {
namespace {

// Covers the levels after the previous row's `last_level` up to and including its own, so the rows
// must ascend.
struct stretch {
    int last_level;
    level_rules rules;
};

// clang-format off
constexpr stretch CAMPAIGN[] = {
    //               gems window taps seconds
    {1,             {3,   8,     5,   10, 45, true}},
    {5,             {3,   8,     5,   10, 45, false}},
    {10,            {3,   8,     10,  15, 45, false}},
    {30,            {3,   6,     10,  15, 45, false}},
    {50,            {3,   5,     10,  15, 45, false}},
    {CLOSING_SCENE, {0,   0,     1,   0,  45, true}},
};
// clang-format on

std::string file_name(int level) {
    // The zero pads to two digits: level 7 gives "07.txt" and level 12 "12.txt".
    return (level < 10 ? "0" : "") + std::to_string(level) + ".txt";
}

}  // namespace

std::vector<int> all_levels() {
    std::vector<int> levels;
    for (int level = 1; level <= CLOSING_SCENE; ++level) levels.push_back(level);
    return levels;
}

std::filesystem::path route_file(int level) {
    return std::filesystem::path(KORVATH_SOURCE_DIR) / "tests" / "routes" / file_name(level);
}

std::filesystem::path attempt_file(int level) {
    return std::filesystem::path(KORVATH_SOURCE_DIR) / "build" / "attempts" / file_name(level);
}

void require_route(const route& taps, const std::string& source) {
    // Finds a neighbouring pair that fails to rise, so 0 40 40 is refused as well as 0 40 30.
    const bool ascends = std::ranges::adjacent_find(taps, std::greater_equal{}) == taps.end();
    if (taps.empty() || taps.front() != 0 || !ascends) {
        throw fatal_error(source + " is not a list of frames that ascends from 0");
    }
}

std::optional<route> read_route(const std::filesystem::path& file) {
    std::ifstream text(file);
    if (!text) return std::nullopt;
    route taps;
    for (int frame = 0; text >> frame;) taps.push_back(frame);
    // Reading also stops at anything that is not a number. The end of the file has then not been
    // reached, and the empty route passed instead makes the check throw.
    require_route(text.eof() ? taps : route{}, file.string());
    return taps;
}

route recorded_route(int level) {
    const std::optional<route> taps = read_route(route_file(level));
    if (!taps) throw fatal_error("no route is recorded for level " + std::to_string(level));
    return *taps;
}

void write_route(const std::filesystem::path& file, const route& taps) {
    // A bare file name has an empty parent path; made absolute, it has a real one.
    std::filesystem::create_directories(std::filesystem::absolute(file).parent_path());
    std::ofstream text(file);
    // Comparing values finds the last tap only because no frame occurs twice.
    for (const int frame : taps) text << frame << (frame == taps.back() ? '\n' : ' ');
    // The destructor would swallow a failed write, so it is forced out here. A file that did not
    // open fails here too.
    if (!text.flush()) throw fatal_error("cannot write " + file.string());
}

level_rules rules_for(int level) {
    // Level 7 passes the rows ending at 1 and 5 and takes the one ending at 10: a window of 8
    // frames, 10 taps, 15 to 45 seconds.
    for (const stretch& each : CAMPAIGN) {
        if (level <= each.last_level) return each.rules;
    }
    throw fatal_error("there is no level " + std::to_string(level));
}

}  // namespace korvath::lab

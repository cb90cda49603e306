/*
 * Finds a run of taps that wins a level, makes its timing as forgiving as it can, and writes a
 * report on it. Each round searches for a route, trims and centres its taps, detours round narrow
 * ones, then replays it under the variations until one beats it; that one joins the next round's
 * attempts. The rounds end with a route that holds under all variations, one that loses to a
 * variation already played alongside, or the best failed attempt. The helpers lean on routes being
 * sorted lists of frames that begin with a tap on frame 0.
 */
#include "lab/solver/solver.h"

#include <algorithm>
#include <iomanip>
#include <ostream>

#include "lab/driver.h"
#include "lab/proof/tap_windows.h"
#include "lab/proof/verdict.h"
#include "lab/solver/dead_ends.h"
#include "lab/solver/search.h"

namespace korvath::lab {
namespace {

/// How far before a trouble a second search begins, and how far beyond it that one minds the time.
constexpr int RUN_UP = 4 * FRAMES_PER_SECOND;
constexpr int RUN_OUT = FRAMES_PER_SECOND;
// Caps only the timed search in `find_route`; the plain searches and the detours are bounded by
// time alone.
constexpr int TAPS_IN_A_SECOND_SEARCH = 700;
/// How many narrow taps are searched around.
constexpr int DETOURS = 3;
// Reaches this far to either side of the tap, so the barred box is 48 wide and 24 high.
constexpr vec2 BARRED_AROUND_A_TAP{24, 12};

// `windows[i]` belongs to `taps[i]`. Empty windows mean that none were measured, and `list_taps`
// then leaves their column out.
struct measured_route {
    route taps;
    std::vector<window> windows;
};

/// Ends at the route's last tap before that frame.
attempt opened_with(attempt play, const route& taps, int before) {
    // Needs a sorted route with a tap no later than `before`. A first tap on frame 0 is enough,
    // since negative values are raised to 0. With taps 0, 40, 95 and `before` 60, upper_bound
    // points at 95 and the step back gives 40.
    const int last = *std::prev(std::ranges::upper_bound(taps, std::max(before, 0)));
    play.follow(taps, last + 1);
    return play;
}

/// What a tap at that moment leads to, at once or when he is able.
std::string_view next_deed(const std::vector<moment>& trace, const moment& at) {
    // Starting at `at.frame` is right only while the trace holds one moment per frame from frame
    // 0, so that index and frame agree.
    const auto next = std::find_if(trace.begin() + at.frame, trace.end(),
                                   [&](const moment& later) { return later.doing != at.doing; });
    return next == trace.end() ? "nothing" : next->doing_name;
}

double seconds(int frames) {
    return static_cast<double>(frames) / FRAMES_PER_SECOND;
}

std::ostream& operator<<(std::ostream& out, const route& taps) {
    // Frame 0 is what suppresses the comma, not the position in the list: 0, 40, 95 prints as
    // "0,40,95" because the route starts with 0.
    for (const int frame : taps) out << (frame == 0 ? "" : ",") << frame;
    return out;
}

class solver {
public:
    // Keeps a reference to the options, so they must outlive the solver.
    solver(game_driver& game, int level, const solve_options& options, std::ostream& out)
        : m_game(game),
          m_level(level),
          m_rules(rules_for(level)),
          m_options(options),
          m_out(out),
          m_search{.stride = options.stride, .most_seconds = options.seconds} {}

    /// A variation that upsets a route is played alongside in the next search.
    solution run() {
        std::vector<variation> under = extremes_of(begin());
        m_game.enter_menu();
        while (true) {
            const attempt start = begin_attempt(m_game, m_level, under, {0}, m_options.waypoints);
            const search_result result = find_route(start);
            // A failure in a later round also ends here, even if an earlier round had a route that
            // won under fewer variations.
            if (!result.found()) return explain_failure(result);
            const measured_route best = widen(start, polish(start, result.taps));
            const variation* upset = first_upset(best.taps);
            if (!upset) return {best.taps, true, explain_route(start, best)};
            // Playing this variation alongside did not help, and another round would start from
            // the same list, so the route goes back unproven. Otherwise each round adds a new
            // name, which is what ends the loop.
            if (std::ranges::count(under, upset->name, &variation::name) > 0) return {best.taps};
            under.push_back(*upset);
        }
    }

private:
    playthrough begin() const {
        return begin_level(m_game, m_level, variations().front(), {}, m_options.waypoints);
    }

    /// Where the search fails short of the exit, he may just have come at the wrong time.
    search_result find_route(const attempt& start) const {
        // The opening must not be empty. Its last tap is the earliest point that any later search
        // may restart from.
        const int opening = m_options.opening.back();
        search_result best = search(opened_with(start, m_options.opening, opening), m_search);
        // A run that reached the exit but missed the goal is not retried, nor is a search that ran
        // out of time.
        while (best.how == search_result::verdict::exhausted &&
               best.end.result != outcome::completed) {
            search_options timed = m_search;
            // If progress stopped at second 20, the retry starts from the last tap up to second 16
            // and minds the time until second 21.
            timed.timed_until = best.progress + RUN_OUT;
            timed.most_taps_tried = TAPS_IN_A_SECOND_SEARCH;
            const search_result next = search(
                opened_with(start, best.taps, std::max(opening, best.progress - RUN_UP)), timed);
            if (next.found()) return next;
            // Two seconds of new ground, or reaching the exit, count as getting past the trouble.
            // With less than that the plain search's result stands.
            const bool beyond =
                next.end.result == outcome::completed || next.progress > best.progress + RUN_UP / 2;
            if (!beyond) break;
            best = search(opened_with(start, next.taps, next.progress - RUN_OUT), m_search);
            // The plain search resumes a second before the timed run's furthest point. If it gets
            // no further than the timed stretch, the timed run is the better answer. Otherwise
            // progress has grown by over a second, so the loop cannot circle on one spot.
            if (!best.found() && best.progress <= timed.timed_until) return next;
        }
        return best;
    }

    measured_route polish(const attempt& start, const route& rough) const {
        route taps = centre_taps(start, drop_needless_taps(start, rough));
        // Dropping and centring taps may break the win, in which case the route is kept as the
        // search gave it.
        if (!play_out(start, taps).won()) taps = rough;
        measured_route result{taps, measure_windows(start, taps)};
        // Centring a tap can make room for the one before it.
        if (narrowest(result.windows) < m_rules.min_window + 2) {
            taps = centre_taps(start, taps);
            // The second centring is measured only if it moved a tap and still wins, and replaces
            // the first only if its windows compare wider.
            if (taps != result.taps && play_out(start, taps).won()) {
                keep_wider(result, {taps, measure_windows(start, taps)});
            }
        }
        return result;
    }

    /// The quickest route may hang on a lucky tap where a fair way exists.
    measured_route widen(const attempt& start, measured_route best) const {
        search_options detour = m_search;
        measured_route latest = best;
        // The test looks at `best` but each detour starts from `latest`, even when that is the
        // worse of the two. `best` changes only through `keep_wider`, so a poor detour loses
        // nothing.
        for (int i = 0; i < DETOURS && narrowest(best.windows) < m_rules.min_window; ++i) {
            const auto worst = std::ranges::min_element(latest.windows, {}, &window::width);
            const int frame = latest.taps[worst - latest.windows.begin()];
            attempt there = start;
            there.follow(latest.taps, frame);
            const vec2 place = there.now().position;
            // The boxes pile up from round to round, so a later detour cannot return to a place
            // barred earlier.
            detour.barred.push_back(
                rect::between(place - BARRED_AROUND_A_TAP, place + BARRED_AROUND_A_TAP));
            const int from = std::max(m_options.opening.back(), frame - RUN_UP);
            const search_result other = search(opened_with(start, latest.taps, from), detour);
            if (!other.found()) break;
            latest = polish(start, other.taps);
            keep_wider(best, latest);
        }
        return best;
    }

    /// Compares the narrowest windows, then the next narrowest.
    static void keep_wider(measured_route& best, const measured_route& other) {
        const auto widths = [](const measured_route& of) {
            std::vector<int> result;
            for (const window& each : of.windows) result.push_back(each.width());
            std::ranges::sort(result);
            return result;
        };
        // Vectors compare element by element: sorted widths 5, 9, 12 beat 5, 8, 20, because the
        // narrowest tie and 9 is more than 8. A full tie keeps `best`.
        if (widths(other) > widths(best)) best = other;
    }

    const variation* first_upset(const route& taps) const {
        for (const variation& how : variations()) {
            // Each variation is played alone here, whereas the search plays several side by side.
            // The waypoints are not passed on.
            const moment end = play_out(begin_attempt(m_game, m_level, {&how, 1}, taps), taps);
            if (end.won()) continue;
            m_out << "The route " << taps << " fails " << how.name << ": " << describe(end)
                  << ".\n";
            return &how;
        }
        return nullptr;
    }

    solution explain_failure(const search_result& result) const {
        const bool late = result.how == search_result::verdict::cut_short;
        m_out << (late ? "OUT OF TIME" : "NO ROUTE") << ". The best attempt:\n";
        playthrough play = begin();
        // This replay also brings `play` to the end of the run before its watch is asked what is
        // missing.
        const std::vector<moment> trace = list_taps(play, {result.taps, {}});
        m_out << (late && result.end.hopeful() ? "It got to " + describe(result.end.position)
                                               : "It ended: " + describe(result.end))
              << ".\n";
        for (const vec2 prize : play.watch().missing(result.end)) {
            const auto distance = [&](const moment& at) { return (at.position - prize).length(); };
            // Of equally near moments, the earliest is named.
            const moment nearest = std::ranges::min(trace, {}, distance);
            m_out << "Missed the gem, chest or waypoint at " << describe(prize) << "; nearest at "
                  << describe(nearest.position) << " on frame " << nearest.frame << ".\n";
        }
        if (play.watch().missing(result.end).empty() && !result.end.rich) {
            m_out << "The level has too few gems, or one does not land in time.\n";
        }
        m_out << "To go on from some of its taps: --taps " << result.taps << '\n';
        return {result.taps};
    }

    bool explain_route(const attempt& start, const measured_route& best) const {
        playthrough play = begin();
        list_taps(play, best);
        route_report report = judge_route(m_game, m_level, best.taps, variations().front(), false);
        // Must be set before the summary below, which dereferences it.
        report.min_window = narrowest(best.windows);
        // The stretch from the last tap to the end counts as a pause too. With taps 0, 50, 200 and
        // the end at 260 it starts as 60 from frame 200, then becomes 150 from frame 50.
        int pause = report.end.frame - best.taps.back();
        int pause_from = best.taps.back();
        for (std::size_t i = 1; i < best.taps.size(); ++i) {
            if (best.taps[i] - best.taps[i - 1] <= pause) continue;
            pause_from = best.taps[i - 1];
            pause = best.taps[i] - pause_from;
        }
        m_out << std::fixed << std::setprecision(1) << seconds(report.end.frame) << " s ("
              << m_rules.min_seconds << " to " << m_rules.max_seconds << "), " << report.taps
              << " taps (at least " << m_rules.min_taps << "), narrowest window "
              << *report.min_window << " (at least " << m_rules.min_window << "), "
              << report.end.zombies.count() << " zombies killed; longest without a tap "
              << seconds(pause) << " s from frame " << pause_from << ".\n";

        const std::vector<std::string> broken = shortfalls(report);
        for (const std::string& rule : broken) m_out << "BREAKS A RULE: " << rule << ".\n";
        // Dead ends are hunted only once no rule is broken.
        return broken.empty() && explain_dead_ends(start, best.taps);
    }

    bool explain_dead_ends(const attempt& start, const route& taps) const {
        // With no strays asked for, the hunt is skipped without a message and does not count
        // against the route.
        if (m_options.strays == 0) return true;
        const std::vector<dead_end> found = find_dead_ends(start, taps, m_options.strays);
        for (const dead_end& each : found) {
            m_out << "DEAD END: " << describe(each.where) << " after the taps " << each.taps
                  << '\n';
        }
        if (found.empty()) m_out << "No dead end found.\n";
        return found.empty();
    }

    /// Gives the moments of the run.
    std::vector<moment> list_taps(playthrough& play, const measured_route& listed) const {
        std::vector<moment> trace;
        play.follow(listed.taps, [&](const moment& now) { trace.push_back(now); });
        m_out << " frame   place      from -> does"
              << (listed.windows.empty() ? "\n" : "; window\n");
        // A tap is listed only if the trace goes on past its frame: with frames 0 to 99, a tap on
        // 98 is shown and one on 99 is not.
        for (std::size_t i = 0; i < listed.taps.size() && listed.taps[i] + 1 < std::ssize(trace);
             ++i) {
            const moment& at = trace[listed.taps[i]];
            m_out << std::right << std::setw(6) << at.frame << "   " << std::left << std::setw(11)
                  << describe(at.position) << at.doing_name << " -> " << next_deed(trace, at);
            if (!listed.windows.empty()) {
                const int width = listed.windows[i].width();
                m_out << "; " << width << (width == WIDEST_WINDOW ? "+" : "")
                      << (width < m_rules.min_window ? "  TOO NARROW" : "");
            }
            m_out << '\n';
        }
        return trace;
    }

    game_driver& m_game;
    int m_level;
    level_rules m_rules;
    const solve_options& m_options;
    std::ostream& m_out;
    // The settings shared by all searches; timed searches and detours alter their own copies.
    search_options m_search;
};

}  // namespace

solution solve(game_driver& game, int level, const solve_options& options, std::ostream& out) {
    return solver(game, level, options, out).run();
}

}  // namespace korvath::lab

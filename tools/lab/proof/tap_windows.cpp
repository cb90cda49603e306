#include "lab/proof/tap_windows.h"

#include <algorithm>
#include <map>
#include <optional>

namespace korvath::lab {
namespace {

/// A tap with this much room on both sides is left where it is.
constexpr int COMFORTABLE_WINDOW = 13;
constexpr int FRAMES_BETWEEN_LOOKS = 10;
/// How long a run that is only nearly the known one must last before it is trusted.
constexpr int PROBATION = 3 * FRAMES_PER_SECOND;
/// A prize that he still lacks this many looks after the known run took it is missed.
constexpr int LOOKS_FOR_A_PRIZE = 3;
/// In pixels; the looser is what he runs in a frame.
constexpr double SAME_PLACE = 1;
constexpr double NEARLY_SAME_PLACE = 8;
constexpr double SAME_SPEED = 20;

bool alike(const moment& a, const moment& b, double distance) {
    return a.settled && a.doing == b.doing && a.direction == b.direction && a.prizes == b.prizes &&
           a.levers == b.levers && a.triggers == b.triggers &&
           (a.position - b.position).length() <= distance &&
           (a.velocity - b.velocity).length() <= SAME_SPEED;
}

route shifted(route taps, std::size_t first, std::size_t end, int frames) {
    for (std::size_t i = first; i < end; ++i) taps[i] += frames;
    return taps;
}

/// Looks at the known run from some moment on, which is played only as far as they are asked for.
class known_run {
public:
    known_run(attempt from, const route& taps)
        : m_play(std::move(from)), m_taps(taps), m_looks{m_play.now()} {}

    /// The look with that number; before the first the first, and after the run's end the last.
    const moment& look(int number) {
        while (std::ssize(m_looks) <= number && m_play.now().hopeful()) {
            m_play.follow(m_taps, m_play.now().frame + FRAMES_BETWEEN_LOOKS);
            m_looks.push_back(m_play.now());
        }
        return m_looks[std::clamp<int>(number, 0, m_looks.size() - 1)];
    }

private:
    attempt m_play;
    route m_taps;
    std::vector<moment> m_looks;
};

/// Tries one tap of a route on other frames.
class tap_gauge {
public:
    /// `before` has made the earlier taps, and is as early as this one will be tried.
    tap_gauge(const attempt& before, const route& taps, std::size_t index)
        : m_before(before),
          m_on_time(before),
          m_taps(taps),
          m_index(index),
          m_known(on_time(), taps) {}

    window measure(int widest) {
        window found;
        for (bool earlier = true, later = true; (earlier || later) && found.width() < widest;) {
            if (later && (!earlier || found.late < found.early)) {
                later = try_shift(found.late + 1);
                found.late += later;
            } else {
                earlier = try_shift(-found.early - 1);
                found.early += earlier;
            }
        }
        return found;
    }

    /// The route that won with that shift, which must lie in the measured window.
    const route& winner(int shift) const { return shift == 0 ? m_taps : m_winners.at(shift); }

private:
    const attempt& on_time() {
        m_on_time.follow(m_taps, m_taps[m_index]);
        return m_on_time;
    }

    bool try_shift(int shift) {
        if (m_taps[m_index] + shift < m_before.now().frame) return false;
        const std::size_t next = m_index + 1;
        const bool last = next == m_taps.size();
        const bool keeps_order = last || m_taps[m_index] + shift < m_taps[next];
        return (keeps_order && wins(shifted(m_taps, m_index, next, shift), shift, 0)) ||
               (!last && wins(shifted(m_taps, m_index, m_taps.size(), shift), shift, shift));
    }

    /// Stops as soon as the run has rejoined the known one, `lag` frames behind it.
    bool wins(const route& taps, int shift, int lag) {
        attempt play = shift < 0 ? m_before : m_on_time;
        const int first = std::max(shift - lag, 0) / FRAMES_BETWEEN_LOOKS + 1;
        for (int look = first; play.now().frame < taps.back() + LONGEST_RUN_OUT; ++look) {
            play.follow(taps, m_taps[m_index] + lag + look * FRAMES_BETWEEN_LOOKS);
            const moment& now = play.now();
            if (!now.hopeful() ||
                !includes(now.prizes, m_known.look(look - LOOKS_FOR_A_PRIZE).prizes)) {
                break;
            }
            if (rejoined(now, look, lag)) return keep(shift, taps);
        }
        return play.now().won() && keep(shift, taps);
    }

    bool rejoined(const moment& now, int look, int lag) {
        const moment& known = m_known.look(look);
        if (look * FRAMES_BETWEEN_LOOKS >= PROBATION) return alike(now, known, NEARLY_SAME_PLACE);
        return lag == 0 && now.switch_times == known.switch_times && alike(now, known, SAME_PLACE);
    }

    bool keep(int shift, const route& taps) { return m_winners.emplace(shift, taps).second; }

    const attempt& m_before;
    attempt m_on_time;
    route m_taps;
    std::size_t m_index;
    known_run m_known;
    std::map<int, route> m_winners;
};

void approach(attempt& play, const route& taps, std::size_t index, int widest) {
    play.follow(taps, std::max(taps[index - 1] + 1, taps[index] - widest + 1));
}

/// The route without that tap, the later ones moved to where he is then. `play` is at the tap.
std::optional<route> without_tap(const attempt& play, route taps, std::size_t index) {
    const route all = taps;
    taps.erase(taps.begin() + index);
    if (play_out(play, taps).won()) return taps;
    if (index == taps.size()) return std::nullopt;

    attempt known = play;
    known.follow(all, taps[index]);
    attempt idle = play;
    const auto distance = [&] { return (idle.now().position - known.now().position).length(); };
    while (!alike(idle.now(), known.now(), NEARLY_SAME_PLACE / 2)) {
        if (!idle.now().hopeful() || idle.now().frame > taps[index] + PROBATION) {
            return std::nullopt;
        }
        idle.run(idle.now().frame + 1 + static_cast<int>(distance() / (3 * NEARLY_SAME_PLACE)));
    }
    taps = shifted(taps, index, taps.size(), idle.now().frame - taps[index]);
    return play_out(std::move(idle), taps).won() ? std::optional(taps) : std::nullopt;
}

}  // namespace

int narrowest(const std::vector<window>& windows) {
    return std::ranges::min(windows, {}, &window::width).width();
}

std::vector<window> measure_windows(const attempt& start, const route& taps) {
    std::vector<window> windows{{0, WIDEST_WINDOW - 1}};
    attempt play = start;
    for (std::size_t i = 1; i < taps.size(); ++i) {
        approach(play, taps, i, WIDEST_WINDOW);
        windows.push_back(tap_gauge(play, taps, i).measure(WIDEST_WINDOW));
    }
    return windows;
}

route centre_taps(const attempt& start, route taps) {
    attempt play = start;
    for (std::size_t i = 1; i < taps.size(); ++i) {
        approach(play, taps, i, COMFORTABLE_WINDOW);
        tap_gauge gauge(play, taps, i);
        const window found = gauge.measure(COMFORTABLE_WINDOW);
        taps = gauge.winner((found.late - found.early) / 2);
    }
    return taps;
}

route drop_needless_taps(const attempt& start, route taps) {
    attempt play = start;
    for (std::size_t i = 1; i < taps.size();) {
        play.follow(taps, taps[i]);
        if (const auto fewer = without_tap(play, taps, i)) {
            taps = *fewer;
        } else {
            ++i;
        }
    }
    return taps;
}

moment play_out(attempt play, const route& taps) {
    play.follow(taps, taps.back() + LONGEST_RUN_OUT);
    return play.now();
}

}  // namespace korvath::lab

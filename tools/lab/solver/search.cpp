#include "lab/solver/search.h"

#include <algorithm>
#include <map>
#include <tuple>

namespace korvath::lab {
namespace {

using enum search_result::verdict;

/// Places closer than this are one; it is a little more than he runs in a frame.
constexpr double CELL_WIDTH_PER_FRAME = 8;
constexpr double CELL_HEIGHT = 12;
/// In frames. A prize is worth more than two taps, so that the run which takes it goes on first and
/// spares the search the one that does not. A lever or a zombie is worth more than one.
constexpr int TAP_COST = 40;
constexpr int PRIZE_WORTH = 170;
constexpr int DEED_WORTH = 80;
/// How long he may hang on a ring, or pace to and fro, waiting for something.
constexpr int PATIENCE = 6 * FRAMES_PER_SECOND;
constexpr int LONGEST_WITHOUT_CHOICE = 15 * FRAMES_PER_SECOND;
/// Waiting is tried late and coarsely, as most waits are for nothing.
constexpr int SHORT_WAIT = 12;
constexpr int WAIT_COST = 4;

struct branch {
    attempt play;
    /// Shared by all of a run between one tap and the next.
    int lineage;
    /// The frame on which it last broke new ground.
    int progress;
    /// For how many frames it has been in its own tracks.
    int idled = 0;
};

class searcher {
public:
    explicit searcher(const search_options& options) : m_options(options) {}

    search_result run(attempt start) {
        const int frame = start.now().frame;
        m_health = start.now().health;
        enqueue({std::move(start), new_lineage(), frame});
        while (!m_open.empty() && !m_best.found()) {
            if (std::ssize(m_heirs) > m_options.most_taps_tried ||
                m_open.begin()->second.play.seconds_worked() > m_options.most_seconds) {
                record(m_open.begin()->second);
                m_best.how = cut_short;
                break;
            }
            expand(std::move(m_open.extract(m_open.begin()).mapped()));
        }
        return m_best;
    }

private:
    using cell = std::tuple<int, int, int, state_id, unsigned long long, int>;
    struct visit {
        moment when;
        int lineage;
    };

    void expand(branch current) {
        const moment now = current.play.now();
        const route& taps = current.play.taps();
        if (!now.playing() || now.health < m_health || m_options.goal(now)) return record(current);
        if (now.choice && (taps.empty() || taps.back() != now.frame)) {
            if (now.settled && !claim_place(current)) return;
            if (current.idled > PATIENCE) return record(current);
            if (may_tap(now)) branch_off(current);
        }
        const int stride = m_options.stride * (current.idled > SHORT_WAIT ? 2 : 1);
        current.play.run(now.frame + LONGEST_WITHOUT_CHOICE, stride);
        const bool adrift = current.play.now().frame == now.frame + LONGEST_WITHOUT_CHOICE;
        if (adrift) return record(current);
        enqueue(std::move(current));
    }

    void branch_off(const branch& from) {
        branch tapped{from.play, new_lineage(), from.progress};
        tapped.play.tap();
        enqueue(std::move(tapped));
    }

    void enqueue(branch next) {
        const moment& now = next.play.now();
        const int merit = PRIZE_WORTH * now.prizes.count() +
                          DEED_WORTH * (now.levers.count() + now.zombies.count());
        const int cost = now.frame + TAP_COST * next.play.taps().size() + WAIT_COST * next.idled;
        m_open.emplace(cost - merit, std::move(next));
    }

    /// False if another run has been here. Coming back to his own tracks is waiting.
    bool claim_place(branch& current) {
        const moment& now = current.play.now();
        std::vector<visit>& visits = m_visits[cell_of(now)];
        const auto earlier = std::ranges::find_if(visits, [&](const visit& other) {
            return includes(other.when.prizes, now.prizes) &&
                   includes(other.when.zombies, now.zombies) &&
                   includes(other.when.triggers, now.triggers);
        });
        if (earlier == visits.end()) {
            visits.push_back({now, current.lineage});
            current.progress = now.frame;
            current.idled = 0;
            return true;
        }
        current.idled = now.frame - current.progress;
        m_heirs[current.lineage] = heir_of(earlier->lineage);
        return m_heirs[current.lineage] == current.lineage;
    }

    cell cell_of(const moment& now) const {
        const int stride = m_options.stride;
        return {now.position.x / (CELL_WIDTH_PER_FRAME * stride),
                now.position.y / CELL_HEIGHT,
                now.direction,
                now.doing,
                now.levers.to_ullong(),
                now.frame < m_options.timed_until ? now.frame / (2 * stride) : -1};
    }

    bool may_tap(const moment& now) const {
        return std::ranges::none_of(m_options.barred,
                                    [&](const rect& area) { return area.contains(now.position); });
    }

    int new_lineage() { return m_heirs.emplace_back(std::ssize(m_heirs)); }

    int heir_of(int lineage) const {
        while (m_heirs[lineage] != lineage) lineage = m_heirs[lineage];
        return lineage;
    }

    /// Keeps a run that has ended if it is the best so far.
    void record(const branch& ended) {
        const moment& end = ended.play.now();
        const auto worth = [](const moment& last, int progress) {
            return std::pair<bool, int>(last.result == outcome::completed,
                                        progress + PRIZE_WORTH * last.prizes.count());
        };
        const bool met = m_options.goal(end);
        if (met || worth(end, ended.progress) > worth(m_best.end, m_best.progress)) {
            m_best = {met ? found : exhausted, ended.play.taps(), end, ended.progress};
        }
    }

    const search_options& m_options;
    std::multimap<int, branch> m_open;
    std::map<cell, std::vector<visit>> m_visits;
    /// For each lineage itself or, once it is dropped, the one that carries on for it.
    std::vector<int> m_heirs;
    double m_health = 1;  // Any less ends a run.
    search_result m_best;
};

}  // namespace

search_result search(attempt start, const search_options& options) {
    return searcher(options).run(std::move(start));
}

}  // namespace korvath::lab

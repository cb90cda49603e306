#include "lab/bench/bench.h"

#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <iomanip>
#include <ostream>
#include <thread>

#include "lab/proof/playthrough.h"
#include "platform/base/error.h"
#include "platform/display/leaves.h"
#include "platform/host/window_host.h"

namespace korvath::lab {
namespace {

using clock = std::chrono::steady_clock;
using milliseconds = std::chrono::duration<double, std::milli>;

/// The floor is measured after every level, so that it sees the machine as the level did.
constexpr int FLOOR_FRAMES = 30;

double ms_since(clock::time_point start) {
    return milliseconds(clock::now() - start).count();
}

double peak_rss_mib() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss / 1024.0;
}

struct frame_cost {
    double logic_ms = 0;
    double drawn_ms = 0;  ///< The logic and the painting.
    int draw_calls = 0;
    long allocations = 0;
};

/// The value that this share of the frames does not exceed.
template <class T>
T quantile(std::vector<frame_cost> frames, T frame_cost::*figure, double share) {
    const auto wanted = frames.begin() + std::lround(share * (frames.size() - 1));
    std::ranges::nth_element(frames, wanted, {}, figure);
    return *wanted.*figure;
}

/// What was measured in one level, or in several.
struct samples {
    double build_ms = 0;
    std::vector<frame_cost> play;
    std::vector<frame_cost> floor;

    void add(const samples& more) {
        play.insert(play.end(), more.play.begin(), more.play.end());
        floor.insert(floor.end(), more.floor.begin(), more.floor.end());
        build_ms = std::max(build_ms, more.build_ms);
    }

    double drawn_ms(double share) const { return quantile(play, &frame_cost::drawn_ms, share); }
    double floor_ms() const { return quantile(floor, &frame_cost::drawn_ms, 0.5); }

    bench_report report() const {
        return {.logic_ms = quantile(play, &frame_cost::logic_ms, 0.5),
                .draw_over_floor = drawn_ms(0.5) / floor_ms(),
                .p99_over_median = drawn_ms(0.99) / drawn_ms(0.5),
                .draw_calls = quantile(play, &frame_cost::draw_calls, 1),
                .allocations = quantile(play, &frame_cost::allocations, 0.5),
                .level_build_ms = build_ms,
                .peak_rss_mib = peak_rss_mib()};
    }
};

void print_details(std::ostream& out, const std::string& title, const samples& measured) {
    const bench_report sum = measured.report();
    out << std::fixed << std::setprecision(2) << title << ": " << measured.play.size()
        << " frames; ms: logic " << sum.logic_ms << ", floor " << measured.floor_ms() << ", drawn "
        << measured.drawn_ms(0.5) << ", p99 " << measured.drawn_ms(0.99) << ", worst "
        << measured.drawn_ms(1) << ", build " << sum.level_build_ms << "; " << sum.draw_calls
        << " calls; " << sum.peak_rss_mib << " MiB" << std::endl;
}

/// Has its painter from the start and paints the frames that a window would show.
class timed_host final : public host::headless_host {
public:
    timed_host(const host::settings& setup, allocation_counter counter)
        : headless_host(setup), m_counter(counter) {
        paint();
    }

    const frame_cost& last_frame() const { return m_last; }

    void step(int frames) override {
        for (; frames > 0; --frames) m_last = timed_frame();
    }

    /// The painter's least work: a clear and one opaque picture that fills the screen.
    std::vector<frame_cost> time_floor() {
        const display::node_ptr game = stage().children().front(), backdrop = make_backdrop();
        game->set_visible(false);
        stage().add_child(backdrop);
        std::vector<frame_cost> frames;
        while (frames.size() < FLOOR_FRAMES) {
            const auto start = clock::now();
            paint();
            frames.push_back({.drawn_ms = ms_since(start)});
        }
        backdrop->detach();
        game->set_visible(true);
        return frames;
    }

private:
    long allocations() const { return m_counter ? m_counter() : 0; }

    frame_cost timed_frame() {
        const long allocated = allocations();
        const auto start = clock::now();
        headless_host::step();
        frame_cost cost{.logic_ms = ms_since(start)};
        if (stage().paced() || start - m_shown > host::UNPACED_SHOW_INTERVAL) {
            cost.draw_calls = paint();
            m_shown = clock::now();
        }
        cost.drawn_ms = ms_since(start);
        cost.allocations = allocations() - allocated;
        return cost;
    }

    display::node_ptr make_backdrop() const {
        const vec2 size = stage().screen_size();
        const auto art = display::make_drawing(
            {display::figure{.contour = display::path::rectangle(rect::between({}, size)),
                             .fill = display::paint{{0x4080C0}}}});
        const auto backdrop = std::make_shared<display::bitmap>();
        backdrop->set_picture(std::make_shared<display::picture>(size.x, size.y, art, matrix{},
                                                                 display::quality::low));
        // So that a display too small for it says which picture that is.
        backdrop->set_name("floor_backdrop");
        return backdrop;
    }

    allocation_counter m_counter;
    frame_cost m_last;
    clock::time_point m_shown;
};

/// Only here do frames wait for the clock, since that is part of what a player waits for.
void reach_comic(game_driver& game) {
    const milliseconds period(1000.0 / FRAMES_PER_SECOND);
    while (game.status().phase() != "intro") {
        const auto start = clock::now();
        game.step();
        if (game.host().stage().paced()) std::this_thread::sleep_until(start + period);
    }
}

/// From the start of the frame that builds it until all the pictures that it announced are made.
double time_build(game_driver& game, timed_host& host, int level) {
    game.load_level(level);
    const auto built = clock::now();
    host.await_pictures();
    return host.last_frame().drawn_ms + ms_since(built);
}

std::vector<frame_cost> time_play(game_driver& game, const timed_host& host, int level) {
    const route taps = recorded_route(level);
    std::vector<frame_cost> frames;
    handler<> note_frame([&] { frames.push_back(host.last_frame()); });
    game.settle();
    note_frame.listen(game.on_step);
    if (!playthrough(game, FRAMES_PER_SECOND).follow(taps).won()) {
        throw fatal_error("the route does not win level " + std::to_string(level));
    }
    return frames;
}

}  // namespace

bench_report run_bench(const game_options& options, const std::vector<int>& levels,
                       allocation_counter counter, std::ostream& details) {
    const auto launch = clock::now();
    timed_host host(options.platform, counter);
    game_driver game(host, options.seed);
    reach_comic(game);
    const double startup_s = ms_since(launch) / 1000;

    samples all;
    for (const int level : levels) {
        const samples one{.build_ms = time_build(game, host, level),
                          .play = time_play(game, host, level),
                          .floor = host.time_floor()};
        print_details(details, "level " + std::to_string(level), one);
        all.add(one);
        game.step(FRAMES_PER_SECOND);  // The result is shown, and takes its share of the memory.
    }
    print_details(details, "all", all);

    bench_report report = all.report();
    report.startup_s = startup_s;
    if (!counter) report.allocations.reset();
    return report;
}

}  // namespace korvath::lab

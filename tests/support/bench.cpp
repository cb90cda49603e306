/*
 * Starts a headless host over the shipped assets and the test's own classes, and gives tests the
 * means to wait, touch and listen. Waiting is done frame by frame through run(), with the
 * condition asked between frames. Touches are given in logical pixels, converted by on_screen()
 * and sent straight to the stage, so their effects can be checked before any frame passes.
 */
#include "support/bench.h"

#include <gtest/gtest.h>
#include <algorithm>

#include "lab/driver.h"
#include "platform/base/random.h"

namespace test {

using namespace korvath;

namespace {

// Wraps the fragment in a root that declares the prefixes its attributes use. Gives the folder,
// not the file. It is called while the host is being made, which works because `folder` is
// declared before `host`.
std::filesystem::path write_classes(const temp_dir& folder, std::string_view svg) {
    folder.write("test_classes.svg", R"(<svg xmlns="http://www.w3.org/2000/svg"
        xmlns:xlink="http://www.w3.org/1999/xlink"
        xmlns:inkscape="http://www.inkscape.org/namespaces/inkscape"><defs>)" +
                                         std::string(svg) + "</defs></svg>");
    return folder.path();
}

}  // namespace

bench::bench(vec2 screen, std::string_view svg, const std::filesystem::path& data_folder)
    : host({.screen_size = screen,
            .assets = KORVATH_SOURCE_DIR "/assets",
            .more_classes = {write_classes(folder, svg)},
            .data_folder = data_folder}) {
    // A fixed seed makes chance fall the same way in every run.
    random::seed(1);
    device.install(host.device_services());
}

std::optional<int> bench::try_until(const std::function<bool()>& done, int limit) {
    // The condition is asked before the first frame, so one that already holds gives 0.
    for (int frames = 0; frames <= limit; ++frames, run()) {
        if (done()) return frames;
    }
    return std::nullopt;
}

int bench::run_until(const std::function<bool()>& done, int limit, std::source_location caller) {
    const std::optional<int> frames = try_until(done, limit);
    if (!frames) {
        // Reported at the line of the calling test. The failure doesn't end the test, which goes
        // on with -1.
        ADD_FAILURE_AT(caller.file_name(), caller.line())
            << "waited " << limit << " frames in vain";
    }
    return frames.value_or(-1);
}

void bench::tap(double x, double y) {
    stage->press_pointer(on_screen({x, y}));
    stage->release_pointer(on_screen({x, y}));
    // Without this the pointer would stay over the target after the touch.
    stage->leave_pointer();
}

void bench::tap(const display::node& target) {
    const vec2 point = middle_of(target);
    tap(point.x, point.y);
}

void bench::hover(double x, double y) {
    stage->move_pointer(on_screen({x, y}));
}

void bench::press(display::key key) {
    stage->on_key_down.emit(key);
    stage->on_key_up.emit(key);
}

bool bench::hears(std::string_view sound) const {
    return std::ranges::count(mixer.playing(), sound, &audio::mixer::heard::name) > 0;
}

vec2 bench::on_screen(vec2 point) {
    return lab::on_screen(point);
}

vec2 bench::middle_of(const display::node& target) {
    return lab::middle_of(target);
}

}  // namespace test

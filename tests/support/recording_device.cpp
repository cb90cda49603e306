/*
 * Turns calls on the device's services into lines of text in one shared list, so a test can also
 * check their order across services. install() hands out five small services that all refer to the
 * same recording_device. Questions such as ready() are answered from its flags at the time of the
 * call and leave no line, so a test can change an answer while the game runs.
 */
#include "support/recording_device.h"

#include <algorithm>
#include <stdexcept>

namespace test {
namespace {

using namespace korvath::services;
using std::string;
using std::string_view;

struct recorder {
    explicit recorder(recording_device& owner) : device(owner) {}
    void note(string call) { device.calls.push_back(std::move(call)); }

    recording_device& device;
};

struct recording_adverts final : advertising, recorder {
    using recorder::recorder;

    static string name(page what) {
        return what == page::interstitial ? "interstitial" : "more_apps";
    }

    bool supported() const override { return device.supported; }
    void start(string_view, string_view) override { note("ads start"); }
    void dispose() override { note("ads dispose"); }
    void fetch(page what) override { note("ads fetch " + name(what)); }
    void show(page what) override { note("ads show " + name(what)); }
    bool ready(page what) const override {
        return what == page::interstitial ? device.interstitial_ready : device.more_apps_ready;
    }
};

struct recording_usage final : usage_analytics, recorder {
    using recorder::recorder;

    void start(string_view) override { note("usage start"); }
    void end() override { note("usage end"); }
    // The parameters follow as key=value in the container's own order; with none, the line ends at
    // the name.
    void log_event(string_view name, const parameters& values) override {
        string call = "usage " + string(name);
        for (const auto& [key, value] : values) call += " " + key + "=" + value;
        note(call);
    }
};

struct recording_tracker final : web_analytics, recorder {
    using recorder::recorder;

    bool supported() const override { return device.supported; }
    void start(string_view, string_view version) override {
        // Throwing before note() means that a failed start leaves no line.
        if (device.tracker_fails) throw std::runtime_error("no tracker today");
        note("tracker start " + string(version));
    }
    // What counts is whether there is a value, not whether it is nonzero: 0 is written as " 0",
    // and no value adds nothing, not even the space.
    void send_event(string_view category, string_view action, std::optional<int> value) override {
        note("tracker " + string(category) + " " + string(action) +
             (value ? " " + std::to_string(*value) : ""));
    }
};

struct recording_links final : link_opener, recorder {
    using recorder::recorder;

    // The address is written down whether or not the link opens, so a test can see a failed
    // attempt too.
    bool open(string_view address) override {
        note("open " + string(address));
        return device.opens_links;
    }
};

struct recording_clipboard final : text_clipboard, recorder {
    using recorder::recorder;

    void set_text(string_view text) override { note("copy " + string(text)); }
};

}  // namespace

void recording_device::install(korvath::services::device& device) {
    device.adverts = std::make_shared<recording_adverts>(*this);
    device.usage = std::make_shared<recording_usage>(*this);
    device.web_analytics = std::make_shared<recording_tracker>(*this);
    device.links = std::make_shared<recording_links>(*this);
    device.clipboard = std::make_shared<recording_clipboard>(*this);
}

// Only whole lines match: "ads show" does not count "ads show interstitial".
int recording_device::count(std::string_view call) const {
    return static_cast<int>(std::ranges::count(calls, call));
}

}  // namespace test

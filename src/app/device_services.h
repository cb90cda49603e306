#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string_view>

#include "platform/base/events.h"
#include "platform/base/singleton.h"

namespace korvath {

namespace display {
class node;
}
namespace services {
class web_analytics;
}

/// The game's use of the device's adverts and analytics, from start-up to exit. The functions in
/// `common` below reach it, and do nothing while there is none.
class device_services : public singleton<device_services> {
public:
    /// Sets up the web tracker; the game goes on without it if that fails.
    device_services();
    ~device_services();

    void ads_init();
    void ads_deinit();
    void usage_stats_init();
    void usage_stats_deinit();

    bool has_ads() const { return m_ads_started; }
    /// Sends an event to the web tracker, if there is one.
    void track(std::string_view category, std::string_view action, std::optional<int> value = {});

    /// Shown when the more-apps page arrives, and hidden when it fails to.
    std::weak_ptr<display::node> ads_more_apps_btn;

private:
    void show_more_apps_btn(bool on);

    /// The device's web analytics once started for the game's property; null unless the device
    /// has them and they started.
    std::shared_ptr<services::web_analytics> m_web_tracker;
    bool m_ads_started = false;
    bool m_usage_started = false;
    handler<> m_on_more_apps_arrived{[this] { show_more_apps_btn(true); }};
    handler<> m_on_more_apps_failed{[this] { show_more_apps_btn(false); }};
};

namespace common {

/// Shows an advert if one is ready. `then` runs at once, advert or not.
void ads_show_interstitial(const std::function<void()>& then = nullptr);
void ads_show_more_apps();
bool ads_is_more_apps_ready();
/// Tells both analytics services; `level_number` counts from 1.
void report_reached_level(int level_number);

}  // namespace common
}  // namespace korvath

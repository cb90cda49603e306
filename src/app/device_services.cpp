/*
 * Starts and stops the device's adverts and statistics, and offers free functions that do nothing
 * while no `device_services` exists. Advert pages are fetched ahead: two at the start, and one
 * more after each attempt to show one, so that a later call may find it ready. A flag for adverts
 * and one for usage statistics pair each start with at most one stop, so the destructor can run
 * both deinit methods whatever was called before.
 */
#include "app/device_services.h"

#include <string>
#include <utility>

#include "app/consts.h"
#include "app/deployment.h"
#include "platform/display/node.h"
#include "platform/services/services.h"

namespace korvath {
namespace {

using page = services::advertising::page;

services::device& device() {
    return *services::device::get_instance();
}

bool has_ads() {
    return device_services::get_instance() && device_services::get_instance()->has_ads();
}

// Reads the instance without a check, so callers must have tested `has_ads` first.
void show_if_ready(page what, std::string_view tracked_as) {
    auto& adverts = *device().adverts;
    if (adverts.ready(what)) {
        device_services::get_instance()->track("ad", tracked_as);
        adverts.show(what);
    }
    // Asked for in both cases: to replace the page just shown, or to try again for one that was
    // not ready.
    adverts.fetch(what);
}

}  // namespace

device_services::device_services() {
    try {
        const auto& service = device().web_analytics;
        if (!service->supported()) return;
        service->start(deployment::TRACKER_PROPERTY_ID, common::VERSION);
        // Kept only once `start` has returned. If it throws, the pointer stays null and `track`
        // drops its events.
        m_web_tracker = service;
    } catch (...) {
        // Nobody should lose the game over its statistics.
    }
}

device_services::~device_services() {
    usage_stats_deinit();
    ads_deinit();
}

void device_services::ads_init() {
    // Set before the support test, so `has_ads` tells that `ads_init` has run, not that the device
    // supports adverts.
    m_ads_started = true;
    auto& adverts = *device().adverts;
    if (!adverts.supported()) return;
    adverts.start(deployment::ADS_APP_ID, deployment::ADS_SIGNATURE);
    adverts.fetch(page::interstitial);
    adverts.fetch(page::more_apps);
    m_on_more_apps_arrived.listen(adverts.on_more_apps_arrived);
    m_on_more_apps_failed.listen(adverts.on_more_apps_failed);
}

void device_services::ads_deinit() {
    if (!std::exchange(m_ads_started, false)) return;
    ads_more_apps_btn.reset();
    m_on_more_apps_arrived.stop();
    m_on_more_apps_failed.stop();
    device().adverts->dispose();
}

void device_services::usage_stats_init() {
    m_usage_started = true;
    device().usage->start(deployment::USAGE_API_KEY);
}

void device_services::usage_stats_deinit() {
    if (std::exchange(m_usage_started, false)) device().usage->end();
}

void device_services::track(std::string_view category, std::string_view action,
                            std::optional<int> value) {
    if (m_web_tracker) m_web_tracker->send_event(category, action, value);
}

void device_services::show_more_apps_btn(bool on) {
    // The pointer is weak, so an advert event that comes after the button is gone does nothing.
    if (const auto button = ads_more_apps_btn.lock()) button->set_visible(on);
}

void common::ads_show_interstitial(const std::function<void()>& then) {
    if (!has_ads()) return;
    show_if_ready(page::interstitial, "ads_show_interstitial");
    if (then) then();
}

void common::ads_show_more_apps() {
    if (has_ads()) show_if_ready(page::more_apps, "ads_show_more_apps");
}

bool common::ads_is_more_apps_ready() {
    if (!has_ads()) return false;
    const bool ready = device().adverts->ready(page::more_apps);
    if (!ready) device().adverts->fetch(page::more_apps);
    return ready;
}

void common::report_reached_level(int level_number) {
    if (!device_services::get_instance()) return;
    device_services::get_instance()->track("game", "reached_level", level_number);
    device().usage->log_event("reached_level", {{"level", std::to_string(level_number)}});
}

}  // namespace korvath

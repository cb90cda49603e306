#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/services/services.h"

namespace test {

/// Stands in for all the device's services and writes down each call, such as "ads show
/// interstitial", "tracker game reached_level 1" or "usage reached_level level=1".
struct recording_device {
    /// It must outlive the game that uses `device`.
    void install(korvath::services::device& device);
    int count(std::string_view call) const;

    std::vector<std::string> calls;
    bool supported = true;
    bool interstitial_ready = false;
    bool more_apps_ready = false;
    bool tracker_fails = false;
    bool opens_links = true;
};

}  // namespace test

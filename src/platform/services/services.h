#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/base/events.h"
#include "platform/base/singleton.h"

/// What a device may offer beyond picture, sound and input. Each class here is at once the
/// interface and the service of a device that lacks it: it says so, and sends nothing anywhere.
namespace korvath::services {

class advertising {
public:
    enum class page { interstitial, more_apps };

    virtual ~advertising() = default;
    virtual bool supported() const { return false; }
    virtual void start(std::string_view /*app_id*/, std::string_view /*signature*/) {}
    virtual void dispose() {}
    /// Asks for the page ahead of time.
    virtual void fetch(page) {}
    virtual bool ready(page) const { return false; }
    virtual void show(page) {}

    event<> on_more_apps_arrived;
    event<> on_more_apps_failed;
};

class usage_analytics {
public:
    using parameters = std::map<std::string, std::string>;

    virtual ~usage_analytics() = default;
    virtual void start(std::string_view /*api_key*/) {}
    virtual void end() {}
    virtual void log_event(std::string_view /*name*/, const parameters&) {}
};

class web_analytics {
public:
    virtual ~web_analytics() = default;
    virtual bool supported() const { return false; }
    /// May throw.
    virtual void start(std::string_view /*property_id*/, std::string_view /*app_version*/) {}
    virtual void send_event(std::string_view /*category*/, std::string_view /*action*/,
                            std::optional<int> /*value*/) {}
};

class link_opener {
public:
    virtual ~link_opener() = default;
    /// Opens the address in a new window; false when the platform refuses.
    virtual bool open(std::string_view /*address*/) { return false; }
};

class text_clipboard {
public:
    virtual ~text_clipboard() = default;
    virtual void set_text(std::string_view) {}
};

/// The device's services, never null. A host or a test puts its own in their place before the
/// game starts.
struct device : singleton<device> {
    device() = default;

    std::shared_ptr<advertising> adverts = std::make_shared<advertising>();
    std::shared_ptr<usage_analytics> usage = std::make_shared<usage_analytics>();
    std::shared_ptr<services::web_analytics> web_analytics =
        std::make_shared<services::web_analytics>();
    std::shared_ptr<link_opener> links = std::make_shared<link_opener>();
    std::shared_ptr<text_clipboard> clipboard = std::make_shared<text_clipboard>();
};

}  // namespace korvath::services

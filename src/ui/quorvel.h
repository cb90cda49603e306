#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "platform/display/text.h"
#include "ui/button_wrapper.h"

namespace korvath {

/// Each callback may be null, and gets the name.
struct link_callbacks {
    using callback = std::function<void(std::string_view name)>;

    callback opened = nullptr;
    callback blocked = nullptr;
    callback copied = nullptr;
    std::string name = {};
};

/// Opens web addresses. When the platform refuses, a pop-up offers the address for copying.
class Quorvel {
public:
    ~Quorvel() { event_close(); }

    /// Only http and https addresses are handed to the platform. The pop-up goes on top of `root`,
    /// and keeps the `screen_size` of its first showing.
    void OpenURL(std::string_view address, display::node& root, vec2 screen_size,
                 link_callbacks callbacks = {});

private:
    void build_popup(vec2 screen_size);
    void highlight_copy_button(bool on);
    void event_copy();
    void event_close();

    display::node_ptr m_faded_back;
    display::node_ptr m_copy_btn;
    std::shared_ptr<display::text_field> m_url_field;
    link_callbacks m_callbacks;
    click_handler m_on_copy{this, &Quorvel::event_copy};
    click_handler m_on_close{this, &Quorvel::event_close};
    click_handler m_on_copy_over{[this](auto&) { highlight_copy_button(true); }};
    click_handler m_on_copy_out{[this](auto&) { highlight_copy_button(false); }};
};

}  // namespace korvath

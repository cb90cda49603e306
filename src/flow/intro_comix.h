#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "platform/display/clip.h"
#include "ui/button_wrapper.h"
#include "ui/tweens.h"

namespace korvath {

/// The story, page by page. A page plays to its end, or jumps there at a tap; then a button to
/// skip the rest and one for the next page pop in.
class intro_comix final : public display::node {
public:
    /// In the frame; on a wide screen they move out with its right side.
    static constexpr vec2 SKIP_BUTTON_PLACE{595, 40};
    static constexpr vec2 NEXT_BUTTON_PLACE{586, 426};

    intro_comix(std::vector<display::clip_ptr> pages, sound_id click_sound);

    /// From the first page. `on_end` runs behind the closed iris, which then opens.
    void start(std::function<void()> on_end);
    void destroy();

private:
    struct popping_button {
        button_ptr button;
        std::shared_ptr<obj_tween_simple> tween;
    };

    display::clip& page() const { return *m_pages[m_page_ind]; }
    void set_up_page(std::size_t index);
    void take_page_away();
    void show_buttons();
    void next_page();
    void end();

    void event_page_event(std::string_view name);
    void event_page_tap();
    void event_skip();
    void event_next();

    std::vector<display::clip_ptr> m_pages;
    std::size_t m_page_ind = 0;
    std::vector<popping_button> m_buttons;
    std::function<void()> m_cb;
    handler<std::string_view> m_on_page_event{this, &intro_comix::event_page_event};
    click_handler m_on_page_tap{this, &intro_comix::event_page_tap};
};

}  // namespace korvath

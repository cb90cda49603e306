#pragma once

#include <memory>

#include "ui/button_wrapper.h"
#include "ui/switches.h"

namespace korvath {

/// The back button and the three switches. There is one of each, and it moves to whichever screen
/// or window has a placeholder for it.
class common_buttons {
public:
    explicit common_buttons(click_handler on_back);

    void lend_to(display::node& container, bool show_back);

private:
    button_ptr m_btn_back;
    std::shared_ptr<music_button> m_btn_music;
    std::shared_ptr<sfx_button> m_btn_sfx;
    std::shared_ptr<quality_button> m_btn_quality;
};

}  // namespace korvath

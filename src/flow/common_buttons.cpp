/*
 * Keeps one set of buttons and moves it between containers that mark the places with named
 * placeholders. Since the set is shared, a container has to call lend_to again after another one
 * has borrowed the buttons.
 */
#include "flow/common_buttons.h"

#include "app/display_utils.h"

namespace korvath {
namespace {

// Without a placeholder the button stays where it was. The placeholder is hidden, not removed, so
// that a later call still finds its position.
void lend(const display::node_ptr& button, display::node& container, std::string_view place) {
    const auto placeholder = container.child_by_name(place);
    if (!placeholder) return;
    placeholder->set_visible(false);
    button->set_position(placeholder->position());
    container.add_child(button);
}

}  // namespace

common_buttons::common_buttons(click_handler on_back)
    : m_btn_back(game_utils::create_rastr_button("btn_back", std::move(on_back),
                                                 common::CONST_SND_BTN_CLICK)),
      m_btn_music(std::make_shared<music_button>("btn_music")),
      m_btn_sfx(std::make_shared<sfx_button>("btn_sfx")),
      m_btn_quality(std::make_shared<quality_button>(game_utils::create_clip("btn_quality"))) {
    m_btn_quality->update();
}

void common_buttons::lend_to(display::node& container, bool show_back) {
    if (show_back) {
        lend(m_btn_back, container, "back");
    } else if (const auto placeholder = container.child_by_name("back")) {
        placeholder->set_visible(false);
        // The button may still stand here from an earlier call that did show it.
        container.remove_child(*m_btn_back);
    }
    lend(m_btn_music, container, "music");
    lend(m_btn_sfx, container, "sfx");
    lend(m_btn_quality, container, "quality");
}

}  // namespace korvath

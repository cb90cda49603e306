/*
 * Replaces the text field in a hint's picture with a prebuilt bitmap text and pulses its alpha
 * from update. m_captions pairs a picture's address with its text, so that show finds the text
 * again and release can hand it back to font_render. Only one object blinks at a time, and
 * blinking is where it is swapped.
 */
#include "flow/hint_captions.h"

#include "ui/font_groups.h"

namespace korvath {
namespace {

constexpr double BLINK_DEGREES_PER_SECOND = 100;
// At 100 degrees a second, -50 takes 0.5 s to reach 0; full alpha follows at 90, 0.9 s later.
constexpr double BLINK_START = -50;

}  // namespace

void hint_captions::show(const display::node& picture) {
    blinking(caption_of(picture));
}

display::node_ptr hint_captions::caption_of(const display::node& picture) {
    const auto known = std::ranges::find(m_captions, &picture, &caption::picture);
    if (known != m_captions.end()) return known->baked;

    const auto field = picture.find_child<display::text_field>("blink");
    if (!field) return picture.child_by_name("blink");
    display::node_ptr baked = font_render::get_instance()->build_text(
        common::CONST_FONT_GROUP_GAME_WHITE_20_SMALL_OUTLINE, *field);
    // Without a bitmap the field itself blinks. It isn't listed, so release does nothing for it.
    if (!baked) return field;

    baked->set_name("baked");
    baked->set_position(field->position());
    field->parent()->add_child(baked);
    field->set_visible(false);
    m_captions.push_back({&picture, baked});
    return baked;
}

void hint_captions::release(const display::node& picture) {
    const auto known = std::ranges::find(m_captions, &picture, &caption::picture);
    if (known == m_captions.end()) return;
    // Has to precede release_text, because blinking(nullptr) still sets the alpha of the old
    // object.
    if (known->baked == m_blinking_obj) blinking(nullptr);
    known->baked->detach();
    font_render::get_instance()->release_text(known->baked);
    m_captions.erase(known);
}

// Dereferences the stored addresses, so the listed pictures must still exist.
void hint_captions::release_all() {
    blinking(nullptr);
    while (!m_captions.empty()) release(*m_captions.back().picture);
}

void hint_captions::blinking(display::node_ptr object) {
    // The old one may go back to a pool, and must not stay faded for its next user.
    if (m_blinking_obj) m_blinking_obj->set_alpha(1);
    m_blinking_obj = std::move(object);
    m_blinking_timer = BLINK_START;
    m_suspended = false;
    if (m_blinking_obj) m_blinking_obj->set_alpha(0);
}

void hint_captions::update(double dt) {
    if (!m_blinking_obj || m_suspended) return;
    m_blinking_timer += BLINK_DEGREES_PER_SECOND * dt;
    if (m_blinking_timer >= 0) {
        m_blinking_obj->set_alpha(std::abs(std::sin(to_radians(m_blinking_timer))));
    }
}

}  // namespace korvath

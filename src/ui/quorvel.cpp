/*
 * Opens a web address through the device's link service, or shows a popup from which the player
 * can copy it. OpenURL decides between the two and reports the outcome through the callbacks it
 * was given. The popup is built at the first need and then kept: closing only detaches it, and a
 * later call puts in the new address and callbacks. The copy button reads its text and callback
 * from that shared state.
 */
#include "ui/quorvel.h"

#include "app/display_utils.h"
#include "platform/display/leaves.h"
#include "platform/services/services.h"

namespace korvath {
namespace {

using display::paint;
using display::pointer;
using display::text_align;

// The panel's parts are laid out around its centre, so x runs from -166.5 to 166.5.
constexpr rect PANEL_BOX{-166.5, -75, 333, 150};
constexpr rect ADDRESS_BOX{-155, -38, 310, 30};
constexpr rect COPY_BOX{-117.5, -15.5, 235, 31};
constexpr std::uint32_t WHITE = 0xFFFFFF;
constexpr std::uint32_t YELLOW = 0xFFFF00;
constexpr std::uint32_t GREY = 0x666666;

// The comparison is case-sensitive, and an address with any other beginning goes straight to the
// popup.
bool is_web_address(std::string_view address) {
    return address.starts_with("http://") || address.starts_with("https://");
}

display::node_ptr make_plate(const rect& box, std::uint32_t fill, std::uint32_t edge,
                             double corner = 0) {
    return std::make_shared<display::shape>(
        display::figure{.contour = display::path::rectangle(box, {corner, corner}),
                        .fill = paint{{fill}},
                        .stroke = display::outline{.ink = {{edge}}, .width = 2}});
}

std::shared_ptr<display::text_field> make_text(std::string text, std::uint32_t color,
                                               text_align align, const rect& box) {
    auto field = std::make_shared<display::text_field>(
        display::text_format{
            .font = "inf_game_font", .size = 16, .fill = paint{{color}}, .align = align},
        std::move(text), box.width);
    // Centres the field's current bounds in the box, so text set later does not move it.
    field->set_position(box.center() - field->bounds().center());
    return field;
}

display::node_ptr make_advice(std::string text, double y) {
    auto line = make_text(std::move(text), YELLOW, text_align::center,
                          {PANEL_BOX.x, y, PANEL_BOX.width, 0});
    line->set_filters({display::filter::drop_shadow({}, 2, 1, 2, 45)});
    return line;
}

display::node_ptr make_copy_button() {
    auto button = std::make_shared<display::node>();
    button->set_name("copy_link_btn");
    // Moved down by 18, the plate spans y from 2.5 to 33.5, clear of the address box, which ends
    // at -8.
    button->set_y(18);
    button->set_hand_cursor(true);
    button->add_child(make_plate(COPY_BOX, 0xE8820C, 0x999999, 8));
    // The label must stay the last child, because highlight_copy_button finds it by that place.
    button->add_child(
        make_text("Click here to copy this link...", WHITE, text_align::center, COPY_BOX));
    return button;
}

display::node_ptr make_close_button() {
    auto look = game_utils::create_clip("btn_CLOSE_X");
    // The wrapper takes this position over from the look, so the button ends up on the panel's top
    // right corner.
    look->set_position({PANEL_BOX.right(), PANEL_BOX.y});
    auto button = std::make_shared<button_wrapper>(look);
    button->set_name("close_btn");
    return button;
}

/// A long address is cut off at the edge of its box.
display::node_ptr make_address_box(const display::node_ptr& field) {
    auto box = std::make_shared<display::node>();
    box->add_child(make_plate(ADDRESS_BOX, 0x222222, WHITE));
    box->add_child(field);
    // The mask is one larger on each side to leave room for the outer half of the edge, which is 2
    // wide.
    box->set_mask(game_utils::create_rectangle(ADDRESS_BOX.grown(1, 1)));
    return box;
}

}  // namespace

void Quorvel::OpenURL(std::string_view address, display::node& root, vec2 screen_size,
                      link_callbacks callbacks) {
    // The service is asked only for a web address. If it returns false, the popup takes over.
    if (is_web_address(address) && services::device::get_instance()->links->open(address)) {
        if (callbacks.opened) callbacks.opened(callbacks.name);
        return;
    }
    // The screen size counts only at this first build; later calls reuse the popup as it stands.
    if (!m_faded_back) build_popup(screen_size);
    root.add_child(m_faded_back);
    m_url_field->set_text(std::string(address));
    // Selected, the address is ready to be copied by hand as well.
    m_url_field->set_selected(true);
    // Kept for event_copy, which runs long after this call. They replace those of the address
    // shown before.
    m_callbacks = callbacks;
    if (callbacks.blocked) callbacks.blocked(callbacks.name);
}

void Quorvel::build_popup(vec2 screen_size) {
    m_url_field = make_text({}, WHITE, text_align::left, ADDRESS_BOX);
    m_url_field->set_name("url_field");
    m_copy_btn = make_copy_button();
    const auto close_btn = make_close_button();

    const auto panel = std::make_shared<display::node>();
    panel->set_position(screen_size / 2);
    // The order is the drawing order: the plate lies at the bottom and the close button on top.
    for (const auto& part :
         {make_plate(PANEL_BOX, GREY, WHITE),
          make_advice("Outgoing links are blocked on this site!", -56),
          make_address_box(m_url_field), m_copy_btn,
          make_advice("...and paste it in a new browser window!", 54), close_btn}) {
        panel->add_child(part);
    }
    m_faded_back = std::make_shared<display::node>();
    m_faded_back->add_child(
        game_utils::create_rectangle(rect::between({}, screen_size), {.alpha = 0.5}));
    m_faded_back->add_child(panel);

    m_on_close.listen(close_btn->on(pointer::click));
    // The button has to be a member, as the highlight and these three listeners need it, while the
    // close button lives on as the panel's child.
    m_on_copy.listen(m_copy_btn->on(pointer::click));
    m_on_copy_over.listen(m_copy_btn->on(pointer::roll_over));
    m_on_copy_out.listen(m_copy_btn->on(pointer::roll_out));
}

void Quorvel::highlight_copy_button(bool on) {
    // At 1.05 the plate grows from 235 to 246.75 wide about its own centre.
    m_copy_btn->set_scale(on ? 1.05 : 1);
    auto& label = *m_copy_btn->children().back();
    // The whole filter list is replaced, so the empty one removes the glow.
    label.set_filters(on ? std::vector{display::filter::glow({YELLOW}, 5, 1)}
                         : std::vector<display::filter>{});
}

void Quorvel::event_copy() {
    services::device::get_instance()->clipboard->set_text(m_url_field->text());
    if (m_callbacks.copied) m_callbacks.copied(m_callbacks.name);
}

void Quorvel::event_close() {
    if (m_faded_back) m_faded_back->detach();
}

}  // namespace korvath

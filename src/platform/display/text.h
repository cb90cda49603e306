#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/display/node.h"

namespace korvath::display {

enum class text_align { left, center, right };

struct text_format {
    /// "game_font", "info_font" or "inf_game_font". Each is a single, bold face.
    std::string font = "game_font";
    double size = 12;
    std::optional<paint> fill = paint{};
    std::optional<outline> stroke = std::nullopt;
    text_align align = text_align::left;
    double letter_spacing = 0;
};

/// One line of UTF-8 text, laid out from x 0 on the baseline y 0.
struct text_line {
    /// Throws `fatal_error` when the font is unknown or its file is missing.
    text_line(std::string_view text, const text_format& format);

    path glyphs;
    std::vector<rect> boxes;  ///< One for each character: its advance by the line's height.
    double width = 0;
    double ascent = 0;
    double descent = 0;
};

/// The share of the spare width that lies left of a text so aligned.
constexpr double leading_share(text_align align) {
    return align == text_align::left ? 0 : align == text_align::center ? 0.5 : 1;
}

/// A line of text in a box whose top-left corner is the node's origin.
class text_field final : public node {
public:
    /// The room between the box and the text, which lets outlines and shadows fit.
    static constexpr double GUTTER = 4;

    /// The text is aligned within `width`; a longer one widens the box.
    explicit text_field(text_format format, std::string text = {}, double width = 0);

    const std::string& text() const { return m_text; }
    void set_text(std::string text);
    const text_format& format() const { return m_format; }
    /// Where the character stands in the field, if there is one at that index.
    std::optional<rect> char_box(std::size_t index) const;
    /// Shows the whole text highlighted.
    void set_selected(bool on);

    const drawing_ptr& artwork() const override { return m_art; }

private:
    rect own_bounds() const override { return m_box; }
    void lay_out();

    text_format m_format;
    std::string m_text;
    double m_least_width;
    bool m_selected = false;
    rect m_box;
    std::vector<rect> m_char_boxes;
    drawing_ptr m_art;
};

}  // namespace korvath::display

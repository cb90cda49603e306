/*
 * Lays out a single line of text and turns it into artwork. `text_line` decodes the UTF-8 and
 * places glyphs along the baseline, and `text_field` shifts that line into its box. Setting the
 * text or the selection runs `lay_out` again, which rebuilds the box, the character boxes and the
 * drawing together, so they stay in step.
 */
#include "platform/display/text.h"

#include "platform/display/font.h"

namespace korvath::display {
namespace {

constexpr color SELECTION_COLOR{0x3A6FD8};

std::u32string decode_utf8(std::string_view text) {
    std::u32string result;
    for (const unsigned char byte : text) {
        if (byte >> 6 == 0b10 && !result.empty()) {
            // Each continuation byte adds six bits: C3 A9 starts as 3 and becomes 3 << 6 | 0x29,
            // which is 0xE9.
            result.back() = result.back() << 6 | (byte & 0x3F);
        } else {
            result += byte & (byte < 0x80 ? 0x7F : byte < 0xE0 ? 0x1F : byte < 0xF0 ? 0x0F : 0x07);
        }
    }
    return result;
}

}  // namespace

text_line::text_line(std::string_view text, const text_format& format) {
    font& face = font::named(format.font);
    ascent = face.ascent() * format.size;
    descent = face.descent() * format.size;

    char32_t previous = 0;
    for (const char32_t character : decode_utf8(text)) {
        if (previous) {
            // Kerning and spacing go between characters, so none trails the last. With size 12,
            // advances of 0.5, spacing 1 and no kerning, the boxes span 0 to 6 and 7 to 13.
            width += face.kerning(previous, character) * format.size + format.letter_spacing;
        }
        const font::glyph& letter = face.glyph_of(character);
        glyphs.append(letter.contour, {format.size, 0, 0, format.size, width, 0});
        boxes.push_back({width, -ascent, letter.advance * format.size, ascent + descent});
        width = boxes.back().right();
        previous = character;
    }
}

text_field::text_field(text_format format, std::string text, double width)
    : m_format(std::move(format)), m_text(std::move(text)), m_least_width(width) {
    lay_out();
}

void text_field::set_text(std::string text) {
    m_text = std::move(text);
    lay_out();
}

void text_field::set_selected(bool on) {
    m_selected = on;
    lay_out();
}

std::optional<rect> text_field::char_box(std::size_t index) const {
    // The index counts decoded characters, not bytes of the text.
    return index < m_char_boxes.size() ? std::optional(m_char_boxes[index]) : std::nullopt;
}

void text_field::lay_out() {
    const text_line line(m_text, m_format);
    const double line_height = line.ascent + line.descent;
    m_box = {0, 0, std::max(m_least_width, line.width + 2 * GUTTER), line_height + 2 * GUTTER};
    // A text 40 wide in a field of 100 leaves 100 - 8 - 40 = 52; centered, it starts at 4 + 26 =
    // 30. A text that widens the box leaves nothing to share.
    const double spare = m_box.width - 2 * GUTTER - line.width;
    const matrix to_box =
        matrix::translation(GUTTER + spare * leading_share(m_format.align), GUTTER + line.ascent);

    m_char_boxes.clear();
    for (const rect& box : line.boxes) m_char_boxes.push_back(to_box.apply(box));

    std::vector<drawing::item> items;
    // The highlight goes in first so that the letters are painted over it.
    if (m_selected) {
        const rect highlight{to_box.tx, GUTTER, line.width, line_height};
        items.push_back(figure{path::rectangle(highlight), paint{SELECTION_COLOR}});
    }
    figure letters{{}, m_format.fill, m_format.stroke};
    letters.contour.append(line.glyphs, to_box);
    items.push_back(std::move(letters));
    m_art = make_drawing(std::move(items));
}

}  // namespace korvath::display

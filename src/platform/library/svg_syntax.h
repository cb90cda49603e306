#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/display/timeline.h"

/// The small languages inside attribute values. Each parser throws `std::invalid_argument`.
namespace korvath::library {

/// Reads numbers and words off a text; blanks and commas only separate them.
class scanner {
public:
    explicit scanner(std::string_view text) : m_text(text) {}

    bool done();
    /// The next character, or 0 at the end.
    char peek();
    /// Takes the character if it is next.
    bool accept(char expected);
    void expect(char expected);
    bool at_number();
    double number();
    vec2 point();
    /// A run of letters, digits and underscores.
    std::string_view word();
    [[noreturn]] void fail(std::string_view expected) const;
    /// A number that is too large to be taken, quoted as far as `fail` quotes.
    [[noreturn]] static void out_of_range(std::string_view number);

private:
    std::string_view m_text;
};

/// A number, in "px" or "%" (of 1) if it says so.
double parse_length(std::string_view text);
std::vector<double> parse_numbers(std::string_view text);
std::uint32_t parse_color(std::string_view text);
display::pose parse_transform(std::string_view text);
display::path parse_path(std::string_view text);

std::vector<display::track::keyframe> parse_keys(std::string_view text);
std::vector<display::placed_child::frame_range> parse_frame_ranges(std::string_view text);
std::vector<display::clip_definition::cue> parse_cues(std::string_view text);

/// The position of a word among those allowed, as the enum that lists them in the same order.
template <class Enum>
Enum parse_choice(std::string_view text, std::initializer_list<std::string_view> words) {
    const auto found = std::find(words.begin(), words.end(), text);
    if (found == words.end()) scanner(text).fail("another word");
    return static_cast<Enum>(found - words.begin());
}

}  // namespace korvath::library

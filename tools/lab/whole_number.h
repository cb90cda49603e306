#pragma once

#include <charconv>
#include <concepts>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace korvath::lab {

/// A whole number as it is written on the command line of the lab and of the fuzzer alike: decimal
/// digits, or hexadecimal ones after 0x, and a sign only where a number below nought may be wanted.
/// A leading 0 is no mark of octal, so 010 is ten. Nothing if the whole text is not such a number
/// from `lowest` to `highest`: a space, a letter or a digit too many is never read past.
template <std::integral T>
std::optional<T> whole_number(std::string_view text, T lowest, T highest) {
    std::string digits;
    if (text.starts_with('-') || text.starts_with('+')) {
        if (std::cmp_greater_equal(lowest, 0)) return std::nullopt;
        if (text.front() == '-') digits = "-";
        text.remove_prefix(1);
    }
    int base = 10;
    if (text.starts_with("0x") || text.starts_with("0X")) {
        base = 16;
        text.remove_prefix(2);
    }
    // The digits themselves may not begin with a second sign.
    if (text.starts_with('-')) return std::nullopt;
    digits += text;
    T value{};
    const char* const end = digits.data() + digits.size();
    const auto [stop, error] = std::from_chars(digits.data(), end, value, base);
    if (error != std::errc{} || stop != end || value < lowest || value > highest) {
        return std::nullopt;
    }
    return value;
}

/// What `whole_number` takes, in words: "a whole number from 1 to 51".
template <std::integral T>
std::string whole_number_wanted(T lowest, T highest) {
    return "a whole number from " + std::to_string(lowest) + " to " + std::to_string(highest);
}

}  // namespace korvath::lab

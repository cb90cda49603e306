/*
 * Reads strings and numbers out of an instance name. Each numeric getter takes the text that
 * `get_property_string` cuts out and lets `get_property_value` convert it. A missing value arrives
 * as -1 and a malformed one as NaN; both fail `value >= 0`, so one comparison selects the
 * fallback. In "id12_delay1.5_loop", "delay" gives 1.5, while "loop" has no value and gives the
 * fallback.
 */
#include "app/properties.h"

#include <charconv>
#include <cmath>
#include <limits>

namespace korvath::game_utils {
namespace {

constexpr double NOT_A_NUMBER = std::numeric_limits<double>::quiet_NaN();

double read_whole(std::string_view text, std::chars_format format) {
    double value = 0;
    const char* const last = text.data() + text.size();
    const auto [end, error] = std::from_chars(text.data(), last, value, format);
    // The whole text must be used up, so "12px" is NaN and not 12. Empty text and a number too
    // large for a double end as NaN too.
    return error == std::errc{} && end == last ? value : NOT_A_NUMBER;
}

double read_unsigned(std::string_view text) {
    if (text.starts_with("0x") || text.starts_with("0X")) {
        text.remove_prefix(2);
        // The hex reader alone would also accept a minus sign, a point or an exponent. "0x1F"
        // gives 31.
        const bool whole = text.find_first_not_of("0123456789abcdefABCDEF") == text.npos;
        return whole ? read_whole(text, std::chars_format::hex) : NOT_A_NUMBER;
    }
    // Left to itself the reader would also take "inf", "nan" and a second sign.
    const bool numeric = text.find_first_of("0123456789.") == 0;
    return numeric ? read_whole(text, std::chars_format::general) : NOT_A_NUMBER;
}

double read_number(std::string_view text) {
    if (text.starts_with('-')) return -read_unsigned(text.substr(1));
    // One sign is removed at most: "+-5" arrives with its minus still there and gives NaN.
    return read_unsigned(text.substr(text.starts_with('+') ? 1 : 0));
}

}  // namespace

bool has_prefix(std::string_view text, std::string_view prefix) {
    return text.starts_with(prefix);
}

bool has_property(std::string_view properties, std::string_view key) {
    return properties.find(key) != properties.npos;
}

std::string_view get_property_string(std::string_view properties, std::string_view key) {
    const auto found = properties.find(key);
    if (found == properties.npos) return {};
    const auto rest = properties.substr(found + key.size());
    // Without a further "_", `find` gives `npos` and the value runs to the end of the name.
    return rest.substr(0, rest.find('_'));
}

double get_property_value(std::string_view properties, std::string_view key) {
    const auto text = get_property_string(properties, key);
    return text.empty() ? -1 : read_number(text);
}

double get_property(std::string_view properties, std::string_view key, double fallback) {
    const double value = get_property_value(properties, key);
    return value >= 0 ? value : fallback;
}

double get_property_number(std::string_view properties, std::string_view key, double fallback) {
    return get_property(properties, key, fallback);
}

int get_property_int(std::string_view properties, std::string_view key, int fallback) {
    // A negative fallback survives the trip through unsigned: -1 becomes 4294967295 and turns back
    // into -1.
    return static_cast<int>(
        get_property_uint(properties, key, static_cast<std::uint32_t>(fallback)));
}

std::uint32_t get_property_uint(std::string_view properties, std::string_view key,
                                std::uint32_t fallback) {
    const double value = get_property_value(properties, key);
    // Converting a double beyond the target's range is undefined, so the remainder is taken first:
    // 4294967298 gives 2.
    return value >= 0 ? static_cast<std::uint32_t>(std::fmod(value, 0x1p32)) : fallback;
}

}  // namespace korvath::game_utils

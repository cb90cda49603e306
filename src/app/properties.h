#pragma once

#include <cstdint>
#include <string_view>

/// An instance name read as parameters: "id12_delay1.5_loop". A key is found at the first place
/// where its text occurs, even inside another word, and its value runs to the next "_".
namespace korvath::game_utils {

bool has_prefix(std::string_view text, std::string_view prefix);
bool has_property(std::string_view properties, std::string_view key);

/// A view into `properties`; empty when the key is absent.
std::string_view get_property_string(std::string_view properties, std::string_view key);
/// -1 when the key is absent or has no value, NaN when the value is not a number.
double get_property_value(std::string_view properties, std::string_view key);

/// These give `fallback` unless the value is a number of 0 or more.
double get_property(std::string_view properties, std::string_view key, double fallback);
double get_property_number(std::string_view properties, std::string_view key, double fallback);
/// Cut toward zero; a value that is too large wraps.
int get_property_int(std::string_view properties, std::string_view key, int fallback);
std::uint32_t get_property_uint(std::string_view properties, std::string_view key,
                                std::uint32_t fallback);

}  // namespace korvath::game_utils

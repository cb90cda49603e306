#pragma once

// The text of a table's file, one `key=value` to a line. Internal to the store.

#include <functional>
#include <map>
#include <string>
#include <string_view>

namespace korvath::store::lines {

/// A table's entries, key to value, which the storage hands over as they are.
using entries = std::map<std::string, std::string, std::less<>>;

/// Takes every readable line; false if there were others.
bool parse(std::string_view text, entries& into);

/// The table as its file holds it.
std::string serialized(const entries& all);

}  // namespace korvath::store::lines

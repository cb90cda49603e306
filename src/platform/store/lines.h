#pragma once

// The text of a table's file, one `key=value` to a line. Internal to the store.

#include <string>
#include <string_view>

#include "platform/store/store.h"

namespace korvath::store::lines {

/// Takes every readable line; false if there were others.
bool parse(std::string_view text, table::entries& into);

/// The table as its file holds it.
std::string serialized(const table::entries& entries);

}  // namespace korvath::store::lines

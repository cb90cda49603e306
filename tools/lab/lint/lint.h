#pragma once

#include <string>
#include <vector>

#include "lab/driver.h"

namespace korvath::lab {

/// A message for each fault of the assets: a class that does not load, a link that would mislead an
/// editor, something that the code needs and does not find, and whatever a level would lose without
/// a word. With `levels`, only those (by the number shown) are built; one that is not there is
/// thrown as a `fatal_error` before anything is.
std::vector<std::string> lint(const game_options& options, std::vector<int> levels = {});

}  // namespace korvath::lab

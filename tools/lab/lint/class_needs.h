#pragma once

#include <string>
#include <vector>

namespace korvath::lab {

/// Holds the library against all that the game's code expects of its classes, and gives a message
/// for each thing amiss. A class that does not load is passed over. Needs a stage and a library.
std::vector<std::string> unmet_class_needs();

}  // namespace korvath::lab

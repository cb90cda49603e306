#pragma once

#include <stdexcept>

namespace korvath {

/// Something the game cannot run without is missing or malformed: an asset, a class, a display.
/// The message is complete and meant for a person; the program prints it and exits.
class fatal_error : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

}  // namespace korvath

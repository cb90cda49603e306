#pragma once

#include "platform/library/style.h"

namespace korvath::library {

/// A `<path>`, a basic shape or a `<text>` in its own coordinates, painted in the given style.
display::figure read_figure(const element& source, const style& look);

/// The words of a `<text>`, with runs of white space as one blank.
std::string read_text(const element& source);

}  // namespace korvath::library

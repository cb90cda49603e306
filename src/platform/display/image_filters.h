#pragma once

#include "platform/display/picture.h"

namespace korvath::display {

/// Filters the image in place; the filter's sizes are pixels. Beyond its edges all is transparent.
void apply_filter(image& target, const filter& effect);

}  // namespace korvath::display

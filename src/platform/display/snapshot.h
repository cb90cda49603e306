#pragma once

#include "platform/display/node.h"
#include "platform/display/picture.h"

namespace korvath::display {

/// What the node shows now, in its own coordinates, with its filters and mask. Its own placement,
/// alpha and visibility are left out, and so are the 3D transforms inside it.
drawing_ptr record(const node& source);

/// Draws the node as it is now into a transparent picture; `transform` maps its coordinates to
/// pixels. `afterwards` is applied to the picture as a whole.
picture_ptr take_picture(const node& source, int width, int height, const matrix& transform,
                         quality level, std::vector<filter> afterwards = {});

}  // namespace korvath::display

#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/display/picture.h"

namespace korvath::lab {

struct sheet_options {
    /// The moments to show, counted in frames of play; empty spreads `most` over the timeline.
    std::vector<int> frames;
    int most = 12;
    /// Holds the class itself on this frame, so that only the clips inside it play.
    std::optional<int> hold;
    /// The part of each class to show; by default all of it.
    std::optional<rect> view;
    double scale = 1.5;
    int width = 1600;
    std::uint32_t backdrop = 0x9DB8C8;
};

/// The classes side by side, a captioned cell for each frame. Needs a stage and a library.
display::image draw_sheet(const std::vector<std::string>& classes, const sheet_options& options);

}  // namespace korvath::lab

#pragma once

#include <optional>
#include <string>
#include <vector>

#include "lab/driver.h"

namespace korvath::lab {

/// A path through a level.
struct trail {
    struct mark {
        vec2 place;
        std::string text;
    };

    std::vector<vec2> points;
    std::vector<mark> marks;
};

struct map_options {
    trail route = {};
    /// Overlays the bodies (static white, kinematic violet, dynamic orange, sensing green) and
    /// writes the class and the property string at all that is not plain scenery.
    bool shapes = false;
    /// The part to show; by default all of it.
    std::optional<double> from_x;
    std::optional<double> to_x;
    double scale = 0.75;
    /// In pixels of the image; the level is wrapped into as many rows as it needs.
    int width = 1600;
};

/// The level shown as `number` as the game builds it, with the dangers that lie in wait, before its
/// background repeated, under a ruler. A red line marks the end of the camera's area.
display::image draw_level(game_driver& game, int number, const map_options& options);

}  // namespace korvath::lab

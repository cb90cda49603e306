#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "platform/display/clip.h"

namespace korvath {

class animation;

/// One child of a level, as the kind that is built from it gets it. A kind that misses something
/// in it throws `fatal_error` saying what; the scene adds the level and the class.
struct placed_item {
    /// Never null. It is stopped at frame 1 and takes no taps.
    display::clip_ptr clip;
    /// Its raster copy, standing where the clip does; null unless the class is in the clip pool.
    std::shared_ptr<animation> anim;
    /// The property string: the clip's instance name.
    std::string props;
    /// The library class.
    std::string cls;

    /// Stops the clip and makes its raster copy.
    static placed_item from(display::clip_ptr clip);

    /// For the kinds that cannot do without the raster copy.
    const std::shared_ptr<animation>& require_anim() const;
    /// The raster copy if there is one, else the clip.
    display::node_ptr look() const;
    /// The same item with one more piece in its property string.
    placed_item with_property(std::string_view piece) const;
};

}  // namespace korvath

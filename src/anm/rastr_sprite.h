#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/display/leaves.h"

namespace korvath {

/// One picture of a display object, cut to its child "e_bounds" if it has one.
class rastr_sprite final : public display::node {
public:
    /// `factor` is the picture's pixels to a logical one. The source's filters are scaled by it.
    explicit rastr_sprite(display::node& source, double factor = 1, bool smooth = false,
                          display::quality level = display::quality::high);
};

/// One picture of a library class, at the screen's scale and shifted to the visible area's left
/// edge. It is drawn again only for another class.
class cached_rastr_image final : public display::node {
public:
    cached_rastr_image();

    /// The filter is applied to the picture as a whole.
    void update(std::string_view class_name, display::quality level = display::quality::high,
                std::optional<display::filter> filter = std::nullopt);
    /// Lets go of the picture.
    void reset();

private:
    std::shared_ptr<display::bitmap> m_bitmap = std::make_shared<display::bitmap>();
    std::string m_img_class_name;
};

}  // namespace korvath

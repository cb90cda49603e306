#pragma once

#include <set>
#include <string>
#include <unordered_map>

#include "platform/display/node.h"
#include "platform/display/picture.h"

namespace korvath::host {

/// Stands a smaller picture of the same drawing in for one that is too large for the display's
/// textures, so that a sky wider than a phone's limit is shown a little blurred rather than not at
/// all. A picture is only a recipe, so the smaller one costs nothing until it is painted.
class oversize_pictures {
public:
    /// What is prepared and shown for a picture.
    struct stand_in {
        display::picture_ptr picture;
        /// From the pixels of `picture` to those of the picture that it stands in for.
        matrix stretch = {};
    };

    /// `largest_texture_side` is the display's limit; a picture's texture has a border around it.
    explicit oversize_pictures(int largest_texture_side);

    /// The longest side that a picture may have for its texture to fit, and to be painted.
    int longest_side() const { return m_longest_side; }
    /// The picture itself if it fits. Otherwise one of its whole drawing at the largest size that
    /// does, the same for as long as the picture lives, with the stretch to the picture's place.
    stand_in fitting(const display::picture_ptr& picture);
    /// The same, and says once on the standard error which picture of `shown_by` was too large.
    stand_in fitting(const display::picture_ptr& picture, const display::node& shown_by);
    void forget_dead_pictures();

private:
    struct oversize {
        std::weak_ptr<const display::picture> original;
        stand_in smaller;
        bool told = false;
    };

    bool fits(const display::picture& picture) const {
        return std::max(picture.width(), picture.height()) <= m_longest_side;
    }
    /// Null for a picture that fits.
    oversize* oversize_of(const display::picture_ptr& picture);
    void tell(const display::picture& original, const display::picture& smaller,
              const display::node& shown_by);

    int m_longest_side;
    std::unordered_map<const display::picture*, oversize> m_oversize;
    std::set<std::string> m_told;
};

}  // namespace korvath::host

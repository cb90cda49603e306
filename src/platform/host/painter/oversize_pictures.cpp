#include "platform/host/painter/oversize_pictures.h"

#include <algorithm>
#include <cmath>
#include <iostream>
#include <utility>

#include "platform/host/painter/packed_pixels.h"

namespace korvath::host {
namespace {

/// Each side shrinks by its own factor, so that the smaller picture stretches back to exactly
/// the place of the large one.
oversize_pictures::stand_in shrunk(const display::picture& large, int longest_side) {
    const double factor =
        static_cast<double>(longest_side) / std::max(large.width(), large.height());
    const auto side = [&](int length) {
        return std::clamp(static_cast<int>(std::lround(length * factor)), 1, longest_side);
    };
    const int width = side(large.width()), height = side(large.height());
    const matrix shrink = matrix::scaling(static_cast<double>(width) / large.width(),
                                          static_cast<double>(height) / large.height());
    return {std::make_shared<display::picture>(width, height, large.content(),
                                               shrink * large.transform(), large.level()),
            matrix::scaling(static_cast<double>(large.width()) / width,
                            static_cast<double>(large.height()) / height)};
}

/// The class that shows it, else the name of the node: a picture made of a class for a layer of its
/// own is named after the class.
const std::string& whose(const display::node& shown_by) {
    const std::string& owner = shown_by.owning_class();
    return owner.empty() ? shown_by.name() : owner;
}

std::string size_text(const display::picture& picture) {
    return std::to_string(picture.width()) + " x " + std::to_string(picture.height());
}

}  // namespace

oversize_pictures::oversize_pictures(int largest_texture_side)
    : m_longest_side(std::clamp(largest_texture_side - 2 * packed_pixels::BORDER, 1,
                                display::picture::LARGEST_PAINTED_SIDE)) {}

oversize_pictures::stand_in oversize_pictures::fitting(const display::picture_ptr& picture) {
    const oversize* large = oversize_of(picture);
    return large ? large->smaller : stand_in{picture};
}

oversize_pictures::stand_in oversize_pictures::fitting(const display::picture_ptr& picture,
                                                       const display::node& shown_by) {
    oversize* large = oversize_of(picture);
    if (!large) return {picture};
    if (!std::exchange(large->told, true)) tell(*picture, *large->smaller.picture, shown_by);
    return large->smaller;
}

void oversize_pictures::forget_dead_pictures() {
    std::erase_if(m_oversize, [](const auto& entry) { return entry.second.original.expired(); });
}

oversize_pictures::oversize* oversize_pictures::oversize_of(const display::picture_ptr& picture) {
    if (!picture || fits(*picture)) return nullptr;
    oversize& known = m_oversize[picture.get()];
    // A new picture may stand at the address of a dead one.
    if (!known.smaller.picture || known.original.expired()) {
        known = {picture, shrunk(*picture, m_longest_side)};
    }
    return &known;
}

/// A clip's frames and a level that starts again make the same picture anew, and are told once.
/// The limit is named for what sets it: the display's textures, or on a display whose textures
/// are longer, the longest side that is painted at all.
void oversize_pictures::tell(const display::picture& original, const display::picture& smaller,
                             const display::node& shown_by) {
    const std::string& owner = whose(shown_by);
    const char* const limit = m_longest_side < display::picture::LARGEST_PAINTED_SIDE
                                  ? "this display's textures"
                                  : "any picture that is painted";
    std::string line = (owner.empty() ? "the game" : owner) + ": a picture of " +
                       size_text(original) + " pixels is larger than " + limit + " (" +
                       std::to_string(m_longest_side) + " pixels a side); it is drawn at " +
                       size_text(smaller) + " and stretched";
    if (m_told.insert(line).second) std::cerr << line << '\n';
}

}  // namespace korvath::host

#pragma once

#include "platform/display/node.h"
#include "platform/display/picture.h"

namespace korvath::display {

/// Shows a drawing.
class shape final : public node {
public:
    explicit shape(drawing_ptr art) : shape(art, art->bounds()) {}
    /// Measures as `size`, whatever its ink covers.
    shape(drawing_ptr art, const rect& size) : m_art(std::move(art)), m_size(size) {}
    explicit shape(figure single) : shape(make_drawing({std::move(single)})) {}

    const drawing_ptr& artwork() const override { return m_art; }

private:
    rect own_bounds() const override { return m_size; }

    drawing_ptr m_art;
    rect m_size;
};

/// Shows a picture, one unit to a pixel, with its top-left corner at the origin.
class bitmap final : public node {
public:
    /// May be null.
    const picture_ptr& get_picture() const { return m_picture; }
    void set_picture(picture_ptr value) { m_picture = std::move(value); }
    /// Asks for filtering when the picture is turned or scaled.
    bool smoothing() const { return m_smoothing; }
    void set_smoothing(bool on) { m_smoothing = on; }

    const bitmap* as_bitmap() const override { return this; }

private:
    rect own_bounds() const override {
        if (!m_picture) return {};
        return {0, 0, static_cast<double>(m_picture->width()),
                static_cast<double>(m_picture->height())};
    }

    picture_ptr m_picture;
    bool m_smoothing = false;
};

}  // namespace korvath::display

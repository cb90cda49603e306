#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/display/drawing.h"

namespace korvath::display {

/// How carefully edges are smoothed and pictures are filtered.
enum class quality { low, medium, high };

/// Rows of 0xAARRGGBB pixels with premultiplied alpha, top to bottom.
struct image {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> pixels;

    std::uint32_t at(int x, int y) const { return pixels[static_cast<std::size_t>(y) * width + x]; }
    /// Throws `fatal_error` when the file cannot be written.
    void save_png(const std::string& file) const;
};

class picture;
using picture_ptr = std::shared_ptr<const picture>;

/// A drawing fixed to a grid of pixels. It keeps the recipe, not the pixels: whoever shows it
/// makes them when they are needed, so a run that shows nothing paints nothing.
class picture {
public:
    /// The longest side that `rasterize` paints: one larger would take gigabytes.
    static constexpr int LARGEST_PAINTED_SIDE = 16384;

    /// `transform` maps the drawing to pixels. Each side is at least one pixel, and may be longer
    /// than can be painted: whoever shows such a picture shows a smaller one of its drawing.
    picture(int width, int height, drawing_ptr content, const matrix& transform, quality level);

    int width() const { return m_width; }
    int height() const { return m_height; }
    const drawing_ptr& content() const { return m_content; }
    const matrix& transform() const { return m_transform; }
    quality level() const { return m_quality; }

    /// Whether both would give the same pixels; equal frames can then share one picture.
    bool looks_like(const picture& other) const;
    /// Paints it. Safe on any thread. Throws `fatal_error`, with its size, for a side longer than
    /// `LARGEST_PAINTED_SIDE`.
    image rasterize() const;

private:
    int m_width;
    int m_height;
    drawing_ptr m_content;
    matrix m_transform;
    quality m_quality;
};

}  // namespace korvath::display

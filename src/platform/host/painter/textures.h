#pragma once

#include <optional>
#include <unordered_map>
#include <vector>

#include "platform/host/painter/packed_pixels.h"

namespace korvath::host {

/// The longest side of a texture that the current context's display holds.
int largest_texture_side();

/// An OpenGL texture of premultiplied pixels, at first undefined.
class texture {
public:
    /// No side may be longer than `largest_side`, which the display must hold.
    texture(int width, int height, int largest_side);
    ~texture();
    texture(const texture&) = delete;
    texture& operator=(const texture&) = delete;

    vec2 size() const { return m_size; }
    void upload(const rect& place, const std::uint32_t* pixels);
    void bind(bool smooth);

private:
    unsigned m_id = 0;
    vec2 m_size;
};

/// Hands out boxes of a rectangle on shelves of like height, column after column. After the last it
/// starts again, and takes back the oldest shelves as it needs their room.
class shelf_packer {
public:
    struct grant {
        rect box;
        rect reclaimed = {};  ///< The boxes that were handed out in here are void.
    };

    explicit shelf_packer(const rect& area);

    vec2 largest_box() const { return {m_shelf_width, m_area.height / 4}; }
    grant take(double width, double height);

private:
    rect open_shelf(double height);

    rect m_area;
    double m_shelf_width;
    vec2 m_next_shelf;
    std::vector<rect> m_shelves;  // The width of each is how much of it is taken.
};

/// The pictures that are being shown, in textures. All but the largest share one atlas, so that a
/// frame needs few draw calls. The atlas is only a cache: new pictures push the oldest out.
class texture_set {
public:
    struct place {
        texture* sheet;
        vec2 offset;  ///< From the picture's pixels to the texture's.
    };

    /// No texture is made with a side longer than `largest_side`, which the display must hold.
    texture_set(vec2 screen_size, int largest_side);

    std::optional<place> find(const display::picture_ptr& picture);
    /// Voids the places of any pictures that it pushes out.
    place upload(const display::picture_ptr& picture, const packed_pixels& pixels);
    double atlas_area() const { return m_atlas.size().x * m_atlas.size().y; }
    /// The middle of an opaque white patch of the atlas.
    place white() { return {&m_atlas, {1, 1}}; }
    /// Frees the textures of pictures that died or were not shown since the last call.
    void free_unused();

private:
    struct entry {
        std::weak_ptr<const display::picture> picture;
        std::unique_ptr<texture> own = nullptr;
        rect box = {};  ///< In its texture.
        place where = {};
        bool shown = true;
    };

    entry make_room(const display::picture_ptr& picture, const rect& padded);

    int m_largest_side;
    texture m_atlas;
    shelf_packer m_packer;
    std::unordered_map<const display::picture*, entry> m_entries;
    std::vector<std::uint32_t> m_band;  // Kept for its room.
};

}  // namespace korvath::host

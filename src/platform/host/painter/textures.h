#pragma once

#include <optional>
#include <unordered_map>
#include <vector>

#include "platform/host/painter/pixel_cache.h"

namespace korvath::host {

/// An OpenGL texture of premultiplied pixels, at first undefined.
class texture {
public:
    texture(int width, int height);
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

/// Hands out boxes of a rectangle in rows of like height, until it is full or cleared.
class shelf_packer {
public:
    explicit shelf_packer(vec2 size) : m_size(size) {}

    std::optional<rect> take(double width, double height);
    void clear() { m_shelves.clear(); }

private:
    vec2 m_size;
    std::vector<rect> m_shelves;  // The width of each is how much of it is taken.
};

/// The pictures that are being shown, in textures. All but the largest share one atlas, so that a
/// frame needs few draw calls. The atlas is only a cache: when it is full it starts again.
class texture_set {
public:
    struct place {
        texture* sheet;
        vec2 offset;  ///< From the picture's pixels to the texture's.
    };

    explicit texture_set(vec2 screen_size);

    /// Uploads the picture unless it is there. Nothing when the atlas has no room for it.
    std::optional<place> find(const display::picture_ptr& picture, const packed_pixels& pixels);
    /// The middle of an opaque white patch of the atlas.
    place white() { return {&m_atlas, {1, 1}}; }
    void clear_atlas();
    /// Frees the textures of pictures that died or were not shown since the last call.
    void free_unused();

private:
    struct entry {
        std::weak_ptr<const display::picture> picture;
        std::unique_ptr<texture> own;
        place where;
        bool shown = true;
    };

    texture m_atlas;
    shelf_packer m_packer;
    std::unordered_map<const display::picture*, entry> m_entries;
};

}  // namespace korvath::host

/*
 * Keeps pictures in OpenGL textures. When a lookup in texture_set finds nothing, an upload makes
 * room and unpacks the pixels into it band by band. Small pictures share one atlas, where the
 * shelf packer grants boxes and names the area it takes back, so that the entries lying there are
 * dropped; larger ones get a texture of their own. An upload can therefore void places that were
 * found earlier, and whatever draws from those has to come before it.
 */
#include "platform/host/painter/textures.h"

#include <GLES2/gl2.h>

#include "platform/base/error.h"

namespace korvath::host {
namespace {

/// Every height in use has a shelf that is partly empty, so short shelves waste less.
constexpr int SHELF_COLUMNS = 3;
// The packer's area starts below this patch, so no picture overwrites it. Two pixels each way let
// smooth filtering at its middle blend nothing but white.
constexpr rect WHITE_PATCH{0, 0, 2, 2};

/// Room for several screenfuls: 3072 x 2048 for a screen 720 pixels high.
int atlas_side(double screen_height, double factor, int largest_side) {
    // Rounds up to a multiple of 512: 720 * 4 / 512 is 5.6, which gives 6 * 512 = 3072. The
    // display's limit is applied last and so wins over the minimum of 1024.
    const int side = static_cast<int>(std::ceil(screen_height * factor / 512)) * 512;
    return std::min(std::max(side, 1024), largest_side);
}

}  // namespace

int largest_texture_side() {
    GLint side = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &side);
    return side;
}

/// The painter shrinks every picture to fit first, so this is only a guard.
texture::texture(int width, int height, int largest_side) : m_size(width, height) {
    if (std::max(width, height) > largest_side) {
        throw fatal_error("a picture of " + std::to_string(width) + " x " + std::to_string(height) +
                          " pixels is too large for this display");
    }
    glGenTextures(1, &m_id);
    // This sets filters without mipmaps, as the default one would leave the texture incomplete.
    // The clamping below is what OpenGL ES 2 demands for sides that are no power of two, such as
    // 3072.
    bind(false);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
}

texture::~texture() {
    glDeleteTextures(1, &m_id);
}

void texture::upload(const rect& place, const std::uint32_t* pixels) {
    glBindTexture(GL_TEXTURE_2D, m_id);
    glTexSubImage2D(GL_TEXTURE_2D, 0, static_cast<int>(place.x), static_cast<int>(place.y),
                    static_cast<int>(place.width), static_cast<int>(place.height), GL_RGBA,
                    GL_UNSIGNED_BYTE, pixels);
}

void texture::bind(bool smooth) {
    glBindTexture(GL_TEXTURE_2D, m_id);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, smooth ? GL_LINEAR : GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, smooth ? GL_LINEAR : GL_NEAREST);
}

shelf_packer::shelf_packer(const rect& area)
    : m_area(area),
      m_shelf_width(std::floor(area.width / SHELF_COLUMNS)),
      m_next_shelf{area.x, area.y} {}

shelf_packer::grant shelf_packer::take(double width, double height) {
    rect* best = nullptr;
    for (rect& shelf : m_shelves) {
        // A box 45 high opens a shelf of ceil(49.5) = 50, which later takes boxes from 28 to 50
        // high, since 28 * 1.5 + 8 = 50.
        const bool fits = height <= shelf.height && shelf.height <= height * 1.5 + 8 &&
                          shelf.width + width <= m_shelf_width;
        if (fits && (!best || shelf.height < best->height)) best = &shelf;
    }
    // A little to spare lets the other frames of a clip, which differ slightly, share the shelf.
    const rect reclaimed = best ? rect{} : open_shelf(std::ceil(height * 1.1));
    rect& shelf = best ? *best : m_shelves.back();
    shelf.width += width;
    return {{shelf.right() - width, shelf.y, width, height}, reclaimed};
}

/// Gives the area that it takes over.
rect shelf_packer::open_shelf(double height) {
    if (m_next_shelf.y + height > m_area.bottom()) {
        m_next_shelf = {m_next_shelf.x + m_shelf_width, m_area.y};
        if (m_next_shelf.x + m_shelf_width > m_area.right()) m_next_shelf.x = m_area.x;
    }
    const rect room{m_next_shelf.x, m_next_shelf.y, m_shelf_width, height};
    // A shelf that is only partly covered goes too, so nothing more is put on it; its boxes
    // outside the room stay valid until a later shelf reaches them.
    std::erase_if(m_shelves, [&](const rect& shelf) { return shelf.overlaps(room); });
    m_shelves.push_back({room.x, room.y, 0, height});
    m_next_shelf.y += height;
    return room;
}

texture_set::texture_set(vec2 screen_size, int largest_side)
    : m_largest_side(largest_side),
      m_atlas(atlas_side(screen_size.y, 4, largest_side),
              atlas_side(screen_size.y, 2.8, largest_side), largest_side),
      m_packer(rect::between({0, WHITE_PATCH.bottom()}, m_atlas.size())) {
    const std::uint32_t white[] = {~0u, ~0u, ~0u, ~0u};
    m_atlas.upload(WHITE_PATCH, white);
}

std::optional<texture_set::place> texture_set::find(const display::picture_ptr& picture) {
    const auto known = m_entries.find(picture.get());
    // A new picture may stand at the address of a dead one.
    if (known == m_entries.end() || known->second.picture.expired()) return std::nullopt;
    known->second.shown = true;
    return known->second.where;
}

texture_set::place texture_set::upload(const display::picture_ptr& picture,
                                       const packed_pixels& pixels) {
    entry fresh = make_room(picture, pixels.padded());
    // The padded area need not start at zero: if it starts at (-1, -1) and the box at (100, 50),
    // the offset is (101, 51).
    const place where =
        fresh.where = {fresh.own ? fresh.own.get() : &m_atlas,
                       {fresh.box.x - pixels.padded().x, fresh.box.y - pixels.padded().y}};
    for (const packed_pixels::band& band : pixels.bands()) {
        band.unpack(m_band);
        where.sheet->upload(matrix::translation(where.offset.x, where.offset.y).apply(band.area),
                            m_band.data());
    }
    m_entries.insert_or_assign(picture.get(), std::move(fresh));
    return where;
}

texture_set::entry texture_set::make_room(const display::picture_ptr& picture, const rect& padded) {
    const double width = padded.width, height = padded.height;
    if (width > m_packer.largest_box().x || height > m_packer.largest_box().y) {
        return {picture,
                std::make_unique<texture>(width, height, m_largest_side),
                {0, 0, width, height}};
    }
    const shelf_packer::grant room = m_packer.take(width, height);
    if (!room.reclaimed.empty()) {
        // Boxes in textures of their own have other coordinates and must not be compared. The new
        // picture has no entry yet, so this cannot drop it.
        std::erase_if(m_entries, [&](const auto& each) {
            return !each.second.own && each.second.box.overlaps(room.reclaimed);
        });
    }
    return {picture, nullptr, room.box};
}

// A live picture in the atlas keeps its entry even if it was not shown, because dropping it would
// give the packer no room back. The flags are cleared last, so that the next call judges by what
// find and upload mark from here on.
void texture_set::free_unused() {
    std::erase_if(m_entries, [](const auto& each) {
        return each.second.picture.expired() || (each.second.own && !each.second.shown);
    });
    for (auto& [picture, each] : m_entries) each.shown = false;
}

}  // namespace korvath::host

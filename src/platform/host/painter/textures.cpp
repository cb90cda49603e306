#include "platform/host/painter/textures.h"

#include <GLES2/gl2.h>

#include "platform/base/error.h"

namespace korvath::host {
namespace {

int largest_texture_side() {
    GLint side = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &side);
    return side;
}

/// Room for several screenfuls: 3072 x 2048 for a screen 720 pixels high.
int atlas_side(double screen_height, double factor) {
    const int side = static_cast<int>(std::ceil(screen_height * factor / 512)) * 512;
    return std::min(std::max(side, 1024), largest_texture_side());
}

}  // namespace

texture::texture(int width, int height) : m_size(width, height) {
    if (std::max(width, height) > largest_texture_side()) {
        throw fatal_error("a picture of " + std::to_string(width) + " x " + std::to_string(height) +
                          " pixels is too large for this display");
    }
    glGenTextures(1, &m_id);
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

std::optional<rect> shelf_packer::take(double width, double height) {
    if (width > m_size.x) return std::nullopt;
    rect* best = nullptr;
    for (rect& shelf : m_shelves) {
        const bool fits = height <= shelf.height && shelf.width + width <= m_size.x;
        if (fits && (!best || shelf.height < best->height)) best = &shelf;
    }
    // A little to spare lets the other frames of a clip, which differ slightly, share the shelf.
    const rect fresh{0, m_shelves.empty() ? 0 : m_shelves.back().bottom(), 0,
                     std::ceil(height * 1.1)};
    if ((!best || best->height > height * 1.5 + 8) && fresh.bottom() <= m_size.y) {
        best = &m_shelves.emplace_back(fresh);
    }
    if (!best) return std::nullopt;
    best->width += width;
    return rect{best->width - width, best->y, width, height};
}

texture_set::texture_set(vec2 screen_size)
    : m_atlas(atlas_side(screen_size.y, 4), atlas_side(screen_size.y, 2.8)),
      m_packer(m_atlas.size()) {
    clear_atlas();
}

std::optional<texture_set::place> texture_set::find(const display::picture_ptr& picture,
                                                    const packed_pixels& pixels) {
    const auto known = m_entries.find(picture.get());
    if (known != m_entries.end() && !known->second.picture.expired()) {
        known->second.shown = true;
        return known->second.where;
    }

    const int width = pixels.padded_width(), height = pixels.padded_height();
    const bool large = width > m_atlas.size().x / 3 || height > m_atlas.size().y / 4;
    const auto box = large ? rect::between({}, vec2(width, height)) : m_packer.take(width, height);
    if (!box) return std::nullopt;
    auto own = large ? std::make_unique<texture>(width, height) : nullptr;
    const place where{own ? own.get() : &m_atlas,
                      {box->x + 1 - pixels.ink().x, box->y + 1 - pixels.ink().y}};
    where.sheet->upload(*box, pixels.unpack().data());
    m_entries.insert_or_assign(picture.get(), entry{picture, std::move(own), where});
    return where;
}

void texture_set::clear_atlas() {
    std::erase_if(m_entries, [](const auto& each) { return !each.second.own; });
    m_packer.clear();
    const std::uint32_t patch[] = {~0u, ~0u, ~0u, ~0u};
    m_atlas.upload(*m_packer.take(2, 2), patch);
}

void texture_set::free_unused() {
    std::erase_if(m_entries, [](const auto& each) {
        return each.second.picture.expired() || (each.second.own && !each.second.shown);
    });
    for (auto& [picture, each] : m_entries) each.shown = false;
}

}  // namespace korvath::host

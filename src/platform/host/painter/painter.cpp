#include "platform/host/painter/painter.h"

#include <GLES2/gl2.h>

#include <ranges>

namespace korvath::host {
namespace {

constexpr long FRAMES_BETWEEN_TIDYING = 40;
/// Short enough for one scene's large textures to be gone before the next is built.
constexpr long FRAMES_A_TEXTURE_WAITS = 8;

bool encloses(const rect& outer, const rect& inner) {
    return outer.x <= inner.x && outer.y <= inner.y && outer.right() >= inner.right() &&
           outer.bottom() >= inner.bottom();
}

}  // namespace

painter::painter(display::stage& stage, double natural_scale, int largest_texture)
    : m_stage(stage),
      m_oversize(largest_texture),
      m_live_art(m_pixels, m_oversize, natural_scale),
      m_cover(stage.screen_size()),
      m_textures(stage.screen_size(), largest_texture),
      m_batch(stage.screen_size()) {
    m_on_prepare_picture.listen(stage.on_prepare_picture);
    m_on_prepare_node.listen(stage.on_prepare_node);
}

int painter::paint(timing when) {
    m_live_art.begin_frame(m_stage.render_quality(), when == timing::patient);
    m_list.build(m_stage);
    // Whatever is missing is shared out among the workers before any of it is waited for.
    for (const quad& item : m_list.quads()) {
        if (!item.picture) continue;
        if (!m_pixels.ready(item.picture)) ++m_missed;
        m_pixels.request(item.picture);
    }
    cut_hidden_parts();
    upload_pictures();
    m_batch.begin_frame();
    for (const piece& shown : m_pieces | std::views::reverse) {
        shown.item->picture ? draw_picture(shown) : draw_plain(shown);
    }
    m_batch.flush();
    tidy_up();
    return m_batch.draw_calls();
}

display::image painter::read_pixels() const {
    const int width = static_cast<int>(m_stage.screen_size().x);
    const int height = static_cast<int>(m_stage.screen_size().y);
    display::image shot{width, height, std::vector<std::uint32_t>(width * height)};
    for (int y = 0; y < height; ++y) {
        glReadPixels(0, height - 1 - y, width, 1, GL_RGBA, GL_UNSIGNED_BYTE,
                     &shot.pixels[y * width]);
    }
    for (std::uint32_t& pixel : shot.pixels) {
        pixel = 0xFF000000 | (pixel & 0xFF) << 16 | (pixel & 0xFF00) | (pixel >> 16 & 0xFF);
    }
    return shot;
}

void painter::prepare_picture(const display::picture_ptr& soon) {
    if (soon) m_pixels.request(m_oversize.fitting(soon).picture);
}

void painter::prepare_node(const display::node& soon, display::stage::showing how) {
    m_live_art.prepare(soon, m_stage.render_quality(), how == display::stage::showing::growing);
}

/// Only quads that lie pixel for pixel are cut or cover others; the rest are shown whole or not.
void painter::cut_hidden_parts() {
    m_pieces.clear();
    m_cover.clear();
    for (const quad& item : m_list.quads() | std::views::reverse) {
        const std::vector<rect>& open = m_cover.uncovered(item.seen);
        if (open.empty()) continue;
        if (item.placing != quad::fit::exact) {
            add_piece(item, item.box);
            continue;
        }
        const matrix to_screen = item.to_screen.flat();
        for (const rect& box : open) add_piece(item, to_screen.inverse().apply(box));
        const rect solid = to_screen.apply(solid_part(item));
        if (item.clip.masks == 0 && !solid.empty() && solid.overlaps(item.seen)) {
            m_cover.cover(solid.intersected(item.seen));
        }
    }
}

void painter::add_piece(const quad& item, const rect& part) {
    const rect ink = item.picture ? m_pixels.get(item.picture).ink() : item.box;
    if (!ink.empty() && ink.overlaps(part)) m_pieces.push_back({&item, part});
}

rect painter::solid_part(const quad& item) {
    if (item.clip.use != clipping::purpose::colour || item.tint.alpha < 1) return {};
    return item.picture ? m_pixels.get(item.picture).solid() : item.box;
}

/// Before anything is drawn, since a driver finishes the drawing that uses a texture before it
/// changes it. What is covered counts too, or a background would stall the frame in which it comes
/// out from behind a wall.
void painter::upload_pictures() {
    // One round may push out what was there already, and the next brings that back. It ends at
    // pictures that are no longer shown, unless the frame has more than the atlas can hold.
    for (double allowance = m_textures.atlas_area(); allowance > 0;) {
        const double uploaded = upload_missing();
        if (uploaded == 0) return;
        allowance -= uploaded;
    }
}

/// Gives the number of pixels.
double painter::upload_missing() {
    double uploaded = 0;
    for (const quad& item : m_list.quads()) {
        if (!item.picture || m_textures.find(item.picture)) continue;
        const packed_pixels& pixels = m_pixels.get(item.picture);
        m_textures.upload(item.picture, pixels);
        uploaded += pixels.padded().width * pixels.padded().height;
    }
    return uploaded;
}

void painter::draw_plain(const piece& shown) {
    const quad& item = *shown.item;
    const auto [sheet, middle] = m_textures.white();
    m_batch.add(item, shown.part, {middle.x, middle.y, 0, 0},
                {.sheet = sheet, .clip = item.clip, .blended = solid_part(item).empty()});
}

void painter::draw_picture(const piece& shown) {
    const quad& item = *shown.item;
    const packed_pixels& pixels = m_pixels.get(item.picture);
    auto place = m_textures.find(item.picture);
    if (!place) {  // The frame has more pictures than the atlas can hold at once.
        m_batch.flush();
        place = m_textures.upload(item.picture, pixels);
    }

    // Filtering fades the ink out into its transparent border, except at a hard edge.
    const bool smooth = item.smooth && item.placing != quad::fit::exact;
    rect part = smooth ? pixels.ink().grown(0.5, 0.5) : pixels.ink().intersected(shown.part);
    rect source = part;
    if (smooth && item.placing == quad::fit::stretched) {
        part = part.intersected(item.box);
        source = rect::between({std::max(part.x, 0.5), std::max(part.y, 0.5)},
                               {std::min(part.right(), item.box.width - 0.5),
                                std::min(part.bottom(), item.box.height - 0.5)});
    }
    source.x += place->offset.x;
    source.y += place->offset.y;
    const bool blended = smooth || !encloses(solid_part(item), part);
    m_batch.add(item, part, source, {place->sheet, item.clip, smooth, blended});
}

void painter::tidy_up() {
    m_list.clear();
    if (++m_frame % FRAMES_A_TEXTURE_WAITS == 0) m_textures.free_unused();
    if (m_frame % FRAMES_BETWEEN_TIDYING != 0) return;
    m_live_art.forget_unused();
    m_oversize.forget_dead_pictures();
    m_pixels.forget_dead_pictures();
}

}  // namespace korvath::host

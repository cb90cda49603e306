#include "platform/host/painter/painter.h"

#include <GLES2/gl2.h>

namespace korvath::host {
namespace {

constexpr long frames_between_tidying = 40;

bool encloses(const rect& outer, const rect& inner) {
    return outer.x <= inner.x && outer.y <= inner.y && outer.right() >= inner.right() &&
           outer.bottom() >= inner.bottom();
}

}  // namespace

painter::painter(display::stage& stage, double natural_scale)
    : m_stage(stage),
      m_live_art(m_pixels, natural_scale),
      m_textures(stage.screen_size()),
      m_batch(stage.screen_size()) {
    m_on_prepare_picture.listen(stage.on_prepare_picture);
    m_on_prepare_node.listen(stage.on_prepare_node);
}

int painter::paint(timing when) {
    m_live_art.begin_frame(m_stage.render_quality(), when == timing::patient);
    m_list.build(m_stage);
    // Whatever is missing is shared out among the workers before any of it is waited for.
    for (const quad& item : m_list.quads()) {
        if (item.picture) m_pixels.request(item.picture);
    }
    m_batch.begin_frame();
    for (const quad& item : uncovered(m_list.quads())) {
        item.picture ? draw_picture(item) : draw_plain(item);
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
    if (soon) m_pixels.request(soon);
}

void painter::prepare_node(const display::node& soon) {
    m_live_art.prepare(soon, m_stage.render_quality());
}

/// The quads from the topmost one that hides all before it.
std::span<const quad> painter::uncovered(std::span<const quad> quads) {
    std::size_t first = 0;
    rect painted;
    for (std::size_t i = 0; i < quads.size(); ++i) {
        const quad& item = quads[i];
        const bool hides_all = encloses(item.seen, painted) && item.clip.masks == 0 &&
                               item.placing == quad::fit::exact && opaque(item) &&
                               (!item.picture || m_pixels.get(item.picture).ink() == item.box);
        if (hides_all) first = i;
        painted = i == 0 ? item.seen : painted.united(item.seen);
    }
    return quads.subspan(first);
}

bool painter::opaque(const quad& item) {
    return item.clip.use == clipping::purpose::colour && item.tint.alpha >= 1 &&
           (!item.picture || m_pixels.get(item.picture).opaque());
}

void painter::draw_plain(const quad& item) {
    const auto [sheet, middle] = m_textures.white();
    m_batch.add(item, item.box, {middle.x, middle.y, 0, 0},
                {.sheet = sheet, .clip = item.clip, .blended = !opaque(item)});
}

void painter::draw_picture(const quad& item) {
    const packed_pixels& pixels = m_pixels.get(item.picture);
    if (pixels.ink().empty()) return;
    auto place = m_textures.find(item.picture, pixels);
    if (!place) {
        m_batch.flush();
        m_textures.clear_atlas();
        place = m_textures.find(item.picture, pixels);
    }

    // Filtering fades the ink out into its transparent border, except at a hard edge.
    const bool smooth = item.smooth && item.placing != quad::fit::exact;
    rect part = smooth ? pixels.ink().grown(0.5, 0.5) : pixels.ink();
    rect source = part;
    if (smooth && item.placing == quad::fit::stretched) {
        part = part.intersected(item.box);
        source = rect::between({std::max(part.x, 0.5), std::max(part.y, 0.5)},
                               {std::min(part.right(), item.box.width - 0.5),
                                std::min(part.bottom(), item.box.height - 0.5)});
    }
    source.x += place->offset.x;
    source.y += place->offset.y;
    m_batch.add(item, part, source, {place->sheet, item.clip, smooth, smooth || !opaque(item)});
}

void painter::tidy_up() {
    // A blank screen is the gap between two scenes: the best moment to make room for the next.
    if (m_list.quads().empty()) m_textures.clear_atlas();
    m_list.clear();
    if (++m_frame % frames_between_tidying != 0) return;
    m_live_art.forget_unused();
    m_textures.free_unused();
    m_pixels.forget_dead_pictures();
}

}  // namespace korvath::host

/*
 * Shows loading progress both as a percentage and as a frame of the "progress" clip. The
 * constructor builds the art and starts at 0, show_progress moves both displays together, and
 * destroy releases the text and takes the screen off its parent.
 */
#include "flow/caching_screen.h"

#include <cmath>
#include <string>

#include "anm/rastr_sprite.h"
#include "app/display_utils.h"
#include "app/screen.h"
#include "ui/font_groups.h"

namespace korvath {
namespace {

constexpr auto FONT_GROUP = common::CONST_FONT_GROUP_GAME_WHITE_24;

/// The pool is not ready yet, so the background gets a picture of its own.
void rasterise_base(display::node& art) {
    const auto base = art.require_child("base");
    const auto image = std::make_shared<rastr_sprite>(*base, common::FRAME_RESCALE_RATIO);
    image->set_placement(base->placement());
    // The picture takes the index of the original, so what lay above the background stays above
    // it. The original is detached only afterwards, because its index is needed here.
    art.add_child_at(image, art.child_index(*base));
    base->detach();
}

}  // namespace

caching_screen::caching_screen() {
    const auto art = game_utils::create_sprite("caching_screen");
    rasterise_base(*art);
    m_caching_clip = art->require_child<display::clip>("progress");
    m_caching_text = font_render::get_instance()->build_and_replace_text(
        FONT_GROUP, *m_caching_clip->require_child<display::text_field>("text"));
    add_child(art);
    show_progress(0);
}

void caching_screen::show_progress(double percent) {
    // One rounded number feeds both the text and the clip, so they cannot disagree: 49.6 gives
    // "50%" and frame 50.
    const int whole = static_cast<int>(std::lround(percent));
    font_render::get_instance()->update_text(FONT_GROUP, m_caching_text,
                                             std::to_string(whole) + "%");
    m_caching_clip->goto_and_stop(whole);
}

void caching_screen::destroy() {
    font_render::get_instance()->release_text(m_caching_text);
    detach();
}

}  // namespace korvath

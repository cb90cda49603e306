/*
 * Turns a node into one still picture at a given density and shows it through a bitmap, either
 * once or renewed when the class name changes.
 */
#include "anm/rastr_sprite.h"

#include "anm/frame_pictures.h"
#include "app/display_utils.h"
#include "app/screen.h"

namespace korvath {
namespace {

void show_snapshot(display::bitmap& target, display::node& source, double factor,
                   display::quality level, std::vector<display::filter> afterwards = {}) {
    // This alters the source's own filters, so a source pictured twice would have them scaled
    // twice.
    game_utils::scale_filters(source, factor);
    const rect box = game_utils::raster_bounds(source);
    target.set_picture(draw_picture(source, box, factor, level, std::move(afterwards)));
    target.set_position({box.x, box.y});
    target.set_scale(1 / factor);
}

}  // namespace

rastr_sprite::rastr_sprite(display::node& source, double factor, bool smooth,
                           display::quality level) {
    const auto bitmap = std::make_shared<display::bitmap>();
    bitmap->set_smoothing(smooth);
    show_snapshot(*bitmap, source, factor, level);
    add_child(bitmap);
}

cached_rastr_image::cached_rastr_image() {
    add_child(m_bitmap);
}

void cached_rastr_image::update(std::string_view class_name, display::quality level,
                                std::optional<display::filter> filter) {
    // A new level or filter alone does not redraw; reset must come first.
    if (class_name == m_img_class_name) return;
    show_snapshot(*m_bitmap, *game_utils::create_sprite(class_name), common::FRAME_RESCALE_RATIO,
                  level, filter ? std::vector{*filter} : std::vector<display::filter>{});
    // show_snapshot has just set x anew, so the shift does not add up over updates.
    m_bitmap->set_x(m_bitmap->x() + common::get_frame_x_pos());
    // So that whatever is said of the picture can say which class it is of.
    m_bitmap->set_name(std::string(class_name));
    // Set last, so that a picture refused by an exception is not remembered as drawn.
    m_img_class_name = class_name;
}

void cached_rastr_image::reset() {
    m_bitmap->set_picture(nullptr);
    m_bitmap->set_name({});
    m_img_class_name.clear();
}

}  // namespace korvath

/*
 * Draws the characters of a font group into pictures once, then composes texts from pooled bitmaps
 * that show them. A text starts in build_text or bake_text, may be changed by update_text, and
 * ends in release_text, which returns its bitmaps and its root to their pools. Pictures are drawn
 * m_rescale times larger than logical size, and add_bitmap scales them back. The padding around a
 * character is included in its picture, so each position calculation has to take it off again.
 */
#include "ui/font_render.h"

#include "anm/frame_pictures.h"
#include "app/display_utils.h"

namespace korvath {
namespace {

/// The original may be freed by this.
display::node_ptr put_in_place_of(display::node& original, display::node_ptr text) {
    // Without a text the original stays where it is. Without a parent there is no place to take
    // over, and the text comes back unplaced.
    if (!text || !original.parent()) return text;
    text->set_placement(original.placement());
    text->set_name(original.name());
    original.parent()->add_child(text);
    // Detached last, since the placement, the name and the parent are all read from it.
    original.detach();
    return text;
}

// A box of 10 by 20 at (0, 0) with left 1, right 2, top 5 and bottom 2 becomes 13 by 27 at (-1,
// -5).
rect padded(const rect& box, const font_style::padding& pad) {
    return {box.x - pad.left, box.y - pad.top, box.width + pad.left + pad.right,
            box.height + pad.top + pad.bottom};
}

}  // namespace

font_render::font_render(double rescale, std::size_t roots, std::size_t glyphs)
    : m_bitmaps_pool(glyphs), m_roots_pool(roots), m_rescale(rescale) {}

void font_render::add_group(std::string_view id, const font_style& style) {
    const auto field = std::make_shared<display::text_field>(
        display::text_format{.font = std::string(style.font),
                             .size = style.size,
                             .fill = display::paint{{style.color}}});
    field->set_filters(style.filters);
    game_utils::scale_filters(*field, m_rescale);

    // The left padding is taken off the letter space because the picture's width contains it. With
    // left 2, right 4 and spacing -2 the letter space is -4, so a character 10 wide has a picture
    // 16 wide and advances the pen by 12.
    font_group group{{style.pad.left, style.pad.top}, style.spacing - style.pad.left, {}};
    for (const char character : style.chars) {
        field->set_text({character});
        const rect box = padded(field->char_box(0).value(), style.pad);
        group.glyphs[character] = draw_picture(*field, box, m_rescale);
    }
    m_groups.insert_or_assign(std::string(id), std::move(group));
}

display::node_ptr font_render::build_text(std::string_view id, const display::text_field& field) {
    const font_group* group = find_group(id);
    // An unknown group takes no root, so nothing has to be given back.
    const auto root = group ? take_root() : nullptr;
    if (!root) return nullptr;
    // Subtracting this moves each picture left and up by its padding, which puts the character
    // itself where the field has it. Horizontally the text is measured from the left edge of the
    // field's bounds.
    const vec2 origin = group->offset + vec2{field.bounds().x, 0};
    for (std::size_t i = 0; const auto box = field.char_box(i); ++i) {
        add_bitmap(*root, group->glyph(field.text()[i]), vec2{box->x, box->y} - origin);
    }
    return root;
}

display::node_ptr font_render::build_and_replace_text(std::string_view id,
                                                      display::text_field& field) {
    return put_in_place_of(field, build_text(id, field));
}

bool font_render::update_text(std::string_view id, const display::node_ptr& root,
                              std::string_view text) {
    const font_group* group = find_group(id);
    if (!group || !root || text.empty()) return false;
    // The height is read from the first bitmap before the bitmaps are released, so the new
    // characters stay on the old line. A text that holds no bitmaps starts at y 0.
    vec2 pen{-group->offset.x, root->children().empty() ? 0 : root->children().front()->y()};
    // Released before the new ones are taken, so a nearly empty pool can still serve a text of the
    // same length.
    release_bitmaps(*root);
    for (const char character : text) {
        const auto picture = group->glyph(character);
        // A character without a picture is left out and does not move the pen.
        if (!picture) continue;
        add_bitmap(*root, picture, pen);
        pen.x += picture->width() / m_rescale + group->letter_space;
    }
    return true;
}

display::node_ptr font_render::bake_text(display::node& object) {
    const auto root = take_root();
    if (!root) return nullptr;
    game_utils::scale_filters(object, m_rescale);
    const rect box = object.bounds();
    // Placed at the corner of the bounds, the picture keeps its position relative to the object's
    // origin.
    add_bitmap(*root, draw_picture(object, box, m_rescale), {box.x, box.y});
    return root;
}

display::node_ptr font_render::bake_and_replace_text(display::node& object) {
    return put_in_place_of(object, bake_text(object));
}

bool font_render::release_text(const display::node_ptr& root) {
    if (!root) return false;
    release_bitmaps(*root);
    // The root stays on the screen until the caller detaches it or take_root hands it out again.
    m_roots_pool.deallocate(root);
    return true;
}

void font_render::destroy() {
    m_groups.clear();
    m_bitmaps_pool.free([](display::bitmap& bitmap) { bitmap.detach(); });
    m_roots_pool.free([](display::node& root) { root.detach(); });
    release_instance();
}

display::picture_ptr font_render::font_group::glyph(char character) const {
    const auto found = glyphs.find(character);
    return found == glyphs.end() ? nullptr : found->second;
}

const font_render::font_group* font_render::find_group(std::string_view id) const {
    const auto found = m_groups.find(id);
    return found == m_groups.end() ? nullptr : &found->second;
}

display::node_ptr font_render::take_root() {
    auto root = m_roots_pool.allocate();
    if (!root) return nullptr;
    // Nothing of its last use may show: a blinking text is released at any alpha.
    root->detach();
    root->set_name({});
    root->set_placement({});
    root->set_alpha(1);
    root->set_visible(true);
    root->set_pointer_input(false);
    return root;
}

void font_render::add_bitmap(display::node& root, display::picture_ptr picture, vec2 position) {
    const auto bitmap = m_bitmaps_pool.allocate();
    if (!bitmap) return;
    bitmap->set_picture(std::move(picture));
    // At a rescale of 2, a picture 20 pixels wide shows 10 logical pixels wide.
    bitmap->set_placement({.position = position, .scale = {1 / m_rescale, 1 / m_rescale}});
    root.add_child(bitmap);
}

/// Last first, so that the next text takes the same bitmaps in the same order.
void font_render::release_bitmaps(display::node& root) {
    while (!root.children().empty()) {
        // Each child must be a bitmap from the pool, so nothing else may be added to a text's
        // root.
        const auto bitmap = root.children().back()->self<display::bitmap>();
        bitmap->detach();
        bitmap->set_picture(nullptr);
        m_bitmaps_pool.deallocate(bitmap);
    }
}

}  // namespace korvath

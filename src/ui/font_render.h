#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "app/pools.h"
#include "platform/base/singleton.h"
#include "platform/display/leaves.h"
#include "platform/display/text.h"

namespace korvath {

/// How the characters of a font group look. Lengths are logical pixels.
struct font_style {
    /// The room around a character in its picture, for the filters.
    struct padding {
        double left = 0;
        double right = 0;
        double top = 0;
        double bottom = 0;
    };

    std::string_view font;
    double size = 12;
    std::string_view chars;  ///< ASCII.
    std::vector<display::filter> filters = {};
    std::uint32_t color = 0;
    double spacing = 0;
    padding pad = {};
};

/// Texts made of pictures. A text is a container from a fixed pool, holding bitmaps from another,
/// and takes no pointer input. When a pool runs out a text is cut short, or is null.
class font_render : public singleton<font_render> {
public:
    /// `rescale` is the pictures' pixels to a logical one.
    font_render(double rescale, std::size_t roots, std::size_t glyphs);

    /// Draws each character once. It replaces a group of the same id.
    void add_group(std::string_view id, const font_style& style);

    /// The group's characters, standing where the field has its own. Null for an unknown group.
    display::node_ptr build_text(std::string_view id, const display::text_field& field);
    /// The text also takes the field's name and placement, and goes on top of the field's parent.
    /// The field is detached.
    display::node_ptr build_and_replace_text(std::string_view id, display::text_field& field);
    /// Sets other characters, from x 0. False, and no change, for an empty text or an unknown
    /// group. `root` may be null.
    bool update_text(std::string_view id, const display::node_ptr& root, std::string_view text);

    /// One picture of any object as it looks now. The object's filters are scaled.
    display::node_ptr bake_text(display::node& object);
    display::node_ptr bake_and_replace_text(display::node& object);

    /// Gives a text back, once; it is not detached. False for null.
    bool release_text(const display::node_ptr& root);

    std::size_t texts_in_use() const { return m_roots_pool.handed_out(); }
    std::size_t glyphs_in_use() const { return m_bitmaps_pool.handed_out(); }
    bool drained() const { return m_roots_pool.drained() || m_bitmaps_pool.drained(); }

    void destroy();

private:
    /// A group's pictures by character. A lookup never removes one.
    using glyphs_pool = std::map<char, display::picture_ptr>;

    struct font_group {
        display::picture_ptr glyph(char character) const;

        vec2 offset;
        double letter_space = 0;
        glyphs_pool glyphs;
    };

    using groups_pool = std::map<std::string, font_group, std::less<>>;

    const font_group* find_group(std::string_view id) const;
    display::node_ptr take_root();
    void add_bitmap(display::node& root, display::picture_ptr picture, vec2 position);
    void release_bitmaps(display::node& root);

    Pool<display::bitmap> m_bitmaps_pool;
    Pool<display::node> m_roots_pool;
    groups_pool m_groups;
    double m_rescale;
};

}  // namespace korvath

/*
 * Checks how text fields become rows of glyph bitmaps drawn from a pool of fixed size. The
 * fixture's font_render has room for two texts and five glyphs, so that a test can run it dry, and
 * its "digits" group knows only 0 to 3. A text stays in use until release_text(), even when the
 * test drops its pointer.
 */
#include <gtest/gtest.h>

#include "support/shell.h"

namespace korvath {
namespace {

struct bitmap_text : testing::Test, test::shell {
    bitmap_text() : shell({.pool_all_clips = false, .screen = {1600, 960}}) {
        small.add_group("digits",
                        {.font = "game_font", .size = 20, .chars = "0123", .pad = {2, 3, 4, 0}});
    }

    static std::shared_ptr<display::text_field> field(std::string text) {
        return std::make_shared<display::text_field>(
            display::text_format{.size = 20, .align = display::text_align::center}, text, 200);
    }

    font_render small{2, 2, 5};  // Two texts, five characters.
};

TEST_F(bitmap_text, replaces_a_field_with_its_characters_where_they_stood) {
    const auto authored = field("102");
    authored->set_name("score");
    authored->set_placement({.position = {30, 40}, .rotation = 30});
    root->add_child(authored);
    const auto text = small.build_and_replace_text("digits", *authored);

    EXPECT_EQ(root->children(), std::vector{text});
    EXPECT_EQ(text->name(), "score");
    EXPECT_EQ(text->placement(), authored->placement());
    // The padding of {2, 3, 4, 0} shows in the boxes: a glyph starts 2 to the left of its
    // character and 4 above it, and ends 3 to the right. Both boxes are in the text's own
    // coordinates, so its rotation by 30 does not matter here.
    for (std::size_t i = 0; i < 3; ++i) {
        const rect wanted = *authored->char_box(i);
        const rect glyph = text->children().at(i)->bounds_in_parent();
        EXPECT_NEAR(glyph.x, wanted.x - 2, 1e-9);
        EXPECT_NEAR(glyph.y, wanted.y - 4, 1e-9);
        EXPECT_NEAR(glyph.right(), wanted.right() + 3, 0.5);
    }
}

TEST_F(bitmap_text, updating_takes_and_returns_bitmaps_and_keeps_the_line) {
    const auto text = small.build_text("digits", *field("10"));
    const double y = text->children().front()->y();
    // "10" holds two glyphs, "3" gives one back, and "1230" takes three more, still within the
    // five.
    small.update_text("digits", text, "3");
    EXPECT_EQ(small.glyphs_in_use(), 1u);
    small.update_text("digits", text, "1230");
    EXPECT_EQ(small.glyphs_in_use(), 4u);
    EXPECT_EQ(text->children().back()->y(), y);
    EXPECT_EQ(text->children()[0]->x(), -2);
    EXPECT_EQ(text->children()[1]->x(), text->children()[0]->width() - 4);

    // An empty text or an unknown group is refused, and the four characters stay as they were.
    EXPECT_FALSE(small.update_text("digits", text, ""));
    EXPECT_FALSE(small.update_text("letters", text, "1"));
    EXPECT_EQ(text->children().size(), 4u);
}

TEST_F(bitmap_text, a_strange_character_or_an_empty_pool_only_shortens_the_text) {
    const auto text = small.build_text("digits", *field("1"));
    small.update_text("digits", text, "1?2");
    EXPECT_EQ(text->children().size(), 2u);
    // The first text holds two glyphs, as "?" was skipped, so only three of these eight characters
    // get one. Both texts and all five glyphs are then taken, and the next two calls return null.
    EXPECT_EQ(small.build_text("digits", *field("01230123"))->children().size(), 3u);
    EXPECT_EQ(small.build_text("digits", *field("1")), nullptr);
    EXPECT_EQ(small.bake_text(*field("1")), nullptr);
}

TEST_F(bitmap_text, a_released_text_comes_back_as_new) {
    const auto blinking = small.bake_text(*field("tap"));
    blinking->set_alpha(0);
    small.release_text(blinking);
    EXPECT_EQ(small.texts_in_use() + small.glyphs_in_use(), 0u);
    // The pool hands out the very node that was released, so the alpha of 0 must not survive.
    EXPECT_EQ(small.build_text("digits", *field("1")), blinking);
    EXPECT_EQ(blinking->alpha(), 1);
}

}  // namespace
}  // namespace korvath

/*
 * Takes pictures of small node trees and checks the painted pixels, the limit on size and the
 * layout of text. Most pictures are 40 pixels a side at a scale of 2, so a pixel position is twice
 * the position in the art.
 */
#include <gtest/gtest.h>

#include "platform/base/error.h"
#include "platform/display/leaves.h"
#include "platform/display/snapshot.h"
#include "platform/display/text.h"

namespace korvath::display {
namespace {

constexpr std::uint32_t RED = 0xFFFF0000;

node_ptr red_box(const rect& box) {
    return std::make_shared<shape>(figure{path::rectangle(box), paint{{RED}}});
}

image paint_of(const node& source, quality level = quality::high) {
    return take_picture(source, 40, 40, matrix::scaling(2, 2), level)->rasterize();
}

TEST(picture, keeps_the_node_as_it_was_with_mask_and_alpha) {
    node root;
    const node_ptr box = red_box({0, 0, 10, 10});
    root.add_child(box);
    root.set_mask(red_box({5, 0, 15, 20}));
    const picture_ptr before = take_picture(root, 40, 40, matrix::scaling(2, 2), quality::high);
    EXPECT_TRUE(
        before->looks_like(*take_picture(root, 40, 40, matrix::scaling(2, 2), quality::high)));

    box->set_alpha(0.5);
    EXPECT_FALSE(
        before->looks_like(*take_picture(root, 40, 40, matrix::scaling(2, 2), quality::high)));
    // The mask spans pixels 10 to 40 and the box 0 to 20, so of the three pixels checked just 15
    // lies in both.
    EXPECT_EQ(before->rasterize().at(15, 5), RED);
    EXPECT_EQ(before->rasterize().at(5, 5), 0u);
    EXPECT_EQ(before->rasterize().at(25, 5), 0u);
    // Colours are premultiplied: half alpha halves the red as well.
    EXPECT_EQ(paint_of(root).at(15, 5), 0x80800000);
}

TEST(picture, filters_are_sized_in_pixels) {
    const node_ptr box = red_box({5, 5, 10, 10});
    box->set_filters({filter::glow({0x0000FF}, 5, 5)});
    // The box starts at pixel 10 and a glow of 5 reaches two pixels out, to 8. If it grew with the
    // scale of the art it would reach further, and 7 would be lit.
    EXPECT_EQ(paint_of(*box).at(8, 20), 0xFF0000FF);
    EXPECT_EQ(paint_of(*box).at(7, 20), 0u);
    EXPECT_EQ(paint_of(*box).at(20, 20), RED);

    box->set_filters({filter::drop_shadow({0, 0.5}, 1, 1, 4, 0)});
    // Moved 4 pixels to the right, the shadow shows in pixels 30 to 33.
    EXPECT_EQ(paint_of(*box).at(33, 20), 0x7F000000u);
    EXPECT_EQ(paint_of(*box).at(9, 20), 0u);

    box->set_filters({filter::blur(5)});
    // A window of 5 pixels around 9 covers 7 to 11, of which 10 and 11 are red: 2/5 of 255 is 102,
    // or 0x66.
    EXPECT_EQ(paint_of(*box).at(9, 20), 0x66660000u);
    EXPECT_EQ(paint_of(*box).at(20, 20), RED);
}

TEST(picture, the_three_qualities_differ) {
    const shape disc(figure{path::ellipse({10, 10}, {9, 9}), paint{{RED}}});
    EXPECT_NE(paint_of(disc, quality::low).pixels, paint_of(disc, quality::medium).pixels);
    EXPECT_NE(paint_of(disc, quality::medium).pixels, paint_of(disc, quality::high).pixels);
}

/// Whoever shows a picture so long shows a smaller one of its whole drawing instead.
TEST(picture, keeps_its_real_size_and_is_painted_only_within_the_bound) {
    // Taking a picture of this size succeeds; the limit is met on rasterizing.
    const picture_ptr sky = take_picture(*red_box({0, 0, 10, 10}), 49500, 810, {}, quality::low);
    EXPECT_EQ(sky->width(), 49500);
    EXPECT_EQ(sky->height(), 810);
    EXPECT_THROW(
        {
            try {
                sky->rasterize();
            } catch (const fatal_error& fault) {
                EXPECT_STREQ(fault.what(),
                             "a picture of 49500 x 810 pixels is too large to paint (16384 pixels "
                             "a side at most)");
                // Thrown on so that EXPECT_THROW, which checks the type alone, still sees the
                // exception.
                throw;
            }
        },
        fatal_error);
}

TEST(text_field, character_boxes_follow_the_alignment_and_hold_the_ink) {
    const text_field field({.size = 20, .align = text_align::center}, "HIH", 200);
    const rect whole = field.char_box(0)->united(*field.char_box(2));
    EXPECT_NEAR(whole.center().x, 100, 1e-9);
    EXPECT_LT(field.char_box(1)->width, field.char_box(0)->width);
    EXPECT_FALSE(field.char_box(3));
    // Joining the bounds of the ink to the character boxes changes nothing only if the ink lies
    // inside them.
    EXPECT_EQ(whole.united(field.artwork()->bounds()), whole);
}

}  // namespace
}  // namespace korvath::display

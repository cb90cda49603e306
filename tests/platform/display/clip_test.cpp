/*
 * Checks how clips built from SVG attributes move through their frames, obey cues and gain or lose
 * children, and how a track interpolates between its keys. art.run() advances the clips step by
 * step, while the goto calls jump; either way the cues of the frame that is reached take effect.
 */
#include <gtest/gtest.h>

#include "platform/display/timeline.h"
#include "support/svg_library.h"

namespace korvath::display {
namespace {

TEST(clip, plays_unattached_loops_and_obeys_its_cues) {
    test::svg_library art(R"(<g id="loop" data-frames="3"/>
                             <g id="once" data-frames="5" data-at="4:done,stop"/>)");
    const clip_ptr loop = art.library.create("loop");
    const clip_ptr once = art.library.create("once");
    std::string heard;
    handler<std::string_view> listener([&](std::string_view word) { heard += word; });
    listener.listen(once->on_frame_event);

    art.run(7);
    // Seven steps from frame 1, going round three frames, end on 2.
    EXPECT_EQ(loop->current_frame(), 2);
    EXPECT_EQ(once->current_frame(), 4);
    EXPECT_EQ(heard, "done");

    once->goto_and_play(4);
    EXPECT_EQ(heard, "donedone");
    EXPECT_FALSE(once->playing());
    once->goto_and_stop(99);
    EXPECT_EQ(once->current_frame(), 5);
}

TEST(clip, children_come_and_go_in_their_place_and_limbs_follow_the_timeline) {
    test::svg_library art(R"svg(
        <g id="figure" data-frames="5">
          <g inkscape:label="anm" data-show="1-2"/>
          <g inkscape:label="anm" data-show="4"/>
          <g inkscape:label="arm" transform="translate(10) rotate(20)" data-rotate="1:0 5:40:linear">
            <g inkscape:label="hand" data-x="1:0 5:8:linear"/>
          </g>
        </g>)svg");
    const clip_ptr figure = art.library.create("figure");
    // Holding the pointer keeps the first node alive, so its address cannot be reused by the node
    // it is compared with later.
    const node_ptr first = figure->child_by_name("anm");
    const node_ptr arm = figure->child_by_name("arm");

    figure->goto_and_stop(2);
    EXPECT_EQ(figure->child_by_name("anm"), first);
    figure->goto_and_stop(3);
    EXPECT_EQ(figure->children(), std::vector{arm});
    figure->goto_and_stop(4);
    EXPECT_NE(figure->children().front(), first);
    EXPECT_EQ(figure->child_index(*arm), 1u);
    // Frame 4 is three quarters of the way from 1 to 5: 20 + 30 degrees here, and 6 of 8 for the
    // hand, which follows the figure's frames too.
    EXPECT_EQ(arm->rotation(), 50);
    EXPECT_EQ(arm->child_by_name("hand")->x(), 6);
}

TEST(track, a_flowing_motion_passes_its_keys_without_pause_or_overshoot) {
    const track motion{track::property::x, {{1, 0}, {5, 10}, {9, 11}, {13, 0}}};
    EXPECT_EQ(motion.value_at(5), 10);
    // A motion that eased to rest at the key would gain almost nothing over these 0.2 frames.
    EXPECT_GT(motion.value_at(5.1) - motion.value_at(4.9), 0.05);
    for (double frame = 0; frame < 15; frame += 0.25) {
        EXPECT_GE(motion.value_at(frame), 0);
        EXPECT_LE(motion.value_at(frame), 11);
    }
}

}  // namespace
}  // namespace korvath::display

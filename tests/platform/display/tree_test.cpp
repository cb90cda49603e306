/*
 * Checks the tree of nodes and the way the stage sends pointer input through it. add_box() makes
 * the named boxes; the pointer tests share a stage with a button inside a panel, and their
 * watchers append words to one log, so that the order of events can be compared as text.
 */
#include <gtest/gtest.h>

#include <deque>

#include "platform/display/leaves.h"
#include "platform/display/stage.h"

namespace korvath::display {
namespace {

node_ptr add_box(node& parent, std::string name, const rect& box) {
    auto made = std::make_shared<node>();
    made->set_name(std::move(name));
    // The name is on the wrapping node, so lookups and pointer targets find that node and not the
    // shape inside.
    made->add_child(std::make_shared<shape>(figure{path::rectangle(box), paint{}}));
    parent.add_child(made);
    return made;
}

TEST(node, adding_takes_a_child_from_its_parent_or_raises_it) {
    node first;
    node second;
    const node_ptr lower = add_box(first, "twin", {});
    const node_ptr upper = add_box(first, "twin", {});
    EXPECT_EQ(first.child_by_name("twin"), lower);

    first.add_child(lower);
    EXPECT_EQ(first.children(), (std::vector{upper, lower}));
    second.add_child(upper);
    EXPECT_EQ(first.children(), std::vector{lower});
    EXPECT_EQ(upper->parent(), &second);
}

TEST(node, size_is_measured_in_the_parent_with_hidden_children) {
    node root;
    const node_ptr box = add_box(root, "", {0, 0, 40, 10});
    add_box(*box, "", {40, 0, 10, 10})->set_visible(false);
    box->set_rotation(90);
    // The hidden child makes the box 50 long. A quarter turn maps (x, y) to (-y, x), so 50 x 10
    // becomes 10 x 50 to the left of the origin.
    EXPECT_EQ(box->bounds_in_parent(), (rect{-10, 0, 10, 50}));

    box->set_rotation(180);
    box->set_width(100);
    box->set_height(30);
    // The unscaled size is 50 x 10, so 100 and 30 give the factors 2 and 3; the half turn is kept
    // and not turned into a negative scale.
    EXPECT_EQ(box->placement().scale, (vec2{2, 3}));
    EXPECT_EQ(box->rotation(), 180);
}

struct pointer_input : testing::Test {
    void watch(node& target, pointer kind, std::string word, bool stop = false) {
        watchers
            .emplace_back([=, this](pointer_event& what) {
                log += word + " ";
                if (stop) what.stop_propagation();
            })
            .listen(target.on(kind));
    }

    std::shared_ptr<stage> top = std::make_shared<stage>();
    node_ptr panel = add_box(*top, "panel", {0, 0, 100, 100});
    node_ptr button = add_box(*panel, "button", {10, 10, 20, 20});
    // A deque leaves its elements in place as it grows at the end, so handlers that already listen
    // are not moved.
    std::deque<handler<pointer_event&>> watchers;
    std::string log;
};

TEST_F(pointer_input, a_touch_travels_up_until_it_is_stopped) {
    watch(*panel, pointer::roll_over, "enter");
    watch(*panel, pointer::over, "over");
    watch(*button, pointer::press, "press", true);
    watch(*top, pointer::press, "leaked");
    watch(*top, pointer::release, "release");
    watch(*top, pointer::click, "click");
    watch(*top, pointer::out, "out");
    watch(*panel, pointer::roll_out, "leave");

    // The press itself brings the pointer in, so enter and over come before it.
    top->press_pointer({15, 15});
    top->release_pointer({15, 15});
    top->leave_pointer();
    EXPECT_EQ(log, "enter over press release click out leave ");

    // Sliding off the button stays inside the panel, and is no click.
    log.clear();
    top->press_pointer({15, 15});
    top->release_pointer({80, 80});
    EXPECT_EQ(log, "enter over press out over release ");
}

TEST_F(pointer_input, the_target_follows_visibility_switches_masks_and_turns) {
    const vec2 on_button{15, 15};
    EXPECT_EQ(top->target_at(on_button), button);

    button->set_visible(false);
    EXPECT_EQ(top->target_at(on_button), panel);
    button->set_visible(true);

    panel->set_pointer_children(false);
    EXPECT_EQ(top->target_at(on_button), panel);
    panel->set_pointer_input(false);
    EXPECT_EQ(top->target_at(on_button), top);
    panel->set_pointer_input(true);

    panel->set_mask(add_box(*panel, "mask", {50, 0, 50, 100}));
    EXPECT_EQ(top->target_at(on_button), top);
    EXPECT_EQ(top->target_at({60, 15}), panel);
    panel->set_mask(nullptr);

    // Pushed into the depth, it shrinks toward the centre of projection.
    panel->set_transform_3d(transform3d({200, 200}).translate(0, 0, 614.7));
    // With distances from 200 halved, the panel's corner moves from 0 to 100, out of reach of 15,
    // and the button's middle goes from 20 to 200 - 180 / 2 = 110.
    EXPECT_EQ(top->target_at(on_button), top);
    EXPECT_EQ(top->target_at({110, 110}), button);
}

}  // namespace
}  // namespace korvath::display

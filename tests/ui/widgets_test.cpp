/*
 * Drives the small interface parts by taps and counted frames: pop tweens, buttons, switches, the
 * yes/no window and the panel for links. show() places a widget at (100, 100), so the tap points
 * follow from the offsets in CLASSES: "yes" at -50 is hit at x 50, and "no" at 50 is hit at x 150.
 * Callbacks change locals of the test, which it checks afterwards.
 */
#include <gtest/gtest.h>

#include "anm/anm_utils.h"
#include "support/shell.h"
#include "ui/quorvel.h"
#include "ui/switches.h"
#include "ui/wnd_yes_no.h"

namespace korvath {
namespace {

constexpr const char* CLASSES = R"(
    <g id="knob" data-frames="3"><rect x="-20" y="-20" width="40" height="40"/></g>
    <g id="board"><rect x="-90" y="-50" width="180" height="100"/></g>
    <g id="question">
      <use xlink:href="#board" inkscape:label="base"/>
      <use xlink:href="#knob" x="-50" inkscape:label="yes"/>
      <use xlink:href="#knob" x="50" inkscape:label="no"/>
    </g>)";

struct widgets : testing::Test, test::shell {
    widgets() : shell({.svg = CLASSES, .pooled = {"knob", "board"}, .pool_all_clips = false}) {}

    template <class T>
    std::shared_ptr<T> show(std::shared_ptr<T> widget) {
        widget->set_position({100, 100});
        root->add_child(widget);
        return widget;
    }

    // The flag is taken by reference because a callback sets it during run(); a copy would let the
    // loop go on to 100. A flag that is already set gives 0.
    int frames_until(const bool& done) {
        int frames = 0;
        for (; !done && frames < 100; ++frames) run();
        return frames;
    }
};

// Hiding takes as many frames as showing, and in between the object stays up until STATE_HIDE is
// set.
TEST_F(widgets, a_pop_lasts_until_its_timer_passes_1_and_leaves_the_object_whole) {
    for (const auto& [speed, frames] : {std::pair{4.0, 11}, {3, 14}}) {
        bool shown = false;
        bool hidden = false;
        const auto tween = std::make_shared<obj_tween_simple>(
            pop_options{.position = vec2{5, 6},
                        .speed = speed,
                        .on_shown = [&](auto&) { shown = true; },
                        .on_hidden = [&](auto&) { hidden = true; }});
        const auto object = std::make_shared<display::node>();
        tween->add_object(object);
        tween->play();
        // play() puts the object in place at scale 0 at once, before a frame has run.
        EXPECT_EQ(object->placement(), (display::pose{.position = {5, 6}, .scale = {0, 0}}));
        EXPECT_EQ(frames_until(shown), frames);
        run(50);
        EXPECT_EQ(object->scale_x(), 1);

        tween->set_state(base_tween::STATE_HIDE);
        EXPECT_EQ(frames_until(hidden), frames);
        EXPECT_EQ(object->parent(), nullptr);
        // An object left shrunken or faded by the hiding would not give 1 here, and would be unfit
        // for showing again.
        EXPECT_EQ(object->scale_x() * object->alpha(), 1);
        EXPECT_FALSE(tween->is_playing());
    }
}

TEST_F(widgets, a_tween_plays_the_latest_waiting_object_next_and_drops_the_overflow) {
    std::string order;
    // With room for three, D comes too late and is dropped, then C, B and A play, newest first.
    // play() is called only once: each hide brings on the next object, and the fourth round finds
    // none waiting.
    const auto tween = std::make_shared<obj_tween_simple>(
        pop_options{.on_shown = [&](auto& object) { order += object.name(); }, .capacity = 3});
    for (const auto name : {"A", "B", "C", "D"}) {
        const auto object = std::make_shared<display::node>();
        object->set_name(name);
        tween->add_object(object);
    }
    tween->play();
    for (int i = 0; i < 4; ++i) {
        run(11);
        tween->set_state(base_tween::STATE_HIDE);
        run(11);
    }
    EXPECT_EQ(order, "CBA");
}

TEST_F(widgets, a_tween_may_be_restarted_from_its_own_callback) {
    const auto object = std::make_shared<display::node>();
    // Declared ahead of the lambda, which holds it by reference: it is still null when the lambda
    // is made, and is set before the first call.
    std::shared_ptr<obj_tween_simple> tween;
    const auto restart = [&](auto&) {
        tween->reset();
        tween->add_object(object);
        tween->play();
    };
    tween = std::make_shared<obj_tween_simple>(pop_options{.on_hidden = restart});
    restart(*object);
    tween->set_state(base_tween::STATE_HIDE);
    // The first 11 frames hide the object, whereupon on_hidden restarts the tween, and the other
    // 11 show the same object again.
    run(11 + 11);
    EXPECT_EQ(object->parent(), tween.get());
    EXPECT_EQ(object->scale_x(), 1);
}

TEST_F(widgets, a_disabled_button_is_still_and_silent_but_its_owner_hears_the_click) {
    int clicks = 0;
    const auto button = show(game_utils::create_rastr_button(
        "knob", click_handler([&](auto&) { ++clicks; }), common::CONST_SND_BTN_CLICK));
    const auto& look = static_cast<animation&>(*button->get_clip());

    button->enable(false);
    tap(100, 100);
    // The knob's three frames are the button's looks: 3 when disabled, 2 under the pointer, and 1
    // after the click below.
    EXPECT_EQ(look.current_frame(), 3);
    EXPECT_FALSE(look.hand_cursor());
    EXPECT_EQ(clicks, 1);
    EXPECT_FALSE(hears("snd_btn_click"));

    button->enable(true);
    hover(100, 100);
    EXPECT_EQ(look.current_frame(), 2);
    tap(100, 100);
    EXPECT_EQ(look.current_frame(), 1);
    EXPECT_TRUE(hears("snd_btn_click"));
}

TEST_F(widgets, a_wrapped_child_keeps_its_place_and_depth) {
    const auto window = show(game_utils::create_sprite("question"));
    int clicks = 0;
    auto button =
        game_utils::create_button_ex(*window, "yes", click_handler([&](auto&) { ++clicks; }));
    EXPECT_EQ(window->child_index(*button), 1u);
    tap(50, 100);
    // The second tap lands on the same spot but must not reach the handler any more, so the count
    // stays at 1.
    game_utils::destroy_button(button);
    tap(50, 100);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(game_utils::create_button_ex(*window, "maybe", {}), nullptr);
}

TEST_F(widgets, a_switch_flips_and_keeps_the_click_to_itself) {
    show(std::make_shared<sfx_button>("knob"));
    // Listens on root, the parent of both switches, until the test ends, so a click that either
    // lets through fails it.
    click_handler beneath([](auto&) { ADD_FAILURE() << "the click went through"; });
    beneath.listen(root->on(display::pointer::click));
    for (const bool on : {false, true}) {
        tap(100, 100);
        EXPECT_EQ(sounds->sfx_enabled(), on);
    }

    // This switch is added over the first at the same spot, so the taps from here on are meant for
    // it.
    show(std::make_shared<quality_button>(game_utils::create_clip("knob")));
    using enum display::quality;
    for (const auto level : {medium, low, high}) {
        tap(100, 100);
        EXPECT_EQ(stage->render_quality(), level);
    }
}

TEST_F(widgets, a_question_runs_its_answer_and_cannot_be_called_back_while_it_leaves) {
    std::string answers;
    const auto window = game_utils::create_sprite("question");
    const auto question = show(std::make_shared<wnd_yes_no>(
        window, [&] { answers += "yes"; }, [&] { answers += "no"; }, common::CONST_SND_NONE));
    for (const double x : {50, 150}) {
        question->show(true);
        run(11);
        tap(x, 100);
        // Asking again while the window leaves must not bring it back: 11 frames later it is off
        // the stage. By the next round it has gone, and show() works again.
        question->show(true);
        run(11);
        EXPECT_FALSE(window->on_stage());
    }
    EXPECT_EQ(answers, "yesno");
}

TEST_F(widgets, a_refused_link_is_offered_for_copying) {
    Quorvel links;
    const auto open = [&](std::string_view address, vec2 screen = {640, 480}) {
        device.calls.clear();
        links.OpenURL(address, *root, screen);
        // An empty root means that no panel was put up.
        return root->children().empty();
    };
    EXPECT_TRUE(open("https://example.org/a"));
    EXPECT_EQ(device.count("open https://example.org/a"), 1);

    // This address is turned down before the device is asked, so no call is recorded, yet root is
    // not left empty.
    EXPECT_FALSE(open("file:///etc/passwd"));
    EXPECT_TRUE(device.calls.empty());

    device.opens_links = false;
    // The panel from the refusal before is still up. A single close below empties root, so the
    // second refusal must not add another.
    EXPECT_FALSE(open("http://example.org/b"));
    const auto panel = root->children().at(0)->children().back();
    tap(*panel->require_child("copy_link_btn"));
    EXPECT_EQ(device.calls.back(), "copy http://example.org/b");
    tap(*panel->require_child("close_btn"));
    EXPECT_TRUE(root->children().empty());

    EXPECT_FALSE(open("http://example.org/c", {1000, 800}));
    // The same panel node comes back, still at the middle of the 640 by 480 screen of the earlier
    // calls although this one passes 1000 by 800. Only the address to copy is new.
    EXPECT_EQ(root->children().at(0)->children().back(), panel);
    EXPECT_EQ(panel->position(), (vec2{320, 240}));
    tap(*panel->require_child("copy_link_btn"));
    EXPECT_EQ(device.calls.back(), "copy http://example.org/c");
}

}  // namespace
}  // namespace korvath

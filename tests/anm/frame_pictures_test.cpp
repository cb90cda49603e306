#include <gmock/gmock.h>

#include "anm/rastr_sprite.h"
#include "platform/base/error.h"
#include "support/shell.h"

namespace korvath {
namespace {

using testing::AllOf;
using testing::HasSubstr;
using testing::Not;
using testing::ThrowsMessage;

/// Each is far larger than any picture that the game needs, on a screen of one pixel to a unit.
constexpr const char* HUGE_CLASSES = R"svg(
    <filter id="far_blur"><feGaussianBlur stdDeviation="1000"/></filter>
    <g id="wide"><rect width="40000" height="300"/></g>
    <g id="misty"><circle r="10" filter="url(#far_blur)"/></g>
    <g id="long_sky"><rect width="9000" height="480"/></g>)svg";

constexpr const char* LIVE_ADVICE = "; make it smaller, or let it move live";

/// What a picture that is not pooled is told: it has no live way out.
testing::Matcher<std::string> plain_advice() {
    return AllOf(HasSubstr("; make it smaller"), Not(HasSubstr("live")));
}

TEST(pictures, one_that_the_game_cannot_afford_is_refused_with_its_class_file_and_size) {
    const auto draw_in_pool = [](const char* cls) {
        test::shell({.svg = HUGE_CLASSES, .pooled = {cls}, .pool_all_clips = false});
    };
    const auto draw_as_background = [](const char* cls) {
        const test::shell around({.svg = HUGE_CLASSES, .pool_all_clips = false});
        cached_rastr_image().update(cls);
    };
    const auto bound = HasSubstr("more than the 2,000,000 square units that");
    // Only what is pooled has a live way out: a background's layer is always a picture.
    const auto pooled_advice = HasSubstr(LIVE_ADVICE);
    const struct {
        void (*draw)(const char*);
        const char* cls;
        const char* where;
        const char* size;
        testing::Matcher<std::string> advice;
    } cases[] = {
        {draw_in_pool, "wide", "test_classes.svg:5: wide would make", "40000 x 300 units",
         pooled_advice},
        {draw_in_pool, "misty", "test_classes.svg:6: misty would make", "6020 x 6020 units",
         pooled_advice},
        {draw_as_background, "long_sky", "test_classes.svg:7: long_sky would make",
         "9000 x 480 units", plain_advice()},
    };
    for (const auto& [draw, cls, where, size, advice] : cases) {
        EXPECT_THAT([&] { draw(cls); }, ThrowsMessage<fatal_error>(AllOf(
                                            HasSubstr(where), HasSubstr(size), bound, advice)));
    }
}

/// Near the bound: what is drawn at a scale of its own is measured in its pixels, and what grows
/// with the screen in units, so neither verdict changes with the screen.
constexpr const char* NEAR_THE_BOUND = R"svg(
    <g id="poster"><rect width="2000" height="1500"/></g>
    <g id="small_poster"><rect width="1000" height="750"/></g>
    <g id="just_over"><rect width="2001" height="1000"/></g>
    <g id="just_under"><rect width="1999" height="1000"/></g>
    <g id="fractional"><rect width="1000.5" height="1999.5"/></g>)svg";

TEST(pictures, a_class_is_refused_on_every_screen_or_on_none) {
    const struct {
        const char* entry;
        const char* fault;  // Null if it is drawn.
    } cases[] = {
        {"poster scale1",
         "poster would make a picture of 2000 x 1500 pixels, more than the "
         "2,000,000 pixels that"},
        {"small_poster scale2", "small_poster would make a picture of 2000 x 1500 pixels"},
        // Pixels are whole: 2000 x 1500 units at a scale of 1.1 make a picture of 2200 x 1650.
        {"poster scale1.1", "poster would make a picture of 2200 x 1650 pixels"},
        {"just_over", "just_over would make a picture of 2001 x 1000 units"},
        {"just_under", nullptr},
        // Its sizes are rounded up, or they would seem to be within the bound.
        {"fractional", "fractional would make a picture of 1001 x 2000 units"},
    };
    for (const vec2 screen : {vec2{320, 240}, vec2{800, 480}, vec2{1200, 720}, vec2{3840, 2160}}) {
        for (const auto& [entry, fault] : cases) {
            SCOPED_TRACE(std::string(entry) + " on a screen of " + std::to_string(screen.x));
            const auto start = [&] {
                test::shell({.svg = NEAR_THE_BOUND,
                             .pooled = {entry},
                             .pool_all_clips = false,
                             .screen = screen});
            };
            if (fault) {
                EXPECT_THAT(start, ThrowsMessage<fatal_error>(
                                       AllOf(HasSubstr(fault), HasSubstr(LIVE_ADVICE))));
            } else {
                EXPECT_NO_THROW(start());
            }
        }
    }
}

/// Each covers less than the bound, being thinner than a pixel or a unit, but is far longer than a
/// picture may be: the first at its label's scale, the rest at the screen's. The last is as long.
constexpr const char* HAIRLINES = R"svg(
    <g id="thread"><rect width="10" height="1e-10"/></g>
    <g id="ALL_CLIPS"><use xlink:href="#thread" inkscape:label="scale1e9"/></g>
    <g id="horizon"><rect width="3000" height="0.0005" transform="scale(1000000 1)"/></g>
    <g id="shorter_horizon"><rect width="1000" height="0.0005" transform="scale(1000000 1)"/></g>
    <g id="longest_horizon"><rect width="2" height="0.0005" transform="scale(1000000 1)"/></g>)svg";

TEST(pictures, one_longer_than_a_picture_may_be_is_refused_however_little_it_covers) {
    const auto pooled_at_its_label = [](vec2 screen, const char*) {
        test::shell({.svg = HAIRLINES, .screen = screen});
    };
    const auto pooled = [](vec2 screen, const char* cls) {
        test::shell({.svg = HAIRLINES, .pooled = {cls}, .pool_all_clips = false, .screen = screen});
    };
    const auto drawn_as_background = [](vec2 screen, const char* cls) {
        const test::shell around({.svg = HAIRLINES, .pool_all_clips = false, .screen = screen});
        cached_rastr_image().update(cls);
    };
    const struct {
        void (*draw)(vec2, const char*);
        const char* cls;
        const char* fault;  // Null if it is drawn.
        testing::Matcher<std::string> advice;
    } cases[] = {
        {pooled_at_its_label, "thread",
         "test_classes.svg:5: thread \"scale1e9\" would make a picture 10000000000 pixels long, "
         "more than the 2,000,000 pixels a side that a picture of its own scale may have on any "
         "screen",
         HasSubstr(LIVE_ADVICE)},
        {pooled, "horizon",
         "test_classes.svg:6: horizon would make a picture 3000000000 units long, more than the "
         "2,000,000 units a side that a picture may have on any screen",
         HasSubstr(LIVE_ADVICE)},
        {drawn_as_background, "horizon", "horizon would make a picture 3000000000 units long",
         plain_advice()},
        {drawn_as_background, "shorter_horizon",
         "shorter_horizon would make a picture 1000000000 units long", plain_advice()},
        {drawn_as_background, "longest_horizon", nullptr, plain_advice()},
    };
    for (const vec2 screen : {vec2{320, 240}, vec2{800, 480}, vec2{3840, 2160}}) {
        for (const auto& [draw, cls, fault, advice] : cases) {
            SCOPED_TRACE(std::string(cls) + " on a screen of " + std::to_string(screen.x));
            if (fault) {
                EXPECT_THAT([&] { draw(screen, cls); },
                            ThrowsMessage<fatal_error>(AllOf(HasSubstr(fault), advice)));
            } else {
                EXPECT_NO_THROW(draw(screen, cls));
            }
        }
    }
}

/// An entry of ALL_CLIPS, after a plain one, on the sixth line of the file.
std::string pool_with_label(const std::string& label) {
    return R"svg(
    <g id="badge"><rect width="10" height="6"/></g>
    <g id="ALL_CLIPS"><use xlink:href="#badge"/>
      <use xlink:href="#badge" inkscape:label=")svg" +
           label + R"svg("/></g>)svg";
}

/// A scale of an entry's own that is not a number above 0 is refused at the label, before the bound
/// would speak of a picture of "nan x nan", or of none at all. Any other is left to the bound.
TEST(pictures,
     a_scale_of_its_own_that_is_no_number_above_0_is_refused_with_the_place_of_its_label) {
    const auto start = [](const std::string& svg) { test::shell({.svg = svg}); };
    const auto range = HasSubstr(": a scale of its own must be a number above 0");
    for (const std::string label : {"smooth_scale1e400", "scale0", "scale-1", "scalex"}) {
        SCOPED_TRACE(label);
        EXPECT_THAT([&] { start(pool_with_label(label)); },
                    ThrowsMessage<fatal_error>(
                        AllOf(HasSubstr("test_classes.svg:6: badge \"" + label + '"'), range)));
    }
    // Within the bound of pixels however sharp or faint: 10 x 6 units at 20 is 200 x 120 pixels.
    for (const std::string label : {"scale0.005", "scale20", "scale10_smooth", "fps20"}) {
        SCOPED_TRACE(label);
        EXPECT_NO_THROW(start(pool_with_label(label)));
    }
    EXPECT_THAT([&] { start(pool_with_label("scale1e300_fps20")); },
                ThrowsMessage<fatal_error>(AllOf(HasSubstr("badge would make a picture of 1"),
                                                 HasSubstr("more than the 2,000,000 pixels"))));
    // An entry that the game adds by itself has no label in a file.
    EXPECT_THAT([] { test::shell({.svg = pool_with_label("x"), .pooled = {"badge scale1e400"}}); },
                ThrowsMessage<fatal_error>(range));
}

}  // namespace
}  // namespace korvath

#include <gmock/gmock.h>

#include "anm/rastr_sprite.h"
#include "platform/base/error.h"
#include "support/shell.h"

namespace korvath {
namespace {

using testing::AllOf;
using testing::HasSubstr;
using testing::ThrowsMessage;

/// Each is far larger than any picture that the game needs, on a screen of one pixel to a unit.
constexpr const char* HUGE_CLASSES = R"svg(
    <filter id="far_blur"><feGaussianBlur stdDeviation="1000"/></filter>
    <g id="wide"><rect width="40000" height="300"/></g>
    <g id="misty"><circle r="10" filter="url(#far_blur)"/></g>
    <g id="long_sky"><rect width="9000" height="480"/></g>)svg";

TEST(pictures, one_that_the_game_cannot_afford_is_refused_with_its_class_file_and_size) {
    const auto draw_in_pool = [](const char* cls) {
        test::shell({.svg = HUGE_CLASSES, .pooled = {cls}, .pool_all_clips = false});
    };
    const auto draw_as_background = [](const char* cls) {
        const test::shell around({.svg = HUGE_CLASSES, .pool_all_clips = false});
        cached_rastr_image().update(cls);
    };
    const struct {
        void (*draw)(const char*);
        const char* cls;
        const char* where;
        const char* size;
    } cases[] = {
        {draw_in_pool, "wide", "test_classes.svg:5: wide would make", "40000 x 300 pixels"},
        {draw_in_pool, "misty", "test_classes.svg:6: misty would make", "6020 x 6020 pixels"},
        {draw_as_background, "long_sky", "test_classes.svg:7: long_sky would make",
         "9000 x 480 pixels"},
    };
    for (const auto& [draw, cls, where, size] : cases) {
        EXPECT_THAT([&] { draw(cls); },
                    ThrowsMessage<fatal_error>(AllOf(HasSubstr(where), HasSubstr(size))));
    }
}

}  // namespace
}  // namespace korvath

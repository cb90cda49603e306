/*
 * Draws small scenes on a headless screen of 200 x 200 pixels and checks pixels, draw calls and
 * messages. A test adds nodes to the host's stage with show(), takes a shot into m_shot and reads
 * it through at() or lit(). A second fixture lets another painter draw the same stage with
 * textures of at most 64 pixels, where larger pictures are replaced by smaller ones and stretched.
 * The messages about them go to standard error, which the tests capture.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <optional>
#include <set>

#include "platform/display/clip.h"
#include "platform/display/leaves.h"
#include "platform/display/snapshot.h"
#include "platform/display/timeline.h"
#include "platform/host/headless_host.h"
#include "platform/host/painter/painter.h"
#include "support/temp_dir.h"

namespace korvath::host {
namespace {

using namespace display;

constexpr std::uint32_t black = 0, red = 0xFF0000, green = 0x00FF00, blue = 0x0000FF;

node_ptr box(const rect& area, std::uint32_t rgb) {
    return std::make_shared<shape>(figure{path::rectangle(area), paint{{rgb}}});
}

node_ptr disc(vec2 center, double radius, std::uint32_t rgb) {
    return std::make_shared<shape>(figure{path::ellipse(center, {radius, radius}), paint{{rgb}}});
}

std::shared_ptr<bitmap> tile(int width, int height, std::uint32_t rgb) {
    auto shown = std::make_shared<bitmap>();
    // The art is far larger than the picture, so it fills the picture to its edges and leaves it
    // opaque.
    shown->set_picture(
        take_picture(*box({0, 0, 5000, 5000}, rgb), width, height, {}, quality::high));
    return shown;
}

/// A screen of 200 x 200 pixels, one to a unit of art.
class painter_test : public testing::Test {
protected:
    node_ptr show(node_ptr child) {
        m_host.stage().add_child(child);
        return child;
    }
    void shoot() { m_shot = m_host.screenshot(); }
    std::uint32_t at(int x, int y) const { return m_shot.at(x, y) & 0xFFFFFF; }
    int count_in_column(int x, std::uint32_t rgb) const {
        int count = 0;
        for (int y = 0; y < m_shot.height; ++y) count += at(x, y) == rgb;
        return count;
    }

    test::temp_dir m_no_assets;
    headless_host m_host{
        {.screen_size = {200, 200}, .design_height = 200, .assets = m_no_assets.path()}};
    image m_shot;
};

TEST_F(painter_test, blends_in_tree_order_and_leaves_out_what_is_hidden) {
    show(tile(200, 100, red));
    const auto group = show(std::make_shared<node>());
    group->set_alpha(0.5);
    group->add_child(disc({50, 100}, 30, blue));
    show(box({0, 0, 200, 200}, green))->set_visible(false);
    show(disc({}, 500, green))->set_scale(0);
    shoot();
    EXPECT_EQ(at(150, 99), red);
    EXPECT_EQ(at(150, 100), black);
    // Half blue over red leaves 127 of the red, 0x7F, and adds 128 of the blue, 0x80; over black,
    // one check further, the red is missing.
    EXPECT_EQ(at(50, 90), 0x7F0080u);
    EXPECT_EQ(at(50, 110), 0x000080u);
}

TEST_F(painter_test, only_an_opaque_cover_spares_what_is_under_it) {
    show(tile(600, 600, red));
    const auto cover = show(tile(700, 700, blue));
    // One call is enough because the blue tile hides the red one completely.
    EXPECT_EQ(m_host.paint(), 1);
    cover->set_x(1);
    shoot();
    EXPECT_EQ(at(0, 50), red);
    cover->set_x(0);
    cover->set_alpha(0.5);
    shoot();
    EXPECT_EQ(at(50, 50), 0x7F0080u);
}

TEST_F(painter_test, cutting_away_what_is_hidden_changes_no_pixel) {
    const auto scene = show(std::make_shared<node>());
    scene->add_child(tile(200, 200, red));
    for (int i = 0; i < 40; ++i) {
        const auto piece = std::make_shared<bitmap>();
        // The disc runs past the left and the lower side of its picture, so a piece has straight
        // and round edges; the quarter turns and flips below vary where they lie.
        piece->set_picture(
            take_picture(*disc({20, 30}, 30, 0x030507 * i), 60, 50, {}, quality::low));
        piece->set_placement({vec2(i * 53 % 200, i * 89 % 200), {i % 3 ? 1.0 : -1.0, 1}, 90.0 * i});
        scene->add_child(piece);
    }
    shoot();
    const image cut = m_shot;
    // With a radius of 200 the mask takes in the whole screen, whose corners are about 141 from
    // its centre, so it hides nothing and merely changes how the scene is drawn.
    scene->set_mask(disc({100, 100}, 200, green));  // Nothing inside a stencil mask covers.
    shoot();
    EXPECT_TRUE(cut.pixels == m_shot.pixels);
}

TEST_F(painter_test, masks_nest_and_end_with_their_node) {
    const auto outer = show(std::make_shared<node>());
    outer->set_mask(box({0, 0, 200, 110}, green));
    const auto middle = std::make_shared<node>();
    middle->set_mask(disc({80, 100}, 50, green));
    // The mask is a child as well, yet must not be drawn: (75, 72) lies inside it and stays black.
    middle->add_child(middle->mask());
    const auto inner = tile(200, 200, red);
    inner->set_mask(disc({120, 100}, 50, green));
    middle->add_child(inner);
    middle->add_child(box({0, 0, 200, 70}, blue));
    outer->add_child(middle);
    const auto after = show(box({0, 100, 200, 5}, 0xFFFFFF));
    after->set_mask(disc({170, 100}, 20, green));
    shoot();
    // This point is about 20 from the centre of either disc and above row 110, so it passes all
    // three masks.
    EXPECT_EQ(at(100, 102), red);
    EXPECT_EQ(at(100, 110), black) << "below the rectangle";
    EXPECT_EQ(at(75, 72), black) << "in the first disc only";
    EXPECT_EQ(at(126, 75), black) << "in the second disc only";
    EXPECT_EQ(at(80, 55), blue);
    EXPECT_EQ(at(40, 55), black);
    // The point lies outside both earlier discs, so white here shows that their masks have ended.
    EXPECT_EQ(at(170, 102), 0xFFFFFFu);
}

TEST_F(painter_test, a_turn_in_space_has_true_perspective) {
    const auto page = show(std::make_shared<node>());
    page->add_child(tile(120, 100, blue));
    page->add_child(tile(60, 100, red));
    // Both tiles start at the same corner, so red covers x from -60 to 0 and blue is seen from 0
    // to 60, with the axis of the turn where they meet.
    for (const node_ptr& half : page->children()) half->set_position({-60, -50});
    const auto turn = transform3d({100, 100}).rotate_y(50).translate(100, 100, 0);
    page->set_transform_3d(turn);
    shoot();
    EXPECT_EQ(at(98, 100), red);
    EXPECT_EQ(at(102, 100), blue);
    // project() yields homogeneous coordinates, to be divided by z. The point is 5 units inside
    // the right edge, so its column still crosses the tile.
    const vec3 corner = turn.project({55, 50});
    const int near_side = count_in_column(static_cast<int>(corner.x / corner.z), blue);
    // The tile is centred on y = 100, so its height in that column is twice the distance of the
    // lower edge from 100.
    EXPECT_NEAR(near_side, 2 * (corner.y / corner.z - 100), 3);
    EXPECT_GT(near_side, count_in_column(70, red) + 5);
}

TEST_F(painter_test, a_live_filter_follows_its_node) {
    const auto group = show(std::make_shared<node>());
    group->add_child(box({40, 40, 20, 20}, red));
    group->set_filters({filter::glow({green}, 10, 20)});
    shoot();
    EXPECT_EQ(at(50, 50), red);
    EXPECT_EQ(at(61, 50), green);
    // The filter belongs to the group, yet its glow has to move when a child does: the box now
    // spans 140 to 160.
    group->children()[0]->set_x(100);
    shoot();
    EXPECT_EQ(at(61, 50), black);
    EXPECT_EQ(at(161, 50), green);
}

TEST_F(painter_test, scrolling_pieces_keep_their_distances_and_show_no_seam) {
    const auto layer = show(std::make_shared<node>());
    for (const double x : {10.0, 30.0, 50.0, 100.4}) {
        layer->add_child(tile(20, 20, red));
        layer->children().back()->set_x(x);
    }
    for (double scroll = 0; scroll < 1; scroll += 0.2) {
        layer->set_x(scroll);
        shoot();
        // The layer may land on either pixel; what is checked is the distances from where it
        // starts.
        const int start = at(10, 5) == red ? 10 : 11;
        for (int x = -5; x < 120; ++x) {
            // The first three pieces touch and give 60 columns without a gap. Rounded alone at
            // scroll 0.2, the last piece would go from 100.6 to pixel 101 while the first stays at
            // 10, a distance of 91; the test demands 90 at each scroll.
            const bool covered = (x >= 0 && x < 60) || (x >= 90 && x < 110);
            ASSERT_EQ(at(start + x, 5), covered ? red : black) << x << " at " << scroll;
        }
    }
}

TEST_F(painter_test, the_three_qualities_differ) {
    show(disc({100, 0}, 30, red))->set_rotation(30);
    show(tile(150, 10, blue))->set_rotation(70);
    std::set<std::vector<std::uint32_t>> looks;
    for (const quality level : {quality::low, quality::medium, quality::high}) {
        m_host.stage().set_render_quality(level);
        looks.insert(m_host.screenshot().pixels);
    }
    EXPECT_EQ(looks.size(), 3u);
}

TEST_F(painter_test, small_pictures_share_a_call_and_survive_a_full_atlas) {
    for (int i = 0; i < 50; ++i) show(tile(2, 10, i + 1))->set_x(2 * i);
    EXPECT_EQ(m_host.paint(), 1);
    // The large tiles start at column 100, so the columns before it still show the small pictures.
    for (int i = 50; i < 100; ++i) show(tile(200, 200, i + 1))->set_position({2.0 * i, 0});
    EXPECT_GT(m_host.paint(), 1);
    shoot();
    // Later tiles start further right, so tile i is on top at column 2 * i, and its colour is i +
    // 1.
    for (unsigned i = 0; i < 100; ++i) ASSERT_EQ(at(2 * i, 5), i + 1);
}

/// Two discs at the middle of the screen, the inner one seen through a mask that is not a box.
node_ptr masked_sign() {
    const auto sign = std::make_shared<node>();
    sign->set_position({100, 100});
    sign->add_child(disc({}, 80, blue));
    const auto window = disc({}, 60, red);
    window->set_mask(disc({20, 0}, 50, green));
    sign->add_child(window);
    return sign;
}

TEST_F(painter_test, what_was_announced_is_ready_for_its_first_frames) {
    struct announced {
        stage::showing how;
        std::vector<double> scales;  ///< Of the frames that show it.
    };
    const announced cases[] = {
        {stage::showing::still, {1}},
        {stage::showing::growing, {0.1, 0.4, 0.7, 1.05, 1}},
    };
    m_host.paint();  // The painter hears of what is announced from its first frame on.
    for (const auto& [how, scales] : cases) {
        const node_ptr sign = masked_sign();
        m_host.stage().prepare(*sign, how);
        m_host.await_pictures();
        // Taken after the wait, so a difference means that one of the frames below lacked a
        // picture.
        const long missed = m_host.pictures_missed();
        show(sign);
        for (const double scale : scales) {
            sign->set_scale(scale);
            m_host.paint();
        }
        EXPECT_EQ(m_host.pictures_missed(), missed) << scales.size() << " frames";
        sign->detach();
    }
}

/// The same screen on a display whose textures are at most 64 pixels a side.
class on_a_small_display : public painter_test {
protected:
    static constexpr int LARGEST_TEXTURE = 64;

    on_a_small_display() {
        m_host.paint();  // Makes the context.
        m_small.emplace(m_host.stage(), 1, LARGEST_TEXTURE);
    }
    void shoot_small() {
        // The result goes to m_shot too, so at() and lit() read whichever painter was shot last.
        m_small->paint(painter::timing::patient);
        m_shot = m_small->read_pixels();
    }
    /// The box that encloses the pixels with a channel of at least `least`, and how many there are.
    std::pair<rect, int> lit(std::uint32_t least = 1) const {
        vec2 low{HUGE_VAL, HUGE_VAL}, high = -low;
        int count = 0;
        for (int y = 0; y < m_shot.height; ++y) {
            for (int x = 0; x < m_shot.width; ++x) {
                const std::uint32_t pixel = at(x, y);
                if (std::max({pixel >> 16, pixel >> 8 & 0xFF, pixel & 0xFF}) < least) continue;
                low = {std::min(low.x, x * 1.0), std::min(low.y, y * 1.0)};
                // The far side is one past the last lit pixel: pixels 20 to 169 give x = 20 and a
                // width of 150.
                high = {std::max(high.x, x + 1.0), std::max(high.y, y + 1.0)};
                ++count;
            }
        }
        return {rect::between(low, high), count};
    }

    // Destroyed before the host, whose context and stage it uses.
    std::optional<painter> m_small;
};

/// A picture of 150 x 100 pixels, red on the left and blue on the right, in a class of the library.
std::shared_ptr<clip> wide_sky() {
    node halves;
    halves.add_child(box({0, 0, 75, 100}, red));
    halves.add_child(box({75, 0, 75, 100}, blue));
    const auto picture = std::make_shared<bitmap>();
    picture->set_picture(take_picture(halves, 150, 100, {}, quality::high));
    auto kind = std::make_shared<clip_definition>();
    kind->class_name = "Sky";
    const auto sky = std::make_shared<clip>(kind);
    sky->add_child(picture);
    return sky;
}

TEST_F(on_a_small_display, a_larger_picture_is_shown_smaller_over_its_place_and_said_once) {
    show(wide_sky())->set_position({20, 30});
    testing::internal::CaptureStderr();
    EXPECT_NO_THROW(shoot_small());
    shoot_small();
    const std::string told = testing::internal::GetCapturedStderr();
    const auto [place, count] = lit();
    EXPECT_EQ(place, (rect{20, 30, 150, 100}));
    EXPECT_EQ(count, 150 * 100);
    EXPECT_EQ(at(25, 80), red);
    // The halves meet at 20 + 75 = 95, so 90 and 100 stand close on either side.
    EXPECT_EQ(at(90, 80), red);
    EXPECT_EQ(at(100, 80), blue);
    EXPECT_EQ(at(165, 80), blue);
    // The side that fits is the limit less the texture's border.
    EXPECT_EQ(
        told,
        "Sky: a picture of 150 x 100 pixels is larger than this display's textures (62 pixels "
        "a side); it is drawn at 62 x 41 and stretched\n");
}

/// Each is made for the call alone, as a caller may make it.
TEST(oversize_pictures, a_stand_in_lies_over_the_place_of_the_picture) {
    oversize_pictures oversize(64);
    const drawing_ptr art = record(*box({0, 0, 10, 10}, red));
    // One size is too large on both sides, one so flat that its height would round to 0, one a
    // single pixel too large, and one just fits.
    for (const auto& [width, height] : {std::pair{150, 100}, {1000, 3}, {63, 63}, {62, 10}}) {
        SCOPED_TRACE(std::to_string(width) + " x " + std::to_string(height));
        const auto& [shown, stretch] = oversize.fitting(
            std::make_shared<picture>(width, height, art, matrix{}, quality::high));
        EXPECT_LE(std::max(shown->width(), shown->height()), 62);
        // The stretch has to follow the rounded size: 150 x 100 is drawn at 62 x 41, so the
        // factors are 150 / 62 across and 100 / 41 down, not one for both.
        const rect place = stretch.apply(rect{0, 0, 1.0 * shown->width(), 1.0 * shown->height()});
        EXPECT_NEAR(place.width, width, 1e-9);
        EXPECT_NEAR(place.height, height, 1e-9);
    }
}

/// Far longer than any texture can be: 20,000 pixels, red on the left and blue on the right, shown
/// 200 pixels wide.
std::shared_ptr<bitmap> long_sky() {
    node halves;
    halves.add_child(box({0, 0, 100, 100}, red));
    halves.add_child(box({100, 0, 100, 100}, blue));
    const auto picture = std::make_shared<bitmap>();
    // The matrix widens 200 units of art to 20,000 pixels, and the scale of 0.01 brings them back
    // to 200 on the screen.
    picture->set_picture(take_picture(halves, 20000, 100, matrix::scaling(100, 1), quality::high));
    picture->set_scale(0.01, 1);
    picture->set_name("long_sky");
    return picture;
}

TEST_F(on_a_small_display, a_picture_longer_than_can_be_painted_is_shown_whole) {
    show(long_sky());
    testing::internal::CaptureStderr();
    shoot_small();
    const std::string told = testing::internal::GetCapturedStderr();
    EXPECT_EQ(lit().first, (rect{0, 0, 200, 100}));
    // At most 62 columns are stretched over 200 pixels, about 3.2 for each, so points 10 from the
    // middle are clear of the blend between the colours.
    EXPECT_EQ(at(90, 50), red);
    EXPECT_EQ(at(110, 50), blue);
    EXPECT_EQ(at(199, 50), blue);
    EXPECT_TRUE(told.starts_with("long_sky: a picture of 20000 x 100 pixels")) << told;
}

/// Its textures could hold the picture, but none so long is painted: a stand-in of the longest side
/// that is takes its place.
TEST(oversize_pictures, a_display_of_larger_textures_is_given_a_stand_in_that_can_be_painted) {
    const test::temp_dir no_assets;
    headless_host host({.screen_size = {200, 200},
                        .design_height = 200,
                        .assets = no_assets.path(),
                        .largest_texture = 32768});
    host.stage().add_child(long_sky());
    testing::internal::CaptureStderr();
    EXPECT_NO_THROW(host.screenshot());
    // The height follows from the longest side: 100 * 16384 / 20000 is 81.92, which is rounded to
    // 82.
    const std::string told = testing::internal::GetCapturedStderr();
    // Not the display's textures, which are longer.
    EXPECT_EQ(told,
              "long_sky: a picture of 20000 x 100 pixels is larger than any picture that is "
              "painted (16384 pixels a side); it is drawn at 16384 x 82 and stretched\n");
}

/// However its node is named by then, and whatever else shows it.
TEST_F(on_a_small_display, a_larger_picture_is_told_of_once_for_its_life) {
    const auto sky = show(long_sky());
    testing::internal::CaptureStderr();
    shoot_small();
    sky->set_name("renamed_sky");
    shoot_small();
    const std::string told = testing::internal::GetCapturedStderr();
    // A message ends in a single line break, so counting the breaks counts the messages.
    EXPECT_EQ(std::ranges::count(told, '\n'), 1) << told;
}

TEST_F(on_a_small_display, a_larger_picture_outside_any_class_is_named_after_its_node) {
    // The pointer keeps the bitmap alive when the clip made here is gone at the end of the
    // statement.
    const node_ptr layer = wide_sky()->children()[0];
    layer->detach();
    layer->set_name("far_hills");
    show(layer);
    testing::internal::CaptureStderr();
    shoot_small();
    const std::string told = testing::internal::GetCapturedStderr();
    EXPECT_TRUE(told.starts_with("far_hills: a picture of 150 x 100 pixels")) << told;
}

TEST_F(on_a_small_display, a_larger_picture_that_was_announced_is_ready_for_its_first_frame) {
    const std::function<void(const node&)> announcements[] = {
        [this](const node& sky) {
            m_host.stage().prepare(sky.children()[0]->as_bitmap()->get_picture());
        },
        [this](const node& sky) { m_host.stage().prepare(sky, stage::showing::still); },
    };
    // What is announced is the full picture, while what is drawn is a smaller one, so that too has
    // to be ready. The announcement may name the picture or a node that shows it.
    for (const auto& announce : announcements) {
        const auto sky = wide_sky();
        announce(*sky);
        m_small->await_pictures();
        const long missed = m_small->pictures_missed();
        show(sky);
        m_small->paint();
        EXPECT_EQ(m_small->pictures_missed(), missed);
        sky->detach();
    }
}

TEST_F(on_a_small_display, live_art_larger_than_a_texture_is_shown_smaller_over_its_place) {
    show(disc({100, 100}, 80, red));
    shoot();
    // A threshold of half strength puts the edge of a blurred shape about where the sharp one has
    // it.
    const auto [sharp, sharp_count] = lit(128);
    EXPECT_NO_THROW(shoot_small());
    // Stretched from a picture of 60 pixels, the edge is blurred but stays where it was.
    const auto [place, count] = lit(128);
    for (const auto edge : {&rect::x, &rect::y, &rect::width, &rect::height}) {
        EXPECT_NEAR(place.*edge, sharp.*edge, 2);
    }
    // A fiftieth allows about 400 of the roughly 20,000 pixels in a disc of radius 80.
    EXPECT_NEAR(count, sharp_count, sharp_count / 50);
    EXPECT_EQ(at(100, 100), red);
}

}  // namespace
}  // namespace korvath::host

/*
 * Draws a level as one map in level units and rasterizes it in rows under rulers. `draw_level`
 * loads the level into the running game, then lets the `add_` helpers append to one list of items,
 * whose order is the painting order: background, scene, camera line, shapes and labels, trail.
 * Marks and texts get their sizes times `pixel`, the length of one image pixel in level units, so
 * they look equally large at any scale. `wrapped` cuts the finished map into views, and `make_row`
 * converts each to pixels.
 */
#include "lab/draw/level_map.h"

#include "app/screen.h"
#include "flow/game_level.h"
#include "flow/level_table.h"
#include "items/dangers.h"
#include "platform/base/error.h"
#include "platform/display/snapshot.h"
#include "platform/display/text.h"
#include "scn/game_camera.h"
#include "scn/standard_prefixes.h"

namespace korvath::lab {
namespace {

using namespace display;
using items = std::vector<drawing::item>;

constexpr double LEVEL_HEIGHT = common::CONST_FRAME_HEIGHT;
constexpr double RULER_SIZE = 26;  // In pixels of the image, above and left of each row.
constexpr double TICK_SPACING = 80;

figure filled(const rect& box, color tint) {
    return {path::rectangle(box), paint{tint}};
}

drawing_ptr cropped(items content, const rect& box) {
    return make_drawing(std::move(content), {.mask = make_drawing({filled(box, {})})});
}

// The text starts at `baseline`. Its dark rim is a quarter of the letter size wide and lies behind
// the fill, so that it does not eat into thin strokes.
figure caption(const std::string& text, vec2 baseline, double size) {
    figure letters{
        {},
        paint{{0xFFFFFF}},
        outline{
            .ink = {{0}}, .width = size / 4, .corners = outline::join::round, .behind_fill = true}};
    letters.contour.append(text_line(text, {.font = "info_font", .size = size}).glyphs,
                           matrix::translation(baseline.x, baseline.y));
    return letters;
}

// The level's first child must be its background. It is recorded once, cropped to one screen, and
// that tile is repeated.
void add_background(items& map, const game_level& level, const rect& extent) {
    const node& background = *level.children().front();
    const rect screen = common::visible_area();
    const auto tile =
        cropped({drawing::part{background.local_matrix(), record(background)}}, screen);
    for (double x = extent.x; x < extent.right(); x += screen.width) {
        // The tile's own left edge is at `screen.x`, so that much is taken off: with a screen from
        // -100, the tile for x = 0 moves 100 to the right.
        map.push_back(drawing::part{matrix::translation(x - screen.x, 0), tile});
    }
}

void add_scene(items& map, const game_level& level) {
    for (const auto& object : level.objects()) {
        // This must come before the recording below, which would otherwise miss the hidden
        // dangers. It changes the game's own objects, and they stay visible afterwards.
        if (dynamic_cast<phys_active_obj_danger_base*>(object.get())) object->set_visible(true);
    }
    for (const node* layer :
         {&level.get_background_root(), &level.get_scene_root(), &level.get_foreground_root()}) {
        map.push_back(drawing::part{{}, record(*layer)});
    }
}

void add_bodies(items& map, const physics::world& space, double pixel) {
    constexpr std::uint32_t BY_TYPE[] = {0xFFFFFF, 0xE040FF, 0xFF9020};
    for (const physics::outline& body : space.outlines()) {
        // The table is indexed by the body's type, so its order must follow that enumeration. A
        // body that is not solid is green whatever its type.
        const std::uint32_t rgb = body.solid ? BY_TYPE[static_cast<int>(body.type)] : 0x20FF40;
        figure polygon{{}, paint{{rgb, 0.12}}, outline{.ink = {{rgb}}, .width = 1.2 * pixel}};
        for (const vec2 corner : body.points) polygon.contour.line_to(corner);
        polygon.contour.close();
        const rect box = polygon.contour.bounds();
        // A sensing body larger than the screen in both directions would tint the whole map, so it
        // is left out.
        const bool is_viewport =
            !body.solid && box.height > LEVEL_HEIGHT && box.width > common::CONST_FRAME_WIDTH;
        if (is_viewport) continue;
        map.push_back(std::move(polygon));
    }
}

// A name makes even an object with one of these prefixes worth a label.
bool is_plain_scenery(const node& placed) {
    constexpr std::string_view PREFIXES[] = {"ST_", "BD_", "BCK_", "FD_", "SDM"};
    return placed.name().empty() && std::ranges::any_of(PREFIXES, [&](std::string_view prefix) {
               return placed.class_name().starts_with(prefix);
           });
}

/// A label that would cover an earlier one moves down.
void add_labels(items& map, const node& container, vec2 offset, double pixel,
                std::vector<rect>& taken) {
    for (const node_ptr& placed : container.children()) {
        const vec2 place = placed->position() + offset;
        // A group gets no label itself; its children do, with the group's place added to theirs,
        // since positions are relative to the parent.
        if (placed->class_name().starts_with(GROUP_PREFIX)) {
            add_labels(map, *placed, place, pixel, taken);
        } else if (!is_plain_scenery(*placed)) {
            const auto label = make_drawing(
                {caption(placed->class_name() + ' ' + placed->name(), place, 11 * pixel)});
            // Only `ty` ever grows, in steps of four image pixels, so the search ends below the
            // lowest label at the latest. The yellow dot stays at the true place, however far its
            // label has moved.
            matrix shift;
            const auto covers = [&](const rect& other) {
                return shift.apply(label->bounds()).overlaps(other);
            };
            while (std::ranges::any_of(taken, covers)) shift.ty += 4 * pixel;
            taken.push_back(shift.apply(label->bounds()));
            map.push_back(filled(rect{place.x, place.y}.grown(2 * pixel, 2 * pixel), {0xFFFF00}));
            map.push_back(drawing::part{shift, label});
        }
    }
}

// Marks come after all points, so that the path never hides them.
void add_trail(items& map, const trail& route, double pixel) {
    for (const vec2 point : route.points) {
        map.push_back(figure{path::ellipse(point, vec2{2, 2} * pixel), paint{{0xFFFF40}},
                             outline{.ink = {{0}}, .width = 0.7 * pixel}});
    }
    for (const auto& [place, text] : route.marks) {
        map.push_back(figure{path::ellipse(place, vec2{5, 5} * pixel), paint{{0xFF20A0}},
                             outline{.ink = {{0xFFFFFF}}, .width = 1.5 * pixel}});
        map.push_back(caption(text, place + vec2{-10, 20} * pixel, 13 * pixel));
    }
}

/// The part `view` of the map and its rulers, in pixels, the top-left corner at the origin.
drawing_ptr make_row(const drawing_ptr& map, const rect& view, double scale) {
    // Read from right to left: the view's left edge goes to 0, level units become pixels, and the
    // result makes room for the rulers. With a view from 800 and a scale of 0.75, x = 960 lands at
    // 160 * 0.75 + 26 = 146.
    const matrix to_row = matrix::translation(RULER_SIZE, RULER_SIZE) *
                          matrix::scaling(scale, scale) * matrix::translation(-view.x, 0);
    // Cropping keeps the map, which is recorded whole, out of the rulers and the other rows.
    items row{drawing::part{{}, cropped({drawing::part{to_row, map}}, to_row.apply(view))}};
    const auto number = [](double value) { return std::to_string(std::lround(value)); };
    // Starts at the first multiple of the spacing inside the view: 850 gives 880. The numbers thus
    // stay round in every row.
    for (double x = std::ceil(view.x / TICK_SPACING) * TICK_SPACING; x < view.right();
         x += TICK_SPACING) {
        const double at = to_row.apply(vec2{x, 0}).x;
        row.push_back(filled({at, RULER_SIZE - 12, 1, 12}, {0xFFFFFF}));
        // Below half size the ticks are less than 40 pixels apart, too close for their numbers, so
        // only every fourth is numbered.
        if (scale >= 0.5 || std::fmod(x, 4 * TICK_SPACING) == 0) {
            row.push_back(caption(number(x), {at + 3, RULER_SIZE - 4}, 11));
        }
    }
    for (double y = TICK_SPACING; y < LEVEL_HEIGHT; y += TICK_SPACING) {
        const double at = to_row.apply(vec2{0, y}).y;
        row.push_back(filled({0, at, RULER_SIZE, 1}, {0xFFFFFF}));
        row.push_back(caption(number(y), {2, at - 3}, 11));
    }
    return make_drawing(std::move(row));
}

image wrapped(const drawing_ptr& map, const rect& shown, const map_options& options) {
    // In level units: 1600 pixels less the ruler's 26, at a scale of 0.75, hold about 2099 units.
    // A level of 5000 then takes three rows. The width must exceed the ruler's and the scale must
    // be positive.
    const double row_length = std::min(shown.width, (options.width - RULER_SIZE) / options.scale);
    const double row_height = std::ceil(RULER_SIZE + LEVEL_HEIGHT * options.scale);
    const int rows = static_cast<int>(std::ceil(shown.width / row_length));
    const rect sheet{0, 0, RULER_SIZE + row_length * options.scale, rows * row_height};
    items all{filled(sheet, {0x303038})};
    for (int i = 0; i < rows; ++i) {
        // The intersection shortens the last row to what is left of the level.
        const rect view =
            rect{shown.x + i * row_length, 0, row_length, LEVEL_HEIGHT}.intersected(shown);
        all.push_back(drawing::part{matrix::translation(0, i * row_height),
                                    make_row(map, view, options.scale)});
    }
    return picture(static_cast<int>(sheet.width), static_cast<int>(sheet.height),
                   make_drawing(std::move(all)), {}, quality::high)
        .rasterize();
}

}  // namespace

// Leaves the game in the level it has loaded. Numbers start at 1, hence the `number - 1` below.
image draw_level(game_driver& game, int number, const map_options& options) {
    game.load_level(number);
    const game_level& level = *game.level();
    // A fresh instance from the library, which serves only the labels; scenery and bodies come
    // from the level that the game has built.
    const auto authored =
        library::asset_library::get_instance()->create(common::CONST_ARR_LEVELS[number - 1]);
    const double camera_end = game_camera::get_instance()->get_active_area().right();
    // The visible area begins this far left of 0, and the map by default goes equally far beyond
    // the camera's end.
    const double margin = -common::visible_area().x;
    const rect shown = rect::between({options.from_x.value_or(-margin), 0},
                                     {options.to_x.value_or(camera_end + margin), LEVEL_HEIGHT});
    if (shown.width <= 0) throw fatal_error("that part of the level is empty");

    items map;
    add_background(map, level, shown);
    add_scene(map, level);
    map.push_back(filled({camera_end, 0, 2 / options.scale, LEVEL_HEIGHT}, {0xFF0000}));
    if (options.shapes) {
        std::vector<rect> taken;
        add_bodies(map, level.get_space(), 1 / options.scale);
        add_labels(map, *authored, {}, 1 / options.scale, taken);
    }
    add_trail(map, options.route, 1 / options.scale);
    return wrapped(make_drawing(std::move(map)), shown, options);
}

}  // namespace korvath::lab

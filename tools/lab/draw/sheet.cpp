/*
 * Plays library classes on the stage and lays out their looks at chosen frames as captioned cells.
 * For each class, `moments_of` picks the frames, `cells_of` advances the stage to them and records
 * the drawings, and `render` turns each cell into pixels. `draw_sheet` places the cells from left
 * to right, wraps them into rows and rasterizes the whole.
 */
#include "lab/draw/sheet.h"

#include <algorithm>

#include "platform/display/snapshot.h"
#include "platform/display/stage.h"
#include "platform/display/text.h"
#include "platform/library/asset_library.h"

namespace korvath::lab {
namespace {

using display::drawing;
using display::figure;
using display::paint;
using display::path;

constexpr double CAPTION_HEIGHT = 16;
constexpr double GAP = 8;

struct cell {
    std::string caption;
    display::drawing_ptr art;
    rect view;
};

// Searches the whole tree, since a still class may contain clips that move. Whatever is not a clip
// counts as one frame.
int longest_timeline(const display::node& root) {
    const auto* timeline = dynamic_cast<const display::clip*>(&root);
    int frames = timeline ? timeline->total_frames() : 1;
    for (const auto& child : root.children()) frames = std::max(frames, longest_timeline(*child));
    return frames;
}

std::vector<int> moments_of(const display::clip& subject, const sheet_options& options) {
    if (!options.frames.empty()) return options.frames;
    // A class with one frame, or one that is held, is timed by the longest clip inside it instead.
    const bool own = subject.total_frames() > 1 && !options.hold;
    const int length = own ? subject.total_frames() : longest_timeline(subject);
    const int count = std::clamp(options.most, 1, length);
    std::vector<int> moments{1};
    // First and last frame are both included: a length of 25 and a count of 4 give 1, 9, 17 and
    // 25. With a count of 1 the loop does not run, so nothing is divided by zero.
    for (int i = 1; i < count; ++i) moments.push_back(1 + i * (length - 1) / (count - 1));
    return moments;
}

std::vector<cell> cells_of(const std::string& name, const sheet_options& options) {
    const auto subject = library::asset_library::get_instance()->create(name);
    if (options.hold) subject->goto_and_stop(*options.hold);

    std::vector<cell> cells;
    rect extent;
    int now = 1;
    for (const int moment : moments_of(*subject, options)) {
        // The stage only moves forward, so the moments must ascend. For 1 and then 9 it advances
        // by none and then by eight frames.
        for (; now < moment; ++now) display::stage::get_instance()->advance_frame();
        cells.push_back({cells.empty() ? name : std::to_string(moment), record(*subject), {}});
        // One extent over all moments gives the cells of a class the same view, so that movement
        // shows from cell to cell.
        extent = extent.united(subject->bounds());
    }
    for (cell& each : cells) each.view = options.view.value_or(extent.grown(2, 2));
    return cells;
}

/// The cell with its caption, in pixels, its top-left corner at the origin.
display::drawing_ptr render(const cell& shown, const sheet_options& options) {
    const matrix to_cell = matrix::translation(0, CAPTION_HEIGHT) *
                           matrix::scaling(options.scale, options.scale) *
                           matrix::translation(-shown.view.x, -shown.view.y);
    const figure backdrop{path::rectangle(to_cell.apply(shown.view)), paint{{options.backdrop}}};
    const display::text_line caption(shown.caption, {.font = "info_font", .size = 12});
    figure letters{{}, paint{{0xFFFFFF}}};
    letters.contour.append(caption.glyphs, matrix::translation(0, CAPTION_HEIGHT - 4));

    // The backdrop is also the mask, which cuts off whatever reaches beyond the view. The caption
    // is added outside it and may be wider than the picture.
    const auto picture = display::make_drawing({backdrop, drawing::part{to_cell, shown.art}},
                                               {.mask = display::make_drawing({backdrop})});
    return display::make_drawing({letters, drawing::part{{}, picture}});
}

}  // namespace

display::image draw_sheet(const std::vector<std::string>& classes, const sheet_options& options) {
    // Holds the place of the sheet's background, which must be painted first but whose size is
    // known only after the last cell.
    std::vector<drawing::item> items{figure{}};
    rect used;
    vec2 pen{GAP, GAP};
    for (const std::string& name : classes) {
        for (const cell& each : cells_of(name, options)) {
            const auto art = render(each, options);
            const vec2 size{std::ceil(art->bounds().right()), std::ceil(art->bounds().bottom())};
            // A new row starts below everything placed so far. A cell wider than the sheet is
            // still placed if it is the first in its row, and widens the sheet.
            if (pen.x > GAP && pen.x + size.x > options.width) pen = {GAP, used.height};
            items.push_back(drawing::part{matrix::translation(pen.x, pen.y), art});
            // A cell of 100 by 80 at (8, 8) extends the used area to (116, 96), so the next row
            // would start at 96.
            used = used.united({0, 0, pen.x + size.x + GAP, pen.y + size.y + GAP});
            pen.x += size.x + GAP;
        }
    }
    items.front() = figure{path::rectangle(used), paint{{0x303038}}};
    return display::picture(static_cast<int>(used.width), static_cast<int>(used.height),
                            display::make_drawing(std::move(items)), {}, display::quality::high)
        .rasterize();
}

}  // namespace korvath::lab

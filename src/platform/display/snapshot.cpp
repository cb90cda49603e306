/*
 * Turns a live node tree into a drawing that no longer depends on the nodes. `record_faded`
 * recurses through the visible children, storing their matrices and putting filters, mask and
 * alpha into the finish of the resulting drawing. `take_picture` wraps that drawing with a pixel
 * size and quality, and nothing is painted here.
 */
#include "platform/display/snapshot.h"

#include "platform/display/leaves.h"

namespace korvath::display {
namespace {

drawing_ptr record_faded(const node& source, double alpha) {
    std::vector<drawing::item> items;
    if (source.artwork()) items.push_back(drawing::part{{}, source.artwork()});
    if (const bitmap* leaf = source.as_bitmap(); leaf && leaf->get_picture()) {
        items.push_back(
            drawing::part{leaf->get_picture()->transform(), leaf->get_picture()->content()});
    }
    for (const node_ptr& child : source.children()) {
        // The mask may also be a child; it shapes the node through the finish and must not be
        // painted as content.
        if (!child->visible() || child->alpha() <= 0 || child == source.mask()) continue;
        items.push_back(drawing::part{child->local_matrix(), record_faded(*child, child->alpha())});
    }

    drawing::finish whole{
        .filters = source.filters(), .filters_in_pixels = true, .alpha = std::min(alpha, 1.0)};
    if (const node_ptr& mask = source.mask()) {
        whole.mask = make_drawing({drawing::part{mask->local_matrix(), record(*mask)}});
    }
    return make_drawing(std::move(items), std::move(whole));
}

}  // namespace

drawing_ptr record(const node& source) {
    return record_faded(source, 1);
}

picture_ptr take_picture(const node& source, int width, int height, const matrix& transform,
                         quality level, std::vector<filter> afterwards) {
    drawing_ptr content = record(source);
    if (!afterwards.empty()) {
        // The extra filters need a drawing around the recorded one, whose own finish is applied
        // first.
        content = make_drawing({drawing::part{{}, content}},
                               {.filters = std::move(afterwards), .filters_in_pixels = true});
    }
    return std::make_shared<const picture>(width, height, std::move(content), transform, level);
}

}  // namespace korvath::display

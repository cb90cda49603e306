/*
 * Turns SVG elements into clip definitions, separating rigid artwork, which is merged into
 * drawings, from children that keep a name, a placement or a timeline. read_class goes through
 * read_children, which sends an element either to add_artwork or to read_child; links lead back to
 * read_class or read_shared_artwork. Those two share read_once, which caches results by node and
 * style and keeps the stack that stops cycles and deep nesting. Cached nodes are valid only while
 * their file stays open.
 */
#include "platform/library/class_reader.h"

#include <algorithm>

#include "platform/library/svg_shapes.h"
#include "platform/library/svg_syntax.h"

namespace korvath::library {
namespace {

using display::clip_definition;
using display::definition_ptr;
using display::drawing;
using display::drawing_ptr;
using display::placed_child;
using display::track;

// A few nested repeats multiply quickly; beyond these a class could not be drawn in good time.
constexpr std::size_t DEEPEST_USE = 24;
constexpr std::size_t MOST_STYLES = 1000;
constexpr double HEAVIEST_CLASS = 200'000;
constexpr double LONGEST_TIMELINE = 10'000;

constexpr std::pair<const char*, track::property> TRACK_ATTRIBUTES[] = {
    {"data-x", track::property::x},
    {"data-y", track::property::y},
    {"data-rotate", track::property::rotate},
    {"data-scale", track::property::scale},
    {"data-scale-x", track::property::scale_x},
    {"data-scale-y", track::property::scale_y},
    {"data-alpha", track::property::alpha},
};

bool is_definition(const element& source) {
    const std::string_view tag = source.tag();
    return tag == "defs" || tag == "clipPath" || tag == "filter" || tag.ends_with("Gradient");
}

bool is_keyed(const element& source) {
    return source.has("data-show") || std::ranges::any_of(TRACK_ATTRIBUTES, [&](const auto& entry) {
               return source.has(entry.first);
           });
}

bool is_marked(const element& source) {
    return source.has(LABEL) || source.has("data-frames") || source.has("data-at") ||
           is_keyed(source);
}

bool holds_marked(const element& source) {
    return source.tag() == "g" && std::ranges::any_of(source.children(), [](const element& child) {
               return is_marked(child) || holds_marked(child);
           });
}

/// Where the element stands in what holds it, on every frame. The content is left to the caller.
placed_child read_placement(const element& source) {
    placed_child child;
    child.name = source[LABEL];
    display::pose& at = child.base.placement;
    at = source.parse("transform", source["transform"], parse_transform);
    if (source.tag() == "use") {
        // The x and y of a use act inside its transform, so they pass through the matrix: under
        // scale(2), x=10 and y=5 move it by 20 and 10.
        at.position = at.to_matrix().apply(vec2{source.number("x"), source.number("y")});
    }
    child.base.alpha = number_property_of(source, "opacity", 1);
    child.visible = property_of(source, "display") != "none";
    child.filters = filters_of(source);
    if (source.has("data-show")) {
        child.shown = source.parse("data-show", source["data-show"], parse_frame_ranges);
    }
    for (const auto& [attribute, target] : TRACK_ATTRIBUTES) {
        if (!source.has(attribute)) continue;
        child.tracks.push_back({target, source.parse(attribute, source[attribute], parse_keys)});
    }
    return child;
}

// Makes a point in the child's own coordinates its new origin. At position (10, 0) and scale 2,
// the point (5, 0) gives the position (20, 0). The content has to move by the opposite amount, or
// the picture shifts.
void shift_origin(placed_child& child, vec2 origin) {
    display::pose& at = child.base.placement;
    at.position = at.to_matrix().apply(origin);
}

placed_child artwork_child(const drawing_ptr& art) {
    return {placed_child::artwork{art, art->bounds()}};
}

void fill_with_text_field(placed_child& child, const element& source, const style& look) {
    using display::text_field;
    const std::string words = read_text(source);
    const display::text_line line(words, look.text_format({}));
    const double width = source.number("data-width", line.width + 2 * text_field::GUTTER);
    const double leading = (width - 2 * text_field::GUTTER) * display::leading_share(look.anchor);
    const vec2 anchor{text_field::GUTTER + leading, text_field::GUTTER + line.ascent};

    const rect ink =
        matrix::translation(anchor.x - line.width * display::leading_share(look.anchor), anchor.y)
            .apply(line.glyphs.bounds());
    child.content = placed_child::text{look.text_format(ink), words, width};
    shift_origin(child, vec2{source.number("x"), source.number("y")} - anchor);
}

// A nested clip counts with its whole weight, a text field as 1, and artwork as 1 plus a hundredth
// of its own weight: a drawing of 300 counts 4.
double weight_of(const placed_child& child) {
    if (const auto* nested = std::get_if<definition_ptr>(&child.content)) return (*nested)->weight;
    const auto* piece = std::get_if<placed_child::artwork>(&child.content);
    return piece ? 1 + piece->art->weight() / 100 : 1;
}

bool needs_timeline(const placed_child& child) {
    const auto* nested = std::get_if<definition_ptr>(&child.content);
    return !child.tracks.empty() || !child.shown.empty() || (nested && (*nested)->follows_parent);
}

void read_timeline(clip_definition& clip, const element& source) {
    const double frames = source.number("data-frames", 1);
    // Checked before the cast, so that the value fits an int. The cast drops a fraction: 12.7
    // gives 12 frames, and a cue on frame 13 then fails.
    if (frames < 1 || frames > LONGEST_TIMELINE) source.fail("data-frames is out of range");
    clip.frames = static_cast<int>(frames);
    clip.cues = source.parse("data-at", source["data-at"], parse_cues);
    for (const auto& cue : clip.cues) {
        if (cue.frame > clip.frames) source.fail("data-at names a frame beyond the last");
    }
}

bool changes_its_content(const placed_child& wrapper) {
    return wrapper.base.placement != display::pose{} || wrapper.base.alpha != 1 ||
           !wrapper.filters.empty() || wrapper.mask || needs_timeline(wrapper);
}

// Every clip passes through here once its children are complete. Each use adds the full weight of
// its class although the definition is shared, so seven uses of a class weighing 30,000 come to
// 210,000 and fail.
definition_ptr finished(clip_definition clip, const element& source) {
    for (const placed_child& child : clip.children) clip.weight += weight_of(child);
    if (clip.weight > HEAVIEST_CLASS) source.fail("this holds too many children");
    clip.children.shrink_to_fit();
    return std::make_shared<const clip_definition>(std::move(clip));
}

/// A clip without a timeline of its own.
definition_ptr plain_group(std::vector<placed_child> children, const element& source) {
    clip_definition clip;
    // Worked out before the children are moved away. needs_timeline reads this flag in turn, which
    // carries the need for the parent's frames up through nested groups.
    clip.follows_parent = std::ranges::any_of(children, needs_timeline);
    clip.children = std::move(children);
    return finished(std::move(clip), source);
}

}  // namespace

// Returns the cached result for this node and style, or runs the reader and stores what it gives.
// The cycle test ignores the style, since an element inside itself could arrive in a new style at
// each level and never hit the cache. Nothing is stored when the reader throws.
template <class T, class Reader>
T class_reader::read_once(cache<T>& known, const element& source, const style& outer, Reader read) {
    for (const auto& [look, result] : known[source.node()]) {
        if (look == outer) return result;
    }
    if (std::ranges::find(m_open, source) != m_open.end()) {
        source.fail("'" + std::string(source["id"]) + "' contains itself");
    }
    if (m_open.size() >= DEEPEST_USE) source.fail("classes are nested too deeply");
    if (known[source.node()].size() > MOST_STYLES) source.fail("this is used in too many styles");

    // The destructor below removes the entry even when the reader throws; one left behind would
    // look like a cycle on the next read.
    m_open.push_back(source);
    const struct closer {
        std::vector<element>& open;
        ~closer() { open.pop_back(); }
    } close_afterwards{m_open};
    const T result = read();
    known[source.node()].emplace_back(outer, result);
    return result;
}

// Flattens the element into the target as it looks on frame 1; what is hidden there adds nothing.
void class_reader::add_artwork(items& target, const element& source, const style& outer) {
    if (is_definition(source)) return;
    const placed_child placed = read_placement(source);
    if (!placed.visible || !placed.exists_on(1)) return;

    const auto [at, alpha] = placed.look_on(1);
    items content = read_content(source, outer.inside(source));
    drawing::finish whole{.filters = placed.filters, .mask = read_mask(source), .alpha = alpha};
    const auto only = content.size() == 1 ? std::get_if<display::figure>(&content[0]) : nullptr;
    // A stroke overlaps its fill, so fading the two separately would let the fill show through.
    // Only a figure with exactly one of them takes the opacity into its ink: a tint alpha of 0.8
    // under opacity 0.5 becomes 0.4.
    if (only && only->fill.has_value() != only->stroke.has_value()) {
        // Fading a single colour needs no layer of its own.
        (only->fill ? *only->fill : only->stroke->ink).tint.alpha *= std::clamp(alpha, 0.0, 1.0);
        whole.alpha = 1;
    }

    if (whole.plain() && at == display::pose{}) {
        std::ranges::move(content, std::back_inserter(target));
        return;
    }
    const drawing_ptr art = make_drawing(std::move(content), std::move(whole));
    if (art->weight() > HEAVIEST_CLASS) source.fail("this holds too much artwork");
    target.push_back(drawing::part{at.to_matrix(), art});
}

class_reader::items class_reader::read_content(const element& source, const style& look) {
    items content;
    if (source.tag() == "use") {
        content.push_back(drawing::part{{}, read_shared_artwork(m_sources.resolve(source), look)});
    } else if (source.tag() == "g" || source.tag() == "clipPath") {
        for (const element& child : source.children()) add_artwork(content, child, look);
    } else {
        content.push_back(read_figure(source, look));
    }
    return content;
}

drawing_ptr class_reader::read_shared_artwork(const element& source, const style& outer) {
    return read_once(m_artwork, source, outer, [&] {
        items content;
        // add_artwork would skip a clipPath as a definition, so its content is read directly.
        if (source.tag() == "clipPath") {
            content = read_content(source, outer);
        } else {
            add_artwork(content, source, outer);
        }
        const drawing_ptr art = display::make_drawing(std::move(content));
        if (art->weight() > HEAVIEST_CLASS) source.fail("this holds too much artwork");
        return art;
    });
}

drawing_ptr class_reader::read_mask(const element& masked) {
    const std::string_view reference = property_of(masked, "clip-path");
    if (reference.empty() || reference == "none") return nullptr;
    // The style starts afresh instead of from the masked element, so elements masked by the same
    // clipPath share one cached drawing.
    style shape_only;
    shape_only.silhouette = true;
    return read_shared_artwork(masked.local(reference), shape_only);
}

/// A public class is always placed as a child; a private part only when something in it moves.
bool class_reader::is_child(const element& source) {
    return is_marked(source) || !is_rigid_inside(source);
}

// Tells whether the element can be merged into a still drawing. A private part has to be read
// first, in the default style, and must have one frame and hold artwork alone. If read_class had
// to wrap its content, for example because of a transform on the part itself, it holds a nested
// clip and is not rigid.
bool class_reader::is_rigid_inside(const element& source) {
    if (source.tag() != "use") return !holds_marked(source);
    const element target = m_sources.resolve(source);
    if (!source_index::is_class(target)) return true;
    if (!target["id"].starts_with('_')) return false;
    const definition_ptr part = read_class(target);
    return part->frames == 1 && std::ranges::all_of(part->children, [](const placed_child& inner) {
               return std::holds_alternative<placed_child::artwork>(inner.content);
           });
}

// The timeline stays on the outer clip even when a wrapper takes over the children; plain_group
// then marks their group as following its parent if one of them needs the frames.
definition_ptr class_reader::read_class(const element& source, const style& outer) {
    return read_once(m_classes, source, outer, [&] {
        clip_definition clip;
        clip.class_name = source["id"];
        read_timeline(clip, source);
        clip.children = read_children(source, outer.inside(source));

        // An instance has a placement of its own, so that of the class goes one level down.
        placed_child wrapper = read_placement(source);
        wrapper.name.clear();
        wrapper.mask = read_mask(source);
        if (changes_its_content(wrapper)) {
            wrapper.content = plain_group(std::move(clip.children), source);
            clip.children = {std::move(wrapper)};
        }
        return finished(std::move(clip), source);
    });
}

// Runs of rigid elements merge into one artwork child, and a run is closed before each separate
// child, which keeps the painting order. Two plain rectangles, a labelled group and a plain path
// give three children: artwork, the group, artwork.
std::vector<placed_child> class_reader::read_children(const element& group, const style& look) {
    std::vector<placed_child> children;
    items piece;
    const auto close_piece = [&] {
        if (piece.empty()) return;
        children.push_back(artwork_child(display::make_drawing(std::exchange(piece, {}))));
    };
    for (const element& source : group.children()) {
        if (is_definition(source) || !is_child(source)) {
            add_artwork(piece, source, look);
            continue;
        }
        close_piece();
        children.push_back(read_child(source, look));
    }
    close_piece();
    return children;
}

// The order of the cases matters. A group with data-frames or data-at must be caught before the
// plain group, which would ignore its timeline. A use that has no label and shows a rigid part
// falls through to artwork, even if it is itself animated.
placed_child class_reader::read_child(const element& source, const style& outer) {
    const style look = outer.inside(source);
    placed_child child = read_placement(source);
    child.mask = read_mask(source);

    const bool is_use = source.tag() == "use";
    if (is_use && source_index::is_class(m_sources.resolve(source)) &&
        (source.has(LABEL) || !is_rigid_inside(source))) {
        child.content = read_class(m_sources.resolve(source), look);
    } else if (source.tag() == "text" && source.has(LABEL)) {
        fill_with_text_field(child, source, look);
    } else if (source.tag() == "g" && (source.has("data-frames") || source.has("data-at"))) {
        clip_definition clip;
        read_timeline(clip, source);
        clip.children = read_children(source, look);
        child.content = finished(std::move(clip), source);
    } else if (holds_marked(source) || (source.tag() == "g" && holds_class(source))) {
        child.content = plain_group(read_children(source, look), source);
    } else {
        fill_with_artwork(child, source, look);
    }
    return child;
}

// Finds moving classes behind links, which holds_marked does not follow. Only direct children are
// examined.
bool class_reader::holds_class(const element& group) {
    return std::ranges::any_of(group.children(), [this](const element& inner) {
        return inner.tag() == "use" && !is_rigid_inside(inner);
    });
}

/// Nothing moves inside, so the filters and the mask become part of the one cached drawing.
void class_reader::fill_with_artwork(placed_child& child, const element& source,
                                     const style& look) {
    items content = read_content(source, look);
    // A labelled single figure gets its origin at the centre of its contour. For a contour from
    // (10, 20) to (30, 40), the piece moves by (-20, -30) and the child by (20, 30), so the
    // picture stays in place. The box must be taken before the content is moved away.
    const bool is_marker = source.has(LABEL) && source.tag() != "g" && source.tag() != "use";
    const rect box = is_marker ? std::get<display::figure>(content[0]).contour.bounds() : rect{};
    const drawing_ptr art = make_drawing(
        std::move(content),
        {.filters = std::exchange(child.filters, {}), .mask = std::exchange(child.mask, nullptr)});

    placed_child piece = artwork_child(art);
    if (is_marker) {
        piece.content = placed_child::artwork{art, box};
        piece.base.placement.position = -box.center();
        shift_origin(child, box.center());
    }
    // A label needs a clip to name, so labelled artwork is put into a group; otherwise it becomes
    // the content directly.
    child.content = source.has(LABEL) ? plain_group({std::move(piece)}, source) : piece.content;
}

}  // namespace korvath::library

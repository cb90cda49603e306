#pragma once

#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "platform/display/drawing.h"
#include "platform/display/pose.h"
#include "platform/display/text.h"

namespace korvath::display {

/// One number of a child, keyed over the frames of a timeline.
struct track {
    enum class property { x, y, rotate, scale, scale_x, scale_y, alpha };
    enum class ease { flow, linear, in, out, back, step };
    struct keyframe {
        double frame = 1;
        double value = 0;
        ease approach = ease::flow;
    };

    double value_at(double frame) const;

    property target = property::x;
    std::vector<keyframe> keys;  ///< At least one, in rising order.
};

struct clip_definition;
using definition_ptr = std::shared_ptr<const clip_definition>;

/// An authored child of a clip: what it is, and where it stands on each frame.
struct placed_child {
    struct artwork {
        drawing_ptr art;
        rect size;
    };
    struct text {
        text_format format;
        std::string value;
        double width = 0;
    };
    struct frame_range {
        int first = 1;
        int last = 1;
    };
    struct look {
        pose placement;
        double alpha = 1;
    };

    bool exists_on(int frame) const;
    look look_on(int frame) const;

    std::variant<artwork, text, definition_ptr> content;
    std::string name = {};
    look base = {};
    bool visible = true;
    std::vector<filter> filters = {};
    drawing_ptr mask = nullptr;
    std::vector<frame_range> shown = {};  ///< Empty means always.
    std::vector<track> tracks = {};
};

/// What all instances of a clip have in common.
struct clip_definition {
    struct cue {
        int frame = 1;
        std::string word;  ///< "stop", or the name of an event.
    };

    std::string class_name;
    int frames = 1;
    /// It has no timeline of its own: its children are keyed on the one around it.
    bool follows_parent = false;
    std::vector<placed_child> children;
    std::vector<cue> cues;
    /// The number of nodes that an instance can hold.
    double weight = 1;
};

}  // namespace korvath::display

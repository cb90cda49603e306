#pragma once

#include "platform/base/geometry.h"

namespace korvath::display {

class node;

enum class pointer {
    // These start at the topmost node hit and travel up to the stage.
    press,
    release,
    click,  ///< Released on the node that was pressed.
    move,
    over,
    out,
    // These do not travel: the pointer entered or left the node and all that is in it.
    roll_over,
    roll_out,
};

struct pointer_event {
    vec2 stage_position;  ///< In pixels of the screen.
    node& target;
    bool stopped = false;

    /// The event goes no further up the tree.
    void stop_propagation() { stopped = true; }
};

enum class key { space, escape, p, r, f1, f2, back };

}  // namespace korvath::display

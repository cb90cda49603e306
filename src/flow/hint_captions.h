#pragma once

#include <vector>

#include "platform/display/node.h"

namespace korvath {

/// The "blink" lines of hints: each is shown as bitmap text from the pools for as long as its hint
/// holds the game, and the latest one blinks.
class hint_captions {
public:
    /// Makes the caption of this hint's picture the one that blinks. Asking twice builds it once.
    void show(const display::node& picture);
    /// Gives its text back, if it has one.
    void release(const display::node& picture);
    void release_all();

    /// Unseen for half a second, then pulsing. May be null.
    void blinking(display::node_ptr object);
    void suspend_blinking(bool on) { m_suspended = on; }
    void update(double dt);

private:
    struct caption {
        const display::node* picture;
        display::node_ptr baked;
    };

    display::node_ptr caption_of(const display::node& picture);

    std::vector<caption> m_captions;
    display::node_ptr m_blinking_obj;
    double m_blinking_timer = 0;
    bool m_suspended = false;
};

}  // namespace korvath

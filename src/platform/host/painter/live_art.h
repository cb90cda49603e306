#pragma once

#include <map>
#include <vector>

#include "platform/display/node.h"
#include "platform/display/timeline.h"
#include "platform/host/painter/oversize_pictures.h"
#include "platform/host/painter/pixel_cache.h"

namespace korvath::host {

/// Chooses and keeps the pictures from which shapes, text and filtered nodes are shown. Large art
/// has a picture at just the scale at which it was announced. All other pictures are at the natural
/// scale or its doubles and halves, so a tween makes a few at most.
class live_art {
public:
    /// `natural_scale` is the number of pixels to a unit of art that nothing has scaled. Its own
    /// pictures always fit the display; the bitmaps of prepared nodes may need `oversize`.
    live_art(pixel_cache& pixels, oversize_pictures& oversize, double natural_scale);

    /// A `patient` frame waits for the best picture where another size could stand in.
    void begin_frame(display::quality level, bool patient);

    /// The picture to show for the drawing at `scale` pixels to the unit.
    const display::picture_ptr& picture_of(const display::drawing_ptr& art, double scale);
    /// Has the pictures of the node's leaves made ahead: hidden ones, masks, and those of other
    /// frames. For a node that is `growing`, those of its way up from nothing too.
    void prepare(const display::node& soon, display::quality level, bool growing);
    /// The node with its filters; the same drawing for as long as it looks the same.
    display::drawing_ptr recording_of(const display::node& filtered);

    /// Drops what has not been shown for a long time.
    void forget_unused();
    /// How often a picture of another size stood in for one that was not made yet.
    long stand_ins() const { return m_stand_ins; }

private:
    struct variant {
        const display::drawing* art;
        display::quality level;
        float zoom;  ///< The picture's scale over the natural one; a float sheds rounding errors.

        auto operator<=>(const variant&) const = default;
    };
    template <class T>
    struct kept {
        T value;
        long last_frame = 0;
    };

    /// How the pictures of a prepared node are chosen.
    struct preparing {
        display::quality level;
        bool growing;
    };

    void prepare(const display::node& soon, const preparing& how, double scale);
    void prepare(const display::placed_child& unbuilt, const preparing& how, double scale);
    void prepare(const display::drawing_ptr& art, const preparing& how, double scale);
    static variant at_rest(const display::drawing& art, double zoom, display::quality level);
    static variant in_motion(const display::drawing& art, double zoom, display::quality level);
    const display::picture_ptr& obtain(const display::drawing_ptr& art, const variant& wanted);
    const display::picture_ptr* stand_in_for(const variant& wanted);

    pixel_cache& m_pixels;
    oversize_pictures& m_oversize;
    double m_natural_scale;
    double m_longest_side;
    display::quality m_quality = display::quality::high;
    bool m_patient = false;
    long m_frame = 0;
    long m_stand_ins = 0;
    std::map<variant, kept<display::picture_ptr>> m_pictures;
    std::vector<kept<display::drawing_ptr>> m_recordings;
};

}  // namespace korvath::host

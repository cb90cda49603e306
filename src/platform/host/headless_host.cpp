/*
 * Drives the runtime by calls instead of a clock: `step` advances sound and frames together, and
 * the painting calls share one painter that is made when first needed.
 */
#include "platform/host/headless_host.h"

#include <GLES2/gl2.h>

#include "platform/host/gl_window.h"
#include "platform/host/painter/painter.h"

namespace korvath::host {

headless_host::headless_host(const settings& setup)
    : runtime(setup, store::storage::writing::at_once), m_largest_texture(setup.largest_texture) {}

// Defined here, where `gl_window` and `painter` are complete types, as their `unique_ptr` members
// need.
headless_host::~headless_host() = default;

void headless_host::step(int frames) {
    // The application may exit during a frame, so `running()` is asked before each one.
    for (; frames > 0 && running(); --frames) {
        m_mixer.advance(1 / stage().frame_rate());
        run_frame();
    }
}

int headless_host::paint() {
    const int draw_calls = offscreen_painter().paint();
    glFinish();
    return draw_calls;
}

void headless_host::await_pictures() {
    offscreen_painter().await_pictures();
}

long headless_host::pictures_missed() {
    return offscreen_painter().pictures_missed();
}

display::image headless_host::screenshot() {
    offscreen_painter().paint(painter::timing::patient);
    return m_painter->read_pixels();
}

painter& headless_host::offscreen_painter() {
    if (!m_painter) {
        // The window comes first, since the painter needs its GL context.
        m_window = std::make_unique<gl_window>(stage().screen_size(), gl_window::kind::offscreen);
        const int largest = m_largest_texture > 0 ? m_largest_texture : largest_texture_side();
        m_painter = std::make_unique<painter>(stage(), natural_scale(), largest);
    }
    return *m_painter;
}

}  // namespace korvath::host

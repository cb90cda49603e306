#pragma once

#include <memory>

#include "platform/host/runtime.h"

namespace korvath::host {

class gl_window;
class painter;

/// Runs an application without a screen or a clock: a frame passes when it is asked for, and sounds
/// end by the count of frames. Until the first `paint` or `screenshot` it has started no thread and
/// touched no graphics driver, so the process may be forked. Input goes straight to `stage()`.
class headless_host : public runtime {
public:
    explicit headless_host(const settings& setup = {});
    ~headless_host() override;

    void step(int frames = 1) override;

    /// Paints the stage offscreen as a window would, waits for the driver, and gives the number of
    /// draw calls. From the first call on, pictures that the stage announces are made ahead.
    int paint();
    /// Returns when all the pictures announced so far are made.
    void await_pictures();
    /// How often the frames painted so far wanted a picture that was not made yet.
    long pictures_missed();
    /// The stage as the real painter shows it once all its pictures are ready.
    display::image screenshot();

private:
    painter& offscreen_painter();

    int m_largest_texture;
    std::unique_ptr<gl_window> m_window;
    std::unique_ptr<painter> m_painter;
};

}  // namespace korvath::host

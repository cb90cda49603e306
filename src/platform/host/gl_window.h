#pragma once

#include <memory>

#include "platform/base/geometry.h"

struct SDL_Window;

namespace korvath::host {

/// An SDL window with a current OpenGL ES 2 context. Throws `fatal_error` without a usable display.
class gl_window {
public:
    enum class kind {
        /// Smaller at the same shape if the screen is; the whole screen on a touch device.
        on_screen,
        /// Needs no display at all.
        offscreen,
    };

    gl_window(vec2 size, kind where);

    SDL_Window* handle() const { return m_window.get(); }
    /// In pixels.
    vec2 size() const;

private:
    struct video_system {
        explicit video_system(kind where);
        ~video_system();
    };

    video_system m_video;
    std::unique_ptr<SDL_Window, void (*)(SDL_Window*)> m_window;
    std::unique_ptr<void, void (*)(void*)> m_context;
};

}  // namespace korvath::host

#pragma once

#include <chrono>
#include <memory>

#include "platform/host/gl_window.h"
#include "platform/host/runtime.h"

union SDL_Event;

namespace korvath::host {

class painter;
class sdl_input;

/// Frames that do not wait for the clock are shown no more often than this.
inline constexpr std::chrono::milliseconds UNPACED_SHOW_INTERVAL{50};

/// Runs an application in a window, with sound, at the stage's frame rate.
class window_host : public runtime {
public:
    explicit window_host(const settings& setup);
    ~window_host() override;

    /// Returns when the application has exited.
    void run();
    /// Waits until each frame is due.
    void step(int frames = 1) override;

private:
    using clock = std::chrono::steady_clock;
    class speaker;

    void wait_for_frame();
    void handle_events();
    void handle(const SDL_Event& input);
    void show_frame();

    gl_window m_window;
    std::unique_ptr<painter> m_painter;
    std::unique_ptr<speaker> m_speaker;
    std::unique_ptr<sdl_input> m_input;
    clock::time_point m_frame_due = clock::now();  // Of the last frame.
    clock::time_point m_shown;
};

}  // namespace korvath::host

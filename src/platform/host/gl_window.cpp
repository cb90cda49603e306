#include "platform/host/gl_window.h"

#include <SDL.h>

#include <string>

#include "platform/base/error.h"

#ifdef __SANITIZE_ADDRESS__
/// Once a graphics driver is unloaded, all that it kept in its statics looks like a leak.
extern "C" int dlclose(void*) {
    return 0;
}
#endif

namespace korvath::host {
namespace {

[[noreturn]] void fail(const std::string& reason) {
    throw fatal_error("no usable display: " + reason);
}

/// A desktop with a touch screen still gets a window.
bool on_touch_device() {
    const std::string_view platform = SDL_GetPlatform(), driver = SDL_GetCurrentVideoDriver();
    return platform == "Android" || platform == "iOS" ||
           (driver == "KMSDRM" && SDL_GetNumTouchDevices() > 0);
}

vec2 fitted_to_screen(vec2 size) {
    SDL_Rect room;
    const bool unseen = SDL_GetCurrentVideoDriver() == std::string_view("offscreen");
    if (unseen || SDL_GetDisplayUsableBounds(0, &room) != 0) return size;
    return size * std::min({1.0, room.w / size.x, room.h / size.y});
}

SDL_Window* open_window(vec2 size, gl_window::kind where) {
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    for (const auto bits :
         {SDL_GL_RED_SIZE, SDL_GL_GREEN_SIZE, SDL_GL_BLUE_SIZE, SDL_GL_STENCIL_SIZE}) {
        SDL_GL_SetAttribute(bits, 8);
    }
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);

    Uint32 flags = SDL_WINDOW_OPENGL;
    if (where == gl_window::kind::on_screen) {
        size = fitted_to_screen(size);
        if (on_touch_device()) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP | SDL_WINDOW_ALLOW_HIGHDPI;
    }
    SDL_Window* window = SDL_CreateWindow("Korvath", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                          std::lround(size.x), std::lround(size.y), flags);
    if (!window) fail(SDL_GetError());
    return window;
}

}  // namespace

gl_window::video_system::video_system(kind where) {
    if (where == kind::offscreen) {
        SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "offscreen", SDL_HINT_OVERRIDE);
        SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    }
    SDL_SetHint(SDL_HINT_ORIENTATIONS, "LandscapeLeft LandscapeRight");
    SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
    // Through GLX the game would need a server that offers it, and a context that cannot be made
    // would end the program from within Xlib without a word of ours.
    SDL_SetHint(SDL_HINT_VIDEO_X11_FORCE_EGL, "1");
    const bool driver_was_chosen = SDL_GetHint(SDL_HINT_VIDEODRIVER) != nullptr;
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) fail(SDL_GetError());

    // With no display, SDL falls back on drivers that show nothing; the game would run unseen.
    const std::string_view driver = SDL_GetCurrentVideoDriver();
    if (!driver_was_chosen && (driver == "offscreen" || driver == "dummy")) {
        SDL_Quit();
        fail("neither an X11 nor a Wayland server can be reached");
    }
}

gl_window::video_system::~video_system() {
    SDL_Quit();
}

gl_window::gl_window(vec2 size, kind where)
    : m_video(where),
      m_window(open_window(size, where), SDL_DestroyWindow),
      m_context(SDL_GL_CreateContext(m_window.get()), SDL_GL_DeleteContext) {
    if (!m_context) fail(std::string("OpenGL ES 2 is missing: ") + SDL_GetError());
}

vec2 gl_window::size() const {
    int width = 0, height = 0;
    SDL_GL_GetDrawableSize(handle(), &width, &height);
    return vec2(width, height);
}

}  // namespace korvath::host

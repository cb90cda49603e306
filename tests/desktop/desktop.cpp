#include "desktop/desktop.h"

#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <stdexcept>

namespace test {

using korvath::rect;
using korvath::vec2;

process::process(std::vector<std::string> command, int signal) : m_signal(signal) {
    std::vector<char*> arguments;
    for (std::string& word : command) arguments.push_back(word.data());
    arguments.push_back(nullptr);
    if (posix_spawnp(&m_id, arguments[0], nullptr, nullptr, arguments.data(), environ) != 0) {
        throw std::runtime_error("cannot start " + command[0]);
    }
}

process::~process() {
    kill(m_id, m_signal);
    waitpid(m_id, nullptr, 0);
}

desktop::desktop() : m_name(":") {
    // The server picks a free number, and writes it to the pipe once it is ready.
    int ends[2] = {};
    if (pipe(ends) != 0) throw std::runtime_error("cannot make a pipe");
    m_server = std::make_unique<process>(
        std::vector<std::string>{"Xvfb", "-screen", "0", "1600x1000x24", "-nolisten", "tcp",
                                 "-noreset", "-displayfd", std::to_string(ends[1])},
        SIGTERM);
    close(ends[1]);
    for (char digit = 0; read(ends[0], &digit, 1) == 1 && digit != '\n';) m_name += digit;
    close(ends[0]);

    Display* const display = XOpenDisplay(m_name.c_str());
    if (!display) throw std::runtime_error("Xvfb did not start");
    m_display = {display, XCloseDisplay};
    // A window may go while it is being looked at, which is no reason to end the test.
    XSetErrorHandler([](Display*, XErrorEvent*) { return 0; });
}

bool desktop::find_window() {
    Display* const display = m_display.get();
    Window unused = 0;
    Window* windows = nullptr;
    unsigned count = 0;
    XQueryTree(display, DefaultRootWindow(display), &unused, &unused, &windows, &count);
    m_window = 0;
    for (unsigned i = 0; i < count; ++i) {
        XWindowAttributes state{};
        XGetWindowAttributes(display, windows[i], &state);
        if (state.map_state == IsViewable) m_window = windows[i];
    }
    XFree(windows);
    if (m_window) XSetInputFocus(display, m_window, RevertToParent, CurrentTime);
    return m_window != 0;
}

void desktop::click(vec2 point) {
    Display* const display = m_display.get();
    XWarpPointer(display, None, m_window, 0, 0, 0, 0, static_cast<int>(point.x),
                 static_cast<int>(point.y));
    for (const bool down : {true, false}) XTestFakeButtonEvent(display, Button1, down, CurrentTime);
    // Out of the way, so that nothing stays lit under it.
    XWarpPointer(display, None, m_window, 0, 0, 0, 0, 1, 300);
    XFlush(display);
}

void desktop::press(const char* key) {
    Display* const display = m_display.get();
    const KeyCode code = XKeysymToKeycode(display, XStringToKeysym(key));
    for (const bool down : {true, false}) XTestFakeKeyEvent(display, code, down, CurrentTime);
    XFlush(display);
}

korvath::display::image desktop::look(const rect& area) const {
    korvath::display::image seen{static_cast<int>(area.width), static_cast<int>(area.height), {}};
    seen.pixels.resize(static_cast<std::size_t>(seen.width) * seen.height);
    XImage* const shot =
        XGetImage(m_display.get(), m_window, static_cast<int>(area.x), static_cast<int>(area.y),
                  seen.width, seen.height, AllPlanes, ZPixmap);
    if (!shot) return seen;
    for (int y = 0; y < seen.height; ++y) {
        for (int x = 0; x < seen.width; ++x) {
            seen.pixels[y * seen.width + x] = XGetPixel(shot, x, y);
        }
    }
    XDestroyImage(shot);
    return seen;
}

}  // namespace test

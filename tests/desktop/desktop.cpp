/*
 * Runs programs as child processes and gives a test its own X server to show them on. The desktop
 * starts Xvfb, learns its display number through a pipe and connects to it. After that find_window
 * must succeed before input or pictures are of use, since clicks, keys, closing and looking all
 * concern the window it found. Input goes through the XTest extension, so a program receives it as
 * if from real devices.
 */
#include "desktop/desktop.h"

#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <stdexcept>
#include <thread>

namespace test {

using korvath::rect;
using korvath::vec2;

process::process(std::vector<std::string> command, int signal) : m_signal(signal) {
    std::vector<char*> arguments;
    // The pointers lead into the strings of `command`, which must stay unchanged until the spawn.
    // The list has to end with a null.
    for (std::string& word : command) arguments.push_back(word.data());
    arguments.push_back(nullptr);
    if (posix_spawnp(&m_id, arguments[0], nullptr, nullptr, arguments.data(), environ) != 0) {
        throw std::runtime_error("cannot start " + command[0]);
    }
}

process::~process() {
    // Zero means that exit_status has already collected the child. kill with an id of 0 would
    // signal the test's own process group.
    if (m_id == 0) return;
    kill(m_id, m_signal);
    waitpid(m_id, nullptr, 0);
}

std::optional<int> process::exit_status(std::chrono::milliseconds patience) {
    using namespace std::chrono_literals;
    // Time is counted in sleeps of 50 ms. Even a patience of zero looks once.
    for (auto waited = 0ms; m_id != 0 && waited <= patience; waited += 50ms) {
        int status = 0;
        if (waitpid(m_id, &status, WNOHANG) == m_id) {
            // Once collected, the id may be given to another process, so it is forgotten before
            // the destructor could signal it.
            m_id = 0;
            // A death by signal is reported as shells do: SIGKILL, number 9, gives 137.
            return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        }
        std::this_thread::sleep_for(50ms);
    }
    return std::nullopt;
}

desktop::desktop() : m_name(":") {
    // The server picks a free number, and writes it to the pipe once it is ready.
    int ends[2] = {};
    if (pipe(ends) != 0) throw std::runtime_error("cannot make a pipe");
    m_server = std::make_unique<process>(
        std::vector<std::string>{"Xvfb", "-screen", "0", "1600x1000x24", "-nolisten", "tcp",
                                 "-noreset", "-displayfd", std::to_string(ends[1])},
        SIGTERM);
    // The server holds its own copy of this end. If ours stayed open, the read below would never
    // see the end of the pipe when the server dies early, and would hang.
    close(ends[1]);
    // If the server writes "7" and a newline, the name becomes ":7".
    for (char digit = 0; read(ends[0], &digit, 1) == 1 && digit != '\n';) m_name += digit;
    close(ends[0]);

    Display* const display = XOpenDisplay(m_name.c_str());
    if (!display) throw std::runtime_error("Xvfb did not start");
    // The connection is a later member than the server, so it is closed before the server is
    // stopped.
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
    // The search starts afresh each time, so a window that has gone is not kept from an earlier
    // call.
    m_window = 0;
    for (unsigned i = 0; i < count; ++i) {
        // Zeroed because the call leaves it untouched if the window has just gone. A zero map
        // state means unmapped, so such a window is passed over.
        XWindowAttributes state{};
        XGetWindowAttributes(display, windows[i], &state);
        // X lists windows from bottom to top, so the last match is the uppermost visible one.
        if (state.map_state == IsViewable) m_window = windows[i];
    }
    XFree(windows);
    // No window manager is started here to hand out the focus, and without it key presses would
    // not reach the window.
    if (m_window) XSetInputFocus(display, m_window, RevertToParent, CurrentTime);
    return m_window != 0;
}

void desktop::click(vec2 point) {
    Display* const display = m_display.get();
    XWarpPointer(display, None, m_window, 0, 0, 0, 0, static_cast<int>(point.x),
                 static_cast<int>(point.y));
    // A button event carries no position: it happens where the pointer was just put.
    for (const bool down : {true, false}) XTestFakeButtonEvent(display, Button1, down, CurrentTime);
    // Out of the way, so that nothing stays lit under it.
    XWarpPointer(display, None, m_window, 0, 0, 0, 0, 1, 300);
    XFlush(display);
}

void desktop::close_window() {
    Display* const display = m_display.get();
    XEvent close{};
    close.xclient.type = ClientMessage;
    close.xclient.window = m_window;
    close.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
    close.xclient.format = 32;
    close.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
    close.xclient.data.l[1] = CurrentTime;
    XSendEvent(display, m_window, False, NoEventMask, &close);
    // Waits until the server has handled the request, where a flush would merely send it.
    XSync(display, False);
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
    // With no picture to be had, the result still has the size asked for, filled with zeros, so
    // callers can compare it pixel by pixel.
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

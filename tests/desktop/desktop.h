#pragma once

#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/display/picture.h"

struct _XDisplay;

namespace test {

/// A program that runs until this is destroyed, and is then stopped by `signal`.
class process {
public:
    process(std::vector<std::string> command, int signal);
    ~process();
    process(const process&) = delete;
    process& operator=(const process&) = delete;

    /// Its exit status, if it ends by itself in that time.
    std::optional<int> exit_status(std::chrono::milliseconds patience);

private:
    pid_t m_id = 0;
    int m_signal;
};

/// An X server of the test's own, with a mouse, a keyboard and eyes on its one window. Points are
/// that window's pixels.
class desktop {
public:
    desktop();

    /// What DISPLAY must be for a program to show here.
    const std::string& name() const { return m_name; }
    /// Whether a window has appeared; it then has the keyboard.
    bool find_window();

    void click(korvath::vec2 point);
    /// Asks the window to close, as a window manager's close button does.
    void close_window();
    /// A key by its X name, such as "space".
    void press(const char* key);
    korvath::display::image look(const korvath::rect& area) const;

private:
    std::unique_ptr<process> m_server;
    std::string m_name;
    std::shared_ptr<_XDisplay> m_display;
    unsigned long m_window = 0;
};

}  // namespace test

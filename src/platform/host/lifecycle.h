#pragma once

#include "platform/base/events.h"
#include "platform/base/singleton.h"

namespace korvath::host {

/// What the application and its host say to each other about running and ending. The application
/// itself is a display node: the host puts it on the stage and then raises the first resize.
class lifecycle : public singleton<lifecycle> {
public:
    lifecycle() = default;

    /// The window was closed, at whatever moment. The application answers by leaving through its
    /// own exit. Never raised after `exit()`.
    event<> on_close_request;

    /// No frame and no input follows the event being handled; the host then frees the application.
    void exit() { m_exited = true; }
    bool exited() const { return m_exited; }

    /// Keeps the screen from dimming or locking.
    void set_keep_awake(bool on) { m_keep_awake = on; }
    bool keep_awake() const { return m_keep_awake; }

private:
    bool m_exited = false;
    bool m_keep_awake = false;
};

}  // namespace korvath::host

#pragma once

#include "platform/base/singleton.h"

namespace korvath {

/// The frame clock. Play never sees measured time: every frame is one fixed step.
class game_time : public singleton<game_time> {
public:
    game_time() = default;

    void set_frame_rate(double per_second) { m_frame_time = 1 / per_second; }
    /// In seconds; 0 until a rate is set.
    double get_fixed_frame_time() const { return m_frame_time; }
    void destroy() { release_instance(); }

private:
    double m_frame_time = 0;
};

}  // namespace korvath

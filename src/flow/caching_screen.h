#pragma once

#include "platform/display/clip.h"

namespace korvath {

/// What shows while the clip pool is being filled.
class caching_screen final : public display::node {
public:
    caching_screen();

    void show_progress(double percent);
    void destroy();

private:
    display::clip_ptr m_caching_clip;
    display::node_ptr m_caching_text;
};

}  // namespace korvath

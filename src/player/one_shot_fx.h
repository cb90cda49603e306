#pragma once

#include <string_view>

#include "anm/animation.h"

namespace korvath {

/// A puff of dust, a spark: a pooled animation that plays once in the scene's foreground.
class one_shot_fx {
public:
    /// Throws `fatal_error` if the class is not in the clip pool.
    explicit one_shot_fx(std::string_view cls);
    ~one_shot_fx() { m_animation->destroy(); }
    one_shot_fx(const one_shot_fx&) = delete;
    one_shot_fx& operator=(const one_shot_fx&) = delete;

    void play(vec2 position, vec2 scale = {1, 1});
    void hide();

private:
    animation_ptr m_animation;
};

}  // namespace korvath

/*
 * Holds one animation for its whole life: play() places it, attaches it and starts it at frame 1,
 * and hide() rewinds and detaches it, so the same copy serves repeated plays.
 */
#include "player/one_shot_fx.h"

#include "anm/rastr_clips_pool.h"
#include "scn/game_scene.h"

namespace korvath {

one_shot_fx::one_shot_fx(std::string_view cls)
    : m_animation(rastr_clips_pool::get_instance()->require_copy_from_pool(cls)) {
    m_animation->repeat = false;
}

void one_shot_fx::play(vec2 position, vec2 scale) {
    m_animation->set_placement({position, scale});
    game_scene::get_instance()->get_foreground_root().add_child(m_animation);
    m_animation->goto_and_play(1);
}

void one_shot_fx::hide() {
    m_animation->goto_and_stop(1);
    m_animation->detach();
}

}  // namespace korvath

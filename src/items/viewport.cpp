/*
 * Lays a kinematic sensing box over the screen and turns its contacts into calls: items hear
 * _shown() at begin and end, and the level fails when the knight's contact ends. update() has to
 * follow the scroll, or the box falls behind the screen.
 */
#include "items/viewport.h"

#include "app/consts.h"
#include "player/phys_player.h"
#include "scn/game_scene.h"

namespace korvath {
namespace {

using common::CONST_CB_ITEM;
using physics::sensing;
using namespace scene_consts;

template <bool ON>
void report_item(physics::body& /*view*/, physics::body& item) {
    if (auto* watcher = item.owner<viewport_watcher>()) watcher->_shown(ON);
}

void lose_knight(physics::body& /*view*/, physics::body& wheel) {
    auto* knight = wheel.owner<phys_player>();
    if (!knight) return;
    game_scene::get_instance()->set_action(CONST_ACTION_LEVEL_FAILED);
    knight->enable(false);
}

}  // namespace

viewport::viewport(physics::world& space, vec2 size)
    : m_size(size),
      m_viewport(space, physics::body_type::kinematic),
      m_cb_begin(space, sensing::begin, CONST_CB_VIEWPORT, CONST_CB_ITEM, report_item<true>),
      m_cb_end(space, sensing::end, CONST_CB_VIEWPORT, CONST_CB_ITEM, report_item<false>),
      m_cb_player_end(space, sensing::end, CONST_CB_VIEWPORT, CONST_CB_PLAYER, lose_knight) {
    m_viewport.add_shape(physics::shape::box(size, {}, physics::STEEL));
    m_viewport.set_filter(body_kinds::sensing(0, 0));
    m_viewport.set_tag(CONST_CB_VIEWPORT);
}

void viewport::enable(bool on) {
    // The listeners are switched first, so taking the box out of the world is not reported as the
    // knight leaving it.
    for (physics::listener* each : {&m_cb_begin, &m_cb_end, &m_cb_player_end}) each->enable(on);
    if (on) {
        m_viewport.add_to_world();
    } else {
        m_viewport.remove_from_world();
    }
}

void viewport::set_pos(vec2 point) {
    // With a box 1000 wide, a frame of 800 and an unscrolled root, update() passes x = 500 and the
    // centre becomes 400, so the box spans -100 to 900.
    m_viewport.set_position({point.x - (m_size.x - common::CONST_FRAME_WIDTH) / 2, point.y});
}

void viewport::update(const display::node& root) {
    set_pos(m_size / 2 - root.position());
}

}  // namespace korvath

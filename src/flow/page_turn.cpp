/*
 * Runs a turn from frame events: start() takes both screens and begins listening,
 * event_enter_frame() advances the angle, and finish() stops listening, clears the rotations and
 * reports the screen that came in. Holding m_obj_in is what marks a turn as running, so finish()
 * does nothing between turns.
 */
#include "flow/page_turn.h"

#include <utility>

#include "app/consts.h"
#include "app/screen_turns.h"
#include "platform/display/stage.h"
#include "sound/sound_manager.h"

namespace korvath {
namespace {

constexpr double CONST_PAGE_TURN_X_AXIS_SPEED_MULTIPLIER = 20;

}  // namespace

void page_turn::start(display::node_ptr in, display::node_ptr out, double direction) {
    m_obj_in = std::move(in);
    m_obj_out = std::move(out);
    m_direction = direction;
    m_angle = m_time_accum = 0;
    if (m_obj_out) {
        m_obj_out->set_pointer_input(false);
        game_utils::play_sfx_centered(common::CONST_SND_MENU_TURNING_OUT);
    }
    m_obj_in->set_pointer_input(false);
    game_utils::play_sfx_centered(common::CONST_SND_MENU_TURNING_IN);
    common::init_obj_rotation(m_obj_in.get(), m_obj_out.get(), direction, 0);
    halt(false);
}

void page_turn::finish() {
    if (!running()) return;
    m_on_frame.stop();
    if (const auto out = std::exchange(m_obj_out, nullptr)) {
        common::clear_rotation(*out);
        out->detach();
    }
    // Both screens are let go before the callback runs, so running() is already false there and
    // the callback can start the next turn.
    const auto in = std::exchange(m_obj_in, nullptr);
    common::clear_rotation(*in);
    in->set_pointer_input(true);
    m_on_end(in);
}

void page_turn::halt(bool on) {
    if (on) {
        m_on_frame.stop();
    } else if (running()) {
        m_on_frame.listen(display::stage::get_instance()->on_frame);
    }
}

void page_turn::event_enter_frame() {
    // The step itself grows by the same amount each frame, so the turn speeds up: after 1, 2, 3
    // and 4 frames the angle is 1, 3, 6 and 10 times the first step.
    m_time_accum += CONST_PAGE_TURN_X_AXIS_SPEED_MULTIPLIER * common::FRAME_TIME;
    m_angle += m_time_accum;
    const double left = common::CONST_MENU_ANM_X_AXIS_ROT_ANGLE - m_angle;
    if (left <= 0) return finish();
    common::rotate_obj_in_horiz(m_obj_in.get(), left * m_direction, m_direction);
    common::rotate_obj_out_horiz(m_obj_out.get(), -m_angle * m_direction, -m_direction);
}

}  // namespace korvath

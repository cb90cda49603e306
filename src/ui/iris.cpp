/*
 * Runs the screen transition as a small state machine, advanced once a frame by event_enter_frame.
 * A close shrinks a circular mask and, with the icon, goes on to a black cover with a growing
 * hour-glass, where it rests in the covered phase. An open shrinks the hour-glass first if asked,
 * then widens the mask. The phases share one timer, which enter sets, and finish ends a run and
 * calls the stored callback.
 */
#include "ui/iris.h"

#include <utility>

#include "anm/rastr_clips_pool.h"
#include "app/display_utils.h"
#include "app/easing.h"
#include "app/screen.h"
#include "platform/display/stage.h"

namespace korvath {
namespace {

using common::FRAME_CENTER;
using common::FRAME_TIME;

constexpr double CONST_DIAPHRAGM_TIME = 0.3;
constexpr double ICON_TIME = 0.5;

/// At scale 1 it passes through the frame's corners.
display::node_ptr make_circle() {
    // The distance from the origin to the centre equals the distance from the centre to a corner.
    const double radius = FRAME_CENTER.length();
    auto circle = std::make_shared<display::shape>(display::figure{
        .contour = display::path::ellipse({}, {radius, radius}), .fill = display::paint{}});
    circle->set_position(FRAME_CENTER);
    return circle;
}

// The timer maps 0 to 0.3 onto scale 0 to 1, easing out: at 0.15 the scale is already 0.75. A
// close runs the timer backwards, so it starts slowly and ends fast.
double circle_scale(double timer) {
    return common::ease_quad_out(timer / CONST_DIAPHRAGM_TIME, 0, 1, 1);
}

}  // namespace

iris::iris(display::node& container)
    : m_stage(container),
      m_diaphragm_mask(make_circle()),
      m_background(game_utils::create_rectangle(common::visible_area())) {}

iris::~iris() {
    m_stage.set_mask(nullptr);
    m_background->detach();
    if (!m_sandglass) return;
    m_sandglass->detach();
    // The pool may be gone before this object, hence the check.
    if (auto* pool = rastr_clips_pool::get_instance()) pool->back_to_pool(m_sandglass);
}

void iris::close(callback then, bool show_icon) {
    m_diaphr_cb = std::move(then);
    m_show_icon = show_icon;
    put_mask(1);
    enter(phase::closing, CONST_DIAPHRAGM_TIME);
}

void iris::open(callback then, bool show_icon) {
    m_diaphr_cb = std::move(then);
    if (!show_icon) return start_opening();
    // Put on again even if the close left it there, which brings it above whatever was added to
    // the container meanwhile.
    put_cover();
    enter(phase::icon_shrinking, ICON_TIME);
}

void iris::enter(phase next, double timer) {
    m_phase = next;
    m_diaphr_timer = timer;
    m_stage.set_pointer_input(false);
    m_on_frame.listen(display::stage::get_instance()->on_frame);
}

void iris::event_enter_frame() {
    switch (m_phase) {
        case phase::closing: return step_closing();
        case phase::icon_growing: return step_icon_growing();
        case phase::icon_shrinking: return step_icon_shrinking();
        case phase::opening: return step_opening();
        case phase::idle:
        case phase::covered: return;
    }
}

void iris::step_closing() {
    m_diaphr_timer -= FRAME_TIME;
    if (m_diaphr_timer >= 0) return put_mask(circle_scale(m_diaphr_timer));
    // The mask has to go before the cover comes, or it would hide the cover too.
    m_stage.set_mask(nullptr);
    if (!m_show_icon) return finish(phase::idle);
    put_cover();
    pose_icon(0);
    enter(phase::icon_growing, ICON_TIME);
}

void iris::step_icon_growing() {
    m_diaphr_timer -= FRAME_TIME;
    if (m_diaphr_timer >= 0) {
        return pose_icon(common::ease_out_back(ICON_TIME - m_diaphr_timer, 0, 1, ICON_TIME));
    }
    // The last step falls past the end of the timer, so the final pose is set exactly.
    pose_icon(1);
    finish(phase::covered);
}

void iris::step_icon_shrinking() {
    m_diaphr_timer -= FRAME_TIME;
    if (m_diaphr_timer >= 0) {
        // The remaining time drives the growing curve backwards, including its swing beyond full
        // size.
        return pose_icon(common::ease_out_back(m_diaphr_timer, 0, 1, ICON_TIME));
    }
    m_background->detach();
    m_sandglass->detach();
    start_opening();
}

void iris::step_opening() {
    // Unlike the other phases, this one counts up from 0.
    m_diaphr_timer += FRAME_TIME;
    if (m_diaphr_timer <= CONST_DIAPHRAGM_TIME) return put_mask(circle_scale(m_diaphr_timer));
    m_stage.set_mask(nullptr);
    finish(phase::idle);
}

void iris::start_opening() {
    // Scale 0 hides the container at once, so the screen does not flash between the cover's
    // removal and the first step.
    put_mask(0);
    enter(phase::opening, 0);
}

void iris::finish(phase rest) {
    m_phase = rest;
    m_on_frame.stop();
    // Phase, listener and input are settled before the callback, because a transition started in
    // it sets all three again and must not be undone.
    m_stage.set_pointer_input(true);
    // It is taken out first because it usually starts the next transition.
    if (const auto then = std::exchange(m_diaphr_cb, nullptr)) then();
}

void iris::put_mask(double scale) {
    m_diaphragm_mask->set_scale(scale);
    m_stage.set_mask(m_diaphragm_mask);
}

void iris::put_cover() {
    if (!m_sandglass) {
        // Taken from the pool at the first use and kept until the destructor.
        m_sandglass = rastr_clips_pool::get_instance()->require_from_pool("sandglass");
        m_sandglass->set_position(FRAME_CENTER);
    }
    m_stage.add_child(m_background);
    m_stage.add_child(m_sandglass);
}

void iris::pose_icon(double share) {
    m_sandglass->set_scale(share);
    m_sandglass->set_rotation(180 * share);
}

void common::diaphragm_close(iris::callback then, bool show_icon) {
    iris::get_instance()->close(std::move(then), show_icon);
}

void common::diaphragm_open(iris::callback then, bool show_icon) {
    iris::get_instance()->open(std::move(then), show_icon);
}

bool common::transition_running() {
    // Unlike open and close, this may be asked when no iris exists, and the answer is then false.
    return iris::get_instance() && iris::get_instance()->running();
}

}  // namespace korvath

/*
 * Plays an authored clip as a row of ready-made pictures in one bitmap. buildCacheFromClip must
 * fill m_frames first: until then positions are kept, but nothing is drawn and play listens to no
 * frames. Once playing, the stage's frame event drives next_frame, which moves the position, lets
 * pass_end settle it at the end, and shows the picture under its whole part.
 */
#include "anm/animation.h"

#include <algorithm>
#include <cmath>

#include "platform/base/random.h"
#include "platform/display/stage.h"

namespace korvath {

// Rounding up gives each frame an equal stretch of shares: of 10 frames, 0.25 gives 2.5 and so
// frame 3.
int frame_at_share(double share, int total) {
    // A share of exactly 0 would give frame 0, which no clip has.
    return std::max(1, static_cast<int>(std::ceil(share * total)));
}

animation::animation(display::clip_ptr clip, double rescale_factor, bool complete_notice,
                     picture_scale kind)
    : m_clip(std::move(clip)),
      m_rescale_factor(rescale_factor),
      m_scale_kind(kind),
      m_need_event_complete(complete_notice) {
    m_clip->goto_and_stop(1);
    // Undoes the pictures' density: at 2 pixels to a unit the bitmap is shown at half scale, while
    // its position stays in logical units.
    m_bitmap->set_scale(1 / rescale_factor);
    add_child(m_bitmap);
}

void animation::buildCacheFromClip(const entry_label& label) {
    m_frames = std::make_shared<std::vector<frame_picture>>(
        draw_frames(*m_clip, m_rescale_factor, m_scale_kind, label));
    stop();
    m_currentFrame = 1;
    show_current_frame();
}

animation_ptr animation::clone() const {
    auto copy =
        std::make_shared<animation>(m_clip, m_rescale_factor, m_need_event_complete, m_scale_kind);
    copy->m_frames = m_frames;
    copy->onEnd = onEnd;
    copy->repeat = repeat;
    copy->speed = speed;
    copy->smoothFrameBitmap = smoothFrameBitmap;
    copy->goto_and_stop(1);
    return copy;
}

void animation::destroy() {
    stop();
    m_need_event_complete = false;
    detach();
}

void animation::play() {
    m_playing = true;
    if (m_frames && total_frames() > 1) m_on_frame.listen(display::stage::get_instance()->on_frame);
}

void animation::stop() {
    m_playing = false;
    m_on_frame.stop();
}

void animation::goto_and_stop(double frame) {
    // Counted from 0 for the remainder: frame 12 of 10 becomes 11, leaves 1 and lands on frame 2.
    if (frame > total_frames()) frame = repeat ? std::fmod(frame - 1, total_frames()) + 1 : 1;
    go_to(frame);
    stop();
}

void animation::goto_and_play(double frame) {
    go_to(std::min<double>(frame, total_frames()));
    play();
}

void animation::goto_and_play_random_frame() {
    goto_and_play(frame_at_share(random::uniform(), total_frames()));
}

void animation::next_frame(bool by_speed) {
    const auto held = weak_from_this().lock();  // A listener may let go of it.
    m_currentFrame += by_speed ? speed : 1;
    if (m_currentFrame > total_frames()) pass_end();
    show_current_frame();
}

void animation::placement_changed() {
    m_clip->set_placement(placement());
}

void animation::go_to(double frame) {
    m_currentFrame = frame;
    show_current_frame();
}

void animation::show_current_frame() {
    if (!m_frames || m_currentFrame < 1) return;
    const auto& [picture, offset] = (*m_frames)[static_cast<std::size_t>(m_currentFrame) - 1];
    m_bitmap->set_picture(picture);
    m_bitmap->set_position(offset);
    m_bitmap->set_smoothing(smoothFrameBitmap);
}

void animation::pass_end() {
    // Stopped and placed before the listeners run, so that a play or a jump of theirs has the last
    // word. Any excess is dropped: 9 of 10 at speed 3 goes to 1, not 2.
    if (!repeat) stop();
    m_currentFrame = repeat ? 1 : total_frames();
    if (m_need_event_complete) on_complete.emit();
    // A copy is called, since the callback may replace itself.
    if (const auto callback = onEnd) callback(*this);
}

}  // namespace korvath

#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "anm/frame_pictures.h"
#include "platform/display/clip.h"
#include "platform/display/leaves.h"

namespace korvath {

class animation;
using animation_ptr = std::shared_ptr<animation>;

/// The frame, from 1, that lies `share` (0 to 1) of the way through a clip of `total` frames.
int frame_at_share(double share, int total);

/// Stands for an authored clip, and shows pictures of its frames that were made once. The clip
/// pool makes the originals; copies share their pictures and their clip.
class animation final : public display::node {
public:
    /// `rescale_factor` is the pictures' pixels to a logical one, the screen's or their own.
    explicit animation(display::clip_ptr clip, double rescale_factor = 1,
                       bool complete_notice = true, picture_scale kind = picture_scale::screen);

    /// Draws every frame, within the child "e_bounds" if the clip has one. `label`, if set, names a
    /// pooled entry of a scale of its own: see `draw_frames`.
    void buildCacheFromClip(const entry_label& label = {});
    /// A copy that starts stopped on frame 1.
    animation_ptr clone() const;
    /// Stops it and takes it off the screen for good.
    void destroy();

    /// Never shown, but good for reading its children. It holds the placement last given to any
    /// of the animations that share it.
    const display::clip_ptr& get_clip() const { return m_clip; }
    const std::string& class_name() const override { return m_clip->class_name(); }

    int total_frames() const { return m_clip->total_frames(); }
    /// From 1; its whole part is the frame shown.
    double current_frame() const { return m_currentFrame; }
    bool playing() const { return m_playing; }

    /// An animation of one frame never steps, and so never ends.
    void play();
    void stop();
    /// A frame past the end wraps around if it repeats, and is frame 1 if not.
    void goto_and_stop(double frame);
    void goto_and_play(double frame);
    void goto_and_play_random_frame();
    void next_frame(bool by_speed = false);

    /// Switches `on_complete` on or off; it is off for what comes from the pool.
    void set_event_complete(bool on) { m_need_event_complete = on; }

    // At every pass of the end, in this order. They may stop, move or destroy the animation.
    event<> on_complete;
    std::function<void(animation&)> onEnd;

    bool repeat = true;
    /// Frames to one displayed frame.
    double speed = 1;
    bool smoothFrameBitmap = false;

private:
    void placement_changed() override;
    void event_enter_frame() { next_frame(true); }
    void go_to(double frame);
    void show_current_frame();
    void pass_end();

    display::clip_ptr m_clip;
    std::shared_ptr<const std::vector<frame_picture>> m_frames;  // Null until they are drawn.
    std::shared_ptr<display::bitmap> m_bitmap = std::make_shared<display::bitmap>();
    double m_currentFrame = 0;
    double m_rescale_factor;
    picture_scale m_scale_kind;
    bool m_playing = false;
    bool m_need_event_complete;
    handler<> m_on_frame{this, &animation::event_enter_frame};
};

}  // namespace korvath

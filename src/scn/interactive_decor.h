#pragma once

#include "anm/animation.h"
#include "scn/base_active_object.h"
#include "scn/placed_item.h"

namespace korvath {

class obj_tween_simple;

/// Scenery without a body that answers an activation. The plain kind plays its clip and its sound
/// every time. Decor is not on the update list, so "delay" and "work" mean nothing to it.
class base_interactive_decor : public base_active_object {
public:
    explicit base_interactive_decor(const placed_item& item)
        : base_interactive_decor(item.props, item.look()) {}

    void destroy() override;
    void reset() override;
    void freeze(bool reset_motion = true, bool stop_anim = true) override;

protected:
    base_interactive_decor(std::string_view props, display::node_ptr picture);

    void activate(bool flag, base_object* activator) override;
    /// Marks it as activated, and tells whether that is news.
    bool switches_on(bool flag);

    display::node_ptr m_clip;
};

/// A sign that pops up, with the sound "snda", and away again. With "alpha" it also fades.
class interactive_decor_hint final : public base_interactive_decor {
public:
    explicit interactive_decor_hint(const placed_item& item);

    void destroy() override;
    void reset() override;

private:
    void activate(bool flag, base_object* activator) override;

    std::shared_ptr<obj_tween_simple> m_hint_tweener;
};

/// Goes from its first frame to its second, once, with the sound "snda". A child "anm" plays.
class interactive_decor_simple final : public base_interactive_decor {
public:
    explicit interactive_decor_simple(const placed_item& item);

    void reset() override;

private:
    enum state { STATE_INACTIVE = 1, STATE_ACTIVE = 2 };

    void activate(bool flag, base_object* activator) override;
    void set_state(state frame);
};

/// Decor that is hidden until it is activated, then performs frame by frame for a while, and can
/// be activated again afterwards. A frozen scene holds it.
class timed_decor : public base_interactive_decor {
public:
    void destroy() override;
    void reset() override;
    void freeze(bool reset_motion = true, bool stop_anim = true) override;

protected:
    timed_decor(std::string_view props, display::node_ptr picture);

    virtual void begin() = 0;
    /// `time` is counted in seconds from the beginning.
    virtual void perform(double time) = 0;
    void finish();

    /// Where the picture was authored.
    const vec2 m_place;

private:
    void activate(bool flag, base_object* activator) final;
    void event_update();

    double m_timer = 0;
    bool m_enabled = true;
    handler<> m_on_frame{this, &timed_decor::event_update};
};

/// Lightning: flickers at one place of the screen, however the level scrolls.
class interactive_decor_lighting final : public timed_decor {
public:
    explicit interactive_decor_lighting(const placed_item& item)
        : timed_decor(item.props, item.require_anim()) {}

private:
    void begin() override;
    void perform(double time) override;

    double m_screen_x = 0;
};

/// Birds or bats that cross the screen in "mtime" seconds: to the left, or turned by 180 degrees
/// to the right. A class with "bats" in its name is heard.
class interactive_decor_flock final : public timed_decor {
public:
    explicit interactive_decor_flock(const placed_item& item);

private:
    void begin() override;
    void perform(double time) override;
    double sound_x() const;

    double m_direction;
    double m_fly_time;
};

/// A fireball comes down from the sky to the picture, which explodes, shakes the screen and
/// activates the targets. It comes from the right, or turned by 180 degrees from the left.
class interactive_decor_fire_shatter final : public timed_decor {
public:
    explicit interactive_decor_fire_shatter(const placed_item& item);

    void destroy() override;
    void reset() override;

private:
    void begin() override;
    void perform(double time) override;
    void place_shutter(double share_left);
    void explode();

    double m_direction;
    std::shared_ptr<animation> m_shutter_obj;
};

}  // namespace korvath

#pragma once

#include <optional>

#include "anm/animation.h"
#include "items/interactive_object.h"
#include "player/one_shot_fx.h"

namespace korvath {

/// Lies hidden until it comes into view while the knight runs toward it: to the right, or to the
/// left if it is placed turned by 180 degrees. While it shows, a touch knocks him back.
class phys_active_obj_danger_base : public base_phys_interactive_object {
public:
    explicit phys_active_obj_danger_base(const placed_item& item);

    void prepare() override { lie_in_wait(); }
    void reset() override;
    void out_of_screen() override;
    void _shown(bool on) override;

    bool get_active_state() const { return m_active; }

protected:
    void set_active_state(bool on) { m_active = on; }
    bool action(bool entering, phys_player& knight) override;
    /// Both are given the knight's direction that woke it.
    virtual void spawn(double /*direction*/) {}
    virtual void animate(double /*dt*/, double /*direction*/) {}

private:
    void update(double dt) override;
    void lie_in_wait();

    bool m_active = false;
    double m_direction;
};

/// A danger that comes at the knight and is gone once it has left the view. It trails the first
/// pooled child of its clip whose name has "flame".
class phys_active_obj_danger_missile : public phys_active_obj_danger_base {
public:
    explicit phys_active_obj_danger_missile(const placed_item& item);

    void reset() override;
    void freeze(bool reset_motion = true, bool stop_anim = true) override;
    void out_of_screen() override;
    void _shown(bool on) override;

protected:
    void spawn(double direction) override;
    void animate(double dt, double direction) override;

private:
    virtual bool travels() const { return true; }
    void put_out_flame();

    animation_ptr m_flame_anm;  // May be null.
};

/// Flies level, at a steady speed.
class phys_active_obj_danger_arrow final : public phys_active_obj_danger_missile {
public:
    using phys_active_obj_danger_missile::phys_active_obj_danger_missile;

private:
    void animate(double dt, double direction) override;

    double m_init_y_pos = get_body_y_pos();
};

/// Shows from the start, and rolls at him unless it has the key "freezemov". With "explosible" it
/// blows up at his touch, costs as much again and activates its targets.
class phys_active_obj_danger_barrel final : public phys_active_obj_danger_missile {
public:
    explicit phys_active_obj_danger_barrel(const placed_item& item);

    void reset() override;

private:
    bool action(bool entering, phys_player& knight) override;
    void animate(double dt, double direction) override;
    bool travels() const override { return m_move; }
    void explode();

    bool m_move;
    std::optional<one_shot_fx> m_explosion;
};

/// Burns whenever it is in view. Its clip's pooled child "flame" is its look, and the child
/// "mask_hide" a window, fixed in the level, outside which it does not show.
class phys_active_obj_danger_fire final : public phys_active_obj_danger_base {
public:
    explicit phys_active_obj_danger_fire(const placed_item& item);

    void reset() override;
    void freeze(bool reset_motion = true, bool stop_anim = true) override;
    void set_action(int action, int value = scene_consts::NO_VALUE) override;
    void _shown(bool on) override;

private:
    void take_mask(const display::clip& clip);

    animation_ptr m_look;
};

/// A warrior: harmless while he waits, he rises on being seen and falls to one strike. He shows
/// his placed clip, each of whose three frames has a child "anm".
class phys_active_obj_danger_enemy : public phys_active_obj_danger_base {
public:
    explicit phys_active_obj_danger_enemy(const placed_item& item);

    void reset() override;
    void freeze(bool reset_motion = true, bool stop_anim = true) override;
    bool hit(double damage = 0) override;
    void _shown(bool on) override;

private:
    /// The frames of his clip.
    enum state { STATE_ACTION = 1, STATE_DYING, STATE_WAIT };

    bool action(bool entering, phys_player& knight) override;
    void spawn(double direction) override;
    void set_state(state value);
    void play_motion(bool play, int frame);

    display::clip_ptr m_clip;
    state m_state = STATE_WAIT;
};

/// A warrior with other sounds, whose fall counts toward an achievement.
class phys_active_obj_danger_zombie final : public phys_active_obj_danger_enemy {
public:
    explicit phys_active_obj_danger_zombie(const placed_item& item);

    bool hit(double damage = 0) override;
};

}  // namespace korvath

#pragma once

#include "scn/phys_object.h"

namespace korvath {

class isound;

/// A body that sounds while its controller moves it.
class phys_moving_object final : public phys_object {
public:
    explicit phys_moving_object(const placed_item& item,
                                sound_id moving_sound = common::CONST_SND_NONE);

    void destroy() override;
    void reset() override;
    void set_action(int action, int value = scene_consts::NO_VALUE) override;

private:
    void start_sound();
    void stop_sound();

    isound* m_sound = nullptr;
};

/// A block that tumbles out of the level at the first message that reaches it, on or off.
class phys_falling_block final : public phys_object {
public:
    explicit phys_falling_block(const placed_item& item);

    void destroy() override;
    void reset() override;
    void freeze(bool reset_motion = true, bool stop_anim = true) override;

private:
    void activate(bool flag, base_object* activator) override;
    void event_falling();

    vec2 m_start;
    double m_end_y;  // Below the screen, however the block has turned.
    double m_timer = 0;
    bool m_enabled = true;
    handler<> m_on_frame{this, &phys_falling_block::event_falling};
};

}  // namespace korvath

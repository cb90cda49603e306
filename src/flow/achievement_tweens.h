#pragma once

#include <string_view>

#include "ui/tweens.h"

namespace korvath {

/// The unlock pop-up: a tile bounces up at the bottom of the screen, waits, and slides out. It is
/// on top of its home only while it shows one.
class achievement_tweening final : public base_tween {
public:
    /// `home` outlives it.
    explicit achievement_tweening(display::node& home);

    /// Drops the tile that shows and those that wait.
    void dismiss();

private:
    void init_obj_before_play(display::node& tile) override;
    state update(display::node& tile, state current, double dt) override;
    state pop_up(display::node& tile, double dt);
    state slide_out(display::node& tile, double dt);

    display::node& m_home;
};

/// A quick pop that holds its object until it is reset.
class hint_tweening_manual : public base_tween {
public:
    explicit hint_tweening_manual(double speed = 6) : base_tween(1), m_speed(speed) {}

private:
    void init_obj_before_play(display::node& object) override;
    state update(display::node& object, state current, double dt) override;

    double m_speed;
};

/// The panel that says what the touched tile asks for.
class achievement_desc_tweening final : public hint_tweening_manual {
public:
    /// Takes over the authored panel, which holds the text field "desc".
    explicit achievement_desc_tweening(display::node_ptr panel);

    /// At the panel's authored place, on top of `screen`. `reset` hides it.
    void show(std::string_view description, display::node& screen);

private:
    display::node_ptr m_desc_back;
    display::node_ptr m_desc_root;
};

}  // namespace korvath

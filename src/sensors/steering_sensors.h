#pragma once

#include "platform/display/clip.h"
#include "player/state_data.h"
#include "player/state_id.h"
#include "sensors/isensor.h"

// The behaviours that decide what the knight does at a spot. None of them spends its host.

namespace korvath {

/// He hangs from the bar above while he is inside, and is thrown down when he leaves.
class sensor_rope final : public knight_sensor {
    void enter(phys_player& knight, phys_sensor& owner) override;
    void leave(phys_player& knight) override;
};

/// Turns him away from a wall on the side that the host faces, and presses him against it.
class sensor_wall final : public knight_sensor {
public:
    void reset() override { m_player = nullptr; }
    void update(double dt) override;

private:
    void enter(phys_player& knight, phys_sensor& owner) override;
    void leave(phys_player& knight) override;

    phys_player* m_player = nullptr;  // While he is inside.
    double m_direction = 1;
};

/// Catches him. Its "target" is the next handhold to the right, its "parent" the next to the left.
class sensor_handhold final : public knight_sensor {
    void enter(phys_player& knight, phys_sensor& owner) override;
    void leave(phys_player& knight) override;
};

/// Makes him brake and turn, unless he runs its way already.
class sensor_turn final : public knight_sensor {
public:
    enum class to { left, right };

    /// `by` is the state in which he turns.
    explicit sensor_turn(to side, state_id by = state_id::STATE_BRAKING);

private:
    void enter(phys_player& knight, phys_sensor& owner) override;

    double m_direction;
    state_id m_turning_state;
};

/// Turns him the way that the host faces, if he runs against both that and the level's way.
class sensor_direction final : public knight_sensor {
    void enter(phys_player& knight, phys_sensor& owner) override;
};

/// From here on the level leads, and the camera looks, the way that the host faces.
class sensor_level_direction final : public knight_sensor {
    void enter(phys_player& knight, phys_sensor& owner) override;
};

/// Offers a state for one tap while he is inside.
class sensor_player_action final : public knight_sensor {
public:
    /// On foot, chance picks between the action and its alternative. In direction mode there is an
    /// offer only for a knight who runs the way that the host faces.
    explicit sensor_player_action(state_id action, state_id alternative = state_id::STATE_NONE,
                                  bool direction_mode = false)
        : m_action(action), m_alt_action(alternative), m_direction_mode(direction_mode) {}

    void reset() override { m_active = false; }
    bool has_alternative() const { return m_alt_action != state_id::STATE_NONE; }

private:
    void enter(phys_player& knight, phys_sensor& owner) override;
    void leave(phys_player& knight) override;

    state_id m_action;
    state_id m_alt_action;
    bool m_direction_mode;
    bool m_active = false;
};

/// Knocks him back unless he enters it sliding.
class sensor_low_obstacle final : public knight_sensor {
    void enter(phys_player& knight, phys_sensor& owner) override;
};

/// Knocks him back if he runs the way that the host faces.
class sensor_obstacle final : public knight_sensor {
    void enter(phys_player& knight, phys_sensor& owner) override;
};

/// Offers a flight to the point marker that the host targets. Keys: "jpixsec" and "jheight".
/// The host's class must stay out of the clip pool.
class sensor_trampoline final : public knight_sensor, private trampoline {
public:
    void init(phys_sensor& owner, std::string_view props) override;
    void reset() override { set_state(STATE_IDLE); }

private:
    /// The frames of its clip.
    enum state { STATE_IDLE = 1, STATE_OVER, STATE_ACTION };

    void enter(phys_player& knight, phys_sensor& owner) override;
    void leave(phys_player& knight) override;
    arc launch() override;
    void set_state(state value);

    display::clip_ptr m_clip;
    arc m_arc;
    state m_state = STATE_IDLE;
};

}  // namespace korvath

#pragma once

#include <array>
#include <vector>

#include "scn/phys_object.h"

namespace korvath {

/// A physics object with a clip for each state that a controller can put it in, and that the
/// actions DEBRIS and DEATH break: effects go off one after another, then its pieces fly and fade.
///
/// The children of the placed clip are known by a word in their names, and are pooled classes:
/// "struct" (required: the body's shapes, the effect points "fx", and after "fx_" in its name the
/// effect's class), "move", "idle", "prepare" and "action". "debris" is a container of pieces.
class phys_destructible_object final : public phys_object {
public:
    phys_destructible_object(const placed_item& item, const body_kind& kind);

    void destroy() override;
    void reset() override;
    void set_action(int action, int value = scene_consts::NO_VALUE) override;
    void freeze(bool reset_motion = true, bool stop_anim = true) override;

    /// The force with which the pieces are thrown from now on.
    void apply_force_to_debrises(vec2 force) { m_force = force; }

private:
    enum state_id {
        OBJ_STATE_ID_STRUCT,
        OBJ_STATE_ID_MOVE,
        OBJ_STATE_ID_IDLE,
        OBJ_STATE_ID_PREPARE,
        OBJ_STATE_ID_ACTION,
        OBJ_STATE_ID_DEBRIS,
        OBJ_STATE_ID_MAX_COUNT,
    };

    struct debris_part_data {
        std::shared_ptr<phys_object> obj;
        vec2 offset;
    };

    static std::optional<state_id> role_of(const display::node& child);
    static placed_item with_struct_look(const placed_item& item);
    void read_struct(const display::node& child);
    void read_debris(const display::node& container);
    void read_state(state_id state, const display::node& child, const placed_item& item);

    void set_state(state_id state);
    void show(state_id state);
    void finish_state(state_id state);
    void event_prepared() { finish_state(OBJ_STATE_ID_PREPARE); }
    void event_acted() { finish_state(OBJ_STATE_ID_ACTION); }

    void begin_destruction();
    void event_explosion();
    void fall_apart();
    void throw_piece(const debris_part_data& piece);
    void event_debris_lifetime();
    void event_hide_debris();

    /// Debris has no clip: its slot stays empty.
    std::array<std::shared_ptr<animation>, OBJ_STATE_ID_MAX_COUNT> m_states;
    animation* m_held_clip = nullptr;  // The state clip that a freeze stopped.
    bool m_broken = false;

    std::string m_fx_class;
    std::vector<vec2> m_fx_pts;
    std::size_t m_active_fx_index = 0;
    double m_fx_timer = 0;
    std::vector<debris_part_data> m_debris;
    double m_debris_timer = 0;
    vec2 m_force;

    handler<> m_on_prepared{this, &phys_destructible_object::event_prepared};
    handler<> m_on_acted{this, &phys_destructible_object::event_acted};
    handler<> m_on_explosion{this, &phys_destructible_object::event_explosion};
    handler<> m_on_debris{this, &phys_destructible_object::event_debris_lifetime};
};

}  // namespace korvath

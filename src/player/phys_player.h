#pragma once

#include <array>
#include <memory>
#include <vector>

#include "app/bezier3P.h"
#include "platform/base/singleton.h"
#include "platform/display/clip.h"
#include "player/base_phys_character.h"
#include "player/state_data.h"
#include "player/state_id.h"

namespace korvath {

class player_state_base;

/// What becomes of the knight's place on his path when he is put on it or taken off it.
enum class path_pos { rewound, kept };

/// The knight. He has a stack of states: the top one decides what he does in each step and what a
/// tap means, and the ones below wait to be entered again. States, sensors and items all push and
/// pop, often in the middle of each other's work; states are never freed during play.
///
/// His clip must have the children "wheel" and "ground". A class whose name has "horse" rides.
class phys_player final : public base_phys_character, public singleton<phys_player> {
public:
    using enum state_id;
    static constexpr double MOVE_RIGHT = 1;
    static constexpr double MOVE_LEFT = -1;

    explicit phys_player(const placed_item& item);
    ~phys_player() override;

    void destroy() override;
    void prepare() override;
    void reset() override;
    /// He keeps his speed over a pause.
    void freeze(bool reset_motion = true, bool stop_anim = true) override;
    /// Disabled, he neither acts nor takes taps, and his picture stands still.
    void enable(bool on);

    // The stack. Nothing is pushed onto the dying state, and it is never popped.

    /// False when refused. If it was the new state that refused, the old one stays on top, left.
    bool push_state(state_id id, const state_data& data = {});
    /// Replays a buffered tap on the state that comes back.
    void pop_state();
    /// Pops down to the topmost state that reports that id, if any; a buffered tap stays so.
    bool pop_to_state(state_id id);
    /// Null before the first reset.
    player_state_base* get_active_state() const;
    /// The id that the active state reports.
    state_id get_state_id() const;
    player_state_base& get_state(state_id slot) const;
    bool strike_state() const;

    // Taps

    /// Offers what the next tap does in place of the state's own action; STATE_NONE withdraws it.
    void set_overlapped_action(state_id id, const state_data& data = {});
    /// The buffered tap: one that the active state could not take.
    void set_action_flag(bool on) { m_need_action = on; }
    bool get_action_flag() const { return m_need_action; }
    /// Until the next reset.
    void stop_controls() { m_stop_controls = true; }

    // Motion

    double get_move_dir() const { return m_move_dir; }
    /// The camera follows at once, his picture with the next state. False if he faced that way
    /// already.
    bool change_direction(double direction);
    /// Whether something static or kinematic is under his feet.
    bool check_ground() const;
    /// Off the ground and sinking fast.
    bool falling() const;
    bool horse_mode() const { return m_horse_mode; }
    /// The impulse of one step of that force, with x counted the way he faces.
    void thrust(vec2 force);

    /// While on, nothing moves him but his path: each step takes him to the path position.
    void set_kinematic_state(bool on, path_pos pos = path_pos::rewound);
    void set_path_pos(double pos) { m_path_pos = pos; }
    bezier3P& get_path() { return m_bezier3P; }

    /// Makes the clip his picture, facing his way and playing from its start, unless it is so.
    void attach_visual(const display::clip_ptr& clip);

    /// Links what a strike hits, or with `on` false drops the link.
    void set_destructible_item(base_game_object& object, bool on);
    /// Hits what is linked; the link goes once a hit takes.
    void check_destructible_item();

private:
    void update(double dt) override;
    void event_press(display::pointer_event& press);
    void event_key_down(display::key key);
    void do_action();
    void apply_action();
    void clear_states();
    void drop_picture();

    bool m_horse_mode;
    double m_scale;
    /// Relative to the main body.
    rect m_ground_sensor;
    display::clip_ptr m_click_anm;
    display::clip_ptr m_picture;
    bool m_picture_paused = false;

    std::array<std::unique_ptr<player_state_base>, STATE_MAX> m_states;
    std::vector<player_state_base*> m_states_stack;

    bool m_enabled = false;
    bool m_stop_controls = false;
    bool m_need_action = false;
    state_id m_overlapped_action = STATE_NONE;
    state_data m_overlapped_action_data;
    base_game_object* m_destructible_item = nullptr;

    double m_move_dir = MOVE_RIGHT;
    bool m_kinematic_state = false;
    bezier3P m_bezier3P;
    double m_path_pos = 0;

    handler<display::pointer_event&> m_on_press{this, &phys_player::event_press};
    handler<display::key> m_on_key_down{this, &phys_player::event_key_down};
};

/// The knight, if that is who the activator is; else null.
phys_player* as_knight(base_object* activator);

/// Whether there is a knight, and he faces that way.
bool knight_runs(double direction);

namespace common {

/// The knock-back: throws him back and up, and costs health.
void set_bounce_state(phys_player& player);

}  // namespace common

}  // namespace korvath

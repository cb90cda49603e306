#pragma once

#include <string_view>

#include "platform/display/clip.h"
#include "player/state_data.h"
#include "player/state_id.h"

namespace korvath {

class phys_player;

/// What the state table says of a state.
struct state_traits {
    std::string_view name;
    std::string_view clip;
    std::string_view horse_clip;
    /// What it calls itself; variants of a strike pass for the strike.
    state_id reported_id;
    /// What a tap pushes when no sensor offers anything. Without one, taps are buffered.
    state_id tap_action = state_id::STATE_NONE;
    /// Strikes only: the frame of the clip from which it hits.
    int strike_frame = 0;
};

/// Why a state becomes the active one.
struct state_entry {
    /// The state that was popped from above it.
    state_id prev_state_id = state_id::STATE_NONE;
    /// From whoever pushed it.
    state_data data = {};

    /// It was pushed, rather than come back to.
    bool fresh() const { return prev_state_id == state_id::STATE_NONE; }
};

/// One thing that the knight can be doing, with the clip that shows it.
class player_state_base {
public:
    using enum state_id;

    player_state_base(phys_player& owner, const state_traits& traits);
    virtual ~player_state_base() = default;

    /// Shows its clip. Answering false refuses a push.
    virtual bool activate(const state_entry& entry);
    /// It is popped, or another is pushed over it.
    virtual void deactivate() {}
    virtual void update(double /*dt*/) {}
    /// Clears away what an earlier play left in the scene.
    virtual void reset() {}

    /// Whether it takes a tap now.
    virtual bool can_apply_action() const { return get_action_id() != STATE_NONE; }
    virtual bool final_state() const { return false; }

    state_id get_state_id() const { return m_traits.reported_id; }
    state_id get_action_id() const { return m_traits.tap_action; }
    const state_traits& traits() const { return m_traits; }

protected:
    display::clip& clip() const { return *m_clip; }
    /// Of its own clip, which need not be the one that he shows.
    int get_current_frame() const { return m_clip->current_frame(); }

    phys_player& m_owner;

private:
    const state_traits& m_traits;
    display::clip_ptr m_clip;
};

/// Hits what the knight is linked to in every step from its strike frame on, and ends when its clip
/// raises "donePlaying". By itself it is the strike in mid-air.
class player_state_strike_simple : public player_state_base {
public:
    using player_state_base::player_state_base;

    bool activate(const state_entry& entry) override;
    void deactivate() override;
    void update(double dt) override;

private:
    void event_anim_finish(std::string_view name);
    void check_strike();

    bool m_strike_lock = false;  // Its sound has played.
    handler<std::string_view> m_on_frame_event{this,
                                               &player_state_strike_simple::event_anim_finish};
};

}  // namespace korvath

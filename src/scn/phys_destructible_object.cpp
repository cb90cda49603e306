/*
 * Builds a breakable body from the named children of its placed clip, shows one state clip at a
 * time, and breaks the body in timed steps. The constructor sorts the children by role into state
 * clips, effect points and debris pieces. Controllers then send actions, which either show a
 * state, with an answer once a prepare or action clip ends, or begin the destruction. From there
 * the stage's frame events set off the effects and then fade the pieces. Once m_broken is set,
 * state changes and further breaks are ignored until reset clears it.
 */
#include "scn/phys_destructible_object.h"

#include "anm/anm_utils.h"
#include "anm/rastr_clips_pool.h"
#include "app/properties.h"
#include "platform/base/error.h"
#include "platform/base/random.h"
#include "platform/display/stage.h"
#include "scn/game_scene.h"
#include "scn/movement_controllers.h"

namespace korvath {
namespace {

using namespace scene_consts;

// In seconds. Pieces stay opaque for the first two and fade during the last.
constexpr double CONST_DEBRIS_LIFETIME = 3;
constexpr double CONST_EXPLOSION_DELAY = 0.2;
constexpr std::size_t MAX_FX_POINTS = 10;
constexpr std::size_t MAX_DEBRIS_COUNT = 10;
/// A piece is pushed for this long, and within this span above and below its middle so it spins.
constexpr double PUSH_TIME = 1.0 / 30;
constexpr double PUSH_SPREAD = 30;

game_scene& scene() {
    return *game_scene::get_instance();
}

display::stage& stage() {
    return *display::stage::get_instance();
}

// Only reports the child; leaving it out is up to the caller.
void drop(const display::node& child, std::string reason) {
    scene().report_dropped({child.class_name(), child.name(), std::move(reason)});
}

/// State clips are authored at the object's origin, so each takes the whole object's placement.
animation_ptr state_clip(const display::node& child, const placed_item& item) {
    // Null when the class is not in the pool. For a struct child, require_anim in the base
    // constructor then throws; for other states, read_state reports it.
    auto copy = rastr_clips_pool::get_instance()->get_copy_from_pool(child.class_name());
    if (copy) game_utils::copy_clip_data(*item.clip, *copy);
    return copy;
}

}  // namespace

// Building

phys_destructible_object::phys_destructible_object(const placed_item& item, const body_kind& kind)
    : phys_object(with_struct_look(item), kind) {
    // The base constructor already shows the struct clip. Keeping it in its slot as well lets
    // reset bring it back after other states have replaced it.
    m_states[OBJ_STATE_ID_STRUCT] = get_visual()->self<animation>();
    for (const auto& child : item.clip->children()) {
        const auto role = role_of(*child);
        if (role == OBJ_STATE_ID_STRUCT) {
            read_struct(*child);
        } else if (role == OBJ_STATE_ID_DEBRIS) {
            read_debris(*child);
        } else if (role) {
            read_state(*role, *child, item);
        }
    }
}

// The words are tried in table order, so a name with both "move" and "idle" counts as move.
auto phys_destructible_object::role_of(const display::node& child) -> std::optional<state_id> {
    constexpr std::pair<std::string_view, state_id> ROLES[] = {
        {"struct", OBJ_STATE_ID_STRUCT},   {"debris", OBJ_STATE_ID_DEBRIS},
        {"move", OBJ_STATE_ID_MOVE},       {"idle", OBJ_STATE_ID_IDLE},
        {"prepare", OBJ_STATE_ID_PREPARE}, {"action", OBJ_STATE_ID_ACTION},
    };
    for (const auto& [word, role] : ROLES) {
        if (game_utils::has_property(child.name(), word)) return role;
    }
    return std::nullopt;
}

// Static, because it runs before the base and the members exist. The property string stays that of
// the whole object, while the look and the class come from the struct child.
placed_item phys_destructible_object::with_struct_look(const placed_item& item) {
    for (const auto& child : item.clip->children()) {
        if (role_of(*child) != OBJ_STATE_ID_STRUCT) continue;
        return {item.clip, state_clip(*child, item), item.props, child->class_name()};
    }
    throw fatal_error("needs a child named \"struct\"");
}

void phys_destructible_object::read_struct(const display::node& child) {
    m_fx_class = game_utils::get_property_string(child.name(), "fx_");
    if (!m_fx_class.empty() && !scene().knows_fx(m_fx_class)) {
        drop(child, "an effect that the level does not register");
    }
    for (const auto& point : child.children()) {
        if (point->name() != "fx") continue;
        // The eleventh point ends the reading, so it is reported once and later ones are passed
        // over silently.
        if (m_fx_pts.size() == MAX_FX_POINTS) return drop(child, "effect points beyond the tenth");
        m_fx_pts.push_back(point->position());
    }
}

void phys_destructible_object::read_debris(const display::node& container) {
    for (const auto& child : container.children()) {
        if (m_debris.size() == MAX_DEBRIS_COUNT) {
            return drop(*child, "debris beyond the tenth piece");
        }
        const auto clip = std::dynamic_pointer_cast<display::clip>(child);
        if (!clip) {
            throw fatal_error("every piece of its \"debris\" must be an instance of a class");
        }
        auto piece = std::make_shared<phys_object>(placed_item::from(clip), body_kinds::DEBRIS);
        // The constructor of phys_object puts the piece into the world, where it must not be until
        // the object breaks.
        piece->remove_from_space();
        m_debris.push_back({std::move(piece), clip->position()});
    }
}

// A clip that is not in the pool leaves its slot null, and set_state then skips that state. Only
// prepare and action listen for their end, since only they owe the controller an answer.
void phys_destructible_object::read_state(state_id state, const display::node& child,
                                          const placed_item& item) {
    const auto& clip = m_states[state] = state_clip(child, item);
    if (!clip) return drop(child, "a state clip that is not in ALL_CLIPS");
    clip->set_event_complete(true);
    if (state == OBJ_STATE_ID_PREPARE) m_on_prepared.listen(clip->on_complete);
    if (state == OBJ_STATE_ID_ACTION) m_on_acted.listen(clip->on_complete);
}

// Lifecycle

void phys_destructible_object::reset() {
    m_on_explosion.stop();
    event_hide_debris();
    // Must come before set_state, which does nothing while the object is broken.
    m_broken = false;
    m_held_clip = nullptr;
    for (const auto& clip : m_states) {
        if (clip) clip->stop();
    }
    // The fallback look: without an idle clip the next call changes nothing and the struct clip
    // stays.
    show(OBJ_STATE_ID_STRUCT);
    set_state(OBJ_STATE_ID_IDLE);
    // Also returns the body to the world, from which fall_apart removed it.
    phys_object::reset();
}

void phys_destructible_object::destroy() {
    m_on_explosion.stop();
    event_hide_debris();
    // Keeps any late action from showing a clip or starting a break.
    m_broken = true;
    set_visual(nullptr);
    phys_object::destroy();
    for (const auto& clip : m_states) {
        if (clip) clip->destroy();
    }
    for (const auto& piece : m_debris) piece.obj->destroy();
}

void phys_destructible_object::freeze(bool reset_motion, bool stop_anim) {
    // The clip must play on afterwards: the controller may be waiting for its end.
    auto* clip = static_cast<animation*>(get_visual().get());
    // Asked before the base call, which may stop the clip. A clip that was already standing is not
    // remembered, so it will not be started later.
    if (stop_anim && clip && clip->playing()) m_held_clip = clip;
    phys_object::freeze(reset_motion, stop_anim);
    if (!stop_anim && m_held_clip) std::exchange(m_held_clip, nullptr)->play();
}

void phys_destructible_object::set_action(int action, int value) {
    phys_object::set_action(action, value);
    switch (action) {
        case CONST_ACTION_IDLE: return set_state(OBJ_STATE_ID_IDLE);
        case CONST_ACTION_MOVE: return set_state(OBJ_STATE_ID_MOVE);
        case CONST_ACTION_PREPARE: return set_state(OBJ_STATE_ID_PREPARE);
        case CONST_ACTION_ACTION: return set_state(OBJ_STATE_ID_ACTION);
        case CONST_ACTION_DEBRIS:
        case CONST_ACTION_DEATH: return begin_destruction();
        case CONST_ACTION_AUTO_AIMING_ON:
        case CONST_ACTION_AUTO_AIMING_OFF:
            if (auto* driver = dynamic_cast<base_movement_controller*>(get_dependent_object())) {
                driver->set_auto_aiming_mode(action == CONST_ACTION_AUTO_AIMING_ON);
            }
    }
}

// States

void phys_destructible_object::set_state(state_id state) {
    const auto& clip = m_states[state];
    // Without a clip for the state the current look stays, and no answer is sent.
    if (m_broken || !clip) return;
    // Shown before it is answered for, because the answer may bring the next state at once.
    show(state);
    // A longer clip finishes through on_complete; a single frame has no end to wait for, so it is
    // finished at once.
    if (clip->total_frames() > 1) {
        clip->goto_and_play(1);
    } else {
        finish_state(state);
    }
}

void phys_destructible_object::show(state_id state) {
    // Carries over the current turn, so it must be read before the visual is replaced. After
    // fall_apart there is no visual to read it from.
    if (get_visual()) m_states[state]->set_rotation(get_visual()->rotation());
    set_visual(m_states[state]);
}

void phys_destructible_object::finish_state(state_id state) {
    // Stopped before the answer, which may start this same clip again.
    m_states[state]->stop();
    if (state == OBJ_STATE_ID_PREPARE) answer(CONST_ACTION_PREPARE_FINISHED);
    if (state == OBJ_STATE_ID_ACTION) answer(CONST_ACTION_ACTION_FINISHED);
}

// Breaking. It goes on while the scene is frozen.

void phys_destructible_object::begin_destruction() {
    if (std::exchange(m_broken, true)) return;
    // Starts full, so the first effect goes off on the next frame instead of after a delay.
    m_fx_timer = CONST_EXPLOSION_DELAY;
    m_active_fx_index = 0;
    m_on_explosion.listen(stage().on_frame);
    activate_targets();
}

// The remainder is carried over to keep the pace even. At 24 frames a second the timer first
// reaches about 0.242, fires and keeps 0.042; four frames later it reaches 0.208 and fires again.
// One tick after the last point the object falls apart, so with no points that happens on the
// first frame.
void phys_destructible_object::event_explosion() {
    m_fx_timer += 1 / stage().frame_rate();
    if (m_fx_timer <= CONST_EXPLOSION_DELAY) return;
    m_fx_timer -= CONST_EXPLOSION_DELAY;
    if (m_active_fx_index == m_fx_pts.size()) return fall_apart();
    const vec2 point = get_visual()->position() + m_fx_pts[m_active_fx_index++];
    scene().start_fx(m_fx_class, point, &scene().get_scene_root());
}

void phys_destructible_object::fall_apart() {
    m_on_explosion.stop();
    scene().start_fx(m_fx_class, get_center_pos(), &scene().get_scene_root());
    game_utils::play_object(*get_visual(), false);
    m_debris_timer = CONST_DEBRIS_LIFETIME;
    m_on_debris.listen(stage().on_frame);
    // Must precede the two calls below, because each piece takes its place and angle from the
    // visual that is about to be cleared.
    for (const auto& piece : m_debris) throw_piece(piece);
    remove_from_space();
    set_visual(nullptr);
}

void phys_destructible_object::throw_piece(const debris_part_data& piece) {
    const display::node& whole = *get_visual();
    // With the object at (100, 50) turned by 90 degrees, an offset of (10, 0) becomes (0, 10) and
    // the piece starts at (100, 60).
    const vec2 place = whole.position() + scene_utils::rotate_point(piece.offset, whole.rotation());
    phys_object& object = *piece.obj;
    // An earlier fade may have left the piece nearly transparent.
    object.get_visual()->set_alpha(1);
    // Returns the piece to the world with its authored locks; the angle and position are set
    // afterwards so that they are the ones that hold.
    object.reset();
    if (whole.rotation() != 0) object.set_angle(whole.rotation());
    object.set_pos(place);
    object.gfx_update();
    scene().add_object(piece.obj);
    if (m_force == vec2{}) return;
    const vec2 off_center{0, PUSH_SPREAD * (random::uniform() - 0.5)};
    // The piece scales this force by its own "ffactor".
    object.apply_global_force_at_pos(m_force, place + off_center, PUSH_TIME);
}

void phys_destructible_object::event_debris_lifetime() {
    m_debris_timer -= 1 / stage().frame_rate();
    if (m_debris_timer < 0) return event_hide_debris();
    for (const auto& piece : m_debris) {
        // With 2.5 seconds left the alpha is 1; with 0.4 left it is 0.4.
        piece.obj->get_visual()->set_alpha(std::min(m_debris_timer, 1.0));
    }
}

// Called by reset and destroy too, so it also runs when no piece has been thrown.
void phys_destructible_object::event_hide_debris() {
    m_on_debris.stop();
    for (const auto& piece : m_debris) {
        piece.obj->remove_from_space();
        scene().remove_object(*piece.obj);
    }
}

}  // namespace korvath

#pragma once

#include <string_view>

#include "platform/display/node.h"
#include "scn/scene_consts.h"
#include "sound/sound_ids.h"

namespace korvath {

/// The root of everything in a level, and of the scene itself. Its life is: construction,
/// `prepare` once the whole level exists, `reset` before every play, `destroy` at unload. The
/// objects of a level are all destroyed before any is freed, so they may point at each other.
class base_object : public display::node {
public:
    /// Reads "id", "target", "action" and "parent". The scene must exist.
    explicit base_object(std::string_view props);

    int get_id() const { return m_id; }
    /// The objects that this one activates, and the action that it sends along.
    int get_target_id() const { return m_target_id; }
    int get_target_action_id() const { return m_target_action; }
    /// The link before this one in a chain.
    int get_parent_id() const { return m_parent_id; }
    void set_target_id(int id) { m_target_id = id; }
    void set_target_action_id(int action) { m_target_action = action; }

    void set_snd1_id(sound_id id) { m_snd1_id = id; }
    /// What it means is up to the kind: spent, shown, broken. Every reset clears it.
    bool activated() const { return m_activated; }
    bool destroyed() const { return m_destroyed; }
    /// The object that drives this one and gets its answers.
    void set_dependent_object(base_object* driver) { m_dependent_obj = driver; }

    virtual void set_action(int action, int value = scene_consts::NO_VALUE);
    virtual void destroy();
    virtual void prepare() {}
    /// Receives an activation message: on or off. The activator may be null.
    virtual void start(bool /*flag*/, base_object* /*activator*/) {}
    /// Once per simulated step, for the objects on the scene's update list.
    virtual void processing(double /*dt*/) {}
    /// The scene pauses with (true, true) and resumes with (false, false).
    virtual void freeze(bool /*reset_motion*/ = true, bool /*stop_anim*/ = true) {}
    virtual void reset();

protected:
    /// For the scene, which cannot ask itself for a group number while it is being constructed.
    explicit base_object(int id) : m_id(id) {}

    /// An id from the property string, made private to the group that is being built.
    static int read_id(std::string_view props, std::string_view key);

    /// The kind's reaction to being switched on or off.
    virtual void activate(bool /*flag*/, base_object* /*activator*/) {}
    /// The kind's work in a simulated step.
    virtual void update(double /*dt*/) {}

    void set_activated_state(bool flag) { m_activated = flag; }
    base_object* get_dependent_object() const { return m_dependent_obj; }
    /// Sends the action to the object that drives this one, if any does.
    void answer(int action);
    /// For a kind that has nothing to show for PREPARE and ACTION: reports either as finished.
    void answer_at_once(int request);

    sound_id m_snd1_id = common::CONST_SND_NONE;
    sound_id m_snd2_id = common::CONST_SND_NONE;

private:
    int m_id;
    int m_target_id = scene_consts::NO_ID;
    int m_target_action = scene_consts::NO_ACTION;
    int m_parent_id = scene_consts::NO_ID;
    bool m_activated = false;
    bool m_destroyed = false;
    base_object* m_dependent_obj = nullptr;
};

}  // namespace korvath

/*
 * Keeps the objects of the loaded level in one list and drives them: it carries actions and starts
 * to them by id, steps those on the update list before the physics world, and resets, freezes and
 * unloads the whole list together. The scene counts as an object too, so an action sent to its own
 * id ends in set_action, which calls the level hooks. Hints and effects are left to two managers
 * that the scene owns.
 */
#include "scn/game_scene.h"

#include "anm/anm_utils.h"
#include "app/game_time.h"
#include "platform/base/random.h"
#include "platform/display/stage.h"
#include "scn/effects.h"
#include "scn/hints.h"

namespace korvath {
namespace {

using namespace scene_consts;

/// The list may change meanwhile: what is added is not visited, and an object may remove those
/// that come after it.
template <class Visit>
void for_each(const std::vector<std::shared_ptr<base_object>>& objects, Visit visit) {
    // The count is taken once, but the current size is checked on each pass: if the third of five
    // objects removes the fifth, the loop ends after the fourth.
    for (std::size_t i = 0, count = objects.size(); i < std::min(count, objects.size()); ++i) {
        visit(*objects[i]);
    }
}

double fixed_step() {
    return game_time::get_instance()->get_fixed_frame_time();
}

}  // namespace

game_scene::game_scene(physics::world& space, const scene_config& config)
    : base_object(SCENE_ID),
      m_space(space),
      m_hints_manager(std::make_unique<hints_manager>(config)),
      m_fxs_manager(std::make_shared<effects_manager>()) {}

// Defaulted here, where hints_manager is a complete type; the header only declares it, and the
// unique_ptr has to delete it.
game_scene::~game_scene() = default;

void game_scene::destroy() {
    // Qualified, so an override of finalize in a derived class does not run here. It goes first
    // because it still uses the hints manager.
    game_scene::finalize();
    base_object::destroy();
    m_hints_manager->destroy();
    m_fxs_manager->destroy();
    release_instance();
}

void game_scene::reset() {
    for_each(m_objects, [](base_object& object) { object.reset(); });
    base_object::reset();
    m_hints_manager->reset();
    add_child(m_fxs_manager);
    m_frozen = false;
    screen_shake(false);
    m_space.forget_history();
}

// Objects are destroyed while they still hang in their layers, before the world and the lists are
// emptied. The dropped items are kept, so they can still be read once the level is unloaded.
void game_scene::finalize() {
    for_each(m_objects, [](base_object& object) { object.destroy(); });
    m_hints_manager->reset();
    for (const auto& layer : {m_scene_root, m_background, m_foreground}) {
        game_utils::free_children(*layer);
        layer->detach();
    }
    m_space.clear();
    m_updateable_phys_objs.clear();
    m_objects.clear();
    m_origins.clear();
    m_group_id = 0;
    // A build that throws inside a group leaves this set, and the next level would then lose its
    // groups as nested ones.
    m_group_processing = false;
    set_target_id(NO_ID);
    screen_shake(false);
}

void game_scene::add_object(std::shared_ptr<base_object> object, listing list) {
    // Makes a second call move the object to the top instead of listing it twice.
    remove_object(*object);
    m_scene_root->add_child(object);
    m_objects.push_back(object);
    if (list == listing::updated) add_to_update_list(std::move(object));
}

void game_scene::add_to_update_list(std::shared_ptr<base_object> object) {
    m_updateable_phys_objs.push_back(std::move(object));
}

void game_scene::remove_object(base_object& object) {
    // Keeps the object alive to the end of the call, as the root and the list may be its only
    // owners. The update list is not touched.
    const auto held = object.self<base_object>();
    m_scene_root->remove_child(object);
    std::erase(m_objects, held);
}

base_object* game_scene::get_object_by_id(int id) {
    if (id < 0) return nullptr;
    if (id == SCENE_ID) return this;
    const auto found = std::ranges::find(m_objects, id, &base_object::get_id);
    return found == m_objects.end() ? nullptr : found->get();
}

// The order for each object is action, cb, start, so cb can act before anything begins;
// help_object::pass_on depends on that. The scene itself takes only the action. An object
// destroyed during the round is passed over even while it is still listed.
void game_scene::activate_targets(bool flag, base_object* activator, int id, int action, int value,
                                  const target_callback& cb) {
    if (id < 0) return;
    if (id == SCENE_ID && action >= 0) set_action(action, value);
    for_each(m_objects, [&](base_object& object) {
        if (object.get_id() != id || object.destroyed()) return;
        if (action >= 0) object.set_action(action, value);
        if (cb) cb(object);
        object.start(flag, activator);
    });
}

void game_scene::set_target_action(int id, int action, int value) {
    if (id < 0 || action < 0) return;
    if (id == SCENE_ID) set_action(action, value);
    for_each(m_objects, [&](base_object& object) {
        if (object.get_id() == id && !object.destroyed()) object.set_action(action, value);
    });
}

void game_scene::set_action(int action, int value) {
    base_object::set_action(action, value);
    if (action == CONST_ACTION_LEVEL_COMPLETED) action_level_completed();
    if (action == CONST_ACTION_LEVEL_FAILED) action_level_failed();
}

bool game_scene::start_level() {
    return scene_utils::activate_targets(*this, true);
}

// Objects act before the world steps, so what they do to their bodies counts in the same step. One
// that joins the update list during the pass waits for the next step.
void game_scene::simulate_world() {
    if (!m_frozen) {
        const double dt = fixed_step();
        for_each(m_updateable_phys_objs, [dt](base_object& object) { object.processing(dt); });
        m_space.step(dt);
    }
    m_space.sync_visuals();
    callbacks_processing();
}

void game_scene::freeze_scene(bool flag) {
    m_frozen = flag;
    for_each(m_objects, [flag](base_object& object) { object.freeze(flag, flag); });
}

void game_scene::screen_shake(bool on, double time, double amplitude) {
    if (!on) {
        m_on_shake.stop();
        jolt({});
    } else if (!m_on_shake.listening()) {
        m_shake_time = time;
        m_shake_amplitude = amplitude;
        m_on_shake.listen(display::stage::get_instance()->on_frame);
    }
}

// Mapping 0..1 to -1..1 lets an amplitude of 5 move the picture up to 5 units either way on each
// axis. The end is checked after the jolt, because screen_shake(false) has to have the last word
// and put the picture back.
void game_scene::event_shake() {
    m_shake_time -= fixed_step();
    jolt(vec2{2 * random::uniform() - 1, 2 * random::uniform() - 1} * m_shake_amplitude);
    if (m_shake_time < 0) screen_shake(false);
}

void game_scene::start_fx(std::string_view cls, vec2 position, display::node* container) {
    m_fxs_manager->start_effect(cls, position, container);
}

bool game_scene::knows_fx(std::string_view cls) const {
    return m_fxs_manager->holds(cls);
}

// pre_show_help runs even if there is no room; the hint then closes itself, which brings
// post_show_help. A hint may be added twice, by its predecessor and by its own show(), so the
// hooks should not count calls.
bool game_scene::activate_help(bool on, help_object& help) {
    if (on) {
        pre_show_help(help);
        return m_hints_manager->add(help);
    }
    m_hints_manager->remove(help);
    post_show_help(help);
    return true;
}

}  // namespace korvath

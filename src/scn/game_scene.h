#pragma once

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/base/singleton.h"
#include "platform/physics/world.h"
#include "scn/base_object.h"
#include "scn/placed_item.h"
#include "scn/scene_utils.h"

namespace korvath {

class effects_manager;
class help_object;
class hints_manager;

struct scene_config {
    /// The library class of the button that closes a hint; empty for none.
    std::string hint_next_btn_class;
    sound_id hint_click_snd_id = common::CONST_SND_NONE;
    sound_id hint_over_snd_id = common::CONST_SND_NONE;
};

/// Whether an object is on the update list, and so does its `processing` in every step.
enum class listing { passive, updated };

/// Something authored that a build left out. The game goes on without it; lint tells the author.
struct dropped_item {
    std::string cls;
    std::string props;
    std::string reason;
};

/// What an object of a level was built from.
struct item_origin {
    std::string cls;
    std::string props;
};

/// Builds a level's objects from its container, keeps them, carries their messages, steps them
/// with the world and unloads them. One scene serves every level, as the object with the id 0.
/// The level controller derives from it and fills in the hooks.
class game_scene : public base_object, public singleton<game_scene> {
public:
    /// The world outlives the scene.
    game_scene(physics::world& space, const scene_config& config);
    ~game_scene() override;

    void destroy() override;
    /// Puts the level into its authored state. The world forgets the last play, so whatever else
    /// has a body should be in its place by then.
    void reset() override;
    void set_action(int action, int value = scene_consts::NO_VALUE) override;
    /// Unloads the level.
    virtual void finalize();

    physics::world& get_space() const { return m_space; }
    display::node& get_background_root() const { return *m_background; }
    display::node& get_scene_root() const { return *m_scene_root; }
    display::node& get_foreground_root() const { return *m_foreground; }

    // Building

    /// Stops the clip and gives its raster copy, or null if its class is not in the clip pool.
    static std::shared_ptr<animation> extract_object_data(display::clip& item);
    /// Puts it on top of the scene root. It can then be found by id, and is reset, frozen and
    /// destroyed by the scene.
    void add_object(std::shared_ptr<base_object> object, listing list = listing::passive);
    /// Takes a passive object off the scene root again.
    void remove_object(base_object& object);
    /// For an object that stands elsewhere and needs nothing of the scene but its steps.
    void add_to_update_list(std::shared_ptr<base_object> object);
    /// The number of the group that is being built, from 1; else 0.
    int get_group_id() const { return m_group_processing ? m_group_id : 0; }
    void report_dropped(dropped_item item) { m_dropped.push_back(std::move(item)); }
    /// Of the latest build.
    const std::vector<dropped_item>& dropped_items() const { return m_dropped; }
    /// Of the latest build, so that lint can name an object; null for one that was not placed.
    const item_origin* origin_of(const base_object& object) const;

    // Registry and messages

    /// The scene objects among the scene root's children, in that order.
    const std::vector<std::shared_ptr<base_object>>& objects() const { return m_objects; }
    /// The first object with the id, or null.
    base_object* get_object_by_id(int id);
    /// The same, and null too when that object is not a `T`.
    template <class T>
    T* find_object(int id) {
        return dynamic_cast<T*>(get_object_by_id(id));
    }
    /// Every object with the id gets the action, if there is one, and then `start`.
    void activate_targets(bool flag, base_object* activator, int id,
                          int action = scene_consts::NO_ACTION, int value = scene_consts::NO_VALUE,
                          const target_callback& cb = {});
    /// The action alone.
    void set_target_action(int id, int action, int value = scene_consts::NO_VALUE);

    // Services

    bool frozen() const { return m_frozen; }
    /// A request during a shake is ignored.
    void screen_shake(bool on, double time = 0.5, double amplitude = 5);
    /// Plays an idle effect registered under that class, if there is one: in the container, or
    /// without one on top of the layers.
    void start_fx(std::string_view cls, vec2 position, display::node* container = nullptr);
    /// Whether `start_fx` can ever play the class.
    bool knows_fx(std::string_view cls) const;

    /// A hint begins or ceases to hold the game. False when there is no room for one more.
    bool activate_help(bool on, help_object& help);
    /// A hint without a target has finished.
    virtual void help_completed(help_object& /*help*/) {}
    /// Where hints show.
    virtual display::node& get_help_root() { return *m_foreground; }

protected:
    /// Throws `fatal_error` naming the level, the class and what its kind misses. After that, too,
    /// `finalize` leaves the scene ready for another level.
    void create_level_data(display::node& container);
    /// Activates the target of the level's "LEV_" marker; false if there is none.
    bool start_level();
    /// One fixed step: the update list, the world, the visuals.
    void simulate_world();
    void freeze_scene(bool flag);
    effects_manager& get_effects() const { return *m_fxs_manager; }

    /// Builds an item that has none of the standard prefixes; false if it is unknown here too.
    virtual bool create_object(const placed_item& /*item*/) { return false; }
    /// Runs between building and `prepare`. It may reorder the root's children.
    virtual void prepare_scene(display::node& /*root*/) {}
    virtual void action_level_completed() {}
    virtual void action_level_failed() {}
    /// Ends every `simulate_world`, frozen or not.
    virtual void callbacks_processing() {}
    /// Moves the whole picture during a shake, and back after it.
    virtual void jolt(vec2 offset) { set_position(offset); }
    virtual void pre_show_help(help_object& /*help*/) {}
    virtual void post_show_help(help_object& /*help*/) {}

private:
    void create_items(const display::node& container, vec2 offset);
    void create_scene_object(const display::node_ptr& child);
    void create_group(const display::node& group);
    void drop(const display::node& item, std::string reason);
    void create_item(const placed_item& item);
    void check_timers(const placed_item& item, const base_object& object);
    void index_objects();
    void event_shake();

    physics::world& m_space;
    display::node_ptr m_background = std::make_shared<display::node>();
    display::node_ptr m_scene_root = std::make_shared<display::node>();
    display::node_ptr m_foreground = std::make_shared<display::node>();
    std::unique_ptr<hints_manager> m_hints_manager;
    std::shared_ptr<effects_manager> m_fxs_manager;

    std::vector<std::shared_ptr<base_object>> m_objects;
    std::vector<std::shared_ptr<base_object>> m_updateable_phys_objs;
    std::vector<dropped_item> m_dropped;
    std::unordered_map<const base_object*, item_origin> m_origins;
    int m_group_id = 0;
    bool m_group_processing = false;
    bool m_frozen = false;

    double m_shake_time = 0;
    double m_shake_amplitude = 0;
    handler<> m_on_shake{this, &game_scene::event_shake};
};

}  // namespace korvath

/*
 * Turns an authored container into scene objects. Each child goes to the builder whose prefix its
 * class name has, or else to the create_object hook; groups are flattened, their children taking
 * on the group's position. What cannot be placed is noted as dropped and the build goes on, while
 * a fatal_error ends it and gathers the labels of the items around it on its way out. Only when
 * all is built are the layers attached, the object list put in display order and the objects
 * prepared.
 */
#include "anm/anm_utils.h"
#include "anm/rastr_clips_pool.h"
#include "app/properties.h"
#include "platform/base/error.h"
#include "scn/base_active_object.h"
#include "scn/game_scene.h"
#include "scn/standard_prefixes.h"

namespace korvath {
namespace {

/// Says where a fault in the level data lies: `lev_07: ST_wall "id3": needs a raster copy...`.
template <class Work>
void blaming(const display::node& authored, Work work) {
    // Calls nest, and each puts its label in front of the inner text, so a fault in a grouped item
    // reads container, group, item, fault. Other kinds of exception pass through unchanged.
    try {
        work();
    } catch (const fatal_error& fault) {
        const std::string label = authored.name().empty() ? "" : " \"" + authored.name() + "\"";
        throw fatal_error(authored.class_name() + label + ": " + fault.what());
    }
}

}  // namespace

void game_scene::create_level_data(display::node& container) {
    m_dropped.clear();
    m_origins.clear();
    blaming(container, [&] {
        create_items(container, {});
        for (const auto& layer : {m_background, m_scene_root, m_foreground}) add_child(layer);
        prepare_scene(*m_scene_root);
        // Has to follow prepare_scene, which may reorder the children; messages and resets then
        // reach the objects in display order.
        index_objects();
        // Goes through a copy, so that an object may add or remove others in its prepare without
        // upsetting the loop. Those added here are not prepared by it.
        for (const auto& object : std::vector(m_objects)) object->prepare();
    });
}

void game_scene::create_items(const display::node& container, vec2 offset) {
    // A copy, because building moves items out of their container.
    for (const auto& child : std::vector(container.children())) {
        // Moves the child into the container's own coordinates: with a group at (100, 50), a child
        // at (20, 10) comes to (120, 60). A shift cannot express a turn, which is why create_group
        // drops rotated groups.
        child->set_position(child->position() + offset);
        blaming(*child, [&] { create_scene_object(child); });
    }
}

void game_scene::create_scene_object(const display::node_ptr& child) {
    const auto clip = std::dynamic_pointer_cast<display::clip>(child);
    if (!clip || clip->class_name().empty()) return drop(*child, "not an instance of a class");
    if (game_utils::has_prefix(clip->class_name(), GROUP_PREFIX)) return create_group(*clip);
    create_item(placed_item::from(clip));
}

// Dropped groups use up no number, and their children are not visited. While the flag is set,
// get_group_id gives builders the current number.
void game_scene::create_group(const display::node& group) {
    if (m_group_processing) return drop(group, "a group inside a group");
    if (group.rotation() != 0) return drop(group, "a rotated group");
    ++m_group_id;
    m_group_processing = true;
    create_items(group, group.position());
    m_group_processing = false;
}

void game_scene::create_item(const placed_item& item) {
    const std::size_t built = m_objects.size();
    // The first matching row wins, so where one prefix begins another, the order of the table
    // decides.
    const auto prefix = std::ranges::find_if(standard_prefixes(), [&](const standard_prefix& row) {
        return game_utils::has_prefix(item.cls, row.prefix);
    });
    if (prefix != standard_prefixes().end()) {
        prefix->build(*this, item);
    } else if (!create_object(item)) {
        return drop(*item.clip, "no kind has this prefix");
    }
    // A builder may succeed without adding to the object list; there is then nothing to check or
    // to name. If it adds several, only the last is looked at.
    if (m_objects.size() == built) return;
    check_timers(item, *m_objects.back());
    m_origins[m_objects.back().get()] = {item.cls, item.props};
}

const item_origin* game_scene::origin_of(const base_object& object) const {
    const auto found = m_origins.find(&object);
    return found == m_origins.end() ? nullptr : &found->second;
}

// This only tells the author; the object stays in the level.
void game_scene::check_timers(const placed_item& item, const base_object& object) {
    const auto* active = dynamic_cast<const base_active_object*>(&object);
    if (!active || !active->keeps_time()) return;
    const bool updated = std::ranges::any_of(
        m_updateable_phys_objs, [&](const auto& entry) { return entry.get() == &object; });
    if (!updated) {
        report_dropped({item.cls, item.props,
                        R"(its "delay", "work" and "auto" do nothing off the update list)"});
    }
}

void game_scene::drop(const display::node& item, std::string reason) {
    report_dropped({item.class_name(), item.name(), std::move(reason)});
}

animation_ptr game_scene::extract_object_data(display::clip& item) {
    auto copy = rastr_clips_pool::get_instance()->get_copy_from_pool(item.class_name());
    // Done before the item is rewound to frame 1, so the copy takes its data from the item as
    // authored. The item is stilled even when the pool has no copy.
    if (copy) game_utils::copy_clip_data(item, *copy);
    item.set_pointer_input(false);
    item.goto_and_stop(1);
    return copy;
}

void game_scene::index_objects() {
    m_objects.clear();
    for (const auto& child : m_scene_root->children()) {
        if (auto object = std::dynamic_pointer_cast<base_object>(child)) {
            m_objects.push_back(object);
        }
    }
}

}  // namespace korvath

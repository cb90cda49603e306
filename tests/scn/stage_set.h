/*
 * Builds a small level out of SVG text and records what happens in it. The free functions write
 * the markup, stage_set appends a fixed library of classes to it, and the shell is started with
 * the result. The scene then loads "test_level", and its create_object() picks the C++ type by the
 * start of the class name. Hooks and probes write lines to one log, which news() empties and
 * watch() sorts by frame. A test acts through send() or act() and then reads that log.
 */
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/display_utils.h"
#include "scn/effects.h"
#include "scn/game_scene.h"
#include "scn/hints.h"
#include "scn/interactive_decor.h"
#include "scn/obstacles.h"
#include "scn/phys_destructible_object.h"
#include "support/shell.h"

namespace test {

using namespace korvath;
using namespace korvath::scene_consts;
using lines = std::vector<std::string>;

/// Places a class in a level.
inline std::string put(const std::string& cls, const std::string& props = "", int x = 0, int y = 0,
                       const std::string& transform = "") {
    return "<use xlink:href='#" + cls + "' inkscape:label='" + props + "' transform='translate(" +
           std::to_string(x) + " " + std::to_string(y) + ") " + transform + "'/>";
}

// The id is what put() links to, so a class and its placements have to use the same name.
inline std::string define(const std::string& cls, const std::string& content, int frames = 1) {
    return "<g id='" + cls + "' data-frames='" + std::to_string(frames) + "'>" + content + "</g>";
}

/// A labelled rectangle around (x, y).
inline std::string box(const std::string& name, int width, int height, int x = 0, int y = 0) {
    // The halves are whole numbers: a 2000 by 20 box starts at (-1000, -10), but a 9 by 9 one
    // starts at (-4, -4) and so lies half a unit off its centre.
    return "<rect inkscape:label='" + name + "' x='" + std::to_string(x - width / 2) + "' y='" +
           std::to_string(y - height / 2) + "' width='" + std::to_string(width) + "' height='" +
           std::to_string(height) + "'/>";
}

/// A scene with the hooks of a level controller, which writes down what happens.
class test_scene final : public game_scene {
public:
    explicit test_scene(physics::world& space) : game_scene(space, {"round_button"}) {
        // The name has to match both the "fxpuff" class in the library and the end of the
        // "struct_fx_fxpuff" property on the wall in DS_wall.
        get_effects().add_effect(std::make_shared<game_graphics_fx>("fxpuff", 2), "fxpuff");
    }

    using game_scene::create_level_data;
    using game_scene::freeze_scene;
    using game_scene::simulate_world;
    using game_scene::start_level;

    void note(const std::string& what) { m_log.push_back(what); }
    /// What happened since the last call.
    lines news() { return std::exchange(m_log, {}); }

private:
    /// A kinematic body that notes its messages under the value of its key "tag".
    struct probe final : phys_object {
        probe(const placed_item& item, test_scene& owner)
            : phys_object(item.with_property("kinem"), body_kinds::DYNAMIC), scene(owner) {
            // Takes the single character after the key, so "tagA" makes the lines read "A on" or
            // "A 3". Without the key the prefix stays empty.
            const auto key = item.props.find("tag");
            if (key != std::string::npos) tag = item.props.substr(key + 3, 1) + " ";
        }

        void activate(bool flag, base_object*) override { scene.note(tag + (flag ? "on" : "off")); }
        // The note is written before the answer, so whatever the answer sets off is logged after
        // it.
        void set_action(int action, int) override {
            scene.note(tag + std::to_string(action));
            answer_at_once(action);
        }

        test_scene& scene;
        std::string tag;
    };

    // Gives true so that create_object() can return the call directly. The arguments go on as
    // lvalues, so the item is never moved from.
    template <class T, class... Args>
    bool build(Args&&... args) {
        // Probes are listed as updated, and the objects of the game's own types as passive.
        add_object(std::make_shared<T>(args...),
                   std::is_same_v<T, probe> ? listing::updated : listing::passive);
        return true;
    }

    // No prefix here is the start of another, so the order of the tests doesn't matter. False
    // tells the caller that nothing was built for this class.
    bool create_object(const placed_item& item) override {
        const auto is = [&](std::string_view prefix) { return item.cls.starts_with(prefix); };
        if (is("probe")) return build<probe>(item, *this);
        if (is("MD")) return build<phys_destructible_object>(item, body_kinds::MECHANISM);
        if (is("MO")) return build<phys_moving_object>(item, common::CONST_SND_OBSTACLE_MOVING);
        if (is("FB")) return build<phys_falling_block>(item);
        if (is("IDW")) return build<base_interactive_decor>(item);
        if (is("IDH")) return build<interactive_decor_hint>(item);
        if (is("IDS")) return build<interactive_decor_simple>(item);
        if (is("IDL")) return build<interactive_decor_lighting>(item);
        if (is("IDB")) return build<interactive_decor_flock>(item);
        if (is("IDF")) return build<interactive_decor_fire_shatter>(item);
        return false;
    }

    void action_level_completed() override { note("completed"); }
    void action_level_failed() override { note("failed"); }
    // The first word tells the help hooks apart and the number is the id of the help: "hold 3",
    // "free 3", "done 3".
    void pre_show_help(help_object& help) override {
        note("hold " + std::to_string(help.get_id()));
    }
    void post_show_help(help_object& help) override {
        note("free " + std::to_string(help.get_id()));
    }
    void help_completed(help_object& help) override {
        note("done " + std::to_string(help.get_id()));
    }

    lines m_log;
};

/// A small library with one class of every kind, a world and a scene that steps on every frame.
class stage_set : public shell {
public:
    /// Builds and resets the level made of `items`; `classes` are further definitions.
    explicit stage_set(const std::string& items, const std::string& classes = "")
        : shell(options(classes + define("test_level", items))) {
        root->add_child(scene);
        m_on_frame.listen(stage->on_frame);
        load();
    }

    // Members are destroyed only after this body, so the scene is taken down and off the stage
    // while the world it refers to still exists.
    ~stage_set() {
        scene->destroy();
        scene->detach();
    }

    // Also serves to change levels within a test: the scene is finalized before new level data
    // goes in, on the first load as well.
    void load(std::string_view level = "test_level") {
        scene->finalize();
        scene->create_level_data(*game_utils::create_sprite(level));
        replay();
    }

    void replay() {
        scene->reset();
        // Drops what loading and resetting have logged, so that a test reads only what it causes
        // itself.
        news();
    }

    template <class T = base_phys_object>
    T& object(int id) {
        // A wrong id ends the test with a message that names it, in place of a null dereference.
        auto* found = scene->find_object<T>(id);
        if (!found) throw std::logic_error("no such object: " + std::to_string(id));
        return *found;
    }

    void send(int id, bool flag = true) { scene->activate_targets(flag, scene.get(), id); }
    void act(int id, int action, int value = NO_VALUE) {
        scene->set_target_action(id, action, value);
    }
    lines news() { return scene->news(); }

    /// The news of that many frames, each line after the number of its frame.
    lines watch(int frames) {
        // Frames count from 1, so a line noted in the second frame reads "2: A on". The log isn't
        // emptied first: what was noted between the last news() and this call is counted to frame
        // 1.
        lines seen;
        for (int frame = 1; frame <= frames; ++frame) {
            run();
            for (const auto& line : news()) seen.push_back(std::to_string(frame) + ": " + line);
        }
        return seen;
    }

    // Declared before the scene, which keeps a reference to it, so it is built first and destroyed
    // last.
    physics::world world{{0, 1000}};
    std::shared_ptr<test_scene> scene = std::make_shared<test_scene>(world);

private:
    // Static because it runs to make the argument of the base class, before any member exists. The
    // text is taken by value and grows with each class.
    static shell_options options(std::string svg) {
        shell_options result{.pool_all_clips = false};
        // Defines a class and lists it for the pool in one step. As pool_all_clips is off, classes
        // added by define() alone are not listed.
        const auto pool = [&](const std::string& cls, const std::string& content, int frames = 1) {
            svg += define(cls, content, frames);
            result.pooled.push_back(cls);
        };
        const std::string dot = "<circle r='10'/>";
        const std::string crate = box("box_wood", 20, 20);

        for (const char* cls : {"probe", "ST_block", "DN_crate", "MO_lift", "shard"}) {
            pool(cls, crate);
        }
        for (const char* cls : {"round_button", "pose", "img_fire_shutter"}) pool(cls, dot);
        for (const char* cls : {"BD_torch", "FD_torch", "IDL_bolt", "IDF_blast", "gesture"}) {
            pool(cls, dot, 6);
        }
        pool("ST_floor", box("box", 2000, 20));
        pool("FB_slab", box("box", 100, 20));
        // Four shapes of different label, size and place. The first spans (10, 0) to (50, 10),
        // well off the origin, and "ornament" is the one label that begins with neither "box" nor
        // "sphere".
        pool("DN_odd", box("box_wood_hide", 40, 10, 30, 5) + box("sphere_ice", 20, 30) +
                           box("box_wood_steel", 2, 2) + box("ornament", 9, 9));
        // Three small "fx" marks share one label and lie inside the 20 by 20 crate, at (-5, 0),
        // (0, 5) and (5, 0).
        pool("wall",
             crate + box("fx", 2, 2, -5, 0) + box("fx", 2, 2, 0, 5) + box("fx", 2, 2, 5, 0));

        for (const char* cls :
             {"MCL_", "MCR_", "LEV_", "JP_", "JL_", "PT_", "T_", "HLP_plain", "IDH_sign"}) {
            svg += define(cls, dot);
        }
        for (const char* cls : {"fxpuff", "IDW_arch", "IDB_bats", "BCK_flag"}) {
            svg += define(cls, dot, 4);
        }
        // Two frames of its own around a nested clip of six, which is labelled "anm".
        svg += define("IDS_lamp",
                      dot + "<use xlink:href='#gesture' inkscape:label='anm' data-show='2'/>", 2);
        svg += define("HLP_closable", dot + box("close", 20, 20, 50, 0));
        // Two shards, 30 to either side of the origin, used by both classes below. Only the right
        // one carries a property.
        const std::string debris = "<g inkscape:label='debris'>" + put("shard", "", -30, 0) +
                                   put("shard", "ffactor50", 30, 0) + "</g>";
        svg += define("DS_wall", put("wall", "struct_fx_fxpuff") + debris);
        // One clip for each label: "idle", "move" and "prepare" are still poses, while "action" is
        // the six-frame gesture.
        svg += define("MD_ram", put("shard", "struct") + put("pose", "idle") + put("pose", "move") +
                                    put("pose", "prepare") + put("gesture", "action") + debris);
        // Stored last, since the text is complete only after every define() and pool() above.
        result.svg = svg;
        return result;
    }

    // Declared last and so destroyed first, while the scene that it calls is still there.
    handler<> m_on_frame{[this] { scene->simulate_world(); }};
};

}  // namespace test

#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "flow/contact_listeners.h"
#include "items/viewport.h"
#include "player/level_services.h"
#include "player/phys_player.h"
#include "scn/game_camera.h"
#include "scn/game_scene.h"
#include "support/shell.h"

namespace test {

/// One child of a level.
struct piece {
    std::string cls;
    korvath::vec2 at = {};
    std::string label = {};
    korvath::vec2 scale = {1, 1};
    double rotation = 0;
};
using pieces = std::vector<piece>;

/// The top of the ground in most tests.
inline constexpr double FLOOR = 400;

/// A "_zone" class stretched over the rectangle.
piece zone(std::string cls, korvath::rect area, std::string label = {}, double rotation = 0);
/// A zone that reaches 120 up from the floor.
piece stretch(std::string cls, double left, double right, std::string label = {},
              double rotation = 0);
piece ground(double left, double right, double top = FLOOR);
/// Standing at x.
piece knight_at(double x, double top = FLOOR, bool on_horse = false);

/// A level with the game's objects, camera and physics, but no HUD, windows or progress.
class bare_level final : public korvath::game_scene, public korvath::level_services {
public:
    enum class outcome { playing, completed, failed };

    explicit bare_level(korvath::physics::world& space);

    void load(korvath::display::node& container);
    void reset() override;
    void finalize() override;
    using game_scene::freeze_scene;

    bool game_state() const override { return result == outcome::playing; }
    void dec_health(double percent) override;
    void set_level_direction(double direction) override { m_direction = direction; }
    double get_level_direction() const override { return m_direction; }
    void show_get_ready_msg(bool on) override { get_ready = on; }
    void start_diamond_flying(korvath::vec2 from) override { gems.push_back(from); }
    void zombie_killed() override { ++zombies; }
    void knight_died() override { ++deaths; }

    outcome result = outcome::playing;
    double health = 100;
    bool get_ready = false;
    std::vector<korvath::vec2> gems;
    int zombies = 0;
    int deaths = 0;

private:
    bool create_object(const korvath::placed_item& item) override;
    void prepare_scene(korvath::display::node& root) override;
    void action_level_completed() override { finish(outcome::completed); }
    void action_level_failed() override { finish(outcome::failed); }
    void finish(outcome how);
    void event_update();

    std::shared_ptr<korvath::game_camera> m_camera;
    korvath::viewport m_viewport;
    std::optional<korvath::contact_listeners> m_contacts;
    korvath::handler<> m_on_frame{this, &bare_level::event_update};
    double m_direction = 0;
};

/// Plays small levels by taps.
class playground : public shell {
public:
    explicit playground(const shell_options& options = {});
    ~playground();

    /// Builds the level in place of the last one; the knight waits for his first tap.
    void load(const pieces& content);
    /// The same, and sets him running.
    void start(const pieces& content);
    /// The same, from x 100 along a floor that runs under it all.
    void run_on_flat(pieces content = {}, bool on_horse = false);
    void replay();

    void tap() { press(korvath::display::key::space); }
    using shell::run_until;
    using shell::tap;
    int run_until(korvath::state_id slot, int limit = 400);
    /// Until he has passed x the way he faces.
    int run_to(double x);
    void tap_at(double x);

    korvath::phys_player& knight() const { return *korvath::phys_player::get_instance(); }
    korvath::vec2 pos() const { return knight().get_body_pos(); }
    bool in_state(korvath::state_id slot) const;
    /// The states that he was seen in after each frame, such as "run jump fall run".
    const std::string& story() const { return m_story; }
    template <class T = korvath::base_object>
    T& object(int id) const {
        return dynamic_cast<T&>(*level->get_object_by_id(id));
    }

    korvath::physics::world space{{0, 1000}};
    std::shared_ptr<bare_level> level = std::make_shared<bare_level>(space);

private:
    void note_state();

    std::string m_story;
    std::string_view m_last_state;
    korvath::handler<> m_on_frame{this, &playground::note_state};
};

}  // namespace test

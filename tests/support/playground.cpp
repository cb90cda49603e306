/*
 * Builds small levels from a list of pieces and plays them frame by frame. playground::load()
 * turns the pieces into clips in one container, and bare_level makes its scene from that. Two
 * handlers then listen to the stage's frames: the level's moves camera, layers and physics, and
 * the playground's notes the knight's state. A reload stops both before it tears the old level
 * down.
 */
#include "support/playground.h"

#include "app/consts.h"
#include "flow/object_factory.h"
#include "player/player_state.h"

namespace test {

using namespace korvath;
using namespace korvath::common;

// The piece is placed by its centre, and 100 units count as scale 1: an area of 250 by 120 gives a
// scale of 2.5 by 1.2.
piece zone(std::string cls, rect area, std::string label, double rotation) {
    return {cls, area.center(), label, vec2{area.width, area.height} / 100, rotation};
}

piece stretch(std::string cls, double left, double right, std::string label, double rotation) {
    return zone(cls, {left, FLOOR - 120, right - left, 120}, label, rotation);
}

piece ground(double left, double right, double top) {
    return zone("ST_zone", rect::between({left, top}, {right, 560}));
}

piece knight_at(double x, double top, bool on_horse) {
    return {on_horse ? "PL_knight_horse" : "PL_knight", {x, top - 12}};
}

bare_level::bare_level(physics::world& space)
    : game_scene(space, {}),
      m_camera(std::make_shared<game_camera>(vec2{640, 480}, CONST_CAMERA_ELASTICITY,
                                             CONST_CAMERA_MAX_DIST, vec2{CONST_CAMERA_OFFSET, 0})),
      m_viewport(space, {840, 580}) {
    m_camera->set_active_area({0, 0, 6400, 480});
}

void bare_level::load(display::node& container) {
    create_level_data(container);
    m_contacts.emplace(get_space());
    m_on_frame.listen(display::stage::get_instance()->on_frame);
}

// The outcome, health and gems are set after the scene's own reset, so whatever that reports
// through level_services is overwritten. zombies and deaths are not touched, and add up over
// replays.
void bare_level::reset() {
    m_viewport.enable(true);
    game_scene::reset();
    m_camera->update(1);
    result = outcome::playing;
    health = 100;
    get_ready = true;
    gems.clear();
}

// playground::load() calls this before the first level too, so each step has to work with nothing
// loaded. Frames stop first, so that no update meets a scene half taken down.
void bare_level::finalize() {
    m_on_frame.stop();
    m_contacts.reset();
    m_viewport.enable(false);
    m_camera->set_target(nullptr);
    game_scene::finalize();
}

// Clamping makes the exact comparison with 0 work: 30 less 50 gives 0 and pushes the dying state.
// Further hits return early, so it is not pushed again.
void bare_level::dec_health(double percent) {
    if (!game_state() || health <= 0) return;
    health = std::max(health - percent, 0.0);
    if (health == 0) phys_player::get_instance()->push_state(phys_player::STATE_DYING);
}

bool bare_level::create_object(const placed_item& item) {
    return object_factory::create_object(*this, item);
}

void bare_level::prepare_scene(display::node& root) {
    object_factory::top_up_gems(root);
    object_factory::arrange_layers(root);
}

// The first outcome stands, as a later one finds game_state() false.
void bare_level::finish(outcome how) {
    if (!game_state()) return;
    result = how;
    freeze_scene(true);
}

void bare_level::event_update() {
    m_camera->update(FRAME_TIME);
    m_viewport.update(get_scene_root());
    get_background_root().set_position(get_scene_root().position());
    get_foreground_root().set_position(get_scene_root().position());
    simulate_world();
}

playground::playground(const shell_options& options) : shell(options) {
    root->add_child(level);
}

playground::~playground() {
    level->finalize();
    level->destroy();
    level->detach();
}

void playground::load(const pieces& content) {
    m_on_frame.stop();
    level->finalize();
    const auto container = std::make_shared<display::node>();
    for (const piece& each : content) {
        const display::clip_ptr placed = library.create(each.cls);
        placed->set_name(each.label);
        placed->set_placement({each.at, each.scale, each.rotation});
        container->add_child(placed);
    }
    level->load(*container);
    replay();
    // Listening last registers this handler behind the level's own, which level->load() has just
    // started again.
    m_on_frame.listen(stage->on_frame);
}

void playground::start(const pieces& content) {
    load(content);
    tap();
}

void playground::run_on_flat(pieces content, bool on_horse) {
    content.push_back(ground(0, 4000));
    content.push_back(knight_at(100, FLOOR, on_horse));
    start(content);
}

void playground::replay() {
    level->reset();
    m_story.clear();
    m_last_state = {};
}

int playground::run_until(state_id slot, int limit) {
    return run_until([&] { return in_state(slot); }, limit);
}

// The product turns the comparison round with the direction: for x 300 and direction -1, a knight
// at 310 gives -10 and runs on, and at 290 he gives 10 and stops.
int playground::run_to(double x) {
    return run_until([&] { return (pos().x - x) * knight().get_move_dir() >= 0; });
}

void playground::tap_at(double x) {
    run_to(x);
    tap();
}

bool playground::in_state(state_id slot) const {
    return knight().get_active_state() == &knight().get_state(slot);
}

// exchange() stores the new name and returns the old one, so a state held for many frames is
// written once: run, run, jump becomes "run jump".
void playground::note_state() {
    if (!phys_player::get_instance()) return;
    const std::string_view name = knight().get_active_state()->traits().name;
    if (name == std::exchange(m_last_state, name)) return;
    m_story += (m_story.empty() ? "" : " ") + std::string(name);
}

}  // namespace test

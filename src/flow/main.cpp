/*
 * Runs the application from start to end. The constructor only subscribes to the host and the
 * stage; the first resize builds the physics world, the menu and the iris under a root fitted to
 * the screen, then starts the menu. Closing, by call or by destructor, goes through one teardown,
 * which may run twice.
 */
#include "flow/main.h"

#include <utility>

#include "app/device_services.h"
#include "app/random_table.h"
#include "app/screen.h"
#include "flow/game_menu.h"
#include "platform/display/stage.h"
#include "platform/host/lifecycle.h"
#include "platform/physics/world.h"
#include "ui/iris.h"

namespace korvath {
namespace {

constexpr vec2 GRAVITY{0, 1000};

}  // namespace

Main::Main() : m_services(std::make_unique<device_services>()) {
    auto& stage = *display::stage::get_instance();
    auto& lifecycle = *host::lifecycle::get_instance();
    lifecycle.set_keep_awake(true);
    m_on_close_request.listen(lifecycle.on_close_request);
    m_on_key_down.listen(stage.on_key_down);
    m_on_resize.listen(stage.on_resize);
}

Main::~Main() {
    shut_down();
}

void Main::destroy() {
    shut_down();
    host::lifecycle::get_instance()->exit();
}

void Main::event_first_resize() {
    m_on_resize.stop();
    auto& stage = *display::stage::get_instance();
    const auto root = std::make_shared<display::node>();
    stage.add_child(root);
    root->add_child(self());
    common::fit_screen(stage.screen_size(), *root);

    // The menu takes a reference to the world, so the world must be built first and outlive it.
    m_space = std::make_unique<physics::world>(GRAVITY);
    m_menu = std::make_shared<game_menu>(*m_space);
    add_child(m_menu);
    m_random_table = std::make_unique<random_table>();
    m_iris = std::make_unique<iris>(*this);
    m_services->ads_init();
    m_services->usage_stats_init();
    m_menu->start();
}

void Main::event_key_down(display::key pressed) {
    if (pressed != display::key::back) return;
    // Back on the main screen destroys the menu under its own call.
    if (const auto menu = m_menu) menu->handle_back_btn();
}

// `destroy` and then the destructor can both come here; the second time the pointers are already
// null. `m_space` stays, as the menu was built on it and closes here.
void Main::shut_down() {
    m_on_resize.stop();
    m_services.reset();
    m_iris.reset();  // First, since a transition under way would call back into the menu.
    if (const auto menu = std::exchange(m_menu, nullptr)) menu->destroy();
    detach();
}

}  // namespace korvath

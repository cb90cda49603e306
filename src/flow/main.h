#pragma once

#include <memory>

#include "platform/base/singleton.h"
#include "platform/display/node.h"

namespace korvath {

class device_services;
class game_menu;
class iris;
class random_table;

namespace physics {
class world;
}

/// The application, for a host to launch. All that the game shows lies inside it, in the logical
/// frame's coordinates, so that the iris covers everything.
class Main final : public display::node, public singleton<Main> {
public:
    /// The game starts at the stage's next resize; later ones change nothing.
    Main();
    ~Main() override;

    /// Ends the application. It may be called from inside the menu's own handlers.
    void destroy();

private:
    void event_first_resize();
    void event_key_down(display::key pressed);
    void shut_down();

    std::unique_ptr<device_services> m_services;
    std::unique_ptr<physics::world> m_space;
    std::unique_ptr<random_table> m_random_table;
    std::shared_ptr<game_menu> m_menu;
    std::unique_ptr<iris> m_iris;
    handler<> m_on_resize{this, &Main::event_first_resize};
    handler<display::key> m_on_key_down{this, &Main::event_key_down};
    handler<> m_on_close_request{this, &Main::destroy};
};

}  // namespace korvath

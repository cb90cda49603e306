#pragma once

#include <array>

#include "platform/physics/world.h"

namespace korvath {

/// While it exists, sensors and items are started when the knight's wheel enters or leaves them.
class contact_listeners {
public:
    explicit contact_listeners(physics::world& space);

private:
    std::array<physics::listener, 5> m_listeners;
};

}  // namespace korvath

#pragma once

#include <memory>
#include <vector>

#include "app/consts.h"
#include "platform/base/singleton.h"
#include "platform/display/node.h"

namespace korvath {

class achievement;
class achievement_desc_tweening;
class achievement_tweening;

/// Counts the player's deeds, pops up what they unlock, and fills the menu's screen with the tiles.
class achievements_manager : public singleton<achievements_manager> {
public:
    /// Filled column by column; `origin` is where the first tile stands.
    struct grid {
        vec2 origin;
        int rows = 1;
        vec2 gap;
    };

    /// Takes the description panel "desc_back" from `screen`. The pop-ups show on top of
    /// `pop_up_home`, which outlives the manager.
    achievements_manager(display::node& screen, display::node& pop_up_home);

    /// Counts one step on each locked achievement that listens to the flag.
    void check(common::progress_flag flag);
    /// Puts all the tiles into the container, up to date.
    void show(display::node& container, const grid& layout);
    /// Drops the pop-up that shows and those that wait.
    void hide_achievements();
    /// For after the save data was cleared.
    void reset();
    void destroy();

private:
    std::shared_ptr<achievement_desc_tweening> m_desc_tweener;
    std::shared_ptr<achievement_tweening> m_ach_tweening;
    std::vector<std::shared_ptr<achievement>> m_achs_arr;
};

}  // namespace korvath

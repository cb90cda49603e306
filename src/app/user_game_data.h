#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/base/singleton.h"

namespace korvath {

namespace store {
class table;
}

/// The player's progress. Levels and achievements are counted from 0.
class user_game_data : public singleton<user_game_data> {
public:
    /// The rank of a level that is open but was never completed.
    static constexpr int CONST_RANK_NOT_COMPLETED = -1;

    static constexpr std::string_view STORE_NAME = "korvath";

    explicit user_game_data(std::string_view store_name);

    /// Unlocks it as never completed. One that is unlocked already keeps its rank.
    void open_level(int level);
    void unlock_level(int level);
    bool is_unlocked_level(int level) const;
    void set_level_rank(int level, int rank);
    /// From -1 to 3, whatever is stored; 0 when nothing is.
    int get_level_rank(int level) const;

    void unlock_achievement(int achievement);
    bool is_unlocked_achievement(int achievement) const;
    void set_achievement_count(int achievement, int count);
    /// Never negative.
    int get_achievement_count(int achievement) const;

    void set_data(std::string_view key, std::string_view value);
    std::optional<std::string> get_data(std::string_view key) const;

    /// Forgets everything.
    void reset();
    /// Returns when all is on the disk.
    void destroy();

private:
    store::table& m_shared_obj;
};

namespace game_utils {
bool is_unlocked_level(int level);
}

namespace common {
using game_utils::is_unlocked_level;
}

}  // namespace korvath

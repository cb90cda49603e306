/*
 * Keeps the player's progress as text in a key-value store, under keys built from level and
 * achievement numbers. Setters write through `set_data`; getters read through `get_data`, and
 * stored numbers also pass `read_between`, so a damaged entry cannot bring in a value outside its
 * range. A status other than the exact unlocked word, or none, counts as locked.
 */
#include "app/user_game_data.h"

#include <algorithm>
#include <charconv>
#include <limits>

#include "app/consts.h"
#include "platform/store/store.h"

namespace korvath {
namespace {

constexpr std::string_view UNLOCKED = "unlocked";

std::string status_key(int level) {
    return "l" + std::to_string(level) + "status";
}

std::string rank_key(int level) {
    return "l" + std::to_string(level) + "rank";
}

// Shares the "l" with the level keys; only the ending keeps achievement 3 ("l3ach") apart from
// level 3 ("l3status").
std::string achievement_key(int achievement) {
    return "l" + std::to_string(achievement) + "ach";
}

std::string count_key(int achievement) {
    return "ap" + std::to_string(achievement);
}

/// The file is open to the player, so anything may stand there. What is not a number reads as 0.
int read_between(const std::optional<std::string>& text, int lowest, int highest) {
    if (!text) return 0;
    int value = 0;
    const char* const last = text->data() + text->size();
    const auto [end, error] = std::from_chars(text->data(), last, value);
    // Trailing characters spoil the number: "2x" gives 0. Empty text passes, as nothing is left
    // over, and goes on with the initial 0.
    if (end != last) return 0;
    // On overflow `from_chars` leaves `value` at 0, so the sign has to pick the limit: a rank
    // stored as "99999999999" reads as the highest rank.
    if (error == std::errc::result_out_of_range) return text->starts_with('-') ? lowest : highest;
    return std::clamp(value, lowest, highest);
}

}  // namespace

user_game_data::user_game_data(std::string_view store_name)
    : m_shared_obj(store::storage::get_instance()->open(store_name)) {}

void user_game_data::open_level(int level) {
    // Without this return, opening a level again would overwrite the rank already earned there.
    if (is_unlocked_level(level)) return;
    unlock_level(level);
    set_level_rank(level, CONST_RANK_NOT_COMPLETED);
}

void user_game_data::unlock_level(int level) {
    set_data(status_key(level), UNLOCKED);
}

bool user_game_data::is_unlocked_level(int level) const {
    return get_data(status_key(level)) == UNLOCKED;
}

void user_game_data::set_level_rank(int level, int rank) {
    set_data(rank_key(level), std::to_string(rank));
}

int user_game_data::get_level_rank(int level) const {
    return read_between(get_data(rank_key(level)), CONST_RANK_NOT_COMPLETED,
                        common::CONST_MAX_LEVEL_RANK);
}

void user_game_data::unlock_achievement(int achievement) {
    set_data(achievement_key(achievement), UNLOCKED);
}

bool user_game_data::is_unlocked_achievement(int achievement) const {
    return get_data(achievement_key(achievement)) == UNLOCKED;
}

void user_game_data::set_achievement_count(int achievement, int count) {
    set_data(count_key(achievement), std::to_string(count));
}

int user_game_data::get_achievement_count(int achievement) const {
    // One more can always be counted.
    return read_between(get_data(count_key(achievement)), 0, std::numeric_limits<int>::max() - 1);
}

void user_game_data::set_data(std::string_view key, std::string_view value) {
    m_shared_obj.set(key, value);
}

std::optional<std::string> user_game_data::get_data(std::string_view key) const {
    return m_shared_obj.get(key);
}

void user_game_data::reset() {
    // Levels, ranks, achievements and their counts all go together, since they live in the same
    // store object.
    m_shared_obj.clear();
}

void user_game_data::destroy() {
    // Flushes the storage while this instance still exists, then gives the instance up.
    store::storage::get_instance()->flush();
    release_instance();
}

bool game_utils::is_unlocked_level(int level) {
    return user_game_data::get_instance()->is_unlocked_level(level);
}

}  // namespace korvath

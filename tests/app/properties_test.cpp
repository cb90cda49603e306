/*
 * Checks how numbers are read out of object names such as "id12_delay2", where a value directly
 * follows its key. A name that yields no number gives the caller's default.
 */
#include "app/properties.h"

#include <gtest/gtest.h>

namespace korvath::game_utils {
namespace {

TEST(properties, a_value_is_read_after_the_first_occurrence_of_its_key) {
    // No case holds 99, so that result can only be the default. In "idist20_id5" the first "id" is
    // followed by "ist20", and the search does not go on to the later "id5".
    constexpr double NONE = 99;
    const struct {
        std::string_view name, key;
        double value;
    } cases[] = {
        {"id12_delay2", "id", 12},
        {"id12_delay2", "delay", 2},
        {"id12_delay2", "loop", NONE},
        {"idist20_id5", "id", NONE},
        {"id5_idist20", "id", 5},
        {"targetb7_target5", "target", NONE},
        {"target5_targetb7", "targetb", 7},
        {"abc_id", "id", NONE},
        {"id_5", "id", NONE},
        {"ID5", "id", NONE},
        {"delay0", "delay", 0},
        {"delay-1", "delay", NONE},
        {"delay+.5", "delay", 0.5},
        {"delay1.5e1", "delay", 15},
        {"mask0x1F", "mask", 31},
        {"mask0x", "mask", NONE},
        {"mdir1x", "mdir", NONE},
        {"mdirinf", "mdir", NONE},
        {"mdir--1", "mdir", NONE},
    };
    for (const auto& [name, key, value] : cases) {
        EXPECT_EQ(get_property(name, key, NONE), value) << name << " " << key;
    }
}

// The fraction is dropped, and larger values wrap at 2^32: 0xFFFFFFFE reads as -2, and 4294967299
// - 4294967296 leaves 3.
TEST(properties, whole_numbers_are_cut_and_wrap) {
    EXPECT_EQ(get_property_int("delay1.9", "delay", -1), 1);
    EXPECT_EQ(get_property_int("delay", "delay", -1), -1);
    EXPECT_EQ(get_property_int("mask0xFFFFFFFE", "mask", 0), -2);
    EXPECT_EQ(get_property_uint("mask4294967299", "mask", 0), 3u);
}

}  // namespace
}  // namespace korvath::game_utils

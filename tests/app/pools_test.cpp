/*
 * Checks two stores of reusable objects and a quadratic curve. Both stores hand back whatever was
 * returned last and give null once they have nothing to offer. One is full from its construction
 * and has a fixed size, while the other starts empty and keeps objects apart by class name.
 */
#include "app/pools.h"

#include <gtest/gtest.h>

#include "app/bezier3P.h"

namespace korvath {
namespace {

TEST(Pool, never_grows_and_reuses_what_came_back_last) {
    Pool<int> pool(2);
    // A new pool is already full, so an object from outside is refused. Taking it would push the
    // pool past its size of 2.
    EXPECT_FALSE(pool.deallocate(std::make_shared<int>()));
    const auto first = pool.allocate();
    const auto second = pool.allocate();
    EXPECT_NE(first, second);
    EXPECT_EQ(pool.allocate(), nullptr);

    pool.deallocate(first);
    EXPECT_EQ(pool.allocate(), first);
    pool.deallocate(first);
    pool.deallocate(second);
    EXPECT_EQ(pool.allocate(), second);
    EXPECT_EQ(pool.allocate(), first);
}

struct named {
    std::string name;
    const std::string& class_name() const { return name; }
};

TEST(object_pool, gives_back_the_last_one_in_under_the_class_it_was_filed_under) {
    object_pool<named> pool;
    const auto a = std::make_shared<named>(named{"knob"});
    const auto b = std::make_shared<named>(named{"knob"});
    pool.set_object(a);
    pool.set_object(b, "knob");
    pool.set_object(std::make_shared<named>(named{"board"}));
    EXPECT_EQ(pool.get_object("knob"), b);
    EXPECT_EQ(pool.get_object("knob"), a);
    EXPECT_EQ(pool.get_object("knob"), nullptr);
    // A mere prefix of a filed class finds nothing, and asking does not disturb the board still
    // inside.
    EXPECT_EQ(pool.get_object("kno"), nullptr);
    EXPECT_EQ(pool.idle_count(), 1u);
}

TEST(bezier3P, runs_from_the_start_toward_the_control_point_to_the_end) {
    const bezier3P arch({0, 0}, {50, 100}, {100, 0});
    EXPECT_EQ(arch.get_pos(0), (vec2{0, 0}));
    EXPECT_EQ(arch.get_pos(0.5), (vec2{50, 50}));
    EXPECT_EQ(arch.get_pos(1), (vec2{100, 0}));
    // At t = 2 the weights are 1, -4 and 4, so x = -4 * 50 + 4 * 100 = 200 and y = -4 * 100 =
    // -400.
    EXPECT_EQ(arch.get_pos(2), (vec2{200, -400})) << "it is not clamped";
    EXPECT_EQ(arch.get_tangent(0), (vec2{100, 200}));
    EXPECT_EQ(arch.get_tangent(1), (vec2{100, -200}));
}

}  // namespace
}  // namespace korvath

#include "app/pools.h"

#include <gtest/gtest.h>

namespace korvath {
namespace {

TEST(Pool, never_grows_and_reuses_what_came_back_last) {
    Pool<int> pool(2);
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

}  // namespace
}  // namespace korvath

#pragma once

#include <array>
#include <cstddef>

#include "platform/base/singleton.h"

namespace korvath {

/// A hundred random numbers, drawn once for the run and handed out in a cycle.
class random_table : public singleton<random_table> {
public:
    static constexpr std::size_t CONST_RND_ARRAY_SIZE = 100;

    random_table();
    double next();
    /// Draws all the numbers anew, from that source.
    void fill(double (*source)());

private:
    std::array<double, CONST_RND_ARRAY_SIZE> m_rnd_arr;
    std::size_t m_rnd_arr_pos;
};

namespace common {

/// The table's next number, in [0, 1).
double get_random();

}  // namespace common
}  // namespace korvath

/*
 * Serves random numbers from a prefilled array, so the sequence repeats after 100 calls unless
 * `fill` runs again.
 */
#include "app/random_table.h"

#include "platform/base/random.h"

namespace korvath {

random_table::random_table() {
    fill(random::uniform);
}

void random_table::fill(double (*source)()) {
    for (double& entry : m_rnd_arr) entry = source();
    m_rnd_arr_pos = static_cast<std::size_t>(random::uniform() * CONST_RND_ARRAY_SIZE);
}

double random_table::next() {
    // Steps before reading, and wraps from 99 to 0.
    m_rnd_arr_pos = (m_rnd_arr_pos + 1) % CONST_RND_ARRAY_SIZE;
    return m_rnd_arr[m_rnd_arr_pos];
}

double common::get_random() {
    return random_table::get_instance()->next();
}

}  // namespace korvath

/*
 * Launches a shared Main in a window and runs it until run() returns; a standard exception on the
 * way is printed and gives a failing exit code.
 */
#include "flow/main.h"

#include <cstdio>
#include <cstdlib>
#include <random>

#include "app/user_game_data.h"
#include "platform/base/random.h"
#include "platform/host/window_host.h"

int main() {
    using namespace korvath;
    try {
        // Seeding comes before the launch, so the program draws different numbers from run to run.
        random::seed(std::random_device()());
        host::window_host window({.data_folder = host::user_data_folder(),
                                  .first_table = std::string(user_game_data::STORE_NAME)});
        window.launch(std::make_shared<Main>());
        window.run();
        return EXIT_SUCCESS;
    } catch (const std::exception& error) {
        std::fprintf(stderr, "korvath: %s\n", error.what());
        return EXIT_FAILURE;
    }
}

#include "flow/main.h"

#include <cstdio>
#include <cstdlib>
#include <random>

#include "platform/base/random.h"
#include "platform/host/window_host.h"

int main() {
    using namespace korvath;
    try {
        random::seed(std::random_device()());
        host::window_host window({.data_folder = host::user_data_folder()});
        window.launch(std::make_shared<Main>());
        window.run();
        return EXIT_SUCCESS;
    } catch (const std::exception& error) {
        std::fprintf(stderr, "korvath: %s\n", error.what());
        return EXIT_FAILURE;
    }
}

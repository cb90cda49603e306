#pragma once

#include <memory>
#include <string>
#include <vector>

#include "anm/rastr_clips_pool.h"
#include "app/device_services.h"
#include "app/game_time.h"
#include "app/random_table.h"
#include "app/user_game_data.h"
#include "sound/sound_manager.h"
#include "support/bench.h"
#include "ui/font_render.h"
#include "ui/iris.h"

namespace test {

struct shell_options {
    /// Classes of the test's own (`<g id="...">...</g>`), laid over the shipped ones. They may
    /// place any class with `<use xlink:href="#name"/>`.
    std::string svg = {};
    /// Pooled after `ALL_CLIPS`: a class, or a class and its label ("wheel fps20").
    std::vector<std::string> pooled = {};
    bool pool_all_clips = true;
    korvath::vec2 screen = {800, 480};
};

/// All that the game's objects expect around them, but no menu and no level: a fitted stage, the
/// library, a silent mixer, recording services, empty save data, the clock, the clip pool, the
/// sounds, the fonts and the iris. Declare it before whatever uses it.
class shell : public bench {
public:
    explicit shell(const shell_options& options = {});
    ~shell();

    /// The logical frame: add here what is to be shown.
    korvath::display::node_ptr root = std::make_shared<korvath::display::node>();

    korvath::user_game_data save{"korvath"};
    korvath::game_time clock;
    korvath::rastr_clips_pool pool;
    korvath::random_table random_numbers;
    korvath::device_services services;
    std::unique_ptr<korvath::sound_manager> sounds;
    std::unique_ptr<korvath::font_render> fonts;
    std::unique_ptr<korvath::iris> iris;
};

}  // namespace test

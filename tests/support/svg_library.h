#pragma once

#include <string>

#include "platform/display/stage.h"
#include "platform/library/asset_library.h"
#include "support/temp_dir.h"

namespace test {

/// A stage, and a library of nothing but the given definitions. They start on line 2 of "art.svg".
struct svg_library {
    explicit svg_library(const std::string& definitions)
        : library({folder.write("art.svg", "<svg><defs>\n" + definitions + "</defs></svg>")
                       .parent_path()}) {}

    void run(int frames) {
        while (frames-- > 0) stage->advance_frame();
    }

    temp_dir folder;
    std::shared_ptr<korvath::display::stage> stage = std::make_shared<korvath::display::stage>();
    korvath::library::asset_library library;
};

}  // namespace test

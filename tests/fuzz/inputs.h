#pragma once

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "platform/base/error.h"
#include "platform/display/snapshot.h"
#include "platform/display/stage.h"
#include "platform/library/asset_library.h"
#include "platform/store/store.h"
#include "support/temp_dir.h"

// What a fuzzer or a test hands the library and the save reader. Either may refuse the input, the
// library with a `fatal_error` that names the place; anything else that goes wrong escapes.
namespace fuzz {

namespace fs = std::filesystem;

/// Where an input is read from unless the caller names a folder: one of this process's own,
/// removed at exit. Point TMPDIR at a folder in memory for speed.
inline const fs::path& own_scratch() {
    static const test::temp_dir folder;
    return folder.path();
}

/// The folder, made if need be, without what the last input left in it.
inline const fs::path& emptied(const fs::path& folder) {
    fs::create_directories(folder);
    for (const auto& entry : fs::directory_iterator(folder)) fs::remove_all(entry);
    return folder;
}

inline void write(const fs::path& path, std::string_view content) {
    std::ofstream(path, std::ios::binary).write(content.data(), std::ssize(content));
}

/// Reads the file as a library, makes every class, measures it, plays a few of its frames and
/// paints it small. Gives the message of the fault that refused it, or nothing.
inline std::string library_input(std::string_view svg, const fs::path& scratch = own_scratch()) {
    write(emptied(scratch) / "art.svg", svg);
    try {
        korvath::library::asset_library library({scratch});
        const auto stage = std::make_shared<korvath::display::stage>();
        for (const std::string& name : library.class_names()) {
            const auto clip = library.create(name);
            stage->add_child(clip);
            for (int frame = 0; frame < 3; ++frame) stage->advance_frame();
            const korvath::rect bounds = clip->bounds();
            const auto fit = korvath::matrix::translation(-bounds.x, -bounds.y);
            take_picture(*clip, 48, 48, fit, korvath::display::quality::high)->rasterize();
            stage->remove_child(*clip);
        }
        library.misleading_links();
    } catch (const korvath::fatal_error& error) {
        const std::string message = error.what();
        if (message.empty()) throw std::logic_error("a fault without a message");
        return message;
    }
    return {};
}

/// Opens the text as a save file. What was read must come back unchanged through a write and a
/// second reading; a file that fails that is reported as a logic error.
inline void save_input(std::string_view text, const fs::path& scratch = own_scratch()) {
    fs::create_directories(emptied(scratch) / "game");
    write(scratch / "game/game.txt", text);
    korvath::store::table::entries read;
    {
        korvath::store::storage disk(scratch);
        korvath::store::table& table = disk.open("game");
        read = table.all();
        table.set("written", "yes");
    }
    read["written"] = "yes";
    if (korvath::store::storage(scratch).open("game").all() != read) {
        throw std::logic_error("a save file reads back differently once written");
    }
}

}  // namespace fuzz

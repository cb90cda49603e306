#pragma once

#include <filesystem>

namespace korvath::host {

/// The assets that belong to this program, wherever it was started from: beside it in a build
/// tree, or in ../share/korvath once installed. Throws `fatal_error` if they are in neither.
std::filesystem::path find_assets();

/// Where the user's programs keep their data: $XDG_DATA_HOME, or else ~/.local/share.
std::filesystem::path user_data_folder();

}  // namespace korvath::host

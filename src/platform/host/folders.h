#pragma once

#include <filesystem>

namespace korvath::host {

/// The assets that belong to this program, wherever it was started from: beside it in a build
/// tree, or in ../share/korvath once installed. Throws `fatal_error` if they are in neither.
std::filesystem::path find_assets();

/// Where the user's programs keep their data: $XDG_DATA_HOME, or else ~/.local/share, with the
/// home folder of $HOME or else of the user's account. A relative folder in either variable is
/// not followed, since it would depend on where the game was started. With no absolute home
/// folder at all, it says so on stderr and is empty: the data lives in memory for the run.
std::filesystem::path user_data_folder();

}  // namespace korvath::host

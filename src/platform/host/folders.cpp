/*
 * Finds the game's assets from the place of the running program, and the user's data folder from
 * the environment or else the account. Missing assets end in an exception, while a missing data
 * folder gives an empty path.
 */
#include "platform/host/folders.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

#include "platform/base/error.h"

namespace korvath::host {
namespace {

namespace fs = std::filesystem;

fs::path from_environment(const char* name) {
    // A path cannot be built from the null that `getenv` gives for an unset variable.
    const char* value = std::getenv(name);
    return value ? value : "";
}

}  // namespace

fs::path find_assets() {
    // For /opt/x/bin/game, this looks in /opt/x/bin/assets and then in /opt/x/share/korvath.
    const fs::path program_folder = fs::read_symlink("/proc/self/exe").parent_path();
    const fs::path built = program_folder / "assets";
    const fs::path installed = program_folder.parent_path() / "share/korvath";
    for (const fs::path& folder : {built, installed}) {
        if (fs::is_directory(folder / "sounds")) return fs::canonical(folder);
    }
    throw fatal_error("cannot find the assets in " + built.string() + " or " + installed.string());
}

fs::path user_data_folder() {
    // A relative folder would depend on where the game was started, so it does not count.
    if (const fs::path data = from_environment("XDG_DATA_HOME"); data.is_absolute()) return data;
    fs::path home = from_environment("HOME");
    // The account is asked only if $HOME will not do; if it has no entry, `home` stays as it was
    // and fails the next test.
    if (const passwd* user = home.is_absolute() ? nullptr : getpwuid(getuid())) home = user->pw_dir;
    if (!home.is_absolute()) {
        std::fprintf(stderr,
                     "no data folder: $HOME is not absolute and the account names no home folder; "
                     "progress lasts only for this run\n");
        return {};
    }
    return home / ".local/share";
}

}  // namespace korvath::host

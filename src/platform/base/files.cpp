/*
 * Reads a file into a string sized beforehand, so a file that shrinks between the size query and
 * the read counts as unreadable.
 */
#include "platform/base/files.h"

#include <fstream>

namespace korvath {

std::optional<std::string> read_file(const std::filesystem::path& path) {
    std::error_code error;
    const auto size = std::filesystem::file_size(path, error);
    if (error) return std::nullopt;
    std::string content(size, '\0');
    if (!std::ifstream(path, std::ios::binary).read(content.data(), std::ssize(content))) {
        return std::nullopt;
    }
    return content;
}

}  // namespace korvath

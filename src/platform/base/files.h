#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace korvath {

/// The whole of a regular file; nothing if it is missing or cannot be read.
std::optional<std::string> read_file(const std::filesystem::path& path);

}  // namespace korvath

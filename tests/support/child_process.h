#pragma once

#include <filesystem>
#include <functional>
#include <string>

namespace test {

/// Runs `body` in a child process, which may limit or change itself as it likes, and gives what it
/// said on its standard error, kept in the file `said`. The child fails the test unless `body`
/// returns, within two minutes.
std::string said_apart(const std::filesystem::path& said, const std::function<void()>& body);

}  // namespace test

#include "support/temp_dir.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <stdexcept>
#include <string>

namespace test {
namespace {

/// How a fault names the folder for temporary files, whose path is not known when it fails.
std::string temporary_folder_named() {
    const char* named = std::getenv("TMPDIR");
    return named && *named ? "TMPDIR " + std::string(named) : "the folder for temporary files";
}

/// The folder for temporary files, or a fault that says in a line what is wrong with it.
std::filesystem::path temporary_folder() {
    std::error_code error;
    auto folder = std::filesystem::temp_directory_path(error);
    if (!error) return folder;
    const std::string named = temporary_folder_named();
    if (error == std::errc::no_such_file_or_directory) {
        throw std::runtime_error(named + " does not exist");
    }
    if (error == std::errc::not_a_directory) throw std::runtime_error(named + " is not a folder");
    throw std::runtime_error(named + ": " + error.message());
}

}  // namespace

std::filesystem::path fresh_folder(std::string_view prefix) {
    std::string pattern = temporary_folder() / (std::string(prefix) + "XXXXXX");
    if (!mkdtemp(pattern.data())) {
        const int fault = errno;
        throw std::runtime_error(temporary_folder_named() +
                                 " cannot take a new folder: " + std::strerror(fault));
    }
    return pattern;
}

temp_dir::temp_dir() : m_path(fresh_folder("korvath-test-")) {}

temp_dir::~temp_dir() {
    std::error_code ignored;
    std::filesystem::remove_all(m_path, ignored);
}

std::filesystem::path temp_dir::write(std::string_view name, std::string_view content) const {
    const auto file = m_path / name;
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << content;
    return file;
}

}  // namespace test

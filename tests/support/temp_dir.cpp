#include "support/temp_dir.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <stdexcept>
#include <string>

namespace test {
namespace {

/// TMPDIR, unless it is unset or empty: an empty one names no folder, and is taken as none.
const char* temporary_variable() {
    const char* named = std::getenv("TMPDIR");
    return named && *named ? named : nullptr;
}

/// How a fault names the folder for temporary files.
std::string temporary_folder_named() {
    const char* named = temporary_variable();
    return named ? "TMPDIR " + std::string(named) : "the folder for temporary files";
}

/// TMPDIR, else the system's folder for temporary files, or a fault that says in a line what is
/// wrong with it.
std::filesystem::path temporary_folder() {
    const char* named = temporary_variable();
    // Where TMPDIR is unset, that of the C library.
    const std::filesystem::path folder = named ? named : P_tmpdir;
    std::error_code error;
    const auto status = std::filesystem::status(folder, error);
    if (std::filesystem::is_directory(status)) return folder;
    const std::string named_folder = temporary_folder_named();
    if (status.type() == std::filesystem::file_type::not_found) {
        throw std::runtime_error(named_folder + " does not exist");
    }
    if (!error) throw std::runtime_error(named_folder + " is not a folder");
    throw std::runtime_error(named_folder + ": " + error.message());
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

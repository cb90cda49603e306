#pragma once

#include <filesystem>
#include <string_view>

namespace test {

/// Makes a new folder of this name followed by six random characters, under TMPDIR, or else
/// (where it is unset or empty) under the system's folder for temporary files. If that folder
/// cannot take it, throws `std::runtime_error` with a line that names the folder and says what is
/// wrong.
std::filesystem::path fresh_folder(std::string_view prefix);

/// A fresh folder that is removed, with its content, at the end of the test.
class temp_dir {
public:
    temp_dir();
    ~temp_dir();
    temp_dir(const temp_dir&) = delete;
    temp_dir& operator=(const temp_dir&) = delete;

    const std::filesystem::path& path() const { return m_path; }
    std::filesystem::path write(std::string_view name, std::string_view content) const;

private:
    std::filesystem::path m_path;
};

}  // namespace test

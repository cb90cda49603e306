#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/singleton.h"
#include "platform/display/clip.h"

namespace korvath::library {

class class_reader;
class source_index;

/// The classes of docs/assets.md, by name. Whatever is missing or malformed throws `fatal_error`
/// with the file and the line.
class asset_library : public singleton<asset_library> {
public:
    /// Indexes every SVG file below the folders. A class in a later folder replaces the one of the
    /// same name in an earlier folder. A class is read when it is first asked for.
    explicit asset_library(const std::vector<std::filesystem::path>& folders);
    ~asset_library();

    bool contains(std::string_view class_name) const;
    /// The file that the class is read from. Throws `fatal_error` if there is no such class.
    const std::filesystem::path& file_of(std::string_view class_name) const;
    /// In alphabetical order, without the private ones.
    std::vector<std::string> class_names() const;
    /// A new instance, playing from its first frame.
    display::clip_ptr create(std::string_view class_name);
    /// The same for a large class that is seldom needed: whatever has to be read for it is not
    /// kept, and goes with the instance.
    display::clip_ptr create_once(std::string_view class_name);

    /// "file:line" of its definition, for a fault that the game finds in using it. Throws
    /// `fatal_error` if there is no such class.
    std::string location_of(std::string_view class_name) const;
    /// The same of the class's first child of that instance name, for a fault in its label; that
    /// of the class if none has it.
    std::string location_of(std::string_view class_name, std::string_view child_name) const;

    /// The game finds a class by its name alone, but an editor follows the path in the link.
    /// Gives a message for each link whose path does not lead to the class.
    std::vector<std::string> misleading_links() const;

private:
    std::unique_ptr<source_index> m_sources;
    std::unique_ptr<class_reader> m_reader;
};

}  // namespace korvath::library

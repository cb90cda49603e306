/*
 * Serves classes by name with two helpers: an index that knows which file defines a class, and a
 * reader that turns its elements into shared definitions. Both ways of creating a clip ask the
 * index, which opens the file if needed, pass the element to the reader and wrap the definition in
 * a new clip. The reader refers to the index, so the index must be built first and outlive it.
 */
#include "platform/library/asset_library.h"

#include "platform/library/class_reader.h"

namespace korvath::library {

asset_library::asset_library(const std::vector<std::filesystem::path>& folders)
    : m_sources(std::make_unique<source_index>(folders)),
      m_reader(std::make_unique<class_reader>(*m_sources)) {}

asset_library::~asset_library() = default;

bool asset_library::contains(std::string_view class_name) const {
    return m_sources->classes().contains(class_name);
}

const std::filesystem::path& asset_library::file_of(std::string_view class_name) const {
    return m_sources->file_of(class_name).path;
}

std::vector<std::string> asset_library::class_names() const {
    std::vector<std::string> names;
    for (const auto& [name, source] : m_sources->classes()) names.emplace_back(name);
    return names;
}

display::clip_ptr asset_library::create(std::string_view class_name) {
    return std::make_shared<display::clip>(m_reader->read_class(m_sources->open_class(class_name)));
}

display::clip_ptr asset_library::create_once(std::string_view class_name) {
    // The state is noted before open_class opens the file. If it was open already, the long-lived
    // reader may hold cache entries keyed by its nodes, and closing it would void them.
    source_file& file = m_sources->file_of(class_name);
    const bool was_open = file.is_open();
    const auto definition = class_reader(*m_reader).read_class(m_sources->open_class(class_name));
    // Only the copy of the reader has seen its elements.
    if (!was_open) file.close();
    return std::make_shared<display::clip>(definition);
}

std::string asset_library::location_of(std::string_view class_name) const {
    return m_sources->open_class(class_name).location();
}

std::string asset_library::location_of(std::string_view class_name,
                                       std::string_view child_name) const {
    const element found = m_sources->open_class(class_name);
    const pugi::xml_node child = found.node().find_node([&](const pugi::xml_node& candidate) {
        // Without the test of the attribute itself, an empty child name would match the first node
        // that has no label.
        const pugi::xml_attribute label = candidate.attribute(LABEL);
        return label && label.value() == child_name;
    });
    return child ? element(found.file(), child).location() : found.location();
}

std::vector<std::string> asset_library::misleading_links() const {
    return m_sources->misleading_links();
}

}  // namespace korvath::library

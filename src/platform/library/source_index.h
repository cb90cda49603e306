#pragma once

#include <deque>
#include <filesystem>
#include <map>
#include <pugixml.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/error.h"

namespace korvath::library {

/// Parsed files are large, so each is open only from when something in it is needed.
struct source_file {
    bool is_open() const { return !document.first_child().empty(); }
    void open();
    /// Voids its elements.
    void close();

    std::filesystem::path path;
    pugi::xml_document document;
    std::map<std::string_view, pugi::xml_node> ids;
};

/// The attribute that holds an instance's name, its label in the editor.
constexpr const char* LABEL = "inkscape:label";

/// An XML element that knows its file, so that a fault can say where it is.
class element {
public:
    element(const source_file& file, pugi::xml_node node) : m_file(&file), m_node(node) {}

    std::string_view tag() const { return m_node.name(); }
    bool has(const char* attribute) const { return m_node.attribute(attribute); }
    /// Empty when absent.
    std::string_view operator[](const char* attribute) const {
        return m_node.attribute(attribute).value();
    }
    double number(const char* attribute, double fallback = 0) const;
    /// The link of a `<use>` or a gradient.
    std::string_view link() const;
    /// The child elements, without the notes that editors leave.
    std::vector<element> children() const;
    /// The element of the same file that "#id" or "url(#id)" names.
    element local(std::string_view reference) const;

    const source_file& file() const { return *m_file; }
    pugi::xml_node node() const { return m_node; }

    std::string location() const;
    [[noreturn]] void fail(const std::string& message) const;

    /// Runs a parser on one of its values, and says where a syntax error lies.
    template <class Parser>
    auto parse(std::string_view name, std::string_view value, Parser parser) const {
        try {
            return parser(value);
        } catch (const std::invalid_argument& error) {
            fail(std::string(name) + ": " + error.what());
        }
    }

    bool operator==(const element&) const = default;

private:
    const source_file* m_file;
    pugi::xml_node m_node;
};

/// The files, and where each class is.
class source_index {
public:
    explicit source_index(const std::vector<std::filesystem::path>& folders);

    using class_map = std::map<std::string, source_file*, std::less<>>;

    const class_map& classes() const { return m_classes; }
    /// Throws `fatal_error` if there is no such class.
    source_file& file_of(std::string_view class_name) const;
    element open_class(std::string_view class_name) const;
    /// What a `<use>` shows: a class by its name, else any element of the same file.
    element resolve(const element& use) const;
    /// Whether the element is a `<g id>` directly in `<svg>` or `<defs>`.
    static bool is_class(const element& candidate);
    std::vector<std::string> misleading_links();

private:
    void add_file(const std::filesystem::path& path, std::size_t first_of_folder);
    void add_class(source_file& file, const element& found, std::size_t first_of_folder);
    /// Names, where it can be known, the file that should hold the missing class.
    std::string no_class(std::string_view class_name) const;

    std::deque<source_file> m_files;
    class_map m_classes;
};

}  // namespace korvath::library

/*
 * Finds the SVG files below the given folders, notes which file defines each public class, and
 * reopens files on demand to hand out elements. Indexing closes each file again, so that
 * afterwards paths and class names remain but no parsed documents. A name or a link then leads
 * through the class map to a file, which is opened, and through its ids to a node. Elements and
 * map entries point to the stored files, so these must keep their addresses, and closing a file
 * voids its elements.
 */
#include "platform/library/source_index.h"

#include <algorithm>
#include <fstream>

#include "platform/library/svg_syntax.h"

namespace korvath::library {
namespace {

namespace fs = std::filesystem;

constexpr int DEEPEST_NESTING = 64;

/// Lines are counted only when there is something to report, so the text need not be kept.
std::string place_in(const fs::path& path, std::ptrdiff_t offset) {
    std::ifstream text(path, std::ios::binary);
    int line = 1;
    for (char c = 0; offset-- > 0 && text.get(c);) line += c == '\n';
    return path.string() + ":" + std::to_string(line);
}

std::vector<fs::path> svg_files_below(const fs::path& folder) {
    std::error_code error;
    std::vector<fs::path> files;
    for (const auto& entry : fs::recursive_directory_iterator(folder, error)) {
        if (entry.path().extension() == ".svg") files.push_back(entry.path());
    }
    // A folder that cannot be opened yields an empty range, so its failure is reported only here.
    if (error) throw fatal_error("cannot read " + folder.string() + ": " + error.message());
    // A directory walk has no specified order; sorting makes the index the same on each run.
    std::ranges::sort(files);
    return files;
}

/// Levels live in a folder of their own, one to a file, apart from the families of art.
bool is_level_file(const fs::path& path) {
    return path.parent_path().filename() == "levels";
}

bool is_note(std::string_view tag) {
    return tag == "title" || tag == "desc" || tag == "metadata" || tag.find(':') != tag.npos;
}

// The keys are views into the parsed document and last only until it is closed. The root has depth
// 0, so 64 levels below it are accepted.
void index_ids(source_file& file, const element& at, int depth) {
    if (depth > DEEPEST_NESTING) at.fail("elements are nested too deeply");
    const std::string_view id = at["id"];
    if (!id.empty() && !file.ids.emplace(id, at.node()).second) {
        at.fail("the id '" + std::string(id) + "' is used twice");
    }
    for (const element& child : at.children()) index_ids(file, child, depth + 1);
}

}  // namespace

void source_file::open() {
    if (is_open()) return;
    if (const auto parsed = document.load_file(path.c_str()); !parsed) {
        throw fatal_error(place_in(path, parsed.offset) + ": " + parsed.description());
    }
    const element root(*this, document.document_element());
    if (root.tag() != "svg") root.fail("this is not an SVG file");
    index_ids(*this, root, 0);
}

void source_file::close() {
    ids.clear();
    document.reset();
}

double element::number(const char* attribute, double fallback) const {
    return has(attribute) ? parse(attribute, (*this)[attribute], parse_length) : fallback;
}

std::string_view element::link() const {
    return (*this)[has("xlink:href") ? "xlink:href" : "href"];
}

std::vector<element> element::children() const {
    std::vector<element> result;
    for (const pugi::xml_node child : m_node.children()) {
        if (child.type() == pugi::node_element && !is_note(child.name())) {
            result.emplace_back(*m_file, child);
        }
    }
    return result;
}

element element::local(std::string_view reference) const {
    // Without a '#', find gives npos, and npos + 1 is 0, so the whole text is taken as the id.
    // From url('#a') the first cut leaves a') and the second leaves a.
    const std::string_view from_id = reference.substr(reference.find('#') + 1);
    const auto found = m_file->ids.find(from_id.substr(0, from_id.find_first_of(")'\"")));
    if (found == m_file->ids.end()) fail("nothing is named by '" + std::string(reference) + "'");
    return {*m_file, found->second};
}

std::string element::location() const {
    return place_in(m_file->path, m_node.offset_debug());
}

void element::fail(const std::string& message) const {
    throw fatal_error(location() + ": " + message);
}

source_index::source_index(const std::vector<fs::path>& folders) {
    for (const fs::path& folder : folders) {
        const std::size_t first_of_folder = m_files.size();
        for (const fs::path& path : svg_files_below(folder)) add_file(path, first_of_folder);
    }
}

void source_index::add_file(const fs::path& path, std::size_t first_of_folder) {
    // A deque keeps its elements in place as it grows at the end; the pointers in the class map
    // rely on that.
    source_file& file = m_files.emplace_back();
    file.path = path;
    file.open();
    for (const auto& [id, node] : file.ids) {
        const element named(file, node);
        if (is_class(named) && !id.starts_with('_')) add_class(file, named, first_of_folder);
    }
    file.close();
}

void source_index::add_class(source_file& file, const element& found, std::size_t first_of_folder) {
    // A name met before is an error if its holder comes from the same folder; otherwise the later
    // folder takes the class over. If the first folder gave 10 files, first_of_folder is 10 for
    // the second, and a rival among files 0 to 9 is replaced.
    const auto [entry, is_new] = m_classes.emplace(found["id"], &file);
    if (is_new) return;
    const auto holds_rival = [rival = entry->second](const source_file& other) {
        return &other == rival;
    };
    if (std::any_of(m_files.begin() + first_of_folder, m_files.end(), holds_rival)) {
        found.fail("the class '" + entry->first + "' is also defined at " +
                   open_class(entry->first).location());
    }
    entry->second = &file;
}

source_file& source_index::file_of(std::string_view class_name) const {
    const auto found = m_classes.find(class_name);
    if (found == m_classes.end()) throw fatal_error(no_class(class_name));
    return *found->second;
}

std::string source_index::no_class(std::string_view class_name) const {
    std::string message = "the library has no class '" + std::string(class_name) + "'";
    // Each level is alone in a file named after it, so such a file without its class has lost the
    // id, most likely to a save that shortened the ids. A file of art holds a family of classes,
    // and its name promises none of them.
    std::string holders;
    for (const source_file& file : m_files) {
        if (!is_level_file(file.path) || file.path.stem().string() != class_name) continue;
        holders += (holders.empty() ? "" : " or ") + file.path.string();
    }
    if (holders.empty()) return message;
    return message + "; " + holders +
           " should hold it (an optimizing save may have shortened its id)";
}

element source_index::open_class(std::string_view class_name) const {
    source_file& file = file_of(class_name);
    file.open();
    const auto found = file.ids.find(class_name);
    // The id was present when the file was indexed, so its absence means that the file on disk
    // differs now.
    if (found == file.ids.end()) throw fatal_error(file.path.string() + " has changed meanwhile");
    return {file, found->second};
}

bool source_index::is_class(const element& candidate) {
    const std::string_view parent = candidate.node().parent().name();
    return candidate.tag() == "g" && !candidate["id"].empty() &&
           (parent == "svg" || parent == "defs");
}

// An element of the same file wins if it is no class or its id is not a public one, which covers
// private parts. A public class is looked up in the index even from its own file, so a replacement
// in a later folder shows there too. The path before the '#' plays no part.
element source_index::resolve(const element& use) const {
    const std::string_view link = use.link();
    const std::string_view id = link.substr(link.find('#') + 1);
    const auto in_file = use.file().ids.find(id);
    const bool is_local = link.starts_with('#') && in_file != use.file().ids.end();
    const auto known = m_classes.find(id);
    if (is_local && (known == m_classes.end() || !is_class({use.file(), in_file->second}))) {
        return {use.file(), in_file->second};
    }
    if (known == m_classes.end()) use.fail("unknown class '" + std::string(id) + "'");
    return open_class(id);
}

std::vector<std::string> source_index::misleading_links() {
    // The ids of a closed file are empty, so all files have to be open before the first link is
    // checked. They stay open afterwards.
    for (source_file& file : m_files) file.open();
    std::vector<std::string> messages;
    for (const source_file& file : m_files) {
        for (const pugi::xpath_node& match : file.document.select_nodes("//use")) {
            const element use(file, match.node());
            const std::string_view link = use.link();
            const std::string_view written = link.substr(0, link.find('#'));
            const fs::path target = written.empty() ? file.path : file.path.parent_path() / written;
            const auto leads_there = [&](const source_file& other) {
                return other.ids.contains(link.substr(link.find('#') + 1)) &&
                       other.path.lexically_normal() == target.lexically_normal();
            };
            // A link written as plain href gets a message even if its path is right.
            if (use.has("xlink:href") && std::ranges::any_of(m_files, leads_there)) continue;
            messages.push_back(use.location() + ": an editor cannot follow the link '" +
                               std::string(link) + "'");
        }
    }
    return messages;
}

}  // namespace korvath::library

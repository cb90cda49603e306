#include "platform/store/store.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <future>
#include <sstream>

#include "platform/base/files.h"

namespace korvath::store {
namespace {

namespace fs = std::filesystem;

/// Five seconds of play: a full disk is not hammered at every frame.
constexpr int COMMITS_BETWEEN_RETRIES = 200;

bool is_plain(char c) {
    return c >= ' ' && c <= '~';
}

/// Whatever could be mistaken for the file's own punctuation, or for damage, is written as %XX.
std::string escaped(std::string_view text) {
    constexpr std::string_view DIGITS = "0123456789ABCDEF";
    std::string result;
    for (const unsigned char c : text) {
        if (is_plain(c) && c != '=' && c != '%') {
            result += c;
        } else {
            result += {'%', DIGITS[c / 16], DIGITS[c % 16]};
        }
    }
    return result;
}

std::optional<std::string> unescaped(std::string_view text) {
    std::string result;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (!is_plain(text[i]) || text[i] == '=') return std::nullopt;
        unsigned char c = text[i];
        if (c == '%') {
            const auto code = text.substr(i + 1, 2);
            if (std::from_chars(code.begin(), code.end(), c, 16).ptr - code.begin() != 2) {
                return std::nullopt;
            }
            i += 2;
        }
        result += c;
    }
    return result;
}

bool parse_line(std::string_view line, table::entries& into) {
    if (line.ends_with('\r')) line.remove_suffix(1);
    if (line.empty()) return true;
    const auto equals = line.find('=');
    if (equals == line.npos) return false;
    const auto key = unescaped(line.substr(0, equals));
    const auto value = unescaped(line.substr(equals + 1));
    if (key && value) into[*key] = *value;
    return key && value;
}

/// Takes every readable line; false if there were others.
bool parse(const std::string& text, table::entries& into) {
    bool intact = true;
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) intact &= parse_line(line, into);
    return intact;
}

std::string serialized(const table::entries& entries) {
    std::string text;
    for (const auto& [key, value] : entries) text += escaped(key) + '=' + escaped(value) + '\n';
    return text;
}

/// The original stays in place until a sound file replaces it, so a kill in between loses nothing.
void keep_damaged(const fs::path& path) {
    std::error_code error;
    fs::path kept = path.string() + ".damaged";
    for (int n = 2; fs::exists(kept, error); ++n) {
        kept = path.string() + ".damaged" + std::to_string(n);
    }
    // A link needs neither free space nor the right to read.
    fs::create_hard_link(path, kept, error);
    if (error) fs::copy_file(path, kept, error);
    const std::string outcome =
        error ? "no copy could be kept: " + error.message() : "it is kept as " + kept.string();
    std::fprintf(stderr, "%s is damaged; its readable lines are used and %s\n", path.c_str(),
                 outcome.c_str());
}

/// Opens, writes and syncs; a folder is synced by writing nothing to it.
std::error_code write_through(const fs::path& path, int flags, std::string_view text) {
    const int descriptor = ::open(path.c_str(), flags | O_CLOEXEC, 0644);
    bool good = descriptor >= 0;
    while (good && !text.empty()) {
        const auto written = ::write(descriptor, text.data(), text.size());
        good = written >= 0 || errno == EINTR;
        if (written > 0) text.remove_prefix(written);
    }
    good = good && ::fsync(descriptor) == 0;
    const std::error_code error(good ? 0 : errno, std::generic_category());
    if (descriptor >= 0) ::close(descriptor);
    return error;
}

std::error_code replace_file(const fs::path& path, const std::string& text) {
    const fs::path draft = path.string() + ".new";
    std::error_code error;
    fs::create_directories(path.parent_path(), error);
    if (!error) error = write_through(draft, O_WRONLY | O_CREAT | O_TRUNC, text);
    if (!error) fs::rename(draft, path, error);
    if (error) {
        ::unlink(draft.c_str());
    } else {
        // The new content is in place even where a folder cannot be synced.
        write_through(path.parent_path(), O_RDONLY | O_DIRECTORY, {});
    }
    return error;
}

}  // namespace

std::optional<std::string> table::get(std::string_view key) const {
    const auto found = m_entries.find(key);
    return found == m_entries.end() ? std::nullopt : std::optional(found->second);
}

void table::set(std::string_view key, std::string_view value) {
    if (get(key) == value) return;
    m_entries[std::string(key)] = value;
    m_changed = true;
}

void table::clear() {
    m_changed |= !m_entries.empty();
    m_entries.clear();
}

struct storage::file {
    bool busy() const {
        return write.valid() &&
               write.wait_for(std::chrono::seconds(0)) == std::future_status::timeout;
    }

    /// Waits for the write under way, if any, and reports a failure unless it is the same again.
    void settle() {
        if (!write.valid()) return;
        const std::error_code outcome = write.get();
        if (outcome && outcome != failure) {
            std::fprintf(stderr, "cannot save %s: %s; will try again\n", path.c_str(),
                         outcome.message().c_str());
        }
        failure = outcome;
        commits_since_write = 0;
    }

    table content;
    fs::path path;
    std::future<std::error_code> write;
    std::error_code failure;
    int commits_since_write = 0;
};

storage::storage() = default;

storage::storage(fs::path data_folder, writing mode)
    : m_folder(std::move(data_folder)), m_mode(mode) {}

storage::~storage() {
    flush();
}

table& storage::open(std::string_view name) {
    auto& slot = m_files[std::string(name)];
    if (slot) return slot->content;
    slot = std::make_unique<file>();
    if (m_folder.empty()) return slot->content;

    slot->path = m_folder / name / (std::string(name) + ".txt");
    if (std::error_code error; fs::exists(slot->path, error)) {
        const auto text = read_file(slot->path);
        if (!text || !parse(*text, slot->content.m_entries)) {
            keep_damaged(slot->path);
            slot->content.m_changed = true;
        }
    }
    return slot->content;
}

void storage::commit() {
    for (const auto& [name, each] : m_files) {
        if (each->busy()) continue;
        each->settle();
        const bool retry = each->failure && ++each->commits_since_write >= COMMITS_BETWEEN_RETRIES;
        if (each->content.m_changed || retry) write(*each);
    }
}

void storage::flush() {
    for (const auto& [name, each] : m_files) {
        each->settle();
        if (each->content.m_changed || each->failure) write(*each);
        each->settle();
    }
}

void storage::write(file& target) {
    target.content.m_changed = false;
    if (m_folder.empty()) return;
    const auto policy =
        m_mode == writing::in_background ? std::launch::async : std::launch::deferred;
    target.write = std::async(policy, replace_file, target.path, serialized(target.content.all()));
    if (m_mode == writing::at_once) target.settle();
}

}  // namespace korvath::store

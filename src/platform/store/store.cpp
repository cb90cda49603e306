#include "platform/store/store.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <future>
#include <system_error>
#include <utility>

namespace korvath::store {
namespace {

namespace fs = std::filesystem;

/// Five seconds of play: a full disk is not hammered at every frame.
constexpr int COMMITS_BETWEEN_RETRIES = 200;

/// The game's own save, every level and achievement in it, is some 130 lines of at most 20 bytes,
/// under 3 KB. A file hundreds of times that size is no save that the game wrote, and is read no
/// further, so that whatever stands at the save's name costs no more memory than a save.
constexpr std::size_t MOST_SAVE_BYTES = 1 << 20;
constexpr std::size_t MOST_LINE_BYTES = 4096;

/// Some editors begin a file with it when they save it as UTF-8.
constexpr std::string_view BYTE_ORDER_MARK = "\xEF\xBB\xBF";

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
    if (line.size() > MOST_LINE_BYTES) return false;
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
bool parse(std::string_view text, table::entries& into) {
    if (text.starts_with(BYTE_ORDER_MARK)) text.remove_prefix(BYTE_ORDER_MARK.size());
    bool intact = true;
    while (!text.empty()) {
        const auto end = std::min(text.find('\n'), text.size());
        intact &= parse_line(text.substr(0, end), into);
        text.remove_prefix(std::min(end + 1, text.size()));
    }
    return intact;
}

std::string serialized(const table::entries& entries) {
    std::string text;
    for (const auto& [key, value] : entries) text += escaped(key) + '=' + escaped(value) + '\n';
    return text;
}

/// A file at fault and what is wrong with it; empty for none.
struct trouble {
    fs::path file;
    std::error_code error;
    /// Said in place of the error's own message, where that would not tell what is wrong.
    std::string reason = {};

    explicit operator bool() const { return bool(error); }
    bool operator==(const trouble&) const = default;
    std::string message() const { return reason.empty() ? error.message() : reason; }
};

std::error_code last_error() {
    return {errno, std::generic_category()};
}

/// A file descriptor that closes itself.
class descriptor {
public:
    descriptor() = default;
    explicit descriptor(int number) : m_number(number) {}
    descriptor(descriptor&& other) noexcept : m_number(std::exchange(other.m_number, -1)) {}
    descriptor& operator=(descriptor&& other) noexcept {
        std::swap(m_number, other.m_number);
        return *this;
    }
    ~descriptor() {
        if (m_number >= 0) ::close(m_number);
    }

    int get() const { return m_number; }
    explicit operator bool() const { return m_number >= 0; }

private:
    int m_number = -1;
};

descriptor open_folder(const fs::path& folder) {
    return descriptor(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
}

/// A save as it was found: its text, or why it could not be read, or neither if none is made yet.
/// The text is whole unless the file is larger than any save.
struct found {
    std::optional<std::string> text;
    std::string unreadable;
    std::uintmax_t size = 0;

    bool whole() const { return size <= MOST_SAVE_BYTES; }
};

constexpr std::string_view LINK_TO_NOTHING = "it is a link to nothing";

/// What stands at the name of a save that could not be opened: nothing, or a link to nothing.
found missing_or_dangling(const fs::path& path) {
    struct stat link {};
    if (::lstat(path.c_str(), &link) != 0) return {};
    return {std::nullopt, std::string(LINK_TO_NOTHING)};
}

/// Reads no more than `most` bytes, and one more to tell whether there are others.
std::string read_at_most(int descriptor, std::size_t most, std::string& text) {
    char block[16384];
    while (text.size() <= most) {
        const auto got = ::read(descriptor, block, std::min(sizeof block, most + 1 - text.size()));
        if (got == 0) return {};
        if (got > 0) text.append(block, got);
        if (got < 0 && errno != EINTR) return last_error().message();
    }
    return {};
}

/// The lines of a file cut at the bound, less the last, which the cut may have shortened.
std::string_view whole_lines(std::string_view text) {
    return text.substr(0, text.rfind('\n') + 1);
}

/// Without blocking on a pipe, and telling a missing save from one that is there but unreadable.
found read_save(const fs::path& path) {
    const descriptor save(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    if (!save) {
        if (errno == ENOENT) return missing_or_dangling(path);
        if (errno == ENOTDIR) return {};  // A file stands where its folder should; none is saved.
        return {std::nullopt, last_error().message()};
    }
    found result;
    struct stat kind {};
    if (::fstat(save.get(), &kind) != 0) {
        result.unreadable = last_error().message();
    } else if (S_ISDIR(kind.st_mode)) {
        result.unreadable = "it is a folder";
    } else if (!S_ISREG(kind.st_mode)) {
        result.unreadable = "it is not a plain file";
    } else {
        std::string text;
        result.unreadable = read_at_most(save.get(), MOST_SAVE_BYTES, text);
        result.size = std::max<std::uintmax_t>(kind.st_size, text.size());
        if (!result.whole()) text.resize(whole_lines(text.substr(0, MOST_SAVE_BYTES)).size());
        if (result.unreadable.empty()) result.text = std::move(text);
    }
    return result;
}

/// Makes a new file that nothing else can have opened; never follows a link planted at the name.
int create_new(const fs::path& path) {
    return ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
}

std::error_code write_all(int descriptor, std::string_view text) {
    while (!text.empty()) {
        const auto written = ::write(descriptor, text.data(), text.size());
        if (written < 0 && errno != EINTR) return last_error();
        if (written > 0) text.remove_prefix(written);
    }
    return ::fsync(descriptor) == 0 ? std::error_code() : last_error();
}

/// Writes a file that did not exist before, or leaves none.
std::error_code write_new(const fs::path& path, std::string_view text) {
    const int descriptor = create_new(path);
    if (descriptor < 0) return last_error();
    std::error_code error = write_all(descriptor, text);
    if (::close(descriptor) != 0 && !error) error = last_error();
    if (error) ::unlink(path.c_str());
    return error;
}

/// The n-th name of one kind beside the save: game.txt.new, game.txt.new2, ...
fs::path beside(const fs::path& path, std::string_view kind, int n) {
    return path.string() + '.' + std::string(kind) + (n > 1 ? std::to_string(n) : "");
}

fs::path kept_name(const fs::path& path, int n) {
    return beside(path, "damaged", n);
}

/// A link needs no free space. A save that is itself a link is copied instead, so that what is
/// kept is its content and not a second way to its target; one larger than any save is not, since
/// only its start was read.
std::error_code keep_as(const fs::path& path, const fs::path& kept, const found& save) {
    struct stat kind {};
    if (::lstat(path.c_str(), &kind) == 0 && S_ISREG(kind.st_mode)) {
        if (::linkat(AT_FDCWD, path.c_str(), AT_FDCWD, kept.c_str(), 0) == 0) return {};
        if (errno == EEXIST) return last_error();
    }
    if (!save.whole()) return std::make_error_code(std::errc::file_too_large);
    return write_new(kept, *save.text);
}

std::string what_is_wrong(const found& save) {
    if (save.whole()) return "is damaged";
    return "is damaged: it has " + std::to_string(save.size) + " bytes, more than the " +
           std::to_string(MOST_SAVE_BYTES) + " of any save";
}

/// The original stays in place until a sound file replaces it, so a kill in between loses nothing.
/// The copy takes the first name where nothing stands, not even a link to nothing.
void keep_damaged(const fs::path& path, const found& save) {
    constexpr int MOST_COPIES = 1000;
    trouble kept;
    for (int n = 1; n <= MOST_COPIES; ++n) {
        const fs::path name = kept_name(path, n);
        kept = {name, keep_as(path, name, save)};
        if (kept.error != std::errc::file_exists) break;
    }
    const std::string outcome =
        kept ? "no copy could be kept as " + kept.file.string() + ": " + kept.error.message()
             : "it is kept as " + kept.file.string();
    std::fprintf(stderr, "%s %s; its readable lines are used and %s\n", path.c_str(),
                 what_is_wrong(save).c_str(), outcome.c_str());
}

/// A draft stands beside the save. Whatever an earlier run left at its name is removed, if it is
/// a file or a link, or stepped around, if it is a folder.
constexpr int DRAFT_NAMES = 4;

fs::path draft_name(const fs::path& path, int n) {
    return beside(path, "new", n);
}

/// Clears what stands at a draft's name, and tells why it cannot; nothing if it is a folder.
std::optional<std::error_code> clear_leftover(const fs::path& draft) {
    struct stat kind {};
    if (::lstat(draft.c_str(), &kind) == 0 && S_ISDIR(kind.st_mode)) return std::nullopt;
    const bool cleared = ::unlink(draft.c_str()) == 0 || errno == ENOENT;
    return cleared ? std::error_code() : last_error();
}

/// The draft, written in full, or why it is not.
trouble write_draft(const fs::path& path, const std::string& text) {
    for (int n = 1; n <= DRAFT_NAMES; ++n) {
        const fs::path draft = draft_name(path, n);
        if (const auto error = write_new(draft, text); error != std::errc::file_exists) {
            return {draft, error};
        }
        const auto cleared = clear_leftover(draft);
        if (!cleared) continue;
        return {draft, *cleared ? *cleared : write_new(draft, text)};
    }
    return {draft_name(path, 1), std::make_error_code(std::errc::is_a_directory)};
}

/// The first name on the way to a folder that is not one, and what it is instead.
trouble in_the_way(const fs::path& folder, std::error_code error) {
    fs::path way;
    for (const fs::path& part : folder) {
        way /= part;
        struct stat link {
        }, target{};
        if (::lstat(way.c_str(), &link) != 0) break;
        const bool reached = ::stat(way.c_str(), &target) == 0;
        if (reached && S_ISDIR(target.st_mode)) continue;
        if (!S_ISLNK(link.st_mode)) return {way, error, "it is a file, not a folder"};
        return {way, error, reached ? "it is a link to a file" : std::string(LINK_TO_NOTHING)};
    }
    return {folder, error};
}

trouble make_folder(const fs::path& folder) {
    std::error_code error;
    fs::create_directories(folder, error);
    return error ? in_the_way(folder, error) : trouble();
}

trouble replace_file(const fs::path& path, const std::string& text) {
    const fs::path folder = path.parent_path();
    if (const trouble cannot = make_folder(folder)) return cannot;
    const trouble draft = write_draft(path, text);
    if (draft) return draft;
    if (::rename(draft.file.c_str(), path.c_str()) != 0) {
        const trouble failure{path, last_error()};
        ::unlink(draft.file.c_str());
        return failure;
    }
    // The new content is in place even where a folder cannot be synced.
    if (const descriptor synced = open_folder(folder)) ::fsync(synced.get());
    return {};
}

/// The save's folder is locked rather than the save, which is replaced at every write; a lock file
/// would be one more thing left in the folder. The system drops the lock with the descriptor,
/// however the process ends, so a killed game never keeps the next one out.
descriptor hold(const fs::path& save) {
    const fs::path folder = save.parent_path();
    if (make_folder(folder))
        return {};  // Nothing can be saved either, and the first write says why.
    descriptor held = open_folder(folder);
    if (held && ::flock(held.get(), LOCK_EX | LOCK_NB) == 0) return held;
    if (errno == EWOULDBLOCK) {
        throw held_elsewhere(
            save.string() +
            " is in use by another running game; this one stops and leaves it to that");
    }
    std::fprintf(stderr,
                 "cannot lock %s: %s; play goes on and saves, but a second game started on it "
                 "would not be stopped\n",
                 folder.c_str(), last_error().message().c_str());
    return {};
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
        const trouble outcome = write.get();
        if (outcome && outcome != failure) {
            std::fprintf(stderr, "cannot save %s: %s; will try again\n", outcome.file.c_str(),
                         outcome.message().c_str());
        }
        failure = outcome;
        commits_since_write = 0;
    }

    /// First, so that it is the last to go, after the final write.
    descriptor lock;
    table content;
    fs::path path;
    std::future<trouble> write;
    trouble failure;
    int commits_since_write = 0;
    /// A save that is there but could not be read is never replaced: the progress lives in memory.
    bool left_alone = false;
};

storage::storage() = default;

storage::storage(fs::path data_folder, writing mode)
    : m_folder(std::move(data_folder)), m_mode(mode) {}

storage::~storage() {
    flush();
}

table& storage::open(std::string_view name) {
    if (const auto known = m_files.find(name); known != m_files.end())
        return known->second->content;
    auto opened = std::make_unique<file>();
    if (!m_folder.empty()) load(*opened, name);
    return m_files.emplace(name, std::move(opened)).first->second->content;
}

void storage::load(file& target, std::string_view name) const {
    target.path = m_folder / name / (std::string(name) + ".txt");
    target.lock = hold(target.path);
    const found save = read_save(target.path);
    if (!save.unreadable.empty()) {
        std::fprintf(
            stderr,
            "cannot read %s: %s; play goes on without saving, and the file is left as it is\n",
            target.path.c_str(), save.unreadable.c_str());
        target.left_alone = true;
    } else if (save.text && (!parse(*save.text, target.content.m_entries) || !save.whole())) {
        keep_damaged(target.path, save);
        target.content.m_changed = true;
    }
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
    if (m_folder.empty() || target.left_alone) return;
    const auto policy =
        m_mode == writing::in_background ? std::launch::async : std::launch::deferred;
    target.write = std::async(policy, replace_file, target.path, serialized(target.content.all()));
    if (m_mode == writing::at_once) target.settle();
}

}  // namespace korvath::store

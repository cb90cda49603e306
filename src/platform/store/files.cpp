#include "platform/store/files.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <utility>

namespace korvath::store::files {

namespace fs = std::filesystem;

namespace {

std::error_code last_error() {
    return {errno, std::generic_category()};
}

descriptor open_folder(const fs::path& folder) {
    return descriptor(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
}

/// A descriptor that only finds the folder, which no permission of the folder's own refuses: the
/// files in it are reached through it, but it can be neither listed nor locked.
descriptor find_folder(const fs::path& folder) {
    return descriptor(::open(folder.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
}

/// The folder that `found` finds, opened to be locked: the same folder, whatever stands at its
/// name by now.
descriptor open_found(const descriptor& found) {
    return descriptor(::openat(found.get(), ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
}

constexpr std::string_view LINK_TO_NOTHING = "it is a link to nothing";
constexpr std::string_view NOT_PLAIN = "it is not a plain file";

/// What stands at a name in the folder, without following a link; nullopt for nothing.
std::optional<struct stat> standing(int folder, const std::string& name) {
    struct stat kind {};
    if (::fstatat(folder, name.c_str(), &kind, AT_SYMLINK_NOFOLLOW) != 0) return std::nullopt;
    return kind;
}

/// Reads no more than `most` bytes, and one more to tell whether there are others.
std::string read_at_most(int from, std::size_t most, std::string& text) {
    char block[16384];
    while (text.size() <= most) {
        const auto got = ::read(from, block, std::min(sizeof block, most + 1 - text.size()));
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

/// Whether both are open on the same file, though it may have been moved.
bool same_file(const descriptor& one, const descriptor& other) {
    struct stat first {};
    struct stat second {};
    return one && other && ::fstat(one.get(), &first) == 0 && ::fstat(other.get(), &second) == 0 &&
           first.st_dev == second.st_dev && first.st_ino == second.st_ino;
}

/// A folder removed can never stand at a name again. One whose status cannot be read is taken for
/// removed, as some file systems answer so for one.
bool removed(const descriptor& folder) {
    struct stat kind {};
    return ::fstat(folder.get(), &kind) != 0 || kind.st_nlink == 0;
}

/// What stands at the name of a save that could not be opened: nothing, or a link to nothing.
found missing_or_dangling(int folder, const std::string& name) {
    if (!standing(folder, name)) return {};
    return {std::nullopt, std::string(LINK_TO_NOTHING)};
}

}  // namespace

found held_folder::read() const {
    return read_in(held());
}

found held_folder::read_in(int folder) const {
    if (folder < 0) return {};
    const descriptor save(::openat(folder, name().c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    if (!save) {
        const std::error_code error = last_error();
        if (error == std::errc::no_such_file_or_directory) {
            return missing_or_dangling(folder, name());
        }
        if (error == std::errc::no_such_device_or_address) {
            return {std::nullopt, std::string(NOT_PLAIN)};  // A socket, say.
        }
        return {std::nullopt, error.message()};
    }
    found result;
    struct stat kind {};
    if (::fstat(save.get(), &kind) != 0) {
        result.unreadable = last_error().message();
    } else if (S_ISDIR(kind.st_mode)) {
        result.unreadable = "it is a folder";
    } else if (!S_ISREG(kind.st_mode)) {
        result.unreadable = NOT_PLAIN;
    } else {
        std::string text;
        result.mode = kind.st_mode & 07777;
        result.group = kind.st_gid;
        result.unreadable = read_at_most(save.get(), MOST_SAVE_BYTES, text);
        result.size = std::max<std::uintmax_t>(kind.st_size, text.size());
        if (!result.whole()) {
            text.resize(whole_lines(std::string_view(text).substr(0, MOST_SAVE_BYTES)).size());
        }
        if (result.unreadable.empty()) result.text = std::move(text);
    }
    return result;
}

namespace {

std::error_code write_all(int to, std::string_view text) {
    while (!text.empty()) {
        const auto written = ::write(to, text.data(), text.size());
        if (written < 0 && errno != EINTR) return last_error();
        if (written > 0) text.remove_prefix(written);
    }
    return ::fsync(to) == 0 ? std::error_code() : last_error();
}

/// A new file of another group than `group` gets no group bits: the system gives it the player's
/// group, or the folder's, and those may be people who could not read what it copies. One that
/// may `adopt` the group is given it instead, where the player may.
std::error_code keep_group_out(int file, gid_t group, bool adopt) {
    struct stat made {};
    if (::fstat(file, &made) != 0) return last_error();
    if (made.st_gid == group || (made.st_mode & S_IRWXG) == 0) return {};
    if (adopt && ::fchown(file, -1, group) == 0) return {};
    const bool narrowed = ::fchmod(file, made.st_mode & 07777 & ~S_IRWXG) == 0;
    return narrowed ? std::error_code() : last_error();
}

/// The n-th name of one kind beside the save: game.txt.new, game.txt.new2, ...
std::string beside(const std::string& name, std::string_view kind, int n) {
    return name + '.' + std::string(kind) + (n > 1 ? std::to_string(n) : "");
}

/// Enough for a damaged save at every start for years.
constexpr int MOST_COPIES = 1000;

std::string kept_name(const std::string& name, int n) {
    return beside(name, "damaged", n);
}

}  // namespace

/// Makes a new file that nothing else can have opened; never follows a link planted at the name.
/// It is a file that did not exist before, or none.
std::error_code held_folder::write_new(const std::string& name, std::string_view text,
                                       const readers& who) const {
    // A file to be given its mode exactly is made for the player alone until then.
    descriptor file(::openat(held(), name.c_str(),
                             O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                             who.exactly ? 0600 : who.mode));
    if (!file) return last_error();
    std::error_code error;
    if (who.exactly && ::fchmod(file.get(), who.mode) != 0) error = last_error();
    if (!error && who.group) error = keep_group_out(file.get(), *who.group, who.exactly);
    if (!error) error = write_all(file.get(), text);
    if (const std::error_code closed = file.close(); !error) error = closed;
    if (error) ::unlinkat(held(), name.c_str(), 0);
    return error;
}

/// A link needs no free space. A save that is itself a link is copied instead, so that what is
/// kept is its content and not a second way to its target; one larger than any save cannot be,
/// since only its start was read. A copy may be read by no more people than what it copies.
trouble held_folder::keep_as(const std::string& kept, const found& save) const {
    const fs::path named = m_save.parent_path() / kept;
    const int folder = held();
    const auto kind = standing(folder, name());
    if (kind && S_ISREG(kind->st_mode)) {
        if (::linkat(folder, name().c_str(), folder, kept.c_str(), 0) == 0) return {named, {}};
        const std::error_code refused = last_error();
        if (refused == std::errc::file_exists || !save.whole()) return {named, refused};
    } else if (!save.whole()) {
        return {named, std::make_error_code(std::errc::file_too_large),
                "it is a link, and only the start of what it leads to was read"};
    }
    return {named, write_new(kept, *save.text, {save.mode & 0644, save.group})};
}

/// Whether the file of this name in the folder holds these bytes and no others.
bool held_folder::holds_text(const std::string& name, std::string_view text) const {
    const descriptor file(
        ::openat(held(), name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    std::string held;
    return file && read_at_most(file.get(), text.size(), held).empty() && held == text;
}

/// Whether the copy of this name holds the save already: the save itself, linked, or its bytes.
bool held_folder::kept_earlier(const std::string& kept, const found& save) const {
    const int folder = held();
    const auto original = standing(folder, name());
    const auto copy = standing(folder, kept);
    if (!copy || !S_ISREG(copy->st_mode)) return false;
    const bool linked = original && S_ISREG(original->st_mode) &&
                        copy->st_dev == original->st_dev && copy->st_ino == original->st_ino;
    return linked ||
           (save.text && save.whole() && std::uintmax_t(copy->st_size) == save.text->size() &&
            holds_text(kept, *save.text));
}

/// The original stays in place until a sound file replaces it, so a kill in between loses nothing.
/// The copy takes the first name where nothing stands, not even a link to nothing. Copies fill
/// the names in turn, so one that an earlier start kept stands before the first free name.
kept_copy held_folder::keep_damaged(const found& save) const {
    for (int n = 1; n <= MOST_COPIES; ++n) {
        const std::string copy = kept_name(name(), n);
        const trouble kept = keep_as(copy, save);
        if (kept.error != std::errc::file_exists) return {kept};
        if (kept_earlier(copy, save)) return {{kept.file, {}}, true};
    }
    return {{m_save.parent_path() / kept_name(name(), 1),
             std::make_error_code(std::errc::file_exists),
             "every name for a copy is taken, up to " + kept_name(name(), MOST_COPIES)}};
}

namespace {

/// A draft stands beside the save. Whatever an earlier run left at its name is removed, if it is
/// a file or a link, or stepped around, if it is a folder.
constexpr int DRAFT_NAMES = 4;

std::string draft_name(const std::string& name, int n) {
    return beside(name, "new", n);
}

}  // namespace

/// Clears what stands at a draft's name, and tells why it cannot; nothing if it is a folder.
std::optional<std::error_code> held_folder::clear_leftover(const std::string& draft) const {
    const auto kind = standing(held(), draft);
    if (kind && S_ISDIR(kind->st_mode)) return std::nullopt;
    const bool cleared = ::unlinkat(held(), draft.c_str(), 0) == 0 || errno == ENOENT;
    return cleared ? std::error_code() : last_error();
}

/// The draft, written in full, or why it is not.
trouble held_folder::write_draft(const std::string& text, const readers& who) const {
    const auto named = [this](const std::string& draft) { return m_save.parent_path() / draft; };
    for (int n = 1; n <= DRAFT_NAMES; ++n) {
        const std::string draft = draft_name(name(), n);
        if (const auto error = write_new(draft, text, who); error != std::errc::file_exists) {
            return {named(draft), error};
        }
        const auto cleared = clear_leftover(draft);
        if (!cleared) continue;
        return {named(draft), *cleared ? *cleared : write_new(draft, text, who)};
    }
    return {named(draft_name(name(), 1)), std::make_error_code(std::errc::is_a_directory)};
}

trouble held_folder::in_the_way(std::error_code error) const {
    const fs::path folder = m_save.parent_path();
    fs::path way;
    for (const fs::path& part : folder) {
        way /= part;
        struct stat link {};
        struct stat target {};
        if (::lstat(way.c_str(), &link) != 0) break;
        const bool reached = ::stat(way.c_str(), &target) == 0;
        if (reached && S_ISDIR(target.st_mode)) continue;
        if (!S_ISLNK(link.st_mode)) return {way, error, "it is a file, not a folder"};
        return {way, error, reached ? "it is a link to a file" : std::string(LINK_TO_NOTHING)};
    }
    return {folder, error};
}

trouble held_folder::make_folder() const {
    std::error_code error;
    fs::create_directories(m_save.parent_path(), error);
    return error ? in_the_way(error) : trouble();
}

/// Who may read the save that the next replaces: a save keeps its mode and, where it can, its
/// group. A link is replaced by a file that may be read by no more people than what it leads to.
readers held_folder::replaced() const {
    struct stat save {};
    if (::fstatat(held(), name().c_str(), &save, 0) != 0 || !S_ISREG(save.st_mode)) {
        return {};
    }
    return {save.st_mode & 07777, save.st_gid, true};
}

trouble held_folder::write(const std::string& text) const {
    if (text.size() > MOST_SAVE_BYTES) {
        return {m_save, std::make_error_code(std::errc::file_too_large),
                "it would pass the " + std::to_string(MOST_SAVE_BYTES) +
                    " bytes that are read of a save",
                retry::once_changed};
    }
    if (held() < 0) {
        return {m_save.parent_path(), std::make_error_code(std::errc::bad_file_descriptor)};
    }
    const trouble draft = write_draft(text, replaced());
    if (draft) return draft;
    const int folder = held();
    const std::string written = draft.file.filename();
    if (::renameat(folder, written.c_str(), folder, name().c_str()) != 0) {
        const std::error_code error = last_error();
        ::unlinkat(folder, written.c_str(), 0);
        return {m_save, error};
    }
    // The new content is in place even where a folder cannot be synced.
    ::fsync(folder);
    return {};
}

/// The save's folder is locked rather than the save, which is replaced at every write; a lock file
/// would be one more thing left in the folder. The system drops the lock with the descriptor,
/// however the process ends, so a killed game never keeps the next one out.
///
/// At the start the name is looked up once, and all else goes through the folder found there: a
/// folder that stands, though it cannot be opened to be locked, is read all the same, so that
/// the player's progress is never taken for none, and it is never written.
first_look held_folder::take_to_read() {
    descriptor seen = find_folder(m_save.parent_path());
    if (!seen && errno == ENOENT) {
        if (make_folder()) return {};
        seen = find_folder(m_save.parent_path());
    }
    if (!seen) {
        const std::error_code error = last_error();
        // Nothing stands at the name, or something that is no folder, and no save behind it.
        if (error == std::errc::no_such_file_or_directory || error == std::errc::not_a_directory ||
            error == std::errc::too_many_symbolic_link_levels) {
            return {};
        }
        // Whether a save stands there is not known: a write tries again, and makes one only where
        // none stands by then.
        m_unseen_at_start = true;
        return {{}, {m_save.parent_path(), error}};
    }
    descriptor opened = open_found(seen);
    if (!opened) {
        const std::error_code error = last_error();
        return {read_in(seen.get()), refused_at_start(error)};
    }
    if (trouble refused = lock(opened)) return {{}, std::move(refused)};
    own(std::move(opened));
    return {read(), {}};
}

trouble held_folder::refused_at_start(std::error_code error) const {
    return {m_save.parent_path(), error, {}, retry::never};
}

/// What stands at the name is known by the folder opened there, never by the name again, which
/// may have changed since: a folder of this game's own, though moved away and back, is not
/// locked a second time.
trouble held_folder::take() {
    // A folder removed can never stand at the name again: it is let go first, where no descriptor
    // may be free to open another.
    std::erase_if(m_own, removed);
    if (const trouble cannot = make_folder()) return cannot;
    descriptor opened = open_folder(m_save.parent_path());
    if (!opened) return in_the_way(last_error());
    if (hold_own(opened)) return {};
    if (const trouble refused = lock(opened)) return refused;
    // That save is not in a folder that this game holds: it is left as it is, and unlocked.
    if (standing(opened.get(), name())) {
        return {m_save, std::make_error_code(std::errc::file_exists), strange_save(), retry::never};
    }
    own(std::move(opened));
    return {};
}

/// What can truly be said of a save that stands in a folder not held.
std::string held_folder::strange_save() const {
    if (m_let_go) {
        return "a save stands there in a folder that this game does not hold, perhaps one of its "
               "own that it let go";
    }
    if (m_unseen_at_start) {
        return "a save stands there, which this game could not read at its start";
    }
    return "another save stands there, which this game neither read nor wrote";
}

/// Holds the folder of this game's own that `opened` is, if it is one; its lock never went,
/// wherever it was moved.
bool held_folder::hold_own(const descriptor& opened) {
    const auto own = std::ranges::find_if(
        m_own, [&opened](const descriptor& each) { return same_file(each, opened); });
    if (own == m_own.end()) return false;
    std::rotate(own, own + 1, m_own.end());
    return true;
}

/// The folder is held from now on; beyond the most that are, the one held longest ago is let go.
void held_folder::own(descriptor folder) {
    m_own.push_back(std::move(folder));
    if (m_own.size() <= MOST_FOLDERS_HELD) return;
    m_own.erase(m_own.begin());
    m_let_go = true;
}

/// Only another holder refuses a lock where the system has locks: whatever else the system says,
/// this file system gives none. A lock cut short is tried again a few times, but no more: a file
/// system that always cuts it short has none to give.
trouble held_folder::lock(const descriptor& folder) {
    if (m_without_locks) return {};
    constexpr int TRIES = 5;
    int locked = ::flock(folder.get(), LOCK_EX | LOCK_NB);
    for (int tried = 1; locked != 0 && errno == EINTR && tried < TRIES; ++tried) {
        locked = ::flock(folder.get(), LOCK_EX | LOCK_NB);
    }
    if (locked == 0) return {};
    const std::error_code error = last_error();
    if (error == std::errc::operation_would_block) {
        return {m_save, error, "it is in use by another running game", retry::never};
    }
    m_without_locks = {m_save.parent_path(), error};
    return {};
}

descriptor::descriptor(descriptor&& other) noexcept : m_number(std::exchange(other.m_number, -1)) {}

descriptor& descriptor::operator=(descriptor&& other) noexcept {
    std::swap(m_number, other.m_number);
    return *this;
}

descriptor::~descriptor() {
    close();
}

std::error_code descriptor::close() {
    if (m_number < 0) return {};
    return ::close(std::exchange(m_number, -1)) == 0 ? std::error_code() : last_error();
}

}  // namespace korvath::store::files

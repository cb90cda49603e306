#pragma once

// The files of the store on the disk: reading a save, keeping a copy of a damaged one, replacing
// one whole, and holding its folder. Internal to the store.

#include <sys/types.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

namespace korvath::store::files {

/// The game's own save, every level and achievement in it, is some 130 lines of at most 20 bytes,
/// under 3 KB. A file hundreds of times that size is no save that the game wrote, and is read no
/// further, so that whatever stands at the save's name costs no more memory than a save. Nor is a
/// larger one written: what the store writes, it reads back whole.
constexpr std::size_t MOST_SAVE_BYTES = 1 << 20;

/// When the same write, tried again, may succeed.
enum class retry {
    /// The disk may take it later: a full one may be emptied, say.
    later,
    /// Only once the table differs.
    once_changed,
    /// Not in this run: the save is another's.
    never,
};

/// A file at fault and what is wrong with it; empty for none.
struct trouble {
    std::filesystem::path file;
    std::error_code error;
    /// Said in place of the error's own message, where that would not tell what is wrong.
    std::string reason = {};
    retry outlook = retry::later;

    explicit operator bool() const { return bool(error); }
    /// Another running program holds the file, so nothing may be written to it.
    bool in_use() const { return error == std::errc::operation_would_block; }
    bool operator==(const trouble&) const = default;
    std::string message() const { return reason.empty() ? error.message() : reason; }
};

/// A file descriptor that closes itself.
class descriptor {
public:
    descriptor() = default;
    explicit descriptor(int number) : m_number(number) {}
    descriptor(descriptor&& other) noexcept;
    descriptor& operator=(descriptor&& other) noexcept;
    ~descriptor();

    /// Closes it now, where a failure can still be told: a file's last data may be refused then.
    std::error_code close();

    int get() const { return m_number; }
    explicit operator bool() const { return m_number >= 0; }

private:
    int m_number = -1;
};

/// A save as it was found: its text, or why it could not be read, or neither if none is made yet.
/// The text is whole unless the file is larger than any save.
struct found {
    std::optional<std::string> text;
    std::string unreadable;
    std::uintmax_t size = 0;
    /// Who may read and write it, and the group of those who may.
    mode_t mode = 0;
    gid_t group = 0;

    bool whole() const { return size <= MOST_SAVE_BYTES; }
};

/// Who may read a new file in the save's folder.
struct readers {
    mode_t mode = 0644;
    /// That of the file copied or replaced: where the new one cannot be of it, its group may not
    /// read it.
    std::optional<gid_t> group = std::nullopt;
    /// The mode as it is, which the umask neither widens nor narrows: that of a save replaced.
    bool exactly = false;
};

/// Where a copy of a damaged save is kept, under the name that `outcome` gives, or why none is.
struct kept_copy {
    trouble outcome;
    /// An earlier start kept it: the save itself, linked, or a file of the same bytes.
    bool earlier = false;
};

/// What the game finds at the start: the save, and why its folder may not be written, if so.
struct first_look {
    found save;
    /// Why the folder could not be held. Where it could not even be looked up, nothing is known of
    /// a save, and the first write tries again (`retry::later`). Where it stands but could not be
    /// opened, the save in it is read where it can be, and never written in this run. Another
    /// game's hold on it says `in_use()`.
    trouble refused;
};

/// The folders that one game holds open at most: the one held now and those it held last, so
/// that a folder moved away and back is still its own, and a folder moved away again and again
/// costs no more descriptors than a few.
constexpr std::size_t MOST_FOLDERS_HELD = 4;

/// The save's folder, held open: the only way to the files in it. Whatever is read, written,
/// linked, renamed or synced there goes through the folder that this holds, wherever that now
/// stands, so that nothing lands in a folder that another game has put in its place. The folder
/// is locked, so that one game at a time plays on the save; the lock follows the save's name: a
/// folder moved away or removed is made and locked anew, and one that another game holds now, or
/// one with a save in it that this game does not hold, is not written.
class held_folder {
public:
    held_folder() = default;
    /// The folder of this save, held by none yet.
    explicit held_folder(std::filesystem::path save) : m_save(std::move(save)) {}

    const std::filesystem::path& save() const { return m_save; }

    /// Takes hold of the folder at the save's name, whatever save stands in it, and reads that:
    /// the first of the folders that are this game's own. Where none stands yet, it is made; where
    /// it cannot be, or cannot be looked up, the first write that can makes it.
    first_look take_to_read();
    /// Makes sure that this holds the folder at the save's name, making it and locking it if need
    /// be. Where the system has no locks, lets the save be written all the same. The folders that
    /// this game read the save from or wrote it in are its own, and stay locked, however they are
    /// moved, up to `MOST_FOLDERS_HELD` of them, the oldest let go first; any other is taken only
    /// if no save stands in it, so that a write never replaces a save that this game does not
    /// hold.
    trouble take();
    /// Why the folder could not be locked, where the system has no locks; empty while it can be.
    const trouble& without_locks() const { return m_without_locks; }

    /// The save in the folder held now, read without blocking on a pipe, and telling a missing
    /// save from one that is there but unreadable. A save in no folder held is none.
    found read() const;
    /// Keeps a copy of a damaged save beside it, unless an earlier start kept one already; if none
    /// could be kept, the save may not be replaced.
    kept_copy keep_damaged(const found& save) const;
    /// Replaces the save in the folder held with one of this text, through a draft, or leaves it
    /// as it was. Writes no more than a save may have.
    trouble write(const std::string& text) const;

private:
    std::string name() const { return m_save.filename(); }
    /// The folder held now, or -1 for none.
    int held() const { return m_own.empty() ? -1 : m_own.back().get(); }
    found read_in(int folder) const;
    /// The first name on the way to the folder that is not one, and what it is instead.
    trouble in_the_way(std::error_code error) const;
    trouble make_folder() const;
    trouble refused_at_start(std::error_code error) const;
    trouble lock(const descriptor& folder);
    bool hold_own(const descriptor& opened);
    void own(descriptor folder);
    std::string strange_save() const;
    trouble keep_as(const std::string& kept, const found& save) const;
    bool holds_text(const std::string& name, std::string_view text) const;
    bool kept_earlier(const std::string& kept, const found& save) const;
    std::optional<std::error_code> clear_leftover(const std::string& draft) const;
    std::error_code write_new(const std::string& name, std::string_view text,
                              const readers& who = {}) const;
    trouble write_draft(const std::string& text, const readers& who) const;
    readers replaced() const;

    std::filesystem::path m_save;
    /// The last folders that this game read the save from or wrote it in, held open, and so
    /// locked, so that no other folder can come to be taken for one of them; the one held now is
    /// the last, the one held longest ago the first.
    std::vector<descriptor> m_own;
    trouble m_without_locks;
    /// What is known of a save in a folder not held: the folder could not be looked up at the
    /// start, so a save may have stood there unread; a folder of its own was let go, not removed,
    /// so a save may be one that this game wrote.
    bool m_unseen_at_start = false;
    bool m_let_go = false;
};

}  // namespace korvath::store::files

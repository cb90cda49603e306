#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>

#include "platform/base/error.h"
#include "platform/base/singleton.h"
#include "platform/store/lines.h"

namespace korvath::store {

/// Text values under text keys.
class table {
public:
    using entries = lines::entries;

    std::optional<std::string> get(std::string_view key) const;
    void set(std::string_view key, std::string_view value);
    void clear();
    const entries& all() const { return m_entries; }

private:
    friend class storage;
    entries m_entries;
    bool m_changed = false;
};

/// Another running program holds the table's file; `what()` names it.
class held_elsewhere : public fatal_error {
public:
    using fatal_error::fatal_error;
};

/// Keeps named tables in NAME/NAME.txt under a data folder, one `key=value` to a line.
/// A file is only ever replaced whole, so a kill at any moment leaves the old or the new content.
/// Its draft and the copy kept of a damaged file are made new, never written through a link.
/// While a storage has a table open, no other storage, in this process or another, may open it:
/// the last to write would undo what the other saved. The hold follows the file's folder: one
/// moved away or removed is made and held anew, and one that another storage holds by then, or
/// one not its own that holds a file already, is not written, its table living in memory only.
/// The last few folders that it read from or wrote in stay its own while it lives. A file
/// replaced keeps its mode.
/// Trouble with the disk is reported on stderr, each cause once, and never reaches the game; a
/// file that is there but cannot be read, one whose folder stands but cannot be opened at the
/// start, or a damaged one of which no copy can be kept, is left as it is, and its table, with
/// whatever of the file could be read, lives in memory only. A folder that cannot even be looked
/// up at the start is tried again, as a write that failed.
class storage : public singleton<storage> {
public:
    enum class writing { at_once, in_background };

    /// Tables that live in memory only.
    storage();
    explicit storage(std::filesystem::path data_folder, writing mode = writing::at_once);
    /// Flushes.
    ~storage();

    /// Holds the table's file for as long as the storage lives, then reads it, or starts an empty
    /// table. Throws `held_elsewhere`, having changed nothing, if another storage holds it.
    table& open(std::string_view name);

    /// Writes out what has changed, as one piece; the host calls it after every frame.
    /// A write that failed is tried again at a later call.
    void commit();
    /// Commits, and returns when the disk has it (or has refused it).
    void flush();

private:
    struct file;
    void load(file& target, std::string_view name);
    void write(file& target);
    /// Waits for the write under way, if any, and says how it failed.
    void settle(file& target);
    void say_without_locks(const file& target);
    /// Each line once in a run: a cause that comes back says nothing new.
    void say(std::string line);

    std::filesystem::path m_folder;
    writing m_mode = writing::at_once;
    std::map<std::string, std::unique_ptr<file>, std::less<>> m_files;
    std::set<std::string> m_said;
};

}  // namespace korvath::store

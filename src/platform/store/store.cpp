#include "platform/store/store.h"

#include <chrono>
#include <cstdio>
#include <future>
#include <utility>

#include "platform/store/files.h"
#include "platform/store/lines.h"

namespace korvath::store {
namespace {

namespace fs = std::filesystem;
using files::trouble;

/// Five seconds of play: a full disk is not hammered at every frame.
constexpr int COMMITS_BETWEEN_RETRIES = 200;

std::string what_is_wrong(const files::found& save) {
    if (save.whole()) return "is damaged";
    return "is damaged: it has " + std::to_string(save.size) + " bytes, more than the " +
           std::to_string(files::MOST_SAVE_BYTES) + " of any save";
}

const char* what_comes_next(files::retry outlook) {
    switch (outlook) {
        case files::retry::later: return "will try again";
        case files::retry::once_changed:
            return "the last save stays while the progress would pass it";
        case files::retry::never: return "play goes on without saving";
    }
    return "";
}

/// Where a damaged save's copy is kept, or why none is.
std::string kept_line(const fs::path& path, const files::found& save, const trouble& kept,
                      bool before) {
    const std::string outcome =
        kept ? "no copy could be kept as " + kept.file.string() + ": " + kept.message() +
                   "; play goes on without saving, and the file is left as it is"
             : (before ? "it was kept before as " : "it is kept as ") + kept.file.string();
    return path.string() + ' ' + what_is_wrong(save) + "; its readable lines are used and " +
           outcome;
}

std::string failure_line(const trouble& failure) {
    return "cannot save " + failure.file.string() + ": " + failure.message() + "; " +
           what_comes_next(failure.outlook);
}

std::string without_locks_line(const trouble& refused) {
    return "cannot lock " + refused.file.string() + ": " + refused.message() +
           "; play goes on and saves, but a second game started on it would not be stopped";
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

    /// The last write failed, and the same again may not.
    bool worth_retrying() const { return failure && failure.outlook == files::retry::later; }

    /// First, so that it is the last to go, after the final write. Only a write changes it once
    /// the file is loaded, on whatever thread it runs; it is looked at once the write is done.
    files::held_folder folder;
    table content;
    std::future<trouble> write;
    trouble failure;
    int commits_since_write = 0;
    /// A save that is there but could not be read, one in a folder that stood but could not be
    /// opened at the start, one damaged of which no copy could be kept, one that another game
    /// holds, or one in a folder that this game does not hold, is never replaced: the progress
    /// lives in memory.
    bool left_alone = false;
};

storage::storage() = default;

storage::storage(fs::path data_folder, writing mode)
    : m_folder(std::move(data_folder)), m_mode(mode) {}

storage::~storage() {
    flush();
}

table& storage::open(std::string_view name) {
    if (const auto known = m_files.find(name); known != m_files.end()) {
        return known->second->content;
    }
    auto opened = std::make_unique<file>();
    if (!m_folder.empty()) load(*opened, name);
    return m_files.emplace(name, std::move(opened)).first->second->content;
}

void storage::load(file& target, std::string_view name) {
    target.folder = files::held_folder(m_folder / name / (std::string(name) + ".txt"));
    const fs::path& path = target.folder.save();
    const auto [save, refused] = target.folder.take_to_read();
    say_without_locks(target);
    if (refused.in_use()) {
        throw held_elsewhere(path.string() +
                             " is in use by another running game; this one stops and leaves it "
                             "to that");
    }
    if (refused && refused.outlook == files::retry::later) {
        // Nothing is known of a save there: as a write that failed, it is tried again.
        target.failure = refused;
        say(failure_line(refused));
    } else if (refused) {
        say("cannot open " + refused.file.string() + ": " + refused.message() +
            "; play goes on without saving, and its save is left as it is");
        target.left_alone = true;
        if (save.text) lines::parse(*save.text, target.content.m_entries);
    } else if (!save.unreadable.empty()) {
        say("cannot read " + path.string() + ": " + save.unreadable +
            "; play goes on without saving, and the file is left as it is");
        target.left_alone = true;
    } else if (save.text &&
               (!lines::parse(*save.text, target.content.m_entries) || !save.whole())) {
        // A save that cannot be replaced yet would be kept again at every start.
        const auto [kept, earlier] = target.folder.keep_damaged(save);
        say(kept_line(path, save, kept, earlier));
        target.left_alone = bool(kept);
        target.content.m_changed = true;
    }
}

void storage::settle(file& target) {
    if (!target.write.valid()) return;
    target.failure = target.write.get();
    if (target.failure) say(failure_line(target.failure));
    target.left_alone |= target.failure.outlook == files::retry::never;
    target.commits_since_write = 0;
    say_without_locks(target);
}

void storage::say_without_locks(const file& target) {
    if (const trouble& refused = target.folder.without_locks()) say(without_locks_line(refused));
}

void storage::say(std::string line) {
    const auto [said, fresh] = m_said.insert(std::move(line));
    if (fresh) std::fprintf(stderr, "%s\n", said->c_str());
}

void storage::commit() {
    for (const auto& [name, each] : m_files) {
        if (each->busy()) continue;
        settle(*each);
        const bool retry =
            each->worth_retrying() && ++each->commits_since_write >= COMMITS_BETWEEN_RETRIES;
        if (each->content.m_changed || retry) write(*each);
    }
}

void storage::flush() {
    for (const auto& [name, each] : m_files) {
        settle(*each);
        if (each->content.m_changed || each->worth_retrying()) write(*each);
        settle(*each);
    }
}

void storage::write(file& target) {
    target.content.m_changed = false;
    if (m_folder.empty() || target.left_alone) return;
    const auto policy =
        m_mode == writing::in_background ? std::launch::async : std::launch::deferred;
    target.write = std::async(
        policy,
        [&folder = target.folder](const std::string& text) {
            const trouble refused = folder.take();
            return refused ? refused : folder.write(text);
        },
        lines::serialized(target.content.all()));
    if (m_mode == writing::at_once) settle(target);
}

}  // namespace korvath::store

#include "platform/store/store.h"

#include <chrono>
#include <cstdio>
#include <future>
#include <type_traits>
#include <utility>

#include "platform/store/files.h"
#include "platform/store/lines.h"

namespace korvath::store {
namespace {

namespace fs = std::filesystem;
using files::trouble;

/// Five seconds of play: a full disk is not hammered at every frame.
constexpr int COMMITS_BETWEEN_RETRIES = 200;

static_assert(std::is_same_v<table::entries, lines::entries>);

std::string what_is_wrong(const files::found& save) {
    if (save.whole()) return "is damaged";
    return "is damaged: it has " + std::to_string(save.size) + " bytes, more than the " +
           std::to_string(files::MOST_SAVE_BYTES) + " of any save";
}

const char* what_comes_next(files::retry outlook) {
    switch (outlook) {
        case files::retry::later: return "will try again";
        case files::retry::once_changed: return "the last save stays until the progress changes";
        case files::retry::never: return "play goes on without saving";
    }
    return "";
}

/// Says where a damaged save's copy is kept, or why none is; true if one is.
bool say_kept(const fs::path& path, const files::found& save, const trouble& kept) {
    const std::string outcome =
        kept ? "no copy could be kept as " + kept.file.string() + ": " + kept.message() +
                   "; play goes on without saving, and the file is left as it is"
             : "it is kept as " + kept.file.string();
    std::fprintf(stderr, "%s %s; its readable lines are used and %s\n", path.c_str(),
                 what_is_wrong(save).c_str(), outcome.c_str());
    return !kept;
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

    /// Waits for the write under way, if any, and reports a failure unless it is the same again.
    void settle() {
        if (!write.valid()) return;
        const trouble outcome = write.get();
        if (outcome && outcome != failure) {
            std::fprintf(stderr, "cannot save %s: %s; %s\n", outcome.file.c_str(),
                         outcome.message().c_str(), what_comes_next(outcome.outlook));
        }
        failure = outcome;
        left_alone |= outcome.outlook == files::retry::never;
        commits_since_write = 0;
        say_without_locks();
    }

    /// Once: the lock is not refused again once the system has been found to have none.
    void say_without_locks() {
        const trouble& refused = folder.without_locks();
        if (!refused || refused == said_without_locks) return;
        std::fprintf(stderr,
                     "cannot lock %s: %s; play goes on and saves, but a second game started on it "
                     "would not be stopped\n",
                     refused.file.c_str(), refused.message().c_str());
        said_without_locks = refused;
    }

    /// First, so that it is the last to go, after the final write. Only a write touches it once
    /// the file is loaded, on whatever thread it runs.
    files::held_folder folder;
    table content;
    std::future<trouble> write;
    trouble failure;
    int commits_since_write = 0;
    trouble said_without_locks;
    /// A save that is there but could not be read, one damaged of which no copy could be kept,
    /// or one that another game holds, is never replaced: the progress lives in memory.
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

void storage::load(file& target, std::string_view name) const {
    target.folder = files::held_folder(m_folder / name / (std::string(name) + ".txt"));
    const fs::path& path = target.folder.save();
    // A folder that cannot be made yet is made and locked by the first write that can.
    const bool in_use = target.folder.take_to_read().in_use();
    target.say_without_locks();
    if (in_use) {
        throw held_elsewhere(path.string() +
                             " is in use by another running game; this one stops and leaves it "
                             "to that");
    }
    const files::found save = target.folder.read();
    if (!save.unreadable.empty()) {
        std::fprintf(
            stderr,
            "cannot read %s: %s; play goes on without saving, and the file is left as it is\n",
            path.c_str(), save.unreadable.c_str());
        target.left_alone = true;
    } else if (save.text &&
               (!lines::parse(*save.text, target.content.m_entries) || !save.whole())) {
        target.left_alone = !say_kept(path, save, target.folder.keep_damaged(save));
        target.content.m_changed = true;
    }
}

void storage::commit() {
    for (const auto& [name, each] : m_files) {
        if (each->busy()) continue;
        each->settle();
        const bool retry =
            each->worth_retrying() && ++each->commits_since_write >= COMMITS_BETWEEN_RETRIES;
        if (each->content.m_changed || retry) write(*each);
    }
}

void storage::flush() {
    for (const auto& [name, each] : m_files) {
        each->settle();
        if (each->content.m_changed || each->worth_retrying()) write(*each);
        each->settle();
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
    if (m_mode == writing::at_once) target.settle();
}

}  // namespace korvath::store

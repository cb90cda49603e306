/*
 * Checks how progress is kept in game/game.txt below a data folder: when it is written, what
 * becomes of damaged, blocked or unreadable files, and how one running game keeps others out of
 * its folder. A case usually opens a table through storage, sets values, commits or destroys the
 * storage, and then compares the files and the text on stderr. Destroying a storage writes what is
 * pending, so many cases save through a single temporary. Cases that limit their own process by
 * system call filters or rlimits do so in a child process, so that the limits end with it.
 */
#include "platform/store/store.h"

#include <fcntl.h>
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>
#include <linux/capability.h>
#include <linux/filter.h>
#include <linux/seccomp.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/syscall.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstddef>
#include <cstring>
#include <fstream>
#include <map>
#include <thread>

#include "platform/base/files.h"
#include "platform/store/files.h"
#include "platform/store/lines.h"
#include "support/child_process.h"
#include "support/temp_dir.h"

namespace korvath::store {
namespace {

using test::said_apart;
using testing::internal::CaptureStderr;
using testing::internal::GetCapturedStderr;

class store_test : public testing::Test {
protected:
    // A missing file reads as (no file), so that it is not mistaken for an empty save.
    std::string saved(std::string_view name = "game.txt") const {
        return read_file(m_folder.path() / "game" / name).value_or("(no file)");
    }
    // Lays a file down without a storage, as an earlier run or an editor would leave it. Where the
    // folder is there already, create_directory does nothing.
    void save(std::string_view text) const {
        std::filesystem::create_directory(m_folder.path() / "game");
        m_folder.write("game/game.txt", text);
    }
    /// What each file in the save's folder holds, and which are links.
    std::map<std::string, std::string> listing() const {
        std::map<std::string, std::string> found;
        for (const auto& entry : std::filesystem::directory_iterator(m_folder.path() / "game")) {
            // Reading a link gives the content of its target, hence the prefix; a link to nothing
            // reads as a question mark.
            found[entry.path().filename()] =
                (entry.is_symlink() ? "link to " : "") + read_file(entry.path()).value_or("?");
        }
        return found;
    }

    test::temp_dir m_folder;
};

TEST_F(store_test, writes_a_frames_changes_as_one_piece) {
    save("old=1\n");
    storage disk(m_folder.path());
    table& game = disk.open("game");
    // Neither clear nor set touches the file. The old content stands until commit, which replaces
    // it whole, with the lines in key order: l0rank before l0status.
    game.clear();
    game.set("l0status", "unlocked");
    game.set("l0rank", "-1");
    EXPECT_EQ(saved(), "old=1\n");
    disk.commit();
    EXPECT_EQ(saved(), "l0rank=-1\nl0status=unlocked\n");
    EXPECT_EQ(game.get("old"), std::nullopt);
}

TEST_F(store_test, any_text_survives_a_restart_even_behind_a_write_under_way) {
    // Characters that the format itself uses, the equals sign, the line break and the percent
    // sign, stand inside keys and values here, beside a carriage return, bytes beyond ASCII and an
    // empty value.
    const table::entries awkward{{"a=b", "c=d\ne"}, {"100%", "\xc3\xa9\r"}, {"empty", ""}};
    {
        storage disk(m_folder.path(), storage::writing::in_background);
        for (const auto& [key, value] : awkward) {
            disk.open("game").set(key, value);
            // Commits follow each other without waiting for the writer's thread, so one may come
            // while the last is still being written. The destructor has to get the newest table
            // out before the second storage reads it.
            disk.commit();
        }
    }
    EXPECT_EQ(storage(m_folder.path()).open("game").all(), awkward);
}

TEST_F(store_test, a_damaged_file_is_kept_and_its_readable_lines_are_used) {
    using namespace std::string_literals;
    // Of these lines a, e and d are used: a despite its carriage return, e despite its length and
    // d without a final line break. rubbish has no equals sign, b holds a zero and a byte that
    // UTF-8 does not allow, and c breaks off inside an escape. The s suffix makes a std::string,
    // which keeps what follows the zero byte.
    const std::string damaged =
        "a=1\r\nrubbish\nb=\0\xff\nc=%4\ne="s + std::string(5000, 'e') + "\nd=4";
    // Other damage in the same place, so that the first copy does not hold it already.
    const std::pair<const char*, std::string> rounds[] = {
        {"game.txt.damaged", damaged}, {"game.txt.damaged2", damaged + "\nrubbish again"}};
    for (const auto& [kept_as, content] : rounds) {
        std::filesystem::remove(m_folder.path() / "game/game.txt");
        save(content);
        CaptureStderr();
        storage(m_folder.path()).open("game");
        const std::string said = GetCapturedStderr();
        EXPECT_EQ(std::ranges::count(said, '\n'), 1) << said;
        EXPECT_NE(said.find(kept_as), said.npos) << said;
        EXPECT_EQ(saved(kept_as), content);
        EXPECT_EQ(saved(), "a=1\nd=4\ne=" + std::string(5000, 'e') + '\n');
    }
}

TEST_F(store_test, what_is_written_is_read_back_whole_and_a_table_past_the_bound_is_not_written) {
    // A save is read up to a mebibyte; this table's file fills it exactly.
    constexpr std::size_t BOUND = 1 << 20;
    // The first line takes 5 + 5000 + 1 = 5006 bytes. The second spends 6 on its key, equals sign
    // and line break, so 1043564 letters fill the 1048576 exactly. The line c=3 would add 4 bytes
    // and pass the bound.
    const table::entries most{{"long", std::string(5000, 'l')},
                              {"rest", std::string(BOUND - (5 + 5000 + 1) - (5 + 1), 'r')}};
    {
        storage disk(m_folder.path());
        for (const auto& [key, value] : most) disk.open("game").set(key, value);
    }
    ASSERT_EQ(saved().size(), BOUND);
    CaptureStderr();
    {
        storage disk(m_folder.path());
        table& game = disk.open("game");
        EXPECT_EQ(game.all(), most);
        game.set("c", "3");
        disk.commit();
        // A write tried again would make the folder anew.
        const std::filesystem::path away = m_folder.path() / "away";
        std::filesystem::rename(m_folder.path() / "game", away);
        for (int frame = 0; frame < 500; ++frame) disk.commit();
        EXPECT_FALSE(std::filesystem::exists(m_folder.path() / "game"))
            << "tried again though the table did not change";
        std::filesystem::rename(away, m_folder.path() / "game");
        // A changed table is worth another try, which the destructor makes. It is refused again
        // without a second message, as the count of one line over the whole run shows.
        game.set("d", "4");
    }
    const std::string said = GetCapturedStderr();
    EXPECT_EQ(std::ranges::count(said, '\n'), 1) << said;
    EXPECT_NE(said.find("cannot save " + (m_folder.path() / "game/game.txt").string() +
                        ": it would pass the 1048576 bytes that are read of a save; the last save "
                        "stays while the progress would pass it\n"),
              said.npos)
        << said;
    CaptureStderr();
    // A file of exactly the bound is read in full and not taken for damaged.
    EXPECT_EQ(storage(m_folder.path()).open("game").all(), most);
    EXPECT_EQ(GetCapturedStderr(), "");
}

TEST_F(store_test, a_failed_write_is_reported_once_in_a_run_keeps_the_old_file_and_is_tried_again) {
    save("a=1\n");
    // A folder at the draft's name is stepped around, but not at all of them.
    const std::string drafts[] = {"game.txt.new", "game.txt.new2", "game.txt.new3",
                                  "game.txt.new4"};
    for (const auto& draft : drafts) {
        std::filesystem::create_directory(m_folder.path() / "game" / draft);
    }
    storage disk(m_folder.path());
    const auto play_on = [&] {
        // One commit stands for one frame. 500 of them are enough for a failed save to be tried
        // again, though the table does not change meanwhile.
        for (int frame = 0; frame < 500; ++frame) disk.commit();
    };

    CaptureStderr();
    disk.open("game").set("a", "2");
    play_on();
    const std::string said = GetCapturedStderr();
    EXPECT_EQ(std::ranges::count(said, '\n'), 1);
    EXPECT_NE(said.find("game.txt.new:"), said.npos) << said;
    EXPECT_EQ(saved(), "a=1\n");

    std::filesystem::remove(m_folder.path() / "game" / drafts[0]);
    play_on();
    EXPECT_EQ(saved(), "a=2\n");

    // The same cause again, as where the folder is moved away and back over and over.
    std::filesystem::create_directory(m_folder.path() / "game" / drafts[0]);
    CaptureStderr();
    // The failure was reported and then cured, so the same one later in the run stays quiet. The
    // value waits in the table and reaches the file once the name is free.
    disk.open("game").set("a", "3");
    play_on();
    EXPECT_EQ(GetCapturedStderr(), "") << "said once already";
    EXPECT_EQ(saved(), "a=2\n");
    std::filesystem::remove(m_folder.path() / "game" / drafts[0]);
    play_on();
    EXPECT_EQ(saved(), "a=3\n");
}

/// A group that the player is not in, if any can be given to a file: any at all where the tests
/// run as root, and else one of the player's other groups.
std::optional<gid_t> another_group() {
    // Root may give a file to a group that does not even exist, so any other number will do.
    if (geteuid() == 0) return getegid() + 1;
    gid_t groups[64];
    const int count = getgroups(std::size(groups), groups);
    for (int i = 0; i < count; ++i) {
        // getgroups returns -1 when the groups do not fit in the array. The loop then does
        // nothing, and the cases that need another group are skipped.
        if (groups[i] != getegid()) return groups[i];
    }
    return std::nullopt;
}

TEST_F(store_test, a_save_keeps_its_mode_whatever_the_umask) {
    namespace fs = std::filesystem;
    const fs::path path = m_folder.path() / "game/game.txt";
    // A first save gets 0666 less the umask: 0644 under 022 and 0600 under 077. A save that stands
    // already hands its mode on, so 0644 is not cut under 077, and 0660 is not widened to the 0664
    // that a new file would get under 002.
    const struct {
        /// None for the first save.
        std::optional<mode_t> before;
        mode_t mask, after;
        /// The save is of another of the player's groups, which it keeps.
        bool other_group = false;
    } cases[] = {
        {std::nullopt, 022, 0644}, {std::nullopt, 077, 0600}, {0600, 022, 0600},
        {0640, 022, 0640},         {0644, 077, 0644},         {0660, 002, 0660},
        {0640, 022, 0640, true},
    };
    const auto other = another_group();
    for (const auto& [before, mask, after, other_group] : cases) {
        if (other_group && !other) {
            std::printf("skipped a case: the player is in no group but their own\n");
            continue;
        }
        fs::remove_all(path.parent_path());
        if (before) {
            save("a=1\n");
            ASSERT_EQ(chmod(path.c_str(), *before), 0);
            // The owner -1 leaves the owner alone. The group is set in either case, so the check
            // below does not depend on which group the folder gives to new files.
            ASSERT_EQ(chown(path.c_str(), -1, other_group ? *other : getegid()), 0);
        }
        // The umask belongs to the whole process, so it is changed only around the save. That save
        // happens at the end of the next statement, when the temporary storage is destroyed.
        const mode_t kept_mask = umask(mask);
        storage(m_folder.path()).open("game").set("a", "2");
        umask(kept_mask);
        EXPECT_EQ(saved(), "a=2\n");
        struct stat saved_as {};
        ASSERT_EQ(stat(path.c_str(), &saved_as), 0);
        EXPECT_EQ(saved_as.st_mode & 07777, after)
            << std::oct << before.value_or(0) << " under the umask " << mask;
        EXPECT_EQ(saved_as.st_gid, other_group ? *other : getegid());
    }
}

/// Links planted in the data folder point at files outside it, which no save may change.
class store_planted_test : public store_test {
public:
    store_planted_test() { m_outside.write("victim.txt", "precious\n"); }
    std::filesystem::path victim() const { return m_outside.path() / "victim.txt"; }
    std::filesystem::path nowhere() const { return m_outside.path() / "nowhere.txt"; }
    // Opening a link to nothing for writing can create its target, so it is not enough that
    // victim.txt is unchanged: nowhere.txt must not have appeared either.
    void expect_outside_untouched() const {
        EXPECT_EQ(read_file(victim()), "precious\n");
        EXPECT_FALSE(std::filesystem::exists(nowhere()));
    }

private:
    test::temp_dir m_outside;
};

TEST_F(store_planted_test, whatever_stands_at_the_drafts_name_is_cleared_or_stepped_around) {
    namespace fs = std::filesystem;
    // A hard link does not show itself as a link: emptying the draft in place would empty
    // victim.txt through it, so the name has to be removed first. A folder cannot be cleared like
    // a file, and the draft has to take another name.
    const std::pair<const char*, void (*)(const fs::path&, const store_planted_test&)> plants[] = {
        {"a link", [](const fs::path& at,
                      const store_planted_test& t) { fs::create_symlink(t.victim(), at); }},
        {"a hard link", [](const fs::path& at,
                           const store_planted_test& t) { fs::create_hard_link(t.victim(), at); }},
        {"a link to nothing",
         [](const fs::path& at, const store_planted_test& t) {
             fs::create_symlink(t.nowhere(), at);
         }},
        {"a folder",
         [](const fs::path& at, const store_planted_test&) { fs::create_directory(at); }},
    };
    for (const auto& [what, plant] : plants) {
        save("a=1\n");
        plant(m_folder.path() / "game/game.txt.new", *this);
        CaptureStderr();
        storage(m_folder.path()).open("game").set("a", "2");
        EXPECT_EQ(GetCapturedStderr(), "") << what;
        EXPECT_EQ(saved(), "a=2\n") << what;
        expect_outside_untouched();
        // This removes the links and not what they point at, so the next round starts with the
        // same victim.txt.
        fs::remove_all(m_folder.path() / "game");
    }
}

TEST_F(store_planted_test, a_damaged_copy_is_never_kept_through_a_link) {
    namespace fs = std::filesystem;
    save("a=1\nrubbish\n");
    // Names for a copy are tried in order. A link counts as taken whether or not it leads
    // anywhere, so the copy ends up at the third name.
    fs::create_symlink(nowhere(), m_folder.path() / "game/game.txt.damaged");
    fs::create_symlink(victim(), m_folder.path() / "game/game.txt.damaged2");
    CaptureStderr();
    storage(m_folder.path()).open("game");
    const std::string said = GetCapturedStderr();
    EXPECT_NE(said.find("kept as " + (m_folder.path() / "game/game.txt.damaged3").string()),
              said.npos)
        << said;
    EXPECT_EQ(saved("game.txt.damaged3"), "a=1\nrubbish\n");
    EXPECT_EQ(saved(), "a=1\n");
    expect_outside_untouched();
}

TEST_F(store_planted_test, a_damaged_save_that_is_a_link_is_copied_and_replaced_by_a_file) {
    namespace fs = std::filesystem;
    fs::create_directory(m_folder.path() / "game");
    // victim.txt holds one line without an equals sign, so the save read through this link is
    // damaged and has no usable line. The copy must be a file with those bytes, since a second
    // link would still depend on the file outside. The new save is then empty, which saved tells
    // apart from a missing one.
    fs::create_symlink(victim(), m_folder.path() / "game/game.txt");
    CaptureStderr();
    storage(m_folder.path()).open("game");
    GetCapturedStderr();
    EXPECT_FALSE(fs::is_symlink(m_folder.path() / "game/game.txt.damaged"));
    EXPECT_EQ(saved("game.txt.damaged"), "precious\n");
    EXPECT_FALSE(fs::is_symlink(m_folder.path() / "game/game.txt"));
    EXPECT_EQ(saved(), "");
    expect_outside_untouched();
}

TEST_F(store_planted_test, a_kept_copy_may_be_read_by_no_more_people_than_what_it_copies) {
    namespace fs = std::filesystem;
    using enum fs::perms;
    // A copy takes over read and write bits and drops execute bits: 0755 becomes 0644. Where it
    // cannot have the target's group, the group bits go as well, as they would let in the people
    // of a different group: 0640 becomes 0600 and 0644 becomes 0604.
    const struct {
        fs::perms target, copy;
        /// The target is of another group than the copy can be.
        bool other_group = false;
    } cases[] = {
        {owner_read | owner_write, owner_read | owner_write},
        {owner_read | owner_write | group_read, owner_read | owner_write | group_read},
        {owner_all | group_read | group_exec | others_read | others_exec,
         owner_read | owner_write | group_read | others_read},
        {owner_read | owner_write | group_read, owner_read | owner_write, true},
        {owner_read | owner_write | group_read | others_read,
         owner_read | owner_write | others_read, true},
    };
    const auto other = another_group();
    // A fixed umask keeps the expected modes independent of how the tests were started.
    const mode_t kept_mask = umask(022);
    for (const auto& [target, copy, other_group] : cases) {
        if (other_group && !other) {
            std::printf("skipped a case: the player is in no group but their own\n");
            continue;
        }
        fs::create_directory(m_folder.path() / "game");
        fs::create_symlink(victim(), m_folder.path() / "game/game.txt");
        fs::permissions(victim(), target);
        ASSERT_EQ(chown(victim().c_str(), -1, other_group ? *other : getegid()), 0);
        CaptureStderr();
        storage(m_folder.path()).open("game");
        GetCapturedStderr();
        EXPECT_EQ(fs::status(m_folder.path() / "game/game.txt.damaged").permissions(), copy)
            << std::oct << int(target) << (other_group ? " of another group" : "");
        fs::remove_all(m_folder.path() / "game");
    }
    umask(kept_mask);
    expect_outside_untouched();
}

TEST_F(store_test, a_save_that_is_there_but_unreadable_is_named_and_left_as_it_is) {
    namespace fs = std::filesystem;
    const auto path = m_folder.path() / "game/game.txt";
    // make puts the obstacle at the save's path, and unchanged tells afterwards whether it still
    // stands there as made. Lambdas without captures convert to these plain function pointers.
    struct unreadable {
        const char* reason;
        void (*make)(const fs::path&);
        bool (*unchanged)(const fs::path&);
        /// Whoever may read anything, as root may, is not stopped by the file's mode.
        bool stops_only_some = false;
    };
    const unreadable cases[] = {
        {"it is a folder", [](const fs::path& at) { fs::create_directories(at / "inside"); },
         [](const fs::path& at) { return fs::is_directory(at / "inside"); }},
        {"it is not a plain file",
         [](const fs::path& at) {
             // Binding creates a socket file, which stays after the socket is closed. The address
             // starts zeroed and the copy stops one short of the array, so the path ends in a
             // zero.
             sockaddr_un address{};
             address.sun_family = AF_UNIX;
             at.string().copy(address.sun_path, sizeof address.sun_path - 1);
             const int listening = socket(AF_UNIX, SOCK_STREAM, 0);
             ASSERT_EQ(bind(listening, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
             close(listening);
         },
         [](const fs::path& at) { return fs::is_socket(at); }},
        {"it is a link to nothing",
         [](const fs::path& at) { fs::create_symlink("elsewhere/game.txt", at); },
         [](const fs::path& at) { return fs::read_symlink(at) == "elsewhere/game.txt"; }},
        {"Permission denied",
         [](const fs::path& at) {
             std::ofstream(at) << "a=1\n";
             fs::permissions(at, fs::perms::none);
         },
         [](const fs::path& at) {
             // make took every permission away, so the owner has to be let in again before the
             // content can be compared.
             fs::permissions(at, fs::perms::owner_read);
             return read_file(at) == "a=1\n";
         },
         true},
    };
    for (const auto& [reason, make, unchanged, stops_only_some] : cases) {
        if (stops_only_some && geteuid() == 0) {
            std::printf("skipped the case \"%s\": root may read any file\n", reason);
            continue;
        }
        fs::create_directories(path.parent_path());
        make(path);
        CaptureStderr();
        {
            storage disk(m_folder.path());
            table& game = disk.open("game");
            game.set("a", "2");
            // The table goes on working in memory while nothing reaches the disk, and all these
            // commits must not add a second message.
            for (int frame = 0; frame < 500; ++frame) disk.commit();
            EXPECT_EQ(game.get("a"), "2");
        }
        const std::string said = GetCapturedStderr();
        EXPECT_EQ(std::ranges::count(said, '\n'), 1) << said;
        EXPECT_NE(said.find(path.string() + ": " + reason), said.npos) << said;
        EXPECT_TRUE(unchanged(path)) << reason;
        // Only the obstacle itself is counted: neither a draft nor a copy may stand beside it.
        EXPECT_EQ(std::distance(fs::directory_iterator(path.parent_path()), {}), 1) << reason;
        fs::remove_all(path.parent_path());
    }
}

TEST_F(store_test, a_process_killed_mid_write_leaves_the_old_content) {
    save("a=1\n");
    const pid_t child = fork();
    if (child == 0) {
        // The kernel signals the write that would pass the limit: exactly half way.
        const rlimit half{500, 500};
        setrlimit(RLIMIT_FSIZE, &half);
        // SIGKILL cannot be caught, so no destructor runs and whatever was half written is left as
        // a crash would leave it. The last save of this test shows that the next game is not
        // hindered by it.
        std::signal(SIGXFSZ, [](int) { std::raise(SIGKILL); });
        // The content comes to 2 + 1000 + 1 = 1003 bytes, which passes the limit of 500. Should
        // the write succeed after all, the child exits normally and the parent's check for a
        // signal fails.
        storage(m_folder.path()).open("game").set("a", std::string(1000, '2'));
        _exit(0);
    }
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status));
    EXPECT_EQ(saved(), "a=1\n");

    storage(m_folder.path()).open("game").set("a", "3");
    EXPECT_EQ(saved(), "a=3\n");
}

TEST_F(store_test, a_mark_that_an_editor_puts_at_the_start_is_skipped) {
    // The mark and the text are two literals because a hex escape takes in every hex digit that
    // follows: in one literal, the a of a=1 would become part of the last escape. If the three
    // bytes were not skipped, they would belong to the first key.
    save(
        "\xEF\xBB\xBF"
        "a=1\nb=2\n");
    CaptureStderr();
    storage disk(m_folder.path());
    EXPECT_EQ(disk.open("game").all(), (table::entries{{"a", "1"}, {"b", "2"}}));
    EXPECT_EQ(GetCapturedStderr(), "");
    EXPECT_FALSE(std::filesystem::exists(m_folder.path() / "game/game.txt.damaged"));
}

/// Runs `body` in a child process and returns the most memory that the child had in use, in KB.
long peak_memory_of(void (*body)(const std::filesystem::path&), const std::filesystem::path& at) {
    const pid_t child = fork();
    if (child == 0) {
        body(at);
        // Leaves at once, so that the child does not run on into the remaining tests and their
        // clean-up.
        _exit(0);
    }
    int status = 0;
    rusage usage{};
    // wait4 reports on this child alone, and Linux gives ru_maxrss in kilobytes. The figure
    // includes memory that the child shares with its parent from the fork, so it is the difference
    // between two such calls that tells something.
    wait4(child, &status, 0, &usage);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    return usage.ru_maxrss;
}

TEST_F(store_test, a_file_larger_than_any_save_is_read_no_further_and_kept_as_a_link) {
    namespace fs = std::filesystem;
    const fs::path path = m_folder.path() / "game/game.txt";
    const auto start = [](const fs::path& folder) { storage(folder).open("game"); };
    save("a=1\nb=2\n");
    // The baseline: the same start with a save of 8 bytes.
    const long usual = peak_memory_of(start, m_folder.path());

    // Gigabytes that take no room on the disk, read as zeros, after a line of a save.
    constexpr std::uintmax_t HUGE_SIZE = std::uintmax_t(4) << 30;
    save("a=1\n");
    fs::resize_file(path, HUGE_SIZE);
    CaptureStderr();
    const long huge = peak_memory_of(start, m_folder.path());
    const std::string said = GetCapturedStderr();
    // Reading the file whole would add 4 GiB. The 16 MiB allowed here leave room for a bounded
    // read and for chance.
    EXPECT_LT(huge - usual, 16 * 1024) << "KB";
    EXPECT_EQ(std::ranges::count(said, '\n'), 1) << said;
    EXPECT_NE(said.find(path.string() + " is damaged: it has 4294967296 bytes"), said.npos) << said;
    EXPECT_NE(said.find("kept as " + path.string() + ".damaged"), said.npos) << said;
    EXPECT_EQ(saved(), "a=1\n");

    struct stat kept {};
    ASSERT_EQ(::stat((path.string() + ".damaged").c_str(), &kept), 0);
    EXPECT_EQ(std::uintmax_t(kept.st_size), HUGE_SIZE);
    // st_blocks counts units of 512 bytes, so less than 32 KB may be in use; a copy that wrote the
    // zeros out would take gigabytes.
    EXPECT_LT(kept.st_blocks, 64) << "the copy is the file itself, still sparse";
}

TEST_F(store_test, what_stands_in_the_way_of_the_folder_is_named) {
    namespace fs = std::filesystem;
    const struct {
        const char* reason;
        void (*make)(const fs::path& at, const fs::path& beside);
    } cases[] = {
        {"it is a link to nothing",
         [](const fs::path& at, const fs::path& beside) { fs::create_symlink(beside / "no", at); }},
        {"it is a link to a file",
         [](const fs::path& at, const fs::path& beside) {
             std::ofstream(beside / "file");
             fs::create_symlink(beside / "file", at);
         }},
        {"it is a file, not a folder",
         [](const fs::path& at, const fs::path&) { std::ofstream(at) << "mine\n"; }},
    };
    for (const auto& [reason, make] : cases) {
        const test::temp_dir beside;
        const fs::path folder = m_folder.path() / "game";
        make(folder, beside.path());
        // One entry where the link leads to a file, otherwise none. One more afterwards would mean
        // that the save's folder had been made through the link.
        const auto made_beside = std::distance(fs::directory_iterator(beside.path()), {});
        CaptureStderr();
        {
            storage disk(m_folder.path());
            disk.open("game").set("a", "1");
            for (int frame = 0; frame < 500; ++frame) disk.commit();
        }
        const std::string said = GetCapturedStderr();
        EXPECT_EQ(std::ranges::count(said, '\n'), 1) << said;
        EXPECT_NE(said.find("cannot save " + folder.string() + ": " + reason), said.npos) << said;
        EXPECT_EQ(std::distance(fs::directory_iterator(beside.path()), {}), made_beside) << reason;
        fs::remove(folder);
    }
}

TEST_F(store_test, a_save_is_held_by_one_storage_at_a_time_and_the_second_changes_nothing) {
    save("a=1\nrubbish\n");
    CaptureStderr();
    {
        storage first(m_folder.path());
        first.open("game").set("a", "2");
        // Taken while the first runs, with whatever it has put beside the save by now. The second
        // must not add, change or remove anything.
        const auto before = listing();
        try {
            // Two storages in one process stand for two games here, so the hold must not be shared
            // within a process. It is open that throws, and set is not reached.
            storage second(m_folder.path());
            second.open("game").set("a", "3");
            ADD_FAILURE() << "a second storage opened the save";
        } catch (const held_elsewhere& refusal) {
            const std::string said = refusal.what();
            EXPECT_TRUE(said.starts_with((m_folder.path() / "game/game.txt").string() +
                                         " is in use by another running game"))
                << said;
        }
        EXPECT_EQ(listing(), before);
    }
    GetCapturedStderr();
    // The first storage wrote its table as it was destroyed and let the folder go, so a new one
    // can open the save.
    EXPECT_EQ(saved(), "a=2\n");
    EXPECT_EQ(storage(m_folder.path()).open("game").get("a"), "2")
        << "the lock went with the first";
}

TEST_F(store_test, a_link_to_the_folder_of_a_running_game_is_followed_and_refused) {
    storage first(m_folder.path());
    first.open("game").set("a", "1");
    const test::temp_dir elsewhere;
    // The two data folders have different paths, so the refusal has to come from the folder itself
    // and not from its name.
    std::filesystem::create_directory_symlink(m_folder.path() / "game", elsewhere.path() / "game");
    EXPECT_THROW(storage(elsewhere.path()).open("game"), held_elsewhere);
}

/// Ways in which the save's folder comes to be another than the one a game started with.
class store_lock_test : public store_test {
protected:
    std::filesystem::path folder() const { return m_folder.path() / "game"; }

    struct change {
        const char* what;
        /// Before the game starts, and once it has saved.
        void (*before)(const std::filesystem::path& folder);
        void (*after)(const std::filesystem::path& folder);
    };
    // In the first two ways the game has saved in a folder that then leaves its name. In the third
    // a plain file stood at that name, so no folder could be made and the first save failed; the
    // name is free once the file is gone.
    static constexpr change CHANGES[] = {
        {"moved away", [](const std::filesystem::path&) {},
         [](const std::filesystem::path& at) {
             std::filesystem::rename(at, at.string() + "-old");
         }},
        {"deleted", [](const std::filesystem::path&) {},
         [](const std::filesystem::path& at) { std::filesystem::remove_all(at); }},
        {"not made at the start", [](const std::filesystem::path& at) { std::ofstream(at) << "x"; },
         [](const std::filesystem::path& at) { std::filesystem::remove(at); }},
    };

    /// Starts a game whose folder then changes; it has tried to save "a=1". It saves in the
    /// background, as the game does, so that the folder is checked on the writer's thread.
    std::unique_ptr<storage> start_and_change(const change& way) {
        std::filesystem::remove_all(folder());
        // Clears what the last way left: a rename cannot take the place of a folder that has
        // something in it.
        std::filesystem::remove_all(folder().string() + "-old");
        way.before(folder());
        CaptureStderr();
        auto game = std::make_unique<storage>(m_folder.path(), storage::writing::in_background);
        game->open("game").set("a", "1");
        // flush waits until the save was tried on the writer's thread, so the change does not race
        // with it.
        game->flush();
        way.after(folder());
        GetCapturedStderr();
        return game;
    }
};

TEST_F(store_lock_test, a_folder_made_again_is_held_again_before_it_is_written) {
    for (const change& way : CHANGES) {
        const auto first = start_and_change(way);
        first->open("game").set("a", "2");
        // This save finds no folder at the name, makes one and has to lock it as well. The refused
        // second storage shows that it did.
        first->flush();
        EXPECT_EQ(saved(), "a=2\n") << way.what;
        EXPECT_THROW(storage(m_folder.path()).open("game"), held_elsewhere) << way.what;
    }
}

TEST_F(store_lock_test,
       a_folder_that_another_game_holds_or_saved_in_is_not_written_and_play_goes_on) {
    const struct {
        bool still_running;
        const char* reason;
    } seconds[] = {
        {true, "it is in use by another running game"},
        {false, "another save stands there, which this game neither read nor wrote"},
    };
    for (const auto& [still_running, reason] : seconds) {
        for (const change& way : CHANGES) {
            const auto first = start_and_change(way);
            // The name is free, so the second game makes a folder of its own there and saves in
            // it.
            auto second = std::make_unique<storage>(m_folder.path());
            second->open("game").set("a", "2");
            second->commit();
            // With the second game gone nothing holds its folder, and the save in it is the only
            // sign that the progress there is not the first game's.
            if (!still_running) second.reset();

            CaptureStderr();
            table& progress = first->open("game");
            progress.set("a", "3");
            // Many frames without a change, then a change and a flush: the comparison with the
            // whole text below shows that the message still came only once.
            for (int frame = 0; frame < 500; ++frame) first->commit();
            progress.set("a", "4");
            first->flush();
            const std::string said = GetCapturedStderr();
            EXPECT_EQ(said, "cannot save " + (folder() / "game.txt").string() + ": " + reason +
                                "; play goes on without saving\n")
                << way.what;
            EXPECT_EQ(saved(), "a=2\n") << way.what;
            EXPECT_EQ(progress.get("a"), "4") << way.what;
        }
    }
}

TEST_F(store_lock_test, every_folder_the_game_read_or_wrote_is_its_own_again_when_it_comes_back) {
    namespace fs = std::filesystem;
    const auto first = start_and_change(CHANGES[0]);
    // Two folders are the game's own: the one from its start, now at -old, and the one that it
    // makes after the move, which goes to -written.
    const fs::path read_from = folder().string() + "-old";
    const fs::path written = folder().string() + "-written";
    first->open("game").set("a", "2");
    first->flush();
    ASSERT_EQ(saved(), "a=2\n") << "in a folder made anew";
    fs::rename(folder(), written);

    // Each comes back in turn, the other being away.
    const std::pair<fs::path, const char*> returns[] = {{read_from, "3"}, {written, "4"}};
    for (const auto& [back, progress] : returns) {
        // In the first round the name is free and -old returns. In the second that folder goes
        // back to -old, and only then can -written take the name.
        if (fs::exists(folder())) fs::rename(folder(), back == written ? read_from : written);
        fs::rename(back, folder());
        EXPECT_THROW(storage(m_folder.path()).open("game"), held_elsewhere)
            << back << ": its lock stayed with the first";
        CaptureStderr();
        first->open("game").set("a", progress);
        first->flush();
        EXPECT_EQ(GetCapturedStderr(), "") << back;
        EXPECT_EQ(saved(), std::string("a=") + progress + '\n') << back;
    }
}

TEST_F(store_lock_test, the_save_is_read_and_written_in_the_folder_held_wherever_it_now_stands) {
    namespace fs = std::filesystem;
    save("a=1\n");
    // Uses held_folder directly, without a storage, so that the move falls exactly between taking
    // the folder and reading or writing in it.
    files::held_folder held(folder() / "game.txt");
    ASSERT_FALSE(held.take_to_read().refused);
    // Between the check and the read or write, the folder is moved, and another game's is made at
    // its name.
    const fs::path moved = folder().string() + "-old";
    fs::rename(folder(), moved);
    storage other(m_folder.path());
    other.open("game").set("a", "other");
    other.flush();

    // Both calls work in the folder that was taken and not by its path, so they reach it at its
    // new place. A false result from write means that it succeeded.
    EXPECT_EQ(held.read().text, "a=1\n");
    EXPECT_FALSE(held.write("a=2\n"));
    EXPECT_EQ(saved(), "a=other\n");
    EXPECT_EQ(read_file(moved / "game.txt"), "a=2\n");
    EXPECT_EQ(std::distance(fs::directory_iterator(moved), {}), 1) << "no draft is left";
}

TEST_F(store_lock_test, a_lone_game_whose_folder_is_moved_away_and_back_over_and_over_saves_on) {
    namespace fs = std::filesystem;
    save("a=0\n");
    const fs::path away = folder().string() + "-away";
    CaptureStderr();
    {
        storage game(m_folder.path());
        table& progress = game.open("game");
        std::atomic<bool> done = false;
        // As a backup or a sync tool may, around every check that the game makes.
        std::thread mover([&] {
            while (!done) {
                ::rename(folder().c_str(), away.c_str());
                ::rename(away.c_str(), folder().c_str());
            }
        });
        // Each commit may find the folder in place, gone or just back, and may make a new one in
        // the gap, so a single save may fail without failing the test.
        for (int frame = 1; frame <= 300; ++frame) {
            progress.set("a", std::to_string(frame));
            game.commit();
        }
        done = true;
        // The mover has to be finished before the last value is set. From here on the folder stays
        // put, and the save made by the destructor has to arrive.
        mover.join();
        if (!fs::exists(folder())) fs::rename(away, folder());
        progress.set("a", "last");
    }
    const std::string said = GetCapturedStderr();
    // The game may meet a folder that it has locked itself, and must not take that lock for
    // another game's.
    EXPECT_EQ(said.find("in use"), said.npos) << said;
    EXPECT_EQ(saved(), "a=last\n") << said;
}

TEST_F(store_lock_test, a_folder_of_its_own_that_it_let_go_is_left_as_it_is_when_it_comes_back) {
    namespace fs = std::filesystem;
    const auto first = start_and_change(CHANGES[0]);
    // As many folders again as are held: the first, that it read from and wrote in, is let go.
    table& progress = first->open("game");
    // Each round makes a new folder, saves in it and moves it away. After as many rounds as
    // folders can be held, the new ones have taken every place and the first, now at -old, is out.
    // Inside the loop the name saved hides the fixture's function.
    for (std::size_t saved = 1; saved <= files::MOST_FOLDERS_HELD; ++saved) {
        progress.set("a", std::to_string(saved + 1));
        first->flush();
        fs::rename(folder(), folder().string() + "-" + std::to_string(saved));
    }
    // It returns with the a=1 of the start. As the game no longer holds it, it cannot tell it from
    // another game's save and leaves it alone.
    fs::rename(folder().string() + "-old", folder());
    CaptureStderr();
    progress.set("a", "last");
    first->flush();
    EXPECT_EQ(GetCapturedStderr(),
              "cannot save " + (folder() / "game.txt").string() +
                  ": a save stands there in a folder that this game does not hold, perhaps one "
                  "of its own that it let go; play goes on without saving\n");
    EXPECT_EQ(saved(), "a=1\n");
}

TEST_F(store_lock_test, the_folders_held_stay_few_however_often_the_folder_is_moved_away) {
    namespace fs = std::filesystem;
    constexpr int MOVES = 200;
    const auto away = [this](int move) {
        return fs::path(folder().string() + "-away" + std::to_string(move));
    };
    // said_apart runs this in a child process and returns what was written to stderr, so the
    // lowered limit and the taken descriptors end with the child.
    const std::string said = said_apart(m_folder.path() / "said", [&] {
        // Room for what the process has open, and for some dozens more.
        rlimit limit{};
        getrlimit(RLIMIT_NOFILE, &limit);
        // There are 200 moves to 64 descriptors: a game that kept one open for every folder it had
        // left would run out on the way.
        limit.rlim_cur = 64;
        setrlimit(RLIMIT_NOFILE, &limit);
        storage disk(m_folder.path());
        table& game = disk.open("game");
        for (int move = 1; move <= MOVES; ++move) {
            fs::rename(folder(), away(move));
            game.set("a", std::to_string(move));
            disk.commit();
        }
        std::fprintf(stderr, "moved away %d times\n", MOVES);

        // Those it holds, too, are removed; then every descriptor is taken.
        for (int move = 1; move <= MOVES; ++move) fs::remove_all(away(move));
        std::vector<int> taken;
        // dup fails once no descriptor is left, and that ends the loop. The next save can then
        // succeed only by giving up descriptors of its own, those of held folders that have been
        // removed.
        for (int each = ::dup(STDERR_FILENO); each >= 0; each = ::dup(STDERR_FILENO)) {
            taken.push_back(each);
        }
        game.set("a", "removed");
        disk.commit();
        std::fprintf(stderr, "saved with none free but those it held\n");

        // Takes up what that save released, so the next one fails for want of a descriptor.
        for (int each = ::dup(STDERR_FILENO); each >= 0; each = ::dup(STDERR_FILENO)) {
            taken.push_back(each);
        }
        game.set("a", "none free");
        disk.commit();
        for (const int each : taken) ::close(each);
        // Nothing new is set: the value that could not be saved has to get out by a later try, now
        // that descriptors are free.
        for (int frame = 0; frame < 500; ++frame) disk.commit();
    });
    EXPECT_EQ(said, "moved away " + std::to_string(MOVES) +
                        " times\nsaved with none free but those it held\ncannot save " +
                        folder().string() + ": Too many open files; will try again\n");
    EXPECT_EQ(saved(), "a=none free\n") << "saving resumed once descriptors were free";
}

/// Makes this process's later system calls that `program` picks fail as it says.
template <std::size_t SIZE>
void filter_calls(sock_filter (&program)[SIZE]) {
    const sock_fprog filter{SIZE, program};
    // Without PR_SET_NO_NEW_PRIVS the kernel lets only a privileged process install a filter. A
    // filter cannot be removed again, so the tests call this in a child process. If either call
    // fails the child exits, since running on without the filter would prove nothing.
    if (prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) != 0 ||
        prctl(PR_SET_SECCOMP, SECCOMP_MODE_FILTER, &filter) != 0) {
        _exit(2);
    }
}

/// Makes every later system call of this kind in this process fail with `error`, as on a file
/// system that has no such thing.
void refuse(int call, int error) {
    // The filter loads the number of the system call and compares it. On a match the next
    // instruction returns the error; otherwise that one is skipped and the call goes through. The
    // mask keeps the error within the bits that the kernel reads it from.
    sock_filter program[] = {
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, nr)),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, static_cast<unsigned>(call), 0, 1),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ERRNO | (error & SECCOMP_RET_DATA)),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
    };
    filter_calls(program);
}

/// Which openings of a folder are refused: a folder is opened to be listed or locked, or only to
/// find the files in it, as the game first looks one up.
enum class openings { all, all_but_finding, only_finding };

/// Makes every later opening of a folder in this process of the kind given fail with `error`, as
/// where the folder is removed again just after it is made, or no more files may be open. Where
/// all but finding are, a folder may still be found, as one that the player may enter but not
/// list.
void refuse_folders(int error, openings which = openings::all) {
    // A bit test against 0 never matches, so only all_but_finding spares any opening.
    const unsigned spared = which == openings::all_but_finding ? O_PATH : 0;
    const unsigned refused = which == openings::only_finding ? O_PATH : O_DIRECTORY;
    // Jumps count the instructions to skip. A call other than openat skips 4 and is allowed. For
    // openat the flags, its third argument, are loaded: a spared bit skips 2 and is allowed, a
    // refused bit falls through to the error, and anything else skips 1 and is allowed. The spared
    // bit is tested first because an opening with O_PATH may carry O_DIRECTORY too.
    sock_filter program[] = {
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, nr)),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, __NR_openat, 0, 4),
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, args[2])),
        BPF_JUMP(BPF_JMP | BPF_JSET | BPF_K, spared, 2, 0),
        BPF_JUMP(BPF_JMP | BPF_JSET | BPF_K, refused, 0, 1),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ERRNO | (error & SECCOMP_RET_DATA)),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
    };
    filter_calls(program);
}

/// Gives up whatever lets this process pass the modes of files and folders, as root may, so that
/// it is stopped by them as a player is.
void as_a_player() {
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    // Version 3 of the call splits each capability set into two 32-bit halves, hence an array. All
    // of them are zero, so even user id 0 is bound by file modes afterwards. The 0 in the header
    // stands for the calling thread.
    __user_cap_data_struct none[_LINUX_CAPABILITY_U32S_3] = {};
    if (syscall(SYS_capset, &header, none) != 0) _exit(2);
}

TEST_F(store_test, where_no_lock_can_be_had_it_says_so_once_and_saves_as_before) {
    const std::filesystem::path folder = m_folder.path() / "game";
    // One value is saved by commits and a second by flush, with many frames between, so a message
    // repeated at any of these would show in the comparison of the whole text.
    const auto play = [&] {
        storage disk(m_folder.path());
        disk.open("game").set("a", "2");
        for (int frame = 0; frame < 500; ++frame) disk.commit();
        disk.open("game").set("a", "3");
        disk.flush();
    };
    // Whatever but another holder refuses a lock, this file system gives none: one that is only
    // ever cut short too.
    for (const int refusal :
         {ENOLCK, EOPNOTSUPP, EINVAL, EIO, EACCES, EPERM, ENOSYS, ENOENT, EMFILE, EINTR}) {
        save("a=1\n");
        const std::string said = said_apart(m_folder.path() / "said", [&] {
            // Only flock fails. The folder can still be opened and written, so both values reach
            // the file.
            refuse(__NR_flock, refusal);
            play();
        });
        const std::string error = std::strerror(refusal);
        EXPECT_EQ(saved(), "a=3\n") << error;
        EXPECT_EQ(said, "cannot lock " + folder.string() + ": " + error +
                            "; play goes on and saves, but a second game started on it would not "
                            "be stopped\n");
    }
    // Nor is a folder that cannot be opened, which is a write that failed.
    save("a=1\n");
    const std::string said = said_apart(m_folder.path() / "said", [&] {
        // Here the opening fails, before a lock is even asked for. That counts as a failed save,
        // which is tried again and leaves the file at a=1.
        refuse_folders(ENOENT);
        play();
    });
    EXPECT_EQ(saved(), "a=1\n");
    EXPECT_EQ(said,
              "cannot save " + folder.string() + ": No such file or directory; will try again\n");
}

TEST_F(store_test, a_save_whose_folder_cannot_be_held_at_the_start_is_read_and_left_as_it_is) {
    namespace fs = std::filesystem;
    const fs::path folder = m_folder.path() / "game";
    const struct {
        const char* what;
        int refusal;
        void (*limit)(const fs::path& folder, int refusal);
    } cases[] = {
        {"a folder that the player may enter but not list", EACCES,
         [](const fs::path& at, int) {
             // 0311 lets the owner enter the folder and write in it but not open it for reading,
             // which taking the lock needs. as_a_player makes the mode count for root as well.
             fs::permissions(at, fs::perms(0311));
             as_a_player();
         }},
        {"the same, as root would find it", EACCES,
         [](const fs::path&, int refusal) { refuse_folders(refusal, openings::all_but_finding); }},
        {"a folder that fails to be opened", EIO,
         [](const fs::path&, int refusal) { refuse_folders(refusal, openings::all_but_finding); }},
        {"no descriptor free but to find the folder", EMFILE,
         [](const fs::path&, int refusal) { refuse_folders(refusal, openings::all_but_finding); }},
    };
    for (const auto& [what, refusal, limit] : cases) {
        save("a=1\nb=2\n");
        const std::string said = said_apart(m_folder.path() / "said", [&] {
            limit(folder, refusal);
            storage disk(m_folder.path());
            table& game = disk.open("game");
            // Goes to the same stream as the messages, so the comparison shows that the save was
            // read and that the warning came before it.
            std::fprintf(stderr, "progress:\n%s", lines::serialized(game.all()).c_str());
            game.set("a", "3");
            for (int frame = 0; frame < 500; ++frame) disk.commit();
            disk.flush();
        });
        // The child changed the mode on the disk, where it outlives the child. It is set back so
        // that the folder can be listed.
        fs::permissions(folder, fs::perms(0755));
        EXPECT_EQ(said, "cannot open " + folder.string() + ": " + std::strerror(refusal) +
                            "; play goes on without saving, and its save is left as it is\n"
                            "progress:\na=1\nb=2\n")
            << what;
        EXPECT_EQ(listing(), (std::map<std::string, std::string>{{"game.txt", "a=1\nb=2\n"}}))
            << what;
    }
}

/// Whether a save stands there is not known, so none is named: it is tried again, as a write that
/// failed, and the write makes the save where none stands by then, and leaves one that does.
TEST_F(store_test, a_save_whose_folder_cannot_be_looked_up_at_the_start_is_tried_again) {
    namespace fs = std::filesystem;
    const fs::path data = m_folder.path();
    const fs::path folder = data / "game";
    // In the first case the mode is restored during the run. In the next two only openings with
    // O_PATH are refused, for good, and the write has to do without them. The last refuses every
    // opening of a folder until the child ends, so saves is false there.
    const struct {
        const char* what;
        int refusal;
        /// What stops the look-up; where it stops the way to the folder, not only to find it,
        /// nothing is ever saved.
        void (*limit)(const fs::path& data, int refusal);
        bool saves = true;
    } cases[] = {
        {"a data folder that the player may not enter", EACCES,
         [](const fs::path& at, int) {
             fs::permissions(at, fs::perms(0600));
             as_a_player();
         }},
        {"a disk that fails there", EIO,
         [](const fs::path&, int refusal) { refuse_folders(refusal, openings::only_finding); }},
        {"no descriptor free to look it up", EMFILE,
         [](const fs::path&, int refusal) { refuse_folders(refusal, openings::only_finding); }},
        {"no descriptor free at all", EMFILE,
         [](const fs::path&, int refusal) { refuse_folders(refusal); }, false},
    };
    const std::map<std::string, std::string> standing = {{"game.txt", "a=1\nb=2\n"}};
    for (const auto& [what, refusal, limit, saves] : cases) {
        // The game cannot tell at its start whether a save stands there. Where none does, the
        // progress has to be written in the end; where one does, it must be left alone.
        for (const bool save_stands : {false, true}) {
            fs::remove_all(folder);
            if (save_stands) save("a=1\nb=2\n");
            const std::string said = said_apart(data / "said", [&] {
                limit(data, refusal);
                storage disk(data);
                table& game = disk.open("game");
                std::fprintf(stderr, "progress:\n%s", lines::serialized(game.all()).c_str());
                // The way is open again during the run.
                fs::permissions(data, fs::perms(0700));
                game.set("a", "3");
                for (int frame = 0; frame < 500; ++frame) disk.commit();
                disk.flush();
            });
            fs::permissions(data, fs::perms(0700));
            const std::string start = "cannot save " + folder.string() + ": " +
                                      std::strerror(refusal) + "; will try again\nprogress:\n";
            const std::string left =
                "cannot save " + (folder / "game.txt").string() +
                ": a save stands there, which this game could not read at its start; play goes "
                "on without saving\n";
            const std::string case_name = std::string(what) + (save_stands ? ", a save there" : "");
            // Where no save stands, nothing more is said, whether the write got through or the
            // same failure went on. The second message comes only where the folder can be reached
            // at last and a save is found in it.
            EXPECT_EQ(said, start + (save_stands && saves ? left : "")) << case_name;
            if (save_stands) {
                EXPECT_EQ(listing(), standing) << case_name;
            } else {
                EXPECT_EQ(saved(), saves ? "a=3\n" : "(no file)") << case_name;
            }
        }
    }
}

TEST(said_apart_test, a_child_that_cannot_be_made_fails_the_test) {
    const test::temp_dir folder;
    // The filter goes into a process of its own, as this one has to be able to fork for the tests
    // that follow.
    const pid_t tester = fork();
    ASSERT_NE(tester, -1) << std::strerror(errno);
    if (tester == 0) {
        // The child that said_apart would make.
        refuse(__NR_clone, EAGAIN);
        // The failure that said_apart raises is collected here instead of being reported. The
        // inner scope ends the interception before the failures are counted.
        testing::TestPartResultArray failures;
        {
            const testing::ScopedFakeTestPartResultReporter catcher(
                testing::ScopedFakeTestPartResultReporter::INTERCEPT_ONLY_CURRENT_THREAD,
                &failures);
            said_apart(folder.path() / "said", [] {});
        }
        // The exit status carries the result to the parent: 0 if there was exactly one failure.
        _exit(failures.size() == 1 && failures.GetTestPartResult(0).failed() ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(tester, &status, 0), tester);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
}

TEST_F(store_test, a_damaged_save_of_which_no_copy_can_be_kept_is_left_as_it_is) {
    namespace fs = std::filesystem;
    const fs::path path = m_folder.path() / "game/game.txt";
    // The first case fills game.txt.damaged and the numbers 2 to 1000, a thousand names in all. In
    // the second the save has 2 MiB, past the 1 MiB that is read, and the link that would keep it
    // is refused. In the third the target has 100004 bytes, and its copy does not fit in the 4096
    // that a file may have.
    const struct {
        const char* reason;
        void (*make)(const fs::path& save);
        /// What the game's process is refused.
        void (*limit)();
    } cases[] = {
        {"every name for a copy is taken, up to game.txt.damaged1000",
         [](const fs::path& at) {
             std::ofstream(at) << "a=1\nrubbish\n";
             std::ofstream(at.string() + ".damaged");
             for (int n = 2; n <= 1000; ++n) {
                 std::ofstream(at.string() + ".damaged" + std::to_string(n));
             }
         },
         [] {}},
        {"Operation not permitted",  // Too large to copy, and it may not be linked.
         [](const fs::path& at) {
             std::ofstream(at) << "a=1\n";
             fs::resize_file(at, 2 << 20);
         },
         [] { refuse(__NR_linkat, EPERM); }},
        {"File too large",  // A link is copied, and the copy is refused, though the draft is not.
         [](const fs::path& at) {
             std::ofstream(at.string() + "-target") << "a=1\n" << std::string(100000, 'x');
             fs::create_symlink(at.string() + "-target", at);
         },
         [] {
             // With the signal ignored, a write past the limit returns an error to the game
             // instead of ending the process.
             std::signal(SIGXFSZ, SIG_IGN);
             // Room for a draft, and for what is said.
             const rlimit small{4096, 4096};
             setrlimit(RLIMIT_FSIZE, &small);
         }},
    };
    for (const auto& [reason, make, limit] : cases) {
        fs::remove_all(path.parent_path());
        fs::create_directories(path.parent_path());
        make(path);
        // Taken with all the planted files in place, so that a name added, emptied or replaced by
        // the game shows up afterwards.
        const auto before = listing();
        const std::string said = said_apart(m_folder.path() / "said", [&] {
            limit();
            storage disk(m_folder.path());
            disk.open("game").set("a", "2");
            for (int frame = 0; frame < 500; ++frame) disk.commit();
        });
        EXPECT_EQ(std::ranges::count(said, '\n'), 1) << said;
        EXPECT_TRUE(said.starts_with(path.string() + " is damaged")) << said;
        EXPECT_NE(said.find(std::string(": ") + reason +
                            "; play goes on without saving, and the file is left as it is\n"),
                  said.npos)
            << said;
        // Compared with == inside EXPECT_TRUE, so a failure prints the reason and not two maps
        // with megabytes of content.
        EXPECT_TRUE(listing() == before) << reason;
    }
}

TEST_F(store_test, a_damaged_save_that_cannot_be_replaced_is_kept_once_over_many_starts) {
    namespace fs = std::filesystem;
    // Its readable lines fit in a save, but not with the game's own progress beside them.
    constexpr std::size_t BOUND = 1 << 20;
    // 8 bytes of rubbish and 3 around the letters leave the file one byte under the bound, so it
    // is read in full. Its usable line alone is 9 bytes under, and the line for progress needs 9 +
    // 100 + 1 = 110, so the two do not fit in one save.
    const std::string damaged = "rubbish\na=" + std::string(BOUND - 8 - 3 - 1, 'a') + '\n';
    const fs::path path = m_folder.path() / "game/game.txt";
    const struct {
        const char* how;
        void (*limit)();
    } copies[] = {
        {"linked", [] {}},
        {"copied, where the file system has no links", [] { refuse(__NR_linkat, EPERM); }},
    };
    for (const auto& [how, limit] : copies) {
        fs::remove_all(path.parent_path());
        save(damaged);
        // The damaged save is not replaced, so every start meets it again. The first keeps a copy,
        // and the later ones have to recognize that copy instead of adding another under the next
        // name.
        for (int start = 1; start <= 3; ++start) {
            const std::string said = said_apart(m_folder.path() / "said", [&] {
                limit();
                storage disk(m_folder.path());
                disk.open("game").set("progress", std::string(100, 'p'));
            });
            const std::string kept = start == 1 ? "it is kept as " : "it was kept before as ";
            EXPECT_NE(said.find(kept + path.string() + ".damaged\n"), said.npos) << how << said;
            EXPECT_EQ(said.find("will try again"), said.npos) << how << said;
        }
        EXPECT_EQ(saved(), damaged) << how;
        EXPECT_EQ(saved("game.txt.damaged"), damaged) << how;
        // The save and its one copy: no draft and no second copy may be left after three starts.
        EXPECT_EQ(std::distance(fs::directory_iterator(path.parent_path()), {}), 2) << how;
    }
}

}  // namespace
}  // namespace korvath::store

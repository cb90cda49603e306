#include "platform/store/store.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>

#include "platform/base/files.h"
#include "support/temp_dir.h"

namespace korvath::store {
namespace {

using testing::internal::CaptureStderr;
using testing::internal::GetCapturedStderr;

class store_test : public testing::Test {
protected:
    std::string saved(std::string_view name = "game.txt") const {
        return read_file(m_folder.path() / "game" / name).value_or("(no file)");
    }
    void save(std::string_view text) const {
        std::filesystem::create_directory(m_folder.path() / "game");
        m_folder.write("game/game.txt", text);
    }

    test::temp_dir m_folder;
};

TEST_F(store_test, writes_a_frames_changes_as_one_piece) {
    save("old=1\n");
    storage disk(m_folder.path());
    table& game = disk.open("game");
    game.clear();
    game.set("l0status", "unlocked");
    game.set("l0rank", "-1");
    EXPECT_EQ(saved(), "old=1\n");
    disk.commit();
    EXPECT_EQ(saved(), "l0rank=-1\nl0status=unlocked\n");
    EXPECT_EQ(game.get("old"), std::nullopt);
}

TEST_F(store_test, any_text_survives_a_restart_even_behind_a_write_under_way) {
    const table::entries awkward{{"a=b", "c=d\ne"}, {"100%", "\xc3\xa9\r"}, {"empty", ""}};
    {
        storage disk(m_folder.path(), storage::writing::in_background);
        for (const auto& [key, value] : awkward) {
            disk.open("game").set(key, value);
            disk.commit();
        }
    }
    EXPECT_EQ(storage(m_folder.path()).open("game").all(), awkward);
}

TEST_F(store_test, a_damaged_file_is_kept_and_its_readable_lines_are_used) {
    using namespace std::string_literals;
    const std::string damaged = "a=1\r\nrubbish\nb=\0\xff\nc=%4\nd=4"s;
    for (const char* kept_as : {"game.txt.damaged", "game.txt.damaged2"}) {
        std::filesystem::remove(m_folder.path() / "game/game.txt");
        save(damaged);
        CaptureStderr();
        storage(m_folder.path()).open("game");
        const std::string said = GetCapturedStderr();
        EXPECT_EQ(std::ranges::count(said, '\n'), 1) << said;
        EXPECT_NE(said.find(kept_as), said.npos) << said;
        EXPECT_EQ(saved(kept_as), damaged);
        EXPECT_EQ(saved(), "a=1\nd=4\n");
    }
}

TEST_F(store_test, a_failed_write_is_reported_once_keeps_the_old_file_and_is_tried_again) {
    save("a=1\n");
    const auto obstacle = m_folder.path() / "game/game.txt.new";
    std::filesystem::create_directory(obstacle);
    storage disk(m_folder.path());
    const auto play_on = [&] {
        for (int frame = 0; frame < 500; ++frame) disk.commit();
    };

    CaptureStderr();
    disk.open("game").set("a", "2");
    play_on();
    EXPECT_EQ(std::ranges::count(GetCapturedStderr(), '\n'), 1);
    EXPECT_EQ(saved(), "a=1\n");

    std::filesystem::remove(obstacle);
    play_on();
    EXPECT_EQ(saved(), "a=2\n");
}

TEST_F(store_test, a_process_killed_mid_write_leaves_the_old_content) {
    save("a=1\n");
    const pid_t child = fork();
    if (child == 0) {
        // The kernel signals the write that would pass the limit: exactly half way.
        const rlimit half{500, 500};
        setrlimit(RLIMIT_FSIZE, &half);
        std::signal(SIGXFSZ, [](int) { std::raise(SIGKILL); });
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

}  // namespace
}  // namespace korvath::store

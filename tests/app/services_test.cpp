/*
 * Checks saved progress, the repeating random numbers, and the adverts and usage reports of a
 * device. The save tests read back what is stored or plant damaged text in it. The device tests
 * put a recorder in place of the real services and compare its list of calls, so both the calls
 * and their order matter.
 */
#include <gtest/gtest.h>

#include "app/device_services.h"
#include "app/random_table.h"
#include "app/user_game_data.h"
#include "platform/display/node.h"
#include "platform/store/store.h"
#include "support/recording_device.h"

namespace korvath {
namespace {

using calls = std::vector<std::string>;

TEST(save_data, keeps_the_stored_format) {
    // The save finds this storage without being handed it, so the storage is made first and
    // outlives it.
    store::storage storage;
    user_game_data save("korvath");
    save.open_level(12);
    save.open_level(3);
    save.set_level_rank(3, 2);
    // Opening a level that is already open must leave its rank of 2 alone and not put back the
    // initial -1.
    save.open_level(3);
    save.unlock_achievement(3);
    save.set_achievement_count(9, 4);
    EXPECT_EQ(storage.open("korvath").all(), (store::table::entries{{"l12status", "unlocked"},
                                                                    {"l12rank", "-1"},
                                                                    {"l3status", "unlocked"},
                                                                    {"l3rank", "2"},
                                                                    {"l3ach", "unlocked"},
                                                                    {"ap9", "4"}}));
}

TEST(save_data, damaged_values_read_as_the_nearest_sound_ones) {
    store::storage storage;
    user_game_data save("korvath");
    // Ranks are held to -1 through 3 and counts to 0 or more, so "7" gives 3 and 7. Text that is
    // not wholly a number counts as 0: "2x" does not become 2. A number too long for an int still
    // ends at the lower limit.
    const struct {
        std::string_view stored;
        int rank, count;
    } cases[] = {{"7", 3, 7}, {"-5", -1, 0}, {"", 0, 0}, {"2x", 0, 0}, {"-99999999999", -1, 0}};
    for (const auto& [stored, rank, count] : cases) {
        // The same text goes under all three keys, so each case also shows that a status other
        // than "unlocked" leaves the level closed.
        for (const auto key : {"l0rank", "ap0", "l0status"}) save.set_data(key, stored);
        EXPECT_EQ(save.get_level_rank(0), rank) << stored;
        EXPECT_EQ(save.get_achievement_count(0), count) << stored;
        EXPECT_FALSE(save.is_unlocked_level(0));
    }
}

TEST(random_table, repeats_after_a_hundred_numbers) {
    random_table table;
    const double first = common::get_random();
    // The first draw and these 99 make up the hundred, so the next draw starts the round again.
    for (int i = 1; i < 100; ++i) EXPECT_NE(common::get_random(), first);
    EXPECT_EQ(common::get_random(), first);
}

struct adverts : testing::Test {
    adverts() { recorded.install(device); }

    // Declared before the device so that it is destroyed after it, as the device is filled from
    // this recorder.
    test::recording_device recorded;
    services::device device;
};

TEST_F(adverts, are_shown_only_when_ready_and_always_fetched_again) {
    device_services services;
    services.ads_init();
    int continued = 0;
    // Drops what ads_init itself asked for, leaving just the calls of the request below.
    recorded.calls.clear();
    common::ads_show_interstitial([&] { ++continued; });
    EXPECT_EQ(recorded.calls, calls{"ads fetch interstitial"});

    recorded.calls.clear();
    recorded.interstitial_ready = true;
    common::ads_show_interstitial([&] { ++continued; });
    EXPECT_EQ(recorded.calls, (calls{"tracker ad ads_show_interstitial", "ads show interstitial",
                                     "ads fetch interstitial"}));
    // The game is continued once for each request, whether or not an advert was shown.
    EXPECT_EQ(continued, 2);
}

TEST_F(adverts, a_device_without_them_is_still_asked_and_the_game_goes_on) {
    recorded.supported = false;
    {
        device_services services;
        services.ads_init();
        // Without support ads_init fetches nothing, yet a later request to show still does.
        EXPECT_TRUE(recorded.calls.empty());
        int continued = 0;
        common::ads_show_interstitial([&] { ++continued; });
        EXPECT_EQ(continued, 1);
        recorded.more_apps_ready = true;
        EXPECT_TRUE(common::ads_is_more_apps_ready());
    }
    EXPECT_EQ(recorded.calls, (calls{"ads fetch interstitial", "ads dispose"}));
}

TEST_F(adverts, the_more_apps_button_follows_the_page) {
    device_services services;
    services.ads_init();
    device.adverts->on_more_apps_arrived.emit();  // There is no button yet.
    const auto button = std::make_shared<display::node>();
    services.ads_more_apps_btn = button;
    device.adverts->on_more_apps_failed.emit();
    EXPECT_FALSE(button->visible());
    device.adverts->on_more_apps_arrived.emit();
    EXPECT_TRUE(button->visible());
}

TEST_F(adverts, a_missing_or_failing_tracker_hears_nothing) {
    // The first round has no tracker and the second has one that fails. Each adds its single usage
    // line, hence two equal entries and none from the tracker.
    for (const bool supported : {false, true}) {
        recorded.supported = supported;
        recorded.tracker_fails = true;
        device_services services;
        common::report_reached_level(7);
    }
    EXPECT_EQ(recorded.calls, calls(2, "usage reached_level level=7"));
}

}  // namespace
}  // namespace korvath

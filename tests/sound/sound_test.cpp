/*
 * Plays effects and music through the sound service and checks what the mixer then reports: which
 * sounds are on, and their pan, volume and position. The shell supplies both sides and is new for
 * each test, so no sound carries over. Positions and endings depend on time, which passes only
 * through run().
 */
#include <gtest/gtest.h>

#include "support/shell.h"

namespace korvath {
namespace {

using namespace common;

struct sound : testing::Test, test::shell {
    sound() : shell({.pool_all_clips = false}) {}

    // The expectation alone wouldn't stop the test; at() throws when nothing is playing, so
    // silence can't be read as a sound.
    audio::playback only_sound() const {
        const auto heard = mixer.playing();
        EXPECT_EQ(heard.size(), 1u);
        return heard.at(0);
    }
};

TEST_F(sound, an_effect_is_panned_by_its_place_and_restarts_rather_than_overlaps) {
    // Pan is (x - 320) / 320, so 480 gives 0.5. An x of -1 is the exception and is heard in the
    // centre, not at the far left.
    for (const auto& [x, pan] : {std::pair{-1, 0.0}, {0, -1}, {320, 0}, {480, 0.5}, {640, 1}}) {
        sounds->play_sfx(CONST_SND_THUNDER, x);
        EXPECT_EQ(only_sound().pan, pan);
        EXPECT_EQ(only_sound().position_ms, 0);
        // Moves the position off 0, so that the next 0 proves a restart.
        run();
    }
    sounds->play_sfx(CONST_SND_NONE, 0);
    EXPECT_TRUE(hears("snd_thunder"));
}

TEST_F(sound, a_volume_lasts_until_the_sound_ends) {
    sounds->play_sfx(CONST_SND_BTN_CLICK, 0, 0.5);
    sounds->play_sfx(CONST_SND_BTN_CLICK, 0);
    // 0.5 of the base volume 0.3. The second call names no volume and keeps the one in force;
    // after the sound has ended, the same call gives the full 0.3.
    EXPECT_DOUBLE_EQ(only_sound().volume, 0.15);
    run(200);
    EXPECT_FALSE(sounds->get_sound(CONST_SND_BTN_CLICK)->is_playing());
    sounds->play_sfx(CONST_SND_BTN_CLICK, 0);
    EXPECT_DOUBLE_EQ(only_sound().volume, 0.3);
}

TEST_F(sound, three_obstacles_are_heard_at_once_but_not_four) {
    isound* first = sounds->get_sound(CONST_SND_OBSTACLE_MOVING);
    for (int i = 0; i < 4; ++i) sounds->play_sfx(CONST_SND_OBSTACLE_MOVING, 0);
    EXPECT_EQ(mixer.playing().size(), 3u);
    // With all three voices in use there is none to hand out. Stopping one makes that same voice
    // available again.
    EXPECT_EQ(sounds->get_sound(CONST_SND_OBSTACLE_MOVING), nullptr);
    first->stop();
    EXPECT_EQ(sounds->get_sound(CONST_SND_OBSTACLE_MOVING), first);
}

TEST_F(sound, effects_that_are_off_stay_silent_whatever_is_done_to_them) {
    sounds->play_sfx(CONST_SND_PLAYER_RUN, 0);
    sounds->enable_sfx(false);
    // An effect that is off still plays, at volume 0, so it can be heard from where it is once
    // effects are on again.
    EXPECT_EQ(only_sound().volume, 0);
    sounds->get_sound(CONST_SND_PLAYER_RUN)->set_params(1, 0.5);
    EXPECT_EQ(only_sound().volume, 0);
    sounds->pause_looped_effects(true);
    EXPECT_TRUE(mixer.playing().empty());
    sounds->pause_looped_effects(false);
    EXPECT_EQ(only_sound().volume, 0);
    sounds->play_sfx(CONST_SND_PLAYER_RUN, 0, 1);
    run(400);
    EXPECT_EQ(only_sound().volume, 0);
    sounds->enable_sfx(true);
    EXPECT_DOUBLE_EQ(only_sound().volume, 0.3);
}

TEST_F(sound, music_goes_on_after_a_pause_but_starts_over_after_its_switch) {
    sounds->play_music(CONST_SND_MENU_MUSIC);
    run(8);
    sounds->pause_all(true);
    run(8);
    // Pauses aren't counted: one release undoes both. The position of 200 ms is that of the first
    // eight frames, at 25 ms each, so the paused ones added nothing.
    sounds->pause_all(true);
    sounds->pause_all(false);
    EXPECT_NEAR(only_sound().position_ms, 200, 1);
    EXPECT_DOUBLE_EQ(only_sound().volume, 0.4);

    sounds->enable_music(false);
    // Ending a pause must not bring back music that is switched off.
    sounds->pause_all(false);
    EXPECT_TRUE(mixer.playing().empty());
    sounds->enable_music(true);
    EXPECT_EQ(only_sound().position_ms, 0);
}

TEST_F(sound, an_advised_sound_is_passed_by_until_the_advice_is_withdrawn) {
    isound& track = *sounds->get_sound(CONST_SND_MENU_MUSIC);
    track.set_advice(isound::CONST_ADVICE_DO_NOT_STOP | isound::CONST_ADVICE_DO_NOT_PAUSE);
    sounds->play_music(CONST_SND_MENU_MUSIC);
    sounds->pause_all(true);
    sounds->stop_all();
    EXPECT_TRUE(hears("snd_menu_music"));

    // Only one of the two flags is withdrawn, which is enough for stop_all() to work again.
    track.reset_advice(isound::CONST_ADVICE_DO_NOT_STOP);
    sounds->stop_all();
    EXPECT_FALSE(hears("snd_menu_music"));
}

TEST_F(sound, the_track_asked_for_while_music_is_off_is_the_one_that_comes_on) {
    sounds->play_music(CONST_SND_MENU_MUSIC);
    sounds->enable_music(false);
    sounds->stop_sound(CONST_SND_MENU_MUSIC);
    // Nothing is heard yet, but the request is remembered and replaces the earlier track.
    sounds->play_music(CONST_SND_IN_GAME_MUSIC);
    EXPECT_TRUE(mixer.playing().empty());
    sounds->enable_music(true);
    EXPECT_TRUE(hears("snd_in_game_music"));
    EXPECT_FALSE(hears("snd_menu_music"));
}

}  // namespace
}  // namespace korvath

/*
 * Plays a known tone through the mixer and compares the rendered samples with the formula of that
 * tone. The fixture holds a mixer with two voices, the loaded tone and one channel. render() moves
 * playback on and yields samples, while advance() moves it on without them; the end of a sound is
 * announced later, by deliver_ends().
 */
#include "platform/audio/mixer.h"

#include <gtest/gtest.h>

#include <cmath>

#include "platform/base/error.h"
#include "platform/base/files.h"
#include "support/temp_dir.h"

namespace korvath::audio {
namespace {

const std::filesystem::path sounds = KORVATH_SOURCE_DIR "/tests/platform/audio";

/// The tone is 100 ms of a 200 Hz cosine at half strength, mono at half the mixer's rate.
class mixer_test : public testing::Test {
protected:
    mixer_test() { m_count_ends.listen(m_channel.on_end); }

    std::vector<float> render(int milliseconds) {
        std::vector<float> samples(2 * (mixer::SAMPLE_RATE * milliseconds / 1000));
        m_mixer.render(samples);
        return samples;
    }

    mixer m_mixer{sounds, 2};
    const sound& m_tone = m_mixer.load("snd_tone");
    channel m_channel;
    int m_ends = 0;
    handler<> m_count_ends{[this] { ++m_ends; }};
};

void expect_tone(const std::vector<float>& samples, double from_ms, double left, double right) {
    for (std::size_t i = 0; i < samples.size() / 2; ++i) {
        const double seconds = from_ms / 1000 + static_cast<double>(i) / mixer::SAMPLE_RATE;
        // Twenty whole periods fit in the 100 ms of the tone, so the formula runs on unbroken
        // across the seam of a loop.
        const double wave = 0.5 * std::cos(2 * M_PI * 200 * seconds);
        ASSERT_NEAR(samples[2 * i], wave * left, 0.06) << "at " << seconds;
        ASSERT_NEAR(samples[2 * i + 1], wave * right, 0.06) << "at " << seconds;
    }
}

TEST_F(mixer_test, mixes_with_volume_and_pan) {
    channel second;
    m_channel.play(m_tone, {.volume = 0.5, .pan = -1});
    second.play(m_tone, {.volume = 1, .pan = 0.75});
    // Pan -1 at half volume gives 0.5 left and 0 right; pan 0.75 at full volume gives 0.25 and 1.
    // The sums are 0.75 and 1.
    expect_tone(render(50), 0, 0.75, 1);

    second.stop();
    m_channel.set_volume(1);
    m_channel.set_pan(1);
    // These 10 ms follow the change of volume and pan and go unchecked; the next block starts at
    // 50 + 10 = 60.
    render(10);
    expect_tone(render(20), 60, 0, 1);
}

TEST_F(mixer_test, starts_from_a_position_and_ends_between_frames) {
    m_channel.play(m_tone, {.position_ms = 42});
    render(10);
    expect_tone(render(40), 52, 1, 1);
    EXPECT_NEAR(m_channel.position_ms(), 92, 0.1);
    // From 92 the tone has 8 ms left, so it ends within this block, yet the notice waits for
    // deliver_ends().
    render(10);
    EXPECT_EQ(m_ends, 0);
    m_mixer.deliver_ends();
    EXPECT_EQ(m_ends, 1);
    expect_tone(render(10), 0, 0, 0);
}

TEST_F(mixer_test, a_loop_has_no_gap_and_no_end) {
    m_channel.play(m_tone, {.looped = true});
    expect_tone(render(350), 0, 1, 1);
    m_mixer.deliver_ends();
    EXPECT_EQ(m_ends, 0);
    EXPECT_NEAR(m_channel.position_ms(), 50, 0.1);
}

TEST_F(mixer_test, in_silence_sounds_end_on_time_and_may_restart_from_the_notice) {
    handler<> replay([this] { m_channel.play(m_tone); });
    replay.listen(m_channel.on_end);
    m_channel.play(m_tone);
    for (int frame = 1; frame <= 12; ++frame) {
        m_mixer.advance(0.025);
        m_mixer.deliver_ends();
        // Four steps of 25 ms play the tone once, and the replay starts the next pass: notices
        // come at frames 4, 8 and 12.
        EXPECT_EQ(m_ends, frame / 4);
    }
    m_mixer.advance(1);
    // The sound has run out by now, but stopping the channel before the delivery withdraws the
    // notice.
    m_channel.stop();
    m_mixer.deliver_ends();
    EXPECT_EQ(m_ends, 3);
}

TEST_F(mixer_test, refuses_a_channel_until_a_voice_is_free) {
    {
        channel first, second;
        EXPECT_TRUE(first.play(m_tone) && second.play(m_tone));
        EXPECT_FALSE(m_channel.play(m_tone));
    }
    EXPECT_TRUE(m_channel.play(m_tone));
}

TEST(mixer_loading, a_missing_or_malformed_sound_is_fatal) {
    const test::temp_dir folder;
    folder.write("snd_cut.ogg", read_file(sounds / "snd_tone.ogg")->substr(0, 300));
    mixer output(folder.path());
    EXPECT_THROW(output.load("snd_cut"), fatal_error);
    EXPECT_THROW(output.load("snd_absent"), fatal_error);
}

}  // namespace
}  // namespace korvath::audio

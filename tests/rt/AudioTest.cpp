/*
 * Checks sound playback at two levels. The first tests install a recording backend, which logs the
 * calls made to it and completes voices by a manual clock, so sounds and channels are tested
 * without a device. The later ones open the SDL mixer backend on a dummy driver that plays in real
 * time, feeding it a WAV file built in memory. A sound passes its audio to the backend, playing it
 * gives a channel tied to a backend voice, and the voice's end returns to the channel as an event.
 */
#include "rt/amf/ByteArray.h"
#include "rt/app/Application.h"
#include "rt/app/Clock.h"
#include "rt/app/Config.h"
#include "rt/app/Log.h"
#include "rt/audio/AudioBackend.h"
#include "rt/audio/RecordingAudioBackend.h"
#include "rt/audio/SdlMixerAudioBackend.h"
#include "rt/audio/Sound.h"
#include "rt/audio/SoundChannel.h"
#include "rt/events/Event.h"
#include "rt/lang/ClassRegistry.h"
#include "rt/platform/SdlDrivers.h"

#include "support/ManualClock.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

using rt::RecordingAudioBackend;
using rt::Sound;
using rt::SoundChannel;
using rt::SoundTransform;

// Loads everything from position 0. An empty vector is allowed and gives a sound that holds no
// audio and cannot play.
std::shared_ptr<Sound> audioTestSound(std::vector<uint8_t> bytes) {
    auto sound = Sound::create();
    rt::ByteArray array(std::move(bytes));
    sound->loadCompressedDataFromByteArray(array, array.length());
    return sound;
}

class AudioTest : public ::testing::Test {
protected:
    void SetUp() override {
        rt::Log::setConsoleOutput(false);
        backend = RecordingAudioBackend::create();
        // Installing returns the backend that was active before. It is kept and put back in
        // TearDown, as the installed backend is shared by the whole process.
        previous = rt::AudioBackend::install(backend);
    }
    void TearDown() override {
        rt::AudioBackend::install(previous);
        rt::Log::reset();
    }

    vex::test::ManualClock::Installed clock;
    std::shared_ptr<RecordingAudioBackend> backend;
    std::shared_ptr<rt::AudioBackend> previous;
};

TEST_F(AudioTest, ASoundPlaysOnlyOnceItHoldsAudio) {
    auto empty = audioTestSound({});
    EXPECT_EQ(empty->bytesLoaded(), 0u);
    EXPECT_EQ(empty->play(), nullptr);

    // The bytes are read from the array's position, as many as asked and there.
    rt::ByteArray bytes(std::vector<uint8_t>{9, 9, 1, 2, 3});
    // With the position at 2, only three of the five bytes are left. Asking for 100 therefore
    // loads 3 and moves the position to the end, 5.
    bytes.setPosition(2);
    auto sound = Sound::create();
    sound->loadCompressedDataFromByteArray(bytes, 100);
    EXPECT_EQ(sound->bytesLoaded(), 3u);
    EXPECT_EQ(bytes.position(), 5u);
    EXPECT_EQ(sound->length(), 1000);
    EXPECT_EQ(rt::getQualifiedClassName(rt::Value(sound)), "flash.media::Sound");

    const SoundTransform half(0.5, 0);
    // The transform is passed by pointer, and the channel reports its volume from the moment it
    // starts.
    auto channel = sound->play(0, 0, &half);
    ASSERT_NE(channel, nullptr);
    EXPECT_TRUE(channel->isPlaying());
    EXPECT_EQ(channel->soundTransform().volume, 0.5);
    sound->close();
    EXPECT_EQ(sound->bytesLoaded(), 0u);
    EXPECT_EQ(sound->play(), nullptr);
    EXPECT_TRUE(channel->isPlaying()) << "a closed sound's channels play on";
}

TEST_F(AudioTest, AChannelCompletesOnceAndAStoppedOneNever) {
    auto sound = audioTestSound({1});
    auto completing = sound->play();
    auto stopped = sound->play();
    ASSERT_TRUE(completing && stopped);
    std::vector<std::string> events;
    completing->addEventListener(SoundChannel::kSoundComplete, [&](rt::Event& event) {
        // Comparing the target shows that the event comes from the channel itself and not from the
        // sound or another channel.
        events.push_back(std::string("complete ") +
                         (event.target() == completing.get() ? "target" : "other"));
    });
    stopped->addEventListener(SoundChannel::kSoundComplete, [&](rt::Event&) { events.push_back("stopped"); });

    stopped->setSoundTransform(SoundTransform(0.25, 0));
    // Stopping twice, and setting the volume on a stopped channel, must be harmless and must not
    // reach the backend. The call log below has one "stop 2" and no 0.75.
    stopped->stop();
    stopped->stop();
    EXPECT_FALSE(stopped->isPlaying());
    stopped->setSoundTransform(SoundTransform(0.75, 0));

    // The clip lasts 1000 ms here, so nothing is due at 999 and one voice at 1000. The second
    // query at the same time finds none, as a finished voice is not reported again.
    clock->advance(999);
    EXPECT_EQ(backend->completeDue(), 0);
    clock->advance(1);
    EXPECT_EQ(backend->completeDue(), 1);
    EXPECT_EQ(backend->completeDue(), 0);
    EXPECT_EQ(events, std::vector<std::string>{"complete target"});
    EXPECT_FALSE(completing->isPlaying());
    EXPECT_EQ(backend->calls(),
              (std::vector<std::string>{"start 1 1", "start 2 1", "volume 2 0.25", "stop 2", "complete 1"}));
}

TEST_F(AudioTest, APlayingChannelLivesWithoutItsCaller) {
    auto sound = audioTestSound({1});
    // Only a weak reference is kept, so something other than the caller has to own the channel
    // while it plays. Two loops after the first pass make 3 * 1000 = 3000 ms. Completion must
    // release that owner, or the reference would not expire.
    std::weak_ptr<SoundChannel> weak = sound->play(0, 2);
    ASSERT_FALSE(weak.expired());
    EXPECT_EQ(backend->voices().back()->durationMs(), 3000) << "two loops after the first pass";
    EXPECT_TRUE(backend->complete(backend->voices().back()->id));
    EXPECT_TRUE(weak.expired());
}

TEST_F(AudioTest, NoFreeChannelGivesNoChannel) {
    backend->setChannelLimit(2);
    auto sound = audioTestSound({1});
    auto first = sound->play();
    auto second = sound->play();
    EXPECT_TRUE(first && second);
    EXPECT_EQ(sound->play(), nullptr);
    // Stopping frees the backend's channel at once, so the next play succeeds without waiting for
    // a frame or for the clock.
    first->stop();
    EXPECT_NE(sound->play(), nullptr);
}

// ---- the sound device, through SDL's dummy driver ----

// A 16-bit mono PCM WAV file of `milliseconds` of a square wave.
std::vector<uint8_t> audioTestWav(int milliseconds) {
    const uint32_t rate = 22050;
    const uint32_t samples = rate * static_cast<uint32_t>(milliseconds) / 1000;
    std::vector<uint8_t> wav;
    // Copies exactly four characters, leaving out the string's terminator, because RIFF tags have
    // a fixed width.
    auto text = [&](const char* chars) { wav.insert(wav.end(), chars, chars + 4); };
    // WAV numbers are little-endian. Shifting out the low byte first gives that order whatever the
    // host's own.
    auto u32 = [&](uint32_t value) {
        for (int shift = 0; shift < 32; shift += 8)
            wav.push_back(static_cast<uint8_t>(value >> shift));
    };
    auto u16 = [&](uint32_t value) {
        wav.push_back(static_cast<uint8_t>(value));
        wav.push_back(static_cast<uint8_t>(value >> 8));
    };
    text("RIFF");
    // The RIFF size counts everything after its own field: 36 further header bytes plus two bytes
    // per sample.
    u32(36 + samples * 2);
    text("WAVE");
    text("fmt ");
    u32(16);
    u16(1);
    u16(1);
    u32(rate);
    u32(rate * 2);
    u16(2);
    u16(16);
    text("data");
    u32(samples * 2);
    // The sign flips every 50 samples, and 0xE000 read as a signed 16-bit value is -0x2000, so the
    // wave is symmetric. A period of 100 samples at 22050 Hz gives about 220 Hz.
    for (uint32_t index = 0; index < samples; ++index)
        u16((index / 50) % 2 ? 0x2000 : 0xE000);
    return wav;
}

// No manual clock is installed here, since the driver plays in real time. The SDL drivers are
// chosen in SetUp, before any test opens the device.
class SdlMixerAudioTest : public ::testing::Test {
protected:
    void SetUp() override {
        rt::Log::setConsoleOutput(false);
        rt::Application::reset();
        rt::chooseSdlDrivers(true);
    }
    void TearDown() override {
        rt::Application::reset();
        rt::Config::instance().reset();
        rt::Log::reset();
    }
};

TEST_F(SdlMixerAudioTest, ChannelsAreASettingAndNoneFreeGivesNoVoice) {
    rt::Config::instance().set(rt::SdlMixerAudioBackend::kChannelsSetting, 3);
    {
        // The inner scope destroys this backend at its end. Without that the mixer would still be
        // held and the next create could not open it.
        auto backend = rt::SdlMixerAudioBackend::create();
        ASSERT_TRUE(backend->isOpen());
        EXPECT_EQ(backend->channelCount(), 3);
        // Only one backend holds the mixer.
        EXPECT_FALSE(rt::SdlMixerAudioBackend::create()->isOpen());
    }
    rt::Config::instance().reset();
    auto backend = rt::SdlMixerAudioBackend::create(1);
    EXPECT_EQ(backend->channelCount(), 1);
    // Bytes in no known audio format give a null clip instead of an exception.
    EXPECT_EQ(backend->decode(std::vector<uint8_t>{1, 2, 3, 4, 5, 6, 7, 8}), nullptr);
    // Five seconds is long enough for the first voice to be still playing during the checks below.
    // A short clip could end by itself and free the only channel.
    auto clip = backend->decode(audioTestWav(5000));
    ASSERT_NE(clip, nullptr);
    EXPECT_NEAR(clip->lengthMs(), 5000, 1);
    bool isCompleted = false;
    const auto first = backend->start(clip, 0, 0, SoundTransform(), [&] { isCompleted = true; });
    EXPECT_NE(first, rt::AudioBackend::kNoVoice);
    EXPECT_EQ(backend->start(clip, 0, 0, SoundTransform(), nullptr), rt::AudioBackend::kNoVoice);
    backend->stop(first);
    EXPECT_EQ(backend->playingCount(), 0);
    EXPECT_NE(backend->start(clip, 4900, 0, SoundTransform(0.5, -1), nullptr), rt::AudioBackend::kNoVoice)
        << "the stopped voice freed its channel";
    // No frame runs in this test, so completions are delivered by hand to show that the stopped
    // voice left none waiting.
    backend->deliverCompletions();
    EXPECT_FALSE(isCompleted) << "a stopped voice never completes";
}

TEST_F(SdlMixerAudioTest, ACompletionArrivesOnTheMainThreadInAFrame) {
    auto backend = rt::SdlMixerAudioBackend::create(4);
    ASSERT_TRUE(backend->isOpen());
    auto clip = backend->decode(audioTestWav(60));
    ASSERT_NE(clip, nullptr);
    const std::thread::id mainThread = std::this_thread::get_id();
    int completions = 0;
    // One loop means two passes, about 120 ms of the 60 ms clip, and a single completion for both.
    // The counter can be a plain int because the callback runs on the main thread.
    backend->start(clip, 0, 1, SoundTransform(), [&] {
        EXPECT_EQ(std::this_thread::get_id(), mainThread);
        ++completions;
    });
    // The dummy driver plays in real time: wait, frame by frame, for two passes.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    // The deadline bounds the wait: if no completion comes within ten seconds, the loop ends and
    // the count check fails instead of the test hanging.
    while (completions == 0 && std::chrono::steady_clock::now() < deadline) {
        rt::Application::instance().runFrame();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(backend->playingCount(), 0);
}

} // namespace

// The sound manager on the real road: the bundled sounds, compiled from their
// recipes, fetched by the asset loader, decoded by SDL2_mixer and played into
// SDL's dummy audio driver, which plays at the real pace.

#ifdef VEX_HAVE_STANDIN

#include "managers/sound/SoundManager.h"

#include "contentc/SoundCompiler.h"
#include "engine/app/Globals.h"
#include "engine/defs/LevelTag.h"
#include "engine/defs/vo/RegionTagVO.h"
#include "managers/assets/AssetManager.h"
#include "managers/session/GlobalDataManager.h"
#include "managers/sound/vo/ChannelObjVO.h"
#include "managers/sound/vo/SoundObjVO.h"
#include "managers/sound/vo/SoundTagVO.h"
#include "rt/app/Application.h"
#include "rt/app/Config.h"
#include "rt/app/Log.h"
#include "rt/audio/SdlMixerAudioBackend.h"
#include "rt/audio/Sound.h"
#include "rt/audio/SoundChannel.h"
#include "rt/lang/Vector.h"
#include "rt/platform/SdlDrivers.h"
#include "support/BundledContent.h"
#include "support/TempDir.h"
#include "support/TestData.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

using managers::SoundManager;

// The log, config, managers and audio backend are static or installed process-wide, so each test
// resets them on the way in and again on the way out. Without that, a cached file or a playing
// channel of one test could reach the next.
class SoundHeadlessTest : public ::testing::Test {
protected:
    void SetUp() override {
        rt::Log::setConsoleOutput(false);
        // The sink captures this fixture by pointer, so it must be gone before the fixture is
        // destroyed; `TearDown` ends with the log reset for that reason.
        rt::Log::setSink([this](rt::LogLevel level, std::string_view channel, std::string_view message) {
            if (level == rt::LogLevel::Error)
                errors.push_back(std::string(channel) + ": " + std::string(message));
        });
        rt::Application::reset();
        rt::Config::instance().reset();
        // The config is filled before `loadSettings()` because the settings are read from it.
        rt::Config::instance().set("contentDir", package.path().string());
        // The reserved .invalid domain never resolves, so a sound can reach the test only from the
        // package folder.
        rt::Config::instance().set("cdnUrl", "http://cdn.invalid/");
        game::Globals::loadSettings();
        managers::AssetManager::reset();
        managers::GlobalDataManager::reset();
        SoundManager::reset();

        // The bundled sounds into the package, the bundled data into the table.
        contentc::SoundCompiler::compileAll(vex::test::bundledContentFolder() / "sounds",
                                            package.path() / "assets");
        vex::test::loadContentTable();

        // SDL picks its audio driver when the device is opened, so the choice has to come before
        // the backend is created.
        rt::chooseSdlDrivers(true);
        backend = rt::SdlMixerAudioBackend::create();
        // `install` hands back the backend that was in place; it is kept so that `TearDown` can
        // restore it.
        previousBackend = rt::AudioBackend::install(backend);
        SoundManager::init();
        // The argument is the mute flag: `false` turns a kind on. The manager starts with both
        // kinds muted and would refuse the requests below.
        SoundManager::setSound(false);
        SoundManager::setMusic(false);
    }
    void TearDown() override {
        // The manager is reset while the backend its channels play in is still installed; only
        // then is that backend swapped out and released.
        SoundManager::reset();
        rt::AudioBackend::install(previousBackend);
        backend.reset();
        managers::AssetManager::reset();
        managers::GlobalDataManager::reset();
        // The settings were read from this test's config: a later test reads its own.
        game::Globals::reset();
        rt::Application::reset();
        rt::Config::instance().reset();
        rt::Log::reset();
    }

    // Frames (file reads, sound completions), deliveries and the sound
    // manager's update, in real time, until `isDone` or ten seconds.
    static bool runUntil(const std::function<bool()>& isDone) {
        // The steady clock cannot jump when the system time is changed, so the limit holds.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (std::chrono::steady_clock::now() < deadline) {
            rt::Application::instance().runFrame();
            managers::AssetManager::update(10, managers::AssetManager::kUpdateFlagNone);
            SoundManager::update();
            // The condition is asked after a full round, so a change made by the frame, a delivery
            // or the update is seen in the same pass.
            if (isDone())
                return true;
            // The driver plays in real time, so the loop has nothing to gain from spinning and
            // gives the processor away between rounds.
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return false;
    }

    vex::test::TempDir package;
    std::shared_ptr<rt::SdlMixerAudioBackend> backend;
    std::shared_ptr<rt::AudioBackend> previousBackend;
    // Filled by the log sink with error lines only, as "channel: message"; each test ends by
    // expecting it empty.
    std::vector<std::string> errors;
};

TEST_F(SoundHeadlessTest, TheBundledLevelUpIsFetchedDecodedPlayedAndCompletes) {
    ASSERT_TRUE(backend->isOpen());
    EXPECT_EQ(backend->channelCount(), rt::SdlMixerAudioBackend::kDefaultChannels);
    SoundManager::play("level_up");
    EXPECT_EQ(SoundManager::pendingSoundCommands().size(), 1u) << "waiting for its file";
    // Reaching one active channel takes the whole chain: file read, delivery, decoding, then the
    // queued request started by an update.
    ASSERT_TRUE(runUntil([] { return SoundManager::getNumActiveChannels() == 1; }));

    const SoundManager::SoundObjPtr record = SoundManager::getSoundObj("level_up");
    // 640 ms rendered; the encoder adds its own delay and padding.
    EXPECT_GT(record->sound->length(), 600);
    EXPECT_LT(record->sound->length(), 800);
    int completions = 0;
    // The listener is attached after the start was noticed. That is early enough, because the
    // sound lasts over 600 ms and the loop looks about every 10 ms.
    SoundManager::channelArray().front()->channel->addEventListener(rt::SoundChannel::kSoundComplete,
                                                                    [&](rt::Event&) { ++completions; });
    const auto started = std::chrono::steady_clock::now();
    ASSERT_TRUE(runUntil([] { return SoundManager::getNumActiveChannels() == 0; }));
    EXPECT_EQ(completions, 1);
    // The measured time starts a little after the sound does, so the bound is 400 ms and not the
    // full 640.
    EXPECT_GE(std::chrono::steady_clock::now() - started, std::chrono::milliseconds(400))
        << "played, not dropped";
    EXPECT_EQ(backend->playingCount(), 0);
    // The streamed message is evaluated only on failure, so `front()` is not called on an empty
    // list.
    EXPECT_TRUE(errors.empty()) << errors.front();
}

TEST_F(SoundHeadlessTest, TheHomeWorldsBankChainsItsSounds) {
    std::string bankName;
    const auto levels =
        managers::GlobalDataManager::getData(engine::LevelTag::kDataKey).as<rt::VectorObject>();
    ASSERT_NE(levels, nullptr);
    for (const auto& level : levels->itemsAs<engine::LevelTag>()) {
        if (!level || !level->isHomeworld)
            continue;
        const auto regions = level->regionTags.as<rt::VectorObject>();
        ASSERT_NE(regions, nullptr);
        for (const auto& region : regions->itemsAs<engine::vo::RegionTagVO>()) {
            // The last region with a bank name wins when several home world regions have one.
            if (region && !region->audioBank.empty())
                bankName = region->audioBank;
        }
    }
    ASSERT_NE(SoundManager::getAudioBank(bankName), nullptr) << "the home world's region names a bank";

    auto options = rt::Object::create();
    options->set("type", rt::Value(SoundManager::kAudioTypeLevelMusic));
    SoundManager::playBank(bankName, rt::Value(options));
    std::vector<std::shared_ptr<rt::SoundChannel>> channels;
    std::vector<std::string> names;
    ASSERT_TRUE(runUntil([&] {
        for (const SoundManager::ChannelObjPtr& entry : SoundManager::channelArray()) {
            // A channel stays in the manager's list for many rounds, so it is noted once, by
            // pointer. Holding the shared pointers also keeps ended channels alive, so a new
            // channel cannot take an old one's address and be missed.
            if (std::find(channels.begin(), channels.end(), entry->channel) == channels.end()) {
                channels.push_back(entry->channel);
                names.push_back(entry->soundObj->m_SoundTagVO->m_Name);
            }
        }
        return names.size() >= 3;
    })) << names.size()
        << " sounds";
    // The first chunk once, then the second, then the first again.
    EXPECT_NE(names[0], "home_ambience_b");
    EXPECT_EQ(names[1], "home_ambience_b");
    EXPECT_NE(names[2], "home_ambience_b");
    // The first two channels have ended by the time the third is seen: the bank chains its sounds
    // and does not layer them.
    EXPECT_FALSE(channels[0]->isPlaying());
    EXPECT_FALSE(channels[1]->isPlaying());
    // The type was given once, to `playBank`, and the third sound still carries it.
    EXPECT_TRUE(SoundManager::isSoundPlayingByType(SoundManager::kAudioTypeLevelMusic));
    EXPECT_TRUE(errors.empty()) << errors.front();
}

} // namespace

#endif

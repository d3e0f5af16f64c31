/*
 * Drives the sound manager against a recording backend and a hand-moved clock, so that starts,
 * stops and volumes can be checked as exact numbers without real audio. `initWith` builds
 * definitions, categories and banks, passes them through the data table and then delivers audio
 * bytes through the manager's own load callback. The manager starts with both kinds muted, so a
 * test has to unmute before a request can start a voice. Moving the clock changes no volume by
 * itself: fades and waiting requests advance at the next `SoundManager::update`. A voice reaches
 * its natural end when a test calls `backend->complete`, which is how loops and banks are moved
 * on.
 */
#include "managers/sound/SoundManager.h"

#include "managers/DataTableFixture.h"

#include "engine/defs/vo/FilenameTagVO.h"
#include "engine/objects/SoundServices.h"
#include "engine/util/MathUtils.h"
#include "game/session/PlayfieldBindings.h"
#include "managers/session/EngineBindings.h"
#include "managers/sound/vo/AudioBankChunkVO.h"
#include "managers/sound/vo/AudioBankStatusVO.h"
#include "managers/sound/vo/AudioBankVO.h"
#include "managers/sound/vo/ChannelObjVO.h"
#include "managers/sound/vo/SoundCategoryVO.h"
#include "managers/sound/vo/SoundObjVO.h"
#include "managers/sound/vo/SoundTagVO.h"
#include "rt/amf/ByteArray.h"
#include "rt/audio/RecordingAudioBackend.h"
#include "rt/audio/Sound.h"
#include "rt/audio/SoundChannel.h"
#include "rt/display/MovieClip.h"
#include "rt/lang/Array.h"
#include "rt/lang/Error.h"
#include "rt/lang/Vector.h"
#include "support/ManualClock.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

using managers::SoundManager;
using managers::vo::AudioBankChunkVO;
using managers::vo::AudioBankVO;
using managers::vo::SoundCategoryVO;
using managers::vo::SoundObjVO;
using managers::vo::SoundTagVO;
using Voice = rt::RecordingAudioBackend::Voice;

constexpr uint32_t kFx = SoundTagVO::kAudioTypeSound;
constexpr uint32_t kTune = SoundTagVO::kAudioTypeMusic;

// Fields left out keep their defaults, so `{"click"}` is a one-file effect that does not loop. Its
// volume of 1.0 plays at 1.0 x 0.6 = 0.6.
struct SoundDef {
    std::string name;
    uint32_t type = kFx;
    std::string category;
    double volume = 1.0;
    bool looping = false;
    int32_t files = 1;
};

// The alias names the element class of the typed vector, which is how the manager's lists are told
// apart from plain arrays.
rt::Value soundTestVector(const char* alias, std::vector<rt::Value> items) {
    auto vector = rt::VectorObject::create(alias);
    for (rt::Value& item : items)
        vector->push(std::move(item));
    return rt::Value(vector);
}

rt::Value soundTestRecord(const SoundDef& def, int32_t id) {
    auto tag = std::make_shared<SoundTagVO>();
    tag->m_Id = id;
    tag->m_Type = def.type;
    tag->m_Name = def.name;
    tag->m_Category = def.category;
    tag->m_Volume = def.volume;
    tag->m_Looping = def.looping;
    std::vector<rt::Value> files;
    for (int32_t index = 0; index < def.files; ++index) {
        auto file = std::make_shared<engine::vo::FilenameTagVO>();
        // File numbers count from 0, so the sound "late" has the file "sounds/late0.mp3", the name
        // the loading test expects in the log.
        file->_filename = "sounds/" + def.name + std::to_string(index) + ".mp3";
        files.emplace_back(file);
    }
    tag->m_Filenames = soundTestVector(engine::vo::FilenameTagVO::kAlias, std::move(files)).asObject();
    auto record = std::make_shared<SoundObjVO>();
    record->m_SoundTagVO = tag;
    return rt::Value(record);
}

rt::Value soundTestCategory(std::string name, double volume) {
    auto category = std::make_shared<SoundCategoryVO>();
    category->name = std::move(name);
    category->volume = volume;
    return rt::Value(category);
}

// The repeat range counts extra plays: with 3 and 3 a chunk plays four times in its turn, though
// just once when the bank has only begun. A negative `repeatMin` keeps the bank on the chunk. The
// zero defaults mean one play per turn.
struct ChunkDef {
    std::vector<std::string> names;
    int32_t repeatMin = 0;
    int32_t repeatMax = 0;
};

rt::Value soundTestBank(std::string name, bool looping, const std::vector<ChunkDef>& chunks) {
    auto bank = std::make_shared<AudioBankVO>();
    bank->name = std::move(name);
    bank->looping = looping;
    std::vector<rt::Value> items;
    for (const ChunkDef& def : chunks) {
        auto chunk = std::make_shared<AudioBankChunkVO>();
        chunk->repeatMin = def.repeatMin;
        chunk->repeatMax = def.repeatMax;
        auto names = rt::Array::create();
        for (const std::string& soundName : def.names)
            names->push(soundName);
        chunk->soundNames = names;
        items.emplace_back(chunk);
    }
    bank->chunks = soundTestVector(AudioBankChunkVO::kAlias, std::move(items)).asObject();
    return rt::Value(bank);
}

rt::Value soundTestOptions(std::vector<std::pair<std::string, rt::Value>> members) {
    auto options = rt::Object::create();
    for (auto& [name, value] : members)
        options->set(name, std::move(value));
    return rt::Value(options);
}

// Builds the options object for the common case in which a request carries nothing but its type.
rt::Value typeOption(std::string_view type) {
    return soundTestOptions({{"type", rt::Value(type)}});
}

// Adds the sound manager and a recording backend to the data table fixture. Both are process-wide,
// so they are put back after each test.
class SoundManagerTest : public vex::test::DataTableTest {
protected:
    void SetUp() override {
        DataTableTest::SetUp();
        clock->setTime(10000);
        SoundManager::reset();
        // The aliases are registered before any test loads a table, whose typed lists and records
        // are identified by them.
        engine::vo::FilenameTagVO::registerClassAliases();
        SoundManager::registerClassAliases();
        backend = rt::RecordingAudioBackend::create();
        previousBackend = rt::AudioBackend::install(backend);
    }
    void TearDown() override {
        // The manager is reset before its backend is taken away, and the base fixture is torn down
        // last, the reverse of `SetUp`.
        SoundManager::reset();
        rt::AudioBackend::install(previousBackend);
        // Bank tests install a fixed random source and do not remove it themselves.
        engine::MathUtils::setRandomSource(nullptr);
        DataTableTest::TearDown();
    }

    // The definitions in order (ids from 1), categories and banks, through the
    // data table; every sound's files are loaded unless named in `unloaded`.
    void initWith(const std::vector<SoundDef>& sounds, std::vector<rt::Value> categories = {},
                  std::vector<rt::Value> banks = {}, const std::vector<std::string>& unloaded = {}) {
        std::vector<rt::Value> records;
        // Ids are positions plus one, so the second definition has id 2; tests that play by id
        // rely on it.
        for (size_t index = 0; index < sounds.size(); ++index)
            records.push_back(soundTestRecord(sounds[index], static_cast<int32_t>(index) + 1));
        auto table = rt::Object::create();
        table->set(SoundManager::kDataKeySoundArray, soundTestVector(SoundObjVO::kAlias, std::move(records)));
        table->set(SoundManager::kDataKeyCategories,
                   soundTestVector(SoundCategoryVO::kAlias, std::move(categories)));
        table->set(SoundManager::kDataKeyBanks, soundTestVector(AudioBankVO::kAlias, std::move(banks)));
        table->set(SoundManager::kDataKeyChannelArray,
                   soundTestVector(managers::vo::ChannelObjVO::kAlias, {}));
        loadDataTable(table);
        // `init` reads its lists from the data table, so the table has to be loaded first.
        SoundManager::init();
        for (const SoundManager::SoundObjPtr& record : SoundManager::soundArray()) {
            // An unloaded sound still gets its Sound objects, just no bytes, so a request for it
            // waits instead of playing.
            if (std::find(unloaded.begin(), unloaded.end(), record->m_SoundTagVO->m_Name) != unloaded.end()) {
                giveEmptySounds(*record);
                continue;
            }
            giveEmptySounds(*record);
            // The bytes go in through the manager's load callback, the same way a finished file
            // would arrive.
            for (const rt::Value& item : record->sounds->items())
                SoundManager::onSoundLoadComplete(audioBytes(), item.as<rt::Sound>(), "file");
        }
    }
    // A Sound per file, not loaded yet, as loadSound leaves them.
    static void giveEmptySounds(SoundObjVO& record) {
        record.sounds = rt::VectorObject::create(rt::Sound::kAlias);
        for (size_t index = 0; index < record.m_SoundTagVO->filenames().size(); ++index)
            record.sounds->push(rt::Value(rt::Sound::create()));
        // The first file's Sound becomes the current one, so a definition passed to `initWith`
        // needs at least one file; `front()` on an empty list is undefined.
        record.sound = record.sounds->items().front().as<rt::Sound>();
    }
    // The array must not be empty: the manager logs an empty one and leaves the sound unloaded.
    static std::shared_ptr<rt::ByteArray> audioBytes() { return rt::ByteArray::create({0xFF, 0xFB, 1, 2}); }
    static void unmute() {
        SoundManager::setSound(false);
        SoundManager::setMusic(false);
    }

    // The backend keeps ended voices too, so they are filtered here. A voice that is fading out
    // still counts, although its channel has already left the manager's list.
    std::vector<std::shared_ptr<Voice>> playing() const {
        std::vector<std::shared_ptr<Voice>> voices;
        for (const auto& voice : backend->voices()) {
            if (voice->isPlaying())
                voices.push_back(voice);
        }
        return voices;
    }
    // Needs at least one started voice; `back()` on an empty list is undefined.
    const Voice& lastVoice() const { return *backend->voices().back(); }
    // Counts the voices started since `SetUp`, ended ones included, so the number never falls when
    // a sound stops.
    size_t started() const { return backend->voices().size(); }
    // The definition name of the only active channel; "" when there is none.
    static std::string activeName() {
        const auto& channels = SoundManager::channelArray();
        // Two or more active channels also give "", so a test expecting one name fails when a
        // second channel is playing.
        return channels.size() == 1 ? channels.front()->soundObj->m_SoundTagVO->m_Name : std::string();
    }
    // Lets the active channel end by itself, 250 ms on.
    void completeActive() {
        // The step is longer than the 200 ms within which a completion is not followed by a
        // restart, so loops and banks go on.
        clock->advance(250);
        ASSERT_EQ(SoundManager::channelArray().size(), 1u);
        const std::vector<std::shared_ptr<Voice>> voices = playing();
        // One playing voice means that no fade-out is left over and the right voice is completed.
        // A failed assertion leaves this helper only, not the calling test.
        ASSERT_EQ(voices.size(), 1u);
        backend->complete(voices.front()->id);
    }

    vex::test::ManualClock::Installed clock;
    std::shared_ptr<rt::RecordingAudioBackend> backend;
    std::shared_ptr<rt::AudioBackend> previousBackend;
};

TEST_F(SoundManagerTest, InitReadsTheDefinitionsAndFindsThemByNameAndId) {
    initWith({{"click"}, {"boom"}});
    EXPECT_TRUE(SoundManager::inited());
    EXPECT_EQ(SoundManager::getNumSounds(), 2);
    EXPECT_EQ(SoundManager::getSoundId("boom"), 2);
    EXPECT_EQ(SoundManager::getSoundId("nothing"), -1);
    EXPECT_EQ(SoundManager::getSoundObjById(1), SoundManager::getSoundObj("click"));
    EXPECT_EQ(SoundManager::sharedTransform().volume, 0.6);
    EXPECT_TRUE(SoundManager::isMuted(rt::Value::null())) << "every request waits for the player's options";

    unmute();
    // Only this request starts a voice. The empty name, the unknown name and the unknown id after
    // it are ignored without an error.
    SoundManager::playById(2);
    SoundManager::play("");
    SoundManager::play("nothing");
    SoundManager::playById(99);
    EXPECT_EQ(started(), 1u);
    EXPECT_EQ(activeName(), "boom");
}

TEST_F(SoundManagerTest, RequestsWithin200MsStartOneChannelUnlessTheGuardIsSkipped) {
    initWith({{"click"}});
    unmute();
    SoundManager::play("click");
    // One millisecond short of the guard's 200, so the second request is refused.
    clock->advance(199);
    SoundManager::play("click");
    EXPECT_EQ(started(), 1u);
    SoundManager::playIgnoreSoundCheck("click");
    SoundManager::playIgnoreSoundCheck("click");
    EXPECT_EQ(started(), 3u);
    // Now 399 ms have passed since the first start and exactly 200 since the two unguarded ones,
    // so the guard lets the request through: its limit is exclusive.
    clock->advance(200);
    SoundManager::play("click");
    EXPECT_EQ(started(), 4u);
}

TEST_F(SoundManagerTest, AChannelsVolumeComesFromItsDefinitionAndCategory) {
    // A definition volume of 0.6 stands for the default and is used as it is; multiplied like the
    // others, the first case would give 0.5 x 0.6 x 0.6 = 0.18.
    struct Case {
        double volume;
        const char* category;
        double expected;
    };
    const Case cases[] = {
        {0.6, "half", 0.6},  // the default volume ignores the category
        {1.0, "half", 0.3},  // 0.5 x 1.0 x 0.6
        {1.0, "", 0.6},      // no category
        {1.0, "none", 0.6},  // an unknown category counts 1
        {0.5, "twice", 0.6}, // 2 x 0.5 x 0.6
    };
    std::vector<SoundDef> defs;
    // Each case has its own sound name, so the 200 ms guard refuses none of them although the
    // clock stands still.
    for (size_t index = 0; index < std::size(cases); ++index)
        defs.push_back({"s" + std::to_string(index), kFx, cases[index].category, cases[index].volume});
    initWith(defs, {soundTestCategory("half", 0.5), soundTestCategory("twice", 2)});
    unmute();
    for (size_t index = 0; index < std::size(cases); ++index) {
        SoundManager::play(defs[index].name);
        EXPECT_DOUBLE_EQ(lastVoice().volume(), cases[index].expected) << defs[index].name;
    }
}

TEST_F(SoundManagerTest, AMutedKindStartsSilentAndUnmutingRaisesIt) {
    initWith({{"hit", kFx, "half", 1.0}, {"ding", kFx, "half", 0.6}, {"song", kTune, "", 1.0}},
             {soundTestCategory("half", 0.5)});
    // Only music is unmuted. With one kind on, requests of the muted kind are still started, at
    // volume 0, so that they can be raised later.
    SoundManager::setMusic(false);
    SoundManager::play("hit");
    SoundManager::play("ding");
    SoundManager::play("song");
    ASSERT_EQ(started(), 3u);
    EXPECT_EQ(backend->voices()[0]->volume(), 0);
    EXPECT_EQ(backend->voices()[1]->volume(), 0);
    EXPECT_EQ(backend->voices()[2]->volume(), 0.6);

    SoundManager::setSound(false);
    // Unmuting sets definition volume x 0.6 (no category), or 0.6 for the default volume.
    EXPECT_DOUBLE_EQ(backend->voices()[0]->volume(), 0.6);
    EXPECT_DOUBLE_EQ(backend->voices()[1]->volume(), 0.6);
    SoundManager::setMusic(true);
    EXPECT_EQ(backend->voices()[2]->volume(), 0);
    // A request without a type counts as muted only while both kinds are; here the effects are on.
    EXPECT_FALSE(SoundManager::isMuted(rt::Value::null()));
}

TEST_F(SoundManagerTest, BothKindsMutedRefuseEveryRequest) {
    // The sound has no data and the request is level music, which could both be grounds for
    // waiting. With both kinds muted it is refused instead and never enters the queue.
    initWith({{"hit"}}, {}, {}, {"hit"});
    SoundManager::play("hit", 0, typeOption(SoundManager::kAudioTypeLevelMusic));
    SoundManager::update();
    EXPECT_EQ(started(), 0u);
    EXPECT_TRUE(SoundManager::pendingSoundCommands().empty());
}

TEST_F(SoundManagerTest, WhileSuspendedOnlyLevelMusicWaitsAndStartsAfterResuming) {
    initWith({{"hit"}, {"theme", kTune}});
    unmute();
    SoundManager::play("theme");
    SoundManager::suspendAudio();
    EXPECT_EQ(lastVoice().volume(), 0) << "every channel is silent while suspended";
    SoundManager::play("hit", 0, typeOption(SoundManager::kAudioTypeSoundString));
    // The flag is needed because the theme started at this same clock time and the 200 ms guard
    // would refuse it before the suspension mattered.
    SoundManager::play("theme", SoundManager::kSoundFlagIgnoreLastPlayTime,
                       typeOption(SoundManager::kAudioTypeLevelMusic));
    EXPECT_EQ(started(), 1u);
    // The level music request is the one waiting; the effect requested before it was dropped.
    EXPECT_EQ(SoundManager::pendingSoundCommands().size(), 1u);
    EXPECT_TRUE(SoundManager::isMuted(typeOption("sound").get("type")));

    // Resuming restores the volume of the running channel at once, but the waiting request starts
    // only with the next update.
    SoundManager::resumeAudio();
    EXPECT_EQ(lastVoice().volume(), 0.6);
    SoundManager::update();
    EXPECT_EQ(started(), 2u);
    EXPECT_TRUE(SoundManager::isSoundPlayingByType(SoundManager::kAudioTypeLevelMusic));
    EXPECT_TRUE(SoundManager::pendingSoundCommands().empty());
}

TEST_F(SoundManagerTest, ARequestWaitsForItsSoundsData) {
    initWith({{"late"}}, {}, {}, {"late"});
    unmute();
    SoundManager::play("late");
    EXPECT_EQ(SoundManager::pendingSoundCommands().size(), 1u);
    const std::shared_ptr<rt::Sound> sound = SoundManager::getSoundObj("late")->sound;
    // An empty array is logged and does not count as loaded, so the update below finds the request
    // still waiting.
    SoundManager::onSoundLoadComplete(rt::ByteArray::create(), sound, "sounds/late0.mp3");
    EXPECT_EQ(countLog("sound byteArray.length == 0 for sound: sounds/late0.mp3"), 1);
    SoundManager::update();
    EXPECT_EQ(started(), 0u);

    SoundManager::onSoundLoadComplete(audioBytes(), sound, "sounds/late0.mp3");
    SoundManager::update();
    EXPECT_EQ(started(), 1u);
    EXPECT_TRUE(SoundManager::pendingSoundCommands().empty());
}

TEST_F(SoundManagerTest, AStoppedChannelFadesOutCubicallyOverASecond) {
    initWith({{"hum", kFx, "", 0.6}});
    unmute();
    SoundManager::play("hum");
    // With `true` the channel leaves the active list at once and a fader takes over its voice,
    // which is why no channel is active while the voice still sounds.
    SoundManager::stopChannel(rt::Value(SoundManager::channelArray().front()), true);
    EXPECT_EQ(SoundManager::getNumActiveChannels(), 0);
    clock->advance(500);
    SoundManager::update();
    // Half of the second is left, and 0.5 cubed is 0.125, so the volume is 0.6 x 0.125 = 0.075.
    EXPECT_DOUBLE_EQ(lastVoice().volume(), 0.6 * 0.125);
    clock->advance(500);
    SoundManager::update();
    EXPECT_TRUE(lastVoice().isPlaying());
    // At exactly 1000 ms the voice still plays; the fader ends once the time is past, at 1001 ms.
    clock->advance(1);
    SoundManager::update();
    EXPECT_TRUE(lastVoice().isStopped);
    EXPECT_TRUE(SoundManager::soundChannelFaders().empty());

    // A value that is no channel is reported in the log and stops nothing.
    SoundManager::stopChannel(rt::Value(42), false);
    EXPECT_EQ(countLog("bad object type passed into SoundManager:stopChannel() - 42"), 1);
}

TEST_F(SoundManagerTest, PlayExclusiveKeepsTheSameSoundAndCrossesToAnother) {
    initWith({{"calm", kTune}, {"storm", kTune}});
    unmute();
    SoundManager::playExclusive("calm", "music");
    ASSERT_EQ(started(), 1u);
    EXPECT_EQ(lastVoice().volume(), 0) << "fading in from silence";
    clock->advance(1500);
    SoundManager::update();
    // The fade-in lasts three seconds and is cubic too: halfway, 0.5 cubed x 0.6 = 0.075.
    EXPECT_DOUBLE_EQ(lastVoice().volume(), 0.6 * 0.125);

    // Asking again for the sound that plays keeps its voice, and an unknown name leaves it alone.
    SoundManager::playExclusive("calm", "music");
    SoundManager::playExclusive("nothing", "music");
    EXPECT_EQ(started(), 1u);

    SoundManager::playExclusive("storm", "music");
    ASSERT_EQ(started(), 2u);
    EXPECT_TRUE(backend->voices()[0]->isStopped) << "the old channel is cut off at once";
    EXPECT_EQ(activeName(), "storm");
    clock->advance(3001);
    SoundManager::update();
    EXPECT_DOUBLE_EQ(lastVoice().volume(), 0.6);
}

TEST_F(SoundManagerTest, StoppingByNameOrTypeStopsJustThose) {
    initWith({{"step"}, {"bell"}, {"tune", kTune}});
    unmute();
    // Two channels of one sound end up next to each other in the list, so a removal that skipped
    // the entry after a removed one would leave the second playing.
    SoundManager::playIgnoreSoundCheck("step");
    SoundManager::playIgnoreSoundCheck("step");
    SoundManager::play("bell", 0, typeOption("sound"));
    SoundManager::play("tune", 0, typeOption("music"));
    SoundManager::stopSoundByName("step");
    EXPECT_EQ(SoundManager::getNumActiveChannels(), 2) << "both adjacent channels of the name";
    EXPECT_EQ(SoundManager::soundChannelFaders().size(), 2u);

    // A request for the bell waits (suspended level music) when its type is stopped.
    SoundManager::suspendAudio();
    // The bell has just started at this clock time, so the request needs the flag to pass the
    // guard and reach the queue.
    SoundManager::play("bell", SoundManager::kSoundFlagIgnoreLastPlayTime,
                       typeOption(SoundManager::kAudioTypeLevelMusic));
    SoundManager::resumeAudio();
    ASSERT_EQ(SoundManager::pendingSoundCommands().size(), 1u);
    SoundManager::stopSoundsByType("sound");
    // Voices are numbered in starting order: 0 and 1 are the steps, 2 the bell, 3 the tune.
    // Stopping by type cuts the voice off at once, while stopping by name above left two fade-outs
    // running.
    EXPECT_TRUE(backend->voices()[2]->isStopped);
    EXPECT_TRUE(backend->voices()[3]->isPlaying()) << "another type sounds on";
    EXPECT_EQ(activeName(), "tune");
    EXPECT_TRUE(SoundManager::pendingSoundCommands().empty());
    // The tune has no category, and the empty name matches it.
    EXPECT_TRUE(SoundManager::isSoundPlayingByCategory(""));
    EXPECT_FALSE(SoundManager::isSoundPlayingByType("sound"));
}

TEST_F(SoundManagerTest, SilencingAKindEndsItsFadeOutsAtOnce) {
    initWith({{"hum"}, {"tune", kTune}});
    unmute();
    SoundManager::play("hum");
    SoundManager::play("tune");
    // Both channels leave the active list but keep fading, one fader for each kind, so each mute
    // below can be seen to end just its own.
    SoundManager::stopAll();
    EXPECT_EQ(SoundManager::getNumActiveChannels(), 0);
    SoundManager::setSound(true);
    ASSERT_EQ(SoundManager::soundChannelFaders().size(), 1u) << "the music fades out on";
    // Ending a fade-out must also stop its voice; dropping the fader alone would leave the hum
    // sounding with nothing to control it.
    EXPECT_EQ(playing().size(), 1u) << "no removed channel sounds on without its fader";
    SoundManager::setMusic(true);
    EXPECT_TRUE(SoundManager::soundChannelFaders().empty());
    EXPECT_TRUE(playing().empty());
}

TEST_F(SoundManagerTest, MutingTheEffectsLeavesTheMusicFadeInRunning) {
    initWith({{"hum"}, {"calm", kTune}});
    unmute();
    SoundManager::play("hum");
    SoundManager::playExclusive("calm", "music");
    clock->advance(1500);
    SoundManager::update();
    EXPECT_DOUBLE_EQ(lastVoice().volume(), 0.6 * 0.125);
    SoundManager::setSound(true);
    // 1500 + 1501 = 3001 ms after the start, just past the three seconds of the fade-in. Had
    // muting the effects removed this fader, the music would have stayed at 0.075.
    clock->advance(1501);
    SoundManager::update();
    EXPECT_DOUBLE_EQ(lastVoice().volume(), 0.6) << "the fade-in reaches the music's volume";
    EXPECT_TRUE(SoundManager::soundChannelFaders().empty());
}

TEST_F(SoundManagerTest, CompletionRestartsLoopsAndDropsPlayOnceSounds) {
    initWith({{"loop", kFx, "", 1.0, true}, {"once"}});
    unmute();
    SoundManager::play("loop", 0, typeOption("sound"));
    // 250 ms after the start is outside the 200 ms limit, so the completion restarts the loop in a
    // new voice.
    clock->advance(250);
    backend->complete(lastVoice().id);
    EXPECT_EQ(started(), 2u);
    EXPECT_TRUE(SoundManager::isSoundPlayingByType("sound")) << "the restart keeps the type";
    clock->advance(100);
    backend->complete(lastVoice().id);
    EXPECT_EQ(started(), 2u) << "a completion within 200 ms of the start is not restarted";
    EXPECT_EQ(SoundManager::getNumActiveChannels(), 0);

    SoundManager::playOnce("once");
    // Completion takes the sound out of the count and releases its audio, but the record itself
    // can still be found by name, as the checks below show.
    backend->complete(lastVoice().id);
    EXPECT_EQ(countLog("sound once removed after it completed."), 1);
    EXPECT_EQ(SoundManager::getNumSounds(), 1);
    EXPECT_EQ(SoundManager::getSoundObj("once")->sound, nullptr);
    EXPECT_EQ(SoundManager::getSoundObj("once")->sounds, nullptr);
    // Removing it again leaves the other records alone.
    SoundManager::removeSoundObj(SoundManager::getSoundObj("once"), false);
    EXPECT_EQ(SoundManager::getNumSounds(), 1);
}

TEST_F(SoundManagerTest, ASeededLoopingBankPlaysItsChunksInTurn) {
    // A constant source makes the choice of names and repeats the same in each run.
    engine::MathUtils::setRandomSource([] { return 0.0; });
    initWith({{"a", kTune}, {"b", kTune}}, {},
             {soundTestBank("level", true, {{{"a"}, 1, 1}, {{"b"}, 0, 0}})});
    unmute();
    // The bank was defined as "level": bank names are matched without regard to case.
    SoundManager::playBank("LEVEL", typeOption(SoundManager::kAudioTypeLevelMusic));
    std::string sequence = activeName();
    for (int count = 1; count < 8; ++count) {
        completeActive();
        sequence += activeName();
    }
    // The first turn plays "a" once; later turns play it twice, one play plus one repeat. That
    // gives ab, aab, aab.
    EXPECT_EQ(sequence, "abaabaab");
    EXPECT_TRUE(SoundManager::isSoundPlayingByType(SoundManager::kAudioTypeLevelMusic));
}

TEST_F(SoundManagerTest, BanksMoveOnRepeatAndEndAsTheirChunksSay) {
    struct Case {
        const char* what;
        bool looping;
        std::vector<ChunkDef> chunks;
        const char* expected;
    };
    // In the first case "a" plays once, "b" once, then "a" 1 + 3 = 4 times before "b" returns.
    // With two names the fixed source would keep drawing the same one, so the alternation comes
    // from the bank's rule against repeating a name.
    const std::vector<Case> cases = {
        {"a new status plays the first chunk once", true, {{{"a"}, 3, 3}, {{"b"}, 0, 0}}, "abaaaab"},
        {"a negative repeatMin holds the bank", true, {{{"a"}, 0, 0}, {{"b"}, -1, 0}}, "abbbbbb"},
        {"two names never repeat", true, {{{"a", "b"}, -1, 0}}, "abababa"},
        {"one name repeats", true, {{{"a"}, -1, 0}}, "aaaaaaa"},
        {"a non-looping bank ends after its first chunk", false, {{{"a"}, 5, 5}, {{"b"}, 0, 0}}, "a"},
    };
    engine::MathUtils::setRandomSource([] { return 0.0; });
    for (const Case& test : cases) {
        // The backend is shared by the cases, and `completeActive` expects a single playing voice,
        // so the last case's voice has to be stopped by this reset.
        SoundManager::reset();
        initWith({{"a", kTune}, {"b", kTune}}, {}, {soundTestBank("bank", test.looping, test.chunks)});
        unmute();
        SoundManager::playBank("bank");
        std::string sequence = activeName();
        // Looping banks never end by themselves, so seven sounds are enough; a bank that ends
        // leaves no active channel and stops the loop earlier.
        while (sequence.size() < 7 && SoundManager::getNumActiveChannels() == 1) {
            completeActive();
            sequence += activeName();
        }
        EXPECT_EQ(sequence, test.expected) << test.what;
    }
}

TEST_F(SoundManagerTest, BankAndLoadingFaultsAreLoggedAndEndThere) {
    initWith({{"a"}}, {},
             {soundTestBank("broken", true, {{{"ghost"}, 0, 0}}), soundTestBank("blank", true, {{{""}}})});
    unmute();
    SoundManager::playBank("missing");
    EXPECT_EQ(countLog("Tried to call unrecognized audio bank: missing"), 1);
    SoundManager::playBank("broken");
    EXPECT_EQ(countLog("names no sound \"ghost\""), 1);
    SoundManager::playBank("blank");
    EXPECT_EQ(countLog("SoundManager: error in sound bank."), 1);
    SoundManager::preloadSound("ghost");
    EXPECT_EQ(countLog("preloadSound: no sound is named \"ghost\""), 1);
    EXPECT_EQ(started(), 0u);

    // Faulty data above is logged and passed over, but a null record or chunk from the caller
    // throws.
    EXPECT_THROW(SoundManager::playInternal(nullptr, 0, rt::Value::null()), rt::ReferenceError);
    EXPECT_THROW(SoundManager::removeSoundObj(nullptr, true), rt::ReferenceError);
    EXPECT_THROW(
        SoundManager::playBankChunk(SoundManager::getAudioBank("BROKEN"), nullptr, rt::Value::null()),
        rt::ReferenceError);
}

TEST_F(SoundManagerTest, AnErrorInUpdateLeavesTheRestQueuedInOrder) {
    initWith({{"first"}, {"second"}});
    unmute();
    // A record without a definition cannot play: the platform would meet a null reference.
    auto orphan = std::make_shared<SoundObjVO>();
    // The borrowed sound is loaded, so the orphan is not held back as waiting for data and the
    // update gets as far as its missing definition.
    orphan->sound = SoundManager::getSoundObj("first")->sound;
    // Suspension makes the level music requests queue up, so that one update meets all three.
    SoundManager::suspendAudio();
    const rt::Value music = typeOption(SoundManager::kAudioTypeLevelMusic);
    SoundManager::playInternal(orphan, 0, music);
    SoundManager::play("first", 0, music);
    SoundManager::play("second", 0, music);
    SoundManager::resumeAudio();
    ASSERT_EQ(SoundManager::pendingSoundCommands().size(), 3u);

    EXPECT_THROW(SoundManager::update(), rt::ReferenceError);
    // The failing request is gone before the error leaves the update. Were it kept, each later
    // update would throw on it again and the two behind it would never start.
    ASSERT_EQ(SoundManager::pendingSoundCommands().size(), 2u);
    EXPECT_EQ(SoundManager::pendingSoundCommands()[0].m_SoundObj, SoundManager::getSoundObj("first"));
    SoundManager::update();
    EXPECT_EQ(started(), 2u);
    EXPECT_TRUE(SoundManager::pendingSoundCommands().empty());
}

TEST_F(SoundManagerTest, UnusableListsGiveNoRecordsAndOneErrorLine) {
    auto table = rt::Object::create();
    // A string stands where a list is expected. The categories and the channel list are left out
    // of the table altogether, and `init` has to cope with that too.
    table->set(SoundManager::kDataKeySoundArray, rt::Value("not a list"));
    auto tag = std::make_shared<SoundTagVO>();
    tag->m_Name = "nofiles";
    // This record is not in the table; it is played directly at the end of the test.
    auto record = std::make_shared<SoundObjVO>();
    record->m_SoundTagVO = tag;
    auto bank = std::make_shared<AudioBankVO>();
    bank->name = "nochunks";
    table->set(SoundManager::kDataKeyBanks, soundTestVector(AudioBankVO::kAlias, {rt::Value(bank)}));
    loadDataTable(table);
    SoundManager::init();
    EXPECT_EQ(SoundManager::getNumSounds(), 0);
    EXPECT_EQ(countLog(SoundManager::kDataKeySoundArray), 1);
    EXPECT_EQ(countLog("\"nochunks\": chunks is no list"), 1);
    // The bank without chunks is reported but still counted.
    EXPECT_EQ(SoundManager::getNumBanks(), 1);
    EXPECT_EQ(SoundManager::getNumActiveChannels(), 0);

    unmute();
    // The record gets a sound so that the missing file list is what keeps it from playing.
    record->sound = rt::Sound::create();
    EXPECT_EQ(SoundManager::playSoundObj(record, 0, rt::Value::null()), nullptr) << "no files, no channel";
}

TEST_F(SoundManagerTest, RegisteredClipsTakeTheSharedTransform) {
    initWith({});
    auto clip = rt::MovieClip::create();
    SoundManager::registerClip(clip);
    // A null clip is accepted and must not upset the update of registered clips that follows.
    SoundManager::registerClip(nullptr);
    SoundManager::setSound(true);
    EXPECT_EQ(clip->soundTransform().volume, 0.6);
}

TEST_F(SoundManagerTest, ThePlayfieldsSoundsByIdPlayThroughTheGamesServices) {
    initWith({{"click"}, {"building_placed"}});
    unmute();
    game::GamePlayfieldServices services;
    // The wanted sound is the second definition, so an id lookup that fell back to the first would
    // start "click" and fail below.
    services.playSoundById(services.getSoundId("building_placed"));
    EXPECT_EQ(started(), 1u);
    EXPECT_EQ(activeName(), "building_placed");
}

TEST_F(SoundManagerTest, TheEnginesSoundsPlayThroughTheManagerOnceBound) {
    initWith({{"click"}, {"monster_attack"}});
    unmute();
    // Clearing the installed services first makes sure that the call below reaches the ones bound
    // here; the previous ones are put back afterwards for later tests.
    const std::shared_ptr<engine::SoundServices> previous = engine::SoundServices::install(nullptr);
    managers::bindEngineServices();
    engine::SoundServices::get().playSound("monster_attack");
    engine::SoundServices::install(previous);
    EXPECT_EQ(started(), 1u);
    EXPECT_EQ(activeName(), "monster_attack");
}

} // namespace

namespace {

TEST_F(SoundManagerTest, ThePlayObserverHearsEveryRequestByNameOrIdUntilReset) {
    // The test does not unmute, so none of these requests can start a voice: the observer is told
    // before muting, the guard or the lookup turns a request away.
    initWith({{"click"}});
    std::vector<std::string> heard;
    SoundManager::setPlayObserver([&heard](const std::string& sound) { heard.push_back(sound); });
    // Muted, unknown or repeated: each request is still heard; an empty name is no request.
    SoundManager::play("click");
    SoundManager::play("click");
    SoundManager::play("nothing");
    SoundManager::play("");
    SoundManager::playById(1);
    SoundManager::playById(99);
    // Requests by id are reported as "#" and the number, whether or not the id exists.
    EXPECT_EQ(heard, (std::vector<std::string>{"click", "click", "nothing", "#1", "#99"}));
    // The observer holds a reference to the local list, so it must be removed before the test
    // returns.
    SoundManager::reset();
    SoundManager::play("click");
    EXPECT_EQ(heard.size(), 5u) << "reset removes the observer";
}

} // namespace

#pragma once

#include "managers/sound/vo/PendingSoundCommand.h"
#include "managers/sound/vo/SoundChannelFaderVO.h"
#include "rt/audio/SoundTransform.h"
#include "rt/lang/Value.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace rt {
class ByteArray;
class DisplayObject;
class Event;
class Sound;
class SoundChannel;
} // namespace rt

namespace managers {

namespace vo {
class AudioBankStatusVO;
class AudioBankVO;
class ChannelObjVO;
class SoundCategoryVO;
class SoundObjVO;
} // namespace vo

// The game's sound effects and music. The definitions come from the data
// table; the audio files come through the asset loader and are decoded once
// into the platform's Sound objects. The manager keeps the active channels so
// they can be stopped, faded, muted and found by name, type or category. A
// request for a sound not loaded yet waits in a queue that update plays from.
// Audio banks chain short sounds at random into music (playBank).
//
// Every request passes three gates: muting (both kinds muted refuses all;
// one kind muted starts its channels silent), suspension (only "level music"
// waits, the rest is refused) and the 200 ms repeat guard per definition.
// Times are getTimer milliseconds (TimeManager::getTime).
//
// All members are static; everything runs on the main thread.
class SoundManager {
public:
    static constexpr uint32_t kSoundFlagLoop = 1;
    static constexpr uint32_t kSoundFlagPlayOnce = 2;
    static constexpr uint32_t kSoundFlagIgnoreLastPlayTime = 4;
    static constexpr uint32_t kFadeDirectionIn = 0;
    static constexpr uint32_t kFadeDirectionOut = 1;
    static constexpr int32_t kFadeOutMilliseconds = 1000;
    static constexpr std::string_view kAudioTypeLevelMusic = "level music";
    static constexpr std::string_view kAudioTypeMusicString = "music";
    static constexpr std::string_view kAudioTypeSoundString = "sound";
    static constexpr double kDefaultVolume = 0.6;
    static constexpr double kRepeatGuardMs = 200;
    static constexpr int32_t kExclusiveFadeInMs = 3000;

    static constexpr const char* kDataKeyCategories = "SoundManager.categories";
    static constexpr const char* kDataKeyBanks = "SoundManager.banks";
    static constexpr const char* kDataKeySoundArray = "SoundManager.soundArray";
    static constexpr const char* kDataKeyChannelArray = "SoundManager.channelArray";
    static constexpr const char* kStepName = "SoundManager";

    using SoundObjPtr = std::shared_ptr<vo::SoundObjVO>;
    using ChannelObjPtr = std::shared_ptr<vo::ChannelObjVO>;

    SoundManager() = delete;

    // ---- life cycle (the start-up step "SoundManager") ----
    static void registerClassAliases();
    static void init();
    static bool inited() { return s_Inited; }
    static void loadLocal();
    static void loadFinalize();
    // Fetches every sound whose definition asks to load at start.
    static void postPlayerInit();
    // Back to the state at process start, silencing every channel (tests).
    static void reset();
    // Tools and tests hear every sound asked for: its name, or "#<id>" when asked by id, known or
    // not. reset() removes it.
    using PlayObserver = std::function<void(const std::string& sound)>;
    static void setPlayObserver(PlayObserver observer);

    // ---- loading ----
    // An unknown name is logged and nothing loads.
    static void preloadSound(std::string_view name);
    static void loadSound(const SoundObjPtr& sound);
    static void onSoundLoadComplete(const std::shared_ptr<rt::ByteArray>& bytes,
                                    const std::shared_ptr<rt::Sound>& sound, std::string_view filename);
    // Gives the record's sounds up (closing them unless keepOpen) and drops it
    // from the list; a later play of its name loads its files again.
    static void removeSoundObj(const SoundObjPtr& sound, bool keepOpen);

    // ---- playing ----
    // options: null, or an object with "type" (String), "fadeInMs" (int) and
    // "bankStatus" (AudioBankStatusVO). Unknown names and ids, and "", do nothing.
    static void play(std::string_view name, uint32_t flags = 0, const rt::Value& options = rt::Value::null());
    static void playById(int32_t id, uint32_t flags = 0, const rt::Value& options = rt::Value::null());
    static void playOnce(std::string_view name) { play(name, kSoundFlagPlayOnce); }
    static void stream(std::string_view name) { play(name, kSoundFlagLoop); }
    static void playIgnoreSoundCheck(std::string_view name) { play(name, kSoundFlagIgnoreLastPlayTime); }
    // Plays now, or queues the request while its sound loads. A null record
    // raises ReferenceError.
    static ChannelObjPtr playInternal(const SoundObjPtr& sound, uint32_t flags, const rt::Value& options);
    // Starts a channel on a loaded record; null when refused or nothing starts.
    static ChannelObjPtr playSoundObj(const SoundObjPtr& sound, uint32_t flags, const rt::Value& options);
    // Replaces the first channel of the type with this sound, fading it in;
    // nothing when that channel already plays it.
    static void playExclusive(std::string_view name, std::string_view type);

    // ---- stopping ----
    // A SoundChannel or a ChannelObjVO: fades it out over a second (its
    // completion no longer counts); `remove` also drops it from the list.
    static void stopChannel(const rt::Value& target, bool remove);
    static void stopAll();
    static void stopSoundByName(std::string_view name);
    // The channels of that type only, and the queued requests for their sounds.
    static void stopSoundsByType(std::string_view type);

    // ---- state ----
    static bool isSoundPlayingByType(std::string_view type);
    static bool isSoundPlayingByCategory(std::string_view category);
    // Whether a request of this type (null: none) is refused.
    static bool isMuted(const rt::Value& type);
    static bool isMusicMuted() { return s_IsMutedMusic; }
    static bool isSoundMuted() { return s_IsMutedSound; }
    static bool isSuspended() { return s_IsSuspended; }
    static void setSound(bool muted);
    static void setMusic(bool muted);
    static void suspendAudio();
    static void resumeAudio();
    // Sets the volume of every channel of one kind (SoundTagVO::kAudioType...).
    static void updateSoundTransform(double volume, uint32_t audioType);
    static void registerClip(const std::shared_ptr<rt::DisplayObject>& clip);

    // ---- per frame ----
    // Plays the queued requests whose sounds have loaded, then steps the fades.
    static void update();

    // ---- completion ----
    static void soundCompleteHandler(rt::Event& event);

    // ---- lookups ----
    static SoundObjPtr getSoundObj(std::string_view name);
    static SoundObjPtr getSoundObjById(int32_t id);
    // -1 for an unknown name.
    static int32_t getSoundId(std::string_view name);
    static int32_t getNumSounds() { return static_cast<int32_t>(s_SoundArray.size()); }
    static int32_t getNumActiveChannels() { return static_cast<int32_t>(s_ChannelArray.size()); }
    static int32_t getNumBanks() { return static_cast<int32_t>(s_Banks.size()); }

    // ---- audio banks ----
    // Case does not matter; null for an unknown name.
    static std::shared_ptr<vo::AudioBankVO> getAudioBank(std::string_view name);
    // Starts the bank, or plays its next sound when the options carry its status.
    static void playBank(std::string_view name, const rt::Value& options = rt::Value::null());
    static ChannelObjPtr playBankChunk(const std::shared_ptr<vo::AudioBankVO>& bank,
                                       const std::shared_ptr<vo::AudioBankStatusVO>& status,
                                       const rt::Value& options);

    // ---- for tests and diagnostics ----
    static double volume() { return m_Volume; }
    static const rt::SoundTransform& sharedTransform() { return s_SoundTransform; }
    static const std::vector<SoundObjPtr>& soundArray() { return s_SoundArray; }
    static const std::vector<ChannelObjPtr>& channelArray() { return s_ChannelArray; }
    static const std::vector<std::shared_ptr<vo::SoundCategoryVO>>& categories() { return s_Categories; }
    static const std::vector<std::shared_ptr<vo::AudioBankVO>>& banks() { return s_Banks; }
    static const std::vector<vo::PendingSoundCommand>& pendingSoundCommands() {
        return s_PendingSoundCommands;
    }
    static const std::vector<vo::SoundChannelFaderVO>& soundChannelFaders() { return s_SoundChannelFaders; }

private:
    static void onSoundFileLoaded(const std::shared_ptr<rt::ByteArray>& bytes,
                                  const std::vector<rt::Value>& params);
    static void addFader(uint32_t direction, const std::shared_ptr<rt::SoundChannel>& channel,
                         int32_t lengthMs, double baseVolume, std::string debugName, uint32_t audioType);
    static bool isKindMuted(uint32_t audioType);

    static inline bool s_Inited = false;
    static inline PlayObserver s_PlayObserver;
    static inline bool s_IsMutedSound = true;
    static inline bool s_IsMutedMusic = true;
    static inline bool s_IsSuspended = false;
    static inline double m_Volume = kDefaultVolume;
    static inline std::vector<SoundObjPtr> s_SoundArray;
    static inline std::vector<ChannelObjPtr> s_ChannelArray;
    static inline std::vector<std::shared_ptr<vo::AudioBankVO>> s_Banks;
    static inline std::vector<std::shared_ptr<vo::SoundCategoryVO>> s_Categories;
    static inline std::unordered_map<std::string, SoundObjPtr> s_SoundTagHash;
    static inline std::unordered_map<int32_t, SoundObjPtr> s_SoundIdHash;
    static inline std::unordered_map<std::string, std::shared_ptr<vo::AudioBankVO>> s_BankTagHash;
    static inline rt::SoundTransform s_SoundTransform;
    static inline std::vector<vo::PendingSoundCommand> s_PendingSoundCommands;
    static inline std::vector<vo::SoundChannelFaderVO> s_SoundChannelFaders;
    // Held weakly: registering a clip does not keep it alive.
    static inline std::vector<std::weak_ptr<rt::DisplayObject>> soundTransformClips;
};

} // namespace managers

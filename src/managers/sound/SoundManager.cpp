/*
 * Plays named sounds and audio banks on channels and keeps their fade, mute and suspend state. The
 * record lists are read and indexed first; a play request then finds its record, loads the files
 * if needed, and either starts a channel or waits in the pending queue. update() has to run
 * regularly, because it starts queued requests whose data has arrived, moves the faders and stops
 * channels that have faded out. A channel that plays to its end comes back through the completion
 * handler, which repeats a looping sound or asks its bank for the next one.
 */
#include "managers/sound/SoundManager.h"

#include "engine/defs/vo/FilenameTagVO.h"
#include "engine/objects/vo/LoadArgumentsVO.h"
#include "engine/util/MathUtils.h"
#include "engine/util/Utils.h"
#include "managers/assets/AssetManager.h"
#include "managers/assets/RecordList.h"
#include "managers/session/RegisterClassAliases.h"
#include "managers/session/TimeManager.h"
#include "managers/sound/vo/AudioBankChunkVO.h"
#include "managers/sound/vo/AudioBankStatusVO.h"
#include "managers/sound/vo/AudioBankVO.h"
#include "managers/sound/vo/ChannelObjVO.h"
#include "managers/sound/vo/SoundCategoryVO.h"
#include "managers/sound/vo/SoundObjVO.h"
#include "managers/sound/vo/SoundTagVO.h"
#include "rt/amf/ByteArray.h"
#include "rt/app/Clock.h"
#include "rt/app/Log.h"
#include "rt/audio/Sound.h"
#include "rt/audio/SoundChannel.h"
#include "rt/audio/SoundMixer.h"
#include "rt/display/MovieClip.h"
#include "rt/events/Event.h"
#include "rt/lang/Error.h"
#include "rt/lang/Object.h"
#include "rt/lang/Vector.h"

#include <algorithm>
#include <exception>
#include <string>
#include <utility>

namespace managers {

namespace {

constexpr std::string_view kSoundManagerLog = "SoundManager";

const rt::EventListener& soundManagerCompleteListener() {
    // One shared listener, so that stopChannel removes the very object that playSoundObj added.
    static const rt::EventListener listener(&SoundManager::soundCompleteHandler);
    return listener;
}

// The options' "type" when it is a String, else null.
rt::Value soundManagerOptionType(const rt::Value& options) {
    rt::Value type = engine::Utils::getObjectVal(options, "type", rt::Value::null());
    return type.isString() ? type : rt::Value::null();
}

bool soundManagerIsType(const rt::Value& type, std::string_view expected) {
    return type.isString() && type.asString() == expected;
}

// Null both for a missing record and for a record without a definition, so callers test one
// pointer.
std::shared_ptr<vo::SoundTagVO> soundManagerTagOf(const SoundManager::SoundObjPtr& sound) {
    return sound ? sound->m_SoundTagVO : nullptr;
}

// The definition of a record that must have one: the platform would fail on
// a null reference here, so this is a programming error.
vo::SoundTagVO& soundManagerRequireTag(const SoundManager::SoundObjPtr& sound, std::string_view where) {
    if (!sound)
        throw rt::ReferenceError("SoundManager." + std::string(where) + ": no sound record");
    if (!sound->m_SoundTagVO)
        throw rt::ReferenceError("SoundManager." + std::string(where) +
                                 ": the sound record has no definition");
    return *sound->m_SoundTagVO;
}

// The word "null" stands in for a missing name, so log lines need no check of their own.
std::string soundManagerNameOf(const SoundManager::SoundObjPtr& sound) {
    const std::shared_ptr<vo::SoundTagVO> tag = soundManagerTagOf(sound);
    return tag ? tag->m_Name : std::string("null");
}

void soundManagerSetVolume(rt::SoundChannel& channel, double volume) {
    // The transform is read, altered and written back, which leaves its other settings as they
    // were.
    rt::SoundTransform transform = channel.soundTransform();
    transform.volume = volume;
    channel.setSoundTransform(transform);
}

rt::ObjectPtr soundManagerOptions(const rt::Value& type) {
    // A new object for each call, so a caller can add keys such as fadeInMs without changing
    // another request's options.
    rt::ObjectPtr options = rt::Object::create();
    options->set("type", type);
    return options;
}

} // namespace

// ---- life cycle -------------------------------------------------------------------------------

void SoundManager::registerClassAliases() {
    RegisterClassAliases::registerRowsOf(kStepName);
}

void SoundManager::init() {
    rt::SoundMixer::setAudioPlaybackMode(rt::SoundMixer::kAudioPlaybackModeAmbient);
    // playSoundObj hands this transform to sounds whose own volume equals the default, so it has
    // to hold that volume.
    s_SoundTransform.volume = kDefaultVolume;
    loadLocal();
    s_PendingSoundCommands.clear();
    s_SoundChannelFaders.clear();
}

void SoundManager::loadLocal() {
    s_Categories = RecordList::read<vo::SoundCategoryVO>(kDataKeyCategories, kSoundManagerLog);
    s_Banks = RecordList::read<vo::AudioBankVO>(kDataKeyBanks, kSoundManagerLog);
    s_SoundArray = RecordList::read<vo::SoundObjVO>(kDataKeySoundArray, kSoundManagerLog);
    s_ChannelArray = RecordList::read<vo::ChannelObjVO>(kDataKeyChannelArray, kSoundManagerLog);
    // Readers skip null items; the lists keep none.
    std::erase(s_Categories, nullptr);
    std::erase(s_Banks, nullptr);
    std::erase(s_SoundArray, nullptr);
    std::erase(s_ChannelArray, nullptr);
    // Runs last because it walks banks and sound records without testing for null.
    loadFinalize();
}

// Reports malformed records and fills the lookups. Bank names are keyed in lower case and
// getAudioBank folds its query the same way, while sound names must match exactly. Of two records
// with the same name or id, the later one takes the place in that lookup, though both stay in the
// list.
void SoundManager::loadFinalize() {
    for (const std::shared_ptr<vo::AudioBankVO>& bank : s_Banks) {
        if (bank->hasUnusableChunks()) {
            rt::Log::error(kSoundManagerLog,
                           "audio bank \"" + bank->name +
                               "\": chunks is no list of AudioBankChunkVO records; using none");
        } else {
            for (const std::shared_ptr<vo::AudioBankChunkVO>& chunk : bank->chunkList()) {
                if (chunk->hasUnusableNames())
                    rt::Log::error(kSoundManagerLog, "audio bank \"" + bank->name +
                                                         "\": a chunk's soundNames is no list of names");
            }
        }
        s_BankTagHash[engine::Utils::toLowerCase(bank->name)] = bank;
    }
    for (const SoundObjPtr& sound : s_SoundArray) {
        const std::shared_ptr<vo::SoundTagVO> tag = sound->m_SoundTagVO;
        if (!tag) {
            rt::Log::error(kSoundManagerLog, "a sound record has no definition; skipped");
            // Without a definition there is no name or id to index by; the record itself stays in
            // the list.
            continue;
        }
        if (tag->hasUnusableFilenames())
            rt::Log::error(kSoundManagerLog,
                           "sound \"" + tag->m_Name +
                               "\": m_Filenames is no list of FilenameTagVO records; using none");
        s_SoundTagHash[tag->m_Name] = sound;
        s_SoundIdHash[tag->m_Id] = sound;
    }
    s_Inited = true;
}

// Loads the sounds marked for it ahead of time. The others load when playInternal first needs them
// or when preloadSound names them.
void SoundManager::postPlayerInit() {
    // A copy: a load may change the list.
    const std::vector<SoundObjPtr> sounds = s_SoundArray;
    for (const SoundObjPtr& sound : sounds) {
        const std::shared_ptr<vo::SoundTagVO> tag = soundManagerTagOf(sound);
        if (tag && tag->m_AutoLoad)
            loadSound(sound);
    }
}

// Returns the manager to an empty state. Channels are stopped directly, since stopChannel would
// only add fade-outs that the clearing below throws away.
void SoundManager::reset() {
    s_PlayObserver = nullptr;
    for (const ChannelObjPtr& entry : s_ChannelArray) {
        if (entry && entry->channel)
            entry->channel->stop();
    }
    // A channel that is fading out may have left the channel list already, so the faders are
    // walked as well.
    for (const vo::SoundChannelFaderVO& fader : s_SoundChannelFaders) {
        if (fader.m_Channel)
            fader.m_Channel->stop();
    }
    s_Inited = false;
    // With both flags set isMuted refuses every request, so nothing plays after a reset until
    // setSound or setMusic unmutes a kind.
    s_IsMutedSound = true;
    s_IsMutedMusic = true;
    s_IsSuspended = false;
    m_Volume = kDefaultVolume;
    s_SoundArray.clear();
    s_ChannelArray.clear();
    s_Banks.clear();
    s_Categories.clear();
    s_SoundTagHash.clear();
    s_SoundIdHash.clear();
    s_BankTagHash.clear();
    s_SoundTransform = rt::SoundTransform();
    s_PendingSoundCommands.clear();
    s_SoundChannelFaders.clear();
    soundTransformClips.clear();
}

// ---- loading ----------------------------------------------------------------------------------

void SoundManager::preloadSound(std::string_view name) {
    const SoundObjPtr sound = getSoundObj(name);
    if (!sound) {
        rt::Log::error(kSoundManagerLog, "preloadSound: no sound is named \"" + std::string(name) + "\"");
        return;
    }
    loadSound(sound);
}

// Starts a load for each file of the definition and collects the platform sounds in file order;
// playSoundObj later picks its variant from that set. A sound joins the set only once loadAsset
// has returned, so a file that throws is logged and left out while the others still load. A record
// without a definition raises a ReferenceError.
void SoundManager::loadSound(const SoundObjPtr& sound) {
    const vo::SoundTagVO& tag = soundManagerRequireTag(sound, "loadSound");
    for (const std::shared_ptr<engine::vo::FilenameTagVO>& file : tag.filenames()) {
        const std::string filename = file->getFilename();
        try {
            std::shared_ptr<rt::Sound> platformSound = rt::Sound::create();
            auto args = loader::LoadArgumentsVO::create(&SoundManager::onSoundFileLoaded);
            // onSoundFileLoaded reads these by position: the sound first, then the filename.
            args->m_OnCompleteParams = {rt::Value(platformSound), rt::Value(filename)};
            AssetManager::loadAsset(filename, args);
            if (!sound->sounds)
                sound->sounds = rt::VectorObject::create(rt::Sound::kAlias);
            sound->sounds->push(rt::Value(platformSound));
            // The first file that got this far stands for the whole record: playInternal and
            // update() look at its loaded bytes to decide whether the record can play.
            if (!sound->sound)
                sound->sound = std::move(platformSound);
        } catch (const std::exception&) {
            rt::Log::info(kSoundManagerLog, "Failed to load sound: " + filename);
        }
    }
}

void SoundManager::onSoundFileLoaded(const std::shared_ptr<rt::ByteArray>& bytes,
                                     const std::vector<rt::Value>& params) {
    // Short parameter lists are tolerated: a missing sound becomes null and a missing filename an
    // empty string.
    const std::shared_ptr<rt::Sound> sound = params.empty() ? nullptr : params[0].as<rt::Sound>();
    const std::string filename = params.size() > 1 ? params[1].toString() : std::string();
    onSoundLoadComplete(bytes, sound, filename);
}

// Gives the loaded bytes to the platform sound. Missing or empty data is logged and dropped before
// the sound is tested, so a null sound throws only when there is data to hand over.
void SoundManager::onSoundLoadComplete(const std::shared_ptr<rt::ByteArray>& bytes,
                                       const std::shared_ptr<rt::Sound>& sound, std::string_view filename) {
    if (!bytes || bytes->length() == 0) {
        rt::Log::error(kSoundManagerLog, "sound byteArray.length == 0 for sound: " + std::string(filename));
        return;
    }
    if (!sound)
        throw rt::ReferenceError("SoundManager.onSoundLoadComplete: no Sound for " + std::string(filename));
    // The length passed on is that of the whole array, so reading has to begin at its start.
    bytes->setPosition(0);
    sound->loadCompressedDataFromByteArray(*bytes, bytes->length());
}

// Drops the record's platform sounds and takes it off the sound list. The name and id lookups
// still hold the record, so a later play finds it, sees no sound and loads it afresh. With
// keepOpen the sound is released without close(); the completion handler asks for that,
// stopChannel does not.
void SoundManager::removeSoundObj(const SoundObjPtr& sound, bool keepOpen) {
    if (!sound)
        throw rt::ReferenceError("SoundManager.removeSoundObj: no sound record");
    if (!keepOpen && sound->sound)
        sound->sound->close();
    sound->sound = nullptr;
    // The other files' sounds go too: the next load makes a fresh set, and
    // plays pick their variant from it.
    sound->sounds = nullptr;
    // A record removed before is not in the list: nothing else goes.
    if (const auto found = std::find(s_SoundArray.begin(), s_SoundArray.end(), sound);
        found != s_SoundArray.end())
        s_SoundArray.erase(found);
}

// ---- playing ----------------------------------------------------------------------------------

void SoundManager::setPlayObserver(PlayObserver observer) {
    s_PlayObserver = std::move(observer);
}

// Plays by name. The observer hears of the request before the lookup, so it is also told of
// unknown names and of requests that muting then refuses; an empty name is dropped before that. An
// unknown name is ignored without a log line.
void SoundManager::play(std::string_view name, uint32_t flags, const rt::Value& options) {
    if (name.empty())
        return;
    if (s_PlayObserver)
        s_PlayObserver(std::string(name));
    if (const SoundObjPtr sound = getSoundObj(name))
        playInternal(sound, flags, options);
}

void SoundManager::playById(int32_t id, uint32_t flags, const rt::Value& options) {
    // Ids are reported as text with a leading #, so id 12 becomes "#12" and can be told from a
    // plain name.
    if (s_PlayObserver)
        s_PlayObserver("#" + std::to_string(id));
    if (const SoundObjPtr sound = getSoundObjById(id))
        playInternal(sound, flags, options);
}

// Starts the sound if its data is there, and otherwise leaves the request for update(). A null
// result can therefore mean queued as well as muted or refused.
SoundManager::ChannelObjPtr SoundManager::playInternal(const SoundObjPtr& sound, uint32_t flags,
                                                       const rt::Value& options) {
    if (!sound)
        throw rt::ReferenceError("SoundManager.playInternal: no sound record");
    const rt::Value type = soundManagerOptionType(options);
    if (isMuted(type))
        return nullptr;
    // True for a record that was never loaded and for one whose sounds removeSoundObj has dropped.
    if (!sound->sound)
        loadSound(sound);
    if (sound->sound && sound->sound->bytesLoaded() != 0 && !s_IsSuspended)
        return playSoundObj(sound, flags, options);
    // While audio is suspended, level music alone is kept. update() offers it to playSoundObj,
    // which queues it again until resumeAudio clears the flag.
    if (!s_IsSuspended || soundManagerIsType(type, kAudioTypeLevelMusic))
        s_PendingSoundCommands.push_back({sound, flags, options});
    return nullptr;
}

// Opens a channel for the record and lists it, or returns null when nothing can start. Muting is
// tested again here because update() and the completion handler call this directly, and the state
// may have changed while a request waited.
SoundManager::ChannelObjPtr SoundManager::playSoundObj(const SoundObjPtr& sound, uint32_t flags,
                                                       const rt::Value& options) {
    const vo::SoundTagVO& tag = soundManagerRequireTag(sound, "playSoundObj");
    const rt::Value type = soundManagerOptionType(options);
    if (isMuted(type))
        return nullptr;
    if (s_IsSuspended) {
        if (soundManagerIsType(type, kAudioTypeLevelMusic))
            s_PendingSoundCommands.push_back({sound, flags, options});
        return nullptr;
    }
    const double now = TimeManager::getTime();
    // A record never played has no time, and the comparison with NaN passes.
    if ((flags & kSoundFlagIgnoreLastPlayTime) == 0 && now - sound->lastPlayedTime < kRepeatGuardMs)
        return nullptr;
    // Stamped before the variant is chosen, so an attempt that fails further down also counts for
    // the repeat guard. Muted and suspended requests return earlier and leave the time alone.
    sound->lastPlayedTime = now;

    std::shared_ptr<rt::SoundChannel> channel;
    try {
        const size_t fileCount = tag.filenames().size();
        if (fileCount == 0)
            return nullptr;
        // The upper bound is the last index: three files give the range 0 to 2.
        const int32_t index = engine::MathUtils::randInRangeInt(0, static_cast<int32_t>(fileCount) - 1);
        std::shared_ptr<rt::Sound> variant;
        // The set can be null, or shorter than the definition's file list after a failed load, so
        // the index is checked against it; an index outside plays nothing.
        if (sound->sounds && index >= 0 && static_cast<uint32_t>(index) < sound->sounds->length())
            variant = sound->sounds->items()[static_cast<size_t>(index)].as<rt::Sound>();
        if (!variant)
            return nullptr;
        channel = variant->play(0, 0, nullptr);
    } catch (const std::exception&) {
        // A platform error counts as a refusal: no entry is listed and the caller gets null.
        return nullptr;
    }
    if (!channel)
        return nullptr;

    channel->addEventListener(rt::SoundChannel::kSoundComplete, soundManagerCompleteListener());
    auto entry = std::make_shared<vo::ChannelObjVO>();
    entry->channel = channel;
    entry->type = type;

    // A sound at the default volume takes the shared transform. Any other volume is multiplied by
    // its category's volume and by m_Volume: with a category at 0.5, a sound at 0.8 and m_Volume
    // at 1, the channel gets 0.4. A sound without a category, or with one that is not listed, uses
    // 1 for that factor.
    if (tag.m_Volume == kDefaultVolume) {
        channel->setSoundTransform(s_SoundTransform);
    } else {
        double categoryVolume = 1.0;
        if (!tag.m_Category.empty()) {
            for (const std::shared_ptr<vo::SoundCategoryVO>& category : s_Categories) {
                if (category->name == tag.m_Category) {
                    categoryVolume = category->volume;
                    break;
                }
            }
        }
        channel->setSoundTransform(rt::SoundTransform(categoryVolume * tag.m_Volume * m_Volume, 0));
    }

    const int32_t fadeInMs = engine::Utils::getObjectVal(options, "fadeInMs", rt::Value(0)).toInt32();
    // A length below 1 means no fade, which also keeps a zero away from the division in addFader.
    // A muted kind gets no fader either, since the fader would raise the volume again.
    if (fadeInMs >= 1 && !isKindMuted(tag.m_Type)) {
        // Read before the channel is silenced, because the fader multiplies this value on its way
        // up.
        const double baseVolume = channel->soundTransform().volume;
        soundManagerSetVolume(*channel, 0);
        addFader(kFadeDirectionIn, channel, fadeInMs, baseVolume, tag.m_Name, tag.m_Type);
    }

    entry->soundObj = sound;
    // Carried on the entry so that the completion handler knows which bank to continue and where
    // it stood.
    entry->bankStatus =
        engine::Utils::getObjectVal(options, "bankStatus", rt::Value::null()).as<vo::AudioBankStatusVO>();
    // Comes after the volume and fade steps so that silence wins. The channel still runs at zero
    // volume, and unmuting its kind can then make it audible part-way through.
    if (isKindMuted(tag.m_Type))
        channel->setSoundTransform(rt::SoundTransform(0, 0));
    s_ChannelArray.push_back(entry);
    // Looping is not left to the platform channel: the completion handler reads this flag and
    // starts the sound again.
    entry->looping = (flags & kSoundFlagLoop) != 0;
    entry->destroyOnComplete = (flags & kSoundFlagPlayOnce) != 0;
    sound->latestChannel = channel;
    return entry;
}

void SoundManager::playExclusive(std::string_view name, std::string_view type) {
    // Swaps the first channel of this type for the named sound. If that channel already plays the
    // sound, nothing changes, so repeated calls do not restart it. An unknown name returns before
    // the current sound is touched.
    ChannelObjPtr current;
    for (const ChannelObjPtr& entry : s_ChannelArray) {
        if (soundManagerIsType(entry->type, type)) {
            current = entry;
            break;
        }
    }
    const SoundObjPtr sound = getSoundObj(name);
    if (!sound)
        return;
    if (current) {
        const std::shared_ptr<vo::SoundTagVO> playing = soundManagerTagOf(current->soundObj);
        const std::shared_ptr<vo::SoundTagVO> wanted = soundManagerTagOf(sound);
        if (playing && wanted && playing->m_Name == wanted->m_Name)
            return;
        // The direct stop ends the old sound at once instead of letting it fade; stopChannel is
        // still needed to remove the listener and the list entry.
        if (current->channel)
            current->channel->stop();
        stopChannel(rt::Value(current), true);
    }
    // The type travels in the options to the new entry, which is how the next call finds the
    // channel to replace.
    rt::ObjectPtr options = soundManagerOptions(rt::Value(type));
    options->set("fadeInMs", kExclusiveFadeInMs);
    playInternal(sound, 0, rt::Value(options));
}

// ---- stopping ---------------------------------------------------------------------------------

void SoundManager::stopChannel(const rt::Value& target, bool remove) {
    // Accepts a list entry or a bare channel. A bare channel is not traced back to its entry, so
    // its fader has no name and an unknown kind, and the removal of play-once records is passed
    // over.
    std::shared_ptr<rt::SoundChannel> channel;
    ChannelObjPtr entry;
    if (std::shared_ptr<rt::SoundChannel> asChannel = target.as<rt::SoundChannel>()) {
        channel = std::move(asChannel);
    } else if (std::shared_ptr<vo::ChannelObjVO> asEntry = target.as<vo::ChannelObjVO>()) {
        entry = std::move(asEntry);
        channel = entry->channel;
    } else {
        rt::Log::info(kSoundManagerLog,
                      "bad object type passed into SoundManager:stopChannel() - " + target.toString());
        return;
    }
    if (channel) {
        const std::shared_ptr<vo::SoundTagVO> tag = entry ? soundManagerTagOf(entry->soundObj) : nullptr;
        // The sound fades from its present volume instead of being cut. The fader holds the
        // channel, so the fade can go on after the entry has left the list, and update() stops the
        // channel at the end.
        addFader(kFadeDirectionOut, channel, kFadeOutMilliseconds, channel->soundTransform().volume,
                 entry ? soundManagerNameOf(entry->soundObj) : std::string(),
                 tag ? tag->m_Type : vo::SoundChannelFaderVO::kAudioTypeUnknown);
        // Otherwise a channel that ended during its fade, with its entry still listed, would reach
        // the completion handler and start its loop or bank again.
        channel->removeEventListener(rt::SoundChannel::kSoundComplete, soundManagerCompleteListener());
    }
    // Removal can be asked for by the record or by this one play, through kSoundFlagPlayOnce.
    // Being stopped counts as the end of the sound just as completing does.
    if (entry && ((entry->soundObj && entry->soundObj->destroyOnComplete) || entry->destroyOnComplete)) {
        rt::Log::info(kSoundManagerLog,
                      "sound " + soundManagerNameOf(entry->soundObj) + " removed when sound was stopped.");
        if (entry->soundObj)
            removeSoundObj(entry->soundObj, false);
    }
    if (remove) {
        // Matching by channel as well as by entry lets a bare channel take its entry off the list.
        const auto found =
            std::find_if(s_ChannelArray.begin(), s_ChannelArray.end(), [&](const ChannelObjPtr& item) {
                return (entry && item == entry) || (channel && item->channel == channel);
            });
        if (found != s_ChannelArray.end())
            s_ChannelArray.erase(found);
    }
}

// Fades out every listed channel. The entries are left in place during the walk and cleared
// together, while the faders stay behind to finish in update().
void SoundManager::stopAll() {
    const std::vector<ChannelObjPtr> channels = s_ChannelArray;
    for (const ChannelObjPtr& entry : channels)
        stopChannel(rt::Value(entry), false);
    s_ChannelArray.clear();
}

void SoundManager::stopSoundByName(std::string_view name) {
    // A copy: each stop removes its entry.
    const std::vector<ChannelObjPtr> channels = s_ChannelArray;
    for (const ChannelObjPtr& entry : channels) {
        // Compares the definition's name exactly, and stops every channel that plays the sound.
        // Requests still in the pending queue are not touched.
        const std::shared_ptr<vo::SoundTagVO> tag = soundManagerTagOf(entry->soundObj);
        if (tag && tag->m_Name == name)
            stopChannel(rt::Value(entry), true);
    }
}

void SoundManager::stopSoundsByType(std::string_view type) {
    const std::vector<ChannelObjPtr> channels = s_ChannelArray;
    for (const ChannelObjPtr& entry : channels) {
        if (!soundManagerIsType(entry->type, type))
            continue;
        // These sounds are cut at once; the stopChannel call then removes the listener and the
        // entry.
        if (entry->channel)
            entry->channel->stop();
        stopChannel(rt::Value(entry), true);
        // A request still queued for the same record would start it again at a later update(). The
        // match is by record, not by the type in the request's options.
        std::erase_if(s_PendingSoundCommands, [&](const vo::PendingSoundCommand& command) {
            return command.m_SoundObj == entry->soundObj;
        });
    }
}

// ---- state ------------------------------------------------------------------------------------

bool SoundManager::isSoundPlayingByType(std::string_view type) {
    // Goes by the channel list, so a channel silenced by muting counts as playing, while one that
    // is fading out after its entry was removed does not.
    return std::any_of(s_ChannelArray.begin(), s_ChannelArray.end(),
                       [&](const ChannelObjPtr& entry) { return soundManagerIsType(entry->type, type); });
}

// The category comes from the sound's definition, whereas the type above comes from the options of
// the play request.
bool SoundManager::isSoundPlayingByCategory(std::string_view category) {
    return std::any_of(s_ChannelArray.begin(), s_ChannelArray.end(), [&](const ChannelObjPtr& entry) {
        const std::shared_ptr<vo::SoundTagVO> tag = soundManagerTagOf(entry->soundObj);
        return tag && tag->m_Category == category;
    });
}

// Decides whether a request is refused outright. With one kind muted the answer is no: the sound
// starts and playSoundObj silences it if its kind is the muted one. Level music passes during a
// suspend so that it can be queued.
bool SoundManager::isMuted(const rt::Value& type) {
    if (s_IsMutedSound && s_IsMutedMusic)
        return true;
    return s_IsSuspended && !soundManagerIsType(type, kAudioTypeLevelMusic);
}

bool SoundManager::isKindMuted(uint32_t audioType) {
    if (audioType == vo::SoundTagVO::kAudioTypeMusic)
        return s_IsMutedMusic;
    if (audioType == vo::SoundTagVO::kAudioTypeSound)
        return s_IsMutedSound;
    // A kind that is neither music nor sound has no mute flag of its own.
    return false;
}

// True mutes. The call changes the channels already playing, and the flag then governs those
// started later.
void SoundManager::setSound(bool muted) {
    updateSoundTransform(muted ? 0 : kDefaultVolume, vo::SoundTagVO::kAudioTypeSound);
    s_IsMutedSound = muted;
}

// The counterpart of setSound for music. The two flags are independent, and only together do they
// make isMuted refuse new requests outside a suspend.
void SoundManager::setMusic(bool muted) {
    updateSoundTransform(muted ? 0 : kDefaultVolume, vo::SoundTagVO::kAudioTypeMusic);
    s_IsMutedMusic = muted;
}

// Silences both kinds while their channels keep running. The mute flags are left alone, because
// resumeAudio reads them to decide what becomes audible again.
void SoundManager::suspendAudio() {
    s_IsSuspended = true;
    updateSoundTransform(0, vo::SoundTagVO::kAudioTypeMusic);
    updateSoundTransform(0, vo::SoundTagVO::kAudioTypeSound);
}

void SoundManager::resumeAudio() {
    // A kind that was muted stays at zero. Level music queued during the suspend can start at the
    // next update() now that the flag is down.
    s_IsSuspended = false;
    updateSoundTransform(s_IsMutedSound ? 0 : kDefaultVolume, vo::SoundTagVO::kAudioTypeSound);
    updateSoundTransform(s_IsMutedMusic ? 0 : kDefaultVolume, vo::SoundTagVO::kAudioTypeMusic);
}

// Sets the volume of the listed channels of one kind. The value is clamped to the range 0 to 1 and
// multiplied by the sound's own volume unless that is the default: 1 for a sound at 0.6 gives 0.6,
// and 0 silences both cases.
void SoundManager::updateSoundTransform(double volume, uint32_t audioType) {
    const double clamped = engine::MathUtils::clamp(volume, 0, 1);
    // Clips are held weakly, so the ones destroyed since the last call are dropped before the
    // walk.
    std::erase_if(soundTransformClips,
                  [](const std::weak_ptr<rt::DisplayObject>& clip) { return clip.expired(); });
    for (const std::weak_ptr<rt::DisplayObject>& held : soundTransformClips) {
        if (const auto clip = std::dynamic_pointer_cast<rt::MovieClip>(held.lock()))
            clip->setSoundTransform(s_SoundTransform);
    }
    for (const ChannelObjPtr& entry : s_ChannelArray) {
        const std::shared_ptr<vo::SoundTagVO> tag = soundManagerTagOf(entry->soundObj);
        if (!tag || tag->m_Type != audioType || !entry->channel)
            continue;
        const double channelVolume = tag->m_Volume == kDefaultVolume ? clamped : clamped * tag->m_Volume;
        entry->channel->setSoundTransform(rt::SoundTransform(channelVolume, 0));
    }
    // Zero is what a mute or a suspend passes. At any other volume the faders stay and go on
    // setting their channels' volumes in update().
    if (clamped == 0) {
        // Only this kind's faders go (and those of unknown kind): muting the
        // effects must not leave the music stuck part-way through its fade.
        // A fading-out channel has left the list, so nothing above silenced
        // it: it stops now rather than sound on with no fader to end it.
        std::erase_if(s_SoundChannelFaders, [audioType](const vo::SoundChannelFaderVO& fader) {
            // An unknown kind comes from stopChannel, when it was given a bare channel or an entry
            // without a definition.
            if (fader.m_AudioType != audioType && fader.m_AudioType != vo::SoundChannelFaderVO::kAudioTypeUnknown)
                return false;
            // A channel that is fading in is not stopped: it loses its fader and, while listed,
            // plays on at the zero volume set above.
            if (fader.m_Direction == kFadeDirectionOut && fader.m_Channel)
                fader.m_Channel->stop();
            return true;
        });
    }
}

// Holds the clip weakly, so registering does not keep it alive. The shared transform reaches the
// clip at the next updateSoundTransform, not here.
void SoundManager::registerClip(const std::shared_ptr<rt::DisplayObject>& clip) {
    if (clip)
        soundTransformClips.push_back(clip);
}

// ---- per frame --------------------------------------------------------------------------------

void SoundManager::update() {
    // One reading serves every fader in this pass, on the same clock that addFader builds its end
    // times from.
    const int32_t now = rt::getTimer();

    // Requests whose sound has data leave the queue before any of them plays:
    // what a play queues again waits for the next update, and an error leaves
    // the rest queued in order.
    std::vector<vo::PendingSoundCommand> ready;
    for (auto command = s_PendingSoundCommands.begin(); command != s_PendingSoundCommands.end();) {
        const SoundObjPtr& sound = command->m_SoundObj;
        if (sound && sound->sound && sound->sound->bytesLoaded() != 0) {
            ready.push_back(std::move(*command));
            command = s_PendingSoundCommands.erase(command);
        } else {
            ++command;
        }
    }
    for (size_t index = 0; index < ready.size(); ++index) {
        try {
            playSoundObj(ready[index].m_SoundObj, ready[index].m_Flags, ready[index].m_Options);
        } catch (...) {
            // The request that threw is dropped, and those after it go back to the front, ahead of
            // the ones still waiting for data. With four ready and the second failing, the first
            // has played, and the third and fourth return to the queue.
            s_PendingSoundCommands.insert(
                s_PendingSoundCommands.begin(),
                std::make_move_iterator(ready.begin() + static_cast<ptrdiff_t>(index) + 1),
                std::make_move_iterator(ready.end()));
            throw;
        }
    }

    // The faders are taken out before the walk, so one added meanwhile lands in the member list
    // and is appended behind those still running.
    std::vector<vo::SoundChannelFaderVO> faders = std::move(s_SoundChannelFaders);
    s_SoundChannelFaders.clear();
    std::vector<vo::SoundChannelFaderVO> running;
    for (vo::SoundChannelFaderVO& fader : faders) {
        if (!fader.m_Channel)
            continue;
        // The test is strict: exactly at the end time the step below still runs, with a remaining
        // share of 0, and the fader goes at a later update.
        if (fader.m_EndTime < now) {
            // The end of a fade-out stops the channel. A fade-in is set to its exact base volume,
            // since its last step may have fallen short of it.
            if (fader.m_Direction == kFadeDirectionOut)
                fader.m_Channel->stop();
            else
                soundManagerSetVolume(*fader.m_Channel, fader.m_BaseVolume);
            continue;
        }
        // The share of the fade still to come, falling from 1 to 0; a fade-in turns it into the
        // share already done. The share is cubed, so halfway through either fade 0.5 becomes
        // 0.125, and a base volume of 0.8 gives 0.1.
        double remaining = (fader.m_EndTime - now) * fader.m_InverseDurationMs;
        if (fader.m_Direction == kFadeDirectionIn)
            remaining = 1 - remaining;
        soundManagerSetVolume(*fader.m_Channel, fader.m_BaseVolume * remaining * remaining * remaining);
        running.push_back(std::move(fader));
    }
    running.insert(running.end(), std::make_move_iterator(s_SoundChannelFaders.begin()),
                   std::make_move_iterator(s_SoundChannelFaders.end()));
    s_SoundChannelFaders = std::move(running);
}

// Queues a fade for update() to carry out. lengthMs must be above zero because its inverse is
// stored: a length of 500 gives 0.002, and with 250 ms left the share is 0.5. A channel may have
// several faders; they are applied in the order they were added, so the latest sets the volume
// last.
void SoundManager::addFader(uint32_t direction, const std::shared_ptr<rt::SoundChannel>& channel,
                            int32_t lengthMs, double baseVolume, std::string debugName, uint32_t audioType) {
    vo::SoundChannelFaderVO fader;
    fader.m_Direction = direction;
    fader.m_EndTime = rt::getTimer() + lengthMs;
    fader.m_DebugName = std::move(debugName);
    fader.m_Channel = channel;
    fader.m_BaseVolume = baseVolume;
    fader.m_InverseDurationMs = 1.0 / lengthMs;
    fader.m_AudioType = audioType;
    s_SoundChannelFaders.push_back(std::move(fader));
}

// ---- completion -------------------------------------------------------------------------------

void SoundManager::soundCompleteHandler(rt::Event& event) {
    // The channel is recognised by address. One whose entry has already left the list is ignored,
    // so nothing restarts for it.
    const rt::EventDispatcher* target = event.target();
    const auto found =
        std::find_if(s_ChannelArray.begin(), s_ChannelArray.end(), [&](const ChannelObjPtr& entry) {
            return entry->channel && entry->channel.get() == target;
        });
    if (found == s_ChannelArray.end())
        return;
    // Copied before the erase, which invalidates the iterator. The entry leaves the list before
    // anything restarts, so the finished channel no longer counts as playing.
    const ChannelObjPtr entry = *found;
    s_ChannelArray.erase(found);

    const SoundObjPtr sound = entry->soundObj;
    // Removal takes the record's sounds away, so a restart further down finds no variant and a
    // play-once sound does not loop.
    if ((sound && sound->destroyOnComplete) || entry->destroyOnComplete) {
        rt::Log::info(kSoundManagerLog,
                      "sound " + soundManagerNameOf(sound) + " removed after it completed.");
        if (sound)
            removeSoundObj(sound, true);
    }
    // A bank takes precedence over the sound's own looping. The same status object goes round
    // again, which is how the chunk and repeat counts survive from one sound to the next.
    if (entry->bankStatus) {
        rt::ObjectPtr options = soundManagerOptions(entry->type);
        options->set("bankStatus", rt::Value(entry->bankStatus));
        playBank(entry->bankStatus->bankName, rt::Value(options));
        return;
    }
    const std::shared_ptr<vo::SoundTagVO> tag = soundManagerTagOf(sound);
    if (!tag)
        return;
    // The type alone is carried over, so a repeat does not fade in again, yet still answers to
    // checks and stops by type.
    const rt::Value options =
        entry->type.isNull() ? rt::Value::null() : rt::Value(soundManagerOptions(entry->type));
    // The definition's loop is read again at each completion and needs no flag. A loop asked for
    // by the caller lives on the entry, so the flag has to be passed on or the sound would end
    // after one repeat.
    if (tag->m_Looping)
        playSoundObj(sound, 0, options);
    else if (entry->looping)
        playSoundObj(sound, kSoundFlagLoop, options);
}

// ---- lookups ----------------------------------------------------------------------------------

SoundManager::SoundObjPtr SoundManager::getSoundObj(std::string_view name) {
    // The match includes case, and the lookup is empty until loadFinalize has filled it.
    const auto found = s_SoundTagHash.find(std::string(name));
    return found == s_SoundTagHash.end() ? nullptr : found->second;
}

SoundManager::SoundObjPtr SoundManager::getSoundObjById(int32_t id) {
    const auto found = s_SoundIdHash.find(id);
    return found == s_SoundIdHash.end() ? nullptr : found->second;
}

// Gives -1 when no sound has the name.
int32_t SoundManager::getSoundId(std::string_view name) {
    const std::shared_ptr<vo::SoundTagVO> tag = soundManagerTagOf(getSoundObj(name));
    return tag ? tag->m_Id : -1;
}

// ---- audio banks ------------------------------------------------------------------------------

std::shared_ptr<vo::AudioBankVO> SoundManager::getAudioBank(std::string_view name) {
    const auto found = s_BankTagHash.find(engine::Utils::toLowerCase(name));
    return found == s_BankTagHash.end() ? nullptr : found->second;
}

// Starts a bank, or continues it when the options carry a status, as they do when the completion
// handler calls. A request without one gets a new status and so begins a separate run of the bank.
void SoundManager::playBank(std::string_view name, const rt::Value& options) {
    const std::shared_ptr<vo::AudioBankVO> bank = getAudioBank(name);
    if (!bank) {
        rt::Log::error(kSoundManagerLog, "Tried to call unrecognized audio bank: " + std::string(name));
        return;
    }
    std::shared_ptr<vo::AudioBankStatusVO> status =
        engine::Utils::getObjectVal(options, "bankStatus", rt::Value::null()).as<vo::AudioBankStatusVO>();
    if (!status)
        status = std::make_shared<vo::AudioBankStatusVO>(std::string(name));
    playBankChunk(bank, status, options);
}

// Plays one sound from the status's current chunk, moving to the next chunk when the repeats are
// used up. The status is changed in place, so each call continues from the one before.
SoundManager::ChannelObjPtr SoundManager::playBankChunk(const std::shared_ptr<vo::AudioBankVO>& bank,
                                                        const std::shared_ptr<vo::AudioBankStatusVO>& status,
                                                        const rt::Value& options) {
    if (!bank)
        return nullptr;
    if (!status)
        throw rt::ReferenceError("SoundManager.playBankChunk: no bank status");
    const std::vector<std::shared_ptr<vo::AudioBankChunkVO>> chunks = bank->chunkList();
    if (chunks.empty())
        return nullptr;
    const auto chunkCount = static_cast<int32_t>(chunks.size());
    // An index outside the list goes back to the first chunk, which keeps the element accesses
    // below within bounds.
    if (status->curChunk < 0 || status->curChunk >= chunkCount)
        status->curChunk = 0;

    // The count is compared before it is raised, so a chunkRepeatCnt of 2 gives three plays:
    // curRepeat passes at 0, 1 and 2, and 3 ends the chunk. A negative count skips the test and
    // stays in the chunk indefinitely.
    if (status->chunkRepeatCnt >= 0 && status->curRepeat > status->chunkRepeatCnt) {
        if (!bank->looping)
            return nullptr;
        status->curRepeat = 0;
        // Wraps round after the last chunk: with three chunks, index 2 is followed by 0.
        status->curChunk = (status->curChunk + 1) % chunkCount;
        const vo::AudioBankChunkVO& next = *chunks[static_cast<size_t>(status->curChunk)];
        status->chunkRepeatCnt =
            next.repeatMin < 0
                ? -1
                : static_cast<int32_t>(engine::MathUtils::randInRange(next.repeatMin, next.repeatMax, true));
    }
    ++status->curRepeat;

    const std::vector<std::string> names = chunks[static_cast<size_t>(status->curChunk)]->names();
    std::vector<std::string> candidates;
    // Leaves out the name picked last, so the same sound does not come twice running: after b, a
    // chunk of a, b and c offers a and c. A chunk with a single name is exempt, as it would have
    // nothing left to offer.
    for (const std::string& name : names) {
        if (names.size() == 1 || name != status->lastSoundName)
            candidates.push_back(name);
    }
    const std::string picked = candidates.empty()
                                   ? std::string()
                                   : candidates[static_cast<size_t>(engine::MathUtils::randInRangeInt(
                                         0, static_cast<int32_t>(candidates.size()) - 1))];
    if (picked.empty()) {
        rt::Log::error(kSoundManagerLog, "SoundManager: error in sound bank.");
        return nullptr;
    }
    // Recorded before the play is tried, so a pick that is then muted or queued also counts as the
    // last one.
    status->lastSoundName = picked;

    rt::ObjectPtr chunkOptions = options.isObject() ? options.asObject() : rt::Object::create();
    // playSoundObj copies the status from the options to the channel entry; without it the bank
    // would end with this sound.
    chunkOptions->set("bankStatus", rt::Value(status));
    const SoundObjPtr sound = getSoundObj(picked);
    if (!sound) {
        // A data error: the bank ends here.
        rt::Log::error(kSoundManagerLog,
                       "audio bank \"" + bank->name + "\" names no sound \"" + picked + "\"");
        return nullptr;
    }
    // Null may mean that the sound is only queued. The queued request keeps these options, status
    // included, so the bank goes on once it has played. After a muted refusal no completion
    // follows, and the bank ends.
    ChannelObjPtr entry = playInternal(sound, 0, rt::Value(chunkOptions));
    if (entry && !entry->bankStatus)
        rt::Log::error(kSoundManagerLog, "Sound bank error: no bank status.");
    return entry;
}

} // namespace managers

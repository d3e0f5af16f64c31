// Game: the level's, a region's and a battle's music, full screen, and the
// vignette clip.

#include "game/session/Game.h"

#include "engine/app/Globals.h"
#include "engine/defs/LevelTag.h"
#include "engine/defs/TagListFields.h"
#include "engine/defs/vo/RegionTagVO.h"
#include "engine/events/CustomEvent.h"
#include "engine/playfield/Playfield.h"
#include "engine/util/MathUtils.h"
#include "engine/util/Utils.h"
#include "managers/assets/MovieClipAssetManager.h"
#include "managers/session/StatsManager.h"
#include "managers/sound/SoundManager.h"
#include "rt/display/Graphics.h"
#include "rt/display/MovieClip.h"
#include "rt/display/Shape.h"
#include "rt/geom/Matrix.h"
#include "rt/lang/Num.h"
#include "rt/lang/Object.h"
#include "rt/platform/NativeStage.h"

#include <string>
#include <vector>

namespace game {

namespace {

constexpr std::string_view kLevelMusic = managers::SoundManager::kAudioTypeLevelMusic;
constexpr int32_t kMusicFadeInMs = 2000;

// The fade entry is left out altogether when no fade is wanted, so the sound manager sees only the
// type.
rt::Value levelMusicOptions(bool fadeIn) {
    auto options = rt::Object::create();
    options->set("type", std::string(kLevelMusic));
    if (fadeIn)
        options->set("fadeInMs", kMusicFadeInMs);
    return rt::Value(options);
}

// The first entry of the level's music list; empty when it has none.
std::string firstTrack(const rt::Value& music) {
    const std::vector<rt::Value> list = engine::TagListFields::values(music);
    return list.empty() ? std::string() : list.front().toString();
}

} // namespace

// Chooses and starts the music for a region of the current level, and does nothing when that music
// is already playing. The region comes from the options, then from the playfield's current region.
// Without a playfield it stays 0, whatever the options say.
void Game::startLevelMusic(const rt::Value& options) {
    int32_t region = 0;
    if (playfield) {
        region = rt::num::toInt32(
            engine::Utils::getObjectVal(options, "region", rt::Value(playfield->curRegion)).toNumber());
    }
    auto tag = engine::LevelTag::getTagByID(getCurLevel());
    if (!tag)
        return;
    // The level's own list is a gate as well as a fallback: when it is empty the method leaves
    // here, before a region's bank is looked at, and whatever is playing goes on.
    const std::string track = firstTrack(tag->music);
    if (track.empty())
        return;
    // Both the name and the playing state are needed. A matching name alone would keep a track
    // that has ended silent, and a playing sound alone could be the battle's, which shares this
    // type.
    const bool isPlaying = managers::SoundManager::isSoundPlayingByType(kLevelMusic);
    auto regionTag = engine::LevelTag::getRegionTag(getCurLevel(), region);
    // A region's bank wins over the level's first track. With track "a" and bank "b" the result is
    // "b"; with an empty bank or no region tag it is "a".
    const std::string& wanted = regionTag && !regionTag->audioBank.empty() ? regionTag->audioBank : track;
    if (m_LevelMusic == wanted && isPlaying)
        return;
    // Stopping clears m_LevelMusic, so the new name must be stored after this call, not before.
    stopLevelMusic();
    m_LevelMusic = wanted;
    if (regionTag && !regionTag->audioBank.empty())
        managers::SoundManager::playBank(wanted, levelMusicOptions(true));
    else
        managers::SoundManager::play(wanted, 0, levelMusicOptions(true));
}

// Battle music starts at full volume, without the fade, and restarts even if it is already
// playing. Because its name replaces the level's in m_LevelMusic, a later startLevelMusic sees a
// different name and switches back.
void Game::startBattleMusic(bool boss) {
    const std::string name = boss ? "boss_battle" : "battle";
    stopLevelMusic();
    m_LevelMusic = name;
    managers::SoundManager::play(name, 0, levelMusicOptions(false));
}

void Game::stopLevelMusic() {
    managers::SoundManager::stopSoundsByType(kLevelMusic);
    m_LevelMusic.reset();
}

void Game::fullScreen() {
    rt::NativeStage* stage = Globals::nativeStage;
    if (!stage)
        return;
    std::string modeName;
    if (stage->displayState() == "normal") {
        if (const auto& game = getInstance()) {
            // The event goes out before the stage changes, so listeners still read the "normal"
            // state. Leaving full screen sends none.
            CustomEvent event{std::string(EVENT_FULL_SCREEN), rt::Value(-1)};
            game->dispatchEvent(event);
        }
        stage->setDisplayState("fullScreen");
        modeName = "full";
    } else {
        stage->setDisplayState("normal");
        modeName = "standard";
    }
    auto data = rt::Object::create();
    data->set("screen_size", modeName);
    managers::StatsManager::event("fullscreen_toggle", data);
}

// Only the blend mode changes here; the clip stays where it is in the display list.
void Game::setShowVignette(bool value) {
    if (vignetteClip)
        vignetteClip->setBlendMode(value ? "normal" : "multiply");
}

void Game::loadVignette(std::string_view name) {
    if (vignetteLayer)
        engine::Utils::removeChildren(vignetteLayer.get(), 10000);
    // The callback holds a plain this, so the Game has to outlive the load.
    vignetteClip = managers::MovieClipAssetManager::loadSimple(
        name, [this](const rt::ObjectPtr& clip, const std::vector<rt::Value>&) {
            vignetteLoaded(std::dynamic_pointer_cast<rt::MovieClip>(clip));
        });
}

void Game::vignetteLoaded(const std::shared_ptr<rt::MovieClip>&) {
    renderVignetteClip();
}

void Game::createVignetteClip(const rt::Value& options) {
    using engine::Utils;
    const auto topColor = static_cast<uint32_t>(Utils::getObjectVal(options, "topColor", rt::Value(0x7070C0)).toNumber());
    const auto botColor = static_cast<uint32_t>(Utils::getObjectVal(options, "botColor", rt::Value(0x7070C0)).toNumber());
    const int32_t width =
        rt::num::toInt32(Utils::getObjectVal(options, "width", rt::Value(Globals::initStageWidth)).toNumber());
    const int32_t height =
        rt::num::toInt32(Utils::getObjectVal(options, "height", rt::Value(Globals::initStageHeight)).toNumber());
    auto shape = rt::Shape::create();
    rt::Graphics& graphics = shape->graphics();
    graphics.lineStyle();
    // The 90 degree turn makes the gradient run from top to bottom instead of left to right.
    const rt::Matrix box = rt::createGradientBox(width, height, engine::MathUtils::degreesToRad(90), 0, 0);
    // Stops lie on a 0 to 255 scale. For a height of 510, the top colour fades to white by 140,
    // white holds until 400, and the bottom colour is reached at 510. White leaves the picture
    // unchanged under the "multiply" blend.
    graphics.beginGradientFill("linear", {topColor, 0xFFFFFF, 0xFFFFFF, botColor}, {1, 1, 1, 1}, {0, 70, 200, 255},
                               box, "pad", "rgb", 0);
    graphics.drawRect(0, 0, width, height);
    graphics.endFill();
    vignetteClip = rt::MovieClip::create();
    vignetteClip->addChild(shape);
    renderVignetteClip();
}

} // namespace game

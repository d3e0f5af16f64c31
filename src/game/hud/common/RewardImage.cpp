/*
 * Chooses how a reward is pictured and dresses talisman rewards with claws. pictureOf names a
 * frame and, where needed, a file without touching the clip; showRewardFrame moves a clip and
 * copes with labels it lacks. The instance side works once, in initVariablesInternal, where the
 * claws are placed by the size of the image child.
 */
#include "game/hud/common/RewardImage.h"

#include "art/ArtLibrary.h"
#include "art/SymbolInstance.h"
#include "engine/creatures/MonsterManager.h"
#include "engine/creatures/MonsterTag.h"
#include "engine/defs/loot/RewardTag.h"
#include "engine/tiles/TileTag.h"
#include "game/hud/HudManager.h"
#include "game/hud/HudVariableManager.h"
#include "game/hud/common/HudImage.h"
#include "rt/app/Log.h"
#include "rt/display/DisplayObjectContainer.h"
#include "rt/display/MovieClip.h"

#include <set>
#include <string>

namespace game::hud {

namespace {

constexpr const char* kRewardImageLog = "HudManager";
constexpr const char* kRewardImageLeftClaw = "TalismanLeftClawMC";
constexpr const char* kRewardImageRightClaw = "TalismanRightClawMC";

} // namespace

RT_DEFINE_CLASS(RewardImage, "com.vexmoor.game.hud.common", HudElement, [](rt::ClassBuilder<RewardImage>&) {})

RewardImage::~RewardImage() = default;

void RewardImage::showRewardFrame(rt::MovieClip& clip, std::string_view label) {
    if (clip.hasLabel(label)) {
        clip.gotoAndStop(label);
        return;
    }
    // The set is shared by all clips, so a label reported for one clip is not reported again for
    // another. Its transparent comparison lets a string_view be looked up without building a
    // string first.
    static std::set<std::string, std::less<>> s_Reported;
    if (s_Reported.find(label) == s_Reported.end()) {
        s_Reported.emplace(label);
        rt::Log::warning(kRewardImageLog, "no reward frame \"" + std::string(label) + "\" in " + clip.name() +
                                              ": the fallback frame stands in");
    }
    if (clip.hasLabel(kFallbackFrame))
        clip.gotoAndStop(kFallbackFrame);
    else
        clip.gotoAndStop(1);
}

RewardImage::Picture RewardImage::pictureOf(const engine::RewardTag& reward, const rt::MovieClip& clip) {
    const std::string_view kind = engine::RewardTag::typeName(reward.m_Type);
    // The kind's own frame goes first, and a file is looked up only if the clip has a picture
    // frame to show it in. The fallback is returned without checking that the clip has it;
    // showRewardFrame covers that case.
    if (!kind.empty() && clip.hasLabel(kind))
        return {std::string(kind), std::nullopt};
    if (clip.hasLabel(kPictureFrame)) {
        if (auto file = pictureFileOf(reward))
            return {std::string(kPictureFrame), std::move(file)};
    }
    return {std::string(kFallbackFrame), std::nullopt};
}

std::optional<std::string> RewardImage::pictureFileOf(const engine::RewardTag& reward) {
    std::string file;
    // These two kinds get their file from a tile or creature record. The remaining kinds return
    // from the default branch, so the empty check after the switch concerns only these two: an
    // unknown id or an empty name gives no picture.
    switch (reward.m_Type) {
    case engine::RewardTag::kRewardTypeTileGroupUpgrade:
        // The group's tile at the index the upgrade reaches.
        if (const auto tile = engine::TileTag::getTagByGroupAndIndex(reward.getId(), reward.getCount()))
            file = tile->getFilename();
        break;
    case engine::RewardTag::kRewardTypeBeast:
        if (const auto monster = managers::MonsterManager::getTagById(reward.getId()))
            file = monster->getHudFilenameFullBody(0, 0);
        break;
    default:
        return reward.getIconPath();
    }
    if (file.empty())
        return std::nullopt;
    return file;
}

void RewardImage::initVariablesInternal() {
    const auto reward = getValue(HudVariableManager::kValueReward).as<engine::RewardTag>();
    if (reward && reward->m_Type == engine::RewardTag::kRewardTypeTalisman) {
        const auto image = getChildElementByType<HudImage>(false);
        rt::DisplayObjectContainer* container = getDisplayAsContainer();
        if (!image || !container) {
            rt::Log::error(kRewardImageLog,
                           "RewardImage " + getRootName() + ": no image to set the claws by");
        } else if (reward->m_TalismanData) {
            // Claws grow and shrink with the image: one 125 high gives scale 0.5, which puts the
            // left claw at x -5.
            const double scale = image->m_Height / kClawImageHeight;
            const auto left = art::ArtLibrary::create(kRewardImageLeftClaw);
            const auto right = art::ArtLibrary::create(kRewardImageRightClaw);
            if (!left || !right) {
                rt::Log::error(kRewardImageLog,
                               "RewardImage " + getRootName() + ": the art has no talisman claws");
            } else {
                left->setScaleX(scale);
                left->setScaleY(scale);
                left->setX(-kClawOverhang * scale);
                right->setScaleX(scale);
                right->setScaleY(scale);
                // The width is read after scaling, so it is the claw's size on screen. For an
                // image 200 wide, scale 0.5 and a scaled claw 40 wide, x is 200 - 40 + 5 = 165,
                // and the claw ends 5 past the image's side.
                right->setX(image->m_Width - right->width() + kClawOverhang * scale);
                for (const auto& claw : {left, right}) {
                    // Lines the claw's lower edge up with the image's. The height must also be
                    // read after scaling, or the claw would sit at the wrong place.
                    claw->setY(image->m_Height - claw->height());
                    container->addChild(claw);
                    HudManager::checkDisplay(claw, this, false);
                }
            }
        }
    }
    HudElement::initVariablesInternal();
}

} // namespace game::hud

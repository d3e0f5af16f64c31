/*
 * Turns the bound reward into a short amount text. The element binds itself as a variable at
 * initialisation, so that its art can reach getRewardAmount, which looks the reward up afresh on
 * each call.
 */
#include "game/hud/common/StarRewardImage.h"

#include "engine/defs/loot/RewardTag.h"
#include "engine/records/CrystalDataVO.h"
#include "engine/util/Utils.h"
#include "game/hud/HudVariableManager.h"

namespace game::hud {

RT_DEFINE_CLASS(StarRewardImage, "com.vexmoor.game.hud.common", HudElement,
                [](rt::ClassBuilder<StarRewardImage>& c) {
                    c.reader("getRewardAmount", &StarRewardImage::getRewardAmount);
                })

StarRewardImage::~StarRewardImage() = default;

// shared_from_this works only once a shared pointer owns the element, so this binding can't be
// made in a constructor.
void StarRewardImage::initVariablesInternal() {
    addVariable(rt::Value(shared_from_this()), HudVariableManager::kValueInfo);
    HudElement::initVariablesInternal();
}

std::string StarRewardImage::getRewardAmount() const {
    const auto reward = getValue(HudVariableManager::kValueReward).as<engine::RewardTag>();
    if (!reward)
        return {};
    // Attack 12 and defence 9 give "12/9"; a crystal reward without crystal data gives an empty
    // text.
    if (reward->m_Type == engine::RewardTag::kRewardTypeCrystal) {
        const auto crystal = std::dynamic_pointer_cast<game::tracked::CrystalDataVO>(reward->m_CrystalData);
        if (!crystal)
            return {};
        return std::to_string(crystal->getAttack()) + "/" + std::to_string(crystal->getDefense());
    }
    if (reward->m_Type == engine::RewardTag::kRewardTypeGameVar)
        return engine::Utils::createAbbreviatedTextValueForString(std::to_string(reward->getValue()),
                                                                  kAbbreviateFrom);
    return {};
}

void StarRewardImage::cleanupInternal() {
    // Undoes the binding made in initVariablesInternal before the base cleans up.
    removeVariable(HudVariableManager::kValueInfo);
    // The owner registered the reward on this element; it goes with it.
    removeVariable(HudVariableManager::kValueReward);
    HudElement::cleanupInternal();
}

} // namespace game::hud

/*
 * Shows a reward that comes from the game and routes its claim by the row's display name. Init
 * decides once whether the reward is a beast, and that choice drives both pictures: either the
 * reward icon is visible or the pet icon is. For a beast the row creates a monster of its own,
 * binds it to the pet icon and must clean it up. A click works through the static claim functions
 * of the friends list, so the row keeps no claim state beyond its disabled button.
 */
#include "game/hud/social/GiftSpecialInboxElement.h"

#include "engine/app/LocalizationManager.h"
#include "engine/creatures/Monster.h"
#include "engine/creatures/MonsterManager.h"
#include "engine/defs/loot/RewardTag.h"
#include "engine/util/Utils.h"
#include "game/hud/MonsterBinding.h"
#include "game/hud/buttons/ButtonElement.h"
#include "game/hud/social/FriendsScrollCollection.h"
#include "game/hud/social/GiftRowParts.h"
#include "rt/display/DisplayObjectContainer.h"
#include "rt/display/MovieClip.h"

namespace game::hud {

RT_DEFINE_CLASS(GiftSpecialInboxElement, "com.vexmoor.game.hud.social", HudElement,
                [](rt::ClassBuilder<GiftSpecialInboxElement>&) {})

GiftSpecialInboxElement::GiftSpecialInboxElement(DisplayPtr display, HudElement* parent)
    : HudElement(std::move(display), parent) {}

GiftSpecialInboxElement::~GiftSpecialInboxElement() = default;

std::optional<std::string> GiftSpecialInboxElement::rewardGiftId(std::string_view rowName) {
    const size_t at = rowName.find(kRewardGiftNamePart);
    if (at == std::string_view::npos)
        return std::nullopt;
    // Example: "row_rg_ev_5" has the marker at 3, so the id starts at 3 + 4 = 7 and is "ev_5".
    return std::string(rowName.substr(at + kRewardGiftNamePart.size()));
}

void GiftSpecialInboxElement::initVariablesInternal() {
    m_UnboxButton = giftrow::button(*this, giftrow::kUnboxButton);
    if (m_UnboxButton)
        m_UnboxButton->addClickFunction([this](rt::MouseEvent&) { onUnboxClick(); });
    m_Reward = getValue("reward").as<engine::RewardTag>();
    // True only with a reward present, so the beast branch below may use m_Reward without a null
    // test.
    const bool beast = m_Reward && m_Reward->m_Type == engine::RewardTag::kRewardTypeBeast;
    if (auto* icon = giftrow::clip(*this, giftrow::kRewardIcon)) {
        icon->setVisible(!beast);
        if (!beast) {
            // A game variable uses the frame labelled with its own name if the clip has one; other
            // rewards, and variables without such a frame, fall back to the special frame.
            const bool ownFrame = m_Reward && m_Reward->m_Type == engine::RewardTag::kRewardTypeGameVar &&
                                  engine::Utils::clipHasLabel(*icon, m_Reward->m_GameVar);
            giftrow::showFrame(icon, ownFrame ? std::string_view(m_Reward->m_GameVar) : giftrow::kSpecialFrame);
        }
    }
    auto* container = getDisplayAsContainer();
    if (const auto petIcon = container ? container->getChildByName(giftrow::kPetIcon) : nullptr) {
        petIcon->setVisible(beast);
        if (beast) {
            m_RewardMonster = managers::MonsterManager::createMonster(m_Reward->getId(), m_Reward->getMonsterLevel());
            if (m_RewardMonster) {
                // Recorded only once a monster exists, so cleanup removes the variable only if it
                // was added.
                m_PetIconName = petIcon->name();
                addVariable(MonsterBinding::of(m_RewardMonster), "pet", m_PetIconName);
            }
        }
    }
    // A missing, non-string or empty "info" falls back to the default giver; either way the tag
    // goes through localization.
    const std::string giver = getValue("info").isString() ? getValue("info").toString() : std::string();
    giftrow::setText(*this, giftrow::kPlayerName,
                     managers::LocalizationManager::msg(giver.empty() ? kDefaultGiverText : giver));
    giftrow::setText(*this, giftrow::kGiftDescription, m_Reward ? m_Reward->describeReward() : std::string());
    // A row bound to nothing has nothing to claim.
    if (!m_Reward && m_UnboxButton)
        m_UnboxButton->disable();
    HudElement::initVariablesInternal();
}

void GiftSpecialInboxElement::onUnboxClick() {
    // Only the friends list holds what these rows claim.
    if (dynamic_cast<FriendsScrollCollection*>(m_Parent)) {
        // The id lives only in the display name: a reward row renamed without the marker would
        // claim the daily bonus instead.
        if (const auto id = rewardGiftId(getDisplay()->name()))
            FriendsScrollCollection::claimRewardGift(*id);
        else
            FriendsScrollCollection::claimDailyBonus();
    }
    // Runs whether or not a claim was made, so one tap uses up the button.
    if (m_UnboxButton) {
        m_UnboxButton->removeClickFunction();
        m_UnboxButton->disable();
    }
}

void GiftSpecialInboxElement::cleanupInternal() {
    if (!m_PetIconName.empty())
        removeVariable("pet", m_PetIconName);
    // The row made this monster, so it also cleans it up, after the variable that exposes it is
    // removed.
    if (m_RewardMonster) {
        m_RewardMonster->cleanup();
        m_RewardMonster.reset();
    }
    if (m_UnboxButton)
        m_UnboxButton->removeClickFunction();
    HudElement::cleanupInternal();
}

} // namespace game::hud

/*
 * Draws one inbox row for a gift and lets the player claim it. Set-up reads the bound gift, picks
 * the icon's frame by gift type and, for types other than star gems and lunar, builds a reward tag
 * and binds it to the icon. The static helpers rewardOf and describe work from the gift alone and
 * do not touch the row. The stored icon name links set-up to clean-up.
 */
#include "game/hud/social/AdminGiftInboxElement.h"

#include "engine/creatures/ElementManager.h"
#include "engine/creatures/vo/ElementVO.h"
#include "engine/defs/loot/LootTag.h"
#include "engine/defs/loot/RewardTag.h"
#include "engine/records/CrystalDataVO.h"
#include "game/hud/buttons/ButtonElement.h"
#include "game/hud/social/FriendsScrollCollection.h"
#include "game/hud/social/GiftRowParts.h"
#include "managers/loot/LootManager.h"
#include "managers/loot/vo/GiftVO.h"
#include "managers/social/PlayerInfoVO.h"
#include "rt/app/Log.h"
#include "rt/display/MovieClip.h"

namespace game::hud {

using managers::vo::GiftVO;

RT_DEFINE_CLASS(AdminGiftInboxElement, "com.vexmoor.game.hud.social", HudElement,
                [](rt::ClassBuilder<AdminGiftInboxElement>&) {})

AdminGiftInboxElement::AdminGiftInboxElement(DisplayPtr display, HudElement* parent)
    : HudElement(std::move(display), parent) {}

AdminGiftInboxElement::~AdminGiftInboxElement() = default;

std::shared_ptr<engine::RewardTag> AdminGiftInboxElement::rewardOf(const GiftVO& gift) {
    if (gift.m_GiftType == GiftVO::kGiftTypeStargem || gift.m_GiftType == GiftVO::kGiftTypeLunar)
        return nullptr;
    auto reward = std::make_shared<engine::RewardTag>();
    // Only a crystal value above kCrystalElementFactor is unpacked into element, attack and
    // defence. Whatever else gets this far, a crystal with a smaller or equal value included,
    // becomes one piece of loot with the value as its id.
    if (gift.m_GiftType == GiftVO::kGiftTypeCrystal && gift.m_GiftValue > GiftVO::kCrystalElementFactor) {
        // The server's value is outside input: an index naming no element shows the plain picture.
        const auto element = managers::ElementManager::getElementByIndex(gift.crystalElementIndex());
        if (!element) {
            rt::Log::warning("AdminGiftInboxElement", "crystal gift " + std::to_string(gift.m_GiftValue) +
                                                          " names no element; shown without its crystal");
            return nullptr;
        }
        auto crystal = std::make_shared<tracked::CrystalDataVO>();
        crystal->setElementId(element->m_Id);
        crystal->setAttack(gift.crystalAttack());
        crystal->setDefense(gift.crystalDefense());
        reward->m_Type = engine::RewardTag::kRewardTypeCrystal;
        reward->m_CrystalData = crystal;
        return reward;
    }
    reward->m_Type = engine::RewardTag::kRewardTypeLoot;
    reward->setCount(1);
    reward->setId(gift.m_GiftValue);
    return reward;
}

std::string AdminGiftInboxElement::describe(const GiftVO& gift) {
    switch (gift.m_GiftType) {
    case GiftVO::kGiftTypeStargem:
    case GiftVO::kGiftTypeLunar:
        return std::to_string(gift.m_GiftValue);
    case GiftVO::kGiftTypeCrystal:
        // Attack 12 and defence 8 read "12/8"; both come out of the one gift value.
        return std::to_string(gift.crystalAttack()) + "/" + std::to_string(gift.crystalDefense());
    case GiftVO::kGiftTypeRune: {
        const auto loot = managers::LootManager::getLootTag(rt::Value(gift.m_GiftValue));
        // An id without a loot tag gives an empty description.
        return loot ? loot->name : std::string();
    }
    default:
        return {};
    }
}

void AdminGiftInboxElement::initVariablesInternal() {
    m_UnboxButton = giftrow::button(*this, giftrow::kUnboxButton);
    if (m_UnboxButton)
        m_UnboxButton->addClickFunction([this](rt::MouseEvent&) { onClick(); });
    m_TheGift = getValue("gift").as<GiftVO>();
    if (m_TheGift) {
        auto* icon = giftrow::clip(*this, giftrow::kRewardIcon);
        if (m_TheGift->m_GiftType == GiftVO::kGiftTypeStargem) {
            giftrow::showFrame(icon, giftrow::kStargemFrame);
        } else if (m_TheGift->m_GiftType == GiftVO::kGiftTypeLunar) {
            giftrow::showFrame(icon, giftrow::kLunarFrame);
        } else {
            giftrow::showFrame(icon, giftrow::kSpecialFrame);
            // Without a reward or an icon nothing is bound and m_RewardIconName stays empty, which
            // tells cleanupInternal that there is no binding to remove.
            if (const auto reward = rewardOf(*m_TheGift); reward && icon) {
                m_RewardIconName = icon->name();
                addVariable(rt::Value(reward), "reward", m_RewardIconName);
            }
        }
        giftrow::setText(*this, giftrow::kGiftDescription, describe(*m_TheGift));
        giftrow::setText(*this, giftrow::kPlayerName, m_TheGift->m_TheGiver ? m_TheGift->m_TheGiver->m_Name : "");
    } else if (m_UnboxButton) {
        // With no gift bound there is nothing to claim; onClick returns early in that case too.
        m_UnboxButton->disable();
    }
    HudElement::initVariablesInternal();
}

void AdminGiftInboxElement::onClick() {
    if (!m_TheGift)
        return;
    // The flag says whether the row's parent is a FriendsScrollCollection; a null parent gives
    // false.
    giftrow::claim(m_TheGift, dynamic_cast<FriendsScrollCollection*>(m_Parent) != nullptr);
    // The handler is removed and the button disabled right after the claim, so another press does
    // not claim the gift again.
    if (m_UnboxButton) {
        m_UnboxButton->removeClickFunction();
        m_UnboxButton->disable();
    }
}

void AdminGiftInboxElement::cleanupInternal() {
    if (!m_RewardIconName.empty())
        removeVariable("reward", m_RewardIconName);
    if (m_UnboxButton)
        m_UnboxButton->removeClickFunction();
    HudElement::cleanupInternal();
}

} // namespace game::hud

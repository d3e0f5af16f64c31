/*
 * Runs a gift row through two phases on one button: claim first, then give back. Init binds the
 * claim handler and picks the picture; handleClick marks the shared gift as received, sends the
 * claim and swaps the handler to onGiftClick. The gift's status is the only record of the phase,
 * and updateDisplayInternal reads it too, so a redraw can turn off the give-back on a row claimed
 * earlier. The claim's answer is handled in giftrow::claim and does not come back to the row.
 */
#include "game/hud/social/GiftInboxElement.h"

#include "engine/app/LocalizationManager.h"
#include "engine/defs/loot/RewardTag.h"
#include "game/hud/buttons/ButtonElement.h"
#include "game/hud/social/FriendsScrollCollection.h"
#include "game/hud/social/GiftRowParts.h"
#include "game/player/Player.h"
#include "managers/loot/GiftManager.h"
#include "managers/loot/vo/GiftVO.h"
#include "managers/social/PlayerInfoVO.h"
#include "rt/display/MovieClip.h"

namespace game::hud {

RT_DEFINE_CLASS(GiftInboxElement, "com.vexmoor.game.hud.social", HudElement,
                [](rt::ClassBuilder<GiftInboxElement>&) {})

GiftInboxElement::GiftInboxElement(DisplayPtr display, HudElement* parent) : HudElement(std::move(display), parent) {}

GiftInboxElement::~GiftInboxElement() = default;

void GiftInboxElement::initVariablesInternal() {
    m_UnboxButton = giftrow::button(*this, giftrow::kUnboxButton);
    if (m_UnboxButton)
        m_UnboxButton->addClickFunction([this](rt::MouseEvent&) { handleClick(); });
    m_TheGift = getValue("gift").as<managers::vo::GiftVO>();
    if (auto* icon = giftrow::clip(*this, giftrow::kRewardIcon); icon && m_TheGift) {
        if (m_TheGift->m_GiftType == managers::vo::GiftVO::kGiftTypeStargem) {
            giftrow::showFrame(icon, giftrow::kStargemFrame);
        } else if (m_TheGift->m_GiftType == managers::vo::GiftVO::kGiftTypeLunar) {
            giftrow::showFrame(icon, giftrow::kLunarFrame);
        } else {
            // Other gift types carry a loot id, so a one-piece loot tag is built here and bound
            // for the icon. The icon's name is kept because cleanup must remove the variable under
            // the same name; it stays empty for the two currency frames.
            auto reward = std::make_shared<engine::RewardTag>();
            reward->m_Type = engine::RewardTag::kRewardTypeLoot;
            reward->setId(m_TheGift->m_GiftValue);
            reward->setCount(1);
            giftrow::showFrame(icon, giftrow::kSpecialFrame);
            m_RewardIconName = icon->name();
            addVariable(rt::Value(reward), "reward", m_RewardIconName);
        }
    }
    // A row bound to nothing has nothing to claim.
    if (!m_TheGift && m_UnboxButton)
        m_UnboxButton->disable();
    HudElement::initVariablesInternal();
}

// False when there is no player, gift or giver, when the player has no gift to give, or when this
// giver already got one.
bool GiftInboxElement::canGiveBack() const {
    const auto& player = Player::player();
    if (!player || !m_TheGift || !m_TheGift->m_TheGiver || !player->canGiveGift(-1))
        return false;
    return !player->hasSentGiftToPlayer(m_TheGift->m_TheGiver->m_Id);
}

void GiftInboxElement::updateDisplayInternal() {
    if (m_TheGift) {
        giftrow::setText(*this, giftrow::kPlayerName, m_TheGift->m_TheGiver ? m_TheGift->m_TheGiver->m_Name : "");
        // The status test matters: a gift not yet claimed keeps its button even when nothing can
        // be given back.
        giftrow::setText(*this, giftrow::kGiftDescription, managers::GiftManager::describeGift(*m_TheGift));
        // No gift left to give (the list redraws its rows then): the give-back goes off.
        if (m_TheGift->m_GiftStatus == managers::vo::GiftVO::kGiftStatusReceived && !canGiveBack() && m_UnboxButton)
            m_UnboxButton->disable();
    }
    HudElement::updateDisplayInternal();
}

void GiftInboxElement::handleClick() {
    if (!m_TheGift || m_TheGift->m_GiftStatus != managers::vo::GiftVO::kGiftStatusGiven)
        return;
    // Set before the request goes out, so a second tap while the answer is pending stops at the
    // check above.
    m_TheGift->m_GiftStatus = managers::vo::GiftVO::kGiftStatusReceived;
    giftrow::claim(m_TheGift, dynamic_cast<FriendsScrollCollection*>(m_Parent) != nullptr);
    if (!m_UnboxButton)
        return;
    m_UnboxButton->removeClickFunction();
    if (canGiveBack())
        m_UnboxButton->addClickFunction([this](rt::MouseEvent&) { onGiftClick(); });
    else
        m_UnboxButton->disable();
    giftrow::setText(*m_UnboxButton, giftrow::kButtonText, managers::LocalizationManager::msg(kGiftBackText));
}

// The button goes off only if the gift was queued; the parent is redrawn either way.
void GiftInboxElement::onGiftClick() {
    if (m_TheGift && m_TheGift->m_TheGiver) {
        const auto& giver = *m_TheGift->m_TheGiver;
        if (managers::GiftManager::queueGiveGiftToPlayer(giver.m_Level, giver.m_Id, giver.m_FriendSource) &&
            m_UnboxButton)
            m_UnboxButton->disable();
    }
    if (m_Parent)
        m_Parent->updateDisplay();
}

void GiftInboxElement::cleanupInternal() {
    // Empty unless a loot tag was bound, so currency rows skip this.
    if (!m_RewardIconName.empty())
        removeVariable("reward", m_RewardIconName);
    // The handlers capture this row, so they must not outlast it.
    if (m_UnboxButton)
        m_UnboxButton->removeClickFunction();
    HudElement::cleanupInternal();
}

} // namespace game::hud

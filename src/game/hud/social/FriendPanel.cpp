/*
 * Runs one friend's row: the row itself is a button that opens the player's card, and a child
 * button queues a gift. The friend is read from the "friend" binding when needed, except for the
 * card, which uses m_PlayerHold, filled on a tap before the loader runs. Set-up decides which
 * badges, alliance fields and buttons show; later display updates can turn the gift button off but
 * not on.
 */
#include "game/hud/social/FriendPanel.h"

#include "art/SymbolInstance.h"
#include "engine/util/Utils.h"
#include "game/hud/HudCreationManager.h"
#include "game/hud/PlayerInfoBinding.h"
#include "game/player/Player.h"
#include "managers/alliance/AllianceManager.h"
#include "managers/loot/GiftManager.h"
#include "managers/platform/FacebookManager.h"
#include "managers/platform/GameCenterManager.h"
#include "managers/social/PlayerInfoVO.h"
#include "rt/display/DisplayObject.h"
#include "rt/display/DisplayObjectContainer.h"
#include "rt/events/MouseEvent.h"

namespace game::hud {

RT_DEFINE_CLASS(FriendPanel, "com.vexmoor.game.hud.social", ButtonElement, [](rt::ClassBuilder<FriendPanel>& c) {
    c.reader("allianceRankString", &FriendPanel::allianceRankString);
})

FriendPanel::FriendPanel(DisplayPtr display, HudElement* parent)
    : ButtonElement(std::move(display), parent),
      // The card shows the bound friend's summary, known at the tap.
      m_Loader([this](int32_t, std::function<void(const OtherPlayerLoader::InfoPtr&)> answer) {
          // Answers at once and ignores the id, so m_PlayerHold must be set before load is called,
          // as showPlayerInfo does.
          answer(m_PlayerHold);
      }) {}

// A load under way goes on alone: the card opens when the record arrives.
FriendPanel::~FriendPanel() = default;

void FriendPanel::constructed() {
    ButtonElement::constructed();
    setScaleWithClick(false);
    addClickFunction([this](rt::MouseEvent&) { showPlayerInfo(); });
}

std::shared_ptr<managers::PlayerInfoVO> FriendPanel::boundFriend() const {
    return PlayerInfoBinding::player(getValue("friend"));
}

std::shared_ptr<ButtonElement> FriendPanel::childButtonBySymbol(const char* symbol) const {
    // The first child of that symbol decides: if it is no ButtonElement, the cast gives null and
    // the search ends there.
    for (const auto& child : m_Children) {
        if (art::isSymbol(child->getDisplay().get(), symbol))
            return std::dynamic_pointer_cast<ButtonElement>(child);
    }
    return nullptr;
}

void FriendPanel::showChild(const char* name, bool shown) const {
    const auto* container = getDisplayAsContainer();
    if (const auto child = container ? container->getChildByName(name) : nullptr)
        child->setVisible(shown);
}

void FriendPanel::initVariablesInternal() {
    // Bound under "info" so that the child info$allianceRankString can get its text from the
    // panel's own reader.
    addVariable(rt::Value(std::static_pointer_cast<FriendPanel>(shared_from_this())), "info", "");
    const auto friendInfo = boundFriend();
    // A missing friend counts as no member: the rank name is emptied and both alliance fields are
    // hidden.
    const bool member = friendInfo && managers::AllianceManager::rankIsMember(friendInfo->m_AllianceRank);
    m_AllianceRankName = member ? managers::AllianceManager::rankNameFromRank(friendInfo->m_AllianceRank) : "";
    if (!member) {
        showChild("friend$m_AllianceName", false);
        showChild("info$allianceRankString", false);
    }
    m_GiftButton = childButtonBySymbol(kGiftButtonSymbol);
    if (m_GiftButton) {
        const auto& local = Player::player();
        const bool own = friendInfo && local && static_cast<double>(friendInfo->m_Id) == local->playerID;
        // The null checks come first, so canGiveGift is asked only when both players are known,
        // and not for the player's own row.
        if (!friendInfo || !local || own || !local->canGiveGift(friendInfo->m_Id)) {
            m_GiftButton->disable();
        } else {
            m_GiftButton->enable();
            m_GiftButton->addClickFunction([this](rt::MouseEvent&) { onGiftClick(); });
        }
    }
    m_VisitButton = childButtonBySymbol(kVisitButtonSymbol);
    if (m_VisitButton) {
        // The visit button is switched off and hidden whoever the friend is.
        m_VisitButton->disable();
        m_VisitButton->getDisplay()->setVisible(false);
    }
    // Without a friend the source is 0, so no flag matches and both badges are hidden. With one, a
    // badge needs its flag and also the matching service's own condition.
    const uint32_t source = friendInfo ? friendInfo->m_FriendSource : 0;
    showChild("facebookFriend",
              (source & managers::GiftManager::kFriendSourceFlagFacebook) != 0 && managers::ios::FacebookManager::s_LoggedIn);
    showChild("gamecenterFriend", (source & managers::GiftManager::kFriendSourceFlagGameCenter) != 0 &&
                                      managers::ios::GameCenterManager::s_CanViewGameCenter);
    ButtonElement::initVariablesInternal();
}

// The list redraws its rows once no gift is left to give: a button still on goes off.
void FriendPanel::updateDisplayInternal() {
    ButtonElement::updateDisplayInternal();
    const auto friendInfo = boundFriend();
    const auto& local = Player::player();
    if (m_GiftButton && m_GiftButton->m_ButtonEnabled && (!friendInfo || !local || !local->canGiveGift(friendInfo->m_Id)))
        m_GiftButton->disable();
}

void FriendPanel::onGiftClick() {
    const auto friendInfo = boundFriend();
    if (!friendInfo || !m_GiftButton)
        return;
    // The button goes off only when the gift was queued; otherwise it stays on and can be pressed
    // again.
    if (managers::GiftManager::queueGiveGiftToPlayer(friendInfo->m_Level, friendInfo->m_Id,
                                                     friendInfo->m_FriendSource))
        m_GiftButton->disable();
}

void FriendPanel::showPlayerInfo() {
    const auto friendInfo = boundFriend();
    if (!friendInfo)
        return;
    // The friend of the first tap is kept, and later taps load that same one.
    if (!m_PlayerHold)
        m_PlayerHold = friendInfo;
    // The callback captures nothing of the panel, so opening the card does not depend on the row
    // still being there.
    m_Loader.load(m_PlayerHold->m_Id, kLoadingKey,
                  [](const OtherPlayerLoader::PlayerPtr& record, const OtherPlayerLoader::InfoPtr& info) {
                      HudCreationManager::playerInfoDialog(record, PlayerInfoBinding::of(info), true);
                  });
}

void FriendPanel::cleanupInternal() {
    removeVariable("info", "");
    if (m_GiftButton)
        m_GiftButton->removeClickFunction();
    ButtonElement::cleanupInternal();
}

} // namespace game::hud

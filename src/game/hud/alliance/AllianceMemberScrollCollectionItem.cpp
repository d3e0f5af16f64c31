/*
 * Runs one row of the member list: its buttons, its title and the player card that a tap on the
 * row opens. The member is not stored but read from the "friend" variable bound under the row's
 * name, and each method gives up quietly when there is none. A redraw decides which buttons show
 * and looks up the title, whose late answer causes one more redraw. Button clicks queue a gift
 * here or go to the parent list, which owns the selection. Loads and click handlers refer back to
 * the row, so cleanupInternal ends them first.
 */
#include "game/hud/alliance/AllianceMemberScrollCollectionItem.h"

#include "art/SymbolInstance.h"
#include "engine/events/ButtonMouseEvent.h"
#include "game/hud/AllianceBinding.h"
#include "game/hud/FriendsInfoBinding.h"
#include "game/hud/HudCreationManager.h"
#include "game/hud/HudVariableManager.h"
#include "game/hud/PlayerInfoBinding.h"
#include "game/hud/alliance/AllianceMemberScrollCollection.h"
#include "game/hud/common/AllianceMemberOptions.h"
#include "game/hud/common/HudText.h"
#include "game/player/Player.h"
#include "game/session/Debug.h"
#include "managers/alliance/AllianceManager.h"
#include "managers/alliance/AllianceVO.h"
#include "managers/loot/GiftManager.h"
#include "managers/social/FriendsInfoVO.h"
#include "managers/social/PlayerInfoManager.h"
#include "managers/social/PlayerInfoVO.h"
#include "managers/ui/PlayerTitleManager.h"
#include "rt/display/DisplayObject.h"
#include "rt/display/DisplayObjectContainer.h"
#include "rt/events/MouseEvent.h"

#include <utility>

namespace game::hud {

RT_DEFINE_CLASS(AllianceMemberScrollCollectionItem, "com.vexmoor.game.hud.dialog", ButtonElement,
                [](rt::ClassBuilder<AllianceMemberScrollCollectionItem>&) {})

using managers::AllianceManager;

AllianceMemberScrollCollectionItem::AllianceMemberScrollCollectionItem(DisplayPtr display, HudElement* parent)
    : ButtonElement(std::move(display), parent),
      // The card shows the summary built from the row, not a looked-up one.
      m_Loader([this](int32_t, std::function<void(const OtherPlayerLoader::InfoPtr&)> answer) { answer(m_PlayerHold); }) {}

AllianceMemberScrollCollectionItem::~AllianceMemberScrollCollectionItem() = default;

void AllianceMemberScrollCollectionItem::constructed() {
    ButtonElement::constructed();
    // The child elements are searched after the base has finished its own construction step.
    initChildren();
    // The row does not shrink while pressed.
    setScaleWithClick(false);
    addClickFunction([this](rt::MouseEvent&) { showPlayerInfo(); });
}

void AllianceMemberScrollCollectionItem::initChildren() {
    for (const auto& child : m_Children) {
        auto found = std::dynamic_pointer_cast<ButtonElement>(child);
        if (!found)
            continue;
        // The slot in m_Buttons is the same as the place in s_ButtonDisplayTypes, and the code
        // below relies on it: 0 is visit, 1 is gift, 2 is options. Changing the order of the types
        // changes what the buttons do. The first button of a class takes the slot, and later ones
        // are left alone.
        for (size_t index = 0; index < s_ButtonDisplayTypes.size(); ++index) {
            if (!m_Buttons[index] && art::isSymbol(found->getDisplay().get(), s_ButtonDisplayTypes[index])) {
                // The row's action replaces the button's own (the options button's menu).
                found->addClickFunction([this](rt::MouseEvent& event) { onButtonClick(event); });
                m_Buttons[index] = found;
            }
        }
    }
    m_TitleText = std::dynamic_pointer_cast<HudText>(getChildElementByName("title"));
    if (m_TitleText)
        m_TitleText->getDisplay()->setVisible(false);
    else
        Debug::error("AllianceMemberScrollCollectionItem " + getRootName() + ": no \"title\" text; no title is shown");
    if (!m_Buttons[2] || m_Buttons[2]->getDisplay()->name() != "optionsBtn")
        Debug::error("AllianceMemberScrollCollectionItem " + getRootName() + ": no \"optionsBtn\"; no member options");
}

std::shared_ptr<managers::FriendsInfoVO> AllianceMemberScrollCollectionItem::member() const {
    // Read anew on each call, so a row always works with the member bound at that moment.
    return FriendsInfoBinding::member(getValue("friend"));
}

std::shared_ptr<ButtonElement> AllianceMemberScrollCollectionItem::button(std::string_view artClass) const {
    for (size_t index = 0; index < s_ButtonDisplayTypes.size(); ++index) {
        if (s_ButtonDisplayTypes[index] == artClass)
            return m_Buttons[index];
    }
    return nullptr;
}

void AllianceMemberScrollCollectionItem::updateDisplayInternal() {
    const auto shown = member();
    if (!shown)
        return;
    const auto& local = Player::player();
    // True only for a full member of the alliance the player is in. Gift and options both need it,
    // and both are withheld on the player's own row.
    const bool inMine = AllianceManager::isInAlliance() && AllianceManager::rankIsMember(shown->allianceRank) &&
                        shown->allianceId == AllianceManager::playerAllianceId();
    const bool notMe = !local || shown->friendID != local->playerID;
    if (const auto& visit = m_Buttons[0])
        visit->getDisplay()->setVisible(false);
    if (const auto& gift = m_Buttons[1]) {
        gift->getDisplay()->setVisible(inMine && notMe);
        // Once this row's gift is queued, m_GiftGiven keeps the button disabled on every later
        // redraw, whatever canGiveGift says.
        gift->setEnabled(!m_GiftGiven && local && local->canGiveGift(static_cast<int32_t>(shown->friendID)));
    }
    // Without its named place the panel has no anchor: no options.
    if (const auto& options = m_Buttons[2]) {
        const bool anchored = options->getDisplay()->name() == "optionsBtn";
        options->getDisplay()->setVisible(anchored && inMine && notMe &&
                                          AllianceMemberOptions::hasValidOptionsForMember(*shown));
    }
    setTitleColors();
    ButtonElement::updateDisplayInternal();
}

void AllianceMemberScrollCollectionItem::setTitleColors() {
    const auto shown = member();
    if (!shown || !m_TitleText)
        return;
    const int32_t id = static_cast<int32_t>(shown->friendID);
    managers::PlayerInfoManager::InfoCallback later;
    if (!m_TitleLookupAsked) {
        // One lookup per row; its late answer redraws the row once.
        m_TitleLookupAsked = true;
        // Tells a late answer from one given during the call below. It is still false if the
        // callback runs at once, and the callback then does nothing, as this method is already
        // drawing and goes on with the returned record.
        auto answered = std::make_shared<bool>(false);
        const std::weak_ptr<AllianceMemberScrollCollectionItem> self =
            std::static_pointer_cast<AllianceMemberScrollCollectionItem>(shared_from_this());
        later = [self, answered](const managers::PlayerInfoManager::InfoPtr&) {
            if (!*answered)
                return;
            if (const auto row = self.lock(); row && !row->isCleanedUp())
                row->updateDisplay();
        };
        const auto info = managers::PlayerInfoManager::getCachedPlayerInfo(id, later);
        *answered = true;
        // Nothing is known yet. The late answer calls updateDisplay, which comes back here with
        // the lookup already asked and reads the cache below.
        if (!info)
            return;
    }
    const auto info = managers::PlayerInfoManager::findCached(id);
    // No record or no valid title leaves the row as the art has it, with rank and name in their
    // places.
    if (!info || !managers::PlayerTitleManager::isValidTitleIndex(info->m_PlayerTitle))
        return;
    const auto title = managers::PlayerTitleManager::getPlayerTitle(info->m_PlayerTitle);
    m_TitleText->setText(title->getTitle());
    m_TitleText->setColor(title->getTextColor());
    // The shift is relative to the present position, so it may happen only once; on every redraw
    // the rank would move further down and the name further up.
    if (!m_TitleShown) {
        m_TitleShown = true;
        m_TitleText->getDisplay()->setVisible(true);
        auto* container = getDisplayAsContainer();
        if (const auto rank = container ? container->getChildByName("friend$allianceRankName") : nullptr)
            rank->setY(rank->y() + kTitleShift);
        if (const auto name = container ? container->getChildByName("friend$name") : nullptr)
            name->setY(name->y() - kTitleShift);
    }
    if (auto* container = getDisplayAsContainer()) {
        for (int32_t index = 0; index < container->numChildren(); ++index) {
            const auto child = container->getChildAt(index);
            if (!art::isSymbol(child.get(), "ModalBackgroundMC"))
                continue;
            // The tint is optional: without one the background keeps its colours. Only the first
            // such background is looked at.
            if (const auto tint = title->getBackgroundColor())
                child->setColorTransform(*tint);
            break;
        }
    }
}

void AllianceMemberScrollCollectionItem::showPlayerInfo() {
    const auto shown = member();
    // A tap while the member's record loads waits for that load.
    if (!shown || m_Loader.isPending())
        return;
    const int32_t id = static_cast<int32_t>(shown->friendID);
    // Built at the first tap and kept, so later taps show the name, medals and level the member
    // had then. A title of -1 stands for no cached record.
    if (!m_PlayerHold) {
        const auto alliance = AllianceBinding::alliance(getValue(HudVariableManager::kValueAlliance));
        m_PlayerHold = std::make_shared<managers::PlayerInfoVO>(id);
        if (alliance) {
            m_PlayerHold->m_AllianceId = alliance->id;
            m_PlayerHold->m_AllianceName = alliance->name;
            m_PlayerHold->m_AllianceIconId = alliance->iconId;
            m_PlayerHold->m_AllianceIconEvo = alliance->m_IconEvoId;
            m_PlayerHold->m_AllianceIconSkin = alliance->m_IconSkinId;
        }
        m_PlayerHold->m_Name = shown->name;
        m_PlayerHold->m_Medals = shown->m_Medals;
        m_PlayerHold->m_Level = shown->level;
        const auto cached = managers::PlayerInfoManager::findCached(id);
        m_PlayerHold->m_PlayerTitle = cached ? cached->m_PlayerTitle : -1;
    }
    const auto& local = Player::player();
    const bool mine = local && local->playerID == id;
    // A record somebody else registered is theirs to release.
    const bool borrowed = !mine && Player::getPlayerIndex(id) != -1;
    const auto hold = m_PlayerHold;
    // m_PlayerHold has to be filled by now, as the loader's lookup answers with it. The callback
    // captures the summary and the flag by value and does not touch the row.
    m_Loader.load(id, std::string(kLoadingKey),
                  [hold, borrowed](const OtherPlayerLoader::PlayerPtr& record, const OtherPlayerLoader::InfoPtr&) {
                      HudCreationManager::playerInfoDialog(record, PlayerInfoBinding::of(hold), !borrowed);
                  });
}

void AllianceMemberScrollCollectionItem::onButtonClick(rt::MouseEvent& event) {
    const auto shown = member();
    auto* buttonEvent = dynamic_cast<engine::ButtonMouseEvent*>(&event);
    // The event names the button that was hit; comparing it with the stored pointers picks the
    // action. Any other kind of event is ignored.
    const auto clicked = buttonEvent ? buttonEvent->targetButtonAs<ButtonElement>() : nullptr;
    if (!shown || !clicked)
        return;
    if (clicked == m_Buttons[1]) {
        // Only a gift that was accepted into the queue marks the row as done. After a refusal the
        // redraw asks canGiveGift again, and the button may stay usable.
        if (managers::GiftManager::queueGiveGiftToPlayer(shown->level, static_cast<int32_t>(shown->friendID),
                                                         kGiftSource)) {
            m_GiftGiven = true;
            clicked->disable();
        }
        updateDisplay();
    } else if (clicked == m_Buttons[2]) {
        // The row passes only its display; the list finds the member by the row's place and checks
        // that this is the player's own alliance.
        if (auto* list = getParentByType<AllianceMemberScrollCollection>())
            list->showMemberOptions(m_Display.get());
    }
}

void AllianceMemberScrollCollectionItem::cleanupInternal() {
    // Cancelled first, so that no card opens for a row that is going away.
    m_Loader.cancel();
    for (const auto& button : m_Buttons) {
        if (button)
            button->removeClickFunction();
    }
    ButtonElement::cleanupInternal();
}

} // namespace game::hud

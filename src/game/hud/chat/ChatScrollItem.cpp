/*
 * Drives one chat row: it shows the message, fits the background to the text, and handles the
 * answer buttons, the planet link, the replay widget and the author's title. Construction finds
 * the child elements and records the sizes of the art, which later layout builds on. Each redraw
 * reads the bound "chatMessage" again and decides from its type and the player's alliance state
 * what is visible. Whenever the row's height may have changed, it asks the enclosing
 * ChatScrollCollection for a new layout, since the list sets the positions of its rows.
 */
#include "game/hud/chat/ChatScrollItem.h"

#include "art/ArtLibrary.h"
#include "art/SymbolInstance.h"
#include "engine/app/LocalizationManager.h"
#include "game/hud/FriendsInfoBinding.h"
#include "game/hud/HudCreationManager.h"
#include "game/hud/HudManager.h"
#include "game/hud/buttons/ButtonElement.h"
#include "game/hud/chat/ChatBindings.h"
#include "game/hud/challenge/ChallengeHud.h"
#include "game/hud/chat/ChatScrollCollection.h"
#include "game/hud/common/HudText.h"
#include "game/hud/dialog/pending/PendingDialog.h"
#include "managers/alliance/AllianceManager.h"
#include "managers/alliance/vo/AllianceMessageVO.h"
#include "managers/challenge/ChallengeMap.h"
#include "managers/challenge/vo/ChallengeStateVO.h"
#include "managers/social/FriendsInfoVO.h"
#include "managers/social/PlayerInfoManager.h"
#include "managers/social/PlayerInfoVO.h"
#include "managers/ui/PlayerTitleManager.h"
#include "rt/display/DisplayObject.h"
#include "rt/display/DisplayObjectContainer.h"
#include "rt/lang/Num.h"
#include "rt/text/TextField.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace game::hud {

RT_DEFINE_CLASS(ChatScrollItem, "com.vexmoor.game.hud.dialog", HudElement,
                [](rt::ClassBuilder<ChatScrollItem>&) {})

namespace {

using managers::AllianceManager;
using managers::vo::AllianceMessageVO;

// The author's summary as the cache holds it (asked for when missing or old).
std::shared_ptr<managers::PlayerInfoVO> chatItemAuthorInfo(const AllianceMessageVO* message) {
    if (!message || !message->m_Author)
        return nullptr;
    const double id = message->m_Author->friendID;
    // The id is held as a double, so NaN, infinity and values outside 1 to INT32_MAX are turned
    // away before the cast, whose result would otherwise be undefined.
    if (!std::isfinite(id) || id <= 0 || id > INT32_MAX)
        return nullptr;
    return managers::PlayerInfoManager::getCachedPlayerInfo(static_cast<int32_t>(id), nullptr);
}

} // namespace

ChatScrollItem::ChatScrollItem(DisplayPtr display, HudElement* parent) : HudElement(std::move(display), parent) {}

ChatScrollItem::~ChatScrollItem() = default;

void ChatScrollItem::constructed() {
    HudElement::constructed();
    initChildren();
}

void ChatScrollItem::initChildren() {
    for (const auto& child : m_Children) {
        const auto button = std::dynamic_pointer_cast<ButtonElement>(child);
        if (!button)
            continue;
        const rt::DisplayObject* display = child->getDisplay().get();
        // Slot 0 is the accept button and slot 1 the decline button; onButtonClick relies on this
        // index. The first match fills a slot, and later ones are ignored.
        for (size_t index = 0; index < m_RequestButtons.size(); ++index) {
            const std::string_view type = index == 0 ? kAcceptButtonClass : kDeclineButtonClass;
            if (!m_RequestButtons[index] && art::isSymbol(display, type)) {
                m_RequestButtons[index] = button;
                button->addClickFunction([this, index](rt::MouseEvent&) { onButtonClick(index); });
            }
        }
        if (!m_PlanetProfile && display->name() == "planetProfile") {
            m_PlanetProfile = button;
            button->addClickFunction([this](rt::MouseEvent&) { onProfilePlanetClick(); });
        }
    }
    if (auto* container = getDisplayAsContainer()) {
        for (int32_t index = 0; index < container->numChildren(); ++index) {
            const auto child = container->getChildAt(index);
            if (child && art::isSymbol(child.get(), kBackgroundClass)) {
                m_Background = child;
                break;
            }
        }
    }
    // Measured before positionElements stretches the background: the height is the least the row
    // may shrink to, and the colours are what refreshTitle restores when a title goes.
    if (m_Background) {
        m_OriginalBackgroundSize = m_Background->height();
        s_OriginalColorTransform = m_Background->colorTransform();
    }
    m_ContentText = std::dynamic_pointer_cast<HudText>(getChildElementByName("chatMessage$content"));
    if (m_ContentText) {
        m_ContentText->onSet([this](HudText& text) { onSetText(text); });
        m_OriginalContentHeight = m_ContentText->getDisplay()->height();
        m_OriginalContentYPosition = m_ContentText->getDisplay()->y();
        // Lets the field grow with its text, so its height in positionElements is that of the
        // whole message.
        if (const auto& field = m_ContentText->textField())
            field->setAutoSize("left");
    }
    m_SecondsAgoText = std::dynamic_pointer_cast<HudText>(getChildElementByName("chatMessage$secondsAgo"));
    m_TitleText = std::dynamic_pointer_cast<HudText>(getChildElementByName("title"));
}

void ChatScrollItem::initVariablesInternal() {
    HudElement::initVariablesInternal();
    m_Message = AllianceMessageBinding::message(getValue("chatMessage"));
    const auto info = chatItemAuthorInfo(m_Message.get());
    const bool titled = info && managers::PlayerTitleManager::isValidTitleIndex(info->m_PlayerTitle);
    // The title's visibility doubles as the record of whether the row is titled; refreshTitle
    // compares against it later.
    if (m_TitleText)
        m_TitleText->getDisplay()->setVisible(titled);
    if (titled)
        managers::PlayerTitleManager::setTitleColors(shared_from_this(), info->m_PlayerTitle);
}

void ChatScrollItem::onSetText(HudText&) {
    // Only the first text matters: the row is measured once its message shows.
    if (!m_ContentText)
        return;
    m_ContentText->onSet(nullptr);
    positionElements();
}

// Does nothing for a row that has no ChatScrollCollection above it.
void ChatScrollItem::tellListToReposition() {
    if (auto* list = getParentByType<ChatScrollCollection>())
        list->setNeedsReposition();
}

void ChatScrollItem::positionElements() {
    if (!m_ContentText)
        return;
    const auto& content = m_ContentText->getDisplay();
    // Stacks from the top: text at 20 and 60 high ends at 80, and a replay widget 50 high is put
    // there and moves the end to 130. The background then reaches 130 plus the margin, or keeps
    // its original height if that is greater.
    double bottom = content->y() + content->height();
    if (m_ReplayShare) {
        const auto& widget = m_ReplayShare->getDisplay();
        widget->setY(bottom);
        bottom = widget->y() + widget->height();
    }
    if (m_Background && std::isfinite(m_OriginalBackgroundSize)) {
        m_Background->setHeight(std::max(bottom + kBackgroundMargin, m_OriginalBackgroundSize));
        // A row whose needed height equals the original one leaves the list's layout as it is.
        if (bottom + kBackgroundMargin != m_OriginalBackgroundSize)
            tellListToReposition();
    }
}

void ChatScrollItem::setReplay() {
    // Each redraw of a replay message comes through here, so a widget already in place ends the
    // call.
    if (m_ReplayShare)
        return;
    auto* container = getDisplayAsContainer();
    const auto widget = art::ArtLibrary::create(kReplayShareClass);
    if (!container || !widget)
        return;
    // Only x is set here; positionElements puts the widget below the text, once its element is
    // known.
    widget->setX(kReplayShareX);
    container->addChild(widget);
    HudManager::checkDisplay(widget, this, true);
    m_ReplayShare = getChildElementByDisplay(widget.get());
    positionElements();
}

void ChatScrollItem::refreshTitle() {
    if (!m_TitleText)
        return;
    // Looked up again at each redraw, because the author's summary may reach the cache after the
    // row was built.
    const auto info = chatItemAuthorInfo(m_Message.get());
    const bool shown = m_TitleText->getDisplay()->visible();
    const bool titled = info && managers::PlayerTitleManager::getPlayerTitle(info->m_PlayerTitle);
    // Acts only when the title has to appear or disappear. Without the early return each redraw
    // would ask the list for another layout.
    if (!shown && titled)
        managers::PlayerTitleManager::setTitleColors(shared_from_this(), info->m_PlayerTitle);
    else if (shown && !titled)
        managers::PlayerTitleManager::removeTitleColors(shared_from_this(), s_OriginalColorTransform);
    else
        return;
    tellListToReposition();
    positionElements();
}

void ChatScrollItem::updateDisplayInternal() {
    m_Message = AllianceMessageBinding::message(getValue("chatMessage"));
    const bool officer = AllianceManager::rankHasAdminPrivs(AllianceManager::playerAllianceRank());
    const int32_t type = m_Message ? m_Message->m_Type : 0;
    // An ordinary request can be answered by any player, a join request only by one whose rank has
    // admin rights. Once an answer is sent, or if the author is missing, the buttons stay hidden.
    const bool answerable = !m_ResponseSubmitted && m_Message && m_Message->m_Author &&
                            (type == AllianceMessageVO::kMessageTypeRequest ||
                             (type == AllianceMessageVO::kMessageTypeJoinRequest && officer));
    for (const auto& button : m_RequestButtons) {
        if (button)
            button->getDisplay()->setVisible(answerable);
    }

    if (m_PlanetProfile) {
        const auto state = AllianceManager::getChallengeState();
        // The planet link works only for a message of the challenge now running: a planet id of -1
        // means that the message names no planet, and a message from another challenge fails the
        // id comparison.
        const bool linked = m_Message && state && AllianceManager::isInAllianceChallenge() &&
                            m_Message->getChallengePlanetId() != -1 &&
                            m_Message->getChallengeId() == state->m_ChallengeId;
        m_PlanetProfile->setEnabled(linked);
        m_PlanetProfile->getDisplay()->setVisible(linked);
    }
    // The age and the answer buttons are never shown together.
    if (m_SecondsAgoText)
        m_SecondsAgoText->getDisplay()->setVisible(!answerable);
    if (type == AllianceMessageVO::kMessageTypeReplay)
        setReplay();
    refreshTitle();
    HudElement::updateDisplayInternal();
}

void ChatScrollItem::onButtonClick(size_t index) {
    const auto message = AllianceMessageBinding::message(getValue("chatMessage"));
    if (!message || !message->m_Author)
        return;
    if (message->m_Type == AllianceMessageVO::kMessageTypeJoinRequest) {
        if (index == 0) {
            if (AllianceManager::canAddMember()) {
                // Set before the rank change is sent, so the redraw at the end hides the buttons
                // and the request is not answered twice. In a full alliance it stays unset, and
                // the request can still be accepted later.
                m_ResponseSubmitted = true;
                AllianceManager::changeMemberRank(*message->m_Author, AllianceManager::kAllianceRankCadet, false);
            } else {
                HudCreationManager::allianceInfoDialog(managers::LocalizationManager::msg("alliance"),
                                                       managers::LocalizationManager::msg("alliance_max_players"));
            }
        } else {
            m_ResponseSubmitted = true;
            AllianceManager::changeMemberRank(*message->m_Author, AllianceManager::kAllianceRankRejected, false);
        }
    }
    updateDisplay();
}

void ChatScrollItem::onProfilePlanetClick() {
    if (!m_Message)
        return;
    const auto map = AllianceManager::getChallengeMap();
    // A planet id the map doesn't know, or a missing map, makes the click do nothing.
    const auto planet = map ? map->getPlanet(m_Message->getChallengePlanetId()) : nullptr;
    if (!planet)
        return;
    // Inside the challenge HUD the map is already there, so it is scrolled to the planet; anywhere
    // else it has to be opened first.
    if (getParentByType<dialog::ChallengeHud>()) {
        AllianceManager::scrollToPlanetOnMap(planet);
        AllianceManager::setChallengeMapEnabled(false);
        AllianceManager::viewChallengePlanet(planet, true);
    } else {
        AllianceManager::showChallengeMap(planet, AllianceManager::kShowChallengeMapShowPlanetInfo, true);
    }
}

void ChatScrollItem::cleanupInternal() {
    // The button and text callbacks hold a bare pointer to this row, so they are taken off before
    // the base cleanup; a later click or text change then can't reach a row that is gone.
    for (const auto& button : m_RequestButtons) {
        if (button)
            button->removeClickFunction();
    }
    if (m_PlanetProfile)
        m_PlanetProfile->removeClickFunction();
    if (m_ContentText)
        m_ContentText->onSet(nullptr);
    HudElement::cleanupInternal();
}

} // namespace game::hud

/*
 * Shows one tournament event on a list button: a status word with a coloured overlay, a name, and
 * a background frame for selection. Initialisation looks up the text and overlay children and
 * hides the status parts, so addEventInfo has to run afterwards; earlier, it would find no
 * children to fill. addEventInfo stores only an id in m_Info, and getEventInfo turns that id back
 * into a record through the manager. Selection is separate from this data and only moves the
 * background clip.
 */
#include "game/hud/tournaments/TournamentEventButton.h"

#include "engine/app/LocalizationManager.h"
#include "engine/creatures/MonsterRarityManager.h"
#include "engine/creatures/vo/MonsterRarityTagVO.h"
#include "game/hud/common/HudText.h"
#include "game/tournament/MPTournamentManager.h"
#include "game/tournament/TournamentEvent.h"
#include "game/tournament/TournamentPool.h"
#include "rt/display/MovieClip.h"
#include "rt/text/TextField.h"

#include <string>

namespace game::hud {

RT_DEFINE_CLASS(TournamentEventButton, "com.vexmoor.game.hud.tournaments", ButtonElement,
                [](rt::ClassBuilder<TournamentEventButton>&) {})

TournamentEventButton::TournamentEventButton(DisplayPtr display, HudElement* parent)
    : ButtonElement(std::move(display), parent) {}

TournamentEventButton::~TournamentEventButton() = default;

void TournamentEventButton::initVariablesInternal() {
    // The first child drawn by a text field becomes the caption. The search ends there even if
    // that child is not a HudText, in which case m_ButtonText is null and setButtonText does
    // nothing.
    for (const auto& child : m_Children) {
        if (dynamic_cast<rt::TextField*>(child->getDisplay().get())) {
            m_ButtonText = std::dynamic_pointer_cast<HudText>(child);
            break;
        }
    }
    showBackground("deselected");
    m_Type = std::dynamic_pointer_cast<HudText>(getChildElementByName("type"));
    m_RedFilter = getChildElementByName("red");
    m_YellowFilter = getChildElementByName("yellow");
    m_GreenFilter = getChildElementByName("green");
    m_BlackFilter = getChildElementByName("black");
    hideStatus();
    if (m_Type)
        m_Type->getDisplay()->setVisible(false);
    ButtonElement::initVariablesInternal();
}

void TournamentEventButton::hideStatus() {
    for (const auto* filter : {&m_RedFilter, &m_YellowFilter, &m_GreenFilter, &m_BlackFilter}) {
        if (*filter)
            (*filter)->getDisplay()->setVisible(false);
    }
}

void TournamentEventButton::addEventInfo(const TournamentEvent& event) {
    const auto* pool = dynamic_cast<const TournamentPool*>(&event);
    // A pool is remembered by m_PoolId and any other event by m_Id. getEventInfo later passes the
    // stored number to the manager as it is.
    m_Info = pool ? pool->m_PoolId : event.m_Id;
    // Clears what an earlier call lit. Without this, a button going from active to closing would
    // show green and yellow together.
    hideStatus();
    if (m_Type)
        m_Type->getDisplay()->setVisible(false);
    std::shared_ptr<HudElement> overlay;
    const char* status = nullptr;
    // Closing and ended share the word "Ended" and differ only in the overlay, yellow against
    // black. A status not listed here lights no overlay.
    switch (static_cast<uint32_t>(event.m_Status)) {
    case MPTournamentManager::kTournamentStatusRegistrationOpen:
        status = "Registration";
        overlay = m_RedFilter;
        break;
    case MPTournamentManager::kTournamentStatusActive:
        status = "Active";
        overlay = m_GreenFilter;
        break;
    case MPTournamentManager::kTournamentStatusClosing:
        status = "Ended";
        overlay = m_YellowFilter;
        break;
    case MPTournamentManager::kTournamentStatusEnded:
        status = "Ended";
        overlay = m_BlackFilter;
        break;
    default:
        break;
    }
    if (status && m_Type)
        m_Type->setText(managers::LocalizationManager::msg(status));
    if (overlay)
        overlay->getDisplay()->setVisible(true);
    if (m_Type)
        m_Type->getDisplay()->setVisible(true);

    std::string name;
    // A restricted event takes its name from a text key built from its rarity: one that prints as
    // "rare" looks up "rare_special". Otherwise the rarity record supplies the name, and an
    // unknown rarity leaves it empty, which replaces the previous caption.
    if (MPTournamentManager::getTournamentRestriction(&event)) {
        name = managers::LocalizationManager::msg(event.m_Rarity.toString() + "_special");
    } else if (const auto rarity = managers::MonsterRarityManager::getRarity(rt::Value(event.m_RarityId))) {
        name = rarity->m_Name;
    }
    setButtonText(name);
}

std::shared_ptr<TournamentEvent> TournamentEventButton::getEventInfo() const {
    return MPTournamentManager::getEvent(m_Info);
}

void TournamentEventButton::setButtonText(std::string_view text) {
    if (m_ButtonText)
        m_ButtonText->setText(text);
}

void TournamentEventButton::showBackground(std::string_view label) {
    const auto* container = getDisplayAsContainer();
    if (!container)
        return;
    // A missing child or one of another type gives null here, and a label the clip lacks is
    // skipped, so in each case the background keeps its current frame.
    auto* background = dynamic_cast<rt::MovieClip*>(container->getChildByName("buttonBg").get());
    if (background && background->hasLabel(label))
        background->gotoAndStop(label);
}

std::string TournamentEventButton::backgroundLabel() const {
    const auto* container = getDisplayAsContainer();
    if (!container)
        return {};
    const auto* background = dynamic_cast<const rt::MovieClip*>(container->getChildByName("buttonBg").get());
    return background ? background->currentFrameLabel() : std::string();
}

void TournamentEventButton::select() { showBackground("selected"); }

void TournamentEventButton::deselect() { showBackground("deselected"); }

} // namespace game::hud

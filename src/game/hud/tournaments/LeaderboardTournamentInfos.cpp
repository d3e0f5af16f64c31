/*
 * Ties six rarity tabs to one leaderboard list. initCompletedInternal finds the tabs by name,
 * binds an image and a state to each one found, and routes their clicks to onSelect, which passes
 * the clicked tab's state to the list and marks the tab. Showing or hiding the page also enables
 * or disables the list. Tabs and list are null where the art lacks them, so their users test for
 * that first.
 */
#include "game/hud/tournaments/LeaderboardTournamentInfos.h"

#include "art/SymbolInstance.h"
#include "engine/events/ButtonMouseEvent.h"
#include "game/hud/tournaments/LeaderboardsTournamentButton.h"
#include "game/hud/tournaments/LeaderboardsTournamentScrollCollection.h"
#include "rt/display/DisplayObject.h"
#include "rt/events/MouseEvent.h"
#include "rt/lang/Object.h"

namespace game::hud {

RT_DEFINE_CLASS(LeaderboardTournamentInfos, "com.vexmoor.game.hud.tournaments", HudElement,
                [](rt::ClassBuilder<LeaderboardTournamentInfos>&) {})

LeaderboardTournamentInfos::~LeaderboardTournamentInfos() = default;

std::array<std::shared_ptr<LeaderboardsTournamentButton>, 6> LeaderboardTournamentInfos::tabs() const {
    return {m_CommonButton, m_UncommonButton, m_RareButton, m_EliteButton, m_EpicButton, m_LegendaryButton};
}

void LeaderboardTournamentInfos::initCompletedInternal() {
    struct Tab {
        const char* name;
        const char* image;
        int32_t state;
        // Pointing at the member lets one loop both look up a tab and store it in its own field.
        std::shared_ptr<LeaderboardsTournamentButton>* field;
    };
    const Tab tabs[] = {
        {"common", "MPcommon", kTournamentLeaderboardStateCommon, &m_CommonButton},
        {"uncommon", "MPuncommon", kTournamentLeaderboardStateUncommon, &m_UncommonButton},
        {"rare", "MPrare", kTournamentLeaderboardStateRare, &m_RareButton},
        {"elite", "MPelite", kTournamentLeaderboardStateElite, &m_EliteButton},
        {"epic", "MPepic", kTournamentLeaderboardStateEpic, &m_EpicButton},
        {"legendary", "MPlegendary", kTournamentLeaderboardStateLegendary, &m_LegendaryButton},
    };
    for (const Tab& tab : tabs) {
        *tab.field = std::dynamic_pointer_cast<LeaderboardsTournamentButton>(getChildElementByName(tab.name));
        if (!*tab.field)
            continue;
        auto info = rt::Object::create();
        info->set("image", rt::Value(tab.image));
        info->set("state", rt::Value(tab.state));
        // The variable is bound under the tab's display name, so each tab reads its own values:
        // the rare tab gets "MPrare" and state 3. cleanupInternal needs the same name to remove
        // it.
        addVariable(rt::Value(info), "info", (*tab.field)->getDisplay()->name());
        (*tab.field)->addClickFunction([this](rt::MouseEvent& event) { onSelect(event); });
    }
    // This only marks the tab; unlike a click, it sends no state to the list.
    if (m_CommonButton)
        m_CommonButton->selected();
    // The list is found by its art symbol, not by name, and the first match ends the search. The
    // field stays null if that child is of another class.
    for (const auto& child : m_Children) {
        if (art::isSymbol(child->getDisplay().get(), kListSymbol)) {
            m_LeaderboardsTournamentScrollCollection =
                std::dynamic_pointer_cast<LeaderboardsTournamentScrollCollection>(child);
            break;
        }
    }
    HudElement::initCompletedInternal();
}

void LeaderboardTournamentInfos::onSelect(rt::MouseEvent& event) {
    // An event that is no button click, or whose target is no rarity tab, leaves list and tabs as
    // they were.
    const auto* click = dynamic_cast<engine::ButtonMouseEvent*>(&event);
    const auto tab = click ? click->targetButtonAs<LeaderboardsTournamentButton>() : nullptr;
    if (!tab)
        return;
    // Clicking the tab already selected still fills the list again, while selected() then returns
    // at once.
    if (m_LeaderboardsTournamentScrollCollection)
        m_LeaderboardsTournamentScrollCollection->setState(tab->getState());
    tab->selected();
}

void LeaderboardTournamentInfos::selectTournamentInfos() {
    if (m_LeaderboardsTournamentScrollCollection)
        m_LeaderboardsTournamentScrollCollection->enable();
    m_Display->setVisible(true);
}

void LeaderboardTournamentInfos::deselectTournamentInfos() {
    if (m_LeaderboardsTournamentScrollCollection)
        m_LeaderboardsTournamentScrollCollection->disable();
    m_Display->setVisible(false);
}

void LeaderboardTournamentInfos::refreshList() {
    if (m_LeaderboardsTournamentScrollCollection)
        m_LeaderboardsTournamentScrollCollection->refreshList();
}

void LeaderboardTournamentInfos::cleanupInternal() {
    // Names are read from the tabs' displays, so this loop runs before the base clean-up. The tab
    // fields keep their pointers; only the list's is dropped.
    for (const auto& tab : tabs()) {
        if (!tab)
            continue;
        removeVariable("info", tab->getDisplay()->name());
        tab->removeClickFunction();
    }
    m_LeaderboardsTournamentScrollCollection = nullptr;
    HudElement::cleanupInternal();
}

} // namespace game::hud

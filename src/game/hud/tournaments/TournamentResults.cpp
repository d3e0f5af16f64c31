/*
 * Shows and hides the standings panel, which starts out hidden. Enabling it with a new pool binds
 * that pool as "tournamentPool" and has the scroll list build its rows from the binding. Disabling
 * changes the visibility only, so the same pool can be shown again with the rows it already has.
 */
#include "game/hud/tournaments/TournamentResults.h"

#include "engine/app/LocalizationManager.h"
#include "game/hud/common/HudText.h"
#include "game/hud/tournaments/TournamentResultsScrollList.h"
#include "game/tournament/TournamentPool.h"
#include "rt/display/DisplayObject.h"

#include <string>
#include <utility>

namespace game::hud {

RT_DEFINE_CLASS(TournamentResults, "com.vexmoor.game.hud.dialog", HudElement,
                [](rt::ClassBuilder<TournamentResults>&) {})

TournamentResults::TournamentResults(DisplayPtr display, HudElement* parent) : HudElement(std::move(display), parent) {
    m_Display->setVisible(false);
}

TournamentResults::~TournamentResults() = default;

void TournamentResults::initVariablesInternal() {
    HudElement::initVariablesInternal();
    m_ScrollList = getChildElement<TournamentResultsScrollList>();
    // Each heading reads the text keyed by its own name; a key the texts lack
    // leaves the art's own heading rather than showing the key.
    for (const char* name : {"player_header", "rewards_header", "chips_header", "win_loss_header"}) {
        auto header = std::dynamic_pointer_cast<HudText>(getChildElementByName(name));
        const std::string text = managers::LocalizationManager::msg(name);
        if (header && text != name)
            header->setText(text);
    }
}

void TournamentResults::enable(const PoolPtr& pool) {
    // A null pool or the one already held skips the rebuild, yet the panel still becomes visible
    // with what it had.
    if (pool && pool != m_Pool) {
        m_Pool = pool;
        // The binding has to come before createList, which gets its pool from this variable and
        // not as an argument.
        addVariable(rt::Value(std::static_pointer_cast<rt::Object>(m_Pool)), "tournamentPool");
        if (m_ScrollList)
            m_ScrollList->createList();
    }
    m_Display->setVisible(true);
}

void TournamentResults::disable() { m_Display->setVisible(false); }

bool TournamentResults::isEnabled() const { return m_Display->visible(); }

void TournamentResults::cleanupInternal() {
    // enable sets m_Pool and the variable together, so a held pool tells that there is a binding
    // to remove; the test must precede the reset.
    if (m_Pool)
        removeVariable("tournamentPool");
    m_Pool.reset();
    m_ScrollList.reset();
    HudElement::cleanupInternal();
}

} // namespace game::hud

/*
 * Builds a vertical list with one row per player of the bound tournament pool, and takes it down
 * again. setTournament clears the old rows and createList makes the new ones: a clip from the art
 * library, a "player" variable scoped to that clip's name, and an MPTournamentScrollItem made on
 * the clip. m_AllButtons holds the rows in order, and its size places the next one. Layout is held
 * during bulk changes, and cleanup goes through the same resetList.
 */
#include "game/hud/tournaments/MPTournamentScrollCollection.h"

#include "art/ArtLibrary.h"
#include "art/SymbolInstance.h"
#include "game/hud/HudManager.h"
#include "game/hud/tournaments/MPTournamentScrollItem.h"
#include "game/hud/tournaments/TournamentListContent.h"
#include "game/session/Debug.h"
#include "game/tournament/TournamentPlayer.h"
#include "game/tournament/TournamentPool.h"
#include "rt/display/DisplayObject.h"

#include <algorithm>
#include <string>
#include <unordered_set>

namespace game::hud {

RT_DEFINE_CLASS(MPTournamentScrollCollection, "com.vexmoor.game.hud.tournaments", ScrollCollection,
                [](rt::ClassBuilder<MPTournamentScrollCollection>&) {})

MPTournamentScrollCollection::MPTournamentScrollCollection(DisplayPtr display, HudElement* parent)
    : ScrollCollection(std::move(display), parent, kDirectionY, false, true) {}

MPTournamentScrollCollection::~MPTournamentScrollCollection() = default;

void MPTournamentScrollCollection::initBehaviour() {
    tournamentListEmptyContent(childElementBySymbol("MaskParentObjectMC"));
    ScrollCollection::initBehaviour();
}

// createList starts a fresh m_AllButtons without touching the rows of an old one, so resetList has
// to run first or those rows would stay in m_Children.
void MPTournamentScrollCollection::setTournament() {
    resetList();
    createList();
}

void MPTournamentScrollCollection::createList() {
    m_AllButtons.emplace();
    const auto pool = getValue("tournamentPool").as<TournamentPool>();
    // Without a pool the list is present but empty. Returning before the layout hold leaves no
    // hold open.
    if (!pool)
        return;
    // The rows are laid out once, after the last: each add laying out all
    // before it made a pool's list cost the square of its players.
    holdRowLayout();
    // A null player is skipped. A row that can't be made ends the loop by break, not return, so
    // releaseRowLayout still runs.
    for (const auto& player : pool->getPlayers()) {
        if (player && !addCollectionElement(player))
            break;
    }
    releaseRowLayout();
}

std::shared_ptr<rt::DisplayObject>
MPTournamentScrollCollection::addCollectionElement(const std::shared_ptr<TournamentPlayer>& player) {
    if (!m_AllButtons)
        m_AllButtons.emplace();
    std::shared_ptr<rt::DisplayObject> clip = art::ArtLibrary::create(kRowSymbol);
    if (!clip)
        return nullptr;
    // Bound before checkDisplay builds the row, because the row reads "player" while it
    // initialises.
    addVariable(rt::Value(std::static_pointer_cast<rt::Object>(player)), "player", clip->name());
    // With clips 50 high, the third row sits at 2 * (50 + 12) = 124.
    clip->setY(static_cast<double>(m_AllButtons->size()) * (clip->height() + m_YSpacing));
    addScrollableObject(clip);
    HudManager::checkDisplay(clip, this, true);
    // When nothing was made of the clip, the last child is an older one, so its display is
    // compared as well.
    auto row = m_Children.empty() ? nullptr : std::dynamic_pointer_cast<MPTournamentScrollItem>(m_Children.back());
    if (!row || row->getDisplay() != clip) {
        // The art made no row of it: nothing half made stays behind.
        Debug::error(std::string("MPTournamentScrollCollection: ") + kRowSymbol + " makes no row");
        removeVariable("player", clip->name());
        removeScrollableObject(clip);
        return nullptr;
    }
    m_AllButtons->push_back(row);
    return clip;
}

void MPTournamentScrollCollection::removeCollectionElement(const std::shared_ptr<rt::DisplayObject>& clip) {
    if (!clip)
        return;
    removeVariable("player", clip->name());
    const auto element = getChildElementByDisplay(clip.get());
    if (element) {
        element->cleanup();
        std::erase(m_Children, element);
        if (m_AllButtons)
            std::erase_if(*m_AllButtons, [&element](const auto& row) { return row == element; });
    }
    removeScrollableObject(clip);
}

void MPTournamentScrollCollection::resetList() {
    holdRowLayout();
    if (m_AllButtons) {
        // Collects the row pointers so that m_Children is swept once instead of once per row;
        // m_AllButtons still owns the rows meanwhile.
        std::unordered_set<const HudElement*> rows;
        for (const auto& row : *m_AllButtons) {
            removeVariable("player", row->getDisplay()->name());
            row->cleanup();
            rows.insert(row.get());
        }
        std::erase_if(m_Children,
                      [&rows](const std::shared_ptr<HudElement>& child) { return rows.count(child.get()) != 0; });
        m_AllButtons.reset();
    }
    removeAllScrollableObjects();
    releaseRowLayout();
}

void MPTournamentScrollCollection::cleanupInternal() {
    resetList();
    ScrollCollection::cleanupInternal();
}

} // namespace game::hud

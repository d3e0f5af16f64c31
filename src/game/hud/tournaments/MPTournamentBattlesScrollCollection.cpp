/*
 * Builds a scrolling column with one row for each battle of a pool. For each row it creates a
 * clip, binds the battle and the pool under the clip's name, and lets HudManager::checkDisplay
 * turn the clip into a row element that reads those variables. m_AllButtons holds the finished
 * rows and also gives the next row its position. Clip, variables and child entry belong together,
 * so resetList and the failure path take them back together.
 */
#include "game/hud/tournaments/MPTournamentBattlesScrollCollection.h"

#include "art/ArtLibrary.h"
#include "art/SymbolInstance.h"
#include "game/hud/HudManager.h"
#include "game/hud/tournaments/MPTournamentBattlesScrollItem.h"
#include "game/hud/tournaments/TournamentListContent.h"
#include "game/session/Debug.h"
#include "game/tournament/TournamentPool.h"
#include "game/tournament/TournamentPoolBattleRecord.h"
#include "rt/display/DisplayObject.h"

#include <algorithm>
#include <string>

namespace game::hud {

namespace {

constexpr std::string_view kBattleListBattle = "tournamentBattle";
constexpr std::string_view kBattleListPool = "tournamentPool";

} // namespace

RT_DEFINE_CLASS(MPTournamentBattlesScrollCollection, "com.vexmoor.game.hud.tournaments", ScrollCollection,
                [](rt::ClassBuilder<MPTournamentBattlesScrollCollection>&) {})

MPTournamentBattlesScrollCollection::MPTournamentBattlesScrollCollection(DisplayPtr display, HudElement* parent)
    : ScrollCollection(std::move(display), parent, kDirectionY, false, true) {}

MPTournamentBattlesScrollCollection::~MPTournamentBattlesScrollCollection() = default;

void MPTournamentBattlesScrollCollection::initBehaviour() {
    tournamentListEmptyContent(childElementBySymbol("MaskParentObjectMC"));
    ScrollCollection::initBehaviour();
}

void MPTournamentBattlesScrollCollection::setTournament(const std::shared_ptr<TournamentPool>& pool) {
    // The reset has to come first: createList replaces the row vector without cleaning up the rows
    // in it or removing their variables.
    resetList();
    createList(pool);
}

void MPTournamentBattlesScrollCollection::createList(const std::shared_ptr<TournamentPool>& pool) {
    // Made even for a null pool, so rows() then gives an empty list rather than none.
    m_AllButtons.emplace();
    if (!pool)
        return;
    for (const auto& battle : pool->getBattles()) {
        // Null battles are skipped and leave no gap. The first row that cannot be made ends the
        // list.
        if (battle && !addCollectionElement(battle, pool))
            break;
    }
}

std::shared_ptr<rt::DisplayObject>
MPTournamentBattlesScrollCollection::addCollectionElement(const std::shared_ptr<TournamentPoolBattleRecord>& battle,
                                                          const std::shared_ptr<TournamentPool>& pool) {
    if (!m_AllButtons)
        m_AllButtons.emplace();
    std::shared_ptr<rt::DisplayObject> clip = art::ArtLibrary::create(kRowSymbol);
    if (!clip)
        return nullptr;
    const std::string name = clip->name();
    // Both variables must be bound before checkDisplay, since the row looks them up while it is
    // set up. The clip's name keeps them apart from those of the other rows.
    addVariable(battle ? rt::Value(std::static_pointer_cast<rt::Object>(battle)) : rt::Value::null(),
                kBattleListBattle, name);
    addVariable(pool ? rt::Value(std::static_pointer_cast<rt::Object>(pool)) : rt::Value::null(), kBattleListPool,
                name);
    clip->setCacheAsBitmap(true);
    // With a clip 60 high, the third row lands at 2 * (60 + 12) = 144.
    clip->setY(static_cast<double>(m_AllButtons->size()) * (clip->height() + m_YSpacing));
    addScrollableObject(clip);
    HudManager::checkDisplay(clip, this, true);
    // The new row is expected as the last child. Comparing its display with the clip catches the
    // case where nothing was added and the last child is an earlier row.
    auto row =
        m_Children.empty() ? nullptr : std::dynamic_pointer_cast<MPTournamentBattlesScrollItem>(m_Children.back());
    if (!row || row->getDisplay() != clip) {
        // The art made no row of it: nothing half made stays behind.
        Debug::error(std::string("MPTournamentBattlesScrollCollection: ") + kRowSymbol + " makes no row");
        unbindRow(name);
        removeScrollableObject(clip);
        return nullptr;
    }
    m_AllButtons->push_back(row);
    return clip;
}

void MPTournamentBattlesScrollCollection::unbindRow(const std::string& name) {
    removeVariable(kBattleListBattle, name);
    removeVariable(kBattleListPool, name);
}

void MPTournamentBattlesScrollCollection::resetList() {
    if (m_AllButtons) {
        for (const auto& row : *m_AllButtons) {
            // The name is taken before cleanup(), because the variables are keyed by it and the
            // row may no longer have its display afterwards.
            const std::string name = row->getDisplay() ? row->getDisplay()->name() : std::string();
            row->cleanup();
            unbindRow(name);
            // The row is also dropped from the children, so the collection keeps no reference to a
            // cleaned-up element.
            std::erase(m_Children, std::static_pointer_cast<HudElement>(row));
        }
        m_AllButtons.reset();
    }
    // Runs without a list too, so clips added in any other way are removed as well.
    removeAllScrollableObjects();
}

void MPTournamentBattlesScrollCollection::cleanupInternal() {
    resetList();
    ScrollCollection::cleanupInternal();
}

} // namespace game::hud

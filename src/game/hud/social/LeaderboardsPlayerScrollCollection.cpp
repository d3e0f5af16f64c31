/*
 * Fills a scrolling list with ranked player rows, using the manager's list for the current sort.
 * Changing the sort, refreshing and the life cycle hooks all end in setupList, which either
 * rebuilds the rows or rebinds the existing ones and appends the rest. Each row finds its data
 * through variables stored under its clip's name, so those are removed while the clip is still in
 * m_AllScrollObjects. Both sorts share one row symbol, which is what allows clips to be reused
 * across a sort change.
 */
#include "game/hud/social/LeaderboardsPlayerScrollCollection.h"

#include "art/ArtLibrary.h"
#include "art/SymbolInstance.h"
#include "game/hud/HudManager.h"
#include "game/hud/PlayerInfoBinding.h"
#include "game/hud/social/LeaderboardPlayerObject.h"
#include "game/hud/tournaments/TournamentListContent.h"
#include "game/session/Debug.h"
#include "managers/social/LeaderboardManager.h"
#include "rt/display/DisplayObject.h"

#include <cmath>
#include <string>

namespace game::hud {

RT_DEFINE_CLASS(LeaderboardsPlayerScrollCollection, "com.vexmoor.game.hud.social", ScrollCollection,
                [](rt::ClassBuilder<LeaderboardsPlayerScrollCollection>&) {})

LeaderboardsPlayerScrollCollection::LeaderboardsPlayerScrollCollection(DisplayPtr display, HudElement* parent)
    : ScrollCollection(std::move(display), parent, kDirectionY, false, true) {}

LeaderboardsPlayerScrollCollection::~LeaderboardsPlayerScrollCollection() = default;

// The content is emptied before the base call, and rows are built here only for a list without a
// parent; one with a parent got them in initVariablesInternal.
void LeaderboardsPlayerScrollCollection::initBehaviour() {
    // The content container holds the rows only, so the scroll range is theirs.
    tournamentListEmptyContent(childElementBySymbol("MaskParentObjectMC"));
    ScrollCollection::initBehaviour();
    // A root list's life cycle ran before its content container was known.
    if (!m_Parent)
        setupList();
}

// Without a content container the setupList call does nothing, but "info" is bound all the same.
void LeaderboardsPlayerScrollCollection::initVariablesInternal() {
    setupList();
    addVariable(rt::Value(m_LeaderboardState), "info");
    ScrollCollection::initVariablesInternal();
}

void LeaderboardsPlayerScrollCollection::setNewList(int32_t state) {
    if (state == m_LeaderboardState)
        return;
    // The state and "info" change before the rebuild, since setupList picks its list by the state.
    // The old bindings go next, so a clip that is kept starts without the previous sort's player.
    m_LeaderboardState = state;
    addVariable(rt::Value(m_LeaderboardState), "info");
    cleanupPlayersInfo();
    setupList();
}

void LeaderboardsPlayerScrollCollection::refreshList() {
    cleanupPlayersInfo();
    setupList();
}

void LeaderboardsPlayerScrollCollection::cleanupPlayersInfo() {
    for (const auto& clip : m_AllScrollObjects) {
        removeVariable("friend", clip->name());
        removeVariable("index", clip->name());
    }
}

// A clip whose element is missing or of another type is left out, so the result can be shorter
// than m_AllScrollObjects.
std::vector<std::shared_ptr<LeaderboardPlayerObject>> LeaderboardsPlayerScrollCollection::rows() const {
    std::vector<std::shared_ptr<LeaderboardPlayerObject>> rows;
    for (const auto& clip : m_AllScrollObjects)
        if (auto row = std::dynamic_pointer_cast<LeaderboardPlayerObject>(getChildElementByDisplay(clip.get())))
            rows.push_back(std::move(row));
    return rows;
}

void LeaderboardsPlayerScrollCollection::setupList() {
    using managers::LeaderboardManager;
    // Any state other than the two sorts reads this empty list: its size 0 is never above the row
    // count, so all rows are removed and none are built.
    static const std::vector<LeaderboardManager::InfoPtr> kNone;
    const std::vector<LeaderboardManager::InfoPtr>& players =
        m_LeaderboardState == kPlayerLeaderboardStateMedals        ? LeaderboardManager::getTopPlayersByMedals()
        : m_LeaderboardState == kPlayerLeaderboardStateLunarJacked ? LeaderboardManager::getTopPlayersByLunarJacked()
                                                                   : kNone;
    // Rows live in the content container: none before it is known.
    if (!getDragObjectAsContainer())
        return;
    // Counted only past the container check, so a call that returned early does not show up in
    // setupCount().
    ++m_SetupCount;
    // The same or a smaller count is built anew; a larger one keeps the rows it has.
    if (players.size() <= m_AllScrollObjects.size()) {
        // Needed although setNewList and refreshList have already done it, because
        // initVariablesInternal and initBehaviour call setupList directly.
        cleanupPlayersInfo();
        while (!m_AllScrollObjects.empty()) {
            // A copy of the pointer, not a reference into the vector, because the removal erases
            // that entry. The loop relies on the base shrinking m_AllScrollObjects each time.
            const auto clip = m_AllScrollObjects.back();
            removeScrollableObject(clip);
        }
    }
    const double offset = std::isfinite(m_ScrollObjectRelativePosition) ? m_ScrollObjectRelativePosition : 0;
    for (size_t i = 0; i < players.size(); ++i) {
        const rt::Value rank(static_cast<double>(i + 1));
        // True only for rows kept from before: with 20 rows and 25 players, indices 0 to 19 are
        // rebound under their old clip names and 20 to 24 get new clips. In a full rebuild the row
        // count equals i at this point, so every index goes on to create a clip.
        if (i < m_AllScrollObjects.size()) {
            const std::string name = m_AllScrollObjects[i]->name();
            addVariable(PlayerInfoBinding::of(players[i]), "friend", name);
            addVariable(rank, "index", name);
            continue;
        }
        std::shared_ptr<rt::DisplayObject> clip = art::ArtLibrary::create(kRowSymbol);
        if (!clip) {
            Debug::error(std::string("LeaderboardsPlayerScrollCollection: no art ") + kRowSymbol);
            // Each further row would need the same art, so the loop stops; the rows made so far
            // stay and updateDisplay still runs.
            break;
        }
        addVariable(PlayerInfoBinding::of(players[i]), "friend", clip->name());
        addVariable(rank, "index", clip->name());
        clip->setX(0);
        // Row distance is the clip's height plus m_YSpacing: at offset 0 and height 80, the third
        // row (i = 2) sits at 2 * (80 + 10) = 180.
        clip->setY(offset + static_cast<double>(i) * (clip->height() + m_YSpacing));
        addScrollableObject(clip);
        clip->setCacheAsBitmap(true);
        HudManager::checkDisplay(clip, this, true);
    }
    updateDisplay();
}

// Drops the element along with its clip. The lookup goes by the clip, so it comes before the base
// removal.
void LeaderboardsPlayerScrollCollection::removeScrollableObject(const std::shared_ptr<rt::DisplayObject>& item) {
    if (const auto row = getChildElementByDisplay(item.get())) {
        row->cleanup();
        std::erase(m_Children, row);
    }
    ScrollCollection::removeScrollableObject(item);
}

// Adds 30 below the end the base computed, so the list scrolls a little past its last row.
void LeaderboardsPlayerScrollCollection::setFinalObjects() {
    ScrollCollection::setFinalObjects();
    m_FinalObjectPosition.y += kScrollEndExtra;
}

// The names are read from the clips, so the bindings are removed before
// removeAllScrollableObjects.
void LeaderboardsPlayerScrollCollection::cleanupInternal() {
    removeVariable("info");
    cleanupPlayersInfo();
    removeAllScrollableObjects();
    ScrollCollection::cleanupInternal();
}

} // namespace game::hud

/*
 * Builds and rebuilds the scrolling rows of ranked alliances, or of challenge pairs, from the
 * manager's static lists. The setters and the life cycle hooks lead into setupList, which copies
 * the list for the current state, drops or keeps rows, binds data under each clip's name and lets
 * checkDisplay handle the new clips. Bindings are keyed by clip name, so they have to be removed
 * while the clip is still in m_AllScrollObjects. Clips and row elements are held separately, in
 * m_AllScrollObjects and m_Children, and removeScrollableObject keeps the two in step.
 */
#include "game/hud/social/LeaderboardsAllianceScrollCollection.h"

#include "art/ArtLibrary.h"
#include "art/SymbolInstance.h"
#include "game/hud/HudCreationManager.h"
#include "game/hud/HudManager.h"
#include "game/hud/social/LeaderboardAllianceBinding.h"
#include "game/hud/social/LeaderboardAllianceObject.h"
#include "game/hud/tournaments/TournamentListContent.h"
#include "game/session/Debug.h"
#include "managers/social/LeaderboardManager.h"
#include "managers/social/vo/LeaderboardAllianceVO.h"
#include "rt/display/DisplayObject.h"
#include "rt/display/DisplayObjectContainer.h"
#include "rt/events/Event.h"

#include <cmath>
#include <string>
#include <unordered_set>

namespace game::hud {

RT_DEFINE_CLASS(LeaderboardsAllianceScrollCollection, "com.vexmoor.game.hud.social", ScrollCollection,
                [](rt::ClassBuilder<LeaderboardsAllianceScrollCollection>&) {})

LeaderboardsAllianceScrollCollection::LeaderboardsAllianceScrollCollection(DisplayPtr display, HudElement* parent)
    : ScrollCollection(std::move(display), parent, kDirectionY, false, true) {}

LeaderboardsAllianceScrollCollection::~LeaderboardsAllianceScrollCollection() = default;

// The content is emptied before the base sets up its behaviour. A list with a parent gets its rows
// from initVariablesInternal instead, so only the root case builds here.
void LeaderboardsAllianceScrollCollection::initBehaviour() {
    // The content container holds the rows only, so the scroll range is theirs.
    tournamentListEmptyContent(childElementBySymbol("MaskParentObjectMC"));
    ScrollCollection::initBehaviour();
    // A root list's life cycle ran before its content container was known.
    if (!m_Parent)
        setupList();
}

// For a root list this setupList call returns early, because the content container is not known
// yet; initBehaviour repeats it later.
void LeaderboardsAllianceScrollCollection::initVariablesInternal() {
    setupList();
    addVariable(rt::Value(m_LeaderboardState), "info");
    ScrollCollection::initVariablesInternal();
}

void LeaderboardsAllianceScrollCollection::setNewList(int32_t state) {
    if (state == m_LeaderboardState)
        return;
    // Pair rows use another symbol than ranked rows, so neither kind may be rebound as the other.
    // With 5 pair rows shown and 50 medal entries to come, the size test alone (50 > 5) would keep
    // the five pair clips as ranks 1 to 5. Both the old and the new state are tested, so this must
    // run before m_LeaderboardState is overwritten.
    m_HardWipe = state == kPlayerLeaderboardStateChallengeStatus ||
                 m_LeaderboardState == kPlayerLeaderboardStateChallengeStatus;
    m_LeaderboardState = state;
    // Bound again before the rebuild, so that "info" already holds the new state when rows are
    // made.
    addVariable(rt::Value(m_LeaderboardState), "info");
    cleanupAlliances();
    setupList();
}

void LeaderboardsAllianceScrollCollection::refreshList() {
    cleanupAlliances();
    setupList();
}

// Takes the bindings away but leaves the clips in place. All three names are removed for each
// clip, although a ranked row never had "allianceTwo" and a pair row never had "index".
void LeaderboardsAllianceScrollCollection::cleanupAlliances() {
    for (const auto& clip : m_AllScrollObjects) {
        removeVariable("index", clip->name());
        removeVariable("alliance", clip->name());
        removeVariable("allianceTwo", clip->name());
    }
}

std::vector<std::shared_ptr<HudElement>> LeaderboardsAllianceScrollCollection::rows() const {
    std::vector<std::shared_ptr<HudElement>> rows;
    for (const auto& clip : m_AllScrollObjects)
        if (auto row = getChildElementByDisplay(clip.get()))
            rows.push_back(std::move(row));
    return rows;
}

// Bindings go first, since their names come from clips that the loop then removes. The loop ends
// only because the base removal takes the clip out of m_AllScrollObjects. The local copy of the
// pointer keeps the clip alive while its vector entry disappears.
void LeaderboardsAllianceScrollCollection::removeAllRows() {
    cleanupAlliances();
    while (!m_AllScrollObjects.empty()) {
        const auto clip = m_AllScrollObjects.back();
        removeScrollableObject(clip);
    }
}

std::shared_ptr<rt::DisplayObject> LeaderboardsAllianceScrollCollection::placeRow(const char* symbol, size_t k) {
    std::shared_ptr<rt::DisplayObject> clip = art::ArtLibrary::create(symbol);
    if (!clip) {
        Debug::error(std::string("LeaderboardsAllianceScrollCollection: no art ") + symbol);
        return nullptr;
    }
    // A position that is NaN or infinite counts as 0, otherwise it would spread into the y of
    // every row. With offset 0 and a clip 90 high, k = 2 gives y = 2 * (90 + 10) = 200.
    const double offset = std::isfinite(m_ScrollObjectRelativePosition) ? m_ScrollObjectRelativePosition : 0;
    clip->setX(0);
    clip->setY(offset + static_cast<double>(k) * (clip->height() + m_YSpacing));
    return clip;
}

void LeaderboardsAllianceScrollCollection::setupList() {
    using managers::LeaderboardManager;
    // Rows live in the content container: none before it is known.
    if (!getDragObjectAsContainer())
        return;
    // The vector is copied, so a later change of the manager's list shows up only at the next
    // setupList.
    switch (m_LeaderboardState) {
    case kPlayerLeaderboardStateMedals: m_allianceList = LeaderboardManager::s_TopAlliancesMedals; break;
    case kPlayerLeaderboardStateOccupation: m_allianceList = LeaderboardManager::s_TopAlliancesOccupation; break;
    case kPlayerLeaderboardStateChallengeStatus: m_allianceList = LeaderboardManager::s_TopAlliancesChallenges; break;
    default: m_allianceList.clear(); return;
    }
    const size_t n = m_allianceList.size();
    // A longer list keeps its rows: with 10 rows and 12 entries, indices 0 to 9 are rebound and 10
    // and 11 get new clips. An empty list always lands here too, as 0 is never above the row
    // count.
    if (n <= m_AllScrollObjects.size() || m_HardWipe)
        removeAllRows();
    if (n < 1) {
        updateDisplay();
        return;
    }
    const bool pairs = m_LeaderboardState == kPlayerLeaderboardStateChallengeStatus;
    // Ids shown in this build: an alliance and its opponent make one row.
    std::unordered_set<int32_t> shown;
    size_t r = 0;
    for (size_t i = 0; i < n; ++i) {
        const AlliancePtr& entry = m_allianceList[i];
        if (!entry)
            continue;
        // The rank follows the list index, so a null entry uses up its number: with a null at
        // index 2 the ranks run 1, 2, 4, and the row's slot stays empty as well.
        const rt::Value rank(static_cast<double>(i + 1));
        if (i < m_AllScrollObjects.size() && !pairs) {
            const std::string name = m_AllScrollObjects[i]->name();
            addVariable(LeaderboardAllianceBinding::of(entry), "alliance", name);
            addVariable(rank, "index", name);
            continue;
        }
        if (pairs) {
            // With the entries A (against B), C (against D), B, D, rows are made for A and C,
            // while B and D are skipped because their ids went in as opponents. The row counter r,
            // not i, sets the position, so skipped entries leave no gap.
            if (shown.contains(entry->m_Id))
                continue;
            const auto clip = placeRow(kChallengeRowSymbol, r);
            if (!clip)
                break;
            addVariable(LeaderboardAllianceBinding::of(entry), "alliance", clip->name());
            shown.insert(entry->m_Id);
            // A reply may name no opponent: the row shows the one side.
            if (const auto& opponent = entry->m_OpposingAlliance) {
                addVariable(LeaderboardAllianceBinding::of(opponent), "allianceTwo", clip->name());
                shown.insert(opponent->m_Id);
            }
            ++r;
            addScrollableObject(clip);
            HudManager::checkDisplay(clip, this, true);
            if (!entry->m_OpposingAlliance) {
                // No empty half beside the one side.
                const auto* halves = dynamic_cast<rt::DisplayObjectContainer*>(clip.get());
                if (const auto right = halves ? halves->getChildByName(kChallengeRowRightHalf) : nullptr)
                    right->setVisible(false);
            }
            continue;
        }
        const auto clip = placeRow(kRowSymbol, i);
        if (!clip)
            break;
        addVariable(rank, "index", clip->name());
        addVariable(LeaderboardAllianceBinding::of(entry), "alliance", clip->name());
        addScrollableObject(clip);
        HudManager::checkDisplay(clip, this, true);
    }
    updateDisplay();
}

// The element is looked up by its clip, cleaned up and taken from m_Children before the base lets
// go of the clip.
void LeaderboardsAllianceScrollCollection::removeScrollableObject(const std::shared_ptr<rt::DisplayObject>& item) {
    if (const auto row = getChildElementByDisplay(item.get())) {
        row->cleanup();
        std::erase(m_Children, row);
    }
    ScrollCollection::removeScrollableObject(item);
}

// Only clips of kRowSymbol inside this list's own content open a dialog; a tapped pair row has
// another symbol and goes straight to the base handling, which runs in every case.
void LeaderboardsAllianceScrollCollection::onClick(rt::Event& event) {
    auto* target = dynamic_cast<rt::DisplayObject*>(event.target());
    const auto content = childElementBySymbol("MaskParentObjectMC");
    const auto* container = content ? content->getDisplayAsContainer() : nullptr;
    if (target && container && art::isSymbol(target, kRowSymbol) && container->contains(target)) {
        // The tapped row's own alliance: its place among the container's children may name another.
        const auto row = std::dynamic_pointer_cast<LeaderboardAllianceObject>(getChildElementByDisplay(target));
        if (const auto alliance = row ? row->alliance() : nullptr)
            HudCreationManager::allianceDialog(alliance->m_Id);
    }
    ScrollCollection::onClick(event);
}

// The extra 30 is added to the end position the base has just set, so the base call has to come
// first: an end of 500 becomes 530.
void LeaderboardsAllianceScrollCollection::setFinalObjects() {
    ScrollCollection::setFinalObjects();
    m_FinalObjectPosition.y += kScrollEndExtra;
}

// Bindings are removed before the clips, because cleanupAlliances reads the names from
// m_AllScrollObjects.
void LeaderboardsAllianceScrollCollection::cleanupInternal() {
    removeVariable("info");
    cleanupAlliances();
    removeAllScrollableObjects();
    m_allianceList.clear();
    ScrollCollection::cleanupInternal();
}

} // namespace game::hud

/*
 * Builds the scrolling list of ranked players for the local player's side of a finished challenge.
 * Initialisation empties the list, filters and sorts the players of the bound "challenge" value,
 * and turns their points into ranks. It then creates one art clip per player, with the player and
 * rank bound under the clip's name before the row element is made from it. Removal undoes the same
 * steps and puts the scroll position back to its start, so a rebuild begins clean. Each row
 * element abbreviates its reward texts when constructed and hides zero rewards when its display
 * updates.
 */
#include "game/hud/challenge/ChallengeResultsScrollCollection.h"

#include "art/ArtLibrary.h"
#include "art/SymbolInstance.h"
#include "game/hud/HudManager.h"
#include "game/hud/challenge/ChallengeResultsDialogs.h"
#include "game/hud/challenge/CurrentChallengeScrollCollection.h"
#include "game/hud/common/HudText.h"
#include "managers/alliance/AllianceManager.h"
#include "managers/challenge/ChallengePlayerStateValue.h"
#include "managers/challenge/ChallengeStateValue.h"
#include "managers/challenge/vo/ChallengePlayerStateVO.h"
#include "managers/challenge/vo/ChallengeStateVO.h"
#include "rt/app/Log.h"
#include "rt/display/DisplayObject.h"
#include "rt/display/DisplayObjectContainer.h"

#include <algorithm>
#include <limits>
#include <string>
#include <tuple>

namespace game::hud {

RT_DEFINE_CLASS(ChallengeResultsScrollCollection, "com.vexmoor.game.hud.common", ScrollCollection,
                [](rt::ClassBuilder<ChallengeResultsScrollCollection>&) {})
RT_DEFINE_CLASS(ChallengeResultsScrollItem, "com.vexmoor.game.hud.common", HudElement,
                [](rt::ClassBuilder<ChallengeResultsScrollItem>&) {})

namespace {

constexpr const char* kLog = "ChallengeResultsScrollCollection";
// This name and the next one look up child elements in both constructed and updateDisplayInternal,
// so they have to match the names used in the art.
constexpr const char* kStarGemsText = "challengePlayer$getRewardStargems";
constexpr const char* kLunarText = "challengePlayer$getRewardLunar";

} // namespace

ChallengeResultsScrollCollection::ChallengeResultsScrollCollection(DisplayPtr display, HudElement* parent)
    : ScrollCollection(std::move(display), parent, kDirectionY, false, true) {}

ChallengeResultsScrollCollection::~ChallengeResultsScrollCollection() = default;

// Expects points in descending order. For {50, 30, 30, 10} the second 30 is not below the last
// score and keeps rank 2, while 10 at index 3 takes rank 4, giving 1, 2, 2, 4.
std::vector<int32_t> ChallengeResultsScrollCollection::rankRows(const std::vector<int32_t>& points) {
    std::vector<int32_t> ranks;
    ranks.reserve(points.size());
    int32_t shown = 0;
    int32_t last = std::numeric_limits<int32_t>::max();
    // The test for i == 0 gives the first row rank 1 even if its score equals the int32_t maximum
    // that last starts from.
    for (size_t i = 0; i < points.size(); ++i) {
        // A tie keeps the rank of the first of its group; the next lower score skips the tied places.
        if (i == 0 || points[i] < last) {
            last = points[i];
            shown = static_cast<int32_t>(std::min<size_t>(i + 1, std::numeric_limits<int32_t>::max()));
        }
        ranks.push_back(shown);
    }
    return ranks;
}

std::vector<ChallengeResultsScrollCollection::PlayerPtr>
ChallengeResultsScrollCollection::rankedPlayers(const std::vector<PlayerPtr>& players, int32_t allianceId,
                                                std::vector<int32_t>* points) {
    // Points are worked out once per player, then ordered as compareByRanking orders them.
    struct Keyed {
        int32_t points;
        int32_t defenders;
        PlayerPtr player;
    };
    std::vector<Keyed> keyed;
    keyed.reserve(players.size());
    for (const auto& player : players) {
        // Null entries and players of the other alliance are dropped here; players with zero or
        // negative points are dropped below.
        if (!player || player->m_AllianceId != allianceId)
            continue;
        const int32_t points = player->getPoints();
        if (points > 0)
            keyed.push_back({points, player->getDefendingBeastCount(), player});
    }
    std::sort(keyed.begin(), keyed.end(), [](const Keyed& a, const Keyed& b) {
        // Higher points come first, then more defenders, then the lower player id, which gives
        // tied players a fixed order although std::sort is not stable. Widening to 64 bits before
        // negating keeps the lowest int32_t value from overflowing.
        return std::make_tuple(-static_cast<int64_t>(a.points), -static_cast<int64_t>(a.defenders), a.player->m_PlayerId) <
               std::make_tuple(-static_cast<int64_t>(b.points), -static_cast<int64_t>(b.defenders), b.player->m_PlayerId);
    });
    std::vector<PlayerPtr> ranked;
    ranked.reserve(keyed.size());
    // The caller's vector is replaced, not appended to, so its index i matches index i of the
    // returned players.
    if (points) {
        points->clear();
        points->reserve(keyed.size());
    }
    for (auto& entry : keyed) {
        ranked.push_back(std::move(entry.player));
        if (points)
            points->push_back(entry.points);
    }
    return ranked;
}

void ChallengeResultsScrollCollection::initVariablesInternal() {
    // The rows are built before the base class initialises its variables.
    rebuildCollection();
    ScrollCollection::initVariablesInternal();
}

void ChallengeResultsScrollCollection::rebuildCollection() {
    removeCollectionElements();
    addCollectionElements();
}

void ChallengeResultsScrollCollection::addCollectionElements() {
    // With no challenge or no player states the list stays empty, as rebuildCollection has already
    // removed the old rows.
    const auto state = managers::ChallengeStateValue::unwrap(getValue("challenge"));
    if (!state || state->m_ChallengePlayerStates.empty())
        return;
    const int32_t allianceId = dialog::ChallengeResultsAllianceDialog::sideOf(*state);
    std::vector<PlayerPtr> all;
    all.reserve(state->m_ChallengePlayerStates.size());
    for (const auto& [id, player] : state->m_ChallengePlayerStates)
        all.push_back(player);
    std::vector<int32_t> points;
    // m_PlayerList, points and ranks run in parallel from here on: index i is the same player in
    // all three.
    m_PlayerList = rankedPlayers(all, allianceId, &points);
    const std::vector<int32_t> ranks = rankRows(points);
    for (size_t i = 0; i < m_PlayerList.size(); ++i) {
        const std::shared_ptr<rt::DisplayObject> clip = art::ArtLibrary::create(kRowSymbol);
        if (!clip) {
            rt::Log::error(kLog, std::string(kRowSymbol) + " is not in the art");
            break;
        }
        // The clip's name is the key that ties both variables to this one row, and
        // removeCollectionElements uses it again to unbind them.
        const std::string name = clip->name();
        addVariable(rt::Value(std::make_shared<ChallengeStandingsRank>(ranks[i])), "index", name);
        addVariable(managers::ChallengePlayerStateValue::wrap(m_PlayerList[i]), "challengePlayer", name);
        clip->setX(s_XBuffer);
        // Rows are spaced by clip height plus the gap: at a height of 40 they sit at 0, 52 and
        // 104.
        clip->setY(static_cast<double>(i) * (clip->height() + s_YSpacing));
        clip->setCacheAsBitmap(true);
        addScrollableObject(clip);
        HudManager::checkDisplay(clip, this, true);
        // The new row is expected as the last child. Comparing its display with the clip tells a
        // fresh row from an older child, and on a mismatch the bindings and the clip are taken out
        // again.
        const auto row = m_Children.empty() ? nullptr : m_Children.back();
        if (!row || row->getDisplay() != clip) {
            removeVariable("index", name);
            removeVariable("challengePlayer", name);
            removeScrollableObject(clip);
            rt::Log::error(kLog, std::string(kRowSymbol) + " makes no row");
            // Rows already built stay and the display is still updated, so m_Rows can end up
            // shorter than m_PlayerList.
            break;
        }
        m_Rows.push_back(row);
    }
    updateDisplay();
}

void ChallengeResultsScrollCollection::removeCollectionElements() {
    if (m_DragObject)
        m_DragObject->setY(m_InitialObjectPosition.y);
    // Iterating over a copy keeps the loop valid even if m_Rows changes while a row is being
    // cleaned up.
    const std::vector<std::shared_ptr<HudElement>> rows = m_Rows;
    for (const auto& row : rows) {
        // Holding the clip here keeps it alive past the row's cleanup, because
        // removeScrollableObject still needs it.
        const std::shared_ptr<rt::DisplayObject> clip = row->getDisplay();
        removeVariable("index", clip->name());
        removeVariable("challengePlayer", clip->name());
        row->cleanup();
        std::erase(m_Children, row);
        removeScrollableObject(clip);
    }
    m_Rows.clear();
    // The stored scroll position is reset along with the drag object's y above, so the two agree
    // when new rows are added.
    m_ScrollObjectRelativePosition = m_InitialObjectPosition.y;
    m_PlayerList.clear();
}

void ChallengeResultsScrollCollection::setFinalObjects() {
    ScrollCollection::setFinalObjects();
    // The limit is the content that overhangs the mask plus 30, and not below 0. Content of 500
    // behind a mask of 300 scrolls 230; content of 200 gives -70 and becomes 0.
    if (m_DragObject && m_MaskObject)
        m_FinalObjectPosition.y = std::max(0.0, m_DragObject->height() - m_MaskObject->height() + kEndExtra);
}

void ChallengeResultsScrollCollection::cleanupInternal() {
    // Removing rows works through m_DragObject and m_Children, so it comes before the base class's
    // own cleanup.
    removeCollectionElements();
    ScrollCollection::cleanupInternal();
}

// ---- a row ---------------------------------------------------------------------------------------

ChallengeResultsScrollItem::ChallengeResultsScrollItem(DisplayPtr display, HudElement* parent)
    : HudElement(std::move(display), parent) {}

ChallengeResultsScrollItem::~ChallengeResultsScrollItem() = default;

void ChallengeResultsScrollItem::constructed() {
    HudElement::constructed();
    for (const char* name : {kStarGemsText, kLunarText}) {
        // A text that is absent from the art, or is not a HudText, is skipped.
        if (const auto text = std::dynamic_pointer_cast<HudText>(getChildElementByName(name)))
            text->setAbbrieviatedText(HudText::kAbbreiviationValueTenThousand);
    }
}

void ChallengeResultsScrollItem::updateDisplayInternal() {
    if (const auto player = managers::ChallengePlayerStateValue::unwrap(getValue("challengePlayer"))) {
        // The icon is a plain display object found through the container, while the text is a HUD
        // element, hence the two lookups. Either may be missing.
        const auto hideWhenZero = [this](int32_t reward, const char* icon, const char* text) {
            if (reward != 0)
                return;
            if (auto* container = getDisplayAsContainer()) {
                if (const auto clip = container->getChildByName(icon))
                    clip->setVisible(false);
            }
            if (const auto element = getChildElementByName(text))
                element->getDisplay()->setVisible(false);
        };
        hideWhenZero(player->getRewardStargems(), "gem", kStarGemsText);
        hideWhenZero(player->getRewardLunar(), "coin", kLunarText);
    }
    HudElement::updateDisplayInternal();
}

} // namespace game::hud

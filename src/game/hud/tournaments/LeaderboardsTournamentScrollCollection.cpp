/*
 * Fills a vertical list with the leading players of one rarity and reuses its rows from one fill
 * to the next. setState, refreshList and the first set-up all go through setupList, which takes
 * the rarity's ids from LeaderboardManager, turns them into players through MPTournamentManager
 * and binds an "info" to the display name of each row it fills. m_Rows keeps the rows from top to
 * bottom, and clearList takes them off the end, so the rows that remain have no gaps.
 */
#include "game/hud/tournaments/LeaderboardsTournamentScrollCollection.h"

#include "art/ArtLibrary.h"
#include "art/SymbolInstance.h"
#include "game/hud/HudManager.h"
#include "game/hud/tournaments/LeaderboardTournamentObject.h"
#include "game/hud/tournaments/TournamentListContent.h"
#include "game/session/Debug.h"
#include "game/tournament/MPTournamentManager.h"
#include "game/tournament/TournamentPlayer.h"
#include "managers/social/LeaderboardManager.h"
#include "rt/display/DisplayObject.h"
#include "rt/lang/Array.h"
#include "rt/lang/Object.h"

#include <string>

namespace game::hud {

RT_DEFINE_CLASS(LeaderboardsTournamentScrollCollection, "com.vexmoor.game.hud.tournaments", ScrollCollection,
                [](rt::ClassBuilder<LeaderboardsTournamentScrollCollection>&) {})

namespace {

// The leaderboard's id list of a rarity state; null outside 1 to 6 or without a list.
const std::optional<std::vector<int32_t>>* leaderboardIdsOfState(int32_t state) {
    using managers::LeaderboardManager;
    switch (state) {
    case 1: return &LeaderboardManager::s_TopCommonPlayers;
    case 2: return &LeaderboardManager::s_TopUncommonPlayers;
    case 3: return &LeaderboardManager::s_TopRarePlayers;
    case 4: return &LeaderboardManager::s_TopElitePlayers;
    case 5: return &LeaderboardManager::s_TopEpicPlayers;
    case 6: return &LeaderboardManager::s_TopLegendaryPlayers;
    default: return nullptr;
    }
}

// A player without a count for the rarity shows 0.
int32_t leaderboardMedalsOf(const TournamentPlayer& player, int32_t state) {
    // The medals are indexed by the state itself, so state 3 needs an array of at least four
    // entries; with three, 3 >= 3 gives 0. The test for a negative state comes before the casts to
    // unsigned.
    if (!player.m_TournamentMedals || state < 0 || static_cast<uint32_t>(state) >= player.m_TournamentMedals->length())
        return 0;
    const rt::Value medals = player.m_TournamentMedals->at(static_cast<uint32_t>(state));
    return medals.isNullish() ? 0 : medals.toInt32();
}

} // namespace

LeaderboardsTournamentScrollCollection::LeaderboardsTournamentScrollCollection(DisplayPtr display,
                                                                               HudElement* parent)
    : ScrollCollection(std::move(display), parent, kDirectionY, false, true) {}

LeaderboardsTournamentScrollCollection::~LeaderboardsTournamentScrollCollection() = default;

void LeaderboardsTournamentScrollCollection::initBehaviour() {
    tournamentListEmptyContent(childElementBySymbol("MaskParentObjectMC"));
    ScrollCollection::initBehaviour();
}

void LeaderboardsTournamentScrollCollection::initVariablesInternal() {
    setupList();
    ScrollCollection::initVariablesInternal();
}

// The state is not checked here. One outside 1 to 6 has no ids, so a list shown before becomes
// empty.
void LeaderboardsTournamentScrollCollection::setState(int32_t state) {
    m_LeaderboardState = state;
    setupList();
}

void LeaderboardsTournamentScrollCollection::refreshList() {
    setupList();
}

void LeaderboardsTournamentScrollCollection::setupList() {
    ++m_SetupCount;
    const auto* ids = leaderboardIdsOfState(m_LeaderboardState);
    std::optional<std::vector<PlayerPtr>> players;
    if (ids && *ids)
        players = MPTournamentManager::getTournamentPlayers(**ids);
    // Before any list has come there is nothing to replace, and the display is left alone. Once
    // one has been shown, missing players count as an empty list, so the former rarity's rows do
    // not linger.
    if (!players && !m_CurrentList)
        return;
    if (!players)
        players.emplace();
    // Surplus rows go first. With 10 rows and 7 players the delta is -3 and three rows are
    // removed; with 7 rows and 10 players it is +3, which removes none. Signed arithmetic matters,
    // since 7 - 10 in size_t would wrap round.
    const auto shown = static_cast<int64_t>(m_Rows.size());
    m_CurrentList = std::move(players);
    clearList(static_cast<int32_t>(static_cast<int64_t>(m_CurrentList->size()) - shown));

    // c counts filled rows, not places in the list. For the players A, null, B it ends at 2, B is
    // shown with index 2, and a third row left from before is removed after the loop.
    size_t c = 0;
    for (const PlayerPtr& player : *m_CurrentList) {
        if (!player)
            continue;
        std::shared_ptr<LeaderboardTournamentObject> row;
        std::string name;
        if (c < m_Rows.size()) {
            row = m_Rows[c];
            name = row->getDisplay()->name();
        } else {
            // Without art the loop stops, and the rows made so far stay and are still displayed.
            std::shared_ptr<rt::DisplayObject> clip = art::ArtLibrary::create(kRowSymbol);
            if (!clip)
                break;
            name = clip->name();
            // Rows are stacked by number: with a clip height of 40 and a spacing of 5, the third
            // row (c = 2) lies at y 90.
            clip->setY(static_cast<double>(c) * (clip->height() + m_YSpacing));
            addScrollableObject(clip);
            HudManager::checkDisplay(clip, this, true);
            // The new element is expected as the last child. Comparing its display with the clip
            // below keeps an older child from being taken for it when no element was made.
            row = m_Children.empty() ? nullptr
                                     : std::dynamic_pointer_cast<LeaderboardTournamentObject>(m_Children.back());
            if (!row || row->getDisplay() != clip) {
                // The art made no row of it: nothing half made stays behind.
                Debug::error("LeaderboardsTournamentScrollCollection: " + std::string(kRowSymbol) +
                             " makes no row");
                removeScrollableObject(clip);
                break;
            }
            m_Rows.push_back(row);
        }
        const int32_t medals = leaderboardMedalsOf(*player, m_LeaderboardState);
        auto info = rt::Object::create();
        info->set("index", rt::Value(static_cast<double>(c + 1)));
        info->set("id", rt::Value(player->m_PlayerId));
        info->set("playerName", rt::Value(player->m_PlayerName));
        info->set("medals", rt::Value(medals));
        info->set("icon", rt::Value(player->getIconFilename()));
        info->set("allianceName", rt::Value(player->m_AllianceName));
        info->set("cup", rt::Value(MPTournamentManager::getCup(medals)));
        info->set("title", rt::Value(player->m_PlayerTitle));
        // The clip's name ties the info to its row; clearList and cleanupInternal remove it by
        // that same name.
        addVariable(rt::Value(info), "info", name);
        ++c;
    }
    // Null entries of the server's list take no row.
    clearList(static_cast<int32_t>(static_cast<int64_t>(c) - static_cast<int64_t>(m_Rows.size())));
    updateDisplay();
}

void LeaderboardsTournamentScrollCollection::clearList(int32_t delta) {
    // A negative delta is the number of rows to remove, and zero or a positive one does nothing.
    // The loop also ends when the rows run out.
    for (; delta < 0 && !m_Rows.empty(); ++delta) {
        // This copy keeps the row alive after pop_back and the erase from m_Children. The clip is
        // fetched before the row's clean-up, as it is still needed to take it out of the scroll
        // area.
        const std::shared_ptr<LeaderboardTournamentObject> row = m_Rows.back();
        m_Rows.pop_back();
        const std::shared_ptr<rt::DisplayObject> clip = row->getDisplay();
        removeVariable("info", clip->name());
        row->cleanup();
        std::erase(m_Children, std::static_pointer_cast<HudElement>(row));
        removeScrollableObject(clip);
    }
}

void LeaderboardsTournamentScrollCollection::cleanupInternal() {
    // The names come from the rows, so the variables go before m_Rows is cleared. Clearing drops
    // only this list's pointers; the elements are still in m_Children when the base clean-up
    // starts.
    for (const auto& row : m_Rows)
        removeVariable("info", row->getDisplay()->name());
    m_Rows.clear();
    m_CurrentList.reset();
    ScrollCollection::cleanupInternal();
}

} // namespace game::hud

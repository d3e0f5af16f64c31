// The players page against the stand-in server on loopback: a second account
// fetches the leaderboards, finds both accounts ranked by the server's ledger
// medals, taps the first account's row and gets that account's record
// ("io2LoadLeaderboard") and its card, the loading key ended.

#ifdef VEX_HAVE_STANDIN

#include "art/ArtTestSupport.h"
#include "game/player/PlayerStandinFixture.h"

#include "art/ArtLibrary.h"
#include "art/SymbolInstance.h"
#include "game/hud/HudCreationManager.h"
#include "game/hud/HudElement.h"
#include "game/hud/HudManager.h"
#include "game/hud/HudServices.h"
#include "game/hud/HudVariableManager.h"
#include "game/hud/PlayerInfoBinding.h"
#include "game/hud/dialog/pending/PendingDialog.h"
#include "game/hud/common/HudText.h"
#include "game/hud/social/LeaderboardPlayerObject.h"
#include "game/hud/social/LeaderboardsPlayerScrollCollection.h"
#include "game/session/GamePvpPlayers.h"
#include "game/tournament/MPTournamentManager.h"
#include "managers/social/LeaderboardManager.h"
#include "managers/social/PlayerInfoManager.h"
#include "managers/social/PlayerInfoVO.h"
#include "managers/ui/DialogManager.h"
#include "rt/app/Config.h"

#include "game/hud/social/PlayerInfoDialog.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace {

using game::hud::LeaderboardsPlayerScrollCollection;
using managers::LeaderboardManager;

// Runs two client sessions one after the other against a single server, then checks the players
// list and the card that a tapped row opens. The fixture resets the static HUD and manager state
// on both sides of the test and records every player card handed over by HudCreationManager in
// m_Cards. The test saves the first account, starts the second, writes both medal counts straight
// into the server's database and refreshes. Only then does it build the list, trigger a row, and
// read m_Cards and the server log for the outcome.
class LeaderboardsStandin : public vex::test::PlayerRestartFixture {
protected:
    void SetUp() override {
        PlayerRestartFixture::SetUp();
        // A fatal failure in the base SetUp returns only from that function, so without this check
        // the rest would run on a half-built fixture.
        if (HasFatalFailure())
            return;
        art::ArtLibrary::reset();
        ASSERT_TRUE(art::ArtLibrary::load(vex::test::artFixtureBytes("bundled"), "bundled"));
        game::hud::HudServices::install(nullptr);
        game::hud::HudManager::reset();
        game::hud::HudVariableManager::reset();
        managers::DialogManager::reset();
        LeaderboardManager::reset();
        managers::PlayerInfoManager::reset();
        game::MPTournamentManager::reset();
        game::installLeaderboardServices();
        // The lambda keeps a raw this, so TearDown must take it out before the fixture dies.
        // Dialogs of other types are ignored. The three values go in by position, and the test
        // reads them back the same way: 0 the record, 1 the summary, 2 whether the card cleans the
        // record up.
        game::hud::HudCreationManager::setHandOverObserver([this](const game::hud::dialog::Dialog& dialog, bool) {
            if (const auto* card = dynamic_cast<const game::hud::dialog::PlayerInfoDialog*>(&dialog))
                m_Cards.push_back({rt::Value(card->playerData()), card->playerInfo(), rt::Value(card->cleansUpPlayer())});
        });
    }
    void TearDown() override {
        // Null when the test stopped before building the list. The clean-up comes first, while the
        // managers and the art library that the list was built on are still in place.
        if (m_Root)
            m_Root->cleanup();
        m_Root.reset();
        game::hud::HudCreationManager::setHandOverObserver(nullptr);
        game::hud::HudCreationManager::reset();
        managers::DialogManager::reset();
        game::hud::HudManager::reset();
        game::hud::HudVariableManager::reset();
        managers::LeaderboardServices::set(nullptr);
        LeaderboardManager::reset();
        managers::PlayerInfoManager::reset();
        game::MPTournamentManager::reset();
        art::ArtLibrary::reset();
        PlayerRestartFixture::TearDown();
    }

    std::shared_ptr<game::hud::HudElement> m_Root;
    std::vector<game::hud::dialog::PendingDialog::Arguments> m_Cards;
};

TEST_F(LeaderboardsStandin, ThePlayersPageRanksByLedgerMedalsAndARowOpensThatPlayersCard) {
    // The first account: a saved record, a name and ledger medals on the server.
    auto first = startClient();
    ASSERT_TRUE(first && first->m_PlayerDataLoaded);
    const int32_t firstId = static_cast<int32_t>(game::Globals::playerID);
    // Saved before the client goes away, because the row tapped later has to bring this record
    // back from the server.
    saveOnTimer();
    first.reset();

    // The second account, with more medals, fetches the leaderboards.
    resetClient();
    // Set before startClient(); the ASSERT_NE below proves that the second start produced another
    // account and did not resume the first.
    rt::Config::instance().set("storageDir", serverFolder.path().string());
    auto second = startClient();
    ASSERT_TRUE(second && second->m_PlayerDataLoaded);
    const int32_t secondId = static_cast<int32_t>(game::Globals::playerID);
    ASSERT_NE(secondId, firstId);
    {
        auto database = openDatabase();
        ASSERT_TRUE(database);
        database->query("UPDATE players SET name = 'Brisk' WHERE id = ?", int64_t{firstId}).run();
        // The upsert works whether or not the account already has a ledger row. The two
        // lunar_taken values, 50 here and 10 below, run opposite to the medals, so a ranking by
        // that column would swap the rows.
        database
            ->query("INSERT INTO player_competition (player_id, medals, lunar_taken) VALUES (?, 1234, 50) ON "
                    "CONFLICT (player_id) DO UPDATE SET medals = 1234, lunar_taken = 50",
                    int64_t{firstId})
            .run();
        database
            ->query("INSERT INTO player_competition (player_id, medals, lunar_taken) VALUES (?, 2500, 10) ON "
                    "CONFLICT (player_id) DO UPDATE SET medals = 2500, lunar_taken = 10",
                    int64_t{secondId})
            .run();
    }
    bool refreshed = false;
    LeaderboardManager::refreshLeaderboardData([&refreshed] { refreshed = true; });
    ASSERT_TRUE(exchangeUntil([&refreshed] { return refreshed; })) << allLog();

    ASSERT_EQ(LeaderboardManager::getTopPlayersByMedals().size(), 2u) << allLog();
    auto instance = art::ArtLibrary::create("LeaderboardPlayerScrollCollection");
    ASSERT_TRUE(instance);
    instance->setName("list");
    m_Root = game::hud::HudElement::create<LeaderboardsPlayerScrollCollection>(instance, nullptr);
    auto list = std::static_pointer_cast<LeaderboardsPlayerScrollCollection>(m_Root);
    game::hud::HudManager::update();
    const auto rows = list->rows();
    ASSERT_EQ(rows.size(), 2u);
    const auto shown = [](const game::hud::HudElement& row, const char* name) {
        const auto text = std::dynamic_pointer_cast<game::hud::HudText>(row.getChildElementByName(name));
        return text ? text->getText() : std::string("<none>");
    };
    ASSERT_TRUE(rows[0]->player() && rows[1]->player());
    // 2500 beats 1234, so the account created later comes first.
    EXPECT_EQ(rows[0]->player()->m_Id, secondId);
    EXPECT_EQ(shown(*rows[0], "shownValue"), "2,500");
    EXPECT_EQ(rows[1]->player()->m_Id, firstId);
    EXPECT_EQ(shown(*rows[1], "playerName"), "Brisk");
    EXPECT_EQ(shown(*rows[1], "shownValue"), "1,234");

    // Emptied here so that the service name looked for at the end can only come from the tap.
    clearServerLog();
    rows[1]->trigger();
    ASSERT_TRUE(exchangeUntil([this] { return !m_Cards.empty(); })) << allLog();
    ASSERT_EQ(m_Cards.size(), 1u);
    ASSERT_EQ(m_Cards[0].size(), 3u);
    const auto record = m_Cards[0][0].as<game::Player>();
    ASSERT_TRUE(record);
    EXPECT_EQ(record->playerID, firstId);
    EXPECT_TRUE(record->m_PlayerDataLoaded);
    const auto info = game::hud::PlayerInfoBinding::player(m_Cards[0][1]);
    ASSERT_TRUE(info);
    EXPECT_EQ(info->m_Name, "Brisk");
    // True means the card owns the fetched record and has to release it at clean-up.
    EXPECT_TRUE(m_Cards[0][2].toBoolean());
    // An empty summary means no loading key is still held; the row's own flag must have dropped as
    // well.
    EXPECT_EQ(game::hud::HudManager::loadingSummary(), "");
    EXPECT_FALSE(rows[1]->isLoading());

    std::vector<std::string> services;
    // Entries without a "service" field are skipped, as not every logged request need carry one.
    for (const auto& request : serverLog())
        if (request.contains("service"))
            services.push_back(request["service"].get<std::string>());
    EXPECT_NE(std::find(services.begin(), services.end(), "io2LoadLeaderboard"), services.end())
        << serverLog().dump();
}

} // namespace

#endif

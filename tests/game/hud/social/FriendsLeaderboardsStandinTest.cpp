// The friends window, the leaderboards window and the shared card's notice
// against the stand-in server on loopback: the news pages come from the
// server's content-delivery file (the bundled news) and the counter shows
// their number; the leaderboards' refresh rebuilds the players board from the
// server's ledger with the board shown kept and the wait ended after the
// reply; the notice sends nothing.

#ifdef VEX_HAVE_STANDIN

#include "art/ArtTestSupport.h"
#include "game/player/PlayerStandinFixture.h"

#include "art/ArtLibrary.h"
#include "engine/display/NativeDisplay.h"
#include "formats/json/JSON.h"
#include "game/hud/HudCreationManager.h"
#include "game/hud/HudManager.h"
#include "game/hud/HudServices.h"
#include "game/hud/HudVariableManager.h"
#include "game/hud/buttons/ButtonElement.h"
#include "game/hud/social/FriendsDialog.h"
#include "game/hud/social/LeaderboardPlayerInfos.h"
#include "game/hud/social/LeaderboardPlayerObject.h"
#include "game/hud/tournaments/LeaderboardTournamentInfos.h"
#include "managers/social/PlayerInfoVO.h"
#include "game/hud/social/LeaderboardsDialog.h"
#include "game/hud/social/LeaderboardsPlayerScrollCollection.h"
#include "game/hud/social/PetShareCompleteDialog.h"
#include "game/session/GamePvpPlayers.h"
#include "game/tournament/MPTournamentManager.h"
#include "managers/session/GlobalDataManager.h"
#include "managers/social/LeaderboardManager.h"
#include "managers/social/PlayerInfoManager.h"
#include "managers/ui/DialogManager.h"
#include "rt/app/Application.h"
#include "rt/app/Config.h"
#include "rt/events/MouseEvent.h"
#include "managers/session/TransactionManager.h"
#include "rt/display/DisplayObjectContainer.h"
#include "rt/display/Sprite.h"
#include "rt/lang/Array.h"
#include "rt/platform/NativeStage.h"
#include "rt/platform/UrlOpener.h"
#include "rt/text/TextField.h"
#include "support/FakeHudServices.h"
#include "support/TempDir.h"
#include "support/TestData.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <algorithm>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace {

using game::hud::ButtonElement;
using managers::LeaderboardManager;

// Puts a client in front of a running server, with stage, art and HUD services in place. SetUp
// leaves the client stopped, so a test begins with start() and works on the player it returns.
// Much of what is set here is static state, which is why TearDown undoes it piece by piece.
class FriendsLeaderboardsStandin : public vex::test::PlayerRestartFixture {
protected:
    void SetUp() override {
        PlayerRestartFixture::SetUp();
        // A failed ASSERT in the base leaves just the base's SetUp, so the failure has to be asked
        // for here before the server is touched.
        if (HasFatalFailure())
            return;
        // The server again, now with a content-delivery folder holding the bundled news.
        const std::filesystem::path news =
            vex::test::testDataFolder().parent_path().parent_path() / "content" / "news" / "fancyDailyNews.json";
        // copy_file makes no folders, so the one named after the news file has to exist first.
        std::filesystem::create_directories(m_Cdn.path() / "fancyDailyNews");
        std::filesystem::copy_file(news, m_Cdn.path() / "fancyDailyNews" / "fancyDailyNews.json");
        std::ifstream input(news);
        // The text is kept so that the test can count the panels itself and hold that number
        // against the window's counter.
        m_News = std::string(std::istreambuf_iterator<char>(input), std::istreambuf_iterator<char>());
        // The base fixture's server goes before its replacement starts, because the folder is
        // handed over in the options at the start.
        server.reset();
        standin::ServerOptions options;
        options.cdnDir = m_Cdn.path();
        ASSERT_NO_FATAL_FAILURE(startStandin(std::move(options)));
        rt::setHttpTransport(curl);
        // The address belongs to the new server, so it is read after the start. Had the start
        // failed, the assertion above would have left SetUp before this dereference.
        rt::Config::instance().set("cdnUrl", server->baseUrl() + "cdn/");

        art::ArtLibrary::reset();
        ASSERT_TRUE(art::ArtLibrary::load(vex::test::artFixtureBytes("bundled"), "bundled"));
        m_Stage = rt::NativeStage::create(1024, 768);
        engine::NativeDisplay::reset();
        m_Display = engine::NativeDisplay::create();
        for (const char* name : {"hud", "dialogs", "loadingUi"})
            m_Display->addLayer(rt::Sprite::create(), name);
        m_Stage->addChild(m_Display);
        game::hud::HudServices::install(std::make_shared<vex::test::FakeHudServices>());
        game::hud::HudServices::installDialogServices();
        // These managers keep their state in statics, so the resets clear whatever an earlier test
        // in the same process left behind.
        game::hud::HudManager::reset();
        managers::DialogManager::reset();
        LeaderboardManager::reset();
        managers::PlayerInfoManager::reset();
        game::MPTournamentManager::reset();
        game::installLeaderboardServices();
        m_Opener = std::make_shared<rt::RecordingUrlOpener>();
        // install() hands back the opener it replaces, and TearDown puts that one back. From here
        // on addresses land in m_Opened, which the tests compare.
        m_PreviousOpener = rt::UrlOpener::install(m_Opener);
    }
    void TearDown() override {
        // The dialogs go first, while the display, stage and art they were built on still exist.
        // Those follow near the end, and the base's TearDown comes last.
        managers::DialogManager::reset();
        game::hud::HudCreationManager::reset();
        game::hud::HudManager::reset();
        game::hud::HudVariableManager::reset();
        managers::DialogServices::install(nullptr);
        game::hud::HudServices::install(nullptr);
        managers::LeaderboardServices::set(nullptr);
        LeaderboardManager::reset();
        managers::PlayerInfoManager::reset();
        game::MPTournamentManager::reset();
        rt::UrlOpener::install(m_PreviousOpener);
        engine::NativeDisplay::reset();
        m_Display.reset();
        // Globals holds the stage as a raw pointer, so it is cleared before m_Stage gives up the
        // object.
        game::Globals::nativeStage = nullptr;
        m_Stage.reset();
        art::ArtLibrary::reset();
        PlayerRestartFixture::TearDown();
    }

    game::Player::PlayerPtr start() {
        auto player = startClient();
        // A started client has its globals anew; the stage stays.
        game::Globals::nativeStage = m_Stage.get();
        // The same size as the stage made in SetUp.
        game::Globals::setGlobalStageScale(1024, 768);
        game::hud::HudVariableManager::init();
        return player;
    }
    // Fails the test unless the button takes the press. An ASSERT in here ends just this helper,
    // so callers wrap it in ASSERT_NO_FATAL_FAILURE to stop as well.
    void press(const std::shared_ptr<ButtonElement>& button) {
        ASSERT_TRUE(button);
        // Without the reset and the step of the clock, a press soon after another could be turned
        // away as a repeated click.
        ButtonElement::resetClickLock();
        clock->advance(1000);
        ASSERT_EQ(button->pressAsPlayer(), ButtonElement::PlayerPress::Pressed);
        game::hud::HudManager::update();
    }
    // Gives the service names in log order. Entries without a "service" field are passed over, and
    // repeated names stay so that they can be counted.
    std::vector<std::string> services() {
        std::vector<std::string> names;
        for (const auto& request : serverLog())
            if (request.contains("service"))
                names.push_back(request["service"].get<std::string>());
        return names;
    }

    vex::test::TempDir m_Cdn;
    std::string m_News;
    std::shared_ptr<rt::NativeStage> m_Stage;
    std::shared_ptr<engine::NativeDisplay> m_Display;
    std::shared_ptr<rt::RecordingUrlOpener> m_Opener;
    std::shared_ptr<rt::UrlOpener> m_PreviousOpener;
};

TEST_F(FriendsLeaderboardsStandin, TheFriendsWindowPagesTheServersNewsFile) {
    auto player = start();
    ASSERT_TRUE(player && player->m_PlayerDataLoaded) << allLog();
    managers::GlobalDataManager::dailyNewsInit();
    ASSERT_TRUE(pumpUntil([] { return managers::GlobalDataManager::dailyNewsInited(); })) << allLog();
    // Having finished and having failed are separate flags, so a load that ended badly must not
    // pass for news.
    ASSERT_FALSE(managers::GlobalDataManager::dailyNewsFailed()) << allLog();
    // The bundled panels are short: a page each.
    const auto panels = formats::json::JSON::decode(m_News).get("panels").as<rt::Array>();
    // Two panels at least, because a single page hides the counter that is read below.
    ASSERT_TRUE(panels && panels->length() > 1);

    auto window = game::hud::HudCreationManager::friendsDialog();
    ASSERT_TRUE(window);
    game::hud::HudManager::update();
    ASSERT_NO_FATAL_FAILURE(press(window->newsButton()));
    const auto text = [&](const char* name) {
        const auto* field =
            dynamic_cast<rt::TextField*>(window->getDisplayAsContainer()->getChildByName(name).get());
        return field ? field->text() : std::string("<none>");
    };
    EXPECT_EQ(window->panels().size(), panels->length());
    EXPECT_EQ(text("info$currentPanel"), "1");
    EXPECT_EQ(text("info$totalPanel"), std::to_string(panels->length()));
    // rfind from position 0 can match at the very start alone, so this checks how the text begins.
    EXPECT_EQ(text("dailyNewsText").rfind("Welcome to Vexmoor!", 0), 0u) << text("dailyNewsText");
    // The first page's address is a link: a tap on the text opens it.
    ASSERT_GE(window->linkRange().first, 0);
    rt::MouseEvent tap(rt::MouseEvent::kClick, true, false, 0, 0);
    window->getDisplayAsContainer()->getChildByName("dailyNewsText")->dispatchEvent(tap);
    EXPECT_EQ(m_Opener->m_Opened, std::vector<std::string>{"https://vexmoor.example/news"});
}

TEST_F(FriendsLeaderboardsStandin, ARefreshRebuildsThePlayersBoardFromTheLedgerAndEndsItsWait) {
    auto player = start();
    ASSERT_TRUE(player && player->m_PlayerDataLoaded) << allLog();
    const int32_t id = static_cast<int32_t>(game::Globals::playerID);
    {
        // The block lets go of the database handle before the window asks the server for the
        // board.
        auto database = openDatabase();
        ASSERT_TRUE(database);
        // Insert or update, so the row ends with 777 medals whether or not the player already had
        // one.
        database
            ->query("INSERT INTO player_competition (player_id, medals, lunar_taken) VALUES (?, 777, 5) ON "
                    "CONFLICT (player_id) DO UPDATE SET medals = 777, lunar_taken = 5",
                    int64_t{id})
            .run();
    }
    // The request count below must cover this window alone, not the client's start.
    clearServerLog();
    auto window = game::hud::HudCreationManager::leaderboardsDialog();
    ASSERT_TRUE(window && window->playersBoard() && window->playersBoard()->list());
    game::hud::HudManager::update();
    // Empty before the refresh, so the rows found later must come from its reply.
    EXPECT_TRUE(window->playersBoard()->list()->rows().empty());
    // The other board is brought up first, so that a refresh that switched back to the players
    // board would be noticed.
    ASSERT_NO_FATAL_FAILURE(press(window->tournamentsButton()));
    ASSERT_NO_FATAL_FAILURE(press(window->refreshButton()));
    // A second press before the reply: still one request, and the wait still ends.
    window->refreshButton()->trigger();
    EXPECT_NE(game::hud::HudManager::loadingSummary().find(game::hud::dialog::LeaderboardsDialog::kRefreshLoadingKey),
              std::string::npos);
    // The summary lists a key with its count, as in "(x1)". If the second press had raised the
    // count without a matching end, some text would remain and this wait would fail.
    ASSERT_TRUE(exchangeUntil([] { return game::hud::HudManager::loadingSummary().empty(); })) << allLog();
    game::hud::HudManager::update();
    const auto sent = services();
    EXPECT_EQ(std::count(sent.begin(), sent.end(), "getLeaderboardTopPlayersAndAlliances"), 1) << serverLog().dump();
    const auto rows = window->playersBoard()->list()->rows();
    ASSERT_FALSE(rows.empty()) << allLog();
    ASSERT_TRUE(rows[0]->player());
    EXPECT_EQ(rows[0]->player()->m_Id, id);
    EXPECT_EQ(rows[0]->player()->m_Medals, 777);
    // The players board got its rows while hidden, and the tournaments board stayed the one shown.
    EXPECT_EQ(window->leaderboardState(), game::hud::dialog::LeaderboardsDialog::kLeaderboardTournaments);
    EXPECT_TRUE(window->tournamentsBoard()->getDisplay()->visible());
    EXPECT_FALSE(window->playersBoard()->getDisplay()->visible());
}

TEST_F(FriendsLeaderboardsStandin, TheSharedCardsNoticeSendsNothing) {
    auto player = start();
    ASSERT_TRUE(player && player->m_PlayerDataLoaded) << allLog();
    // Calls left from the start are sent and answered before the log is cleared, or they would be
    // taken for the notice's own.
    managers::TransactionManager::flush();
    ASSERT_TRUE(pumpUntil([] { return managers::TransactionManager::isLastCallComplete(); })) << allLog();
    clearServerLog();
    auto notice = game::hud::HudCreationManager::petShareCompleteDialog("https://x.example/p/1", "https://x.example/b/1");
    ASSERT_TRUE(notice);
    game::hud::HudManager::update();
    ASSERT_NO_FATAL_FAILURE(press(notice->viewButton()));
    notice->close();
    // Anything the notice had queued would go out now rather than after the check.
    managers::TransactionManager::flush();
    // A few frames for anything the notice might have queued.
    for (int frame = 0; frame < 10; ++frame) {
        rt::Application::instance().runFrame();
        curl->wait(5);
    }
    EXPECT_TRUE(services().empty()) << serverLog().dump();
    // The view button opens the first address handed to the notice, once, and the second is not
    // opened.
    EXPECT_EQ(m_Opener->m_Opened, std::vector<std::string>{"https://x.example/p/1"});
}

} // namespace

#endif

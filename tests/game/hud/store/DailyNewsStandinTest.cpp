// The daily news against the stand-in server on loopback: the server's
// delivery folder holds the bundled news file; a client whose player has not
// seen it shows the news dialog once when its home world is in, and the seen
// file's checksum travels in the saved record, so a restarted client shows
// nothing until the server's file changes.

#ifdef VEX_HAVE_STANDIN

#include "art/ArtTestSupport.h"
#include "game/player/PlayerStandinFixture.h"

#include "art/ArtLibrary.h"
#include "engine/display/NativeDisplay.h"
#include "game/hud/HudManager.h"
#include "game/hud/HudServices.h"
#include "game/hud/HudVariableManager.h"
#include "game/hud/store/NewsInfoDialog.h"
#include "game/session/Game.h"
#include "game/session/GameServices.h"
#include "managers/session/GlobalDataManager.h"
#include "managers/ui/DialogManager.h"
#include "rt/app/Config.h"
#include "rt/display/Sprite.h"
#include "rt/platform/NativeStage.h"
#include "support/FakeHudServices.h"
#include "support/TempDir.h"
#include "support/TestData.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace {

using managers::DialogManager;

// The game's answer to the news (its binding hands the pages to the dialog),
// for a player past the tutorial.
class DailyNewsGameServices final : public game::GameServices {
public:
    bool tutorialFinished() override { return true; }
    void newsPanelsReceived(const std::vector<std::shared_ptr<managers::vo::NewsPanelInfoVO>>& panels) override {
        ++received;
        showNewsPanels(panels);
    }
    int received = 0;
};

class DailyNewsStandinTest : public vex::test::PlayerRestartFixture {
protected:
    void SetUp() override {
        PlayerRestartFixture::SetUp();
        if (HasFatalFailure())
            return;
        // The server again, now with a delivery folder holding the bundled news.
        const std::filesystem::path news =
            vex::test::testDataFolder().parent_path().parent_path() / "content" / "news" / "fancyDailyNews.json";
        std::filesystem::create_directories(m_Cdn.path() / "fancyDailyNews");
        std::filesystem::copy_file(news, m_Cdn.path() / "fancyDailyNews" / "fancyDailyNews.json");
        server.reset();
        standin::ServerOptions options;
        options.cdnDir = m_Cdn.path();
        ASSERT_NO_FATAL_FAILURE(startStandin(std::move(options)));
        rt::setHttpTransport(curl);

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
        m_Services = std::make_shared<DailyNewsGameServices>();
        m_PreviousGameServices = game::GameServices::install(m_Services);
    }
    void TearDown() override {
        closeClient();
        game::GameServices::install(std::move(m_PreviousGameServices));
        managers::DialogServices::install(nullptr);
        game::hud::HudServices::install(nullptr);
        engine::NativeDisplay::reset();
        m_Display.reset();
        game::Globals::nativeStage = nullptr;
        m_Stage.reset();
        art::ArtLibrary::reset();
        PlayerRestartFixture::TearDown();
    }

    // A client up to its home world: the player loaded, the news file fetched.
    game::Player::PlayerPtr start() {
        rt::Config::instance().set("cdnUrl", server->baseUrl() + "cdn/");
        auto player = startClient();
        game::Globals::nativeStage = m_Stage.get();
        game::Globals::setGlobalStageScale(1024, 768);
        game::hud::HudVariableManager::init();
        managers::GlobalDataManager::dailyNewsInit();
        EXPECT_TRUE(pumpUntil([] { return managers::GlobalDataManager::dailyNewsInited(); })) << allLog();
        EXPECT_FALSE(managers::GlobalDataManager::dailyNewsFailed()) << allLog();
        m_Game = game::Game::create();
        return player;
    }
    void closeClient() {
        DialogManager::closeAll();
        game::hud::HudManager::update();
        DialogManager::reset();
        game::hud::HudManager::reset();
        game::hud::HudVariableManager::reset();
        m_Game.reset();
        game::Game::reset();
        managers::GlobalDataManager::reset();
    }
    // The last load step's offer, then frames for its banners to settle.
    void offer() {
        m_Game->offerDailyNews();
        pumpUntil([] { return game::hud::HudManager::loadingSummary().empty(); });
        game::hud::HudManager::update();
    }
    static int shown() {
        int count = 0;
        for (const auto& dialog : DialogManager::queueSnapshot()) {
            const auto* news = dynamic_cast<game::hud::dialog::NewsInfoDialog*>(dialog.get());
            count += news && !news->isClosed() ? 1 : 0;
        }
        return count;
    }

    vex::test::TempDir m_Cdn;
    std::shared_ptr<rt::NativeStage> m_Stage;
    std::shared_ptr<engine::NativeDisplay> m_Display;
    std::shared_ptr<DailyNewsGameServices> m_Services;
    std::shared_ptr<game::GameServices> m_PreviousGameServices;
    std::shared_ptr<game::Game> m_Game;
};

TEST_F(DailyNewsStandinTest, NewsNotSeenShowsOnceAndNotAgainAfterARestart) {
    auto player = start();
    ASSERT_TRUE(player && player->m_PlayerDataLoaded) << allLog();
    offer();
    EXPECT_EQ(m_Services->received, 1);
    ASSERT_EQ(shown(), 1) << allLog();
    const auto* dialog = DialogManager::getDialogByType<game::hud::dialog::NewsInfoDialog>();
    ASSERT_TRUE(dialog);
    EXPECT_EQ(dialog->totalPanel(), 2) << "the bundled news: two short panels";
    // Offered again in the same run (another home-world load): the file is seen.
    offer();
    EXPECT_EQ(m_Services->received, 1);
    EXPECT_EQ(shown(), 1);
    ASSERT_NO_FATAL_FAILURE(saveOnTimer());
    player.reset();

    closeClient();
    resetClient();
    player = start();
    ASSERT_TRUE(player && player->m_PlayerDataLoaded) << allLog();
    offer();
    EXPECT_EQ(m_Services->received, 1) << "nothing asked for the seen file";
    EXPECT_EQ(shown(), 0);
    player.reset();

    // A new file at the server: shown at the next start.
    std::ofstream(m_Cdn.path() / "fancyDailyNews" / "fancyDailyNews.json")
        << R"({"panels": [{"imageUrl": "", "e": "The arena reopens on Monday."}]})";
    closeClient();
    resetClient();
    player = start();
    ASSERT_TRUE(player && player->m_PlayerDataLoaded) << allLog();
    offer();
    EXPECT_EQ(m_Services->received, 2);
    ASSERT_EQ(shown(), 1);
    EXPECT_EQ(DialogManager::getDialogByType<game::hud::dialog::NewsInfoDialog>()->totalPanel(), 1);
}

} // namespace

#endif

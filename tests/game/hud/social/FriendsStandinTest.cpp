// The friends window against the stand-in server on loopback: a player's
// Game Center friend (the platform is a fake on Linux) is shown with the
// name and ledger medals the server keeps, a gift to the friend is sent once
// and shows on the friend's gifts page once its gifts have come, and a tap on
// the friend's row loads the friend and opens the card. On the installed
// game a player due for a daily bonus, with a saved reward gift, finds both
// on the gifts page after a restart.

#ifdef VEX_HAVE_STANDIN

#include "art/ArtTestSupport.h"
#include "game/GameServicesScope.h"
#include "game/hud/HudStandinFixture.h"

#include "art/ArtLibrary.h"
#include "art/SymbolInstance.h"
#include "engine/util/MathUtils.h"
#include "engine/util/Crc.h"
#include "engine/defs/loot/RewardTag.h"
#include "engine/display/NativeDisplay.h"
#include "engine/records/DDLArray.h"
#include "formats/digest/MD5.h"
#include "game/hud/HudCreationManager.h"
#include "game/hud/HudManager.h"
#include "game/hud/HudServices.h"
#include "game/hud/HudVariableManager.h"
#include "game/hud/buttons/ButtonElement.h"
#include "game/hud/common/HudText.h"
#include "game/hud/social/FriendPanel.h"
#include "game/hud/social/FriendsDialog.h"
#include "game/hud/social/FriendsScrollCollection.h"
#include "game/hud/social/PlayerInfoDialog.h"
#include "game/session/GameInstall.h"
#include "generated/io2/PlayerGiftSaveData.h"
#include "generated/io2/PlayerSaveData.h"
#include "managers/platform/FacebookManager.h"
#include "managers/platform/GameCenterManager.h"
#include "managers/social/PlayerInfoManager.h"
#include "managers/ui/DialogManager.h"
#include "rt/app/Config.h"
#include "rt/display/Sprite.h"
#include "rt/lang/Object.h"
#include "rt/platform/FakeGameCenterExtension.h"
#include "rt/platform/NativeStage.h"
#include "support/FakeHudServices.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace {

using game::hud::ButtonElement;
using game::hud::FriendsScrollCollection;
using managers::ios::GameCenterManager;

class FriendsStandin : public vex::test::HudStandinFixture {
protected:
    void SetUp() override {
        HudStandinFixture::SetUp();
        if (HasFatalFailure())
            return;
        game::hud::HudServices::install(std::make_shared<vex::test::FakeHudServices>());
        game::hud::HudServices::installDialogServices();
        game::hud::HudManager::reset();
        managers::DialogManager::reset();
        FriendsScrollCollection::reset();
        managers::PlayerInfoManager::reset();
        GameCenterManager::reset();
        managers::ios::FacebookManager::reset();
    }
    void TearDown() override {
        managers::DialogManager::reset();
        game::hud::HudCreationManager::reset();
        game::hud::HudManager::reset();
        game::hud::HudVariableManager::reset();
        managers::DialogServices::install(nullptr);
        game::hud::HudServices::install(nullptr);
        FriendsScrollCollection::reset();
        managers::PlayerInfoManager::reset();
        GameCenterManager::reset();
        managers::ios::FacebookManager::reset();
        rt::GameCenterExtension::install(nullptr);
        HudStandinFixture::TearDown();
    }

    game::Player::PlayerPtr start() {
        return startOnStage();
    }
    // A client process again: nothing kept but the storage folder.
    void restart(const std::string& storageDir) {
        managers::DialogManager::reset();
        game::hud::HudManager::reset();
        game::hud::HudVariableManager::reset();
        FriendsScrollCollection::reset();
        managers::PlayerInfoManager::reset();
        GameCenterManager::reset();
        resetClient();
        rt::Config::instance().set("storageDir", storageDir);
    }
    void press(const std::shared_ptr<ButtonElement>& button) {
        ASSERT_TRUE(button);
        ButtonElement::resetClickLock();
        clock->advance(1000);
        ASSERT_EQ(button->pressAsPlayer(), ButtonElement::PlayerPress::Pressed);
        game::hud::HudManager::update();
    }
    static std::string text(const game::hud::HudElement& row, const char* name) {
        const auto field = std::dynamic_pointer_cast<game::hud::HudText>(row.getChildElementByName(name));
        return field ? field->getText() : "<none>";
    }
    std::shared_ptr<game::hud::dialog::FriendsDialog> openFriends() {
        auto window = game::hud::HudCreationManager::friendsDialog();
        game::hud::HudManager::update();
        return window;
    }

};

TEST_F(FriendsStandin, AGameCenterFriendIsShownGivenAGiftOnceAndOpened) {
    vex::test::GameServicesScope services;
    game::installGameServices();
    // The friend B: a saved record, a name, ledger medals and a Game Center account on the server.
    const std::string storageB = rt::Config::instance().getString("storageDir");
    auto b = start();
    ASSERT_TRUE(b && b->m_PlayerDataLoaded) << allLog();
    const int32_t bId = static_cast<int32_t>(game::Globals::playerID);
    saveOnTimer();
    b.reset();
    {
        auto database = openDatabase();
        ASSERT_TRUE(database);
        database->query("UPDATE players SET name = 'Brisk' WHERE id = ?", int64_t{bId}).run();
        database
            ->query("INSERT INTO player_competition (player_id, medals, lunar_taken) VALUES (?, 777, 5) ON "
                    "CONFLICT (player_id) DO UPDATE SET medals = 777",
                    int64_t{bId})
            .run();
        database
            ->query("INSERT INTO platform_ids (player_id, crc, md5, version, changed) VALUES (?, ?, ?, 1, 1)",
                    int64_t{bId}, static_cast<int64_t>(engine::Crc::crc("G:B")), formats::digest::MD5::hash("G:B"))
            .run();
    }

    // The player A, whose Game Center friends include B.
    restart(serverFolder.path().string());
    game::installGameServices();
    auto a = start();
    ASSERT_TRUE(a && a->m_PlayerDataLoaded) << allLog();
    ASSERT_NE(static_cast<int32_t>(game::Globals::playerID), bId);
    // A record new on the stand-in has no gift slots yet; the game's record holds one a day.
    auto& gifts = *a->m_PlayerSaveData->m_GiftSaveData;
    while (gifts.m_GivenGiftPlayerId->length() < 1)
        gifts.m_GivenGiftPlayerId->push(rt::Value(0));
    while (gifts.m_GivenGiftTimeStamp->length() < 1)
        gifts.m_GivenGiftTimeStamp->push(rt::Value(0));
    ASSERT_GE(a->getTotalGiftsLeftToGive(), 1);
    auto extension = std::make_shared<rt::FakeGameCenterExtension>();
    extension->playerId = "G:A";
    rt::GameCenterExtension::install(extension);
    GameCenterManager::onGameLoadComplete();
    extension->deliver(rt::GameCenterEvent{std::string(rt::GameCenterEvent::kFriendsLoaded), {"G:B"}, {}});
    ASSERT_TRUE(exchangeUntil([] {
        return GameCenterManager::s_PlayerFriends && !GameCenterManager::s_PlayerFriends->empty();
    })) << allLog();
    GameCenterManager::s_CanViewGameCenter = true;

    auto window = openFriends();
    ASSERT_TRUE(window && window->friendsList());
    ASSERT_NO_FATAL_FAILURE(press(window->friendsButton()));
    auto rows = window->friendsList()->rowElements();
    ASSERT_EQ(rows.size(), 1u) << allLog();
    auto row = std::dynamic_pointer_cast<game::hud::FriendPanel>(rows[0]);
    ASSERT_TRUE(row);
    EXPECT_EQ(text(*row, "friend$m_Name"), "Brisk");
    EXPECT_EQ(text(*row, "friend$m_Medals"), "777");

    clearServerLog();
    // The gift's kind is drawn at random, and a friend whose level the server does not tell has
    // no rune to be given: the draw is held on the star gems.
    auto drawn = engine::MathUtils::setRandomSource([] { return 0.75; });
    ASSERT_NO_FATAL_FAILURE(press(row->giftButton()));
    engine::MathUtils::setRandomSource(std::move(drawn));
    ASSERT_TRUE(exchangeUntil([this] { return sent("queueThisGift") > 0; })) << allLog();
    EXPECT_EQ(sent("queueThisGift"), 1);
    EXPECT_FALSE(row->giftButton()->m_ButtonEnabled);

    ASSERT_NO_FATAL_FAILURE(press(row));
    ASSERT_TRUE(exchangeUntil([] {
        return managers::DialogManager::getDialogByType<game::hud::dialog::PlayerInfoDialog>() != nullptr;
    })) << allLog();
    EXPECT_GE(sent("io2LoadLeaderboard"), 1) << serverLog().dump();
    EXPECT_EQ(game::hud::HudManager::loadingSummary(), "");
    window->close();
    window.reset();
    row.reset();
    rows.clear();
    saveOnTimer();
    a.reset();

    // B again: the gift is on the gifts page once B's gifts have come.
    restart(storageB);
    game::installGameServices();
    b = start();
    ASSERT_TRUE(b && b->m_PlayerDataLoaded) << allLog();
    ASSERT_EQ(static_cast<int32_t>(game::Globals::playerID), bId);
    window = openFriends();
    ASSERT_TRUE(window && window->friendsList());
    EXPECT_TRUE(window->friendsList()->rowElements().empty()) << "no row before the gifts' reply";
    ASSERT_TRUE(exchangeUntil([&window] { return !window->friendsList()->rowElements().empty(); })) << allLog();
    rows = window->friendsList()->rowElements();
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_TRUE(art::isSymbol(rows[0]->getDisplay().get(), FriendsScrollCollection::kGiftRowSymbol));
    window->close();
}

TEST_F(FriendsStandin, TheInstalledGameHandsTheGiftsPageItsDailyBonusAndASavedRewardGift) {
    vex::test::GameServicesScope services;
    game::installGameServices();
    auto player = start();
    ASSERT_TRUE(player && player->m_PlayerDataLoaded) << allLog();
    engine::RewardTag lunar;
    lunar.m_Type = engine::RewardTag::kRewardTypeGameVar;
    lunar.m_GameVar = "currency";
    lunar.m_Value = 25;
    auto info = rt::Object::create();
    info->set("giverName", rt::Value("Ada"));
    player->addRewardGift(FriendsScrollCollection::kGiftSourceSpecialEvent, lunar, rt::Value(info));
    ASSERT_EQ(FriendsScrollCollection::rewardGiftIds().size(), 1u) << allLog();
    const std::string id = FriendsScrollCollection::rewardGiftIds()[0];
    saveOnTimer();
    player.reset();

    const std::string storage = rt::Config::instance().getString("storageDir");
    restart(storage);
    game::installGameServices();
    player = start();
    ASSERT_TRUE(player && player->m_PlayerDataLoaded) << allLog();
    EXPECT_EQ(FriendsScrollCollection::rewardGiftIds(), std::vector<std::string>{id}) << "read back with the record";
    // As the game's loading does once the home world is up.
    player->handleDailyEvent();
    ASSERT_TRUE(FriendsScrollCollection::getDailyBonus()) << allLog();

    auto window = openFriends();
    ASSERT_TRUE(window && window->friendsList());
    ASSERT_TRUE(exchangeUntil([&window] { return window->friendsList()->rowElements().size() >= 2; })) << allLog();
    const auto rows = window->friendsList()->rowElements();
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_TRUE(art::isSymbol(rows[0]->getDisplay().get(), FriendsScrollCollection::kDailyBonusRowSymbol));
    EXPECT_EQ(rows[1]->getDisplay()->name(),
              std::string(FriendsScrollCollection::kRewardGiftRowSymbol) + FriendsScrollCollection::kRewardGiftNamePart +
                  id);
    EXPECT_EQ(rows[1]->getValue("info").toString(), "Ada");
    window->close();
}

} // namespace

#endif

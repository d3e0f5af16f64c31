// The gift rows and the staff tools against the stand-in server on
// loopback: a gift given by A is on B's inbox gifts page once B's gifts have
// come; B's unbox is granted once, is not offered again after a restart, and
// its give-back reaches A's page; a staff gift sent with the stand-in's admin tool is an
// admin row claimed once. The staff tools reach the server only for a player
// the server's role table names an administrator.

#ifdef VEX_HAVE_STANDIN

#include "game/GameServicesScope.h"
#include "game/hud/HudStandinFixture.h"

#include "art/ArtLibrary.h"
#include "art/SymbolInstance.h"
#include "engine/display/NativeDisplay.h"
#include "engine/util/MathUtils.h"
#include "game/hud/HudCreationManager.h"
#include "game/hud/HudManager.h"
#include "game/hud/HudServices.h"
#include "game/hud/HudVariableManager.h"
#include "game/hud/battle/InboxScrollCollection.h"
#include "game/hud/chat/AdminGiftDialog.h"
#include "game/hud/chat/AdminPlayerTitleDialog.h"
#include "game/hud/chat/PlayerTitleScrollCollection.h"
#include "game/hud/common/HudText.h"
#include "game/hud/dialog/InfoDialog.h"
#include "game/hud/buttons/ButtonElement.h"
#include "game/hud/social/AdminGiftInboxElement.h"
#include "game/hud/social/FriendsScrollCollection.h"
#include "game/hud/social/GiftInboxElement.h"
#include "game/session/GameInstall.h"
#include "generated/io2/PlayerGiftSaveData.h"
#include "generated/io2/PlayerSaveData.h"
#include "managers/loot/GiftManager.h"
#include "managers/loot/vo/GiftVO.h"
#include "managers/session/TimeManager.h"
#include "managers/session/TransactionManager.h"
#include "managers/session/RequestId.h"
#include "managers/session/SaveDataManager.h"
#include "managers/social/PlayerInfoManager.h"
#include "managers/social/PlayerInfoVO.h"
#include "managers/ui/DialogManager.h"
#include "rt/app/Config.h"
#include "rt/display/Sprite.h"
#include "rt/platform/NativeStage.h"
#include "rt/text/TextField.h"
#include "standin/AdminCommand.h"
#include "support/FakeHudServices.h"

#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

using game::hud::ButtonElement;
using game::hud::FriendsScrollCollection;
using game::hud::InboxScrollCollection;

class GiftRowsStandin : public vex::test::HudStandinFixture {
protected:
    void SetUp() override {
        HudStandinFixture::SetUp();
        // A fatal failure in the base set-up returns from that function alone, so it has to be
        // tested here before going on without a server or stage.
        if (HasFatalFailure())
            return;
        game::hud::HudServices::install(std::make_shared<vex::test::FakeHudServices>());
        game::hud::HudServices::installDialogServices();
        game::hud::HudManager::reset();
        managers::DialogManager::reset();
        FriendsScrollCollection::reset();
        managers::PlayerInfoManager::reset();
    }
    void TearDown() override {
        // The inbox elements go first, while the HUD and its managers are still in place.
        dropInbox();
        managers::DialogManager::reset();
        game::hud::HudCreationManager::reset();
        game::hud::HudManager::reset();
        game::hud::HudVariableManager::reset();
        // The services come off after the dialogs and the HUD are reset, so those resets still
        // find them installed.
        managers::DialogServices::install(nullptr);
        game::hud::HudServices::install(nullptr);
        FriendsScrollCollection::reset();
        managers::PlayerInfoManager::reset();
        managers::GiftManager::reset();
        HudStandinFixture::TearDown();
    }

    game::Player::PlayerPtr start() {
        // Installed on each start, before the player is created, so a test needs no separate call
        // after restart.
        game::installGameServices();
        return startOnStage();
    }
    // A client process again: nothing kept but the storage folder.
    void restart(const std::string& storageDir) {
        // This releases the fixture's holder alone. A test must first let go of its own player,
        // list and row pointers, or those objects live on into the next run.
        dropInbox();
        managers::DialogManager::reset();
        game::hud::HudManager::reset();
        game::hud::HudVariableManager::reset();
        FriendsScrollCollection::reset();
        managers::PlayerInfoManager::reset();
        managers::GiftManager::reset();
        resetClient();
        // Set after resetClient, so the reset cannot undo it. The folder decides who plays next:
        // the same folder brings back the same player id, which the tests assert after going back
        // to one.
        rt::Config::instance().set("storageDir", storageDir);
    }
    // A record new on the stand-in has no gift slots yet; the game's record holds one a day.
    static void giftSlot(game::Player& player) {
        auto& gifts = *player.m_PlayerSaveData->m_GiftSaveData;
        // Pushes a zero only into an empty array, so a slot already in the record keeps its value.
        // The player id and time stamp arrays are filled alike, as they describe the same gift.
        // Needed before a player gives: A for the first gift, B for the give-back.
        while (gifts.m_GivenGiftPlayerId->length() < 1)
            gifts.m_GivenGiftPlayerId->push(rt::Value(0));
        while (gifts.m_GivenGiftTimeStamp->length() < 1)
            gifts.m_GivenGiftTimeStamp->push(rt::Value(0));
    }
    // The inbox's list on its gifts page, over the bundled art.
    std::shared_ptr<InboxScrollCollection> openInboxGifts() {
        auto screen = rt::Sprite::create();
        screen->setName("inbox");
        m_Stage->addChild(screen);
        // The holder has no parent element, so nothing else in the HUD cleans it up; dropInbox
        // does.
        m_InboxHolder = game::hud::HudElement::create<game::hud::HudElement>(screen, nullptr);
        auto art = art::ArtLibrary::create("InboxScrollCollectionMC");
        // EXPECT with an explicit return, because gtest's ASSERT macros need a function returning
        // void. Callers assert the returned pointer instead.
        EXPECT_TRUE(art);
        if (!art)
            return nullptr;
        screen->addChild(art);
        // Builds the elements for the art under the holder. The list can be looked up only after
        // this, and is null if the art yielded none.
        game::hud::HudManager::checkDisplay(art, m_InboxHolder.get(), true);
        game::hud::HudManager::update();
        auto list = m_InboxHolder->getChildElement<InboxScrollCollection>();
        if (list)
            list->onSwitchInboxState(InboxScrollCollection::kInboxStateMail);
        return list;
    }
    void dropInbox() {
        // Tests drop the inbox themselves and restart and TearDown do so again; the later call
        // finds no holder and returns.
        if (!m_InboxHolder)
            return;
        m_InboxHolder->cleanup();
        // The stage holds its own reference to the sprite. Without this removal the old one would
        // stay there, and the next openInboxGifts would add a second sprite named inbox.
        if (auto* parent = m_InboxHolder->getDisplay()->parent())
            parent->removeChild(m_InboxHolder->getDisplay().get());
        m_InboxHolder.reset();
    }
    // Returns the direct children that are a Row or derive from it, in child order. The result is
    // a snapshot: rows built later are not in it, so the waits call this afresh on each check. It
    // also keeps its rows alive, hence the rows.clear() before a restart.
    template <typename Row> static std::vector<std::shared_ptr<Row>> rowsOf(const game::hud::HudElement& list) {
        std::vector<std::shared_ptr<Row>> rows;
        for (const auto& child : list.children())
            if (auto row = std::dynamic_pointer_cast<Row>(child))
                rows.push_back(row);
        return rows;
    }

    // Null while no inbox is open.
    std::shared_ptr<game::hud::HudElement> m_InboxHolder;
};

// Five client runs in the order B, A, B, B, A, with the two players told apart by their storage
// folders.
TEST_F(GiftRowsStandin, AGiftIsOnTheInboxPageUnboxedOnceAcrossARestartAndGivenBack) {
    vex::test::GameServicesScope services;
    // B: a saved record on the server.
    const std::string storageB = rt::Config::instance().getString("storageDir");
    auto b = start();
    ASSERT_TRUE(b && b->m_PlayerDataLoaded) << allLog();
    const int32_t bId = static_cast<int32_t>(game::Globals::playerID);
    saveNow();
    b.reset();

    // A gives B a gift (held on star gems: the draw is random, a rune needs B's level).
    restart(serverFolder.path().string());
    auto a = start();
    ASSERT_TRUE(a && a->m_PlayerDataLoaded) << allLog();
    const int32_t aId = static_cast<int32_t>(game::Globals::playerID);
    ASSERT_NE(aId, bId);
    giftSlot(*a);
    auto drawn = engine::MathUtils::setRandomSource([] { return 0.75; });
    // True here means the gift was queued; that it reached the server is checked by the wait
    // below.
    ASSERT_TRUE(managers::GiftManager::queueGiveGiftToPlayer(10, bId, managers::GiftManager::kFriendSourceFlagGameCenter));
    // setRandomSource hands back the source it replaced, so this restores it. The fixed draw
    // covers the one call above.
    engine::MathUtils::setRandomSource(std::move(drawn));
    // The request must have reached the server before the restart, which would discard a queue
    // still waiting in the client.
    ASSERT_TRUE(exchangeUntil([this] { return sent("queueThisGift") > 0; })) << allLog();
    saveNow();
    a.reset();

    // B's gifts page: empty until the gifts' reply, then the row; its unbox is granted once.
    restart(storageB);
    b = start();
    ASSERT_TRUE(b && b->m_PlayerDataLoaded) << allLog();
    ASSERT_EQ(static_cast<int32_t>(game::Globals::playerID), bId);
    giftSlot(*b);
    auto inbox = openInboxGifts();
    ASSERT_TRUE(inbox);
    EXPECT_TRUE(rowsOf<game::hud::GiftInboxElement>(*inbox).empty()) << "no row before the gifts' reply";
    ASSERT_TRUE(exchangeUntil([&inbox] { return !rowsOf<game::hud::GiftInboxElement>(*inbox).empty(); })) << allLog();
    auto rows = rowsOf<game::hud::GiftInboxElement>(*inbox);
    ASSERT_EQ(rows.size(), 1u);
    const auto gift = rows[0]->gift();
    ASSERT_TRUE(gift && gift->m_TheGiver);
    EXPECT_EQ(gift->m_TheGiver->m_Id, aId);
    // Confirms that the draw held at 0.75 gave star gems, since the balance compared below is
    // currency2. A value above zero is needed too, or the wait for a changed balance could not
    // end.
    ASSERT_EQ(gift->m_GiftType, managers::vo::GiftVO::kGiftTypeStargem);
    const int32_t value = gift->m_GiftValue;
    ASSERT_GT(value, 0);
    const int32_t before = b->getGameVar("currency2");
    // Counting starts from zero here, so the totals below belong to B's two presses.
    clearServerLog();
    ASSERT_NO_FATAL_FAILURE(press(rows[0]->unboxButton()));
    // Waits for a change of whatever size and then checks the exact sum. With 40 before and a gift
    // of 5, the balance must be 45; a double grant would show 50.
    ASSERT_TRUE(exchangeUntil([&] { return b->getGameVar("currency2") != before; })) << allLog();
    EXPECT_EQ(b->getGameVar("currency2"), before + value);
    EXPECT_EQ(sent("verifyGiftReceived"), 1);
    // The row now gives back (the gift drawn held on star gems again); a second claim is not sent.
    drawn = engine::MathUtils::setRandomSource([] { return 0.75; });
    ASSERT_NO_FATAL_FAILURE(press(rows[0]->unboxButton()));
    engine::MathUtils::setRandomSource(std::move(drawn));
    // The log was last cleared before the unboxing, so this request is B's give-back, made by the
    // same button that claimed the gift.
    ASSERT_TRUE(exchangeUntil([this] { return sent("queueThisGift") > 0; })) << allLog();
    EXPECT_EQ(sent("verifyGiftReceived"), 1);
    EXPECT_FALSE(rows[0]->unboxButton()->m_ButtonEnabled);
    saveNow();
    dropInbox();
    // The rows and the list are released before the player and the restart, so no element outlives
    // the HUD it was built in.
    rows.clear();
    inbox.reset();
    b.reset();

    // B again: the claimed gift is not offered again.
    restart(storageB);
    b = start();
    ASSERT_TRUE(b && b->m_PlayerDataLoaded) << allLog();
    EXPECT_EQ(b->getGameVar("currency2"), before + value) << "the claimed star gems are kept";
    inbox = openInboxGifts();
    ASSERT_TRUE(inbox);
    ASSERT_TRUE(exchangeUntil([this] { return sent("getGiftsForPlayerId") > 0 && managers::TransactionManager::inFlightCount() == 0; }))
        << allLog();
    // Means something only because the gifts' reply has been handled by now; before it the page is
    // empty in either case.
    EXPECT_TRUE(rowsOf<game::hud::GiftInboxElement>(*inbox).empty());
    dropInbox();
    inbox.reset();
    b.reset();

    // A: B's gift back is on A's page once A's gifts have come.
    restart(serverFolder.path().string());
    a = start();
    ASSERT_TRUE(a && a->m_PlayerDataLoaded) << allLog();
    ASSERT_EQ(static_cast<int32_t>(game::Globals::playerID), aId);
    inbox = openInboxGifts();
    ASSERT_TRUE(inbox);
    ASSERT_TRUE(exchangeUntil([&inbox] { return !rowsOf<game::hud::GiftInboxElement>(*inbox).empty(); })) << allLog();
    rows = rowsOf<game::hud::GiftInboxElement>(*inbox);
    ASSERT_EQ(rows.size(), 1u);
    ASSERT_TRUE(rows[0]->gift() && rows[0]->gift()->m_TheGiver);
    // The giver is B, which tells the give-back from the gift A sent earlier.
    EXPECT_EQ(rows[0]->gift()->m_TheGiver->m_Id, bId);
}

TEST_F(GiftRowsStandin, AStaffGiftIsAnAdminRowClaimedOnce) {
    vex::test::GameServicesScope services;
    const std::string storage = rt::Config::instance().getString("storageDir");
    auto player = start();
    ASSERT_TRUE(player && player->m_PlayerDataLoaded) << allLog();
    const int32_t id = static_cast<int32_t>(game::Globals::playerID);
    // Puts the record on the server before the command below names its id.
    saveNow();
    std::ostringstream out;
    std::ostringstream errors;
    // The command runs inside the test on the server's own database file and returns zero on
    // success. It is given the time the client takes for the server's, so both work from one
    // clock.
    ASSERT_EQ(standin::runAdminCommand({"send-gift", "--db=" + serverFolder.file("standin.db").string(), "--from", "1",
                                        "--to", std::to_string(id), "--type", "3", "--value", "500"},
                                       out, errors, static_cast<int64_t>(managers::TimeManager::getServerTime())),
              0)
        << errors.str();
    player.reset();

    // The first pass claims the gift and the second looks for it again after a restart. Both begin
    // with a restart, so the gift is found by a freshly started client.
    for (int process = 0; process < 2; ++process) {
        SCOPED_TRACE(process == 0 ? "the first claim" : "after a restart");
        restart(storage);
        player = start();
        ASSERT_TRUE(player && player->m_PlayerDataLoaded) << allLog();
        // Read anew in each pass. If the first goes from 1000 to 1500, the second starts with 1500
        // and must still have 1500 at its end.
        const int32_t before = player->getGameVar("currency");
        clearServerLog();
        auto inbox = openInboxGifts();
        ASSERT_TRUE(inbox);
        // Both conditions are needed. Nothing is in flight before the request goes out, and a
        // logged request may still lack its answer; together they mean the reply has been handled.
        ASSERT_TRUE(exchangeUntil([this] { return sent("getGiftsForPlayerId") > 0 && managers::TransactionManager::inFlightCount() == 0; }))
            << allLog();
        game::hud::HudManager::update();
        auto rows = rowsOf<game::hud::AdminGiftInboxElement>(*inbox);
        if (process == 1) {
            EXPECT_TRUE(rows.empty()) << "a claimed staff gift is not offered again";
            // The ordinary rows are checked as well, so the claimed gift cannot come back in the
            // other form unnoticed.
            EXPECT_TRUE(rowsOf<game::hud::GiftInboxElement>(*inbox).empty());
            EXPECT_EQ(player->getGameVar("currency"), before);
            break;
        }
        ASSERT_EQ(rows.size(), 1u) << "a staff gift has the admin row" << allLog();
        ASSERT_NO_FATAL_FAILURE(press(rows[0]->unboxButton()));
        ASSERT_TRUE(exchangeUntil([&] { return player->getGameVar("currency") != before; })) << allLog();
        EXPECT_EQ(player->getGameVar("currency"), before + 500);
        EXPECT_FALSE(rows[0]->unboxButton()->m_ButtonEnabled) << "no give-back for a staff gift";
        // With the click lock cleared, a refused press is due to the button's own state and not to
        // the press just before it.
        ButtonElement::resetClickLock();
        EXPECT_NE(rows[0]->unboxButton()->pressAsPlayer(), ButtonElement::PlayerPress::Pressed);
        // Lets a request that the second press might have caused finish, so the count and balance
        // below would show it.
        ASSERT_TRUE(exchangeUntil([] { return managers::TransactionManager::inFlightCount() == 0; })) << allLog();
        EXPECT_EQ(sent("verifyGiftReceived"), 1) << "claimed once";
        EXPECT_EQ(player->getGameVar("currency"), before + 500);
        saveNow();
        dropInbox();
        rows.clear();
        inbox.reset();
        player.reset();
    }
}

// Adds the role command and form typing to the gift fixture. setRole changes the server's database
// alone; a running client learns of it through refreshAdminActions.
class AdminToolsStandin : public GiftRowsStandin {
protected:
    void setRole(int32_t playerId, int32_t role) {
        std::ostringstream out;
        std::ostringstream errors;
        ASSERT_EQ(standin::runAdminCommand({"set-role", "--db=" + serverFolder.file("standin.db").string(), "--player",
                                            std::to_string(playerId), "--role", std::to_string(role)},
                                           out, errors, static_cast<int64_t>(managers::TimeManager::getServerTime())),
                  0)
            << errors.str();
    }
    static void type(const std::shared_ptr<game::hud::HudText>& field, const std::string& text) {
        ASSERT_TRUE(field);
        // Emptied first, so the typed text replaces what the form put there and is not added to
        // it.
        field->textField()->setText("");
        field->textField()->typeText(text);
    }
};

// Checks the refusal twice, in the client's dialog and on the server, before the role is granted
// and both tools are used.
TEST_F(AdminToolsStandin, OnlyAnAdministratorsGiftAndTitleReachTheServer) {
    vex::test::GameServicesScope services;
    const std::string storageB = rt::Config::instance().getString("storageDir");
    auto b = start();
    ASSERT_TRUE(b && b->m_PlayerDataLoaded) << allLog();
    const int32_t bId = static_cast<int32_t>(game::Globals::playerID);
    saveNow();
    b.reset();
    restart(serverFolder.path().string());
    auto a = start();
    ASSERT_TRUE(a && a->m_PlayerDataLoaded) << allLog();
    const int32_t aId = static_cast<int32_t>(game::Globals::playerID);
    ASSERT_NE(aId, bId);
    // Reads the server's table and not the client's view of it. Each gift becomes one string of
    // type, value, status and giver, so a lunar gift of 500 from player 7 reads "3 500 4 7".
    const auto giftsOfB = [this, bId] {
        return column("SELECT gift_type || ' ' || gift_value || ' ' || status || ' ' || giver_id FROM gifts WHERE "
                      "player_id = " + std::to_string(bId));
    };

    // Role 0: no tool opens, and a gift sent without it is refused.
    EXPECT_FALSE(a->isAdmin());
    EXPECT_EQ(game::hud::HudCreationManager::adminGiftDialog(bId, nullptr), nullptr);
    rt::ArrayPtr forged;
    // Queues the request directly, without the dialog that would not open, so the refusal has to
    // come from the server.
    managers::TransactionManager::queue(
        "adminGift", managers::TransactionManager::Callback([&forged](const rt::ArrayPtr& reply) { forged = reply; }), bId,
        4, 3, 500, "forged", managers::newRequestId());
    ASSERT_TRUE(exchangeUntil([&forged] { return forged != nullptr; })) << allLog();
    // The outcome is in the reply's second element, so the length is checked before it is read.
    ASSERT_GE(forged->length(), 2u);
    EXPECT_FALSE(forged->at(1).get("success").toBoolean());
    EXPECT_TRUE(giftsOfB().empty());

    // Role 2, as the server tells the client: the form's lunar gift is B's staff gift.
    setRole(aId, 2);
    a->refreshAdminActions();
    // The role is already in the database, but isAdmin turns true only once the server's answer
    // has come, and the dialog depends on it.
    ASSERT_TRUE(exchangeUntil([&a] { return a->isAdmin(); })) << allLog();
    auto form = game::hud::HudCreationManager::adminGiftDialog(bId, nullptr);
    game::hud::HudManager::update();
    ASSERT_TRUE(form);
    ASSERT_EQ(form->selectedOption(), "lunar");
    type(form->amount(), "500");
    type(form->reason(), "test");
    ASSERT_NO_FATAL_FAILURE(press(form->confirmButton()));
    // Holds because no exchange has run since the press.
    EXPECT_FALSE(form->isClosed()) << "the form waits for the server's reply";
    ASSERT_TRUE(exchangeUntil([&form] { return form->isClosed(); })) << allLog();
    // The form has closed by now, so the active dialog is the one reporting the result.
    const auto* info = dynamic_cast<game::hud::dialog::InfoDialog*>(managers::DialogManager::getActive());
    ASSERT_TRUE(info);
    EXPECT_EQ(info->infoText(), "Gift Sent");
    EXPECT_EQ(giftsOfB(), std::vector<std::string>{"3 500 4 " + std::to_string(aId)});
    // Clears that message before the next tool opens.
    managers::DialogManager::reset();

    // A title given through the tool comes back in B's next summary.
    auto tool = game::hud::HudCreationManager::adminTitleDialog(bId, nullptr);
    game::hud::HudManager::update();
    // The number of buttons is checked before the third one is used by index.
    ASSERT_TRUE(tool && tool->titleList() && tool->titleList()->buttons().size() == 3u);
    ASSERT_NO_FATAL_FAILURE(press(tool->titleList()->buttons()[2]));
    ASSERT_NO_FATAL_FAILURE(press(tool->giveButton()));
    // Unlike the gift form, this one closes at the press without waiting for a reply, so the wait
    // below is what shows that the server has answered.
    EXPECT_TRUE(tool->isClosed());
    ASSERT_TRUE(exchangeUntil([this] { return sent("dubPlayerTitle") > 0 && managers::TransactionManager::inFlightCount() == 0; }))
        << allLog();
    // Forgets the summaries held by the client, so B's is fetched again and carries the new title.
    managers::PlayerInfoManager::reset();
    std::shared_ptr<managers::PlayerInfoVO> summary;
    // An empty answer leaves summary null and the wait goes on until its limit, so a missing
    // player fails there and not on a null pointer.
    managers::PlayerInfoManager::getPlayerInfos({bId}, [&summary](const std::vector<std::shared_ptr<managers::PlayerInfoVO>>& infos) {
        if (!infos.empty())
            summary = infos.front();
    });
    ASSERT_TRUE(exchangeUntil([&summary] { return summary != nullptr; })) << allLog();
    // The button at index 2 is the third title, and the server numbers it 3.
    EXPECT_EQ(summary->m_PlayerTitle, 3);
}

} // namespace

#endif

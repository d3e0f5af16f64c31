// A star-gem pack bought from the stand-in store on loopback: the client's
// store asks for a receipt, the server accepts it once, the pack and the
// purchase record survive a restart; used, foreign and forged receipts and
// unlisted products grant nothing.

#ifdef VEX_HAVE_STANDIN

#include "game/player/PlayerStandinFixture.h"

#include "game/hud/common/ExpansionFlag.h"
#include "game/session/PlayfieldBindings.h"
#include "game/session/StoreBindings.h"
#include "managers/events/EventServices.h"
#include "managers/loot/LootManager.h"
#include "managers/store/StoreManager.h"
#include "managers/store/StorePurchaseServices.h"
#include "managers/store/vo/StoreItemVO.h"
#include "rt/platform/AppStoreExtension.h"
#include "rt/platform/FakeAppStoreExtension.h"
#include "standin/AdminCommand.h"
#include "standin/PlayerTable.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace {

using game::Player;
using managers::StoreManager;

// The bundled star-gem packs: 550 is listed on the server, 1200 is not.
constexpr int32_t kStoreReceiptPack550 = 121;
constexpr int32_t kStoreReceiptPack1200 = 122;

// Adds the purchase path to the restart fixture. The client gets the playfield's player services
// and the store bindings, and the server gets one listed product. A purchase runs from
// StoreManager to the installed platform store for a receipt, then to the server, which decides
// whether the pack is granted. buy() uses the normal store, while buyWithReceipt() puts a fake in
// front of the server to present a chosen receipt.
class StoreReceiptStandin : public vex::test::PlayerRestartFixture {
protected:
    void SetUp() override {
        PlayerRestartFixture::SetUp();
        // A fatal assertion in the base SetUp only returns from that function, so it has to be
        // checked here before building on a client or server that did not start.
        if (HasFatalFailure())
            return;
        // install() hands back the services it replaces. They are kept so that TearDown can put
        // them back.
        previousServices = game::PlayerServices::install(std::make_shared<game::PlayfieldPlayerServices>());
        rt::AppStoreExtension::install(nullptr);
        game::installStoreBindings();
        // The price is in cents: 499 here is the 4.99 that the player's purchase record shows
        // later.
        ASSERT_EQ(admin({"set-product", "--item", std::to_string(kStoreReceiptPack550), "--cents", "499"}),
                  0);
    }
    // Takes down what installStoreBindings and the purchases set up, then restores the earlier
    // player services, and leaves the base fixture's part for last.
    void TearDown() override {
        rt::AppStoreExtension::install(nullptr);
        rt::LinuxAppStoreExtension::setSessionSource(nullptr);
        managers::StorePurchaseServices::install(nullptr);
        managers::EventServices::install(nullptr);
        StoreManager::s_OpenVipPromotionDialog = nullptr;
        game::hud::ExpansionFlag::reset();
        managers::LootManager::reset();
        game::PlayerServices::install(std::move(previousServices));
        PlayerRestartFixture::TearDown();
    }

    int admin(std::vector<std::string> arguments, std::string* printed = nullptr) {
        // The database option goes right after the command name, so {"set-product", "--item",
        // "121"} becomes set-product --db=... --item 121. The list must therefore hold at least
        // the command.
        arguments.insert(arguments.begin() + 1, "--db=" + serverFolder.file("standin.db").string());
        std::ostringstream out;
        std::ostringstream errors;
        const int code = standin::runAdminCommand(arguments, out, errors, 1000);
        if (printed)
            *printed = out.str();
        // A command that fails must also say why. The code is still returned, since the caller
        // decides which one it expects.
        EXPECT_TRUE(code == 0 || !errors.str().empty());
        return code;
    }

    // Buys the item and waits for the callback's result.
    std::optional<int32_t> buy(int32_t itemId) {
        const auto item = StoreManager::getItemById(itemId);
        EXPECT_TRUE(item) << itemId;
        if (!item)
            return std::nullopt;
        // Shared, because the callback may still be held by the store after a wait that ran out,
        // when this function's locals are gone. An empty optional means that no answer came, which
        // differs from each result code.
        auto result = std::make_shared<std::optional<int32_t>>();
        StoreManager::startPurchaseAsync(
            item, [result](const StoreManager::ItemPtr&, int32_t code) { *result = code; });
        // Keeps client and server exchanging messages until the callback has run. If it never
        // does, the logs are printed and the empty result fails the caller's comparison.
        EXPECT_TRUE(exchangeUntil([result] { return result->has_value(); })) << allLog();
        return *result;
    }

    // Counts the logged requests to one service since the log was last cleared. An entry without a
    // service field is read with a default instead of throwing.
    int serviceCount(std::string_view service) {
        int count = 0;
        for (const auto& entry : serverLog())
            count += entry.value("service", "") == service ? 1 : 0;
        return count;
    }

    // Buys through a platform store that answers ok with this receipt.
    std::optional<int32_t> buyWithReceipt(const std::string& receipt) {
        auto store = std::make_shared<rt::FakeAppStoreExtension>();
        // The fake reports success for whatever receipt it is given, so a refusal can only come
        // from the check after the platform store.
        store->answer = {rt::AppStorePurchase::Status::Ok, receipt, {}};
        rt::AppStoreExtension::install(store);
        const auto result = buy(kStoreReceiptPack550);
        // Removes the fake at once, so that a later buy() goes through the normal store again.
        rt::AppStoreExtension::install(nullptr);
        return result;
    }

    std::shared_ptr<game::PlayerServices> previousServices;
};

TEST_F(StoreReceiptStandin, APackIsGrantedOnceForTheServersReceiptAndKeptAfterARestart) {
    Player::PlayerPtr player = startClient();
    ASSERT_TRUE(player && player->m_PlayerDataLoaded);
    // As the game's loading does.
    player->registerLootHandler();
    // The expected balances are relative to this one, so the test does not depend on what a new
    // player starts with.
    const int32_t gems = player->getGameVar("currency2");
    // Cleared after the login, so that the counts below cover the purchase alone: one request for
    // the receipt and one to verify it.
    clearServerLog();

    EXPECT_EQ(buy(kStoreReceiptPack550), StoreManager::kStartPurchaseResultSuccess);
    EXPECT_EQ(serviceCount("store/purchase"), 1);
    EXPECT_EQ(serviceCount("verifyStoreReceipt"), 1);
    EXPECT_EQ(player->getGameVar("currency2"), gems + 550);
    EXPECT_DOUBLE_EQ(player->getUsdBought(), 4.99);
    const std::vector<std::string> redeemed = column("SELECT redeemed FROM store_receipts");
    // Must stop the test if it fails, since the first row is read right below.
    ASSERT_EQ(redeemed.size(), 1u);
    // The client's transaction stamp has to be the server's own redemption time, not one taken
    // from the client's clock.
    EXPECT_EQ(player->getLastTransactionSts(), static_cast<uint32_t>(std::stoll(redeemed[0])));
    const uint32_t stamp = player->getLastTransactionSts();
    EXPECT_GT(stamp, 0u);

    // The same receipt again: refused, nothing granted.
    const std::string receipt = column("SELECT receipt FROM store_receipts")[0];
    // The platform store says yes here, yet the purchase ends with the insufficient-funds code,
    // which is also how a refused receipt is reported.
    EXPECT_EQ(buyWithReceipt(receipt), StoreManager::kStartPurchaseResultInsufficientFunds);
    EXPECT_EQ(player->getGameVar("currency2"), gems + 550);

    // The save has to come before the reset, which drops the player in memory. What the second
    // start shows was therefore loaded back, and the equal stamp shows that the pack was not
    // granted anew.
    ASSERT_NO_FATAL_FAILURE(saveOnTimer());
    resetClient();
    player = startClient();
    ASSERT_TRUE(player && player->m_PlayerDataLoaded);
    EXPECT_EQ(player->getGameVar("currency2"), gems + 550);
    EXPECT_DOUBLE_EQ(player->getUsdBought(), 4.99);
    EXPECT_EQ(player->getLastTransactionSts(), stamp);
}

TEST_F(StoreReceiptStandin, ForeignAndForgedReceiptsAndUnlistedProductsGrantNothing) {
    Player::PlayerPtr player = startClient();
    ASSERT_TRUE(player && player->m_PlayerDataLoaded);
    player->registerLootHandler();
    const int32_t gems = player->getGameVar("currency2");

    int64_t other = 0;
    {
        // The block closes the database before the admin command below opens the same file.
        auto database = openDatabase();
        ASSERT_TRUE(database);
        other =
            standin::PlayerTable::create(*database, "store-receipt-other-uuid-0001", 1000, false, "en").id;
    }
    std::string foreign;
    ASSERT_EQ(admin({"issue-receipt", "--player", std::to_string(other), "--item",
                     std::to_string(kStoreReceiptPack550)},
                    &foreign),
              0);
    // The last printed character is not part of the receipt. Left in, it would make the receipt
    // unknown, and the test would no longer be about a foreign one.
    foreign.pop_back();
    EXPECT_EQ(buyWithReceipt(foreign), StoreManager::kStartPurchaseResultInsufficientFunds);
    // Has the shape of a receipt, but the server never issued it.
    EXPECT_EQ(buyWithReceipt("0123456789abcdef0123456789abcdef"),
              StoreManager::kStartPurchaseResultInsufficientFunds);
    // The stand-in store has no product for the 1200 pack: no receipt at all.
    EXPECT_EQ(buy(kStoreReceiptPack1200), StoreManager::kStartPurchaseResultInsufficientFunds);
    // Checked after all three attempts, so a grant from any one of them would show.
    EXPECT_EQ(player->getGameVar("currency2"), gems);
    EXPECT_DOUBLE_EQ(player->getUsdBought(), 0);
    // The other player's receipt is still good for them.
    EXPECT_EQ(column("SELECT COUNT(*) FROM store_receipts WHERE redeemed IS NULL"),
              std::vector<std::string>{"1"});
}

} // namespace

#endif // VEX_HAVE_STANDIN

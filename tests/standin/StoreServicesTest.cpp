// The stand-in store as an outside peer sees it: receipts for listed
// products and valid sessions only, each accepted once and only from the
// player it was issued to, and the player's total growing with each.
#include "StandinClient.h"
#include "StandinFixture.h"

#include "rt/app/Config.h"
#include "rt/lang/Object.h"
#include "rt/lang/Value.h"
#include "standin/AdminCommand.h"

#include <gtest/gtest.h>

#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace standin::test {
namespace {

constexpr int kStoreTestPack = 9001;

class StoreServices : public StandinFixture {
protected:
    // Tests read projectId from the one shared configuration instance, which outlives the fixture,
    // so it is reset after each of them.
    void TearDown() override { rt::Config::instance().reset(); }

    // Runs an admin command in this process against the server's own database file, at the
    // fixture's fixed time, and returns its exit code. The --db option goes in right after the
    // command name, so the list must hold at least that name.
    int admin(std::vector<std::string> arguments, std::string* printed = nullptr) {
        arguments.insert(arguments.begin() + 1, "--db=" + databasePath().string());
        std::ostringstream out;
        std::ostringstream errors;
        const int code = runAdminCommand(arguments, out, errors, kServerTime);
        if (printed)
            *printed = out.str();
        return code;
    }
    // Sends a purchase with the session's two credentials. The path is a parameter so that a test
    // can put a branch segment in front of it.
    nlohmann::json purchase(const Session& session, const std::string& productId,
                            const std::string& path = "/store/purchase") {
        return client().postForJson(path, {{"phpSessId", session.phpSessId},
                                           {"sessionKey", session.sessionKey},
                                           {"projectId", rt::Config::instance().getString("projectId")},
                                           {"productId", productId}});
    }
    // Buys the test pack, which must be listed by then. The defaults turn a reply without these
    // fields into a failed expectation and an empty receipt.
    std::string receipt(const Session& session) {
        const nlohmann::json reply = purchase(session, std::to_string(kStoreTestPack));
        EXPECT_EQ(reply.value("success", false), true) << reply.dump();
        return reply.value("receipt", "");
    }
    rt::Value verify(const Session& session, const std::string& receipt) {
        return answer(session, "verifyStoreReceipt", {rt::Value(receipt)});
    }
    // A refusal is an ordinary answer with success false, not an error code for the whole batch.
    static void expectRefused(const rt::Value& reply) {
        EXPECT_EQ(reply.get("success"), rt::Value(false));
        EXPECT_EQ(reply.get("errorMsg"), rt::Value("store_receipt_refused"));
    }
};

TEST_F(StoreServices, AReceiptIsAcceptedOnceForItsOwnPlayerAndTheTotalGrows) {
    ASSERT_EQ(admin({"set-product", "--item", std::to_string(kStoreTestPack), "--cents", "499"}), 0);
    const Session a = client().start("store-a");
    const Session b = client().start("store-b");
    const std::string first = receipt(a);
    const std::string second = receipt(a);
    // 128 random bits as hex, never the same twice.
    EXPECT_EQ(first.size(), 32u);
    EXPECT_EQ(first.find_first_not_of("0123456789abcdef"), std::string::npos);
    // Two purchases of the same product by the same player at the same server time still give
    // different receipts.
    EXPECT_NE(first, second);

    const rt::Value accepted = verify(a, first);
    EXPECT_EQ(accepted.get("success"), rt::Value(true));
    EXPECT_EQ(accepted.get("storeItemId").toNumber(), kStoreTestPack);
    // The product is listed at 499 cents and the total is told in dollars, so one accepted receipt
    // makes 4.99.
    EXPECT_DOUBLE_EQ(accepted.get("usdBought").toNumber(), 4.99);
    EXPECT_EQ(accepted.get("lastTransactionSts").toNumber(), static_cast<double>(kServerTime));
    // The owner asking again (a re-send after a lost reply) gets the first answer; the total is counted once.
    const rt::Value again = verify(a, first);
    // Comparing field by field with the first answer shows that nothing was added: a second count
    // would have made usdBought 9.98.
    for (const char* key : {"success", "storeItemId", "usdBought", "lastTransactionSts"})
        EXPECT_EQ(again.get(key), accepted.get(key)) << key;

    // B cannot use A's receipt, and A still can.
    expectRefused(verify(b, second));
    // One receipt is still unused and the other already accepted, and B is refused both. A's use
    // of the unused one on the next line shows that a refused attempt does not spend a receipt.
    expectRefused(verify(b, first));
    // 499 + 499 cents is 998, so the second receipt brings the total to 9.98.
    EXPECT_DOUBLE_EQ(verify(a, second).get("usdBought").toNumber(), 9.98);
    EXPECT_DOUBLE_EQ(verify(a, first).get("usdBought").toNumber(), 4.99) << "the first answer, unchanged";
    // This one has the right form but was not issued; the next does not even have the form.
    expectRefused(verify(a, "0123456789abcdef0123456789abcdef"));
    expectRefused(verify(a, "not a receipt"));
}

TEST_F(StoreServices, NoReceiptForAnUnlistedProductOrWithoutAValidSession) {
    ASSERT_EQ(admin({"set-product", "--item", std::to_string(kStoreTestPack), "--cents", "499"}), 0);
    const Session a = client().start("store-a");
    // The default here is true, so a reply that lacks the field fails the test and does not pass
    // as a refusal.
    EXPECT_EQ(purchase(a, "9002").value("success", true), false);
    EXPECT_EQ(purchase(a, "-1").value("success", true), false);
    // Only the key differs from the good session, so a known session id is not enough for a
    // purchase.
    Session forged = a;
    forged.sessionKey = "forged";
    EXPECT_EQ(purchase(forged, std::to_string(kStoreTestPack)).value("success", true), false);
    // Under a branch segment too.
    EXPECT_EQ(purchase(a, std::to_string(kStoreTestPack), "/dev/store/purchase").value("success", false),
              true);
}

// The price query answers the listed products among the ids, in dollars, and
// a re-priced product at its new price; another project is refused.
TEST_F(StoreServices, PricesAreTheListedProductsInDollars) {
    ASSERT_EQ(admin({"set-product", "--item", std::to_string(kStoreTestPack), "--cents", "499"}), 0);
    ASSERT_EQ(admin({"set-product", "--item", "9002", "--cents", "5"}), 0);
    // Puts the reply into one line of "id=price" pairs parted by spaces, so that a test compares
    // products, order and price format at once. An unsuccessful reply becomes "refused", which
    // differs from the empty text of a successful reply without products.
    const auto prices = [this](const std::string& ids, const std::string& project) {
        const nlohmann::json reply =
            client().postForJson("/dev/store/products", {{"projectId", project}, {"productIds", ids}});
        if (!reply.value("success", false))
            return std::string("refused");
        std::string text;
        for (const auto& product : reply["products"])
            text += (text.empty() ? "" : " ") + product.value("productId", "") + "=" + product.value("price", "");
        return text;
    };
    const std::string project = rt::Config::instance().getString("projectId");
    // Of the five ids, 9003 is not listed, x is no number and -4 is negative. These are left out
    // without failing the query, and 5 cents is written with two decimals as $0.05.
    EXPECT_EQ(prices("9001,9003,x,-4,9002", project), "9001=$4.99 9002=$0.05");
    // No ids is a good query with no products, not a refusal.
    EXPECT_EQ(prices("", project), "");
    EXPECT_EQ(prices("9001", project + "1"), "refused");
    // 12000 cents become $120.00, and the running server answers the new price without a restart.
    ASSERT_EQ(admin({"set-product", "--item", "9002", "--cents", "12000"}), 0);
    EXPECT_EQ(prices("9002", project), "9002=$120.00");
}

// The exit codes tell failures apart: 0 is done, 1 is a well-formed command that cannot be carried
// out, such as for an unknown player, and 2 is a command with missing or bad arguments.
TEST_F(StoreServices, TheAdminCommandsListProductsAndIssueReceipts) {
    const Session a = client().start("store-a");
    const std::string player = std::to_string(a.playerId);
    const std::string item = std::to_string(kStoreTestPack);
    // No product yet: no receipt.
    EXPECT_EQ(admin({"issue-receipt", "--player", player, "--item", item}), 1);
    // In turn: no price, item id zero, a negative price and no player.
    for (const std::vector<std::string>& bad : {std::vector<std::string>{"set-product", "--item", item},
                                                {"set-product", "--item", "0", "--cents", "100"},
                                                {"set-product", "--item", item, "--cents", "-5"},
                                                {"issue-receipt", "--item", item}})
        EXPECT_EQ(admin(bad), 2) << bad.front();
    ASSERT_EQ(admin({"set-product", "--item", item, "--cents", "100"}), 0);
    // A second listing re-prices.
    ASSERT_EQ(admin({"set-product", "--item", item, "--cents", "1999"}), 0);
    // The product is listed by now, so the unknown player is the only reason left for the refusal.
    EXPECT_EQ(admin({"issue-receipt", "--player", "99999", "--item", item}), 1);
    std::string printed;
    ASSERT_EQ(admin({"issue-receipt", "--player", player, "--item", item}, &printed), 0);
    ASSERT_FALSE(printed.empty());
    // The output ends with one character after the receipt, which must go before the text is sent
    // for verification. The check above is needed because pop_back on an empty string is
    // undefined.
    printed.pop_back();
    // 1999 cents make 19.99: the second listing counts, not the first at 100 cents.
    EXPECT_DOUBLE_EQ(verify(a, printed).get("usdBought").toNumber(), 19.99);
}

} // namespace
} // namespace standin::test

// The Linux form of the platform store: the stand-in store's request and the
// answers of its replies, malformed ones failing.
#include "FakeHttpFixture.h"

#include "rt/net/FakeHttpTransport.h"
#include "rt/platform/AppStoreExtension.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

using rt::AppStorePurchase;
using rt::LinuxAppStoreExtension;

constexpr const char* kAppStoreTestUrl = "http://127.0.0.1:9/dev/store/purchase";

// Gives each test a fixed session to sign its requests with, on top of the fake HTTP transport of
// the base fixture. The values S1, K1 and 77 are the ones the tests look for in the posted bodies.
class AppStoreExtensionTest : public vex::test::FakeHttpFixture {
protected:
    void SetUp() override {
        FakeHttpFixture::SetUp();
        LinuxAppStoreExtension::setSessionSource([] {
            return LinuxAppStoreExtension::Session{"http://127.0.0.1:9/dev/", "S1", "K1", "77"};
        });
    }
    void TearDown() override {
        // The session source is static and outlives the fixture object, so it is cleared here to
        // keep this session out of later tests. Teardown undoes SetUp in reverse order.
        LinuxAppStoreExtension::setSessionSource(nullptr);
        FakeHttpFixture::TearDown();
    }
    std::optional<AppStorePurchase> purchase() {
        // The callback writes into this local through a reference, so the answer has to arrive
        // within the five frames run below. An empty result tells the caller that the callback did
        // not run.
        std::optional<AppStorePurchase> answer;
        LinuxAppStoreExtension store;
        store.purchase("121", [&answer](const AppStorePurchase& result) { answer = result; });
        // Never inside purchase().
        EXPECT_FALSE(answer);
        runFrames(5);
        return answer;
    }
};

TEST_F(AppStoreExtensionTest, ThePurchaseIsAPostOfTheSessionAndProduct) {
    fake->reply(kAppStoreTestUrl, rt::FakeHttpReply::ok(R"({"success": true, "receipt": "abc"})"));
    const auto answer = purchase();
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->status, AppStorePurchase::Status::Ok);
    EXPECT_EQ(answer->receipt, "abc");
    // The count is asserted rather than expected because the next lines index the first request.
    ASSERT_EQ(fake->requests().size(), 1u);
    EXPECT_EQ(fake->requests()[0].method, "POST");
    const std::string body = fake->requests()[0].body;
    // Each field is searched for on its own, so the test fixes the names and values but not their
    // order in the body.
    for (const char* field : {"phpSessId=S1", "sessionKey=K1", "projectId=77", "productId=121"})
        EXPECT_NE(body.find(field), std::string::npos) << field;
}

TEST_F(AppStoreExtensionTest, RefusalsMalformedRepliesAndNoAnswerFail) {
    struct Case {
        rt::FakeHttpReply reply;
        std::string error;
    };
    // A refusal passes the store's own error text on, while a success needs a boolean true and a
    // non-empty receipt. The string "yes" is therefore malformed even with a receipt beside it. A
    // refused connection has no body to parse and gets its own message.
    const Case cases[] = {
        {rt::FakeHttpReply::ok(R"({"success": false, "error": "no such product"})"), "no such product"},
        {rt::FakeHttpReply::ok(R"({"success": true})"), "malformed reply"},
        {rt::FakeHttpReply::ok(R"({"success": true, "receipt": ""})"), "malformed reply"},
        {rt::FakeHttpReply::ok(R"({"success": "yes", "receipt": "abc"})"), "malformed reply"},
        {rt::FakeHttpReply::ok("[1, 2"), "malformed reply"},
        {rt::FakeHttpReply::refused(), "no answer from the store"},
    };
    for (const Case& c : cases) {
        // Each case starts with only its own rule. The recorded requests may pile up, as this test
        // does not count them.
        fake->clearRules();
        fake->reply(kAppStoreTestUrl, c.reply);
        const auto answer = purchase();
        ASSERT_TRUE(answer) << c.error;
        EXPECT_EQ(answer->status, AppStorePurchase::Status::Failed) << c.error;
        EXPECT_EQ(answer->error, c.error);
        EXPECT_TRUE(answer->receipt.empty());
    }
}

// The price query: one POST of the project and the ids, the asked products
// answered, everything else (unasked, repeated, oversized, malformed) left out.
TEST_F(AppStoreExtensionTest, ThePriceQueryPostsTheIdsAndKeepsOnlyWellFormedAskedProducts) {
    constexpr const char* kProductsUrl = "http://127.0.0.1:9/dev/store/products";
    struct Case {
        rt::FakeHttpReply reply;
        std::string shown;
    };
    // One character above the limit, the shortest price that has to be dropped for its length.
    const std::string tooLong(LinuxAppStoreExtension::kMaxPriceLength + 1, '9');
    // The first reply lists 121 before 120 and is shown that way, so the order is the reply's and
    // not the query's. In the second, 999 was not asked for, the later 120 does not replace $0.99,
    // and 121 fails three times: empty price, numeric id, price too long. The bare 7 is no product
    // at all, which leaves "120=$0.99".
    const Case cases[] = {
        {rt::FakeHttpReply::ok(R"({"success": true, "products": [{"productId": "121", "price": "$4.99"},
                                  {"productId": "120", "price": "$0.99"}]})"),
         "121=$4.99 120=$0.99"},
        {rt::FakeHttpReply::ok(R"({"success": true, "products": [{"productId": "999", "price": "$1.00"},
                                  {"productId": "120", "price": "$0.99"}, {"productId": "120", "price": "$5"},
                                  {"productId": "121", "price": ""}, {"productId": 121, "price": "$4.99"},
                                  {"productId": "121", "price": ")" + tooLong + R"("}, 7]})"),
         "120=$0.99"},
        {rt::FakeHttpReply::ok(R"({"success": false, "error": "wrong project"})"), ""},
        {rt::FakeHttpReply::ok(R"({"success": true, "products": {"120": "$0.99"}})"), ""},
        {rt::FakeHttpReply::ok("[1, 2"), ""},
        {rt::FakeHttpReply::refused(), ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shown);
        fake->clearRules();
        // Needed for the check further down that this case alone sent exactly one request.
        fake->clearRequests();
        fake->reply(kProductsUrl, c.reply);
        // Being optional, this tells a callback that never ran from one that ran with an empty
        // list, which shows as "". The failing cases expect the latter: the caller is still
        // answered.
        std::optional<std::string> shown;
        LinuxAppStoreExtension store;
        store.requestProducts({"120", "121"}, [&shown](const std::vector<rt::AppStoreProduct>& products) {
            std::string text;
            for (const auto& product : products)
                text += (text.empty() ? "" : " ") + product.productId + "=" + product.price;
            shown = text;
        });
        EXPECT_FALSE(shown);
        runFrames(5);
        ASSERT_TRUE(shown);
        EXPECT_EQ(*shown, c.shown);
        ASSERT_EQ(fake->requests().size(), 1u);
        const std::string body = fake->requests()[0].body;
        EXPECT_NE(body.find("projectId=77"), std::string::npos);
        // The ids travel as one form field, joined by a comma that URL encoding turns into %2C.
        EXPECT_NE(body.find("productIds=120%2C121"), std::string::npos) << body;
    }
}

} // namespace

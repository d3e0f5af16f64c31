// The Linux form of the platform store: the stand-in store's request and the
// answers of its replies, malformed ones failing.
#include "FakeHttpFixture.h"

#include "rt/net/FakeHttpTransport.h"
#include "rt/platform/AppStoreExtension.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

using rt::AppStorePurchase;
using rt::LinuxAppStoreExtension;

constexpr const char* kAppStoreTestUrl = "http://127.0.0.1:9/dev/store/purchase";

class AppStoreExtensionTest : public vex::test::FakeHttpFixture {
protected:
    void SetUp() override {
        FakeHttpFixture::SetUp();
        LinuxAppStoreExtension::setSessionSource([] {
            return LinuxAppStoreExtension::Session{"http://127.0.0.1:9/dev/", "S1", "K1", "77"};
        });
    }
    void TearDown() override {
        LinuxAppStoreExtension::setSessionSource(nullptr);
        FakeHttpFixture::TearDown();
    }
    std::optional<AppStorePurchase> purchase() {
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
    ASSERT_EQ(fake->requests().size(), 1u);
    EXPECT_EQ(fake->requests()[0].method, "POST");
    const std::string body = fake->requests()[0].body;
    for (const char* field : {"phpSessId=S1", "sessionKey=K1", "projectId=77", "productId=121"})
        EXPECT_NE(body.find(field), std::string::npos) << field;
}

TEST_F(AppStoreExtensionTest, RefusalsMalformedRepliesAndNoAnswerFail) {
    struct Case {
        rt::FakeHttpReply reply;
        std::string error;
    };
    const Case cases[] = {
        {rt::FakeHttpReply::ok(R"({"success": false, "error": "no such product"})"), "no such product"},
        {rt::FakeHttpReply::ok(R"({"success": true})"), "malformed reply"},
        {rt::FakeHttpReply::ok(R"({"success": true, "receipt": ""})"), "malformed reply"},
        {rt::FakeHttpReply::ok(R"({"success": "yes", "receipt": "abc"})"), "malformed reply"},
        {rt::FakeHttpReply::ok("[1, 2"), "malformed reply"},
        {rt::FakeHttpReply::refused(), "no answer from the store"},
    };
    for (const Case& c : cases) {
        fake->clearRules();
        fake->reply(kAppStoreTestUrl, c.reply);
        const auto answer = purchase();
        ASSERT_TRUE(answer) << c.error;
        EXPECT_EQ(answer->status, AppStorePurchase::Status::Failed) << c.error;
        EXPECT_EQ(answer->error, c.error);
        EXPECT_TRUE(answer->receipt.empty());
    }
}

} // namespace

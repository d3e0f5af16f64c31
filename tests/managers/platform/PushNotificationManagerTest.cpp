/*
 * Drives the push-notification manager through a fake notifier factory and reads back what it
 * sends to the server. A test picks a device type and profile, calls init(), then plays the
 * platform's part by delivering events on the fake. Tokens leave as transactions, which
 * sentTokens() flushes and decodes from the captured request bodies. The last test leaves the
 * manager out and tries the notifier built when no factory is installed.
 */
#include "managers/platform/PushNotificationManager.h"

#include "managers/ManagerTestSupport.h"

#include "engine/app/Globals.h"
#include "managers/session/TransactionManager.h"
#include "rt/lang/Array.h"
#include "rt/platform/FakeOutsideClients.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using managers::PushNotificationManager;
using managers::TransactionManager;

class PushNotificationManagerTest : public vex::test::ManagerTest {
protected:
    void SetUp() override {
        ManagerTest::SetUp();
        game::Globals::phpSessID = "sess-1";
        game::Globals::setSessionKey("key-1");
        TransactionManager::init();
        // The factory has to be in place before a test calls init(), since that is when the
        // manager creates its notifier.
        notifiers = rt::FakeRemoteNotifierFactory::install();
    }
    void TearDown() override {
        PushNotificationManager::reset();
        rt::RemoteNotifier::install(nullptr);
        ManagerTest::TearDown();
    }

    // "token 0 profile" of every "remoteNotificationToken" sent so far.
    std::vector<std::string> sentTokens() {
        // Tokens wait in the transaction queue, so without this flush the captured requests would
        // lack the latest ones.
        TransactionManager::flush();
        std::vector<std::string> lines;
        for (const rt::HttpRequest& request : fake->requests()) {
            const vex::test::DecodedRequest decoded = vex::test::decodeTransactionRequest(request.body);
            // One request can carry several transactions; in an entry, slot 0 is the service name
            // and slot 1 its parameter list.
            for (uint32_t index = 0; index < decoded.batch->length(); ++index) {
                const rt::Value entry = decoded.batch->at(index);
                if (entry.get("0").toString() != "remoteNotificationToken")
                    continue;
                const rt::Value params = entry.get("1");
                lines.push_back(params.get("0").toString() + " " + params.get("1").toString() + " " +
                                params.get("2").toString());
            }
        }
        return lines;
    }

    std::shared_ptr<rt::FakeRemoteNotifierFactory> notifiers;
};

TEST_F(PushNotificationManagerTest, OnIosEachTokenIsSentWithTheBuildProfile) {
    game::Globals::s_DeviceType = game::Globals::kDeviceTypeiOS;
    game::Globals::s_ProfileId = game::Globals::kProfileStore;
    PushNotificationManager::init();
    EXPECT_TRUE(PushNotificationManager::inited());
    ASSERT_EQ(notifiers->made.size(), 1u);
    const rt::FakeRemoteNotifier& notifier = *notifiers->made[0];
    ASSERT_EQ(notifier.subscriptions.size(), 1u);
    EXPECT_EQ(notifier.subscriptions[0].notificationStyles, (std::vector<std::string>{"alert", "badge"}));

    notifier.deliverToken("token-one");
    // The profile changes after init() and between the two tokens, so the expected 2 and then 1
    // show that it is read as a token arrives.
    game::Globals::s_ProfileId = game::Globals::kProfilePlaytest;
    notifier.deliverToken("token-two");
    // Neither a notification nor a status event may add a sent token or disturb the stored one.
    notifier.deliverNotification("{}");
    notifier.deliverStatus("denied", "error");
    EXPECT_EQ(sentTokens(), (std::vector<std::string>{"token-one 0 2", "token-two 0 1"}));
    EXPECT_EQ(PushNotificationManager::tokenId(), "token-two");
}

TEST_F(PushNotificationManagerTest, OtherDevicesMakeNoSubscriptionAndSendNothing) {
    for (uint32_t deviceType : {game::Globals::kDeviceTypePc, game::Globals::kDeviceTypeAndroid}) {
        // inited() would still be true from the first device type, and the check below would then
        // prove nothing.
        PushNotificationManager::reset();
        game::Globals::s_DeviceType = deviceType;
        PushNotificationManager::init();
        EXPECT_TRUE(PushNotificationManager::inited());
    }
    EXPECT_TRUE(notifiers->made.empty());
    EXPECT_EQ(sentTokens(), std::vector<std::string>{});
}

TEST(LinuxRemoteNotifier, AcceptsASubscriptionAndDeliversNothing) {
    rt::RemoteNotifier::install(nullptr);
    const auto notifier = rt::RemoteNotifier::create();
    int events = 0;
    notifier->setListeners({[&events](std::string_view) { ++events; },
                            [&events](std::string_view) { ++events; },
                            [&events](std::string_view, std::string_view) { ++events; }});
    notifier->subscribe({{"alert", "badge"}});
    EXPECT_EQ(events, 0);
}

} // namespace

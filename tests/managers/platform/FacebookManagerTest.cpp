/*
 * Drives the static Facebook and share managers from both sides and compares what they record.
 * Events, profile answers and friend answers come in through a fake share extension, server
 * replies are handed straight to the manager's handlers, and the results are read back as
 * extension calls, transactions and static fields. A log-in runs in a fixed order: the platform's
 * event, the server's saved id, the own profile, then the friends. Manager state is static, so the
 * fixture resets it after each test. The last tests work without the fixture, on the Linux share
 * extension and on process launching.
 */
#include "managers/platform/FacebookManager.h"

#include "managers/ManagerTestSupport.h"
#include "managers/platform/PlatformManagerFakes.h"

#include "engine/app/Globals.h"
#include "managers/platform/SocialShareManager.h"
#include "managers/session/TransactionManager.h"
#include "rt/app/Application.h"
#include "rt/app/Config.h"
#include "rt/platform/FakeSocialShareExtension.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

using managers::TransactionManager;
using managers::ios::FacebookManager;
using managers::ios::SocialShareManager;
using ShareEvent = rt::SocialShareEvent;

// Counts how often the manager reports a finished post. A cancelled share, or one replaced by a
// later share, must leave postsDone at 0.
class RecordingPetShareDialog : public managers::ios::PetShareDialog {
public:
    void noMoreFacebook() override { ++postsDone; }
    int postsDone = 0;
};

class FacebookManagerTest : public vex::test::ManagerTest {
protected:
    void SetUp() override {
        ManagerTest::SetUp();
        game::Globals::phpSessID = "sess-1";
        game::Globals::setSessionKey("key-1");
        // Set before the managers are wired up, because the id is handed to the extension then, as
        // "initFacebook app-77" shows.
        rt::Config::instance().set(std::string(FacebookManager::kSettingFacebookAppId), "app-77");
        TransactionManager::init();
        extension = std::make_shared<rt::FakeSocialShareExtension>();
        rt::SocialShareExtension::install(extension);
        gameServices = std::make_shared<vex::test::RecordingSocialGameServices>();
        managers::ios::SocialGameServices::install(gameServices);
    }
    // The managers drop their state while the fakes are still installed; the base class goes last,
    // mirroring SetUp.
    void TearDown() override {
        FacebookManager::reset();
        SocialShareManager::reset();
        rt::SocialShareExtension::install(nullptr);
        managers::ios::SocialGameServices::install(nullptr);
        TransactionManager::reset();
        ManagerTest::TearDown();
    }

    // Kept out of SetUp so that a test can change the fake first, as the test without the
    // extension does with supported = false.
    void setUpManagers() {
        SocialShareManager::onGameLoadComplete();
        FacebookManager::onGameLoadComplete();
    }
    // The user logs in; the server holds `savedId` for the player.
    void logIn(const char* savedId) {
        // This call marks the attempt as started by the user. Without it the same kLoggedIn event
        // counts as a restored session, which links only if the server already holds an id.
        FacebookManager::loginToFacebook();
        extension->authenticated = true;
        extension->deliver(ShareEvent::kLoggedIn);
        // The reply goes directly into the handler, not through the transport, so the request it
        // answers may still be waiting in the queue.
        FacebookManager::onCheckFacebookSavedId(
            vex::test::replyEntry(FacebookManager::kServiceGetFacebookId, {rt::Value(savedId)}));
        // The profile answer supplies the id to link: after logIn("") it leads to
        // "addFacebookIdToPlayerId fb-100".
        extension->deliverGraph("me", {{"fb-100", "Ann"}});
    }
    // Flushes the queue as a side effect and lists all transactions so far, not just those since
    // the last call.
    std::vector<std::string> sent() { return vex::test::sentTransactions(*fake); }

    std::shared_ptr<rt::FakeSocialShareExtension> extension;
    std::shared_ptr<vex::test::RecordingSocialGameServices> gameServices;
};

TEST_F(FacebookManagerTest, WithoutTheExtensionNothingIsOffered) {
    extension->supported = false;
    setUpManagers();
    EXPECT_FALSE(SocialShareManager::m_CanAccessSocialShare);
    EXPECT_FALSE(FacebookManager::s_CanAccessFacebook);
    EXPECT_EQ(extension->listenerCount(), 0u);
    SocialShareManager::showEmailComposer("subject", "a@b.example", "body");
    // Not even "create" is recorded, so an unsupported extension is left untouched by set-up and
    // by the mail call alike.
    EXPECT_TRUE(extension->calls.empty());
    EXPECT_TRUE(hasLog("trying to start an email and socialshare is not available"));
}

TEST_F(FacebookManagerTest, AUserStartedLogInLinksAndTurnsFriendsIntoPlayers) {
    setUpManagers();
    EXPECT_EQ(extension->calls, (std::vector<std::string>{"create", "initFacebook app-77 '' false"}));
    EXPECT_EQ(extension->listenerCount(), 9u);
    logIn("");
    EXPECT_TRUE(FacebookManager::s_LoggedIn);
    // The field follows the server's reply, not the profile: fb-100 has been read and its add
    // request queued, but no reply has confirmed it.
    EXPECT_EQ(game::Globals::m_FacebookId, "");
    // The friends answer is recognised with a version in front of its path. The photos answer is
    // unrelated, so fb-400 must show up in no transaction below.
    extension->deliverGraph("v2.2/me/friends", {{"fb-200", "Bo"}, {"fb-300", "Cy"}});
    extension->deliverGraph("me/photos", {{"fb-400", "ignored"}});

    EXPECT_EQ(extension->calls,
              (std::vector<std::string>{"create", "initFacebook app-77 '' false",
                                        "authenticateWithFacebook public_profile,user_friends",
                                        "requestMyFacebookProfile", "requestFacebookFriends"}));
    // Both friend ids travel as one list parameter of a single request, in the order the platform
    // gave them.
    EXPECT_EQ(sent(), (std::vector<std::string>{"getFacebookIdFromPlayerId", "addFacebookIdToPlayerId fb-100",
                                                "getFacebookFriendsFromPlayerId [fb-200,fb-300]"}));

    // The server's half of the exchange: one row for each friend who is also a player. Two ids
    // were asked about and one row comes back, so the list ends with one entry.
    auto row = rt::Object::create();
    row->set("playerId", 9);
    row->set("playerName", "Bo");
    FacebookManager::onGetFacebookFriends(
        vex::test::replyEntry(FacebookManager::kServiceGetFacebookFriends, {rt::Array::of({row})}));
    ASSERT_TRUE(FacebookManager::s_PlayerFriends);
    ASSERT_EQ(FacebookManager::s_PlayerFriends->size(), 1u);
    // The source number tells friend lists apart: 2 here, while the game-centre test expects 1.
    EXPECT_EQ(FacebookManager::s_PlayerFriends->front()->m_FriendSource, 2u);
    EXPECT_EQ(gameServices->calls,
              std::vector<std::string>{"dispatchOnMainPlayer kEventFinishAddingFBFriends -1"});
}

TEST_F(FacebookManagerTest, ARestoredSessionLinksOnlyWhenTheServerHoldsAnId) {
    setUpManagers();
    // No loginToFacebook call comes first, so this is a session the platform restored by itself.
    extension->deliver(ShareEvent::kLoggedIn);
    FacebookManager::onCheckFacebookSavedId(
        vex::test::replyEntry(FacebookManager::kServiceGetFacebookId, {rt::Value("")}));
    EXPECT_FALSE(FacebookManager::s_LoggedIn);
    EXPECT_EQ(extension->count("requestMyFacebookProfile"), 0);
    // The same handler with an id in the reply now links: it stores the id and asks for the
    // profile, which the earlier reply did not.
    FacebookManager::onCheckFacebookSavedId(
        vex::test::replyEntry(FacebookManager::kServiceGetFacebookId, {rt::Value("fb-100")}));
    EXPECT_TRUE(FacebookManager::s_LoggedIn);
    EXPECT_EQ(game::Globals::m_FacebookId, "fb-100");
    EXPECT_EQ(extension->count("requestMyFacebookProfile"), 1);
}

// After logIn the add request has no answer yet. Logging out clears the local state and the
// platform session at once, but a remove must not be queued beside the open add.
TEST_F(FacebookManagerTest, LogOutWhileAnAddIsInFlightSendsNoRemove) {
    setUpManagers();
    logIn("");
    FacebookManager::logoutOfFacebook();
    EXPECT_FALSE(FacebookManager::s_LoggedIn);
    EXPECT_EQ(extension->count("logoutFacebook"), 1);
    EXPECT_EQ(sent(),
              (std::vector<std::string>{"getFacebookIdFromPlayerId", "addFacebookIdToPlayerId fb-100"}));
}

TEST_F(FacebookManagerTest, AUserStartedLogInLinksHoweverLongItTakes) {
    setUpManagers();
    FacebookManager::loginToFacebook();
    // One second past the answer timeout. That timeout lapses link requests, not the log-in
    // attempt, so the late event below still counts as started by the user.
    clock->advance(FacebookManager::kAnswerTimeoutMs + 1000);
    extension->authenticated = true;
    extension->deliver(ShareEvent::kLoggedIn);
    FacebookManager::onCheckFacebookSavedId(
        vex::test::replyEntry(FacebookManager::kServiceGetFacebookId, {rt::Value("")}));
    EXPECT_TRUE(FacebookManager::s_LoggedIn);
    EXPECT_EQ(extension->count("requestMyFacebookProfile"), 1);
    EXPECT_FALSE(FacebookManager::isAttemptingToLogin());
}

TEST_F(FacebookManagerTest, AnOwnProfileWithoutARecordLinksNobody) {
    setUpManagers();
    logIn("");
    ASSERT_EQ(FacebookManager::loggedInFacebookId(), std::optional<std::string>("fb-100"));
    // Answering the add ends the request in flight, so the log-out that follows is free to send
    // its remove. That remove is answered too, which leaves nothing open for the second user.
    FacebookManager::onUpdateFacebookId(
        vex::test::replyEntry(FacebookManager::kServiceAddFacebookId, {rt::Value(1)}));
    FacebookManager::logoutOfFacebook();
    EXPECT_FALSE(FacebookManager::loggedInFacebookId());
    FacebookManager::onUpdateFacebookId(
        vex::test::replyEntry(FacebookManager::kServiceRemoveFacebookId, {rt::Value(1)}));

    // Another user logs in; their profile answer carries no record.
    FacebookManager::loginToFacebook();
    extension->authenticated = true;
    extension->deliver(ShareEvent::kLoggedIn);
    FacebookManager::onCheckFacebookSavedId(
        vex::test::replyEntry(FacebookManager::kServiceGetFacebookId, {rt::Value("")}));
    extension->deliverGraph("me", {});
    const std::vector<std::string> lines = sent();
    // The one add belongs to the first user. Had fb-100 survived the log-out, the second log-in
    // would have linked it to another player and the count would be 2.
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "addFacebookIdToPlayerId fb-100"), 1);
    EXPECT_FALSE(FacebookManager::loggedInFacebookId());
    // The friend ids in the log are cut short.
    extension->deliverGraph("me/friends", {{"fb-200000", "Bo"}});
    EXPECT_FALSE(hasLog("fb-200000"));
}

// A link request lost on the way (a session reload drops the queue) once
// kept every later add and remove from being sent.
TEST_F(FacebookManagerTest, ALinkRequestThatNeverAnswersLapses) {
    setUpManagers();
    logIn("");
    EXPECT_TRUE(FacebookManager::isUpdateInFlight());
    // Drops the queued add before it was ever flushed, so no reply can arrive and time alone can
    // end the wait.
    TransactionManager::purgeAll();
    // Checks the edge of the timeout: one millisecond short of it the request still blocks, and
    // the next millisecond releases it.
    clock->advance(FacebookManager::kAnswerTimeoutMs - 1);
    EXPECT_TRUE(FacebookManager::isUpdateInFlight());
    clock->advance(1);

    FacebookManager::logoutOfFacebook();
    // The remove queued by the log-out gets no answer either, so it has to lapse as well before
    // the second log-in may send its add.
    clock->advance(FacebookManager::kAnswerTimeoutMs);
    logIn("");
    const std::vector<std::string> lines = sent();
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "removeFacebookIdFromPlayerId"), 1);
    // The first add was purged and never reached the transport, so the single one counted here
    // comes from the second log-in.
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "addFacebookIdToPlayerId fb-100"), 1);
}

TEST_F(FacebookManagerTest, ALogInOrShareThatNeverAnswersCanBeStartedAgain) {
    setUpManagers();
    FacebookManager::loginToFacebook();
    EXPECT_TRUE(FacebookManager::isAttemptingToLogin());
    // No answer comes for a long time (the user may stay in the platform's
    // log-in screen): the attempt stays, and the user may start another.
    clock->advance(FacebookManager::kAnswerTimeoutMs);
    EXPECT_TRUE(FacebookManager::isAttemptingToLogin());
    FacebookManager::loginToFacebook();
    // A running attempt does not block a new one: both calls reached the extension.
    EXPECT_EQ(extension->count("authenticateWithFacebook public_profile,user_friends"), 2);
    // The platform's answer, not the passing of time, ends the attempt.
    extension->deliver(ShareEvent::kLoginFailed);
    EXPECT_FALSE(FacebookManager::isAttemptingToLogin());

    extension->authenticated = true;
    auto first = std::make_shared<RecordingPetShareDialog>();
    auto second = std::make_shared<RecordingPetShareDialog>();
    FacebookManager::postAboutPet("https://pets.example/1", first);
    EXPECT_TRUE(FacebookManager::hasPendingShare());
    // Starting a second share while the first is pending opens a new dialog and takes over the
    // pending place, so the finish event is credited to the second dialog alone.
    FacebookManager::postAboutPet("https://pets.example/1", second);
    ASSERT_EQ(extension->shares.size(), 2u);
    EXPECT_EQ(extension->shares[1].title, "facebook_post_pet_title");
    EXPECT_EQ(extension->shares[1].description, "facebook_post_pet_info");
    ShareEvent finished;
    finished.type = std::string(ShareEvent::kDialogFinished);
    extension->deliver(finished);
    EXPECT_EQ(first->postsDone, 0);
    EXPECT_EQ(second->postsDone, 1);
    EXPECT_FALSE(FacebookManager::hasPendingShare());
    // The listeners go away with the share; if they stayed, a later dialog's events would also
    // reach this finished one.
    EXPECT_EQ(extension->dialogListenerCount(), 0u);
}

TEST_F(FacebookManagerTest, SharingWhileLoggedOutStartsTheLogInInstead) {
    setUpManagers();
    auto dialog = std::make_shared<RecordingPetShareDialog>();
    FacebookManager::postAboutPet("https://pets.example/1", dialog);
    // The share is not opened and the log-in is requested in its place; the test has to call
    // postAboutPet again once authenticated.
    EXPECT_TRUE(extension->shares.empty());
    EXPECT_EQ(extension->count("authenticateWithFacebook public_profile,user_friends"), 1);
    // A cancelled share only writes its line.
    extension->authenticated = true;
    FacebookManager::postAboutPet("https://pets.example/1", dialog);
    extension->deliver(ShareEvent::kDialogCanceled);
    EXPECT_EQ(dialog->postsDone, 0);
}

TEST_F(FacebookManagerTest, TheSupportMailCarriesSubjectBodyAndIdentification) {
    setUpManagers();
    game::Globals::playerID = 31;
    rt::Config::instance().set("supportEmail", "help+vex@support.example");
    SocialShareManager::showSupportEmail("Lost pet & coins?", "Hello,\nmy pet is gone.");
    ASSERT_FALSE(extension->calls.empty());
    // Traces the encoding: "+" becomes %2B while "@" stays, a space becomes %20, and a bare "\n"
    // becomes %0D%0A. Version, device and player id 31 follow the body after an empty line.
    EXPECT_EQ(extension->calls.back(),
              "showEmailComposer mailto:help%2Bvex@support.example?subject=Lost%20pet%20%26%20coins%3F"
              "&body=Hello%2C%0D%0Amy%20pet%20is%20gone.%0D%0A%0D%0AVersion%3A%201.2.3%0D%0A"
              "Device%3A%20Test%20device%0D%0APlayer%3A%2031%20%0D%0A");
}

// The launcher is injected, so the test sees the argument vector and starts no process.
TEST(LinuxSocialShareExtension, EmailOpensTheDesktopMailClientWithAnArgumentVector) {
    std::vector<std::vector<std::string>> launched;
    rt::LinuxSocialShareExtension extension([&launched](const std::vector<std::string>& argv) {
        launched.push_back(argv);
        return true;
    });
    EXPECT_TRUE(extension.isSupported());
    EXPECT_FALSE(extension.isFacebookSupported());
    // The inputs contain characters with a meaning in a shell or a mailto link. Encoded, "?cc=" in
    // the address becomes %3Fcc%3D and "&to=" in the body becomes %26to%3D, so neither adds a mail
    // header, and the whole link remains one argument.
    extension.showEmailComposer("Hi; rm -rf ~", "a@b.example?cc=evil@x.example", "x&to=y\r\nz", false);
    ASSERT_EQ(launched.size(), 1u);
    EXPECT_EQ(launched[0],
              (std::vector<std::string>{
                  "xdg-open", "mailto:a@b.example%3Fcc%3Devil@x.example?subject=Hi%3B%20rm%20-rf%20~"
                              "&body=x%26to%3Dy%0D%0Az"}));
}

TEST(LinuxSocialShareExtension, FacebookCallsAnswerWithAFailureOnTheNextFrame) {
    rt::Application::reset();
    auto extension = std::make_shared<rt::LinuxSocialShareExtension>();
    std::vector<std::string> answers;
    for (std::string_view type :
         {ShareEvent::kLoginFailed, ShareEvent::kRequestFailed, ShareEvent::kDialogFailed})
        extension->addEventListener(type,
                                    [&answers](const ShareEvent& event) { answers.push_back(event.type); });
    extension->authenticateWithFacebook("public_profile");
    extension->requestMyFacebookProfile();
    extension->showFacebookShareDialog({});
    // Nothing is delivered inside the calls themselves; the answers wait for the application's
    // next frame and then arrive in call order.
    EXPECT_TRUE(answers.empty());
    rt::Application::instance().runFrame();
    EXPECT_EQ(answers, (std::vector<std::string>{std::string(ShareEvent::kLoginFailed),
                                                 std::string(ShareEvent::kRequestFailed),
                                                 std::string(ShareEvent::kDialogFailed)}));
    rt::Application::reset();
}

TEST(SpawnDetached, StartsAProgramWithoutAShellAndReportsAMissingOne) {
    // "; exit 1" is passed as a plain argument, which the program ignores; a shell would have run
    // it as a second command.
    EXPECT_TRUE(rt::spawnDetached({"true", "; exit 1"}));
    EXPECT_FALSE(rt::spawnDetached({"vexmoor-no-such-program"}));
    // An empty vector names no program and is reported as a failure.
    EXPECT_FALSE(rt::spawnDetached({}));
}

} // namespace

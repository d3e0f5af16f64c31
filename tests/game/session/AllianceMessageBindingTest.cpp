// The alliance chat's bindings of start-up, on the bundled content: the main
// player's unread count and viewed state come from the alliance chat's cache.

#include "engine/app/LocalizationManager.h"
#include "engine/defs/Defs.h"
#include "engine/records/DDLRegistry.h"
#include "game/battle/BattleServices.h"
#include "game/GameServicesScope.h"
#include "game/hud/HudServices.h"
#include "managers/DataTableFixture.h"
#include "game/player/Player.h"
#include "game/player/PlayerServices.h"
#include "game/session/GameInstall.h"
#include "game/session/GameServices.h"
#include "managers/alliance/AllianceChatServices.h"
#include "managers/alliance/AllianceManager.h"
#include "managers/alliance/AllianceServices.h"
#include "managers/alliance/vo/AllianceMessageVO.h"
#include "managers/events/EventServices.h"
#include "managers/session/CatalogueBindings.h"
#include "managers/session/SaveDataManager.h"
#include "managers/session/SessionServices.h"
#include "rt/lang/Array.h"
#include "rt/lang/Object.h"
#include "support/BundledContent.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

using managers::AllianceManager;

// Builds a chat reply in the shape onMessageCallComplete is given: an array with an empty object
// at index 0 and the list of messages at index 1. The list holds one message with the given id and
// timestamp.
rt::ArrayPtr allianceMessageBindingReply(int32_t id, double time) {
    auto message = rt::Object::create();
    message->set("id", rt::Value(id));
    message->set("type", rt::Value(1));
    message->set("player_id", rt::Value(3));
    message->set("content", rt::Value("hello"));
    message->set("timestamp", rt::Value(time));
    auto list = rt::Array::create();
    list->push(rt::Value(message));
    auto reply = rt::Array::create();
    reply->push(rt::Value(rt::Object::create()));
    reply->push(rt::Value(list));
    return reply;
}

// Joins the installed game services to a main player created without blob data, so that chat state
// kept on the player can be checked directly.
class AllianceMessageBindingTest : public vex::test::DataTableTest {
protected:
    void SetUp() override {
        DataTableTest::SetUp();
        engine::Defs::current().reset();
        vex::test::loadContentTable();
        m_Services = std::make_unique<vex::test::GameServicesScope>();
        game::installGameServices();
        AllianceManager::init();
        auto options = rt::Object::create();
        options->set("mainPlayer", true);
        options->set("loadBlobData", false);
        m_Player = game::Player::create(rt::Value(options));
        // Makes this the current player, the one whose unread count and viewed checksum the chat
        // bindings are expected to use.
        game::Player::setPlayer(m_Player);
    }
    void TearDown() override {
        // The player is detached first, so the resets that follow run with no current player. The
        // fixture's own pointer keeps its reference until the fixture is destroyed.
        game::Player::setPlayer(nullptr);
        AllianceManager::reset();
        m_Services.reset();
        managers::SaveDataManager::reset();
        engine::Defs::current().reset();
        engine::DDLRegistry::reset();
        DataTableTest::TearDown();
    }
    game::Player::PlayerPtr m_Player;

    std::unique_ptr<vex::test::GameServicesScope> m_Services;
};

// Takes one message through its life: it arrives unread, is viewed, has its view invalidated, and
// is finally cleared. The player's checksum is checked after each step from the viewing on.
TEST_F(AllianceMessageBindingTest, TheUnreadCountAndViewedStateAreThePlayers) {
    EXPECT_EQ(m_Player->getNewChatMessages(), 0);
    // No alliance reply has been handled at this point, so the HUD must refuse to send.
    EXPECT_FALSE(game::hud::HudServices::get().canSendAllianceMessage());
    AllianceManager::onMessageCallComplete(nullptr, allianceMessageBindingReply(1, 1'700'000'000));
    EXPECT_EQ(m_Player->getNewChatMessages(), 1);
    EXPECT_TRUE(AllianceManager::newMessagesArrived());
    AllianceManager::setMessagesViewed();
    // With a single message, the viewed checksum equals its timestamp. 1,700,000,000 is below the
    // int32 limit of 2,147,483,647, so the cast loses nothing.
    EXPECT_EQ(m_Player->m_AllianceMessageChecksum, static_cast<int32_t>(1'700'000'000));
    EXPECT_FALSE(AllianceManager::newMessagesArrived());
    // A name change forgets the viewed checksum through the player's services.
    game::PlayerServices::get().invalidateCachedAllianceMessages();
    // Invalidating sets the checksum to 0, while clearing the messages below sets it to -1; the
    // two states are distinct and must not be merged.
    EXPECT_EQ(m_Player->m_AllianceMessageChecksum, 0);
    EXPECT_EQ(m_Player->getNewChatMessages(), 0);
    // Clearing (leaving, a removal) forgets the view.
    AllianceManager::clearCachedMessages();
    EXPECT_EQ(m_Player->m_AllianceMessageChecksum, -1);
    EXPECT_TRUE(AllianceManager::getCachedMessages().empty());
}

// Passes notice keys and their parameters through the message builder and compares the finished
// sentences with the bundled texts.
TEST_F(AllianceMessageBindingTest, TheStandInsNoticesReadInTheBundledTexts) {
    // The texts are loaded first and the alliance manager is then initialised again, because its
    // initialisation in SetUp ran before this call.
    managers::LocalizationManager::init();
    AllianceManager::init();
    struct Case {
        const char* key;
        const char* params;
        const char* text;
    };
    // Parameters are separated by "|", and one that starts with a backtick is itself a text key.
    // "Bob|`alliance_rank_captain" thus gives the name Bob and the looked-up rank Captain, making
    // "Bob is now Captain."
    const Case cases[] = {
        {"alliance_notice_joined", "Bob", "Bob joined the alliance."},
        {"alliance_notice_left", "Bob", "Bob left the alliance."},
        {"alliance_notice_removed", "Bob", "Bob was removed from the alliance."},
        {"alliance_notice_rank_changed", "Bob|`alliance_rank_captain", "Bob is now Captain."},
        // A member stored without a name: a fallback name, never the placeholder.
        {"alliance_notice_joined", "", "a new member joined the alliance."},
        {"alliance_notice_rank_changed", "|`alliance_rank_captain", "a new member is now Captain."},
        {"alliance_notice_join_request", "Bob", "Bob asks to join the alliance: "},
    };
    for (const Case& c : cases) {
        auto data = rt::Object::create();
        data->set("id", rt::Value(1));
        // In these type 5 messages the content is a text key rather than the text to show, and
        // loc_params fills its placeholders.
        data->set("type", rt::Value(5));
        data->set("content", rt::Value(c.key));
        data->set("loc_params", rt::Value(c.params));
        EXPECT_EQ(AllianceManager::buildAllianceMessageVO(rt::Value(data))->content(), c.text) << c.key;
    }
    // Localisation is initialised by this test and not by the fixture, so it is reset here too.
    managers::LocalizationManager::reset();
}

} // namespace

// Loading another player before a card opens on them: one load per pending
// id, the loading key ended exactly once (on the record's arrival, on a
// missing summary, on cancel), the local player handed over at once.

#include "game/hud/DialogTestSupport.h"
#include "game/hud/HudManager.h"
#include "game/hud/common/OtherPlayerLoader.h"
#include "game/player/Player.h"
#include "generated/io2/Io2Global.h"
#include "engine/app/Globals.h"
#include "engine/records/DDLRegistry.h"
#include "managers/session/SaveDataManager.h"
#include "managers/session/TransactionManager.h"
#include "managers/social/PlayerInfoVO.h"
#include "rt/lang/Object.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

namespace vex::test {

using game::Player;
using game::hud::HudManager;
using game::hud::OtherPlayerLoader;

namespace {
// HudManager::loadingSummary() prints this key with its count, so one pending load reads
// "Row:showPlayerInfo(x1) ".
constexpr const char* kKey = "Row:showPlayerInfo";
}

// The loader under test gets a lookup that only records the request. A test plays the answer
// itself by calling the stored callback, so it can stop between any two steps of a load or answer
// late.
class OtherPlayerLoaderTest : public DialogFixture {
protected:
    void SetUp() override {
        DialogFixture::SetUp();
        engine::DDLRegistry::reset();
        io2::Io2Global::init();
        Player::reset();
        managers::SaveDataManager::reset();
        // 42 is the id the local player case asks for later; the other players in these tests use
        // 7 and 8.
        game::Globals::playerID = 42;
        auto options = rt::Object::create();
        options->set("mainPlayer", true);
        options->set("loadBlobData", false);
        m_Local = Player::create(rt::Value(options));
        Player::setPlayer(m_Local);
        m_Loader = std::make_unique<OtherPlayerLoader>(
            [this](int32_t id, std::function<void(const OtherPlayerLoader::InfoPtr&)> answer) {
                // Id and callback are pushed together, so m_Answers[i] answers the request
                // m_Asked[i] until a test clears one of the lists.
                m_Asked.push_back(id);
                m_Answers.push_back(std::move(answer));
            });
    }
    void TearDown() override {
        // The loader goes first, while the player records and managers are still set up; the base
        // fixture is torn down last, the reverse of SetUp.
        m_Loader.reset();
        m_Local.reset();
        Player::reset();
        managers::SaveDataManager::reset();
        managers::TransactionManager::reset();
        game::Globals::playerID = -1;
        engine::DDLRegistry::reset();
        DialogFixture::TearDown();
    }

    // Returns whether the loader accepted the request. The callback appends to m_Loaded, so the
    // size of that list counts the handovers.
    bool load(int32_t id) {
        return m_Loader->load(id, kKey, [this](const Player::PlayerPtr& record, const OtherPlayerLoader::InfoPtr& info) {
            m_Loaded.push_back({record, info});
        });
    }
    static OtherPlayerLoader::InfoPtr info(int32_t id) {
        return std::make_shared<managers::PlayerInfoVO>(id);
    }
    // Searches the registered players, not the pointers a test holds. Null therefore means that no
    // player of this id is registered, even if a test still keeps the object alive.
    static Player::PlayerPtr recordOf(int32_t id) {
        for (const auto& player : Player::allInstances())
            if (player->playerID == id)
                return player;
        return nullptr;
    }

    struct Loaded {
        Player::PlayerPtr record;
        OtherPlayerLoader::InfoPtr info;
    };
    Player::PlayerPtr m_Local;
    std::unique_ptr<OtherPlayerLoader> m_Loader;
    std::vector<int32_t> m_Asked;
    std::vector<std::function<void(const OtherPlayerLoader::InfoPtr&)>> m_Answers;
    std::vector<Loaded> m_Loaded;
};

// Walks one load through its two waits: first for the summary, then for the record's data event.
// The key stays open and new loads are refused through both.
TEST_F(OtherPlayerLoaderTest, AnotherPlayersRecordIsLoadedOnceAndTheKeyEndsOnceWhenItArrives) {
    EXPECT_TRUE(load(7));
    EXPECT_EQ(HudManager::loadingSummary(), std::string(kKey) + "(x1) ");
    // A second call while the first is pending, for the same or another id: nothing.
    EXPECT_FALSE(load(7));
    // Another id is refused too, since the loader handles one load at a time. The refused id is
    // not queued either: m_Asked holds just 7.
    EXPECT_FALSE(load(8));
    EXPECT_EQ(m_Asked, (std::vector<int32_t>{7}));
    EXPECT_EQ(HudManager::loadingSummary(), std::string(kKey) + "(x1) ");

    const auto summary = info(7);
    // The answer makes the record for id 7 but hands nothing over yet; the loader now waits for
    // the record's event.
    m_Answers[0](summary);
    const Player::PlayerPtr record = recordOf(7);
    ASSERT_TRUE(record);
    EXPECT_TRUE(m_Loaded.empty());
    EXPECT_FALSE(load(7));

    // Stands in for the data arriving. This step hands the record over with the summary from the
    // first step and ends the key.
    record->dispatchEventWith(Player::EVENT_PLAYER_DATA_LOADED);
    ASSERT_EQ(m_Loaded.size(), 1u);
    EXPECT_EQ(m_Loaded[0].record, record);
    EXPECT_EQ(m_Loaded[0].info, summary);
    EXPECT_EQ(HudManager::loadingSummary(), "");
    // The event again, or a late second answer, changes nothing.
    record->dispatchEventWith(Player::EVENT_PLAYER_DATA_LOADED);
    // The stored callback can still be called after the load is over; it must not hand over a
    // second time or end the key again.
    m_Answers[0](summary);
    EXPECT_EQ(m_Loaded.size(), 1u);
    EXPECT_EQ(HudManager::loadingSummary(), "");
    EXPECT_FALSE(m_Loader->isPending());
    // Done: the next load starts.
    EXPECT_TRUE(load(8));
    // The 8 here comes from the last call alone; the one refused earlier left no trace.
    EXPECT_EQ(m_Asked, (std::vector<int32_t>{7, 8}));
}

// Covers the loads that end without waiting for a record's event: each row is finished as soon as
// its answer, if it has one, returns.
TEST_F(OtherPlayerLoaderTest, TheLocalPlayerMissingSummariesAndNegativeIds) {
    struct Case {
        const char* name;
        int32_t id;
        // Answers the request with a null summary, which ends the key without a handover.
        bool answerNull;
        // The expected result of load(). A refused load, as for id -1, must not ask for a summary
        // either.
        bool started;
        bool handedOver;
    };
    for (const Case& c : {Case{"local player", 42, false, true, true}, Case{"no summary", 7, true, true, false},
                          Case{"no id", -1, false, false, false}}) {
        SCOPED_TRACE(c.name);
        // Emptied for each row, so index 0 and the sizes below belong to this row alone.
        m_Asked.clear();
        m_Answers.clear();
        m_Loaded.clear();
        EXPECT_EQ(load(c.id), c.started);
        // An ASSERT, because the next step indexes m_Answers[0].
        ASSERT_EQ(m_Answers.size(), c.started ? 1u : 0u);
        if (c.started)
            m_Answers[0](c.answerNull ? nullptr : info(c.id));
        EXPECT_EQ(HudManager::loadingSummary(), "");
        EXPECT_EQ(m_Loaded.size(), c.handedOver ? 1u : 0u);
        if (c.handedOver)
            EXPECT_EQ(m_Loaded[0].record, m_Local);
        // No record of another player was made.
        EXPECT_FALSE(recordOf(7));
        EXPECT_FALSE(m_Loader->isPending());
    }
}

// Cancels in each of the two waits. In the first there is only an open key; in the second there is
// also a record with a listener on it.
TEST_F(OtherPlayerLoaderTest, CancelEndsThePendingKeyDropsTheListenerAndFreesTheRecord) {
    for (const bool recordMade : {false, true}) {
        SCOPED_TRACE(recordMade ? "waiting for the record" : "waiting for the summary");
        m_Answers.clear();
        m_Loaded.clear();
        ASSERT_TRUE(load(7));
        if (recordMade)
            m_Answers[0](info(7));
        // This pointer keeps the record alive past the cancel, so its listeners can still be
        // looked at after it has left the registry.
        const Player::PlayerPtr record = recordOf(7);
        EXPECT_EQ(static_cast<bool>(record), recordMade);
        m_Loader->cancel();
        EXPECT_EQ(HudManager::loadingSummary(), "");
        EXPECT_FALSE(m_Loader->isPending());
        EXPECT_FALSE(recordOf(7));
        if (record) {
            EXPECT_FALSE(record->hasEventListener(Player::EVENT_PLAYER_DATA_LOADED));
            record->dispatchEventWith(Player::EVENT_PLAYER_DATA_LOADED);
        } else {
            // An answer that comes after the cancel must hand nothing over and leave the loading
            // keys alone.
            m_Answers[0](info(7));
        }
        EXPECT_TRUE(m_Loaded.empty());
        EXPECT_EQ(HudManager::loadingSummary(), "");
        // A second cancel does nothing; a new load starts.
        m_Loader->cancel();
        EXPECT_TRUE(load(7));
        // Leaves nothing pending, so the load at the start of the next pass is accepted.
        m_Loader->cancel();
    }
}

} // namespace vex::test

namespace vex::test {

// A player of id 7 exists before the load. The loader must use that object and, unlike a record it
// made itself, leave it registered on cancel.
TEST_F(OtherPlayerLoaderTest, ARecordHeldAlreadyIsTakenAsItIsAndLeftToItsHolder) {
    auto options = rt::Object::create();
    options->set("playerID", rt::Value(7));
    options->set("loadBlobData", false);
    // One object serves all three rows, so a row that released it would show in the check at the
    // loop's end.
    const Player::PlayerPtr held = Player::create(rt::Value(options));
    struct Case {
        const char* name;
        bool loaded;
        bool cancel;
    };
    for (const Case& c : {Case{"loaded", true, false}, Case{"still loading", false, false},
                          Case{"cancelled while loading", false, true}}) {
        SCOPED_TRACE(c.name);
        m_Answers.clear();
        m_Loaded.clear();
        // Chooses the path: with true the summary's answer hands the record over at once, with
        // false the loader waits for the event.
        held->m_PlayerDataLoaded = c.loaded;
        ASSERT_TRUE(load(7));
        m_Answers[0](info(7));
        if (!c.loaded && !c.cancel) {
            EXPECT_TRUE(m_Loaded.empty());
            held->dispatchEventWith(Player::EVENT_PLAYER_DATA_LOADED);
        }
        if (c.cancel) {
            // Gives up the wait only; the record stays in the registry.
            m_Loader->cancel();
            EXPECT_TRUE(m_Loaded.empty());
        } else {
            ASSERT_EQ(m_Loaded.size(), 1u);
            EXPECT_EQ(m_Loaded[0].record, held) << "no second record of the id";
        }
        EXPECT_EQ(HudManager::loadingSummary(), "");
        EXPECT_EQ(recordOf(7), held) << "still registered: its holder releases it";
    }
}

} // namespace vex::test

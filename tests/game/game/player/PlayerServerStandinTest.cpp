// The player's admin actions and rename against the stand-in server on
// loopback, through the real transaction queue: an action the operator queues
// is applied by the next applyAdminActions and never handed out again; a
// rename round-trips and the server refuses names of 1 or 17 characters.

#ifdef VEX_HAVE_STANDIN

#include "PlayerStandinFixture.h"

#include "game/Settings.h"
#include "managers/vo/CrmActionVO.h"
#include "rt/amf/ByteArray.h"
#include "rt/lang/Array.h"
#include "rt/lang/Num.h"
#include "rt/lang/Vector.h"
#include "standin/AdminCommand.h"

#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

using game::Player;
using managers::TransactionManager;

class PlayerServerStandinTest : public vex::test::PlayerStandinFixture {
protected:
    void loadData() override {
        managers::GlobalDataManager::reset();
        // The CRM records: star gems, and a teleport home.
        game::Settings::registerClassAliases();
        auto crms = rt::VectorObject::create(managers::vo::CrmActionVO::kAlias);
        for (const auto& [id, type] : {std::pair{1, game::Settings::kCrmActionTypeAddGameVar},
                                       std::pair{5, game::Settings::CRM_ACTION_TYPE_TELEPORT_HOME}}) {
            auto crm = std::make_shared<managers::vo::CrmActionVO>();
            crm->id = id;
            crm->name = "crm" + std::to_string(id);
            crm->type = type;
            crm->gameVar = "currency2";
            crms->items().emplace_back(crm);
        }
        auto table = rt::Object::create();
        table->set("Settings.crmTags", rt::Value(crms));
        rt::ByteArray bytes;
        bytes.writeObject(rt::Value(table));
        bytes.setPosition(0);
        managers::GlobalDataManager::readByteArray(bytes);
        game::Settings::init();
    }

    // `standin admin queue-action` for this player.
    void queueAction(int32_t function, int32_t amount) {
        std::ostringstream out;
        std::ostringstream errors;
        ASSERT_EQ(
            standin::runAdminCommand({"--db=" + serverFolder.file("standin.db").string(), "queue-action",
                                      "--player", rt::num::toString(game::Globals::playerID), "--function",
                                      std::to_string(function), "--amount", std::to_string(amount)},
                                     out, errors, 1700000000),
            0)
            << errors.str();
    }

    // The pending actions of a fresh "getAdminActions".
    uint32_t fetchAdminActions() {
        bool answered = false;
        TransactionManager::queue("getAdminActions",
                                  TransactionManager::Callback([&answered](const rt::ArrayPtr& reply) {
                                      Player::receiveAdminActions(reply);
                                      answered = true;
                                  }));
        EXPECT_TRUE(exchangeUntil([&answered] { return answered; })) << allLog();
        return Player::pendingCrmActions()->length();
    }
};

TEST_F(PlayerServerStandinTest, AQueuedActionIsAppliedOnceAndNeverReturned) {
    queueAction(1, 25000);
    queueAction(5, 0);
    queueAction(5, 0);
    Player::refreshAdminActions();
    TransactionManager::flush();
    ASSERT_TRUE(exchangeUntil([] { return Player::pendingCrmActions()->length() == 3; })) << allLog();

    const int32_t gemsBefore = main->getCurrency2();
    Player::applyAdminActions();
    EXPECT_EQ(main->getCurrency2() - gemsBefore, Player::kMaxAdminCurrency2Amount);
    int loads = 0;
    for (const std::string& call : services->m_Calls)
        loads += call.rfind("loadLevel", 0) == 0 ? 1 : 0;
    EXPECT_EQ(loads, 1);
    // All three are acknowledged, the two teleports included.
    ASSERT_TRUE(exchangeUntil([this] {
        return column("SELECT COUNT(*) FROM admin_actions WHERE applied IS NOT NULL") ==
               std::vector<std::string>{"3"};
    })) << allLog();

    // The next start finds nothing pending; the frame after applies nothing.
    EXPECT_EQ(fetchAdminActions(), 0u);
    Player::applyAdminActions();
    EXPECT_EQ(main->getCurrency2() - gemsBefore, Player::kMaxAdminCurrency2Amount);
}

TEST_F(PlayerServerStandinTest, RenameRoundTripsAndTheServerRefusesBadLengths) {
    int renamed = 0;
    main->setPlayerName("Ann Lee", [&renamed] { ++renamed; });
    ASSERT_TRUE(exchangeUntil([&renamed] { return renamed == 1; })) << allLog();
    EXPECT_EQ(game::Globals::playerName, "Ann Lee");
    const std::string playerId = rt::num::toString(game::Globals::playerID);
    EXPECT_EQ(column("SELECT name FROM players WHERE id = " + playerId), std::vector<std::string>{"Ann Lee"});

    // Sent past the client's own check, the server refuses them too.
    for (const std::string name : std::vector<std::string>{"A", "ABCDEFGHIJKLMNOPQ"}) {
        bool answered = false;
        TransactionManager::queue(
            "setPlayerName",
            TransactionManager::Callback([this, &answered, &renamed](const rt::ArrayPtr& reply) {
                main->onSetPlayerNameComplete([&renamed] { ++renamed; }, reply);
                answered = true;
            }),
            name);
        ASSERT_TRUE(exchangeUntil([&answered] { return answered; })) << allLog();
        EXPECT_EQ(game::Globals::playerName, "") << name;
    }
    EXPECT_EQ(renamed, 1);
    EXPECT_EQ(column("SELECT name FROM players WHERE id = " + playerId), std::vector<std::string>{"Ann Lee"});
}

} // namespace

#endif

// The player's admin actions and rename against the stand-in server on
// loopback, through the real transaction queue: an action the operator queues
// is applied by the next applyAdminActions and never handed out again; a
// rename round-trips and the server refuses names of 1 or 17 characters. A
// pet's new name goes through the server's filter and is stored in its
// record and saved (a refused one shows the error and changes nothing), and
// training sends its statistics event, which the server stores.

#ifdef VEX_HAVE_STANDIN

#include "game/player/PlayerStandinFixture.h"

#include "engine/app/Settings.h"
#include "engine/creatures/Pet.h"
#include "engine/defs/vo/CrmActionVO.h"
#include "generated/io2/PetSaveData.h"
#include "gpu2d/events/Event.h"
#include "gpu2d/events/EventDispatcher.h"
#include "managers/session/StatsManager.h"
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

// ---- a pet's name and training, on the bundled content ----

class PlayerPetsStandinServices : public game::PlayerServices {
public:
    void errorDialog(std::string_view text, bool fatal) override { m_Errors.emplace_back(text); }
    std::vector<std::string> m_Errors;
};

class PlayerPetsStandinTest : public vex::test::PlayerRestartFixture {
protected:
    void SetUp() override {
        PlayerRestartFixture::SetUp();
        services = std::make_shared<PlayerPetsStandinServices>();
        previousServices = game::PlayerServices::install(services);
    }
    void TearDown() override {
        player.reset();
        managers::StatsManager::reset();
        PlayerRestartFixture::TearDown();
        game::PlayerServices::install(std::move(previousServices));
    }

    // The new player's one pet.
    std::shared_ptr<engine::Pet> startWithPet() {
        player = startClient();
        EXPECT_TRUE(player && player->m_PlayerDataLoaded);
        return player ? player->newPetById(21, 3, rt::Value::null(), "", rt::Value::null()) : nullptr;
    }

    // Renames the pet and waits for its "petNameChanged".
    void rename(engine::Pet& pet, const std::string& name) {
        int32_t changes = 0;
        const auto listener = pet.events().addEventListener(engine::Pet::PET_NAME_CHANGED,
                                                            [&changes](gpu2d::events::Event&) { ++changes; });
        pet.setPetName(name);
        EXPECT_TRUE(exchangeUntil([&changes] { return changes > 0; })) << allLog();
        EXPECT_EQ(changes, 1);
        pet.events().removeEventListener(engine::Pet::PET_NAME_CHANGED, listener);
    }

    std::shared_ptr<PlayerPetsStandinServices> services;
    std::shared_ptr<game::PlayerServices> previousServices;
    Player::PlayerPtr player;
};

TEST_F(PlayerPetsStandinTest, ANewNameIsFilteredStoredAndSaved) {
    const auto pet = startWithPet();
    ASSERT_TRUE(pet);
    const int32_t index = pet->getIndex();
    rename(*pet, "  Nova  ");
    EXPECT_EQ(pet->getSaveData()->getName(), "Nova");
    EXPECT_EQ(pet->petName(), "Nova");
    ASSERT_NO_FATAL_FAILURE(saveOnTimer());
    resetClient();
    player = startClient();
    ASSERT_TRUE(player && player->m_PlayerDataLoaded);
    const auto loaded = player->getPetByPetIndex(index);
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->petName(), "Nova");

    // Whole words of the server's list, in any case; an operator adds more.
    rename(*loaded, "a darn pet");
    EXPECT_EQ(loaded->petName(), "a **** pet");
    rename(*loaded, "HECK darning");
    EXPECT_EQ(loaded->petName(), "**** darning");
    std::ostringstream out;
    std::ostringstream errors;
    ASSERT_EQ(standin::runAdminCommand({"--db=" + serverFolder.file("standin.db").string(), "add-filtered-word",
                                        "Gosh"},
                                       out, errors, 1700000000),
              0)
        << errors.str();
    rename(*loaded, "gosh, Gosh!");
    EXPECT_EQ(loaded->petName(), "****, ****!");
    EXPECT_TRUE(services->m_Errors.empty());
}

TEST_F(PlayerPetsStandinTest, ARefusedNameShowsTheErrorAndKeepsTheName) {
    const auto pet = startWithPet();
    ASSERT_TRUE(pet);
    const std::string before = pet->petName();
    rename(*pet, "x");
    EXPECT_EQ(pet->petName(), before);
    EXPECT_EQ(services->m_Errors,
              (std::vector<std::string>{"That name could not be saved. Names are 2 to 16 characters."}));
}

TEST_F(PlayerPetsStandinTest, TrainingSendsItsStatisticsEvent) {
    const auto pet = startWithPet();
    ASSERT_TRUE(pet);
    managers::StatsManager::init();
    pet->train();
    EXPECT_EQ(pet->level(), 4);
    managers::TransactionManager::flush();
    ASSERT_TRUE(exchangeUntil([this] { return !column("SELECT stats FROM stat_events WHERE event_id = 16").empty(); }))
        << allLog();
    const std::vector<std::string> rows = column("SELECT stats FROM stat_events WHERE event_id = 16");
    ASSERT_EQ(rows.size(), 1u);
    // The source, the species, the level after, the change and the balance before.
    for (const char* value : {"pet training", "21"})
        EXPECT_NE(rows[0].find(value), std::string::npos) << value << " in " << rows[0];
}

} // namespace

#endif

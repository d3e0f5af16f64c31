// A tournament attack over the bundled art: the pre-battle dialog's stakes
// and parties, its one charge and the charge's answers, the closing of an
// ended pool's dialog and the opponent's record released once; the pool's
// battle log: its rows, who won, the record's pets, and the replay that
// leaves the hub and brings it back with the log.

#ifdef VEX_HAVE_STANDIN

#include "game/hud/EconomyDialogsFixture.h"

#include "engine/creatures/Monster.h"
#include "engine/creatures/Pet.h"
#include "game/battle/BattleRecordData.h"
#include "game/hud/MonsterBinding.h"
#include "game/hud/common/PartySetupCollection.h"
#include "game/hud/dialog/pending/PendingDialog.h"
#include "game/hud/tournaments/TournamentDialog.h"
#include "game/hud/tournaments/MPPreBattleDialog.h"
#include "game/hud/tournaments/MPTournamentBattlesScrollCollection.h"
#include "game/hud/tournaments/MPTournamentBattlesScrollItem.h"
#include "game/hud/tournaments/TournamentBattleLog.h"
#include "game/tournament/MPTournamentManager.h"
#include "game/tournament/TournamentPlayer.h"
#include "game/tournament/TournamentPool.h"
#include "generated/io2/MPTournamentSaveData.h"
#include "generated/io2/PetSaveData.h"
#include "generated/io2/PlayerSaveData.h"
#include "engine/records/DDLArray.h"
#include "managers/session/TransactionManager.h"
#include "rt/app/Log.h"
#include "rt/lang/Vector.h"
#include "support/FakeHudServices.h"

namespace vex::test {
namespace {

using game::MPTournamentManager;
using game::hud::MPTournamentBattlesScrollItem;
using game::hud::dialog::MPPreBattleDialog;
using game::hud::dialog::TournamentBattleLog;
using game::hud::dialog::TournamentDialog;

constexpr int32_t kAttackPoolId = 5;
constexpr int32_t kAttackEventId = 3;
constexpr int32_t kAttackOpponent = 77;
constexpr double kAttackNow = 1000000;

rt::Value attackObject(std::initializer_list<std::pair<const char*, rt::Value>> fields) {
    auto object = rt::Object::create();
    for (const auto& [key, value] : fields)
        object->set(key, value);
    return rt::Value(object);
}

// A record of bundled species: the attacker's beasts on all six positions, the defender's on 0 and 4.
std::string attackRecordText() {
    auto record = std::make_shared<game::battle::BattleRecordData>();
    const auto side = [](const rt::Value& list, const std::vector<int32_t>& species) {
        auto& items = list.as<rt::VectorObject>()->items();
        for (const int32_t id : species) {
            if (id == 0) {
                items.push_back(rt::Value::null());
                continue;
            }
            auto beast = rt::Object::create();
            beast->set("tagId", rt::Value(id));
            beast->set("level", rt::Value(5));
            items.push_back(rt::Value(beast));
        }
    };
    side(record->m_PlayerMonsters, {21, 484, 711, 712, 21, 484});
    side(record->m_EnemyMonsters, {712, 0, 0, 0, 21});
    return game::battle::BattleRecordData::toString(*record);
}

struct AttackBattle {
    int32_t attacker;
    int32_t defender;
    bool victory;
    rt::Value record;
};

class TournamentAttackDialogsTest : public EconomyDialogsFixture {
protected:
    void SetUp() override {
        EconomyDialogsFixture::SetUp();
        m_PreviousHud = game::hud::HudServices::install(m_Hud);
        game::Globals::playerID = m_Player->playerID;
        m_OwnId = static_cast<int32_t>(m_Player->playerID);
        managers::TimeManager::setServerTime(kAttackNow);
        MPTournamentManager::reset();
        MPTournamentManager::initDefinitions();
        MPPreBattleDialog::reset();
        TournamentDialog::reset();
        if (!managers::TransactionManager::inited())
            managers::TransactionManager::init();
        managers::TransactionManager::setSendingHeld(true);
        managers::TransactionManager::setQueueObserver([this](std::string_view service, const rt::ArrayPtr& params) {
            std::string line(service);
            // The request id a charge carries last is fresh each time: left out.
            const uint32_t shown = service == MPTournamentManager::kTournamentChargeAttack && params ? 2 : 99;
            for (uint32_t index = 0; params && index < params->length() && index < shown; ++index)
                line += " " + params->at(index).toString();
            m_Sends.push_back(line);
        });
        m_PreviousSink = rt::Log::setSink([this](rt::LogLevel, std::string_view, std::string_view message) {
            m_Logged.emplace_back(message);
        });
    }
    void TearDown() override {
        rt::Log::setSink(m_PreviousSink);
        managers::TransactionManager::setQueueObserver(nullptr);
        DialogManager::closeAll();
        HudManager::update();
        HudManager::reset();
        MPPreBattleDialog::reset();
        TournamentDialog::reset();
        MPTournamentManager::reset();
        managers::TransactionManager::reset();
        game::hud::HudServices::install(m_PreviousHud);
        EconomyDialogsFixture::TearDown();
    }

    // The running pool of the local player (with `medals` common medals), 77 and 78, with these battles.
    std::shared_ptr<game::TournamentPool> pool(int32_t medals = 10, const std::vector<AttackBattle>& battles = {},
                                               int32_t status = 4, bool collected = true) {
        auto battleList = rt::Array::create();
        int32_t id = 900;
        for (const AttackBattle& battle : battles)
            battleList->push(attackObject({{"battle_id", rt::Value(id++)},
                                           {"pool_id", rt::Value(kAttackPoolId)},
                                           {"attacker_id", rt::Value(battle.attacker)},
                                           {"defender_id", rt::Value(battle.defender)},
                                           {"victory", rt::Value(battle.victory ? "1" : "0")},
                                           {"record", battle.record}}));
        const rt::Value entry = attackObject({{"tournamentPoolId", rt::Value(kAttackPoolId)},
                                              {"id", rt::Value(kAttackEventId)},
                                              {"tournamentId", rt::Value(kAttackEventId)},
                                              {"rarity", rt::Value("common")},
                                              {"status", rt::Value(status)},
                                              {"finished_at", rt::Value(kAttackNow + 3600)},
                                              {"cup", rt::Value(0)},
                                              {"tier", rt::Value(1)},
                                              {"battles", rt::Value(battleList)}});
        auto members = rt::Array::create();
        for (const int32_t player : {m_OwnId, kAttackOpponent, 78})
            members->push(attackObject({{"tournamentPoolId", rt::Value(kAttackPoolId)},
                                        {"player_id", rt::Value(player)},
                                        {"username", rt::Value("p" + std::to_string(player))},
                                        {"token", rt::Value(3)},
                                        {"attacks", rt::Value(3)},
                                        {"commonMedals", rt::Value(player == m_OwnId ? medals : 30)},
                                        {"collected", rt::Value(player == m_OwnId && !collected ? 0 : 1)}}));
        auto pools = rt::Array::create();
        pools->push(entry);
        auto reply = rt::Array::create();
        reply->push(rt::Value("service"));
        reply->push(rt::Value(pools));
        reply->push(rt::Value(members));
        MPTournamentManager::onTournamentPoolsComplete(reply);
        return MPTournamentManager::getPool(kAttackPoolId);
    }
    std::shared_ptr<game::TournamentPlayer> entry(const std::shared_ptr<game::TournamentPool>& held, int32_t id) {
        return held ? held->getPlayer(id) : nullptr;
    }
    // The local player's tournament party for the event: a pet in each listed slot.
    void seat(const std::vector<int32_t>& slots) {
        for (const int32_t slot : slots) {
            auto pet = m_Player->newPetById(21, 5, rt::Value::null(), "", rt::Value::null());
            ASSERT_TRUE(pet);
            m_Player->setTournamentParty(slot, pet->getIndex(), kAttackEventId);
        }
    }
    // A fresh record of player 77 as its load makes it: six pets, all in its party for the event.
    game::Player::PlayerPtr opponent() {
        if (const auto old = game::Player::getInstance(kAttackOpponent))
            old->cleanup();
        auto record = makeOtherPlayer(kAttackOpponent);
        auto& saved = *record->m_PlayerSaveData;
        saved.setReadWrite(true);
        auto eventRecord = io2::MPTournamentSaveData::create(std::nullopt, saved.m_Mptournaments);
        eventRecord->setEventId(kAttackEventId);
        for (int32_t slot = 0; slot < game::Player::kMaxPetsInParty; ++slot) {
            auto pet = io2::PetSaveData::create(std::nullopt, saved.m_Pets);
            pet->setIndex(slot);
            pet->setTagId(21);
            pet->setLevel(5);
            eventRecord->m_Party->setAt(slot, rt::Value(slot));
        }
        saved.setReadWrite(false);
        record->loadPlayerHandler();
        return record;
    }
    // The pre-battle dialog as the opponent card hands over to it, in front.
    std::shared_ptr<MPPreBattleDialog> preBattle(const std::shared_ptr<game::TournamentPool>& held,
                                                 const game::Player::PlayerPtr& record) {
        auto dialog = HudCreationManager::mpPreBattleDialog(
            record, rt::Value(std::static_pointer_cast<rt::Object>(entry(held, kAttackOpponent))),
            rt::Value(std::static_pointer_cast<rt::Object>(held)));
        EXPECT_TRUE(dialog);
        HudManager::update();
        m_Runtime->runFrames(8);
        return dialog;
    }
    std::shared_ptr<TournamentBattleLog> log(const std::shared_ptr<game::TournamentPool>& held) {
        auto dialog = HudCreationManager::tournamentBattleLog(
            held ? rt::Value(std::static_pointer_cast<rt::Object>(held)) : rt::Value::null());
        EXPECT_TRUE(dialog);
        HudManager::update();
        return dialog;
    }
    std::vector<std::shared_ptr<MPTournamentBattlesScrollItem>> rows(const TournamentBattleLog& shown) {
        const auto& list = shown.list();
        return list && list->rows() ? *list->rows() : std::vector<std::shared_ptr<MPTournamentBattlesScrollItem>>{};
    }
    // The hub as the pending one stands for it: open, in front. Held weakly:
    // its close may destroy it, and a reopened hub is another dialog.
    std::weak_ptr<TournamentDialog> openHub() {
        const auto hub = HudCreationManager::tournamentDialog(rt::Value::null());
        HudManager::update();
        EXPECT_TRUE(hub);
        EXPECT_EQ(TournamentDialog::s_CurrentDialog, hub.get());
        return hub;
    }
    // The HUD's transition runs its held start.
    void curtain() { m_Runtime->runFrames(12); }
    static rt::Value bound(const HudElement& element, std::string_view name, std::string_view slot = {}) {
        return HudVariableManager::getValue(element.getHudElementName(name, slot));
    }
    int sends(std::string_view service) const {
        int count = 0;
        for (const auto& line : m_Sends)
            count += line.rfind(service, 0) == 0 ? 1 : 0;
        return count;
    }
    int logged(std::string_view text) const {
        int count = 0;
        for (const auto& line : m_Logged)
            count += line.find(text) != std::string::npos ? 1 : 0;
        return count;
    }
    std::vector<std::string> calls(std::string_view prefix) const {
        std::vector<std::string> found;
        for (const auto& call : m_Hud->m_Calls)
            if (call.rfind(prefix, 0) == 0)
                found.push_back(call);
        return found;
    }
    // The options the newest queued hub was opened with, as "mode event log".
    static std::string hubOptions() {
        std::string shown = "none";
        for (const auto& dialog : DialogManager::queueSnapshot()) {
            if (dialog->dialogClassName() != "TournamentDialog")
                continue;
            const auto* hub = dynamic_cast<const TournamentDialog*>(dialog.get());
            const rt::Value options = hub ? hub->options() : rt::Value::null();
            if (!options.isObject()) {
                shown = "null";
                continue;
            }
            const auto pool = options.get("event").as<game::TournamentPool>();
            shown = options.get("mode").toString() + " " + (pool ? std::to_string(pool->m_PoolId) : "null") + " " +
                    options.get("log").toString();
        }
        return shown;
    }

    std::shared_ptr<FakeHudServices> m_Hud = std::make_shared<FakeHudServices>();
    std::shared_ptr<game::hud::HudServices> m_PreviousHud;
    rt::Log::Sink m_PreviousSink;
    std::vector<std::string> m_Sends;
    std::vector<std::string> m_Logged;
    int32_t m_OwnId = 0;
};

// The stakes: a loss costs the server's medals, or the player's medals in
// the pool when fewer; a win gains the server's. The player's party binds
// its pets by slot, an empty slot skipped and not renumbered; the
// opponent's six slots are bound; both rows get their pets.
TEST_F(TournamentAttackDialogsTest, TheStakesAndBothPartiesAreBound) {
    ASSERT_NO_FATAL_FAILURE(seat({0, 1, 3}));
    struct Case {
        int32_t medals;
        int32_t lose;
    };
    for (const Case& c : {Case{5, 5}, Case{20, 12}, Case{12, 12}}) {
        SCOPED_TRACE(c.medals);
        DialogManager::closeAll();
        HudManager::update();
        MPTournamentManager::setStakes(24, -12);
        const auto held = pool(c.medals);
        const auto shown = preBattle(held, opponent());
        ASSERT_TRUE(shown);
        EXPECT_EQ(shown->m_DialogFlag, 0u);
        EXPECT_EQ(MPPreBattleDialog::s_CurrentDialog, shown.get());
        EXPECT_EQ(bound(*shown, "info").get("loseMedals").toInt32(), c.lose);
        EXPECT_EQ(bound(*shown, "info").get("gainMedals").toInt32(), 24);
        EXPECT_EQ(text(*shown, "info$loseMedals"), std::to_string(c.lose));
        EXPECT_EQ(bound(*shown, "player").as<game::TournamentPlayer>(), held->m_Player);
        EXPECT_EQ(text(*shown, "player$getPlayerName"), "p" + std::to_string(m_OwnId));
        EXPECT_EQ(bound(*shown, "enemyplayer").as<game::TournamentPlayer>(), entry(held, kAttackOpponent));
        EXPECT_EQ(bound(*shown, "petStatusOverrider").toInt32(), 15);
        std::string party;
        for (int32_t slot = 0; slot < 6; ++slot)
            party += bound(*shown, "pet", "party" + std::to_string(slot)).isNullish() ? '-' : 'P';
        EXPECT_EQ(party, "PP-P--");
        int enemies = 0;
        for (int32_t slot = 0; slot < 6; ++slot)
            enemies += game::hud::MonsterBinding::monster(bound(*shown, "pet", "enemy" + std::to_string(slot))) ? 1 : 0;
        EXPECT_EQ(enemies, 6);
        EXPECT_EQ(shown->enemyMonsters().size(), 6u);
        ASSERT_TRUE(shown->attackers() && shown->defenders());
        EXPECT_EQ(frameOf(*shown, "leftSymbol"), "MPcommon");
        EXPECT_EQ(frameOf(*shown, "bottomSymbol"), "MPcommon");
    }
}

// Start pressed twice charges once, the opponent in the pool; without a
// pool nothing is sent and the fault is logged.
TEST_F(TournamentAttackDialogsTest, StartChargesOneAttackOrLogsWithoutAPool) {
    const auto held = pool();
    const auto shown = preBattle(held, opponent());
    ASSERT_TRUE(shown);
    tap(*shown, "battleButton");
    tap(*shown, "battleButton");
    shown->startBattle();
    EXPECT_EQ(m_Sends, (std::vector<std::string>{"tournamentChargeAttack 77 5"}));
    EXPECT_TRUE(shown->chargedAttack());
    // Its answer is awaited: the dialog cannot be left meanwhile.
    tap(*shown, "cancelButton");
    HudManager::update();
    EXPECT_FALSE(shown->isClosed());

    DialogManager::closeAll();
    HudManager::update();
    m_Sends.clear();
    const auto lone = preBattle(nullptr, opponent());
    ASSERT_TRUE(lone);
    tap(*lone, "battleButton");
    EXPECT_EQ(sends(MPTournamentManager::kTournamentChargeAttack), 0);
    EXPECT_EQ(logged(MPPreBattleDialog::kNoEventError), 1);
}

// The charge's answers, each through the manager and the HUD's transition:
// the hub closes first in every case; allowed, the battle starts with the
// server's id and the player's style; refused with a message, the error and
// the hub reopened on the pool; refused without one, nothing more; no data,
// the hub reopened as after a refusal, without an error. The dialog closes
// and the pool is asked for once.
TEST_F(TournamentAttackDialogsTest, TheChargesAnswerStartsTheBattleOrReopensTheHub) {
    struct Case {
        const char* what;
        rt::Value result;
        const char* battle;
        bool error;
        const char* hub;
    };
    const rt::Value allowed = attackObject({{"success", rt::Value(true)}, {"tournamentBattleId", rt::Value(31)}});
    const rt::Value refused =
        attackObject({{"success", rt::Value(false)}, {"errorMsg", rt::Value("tournament_attack_refused")}});
    const rt::Value silent = attackObject({{"success", rt::Value(false)}});
    for (const Case& c : {Case{"allowed", allowed, "startBattleWithMultiplayer 6 77 5 31", false, "none"},
                          Case{"refused", refused, nullptr, true, "1 5 undefined"},
                          Case{"refused silently", silent, nullptr, false, "none"},
                          Case{"no data", rt::Value(), nullptr, false, "1 5 undefined"}}) {
        SCOPED_TRACE(c.what);
        DialogManager::closeAll();
        HudManager::update();
        m_Hud->m_Calls.clear();
        m_Sends.clear();
        const auto held = pool();
        const std::weak_ptr<TournamentDialog> hub = openHub();
        ASSERT_FALSE(hub.expired());
        const auto shown = preBattle(held, opponent());
        tap(*shown, "battleButton");
        auto reply = rt::Array::create();
        reply->push(rt::Value("tournamentChargeAttack"));
        if (!c.result.isUndefined())
            reply->push(c.result);
        ASSERT_TRUE(managers::TransactionManager::answerHeld(MPTournamentManager::kTournamentChargeAttack, reply));
        EXPECT_FALSE(shown->isClosed()) << "not before the transition";
        curtain();
        HudManager::update();
        const auto opened = hub.lock();
        EXPECT_TRUE(!opened || opened->isClosed()) << "the hub closes first";
        EXPECT_TRUE(shown->isClosed());
        EXPECT_EQ(MPPreBattleDialog::s_CurrentDialog, nullptr);
        if (c.battle) {
            EXPECT_EQ(calls("startBattleWithMultiplayer"), (std::vector<std::string>{c.battle}));
            EXPECT_EQ(calls("setBattleStyle"),
                      (std::vector<std::string>{"setBattleStyle " + std::to_string(m_Player->getBattleStyle())}));
        } else {
            EXPECT_TRUE(calls("startBattleWithMultiplayer").empty());
        }
        const auto* error = DialogManager::getDialogByType<game::hud::dialog::InfoDialog>();
        ASSERT_EQ(error != nullptr, c.error);
        if (error) {
            EXPECT_EQ(error->infoText(), LocalizationManager::msg("tournament_attack_refused"));
        }
        EXPECT_EQ(hubOptions(), c.hub);
        EXPECT_EQ(sends(MPTournamentManager::kGetTournamentPoolInfo), 1);
        EXPECT_EQ(sends(MPTournamentManager::kTournamentChargeAttack), 1);
    }
}

// The manager closes the pre-battle dialog of a pool it finds ended with the
// reward uncollected; the dialog's close releases the opponent's record once.
TEST_F(TournamentAttackDialogsTest, AnEndedPoolClosesItAndTheOpponentsRecordIsReleasedOnce) {
    const auto record = opponent();
    const auto shown = preBattle(pool(10, {}, 4, false), record);
    ASSERT_TRUE(shown);
    MPTournamentManager::loadRewards();
    EXPECT_FALSE(shown->isClosed()) << "a running pool";
    // The reply that finds the pool ended runs the reward pass.
    pool(10, {}, 6, false);
    HudManager::update();
    EXPECT_TRUE(shown->isClosed());
    EXPECT_EQ(MPPreBattleDialog::s_CurrentDialog, nullptr);
    EXPECT_TRUE(record->m_Destroyed);
    EXPECT_EQ(game::Player::getInstance(kAttackOpponent), nullptr);
    EXPECT_FALSE(shown->enemy());
    shown->cleanup();
    EXPECT_TRUE(record->m_Destroyed);
}

// The log: one row per battle in the pool's order, each a row height and 12
// below the last; the attacker's win marks the defender "-1", a loss hides
// both marks; a record's beasts bound without animations; none for a record
// that does not decode or players not in the pool. It reads the manager's
// newest pool of the id, and a second setTournament leaves one row each.
TEST_F(TournamentAttackDialogsTest, TheLogListsEachBattleWithItsWinnerAndPets) {
    EXPECT_TRUE(rows(*log(pool())).empty()) << "no battles";
    const rt::Value good(attackRecordText());
    const auto stale = pool(10, {{kAttackOpponent, m_OwnId, true, good}});
    const auto held = pool(10, {{kAttackOpponent, m_OwnId, true, good},
                                {m_OwnId, 78, false, rt::Value::null()},
                                {78, kAttackOpponent, true, rt::Value("not a record")},
                                {404, 78, true, good}});
    const auto shown = log(stale);
    EXPECT_EQ(shown->m_DialogFlag, 2u);
    EXPECT_EQ(shown->getPool(), held) << "the manager's newest";
    auto list = rows(*shown);
    ASSERT_EQ(list.size(), 4u);
    const double step = list[0]->getDisplay()->height() + 12;
    for (size_t k = 0; k < list.size(); ++k)
        EXPECT_DOUBLE_EQ(list[k]->getDisplay()->y(), static_cast<double>(k) * step);

    struct Case {
        const char* what;
        const char* attackerMark;
        bool attackerMarkShown;
        const char* defenderMark;
        bool defenderMarkShown;
        const char* attackerWord;
        const char* defenderWord;
        int attackerPets;
        int defenderPets;
        bool players;
    };
    const Case cases[] = {{"won with a record", "+1", true, "-1", true, "win", "lose", 6, 2, true},
                          {"lost without one", nullptr, false, nullptr, false, "lose", "win", 0, 0, true},
                          {"a record that does not decode", "+1", true, "-1", true, "win", "lose", 0, 0, true},
                          {"an attacker not in the pool", "+1", true, "-1", true, "win", "lose", 6, 2, false}};
    for (size_t k = 0; k < list.size(); ++k) {
        const Case& c = cases[k];
        SCOPED_TRACE(c.what);
        const auto& row = *list[k];
        if (c.attackerMark) {
            EXPECT_EQ(text(row, "attackerVictory"), c.attackerMark);
        }
        if (c.defenderMark) {
            EXPECT_EQ(text(row, "defenderVictory"), c.defenderMark);
        }
        EXPECT_EQ(visible(row, "attackerVictory"), c.attackerMarkShown);
        EXPECT_EQ(visible(row, "defenderVictory"), c.defenderMarkShown);
        EXPECT_EQ(text(row, "attackerVictoryText"), LocalizationManager::msg(c.attackerWord));
        EXPECT_EQ(text(row, "defenderVictoryText"), LocalizationManager::msg(c.defenderWord));
        EXPECT_EQ(frameOf(row, "attackerCup"), "MPcommon");
        int attackers = 0;
        int defenders = 0;
        for (int32_t slot = 0; slot < 6; ++slot) {
            attackers += game::hud::MonsterBinding::monster(bound(row, "pet", "attacker" + std::to_string(slot))) ? 1 : 0;
            defenders += game::hud::MonsterBinding::monster(bound(row, "pet", "defender" + std::to_string(slot))) ? 1 : 0;
        }
        EXPECT_EQ(attackers, c.attackerPets);
        EXPECT_EQ(defenders, c.defenderPets);
        EXPECT_EQ(row.attacker() != nullptr, c.players);
        EXPECT_EQ(bound(row, "player").isNullish(), !c.players);
    }
    EXPECT_EQ(logged("unreadable battle record"), 1);

    // A row's pets are its own: released with the row.
    const auto pets = list[0]->attackerPets();
    shown->list()->setTournament(held);
    shown->list()->setTournament(held);
    EXPECT_EQ(rows(*shown).size(), 4u);
    EXPECT_TRUE(list[0]->attackerPets().empty());
    for (const auto& pet : pets)
        EXPECT_EQ(pet.use_count(), 1);
}

// The replay: the HUD's transition, then the replay under both names with a
// way back, and the hub closed; the way back opens the hub in multiplayer
// mode on the pool with its log. Without a record, or a player not in the
// pool, the replay does nothing.
TEST_F(TournamentAttackDialogsTest, TheReplayLeavesTheHubAndItsEndBringsItBackWithTheLog) {
    const rt::Value good(attackRecordText());
    const auto held = pool(10, {{kAttackOpponent, m_OwnId, true, good},
                                {m_OwnId, 78, false, rt::Value::null()},
                                {404, 78, true, good}});
    const std::weak_ptr<TournamentDialog> hub = openHub();
    ASSERT_FALSE(hub.expired());
    const auto shown = log(held);
    m_Runtime->runFrames(8);
    auto list = rows(*shown);
    ASSERT_EQ(list.size(), 3u);
    for (const size_t k : {size_t{1}, size_t{2}}) {
        SCOPED_TRACE(k);
        list[k]->initReplay();
        EXPECT_TRUE(calls("startBattleReplayFromTournamentLog").empty());
        const auto opened = hub.lock();
        ASSERT_TRUE(opened);
        EXPECT_FALSE(opened->isClosed());
    }
    tap(*list[0], "replayButton");
    EXPECT_TRUE(calls("startBattleReplayFromTournamentLog").empty()) << "not before the transition";
    curtain();
    EXPECT_EQ(calls("startBattleReplayFromTournamentLog"),
              (std::vector<std::string>{"startBattleReplayFromTournamentLog p77 p" + std::to_string(m_OwnId) +
                                        " record exit null"}));
    EXPECT_EQ(m_Hud->m_TournamentReplayRecord, list[0]->battleData());
    HudManager::update();
    const auto opened = hub.lock();
    EXPECT_TRUE(!opened || opened->isClosed());
    EXPECT_EQ(hubOptions(), "none");
    ASSERT_TRUE(m_Hud->m_TournamentReplayExit);
    m_Hud->m_TournamentReplayExit();
    EXPECT_EQ(hubOptions(), "1 5 true");
}

} // namespace
} // namespace vex::test

#endif

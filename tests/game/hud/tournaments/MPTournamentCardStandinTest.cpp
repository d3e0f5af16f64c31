// The tournament opponent card against the stand-in server on loopback: two
// accounts in a running common pool, the second one's pool panel lists both,
// a tap on the opponent's row loads the opponent's saved record and opens the
// card on the party saved for the event; its battle button asks the server,
// whose stakes (+24/-24 at 0 medals) it keeps, and opens the party editor on
// the tournament party. The editor's cancel drops the opponent's record and
// closes the card; a new tap loads a fresh record, and the editor closed
// without a cancel (its Confirm) hands it over to the pre-battle dialog.

#ifdef VEX_HAVE_STANDIN

#include "art/ArtTestSupport.h"
#include "game/hud/HudStandinFixture.h"

#include "art/ArtLibrary.h"
#include "engine/creatures/Pet.h"
#include "engine/display/NativeDisplay.h"
#include "game/hud/HudCreationManager.h"
#include "game/hud/HudElement.h"
#include "game/hud/HudManager.h"
#include "game/hud/HudServices.h"
#include "game/hud/HudVariableManager.h"
#include "game/hud/battle/SpaceshipDialog.h"
#include "game/hud/buttons/ButtonElement.h"
#include "game/hud/dialog/pending/PendingDialog.h"
#include "game/hud/tournaments/MPPreBattleDialog.h"
#include "game/hud/tournaments/MPTournamentBattlesScrollCollection.h"
#include "game/hud/tournaments/MPTournamentBattlesScrollItem.h"
#include "game/hud/tournaments/MPTournamentPoolElements.h"
#include "game/hud/tournaments/TournamentBattleLog.h"
#include "game/hud/tournaments/MPTournamentScrollCollection.h"
#include "game/hud/tournaments/MPTournamentScrollItem.h"
#include "game/hud/tournaments/TournamentMultiplayerInfoDialog.h"
#include "game/tournament/MPTournamentManager.h"
#include "game/tournament/TournamentPlayer.h"
#include "game/tournament/TournamentPool.h"
#include "managers/ui/DialogManager.h"
#include "rt/display/Sprite.h"
#include "rt/platform/NativeStage.h"
#include "standin/AdminCommand.h"
#include "support/FakeHudServices.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

using game::MPTournamentManager;
using game::hud::ButtonElement;
using game::hud::MPTournamentPoolElements;
using game::hud::MPTournamentScrollItem;
using game::hud::dialog::TournamentMultiplayerInfoDialog;
using managers::DialogManager;
using managers::TransactionManager;

constexpr int32_t kCardStandinPetId = 21;
constexpr int32_t kCardStandinEventId = 1;
// Only pets at the top level of the rarity may fight in a tournament.
constexpr int32_t kCardStandinPetLevel = 25;

class MPTournamentCardStandinTest : public vex::test::HudStandinFixture {
protected:
    void SetUp() override {
        HudStandinFixture::SetUp();
        if (HasFatalFailure())
            return;
        putOnStage();
        game::hud::HudServices::install(m_Hud);
        game::hud::HudServices::installDialogServices();
        MPTournamentManager::reset();
        MPTournamentScrollItem::reset();
    }
    void TearDown() override {
        if (m_Panel)
            m_Panel->cleanup();
        m_Panel.reset();
        DialogManager::reset();
        game::hud::HudManager::reset();
        game::hud::HudVariableManager::reset();
        MPTournamentScrollItem::reset();
        MPTournamentManager::reset();
        managers::DialogServices::install(nullptr);
        game::hud::HudServices::install(nullptr);
        HudStandinFixture::TearDown();
    }

    game::Player::PlayerPtr start() {
        return startOnStage();
    }
    // Six common pets in the player's tournament party, saved for the event.
    static void seatSix(game::Player& player) {
        for (int32_t slot = 0; slot < game::Player::kMaxPetsInParty; ++slot) {
            auto pet = player.newPetById(kCardStandinPetId, kCardStandinPetLevel, rt::Value::null(), "", rt::Value::null());
            ASSERT_TRUE(pet);
            player.setTournamentParty(slot, pet->getIndex(), kCardStandinEventId);
            player.setPartySlot(slot, pet->getIndex(), game::Player::kPartyIdTournament);
        }
    }
    // One transaction of the signed-in player, answered.
    rt::Value ask(std::string_view service, std::vector<rt::Value> params) {
        rt::Value result;
        bool answered = false;
        TransactionManager::queueList(
            service,
            [&result, &answered](const rt::ArrayPtr& entry) {
                result = entry && entry->length() > 1 ? entry->at(1) : rt::Value::null();
                answered = true;
            },
            std::move(params));
        EXPECT_TRUE(exchangeUntil([&answered] { return answered; })) << allLog();
        return result;
    }
    void press(const std::shared_ptr<ButtonElement>& button) {
        ASSERT_TRUE(button);
        frames();
        ButtonElement::resetClickLock();
        clock->advance(1000);
        ASSERT_EQ(button->pressAsPlayer(), ButtonElement::PlayerPress::Pressed);
    }
    // A tap on the opponent's row, then the exchange until its card is in front.
    std::shared_ptr<TournamentMultiplayerInfoDialog> openCard(int32_t opponentId) {
        std::shared_ptr<MPTournamentScrollItem> row;
        for (const auto& each : *m_Panel->list()->rows())
            if (each->getValue("player").as<game::TournamentPlayer>()->m_PlayerId == opponentId)
                row = each;
        EXPECT_TRUE(row);
        if (!row)
            return nullptr;
        press(row);
        EXPECT_TRUE(exchangeUntil([] { return MPTournamentScrollItem::s_CurrentDialog.lock() != nullptr; }))
            << allLog();
        game::hud::HudManager::update();
        frames();
        return MPTournamentScrollItem::s_CurrentDialog.lock();
    }
    // The battle button, then the exchange until the server's answer opened the editor.
    std::shared_ptr<game::hud::dialog::SpaceshipDialog> check(TournamentMultiplayerInfoDialog& card) {
        clearServerLog();
        press(card.battleButton());
        EXPECT_TRUE(card.courtesyDialog());
        EXPECT_TRUE(exchangeUntil([&card] { return card.spaceshipDialog() != nullptr; })) << allLog();
        game::hud::HudManager::update();
        std::vector<std::string> services;
        for (const auto& request : serverLog())
            if (request.contains("service"))
                services.push_back(request["service"].get<std::string>());
        EXPECT_EQ(std::count(services.begin(), services.end(), "tournamentCanBattlePlayer"), 1) << serverLog().dump();
        EXPECT_FALSE(card.courtesyDialog());
        return card.spaceshipDialog();
    }

    std::shared_ptr<MPTournamentPoolElements> m_Panel;
    std::shared_ptr<vex::test::FakeHudServices> m_Hud = std::make_shared<vex::test::FakeHudServices>();
};

TEST_F(MPTournamentCardStandinTest, TheCardChecksAtTheServerAndTheEditorsTwoWaysOut) {
    // The opponent: a party saved for the event, registered, saved on the timer.
    auto first = start();
    ASSERT_TRUE(first && first->m_PlayerDataLoaded) << allLog();
    const int32_t opponentId = static_cast<int32_t>(game::Globals::playerID);
    const int64_t now = static_cast<int64_t>(managers::TimeManager::getServerTime());
    {
        std::ostringstream out;
        std::ostringstream errors;
        ASSERT_EQ(standin::runAdminCommand({"add-tournament", "--db=" + serverFolder.file("standin.db").string(),
                                            "--rarity", "common", "--register", std::to_string(now - 10), "--start",
                                            std::to_string(now + 100), "--finish", std::to_string(now + 100000)},
                                           out, errors, now),
                  0)
            << errors.str();
    }
    ASSERT_NO_FATAL_FAILURE(seatSix(*first));
    EXPECT_EQ(ask("registerForTournamentEvent", {rt::Value(kCardStandinEventId)}).toNumber(), 0.0);
    ASSERT_NO_FATAL_FAILURE(saveOnTimer());
    first.reset();
    game::hud::HudManager::reset();
    game::hud::HudVariableManager::reset();
    resetClient();

    // The attacker: registered too, then the start passes and the pools form.
    rt::Config::instance().set("storageDir", serverFolder.path().string());
    auto player = start();
    ASSERT_TRUE(player && player->m_PlayerDataLoaded) << allLog();
    ASSERT_NE(static_cast<int32_t>(game::Globals::playerID), opponentId);
    ASSERT_NO_FATAL_FAILURE(seatSix(*player));
    EXPECT_EQ(ask("registerForTournamentEvent", {rt::Value(kCardStandinEventId)}).toNumber(), 0.0);
    auto advanced = hooks().Post("/__standin/clock", "{\"advance\": 100}", "application/json");
    ASSERT_TRUE(advanced && advanced->status == 200);
    MPTournamentManager::initDefinitions();
    bool pooled = false;
    TransactionManager::queueList(
        "getTournamentPoolInfo",
        [&pooled](const rt::ArrayPtr& entry) {
            MPTournamentManager::onTournamentPoolsComplete(entry);
            pooled = true;
        },
        {});
    ASSERT_TRUE(exchangeUntil([&pooled] { return pooled; })) << allLog();
    const auto pools = MPTournamentManager::getPools();
    ASSERT_EQ(pools.size(), 1u);
    const auto pool = pools[0];
    ASSERT_TRUE(pool->m_Player) << "the attacker's own entry";
    EXPECT_EQ(pool->m_Player->getAttacks(), 3) << "attacks left";
    ASSERT_EQ(pool->getPlayers().size(), 2u);

    auto display = art::ArtLibrary::create("MPTournamentsPoolMC");
    ASSERT_TRUE(display);
    display->setName("pool");
    m_Stage->addChild(display);
    m_Panel = game::hud::HudElement::create<MPTournamentPoolElements>(display, nullptr);
    m_Panel->enable(pool);
    game::hud::HudManager::update();
    ASSERT_TRUE(m_Panel->list() && m_Panel->list()->rows());
    ASSERT_EQ(m_Panel->list()->rows()->size(), 2u);

    // The first card: the check, the editor, left by its close button.
    auto card = openCard(opponentId);
    ASSERT_TRUE(card);
    const auto firstRecord = card->enemy();
    ASSERT_TRUE(firstRecord && firstRecord->m_PlayerDataLoaded);
    int32_t pets = 0;
    for (const auto& pet : card->challengeMonsters())
        pets += pet ? 1 : 0;
    EXPECT_EQ(pets, game::Player::kMaxPetsInParty) << "the opponent's saved party";
    MPTournamentManager::setStakes(0, 0);
    auto editor = check(*card);
    ASSERT_TRUE(editor);
    EXPECT_EQ(MPTournamentManager::winElo(), 24);
    EXPECT_EQ(MPTournamentManager::loseElo(), -24);
    EXPECT_EQ(editor->whichParty(), game::Player::kPartyIdTournament);
    EXPECT_EQ(editor->getTournamentEvent(), pool);
    // As the editor's close button does once it may close.
    card->cancelLoadoutForMPBattle();
    editor->close();
    game::hud::HudManager::update();
    EXPECT_TRUE(card->isClosed());
    EXPECT_TRUE(firstRecord->m_Destroyed) << "the opponent's record dropped";
    EXPECT_FALSE(DialogManager::getDialogByType<game::hud::dialog::MPPreBattleDialog>());

    // A new tap loads a fresh record; the editor's Confirm hands it over.
    MPTournamentScrollItem::reset();
    card = openCard(opponentId);
    ASSERT_TRUE(card);
    const auto secondRecord = card->enemy();
    ASSERT_TRUE(secondRecord && secondRecord->m_PlayerDataLoaded);
    EXPECT_NE(secondRecord, firstRecord);
    editor = check(*card);
    ASSERT_TRUE(editor);
    // Closed by its Confirm: no cancel first.
    editor->close();
    game::hud::HudManager::update();
    EXPECT_TRUE(card->isClosed());
    const auto* handOver = DialogManager::getDialogByType<game::hud::dialog::MPPreBattleDialog>();
    ASSERT_TRUE(handOver);
    EXPECT_EQ(handOver->enemy(), secondRecord);
    ASSERT_TRUE(handOver->getEnemyInfo());
    EXPECT_EQ(handOver->getEnemyInfo()->m_PlayerId, opponentId);
    EXPECT_EQ(handOver->getPool(), pool);
    EXPECT_FALSE(secondRecord->m_Destroyed) << "the pre-battle dialog owns it";

    // The pre-battle dialog's start, pressed twice: one charge, whose answer
    // starts the battle with the server's tournament battle id.
    auto preBattle = game::hud::dialog::MPPreBattleDialog::s_CurrentDialog;
    ASSERT_TRUE(preBattle);
    frames();
    clearServerLog();
    press(preBattle->startButton());
    ButtonElement::resetClickLock();
    preBattle->startButton()->pressAsPlayer();
    const auto started = [this] {
        for (const auto& call : m_Hud->m_Calls)
            if (call.rfind("startBattleWithMultiplayer", 0) == 0)
                return call;
        return std::string();
    };
    EXPECT_TRUE(exchangeUntil([&] {
        frames(1);
        return !started().empty();
    })) << allLog();
    int64_t battleId = -1;
    {
        auto database = openDatabase();
        ASSERT_TRUE(database);
        auto charged = database->query("SELECT id FROM tournament_battles WHERE pool_id = ? AND attacker_id = ?",
                                       static_cast<int64_t>(pool->m_PoolId),
                                       static_cast<int64_t>(game::Globals::playerID));
        ASSERT_TRUE(charged.step());
        battleId = charged.columnInt(0);
        EXPECT_FALSE(charged.step()) << "one charge";
    }
    EXPECT_EQ(started(), "startBattleWithMultiplayer 6 " + std::to_string(opponentId) + " " +
                             std::to_string(pool->m_PoolId) + " " + std::to_string(battleId));
    std::vector<std::string> services;
    for (const auto& request : serverLog())
        if (request.contains("service"))
            services.push_back(request["service"].get<std::string>());
    EXPECT_EQ(std::count(services.begin(), services.end(), "tournamentChargeAttack"), 1) << serverLog().dump();
    // The reload after the charge shows the opponent's token spent.
    EXPECT_TRUE(exchangeUntil([&] {
        const auto now = MPTournamentManager::getPool(pool->m_PoolId);
        const auto opponent = now ? now->getPlayer(opponentId) : nullptr;
        return opponent && opponent->getTokens() == 2;
    })) << allLog();

    // Once the server has settled the battle, the pool's log lists it.
    {
        auto database = openDatabase();
        ASSERT_TRUE(database);
        database->query("UPDATE tournament_battles SET victory = 1, finished_at = ? WHERE id = ?", now + 200, battleId)
            .run();
    }
    bool reloaded = false;
    TransactionManager::queueList(
        "getTournamentPoolInfo",
        [&reloaded](const rt::ArrayPtr& entry) {
            MPTournamentManager::onTournamentPoolsComplete(entry);
            reloaded = true;
        },
        {});
    ASSERT_TRUE(exchangeUntil([&reloaded] { return reloaded; })) << allLog();
    auto log = game::hud::HudCreationManager::tournamentBattleLog(rt::Value(std::static_pointer_cast<rt::Object>(pool)));
    ASSERT_TRUE(log && log->list() && log->list()->rows());
    const auto& rows = *log->list()->rows();
    ASSERT_EQ(rows.size(), 1u);
    ASSERT_TRUE(rows[0]->attacker() && rows[0]->defender());
    EXPECT_EQ(rows[0]->attacker()->m_PlayerId, static_cast<int32_t>(game::Globals::playerID));
    EXPECT_EQ(rows[0]->defender()->m_PlayerId, opponentId);
    log->close();
}

} // namespace

#endif

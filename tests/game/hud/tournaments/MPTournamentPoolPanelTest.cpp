// The pool panel of a running tournament over the bundled art: the time to
// the finish, its listeners while enabled, the rows in the pool's order, the
// tier notice once per event, the battle-log button and a row's tap that
// loads the opponent's record once; the opponent card it opens: the
// opponent's party, the refusals before the server's check, the check's
// answers, the party editor's two ways out and the closing on a rebuild.

#ifdef VEX_HAVE_STANDIN

#include "game/hud/EconomyDialogsFixture.h"

#include "engine/creatures/Pet.h"
#include "engine/records/DDLArray.h"
#include "game/hud/battle/SpaceshipDialog.h"
#include "game/hud/dialog/pending/PendingDialog.h"
#include "game/hud/tournaments/MPPreBattleDialog.h"
#include "game/hud/tournaments/MPTournamentPoolElements.h"
#include "game/hud/tournaments/MPTournamentScrollCollection.h"
#include "game/hud/tournaments/MPTournamentScrollItem.h"
#include "game/hud/tournaments/TournamentMultiplayerInfoDialog.h"
#include "game/hud/tournaments/TournamentTierChangeDialog.h"
#include "game/tournament/MPTournamentManager.h"
#include "game/tournament/TournamentPlayer.h"
#include "game/tournament/TournamentPool.h"
#include "generated/io2/MPTournamentSaveData.h"
#include "generated/io2/PetSaveData.h"
#include "generated/io2/PlayerSaveData.h"
#include "managers/session/TransactionManager.h"
#include "rt/display/DisplayObjectContainer.h"
#include "rt/display/Shape.h"
#include "rt/events/MouseEvent.h"

#include <algorithm>
#include <utility>

namespace vex::test {
namespace {

using game::MPTournamentManager;
using game::hud::MPTournamentPoolElements;
using game::hud::MPTournamentScrollItem;
using game::hud::dialog::TournamentMultiplayerInfoDialog;

constexpr int32_t kPanelPoolId = 5;
constexpr int32_t kPanelEventId = 3;
constexpr double kPanelNow = 1000000;

rt::Value panelObject(std::initializer_list<std::pair<const char*, rt::Value>> fields) {
    auto object = rt::Object::create();
    for (const auto& [key, value] : fields)
        object->set(key, value);
    return rt::Value(object);
}

class MPTournamentPoolPanelTest : public EconomyDialogsFixture {
protected:
    void SetUp() override {
        EconomyDialogsFixture::SetUp();
        // The pools' local entry is the main player's.
        game::Globals::playerID = m_Player->playerID;
        kPanelOwnId = static_cast<int32_t>(m_Player->playerID);
        managers::TimeManager::setServerTime(kPanelNow);
        MPTournamentManager::reset();
        MPTournamentManager::initDefinitions();
        MPTournamentScrollItem::reset();
        if (!managers::TransactionManager::inited())
            managers::TransactionManager::init();
        // Recorded, never sent.
        managers::TransactionManager::setSendingHeld(true);
        managers::TransactionManager::setQueueObserver([this](std::string_view service, const rt::ArrayPtr& params) {
            std::string line(service);
            for (uint32_t index = 0; params && index < params->length(); ++index)
                line += " " + params->at(index).toString();
            m_Sends.push_back(line);
        });
    }
    void TearDown() override {
        managers::TransactionManager::setQueueObserver(nullptr);
        m_Card.reset();
        if (m_Panel)
            m_Panel->cleanup();
        m_Panel.reset();
        DialogManager::closeAll();
        HudManager::update();
        HudManager::resetLoading();
        MPTournamentScrollItem::reset();
        MPTournamentManager::reset();
        managers::TransactionManager::reset();
        EconomyDialogsFixture::TearDown();
    }

    // The running pool of these players (the local one first), finishing `left` seconds from now.
    std::shared_ptr<game::TournamentPool> pool(std::vector<int32_t> players, double left = 3600, int32_t tier = 1,
                                               int32_t status = 4, int32_t enemyTokens = 3, int32_t ownAttacks = 3,
                                               int32_t battles = 0) {
        auto battleList = rt::Array::create();
        for (int32_t index = 0; index < battles; ++index)
            battleList->push(panelObject({{"battle_id", rt::Value(900 + index)},
                                          {"pool_id", rt::Value(kPanelPoolId)},
                                          {"attacker_id", rt::Value(77)},
                                          {"defender_id", rt::Value(kPanelOwnId)},
                                          {"victory", rt::Value("1")}}));
        const rt::Value entry = panelObject({{"tournamentPoolId", rt::Value(kPanelPoolId)},
                                             {"id", rt::Value(kPanelEventId)},
                                             {"tournamentId", rt::Value(kPanelEventId)},
                                             {"rarity", rt::Value("common")},
                                             {"status", rt::Value(status)},
                                             {"finished_at", rt::Value(kPanelNow + left)},
                                             {"cup", rt::Value(0)},
                                             {"tier", rt::Value(tier)},
                                             {"battles", rt::Value(battleList)}});
        auto members = rt::Array::create();
        int32_t order = 0;
        for (int32_t id : players) {
            // The pool sorts by tokens: the given order is kept.
            members->push(panelObject({{"tournamentPoolId", rt::Value(kPanelPoolId)},
                                       {"player_id", rt::Value(id)},
                                       {"username", rt::Value("p" + std::to_string(id))},
                                       {"token", rt::Value(id == kPanelOwnId ? 9 : enemyTokens)},
                                       {"attacks", rt::Value(id == kPanelOwnId ? ownAttacks : 3)},
                                       {"wins", rt::Value(10 - order++)}}));
        }
        auto pools = rt::Array::create();
        pools->push(entry);
        auto reply = rt::Array::create();
        reply->push(rt::Value("service"));
        reply->push(rt::Value(pools));
        reply->push(rt::Value(members));
        MPTournamentManager::onTournamentPoolsComplete(reply);
        return MPTournamentManager::getPool(kPanelPoolId);
    }
    MPTournamentPoolElements& panel() {
        if (!m_Panel) {
            auto display = art::ArtLibrary::create("MPTournamentsPoolMC");
            EXPECT_TRUE(display);
            display->setName("pool");
            m_Runtime->stage().addChild(display);
            m_Panel = HudElement::create<MPTournamentPoolElements>(display, nullptr);
        }
        return *m_Panel;
    }
    std::vector<std::shared_ptr<MPTournamentScrollItem>> rows() {
        const auto& list = panel().list();
        return list && list->rows() ? *list->rows() : std::vector<std::shared_ptr<MPTournamentScrollItem>>{};
    }
    static std::size_t timerListeners() { return managers::TimeManager::secondTimer()->listenerCount(); }
    static int tierNotices() {
        int count = 0;
        for (const auto& name : queued())
            count += name == "TournamentTierChangeDialog" ? 1 : 0;
        return count;
    }

    // A fresh record of player 77 as its load makes it: `party` pets, all of
    // them in the tournament party saved for the event.
    game::Player::PlayerPtr opponent(int32_t party) {
        if (const auto old = game::Player::getInstance(77))
            old->cleanup();
        auto record = makeOtherPlayer(77);
        auto& saved = *record->m_PlayerSaveData;
        saved.setReadWrite(true);
        auto entryRecord = io2::MPTournamentSaveData::create(std::nullopt, saved.m_Mptournaments);
        entryRecord->setEventId(kPanelEventId);
        for (int32_t slot = 0; slot < party; ++slot) {
            auto pet = io2::PetSaveData::create(std::nullopt, saved.m_Pets);
            pet->setIndex(slot);
            pet->setTagId(21);
            pet->setLevel(5);
            entryRecord->m_Party->setAt(slot, rt::Value(slot));
        }
        saved.setReadWrite(false);
        record->loadPlayerHandler();
        EXPECT_EQ(static_cast<int32_t>(record->pets().size()), party);
        return record;
    }
    static std::shared_ptr<game::TournamentPlayer> entry(const std::shared_ptr<game::TournamentPool>& held, int32_t id) {
        for (const auto& member : held->getPlayers())
            if (member->m_PlayerId == id)
                return member;
        return nullptr;
    }
    // The card on player 77 of the pool, as its row opens it.
    TournamentMultiplayerInfoDialog& card(const std::shared_ptr<game::TournamentPool>& held,
                                          const game::Player::PlayerPtr& record) {
        m_Card = HudCreationManager::tournamentPlayerInfoDialog(
            rt::Value(std::static_pointer_cast<rt::Object>(entry(held, 77))), record,
            rt::Value(std::static_pointer_cast<rt::Object>(held)));
        EXPECT_TRUE(m_Card);
        HudManager::update();
        return *m_Card;
    }
    static rt::ArrayPtr checkReply(const rt::Value& result) {
        auto reply = rt::Array::create();
        reply->push(rt::Value("tournamentCanBattlePlayer"));
        if (!result.isUndefined())
            reply->push(result);
        return reply;
    }
    static int count(const char* name) {
        const auto names = queued();
        return static_cast<int>(std::count(names.begin(), names.end(), name));
    }

    std::shared_ptr<MPTournamentPoolElements> m_Panel;
    std::shared_ptr<TournamentMultiplayerInfoDialog> m_Card;
    std::vector<std::string> m_Sends;
    int32_t kPanelOwnId = 0;
};

// The time to the finish: minutes from 60 seconds on, seconds below, zero once past.
TEST_F(MPTournamentPoolPanelTest, TheTimeLeftShowsMinutesOrSecondsAndNeverBelowZero) {
    struct Case {
        double left;
        const char* shown;
    };
    for (const Case& c : {Case{120, "02m "}, Case{60, "01m "}, Case{59, "59s"}, Case{-5, "00s"}}) {
        SCOPED_TRACE(c.left);
        panel().enable(pool({kPanelOwnId, 77}, c.left));
        EXPECT_EQ(text(panel(), "eventTimeRemaining"), c.shown);
        panel().disable();
    }
    // A second passing moves the text on.
    panel().enable(pool({kPanelOwnId, 77}, 61));
    secondPasses();
    EXPECT_EQ(text(panel(), "eventTimeRemaining"), "01m ");
    secondPasses();
    EXPECT_EQ(text(panel(), "eventTimeRemaining"), "59s");
}

// Enabled: the rarity, the pool bound, two timer listeners and the pool
// listener; disabled: none of them, the panel hidden.
TEST_F(MPTournamentPoolPanelTest, EnablingListensAndBindsAndDisablingUndoesIt) {
    const std::size_t before = timerListeners();
    const auto held = pool({kPanelOwnId, 77, 78});
    panel().enable(held);
    EXPECT_EQ(timerListeners(), before + 2);
    EXPECT_TRUE(panel().hasEventListener(MPTournamentManager::kTournamentPoolInfoChanged));
    EXPECT_EQ(HudVariableManager::getValue(panel().getHudElementName("tournamentPool", {})).as<game::TournamentPool>(),
              held);
    EXPECT_TRUE(panel().getDisplay()->visible());
    // The pool event while enabled adds nothing more.
    rt::Event changed{std::string(MPTournamentManager::kTournamentPoolInfoChanged)};
    panel().dispatchEvent(changed);
    EXPECT_EQ(timerListeners(), before + 2);
    panel().disable();
    EXPECT_EQ(timerListeners(), before);
    EXPECT_FALSE(panel().hasEventListener(MPTournamentManager::kTournamentPoolInfoChanged));
    EXPECT_TRUE(HudVariableManager::getValue(panel().getHudElementName("tournamentPool", {})).isNullish());
    EXPECT_FALSE(panel().getDisplay()->visible());
}

// One row per player in the pool's order, each a row height and 12 below the
// last; the local player's row disabled. The pool event rebuilds from the
// manager's newest record, and does nothing while no pool is shown.
TEST_F(MPTournamentPoolPanelTest, TheRowsFollowThePoolAndItsNewestRecord) {
    rt::Event changed{std::string(MPTournamentManager::kTournamentPoolInfoChanged)};
    panel().dispatchEvent(changed);
    EXPECT_TRUE(rows().empty()) << "no pool shown";
    panel().enable(pool({kPanelOwnId, 77, 78}));
    auto shown = rows();
    ASSERT_EQ(shown.size(), 3u);
    const double step = shown[0]->getDisplay()->height() + 12;
    std::vector<int32_t> ids;
    for (size_t k = 0; k < shown.size(); ++k) {
        EXPECT_DOUBLE_EQ(shown[k]->getDisplay()->y(), static_cast<double>(k) * step);
        ids.push_back(HudVariableManager::getValue(shown[k]->getHudElementName("player", {}))
                          .as<game::TournamentPlayer>()
                          ->m_PlayerId);
    }
    EXPECT_EQ(ids, (std::vector<int32_t>{kPanelOwnId, 77, 78}));
    // The content holds the rows alone: nothing of the art adds to the length to scroll.
    auto* list = dynamic_cast<rt::DisplayObjectContainer*>(panel().list()->getDisplay().get());
    ASSERT_TRUE(list);
    const auto content = list->getChildByName("maskParent");
    ASSERT_TRUE(content);
    EXPECT_DOUBLE_EQ(content->height(), 2 * step + shown[0]->getDisplay()->height());
    EXPECT_EQ(shown[0]->pressAsPlayer(), game::hud::ButtonElement::PlayerPress::Disabled);

    pool({kPanelOwnId, 77, 78, 79});
    panel().dispatchEvent(changed);
    EXPECT_EQ(rows().size(), 4u) << "the newest record";
}

// The tier notice: once per event, only when the pool's tier is above the
// player's present one; the check is marked done either way.
TEST_F(MPTournamentPoolPanelTest, TheTierNoticeOpensOncePerEventWhenThePoolsTierIsHigher) {
    struct Case {
        const char* name;
        bool record;
        int32_t poolTier;
        int notices;
        int32_t medalsAfter;
    };
    for (const Case& c : {Case{"a higher tier", true, 2, 1, 1}, Case{"the same tier", true, 1, 0, 1},
                          Case{"no record", false, 2, 0, -1}}) {
        SCOPED_TRACE(c.name);
        DialogManager::closeAll();
        HudManager::update();
        m_Player->nukeMPTournamentData();
        if (c.record)
            m_Player->addMPTournamentData(kPanelEventId)->setMedals(0);
        ASSERT_EQ(MPTournamentManager::getTier(pool({kPanelOwnId, 77}, 3600, c.poolTier).get()), 1);
        panel().enable(pool({kPanelOwnId, 77}, 3600, c.poolTier));
        EXPECT_EQ(tierNotices(), c.notices);
        const auto record = m_Player->getMPTournamentData(kPanelEventId);
        EXPECT_EQ(record ? record->getMedals() : -1, c.medalsAfter);
        panel().disable();
        panel().enable(pool({kPanelOwnId, 77}, 3600, c.poolTier));
        EXPECT_EQ(tierNotices(), c.notices) << "enabled again: no second notice";
        panel().disable();
    }
}

// A tap on another player's row loads that player's record under the row's
// waiting key, once: a second tap meanwhile does nothing, and the card opens
// when the record arrives.
TEST_F(MPTournamentPoolPanelTest, ATapWhileTheRecordLoadsIsIgnoredAndTheCardOpensOnArrival) {
    panel().enable(pool({kPanelOwnId, 77}));
    const auto row = rows().at(1);
    m_Runtime->runFrames(8);
    game::hud::ButtonElement::resetClickLock();
    ASSERT_EQ(row->pressAsPlayer(), game::hud::ButtonElement::PlayerPress::Pressed);
    EXPECT_EQ(HudManager::loadingSummary(), std::string(MPTournamentScrollItem::kLoadingKey) + "(x1) ");
    m_Runtime->runFrames(8);
    game::hud::ButtonElement::resetClickLock();
    ASSERT_EQ(row->pressAsPlayer(), game::hud::ButtonElement::PlayerPress::Pressed);
    EXPECT_EQ(HudManager::loadingSummary(), std::string(MPTournamentScrollItem::kLoadingKey) + "(x1) ")
        << "a second tap starts nothing";
    const auto waiting = queued();
    EXPECT_EQ(std::count(waiting.begin(), waiting.end(), "TournamentMultiplayerInfoDialog"), 0);

    const auto record = game::Player::getInstance(77);
    ASSERT_TRUE(record);
    record->m_PlayerDataLoaded = true;
    record->dispatchEventWith(game::Player::EVENT_PLAYER_DATA_LOADED);
    HudManager::update();
    EXPECT_EQ(HudManager::loadingSummary(), "");
    const auto names = queued();
    EXPECT_EQ(std::count(names.begin(), names.end(), "TournamentMultiplayerInfoDialog"), 1) << "one card";
    EXPECT_TRUE(MPTournamentScrollItem::s_CurrentDialog.lock());
}

// The battle-log button: hidden while the pool has no battle, shown with one,
// the pool's own entry bound as "player" under its name; disabling hides it
// and drops the binding.
TEST_F(MPTournamentPoolPanelTest, TheBattleLogButtonShowsOnceThePoolHasABattle) {
    auto display = art::ArtLibrary::create("CancelButtonMC");
    ASSERT_TRUE(display);
    display->setName("battleLog");
    display->setVisible(false);
    m_Runtime->stage().addChild(display);
    auto button = HudElement::create<game::hud::ButtonElement>(display, nullptr);
    const auto bound = [&] { return HudVariableManager::getValue(panel().getHudElementName("player", "battleLog")); };
    panel().enable(pool({kPanelOwnId, 77}), button);
    EXPECT_FALSE(display->visible()) << "no battle yet";
    EXPECT_TRUE(bound().isNullish());
    panel().disable();
    const auto held = pool({kPanelOwnId, 77}, 3600, 1, 4, 3, 3, 1);
    panel().enable(held, button);
    EXPECT_TRUE(display->visible());
    EXPECT_EQ(bound().as<game::TournamentPlayer>(), held->m_Player);
    panel().disable();
    EXPECT_FALSE(display->visible());
    EXPECT_TRUE(bound().isNullish());
    button->cleanup();
}

// A record already loaded opens the card at once, without the waiting key.
TEST_F(MPTournamentPoolPanelTest, ALoadedRecordOpensTheCardAtOnce) {
    const auto record = opponent(0);
    panel().enable(pool({kPanelOwnId, 77}));
    m_Runtime->runFrames(8);
    game::hud::ButtonElement::resetClickLock();
    ASSERT_EQ(rows().at(1)->pressAsPlayer(), game::hud::ButtonElement::PlayerPress::Pressed);
    EXPECT_EQ(HudManager::loadingSummary(), "");
    const auto shown = MPTournamentScrollItem::s_CurrentDialog.lock();
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->enemy(), record);
    EXPECT_EQ(shown->getEnemyInfo()->m_PlayerId, 77);
}

// A rebuild with the card in front closes it when the pool no longer runs or
// its opponent has no token left; otherwise the card stays.
TEST_F(MPTournamentPoolPanelTest, ARebuildClosesTheCardOfAnEndedPoolOrATokenlessOpponent) {
    struct Case {
        const char* what;
        int32_t status;
        int32_t tokens;
        bool kept;
    };
    for (const Case& c : {Case{"running", 4, 3, true}, Case{"closing", 5, 3, false}, Case{"no token", 4, 0, false}}) {
        SCOPED_TRACE(c.what);
        DialogManager::closeAll();
        HudManager::update();
        MPTournamentScrollItem::reset();
        panel().enable(pool({kPanelOwnId, 77}));
        auto& shown = card(panel().pool(), opponent(0));
        MPTournamentScrollItem::s_CurrentDialog = m_Card;
        ASSERT_TRUE(shown.isActive());
        pool({kPanelOwnId, 77}, 3600, 1, c.status, c.tokens);
        rt::Event changed{std::string(MPTournamentManager::kTournamentPoolInfoChanged)};
        panel().dispatchEvent(changed);
        EXPECT_EQ(!shown.isClosed(), c.kept);
        EXPECT_EQ(MPTournamentScrollItem::s_CurrentDialog.lock() != nullptr, c.kept);
        panel().disable();
    }
}

// The card: the opponent's party bound under "enemy0".., the pool's tier, the
// opponent bound as "player", flags 18; without a party for the event none
// of them, and the battle button does nothing.
TEST_F(MPTournamentPoolPanelTest, TheCardShowsTheOpponentsPartyOrNothingWithoutOne) {
    for (const int32_t party : {2, 0}) {
        SCOPED_TRACE(party);
        DialogManager::closeAll();
        HudManager::update();
        m_Sends.clear();
        const auto held = pool({kPanelOwnId, 77}, 3600, 2);
        auto& shown = card(held, opponent(party));
        EXPECT_EQ(shown.m_DialogFlag, 18u);
        // The pool's rarity on both sides, its cup in the middle.
        EXPECT_EQ(frameOf(shown, "leftSymbol"), "MPcommon");
        EXPECT_EQ(frameOf(shown, "rightSymbol"), "MPcommon");
        EXPECT_EQ(frameOf(shown, "tier_image"), "MPbronze");
        int32_t pets = 0;
        for (const auto& pet : shown.challengeMonsters())
            pets += pet ? 1 : 0;
        EXPECT_EQ(pets, party);
        const auto bound = [&](const char* name, const char* slot) {
            return HudVariableManager::getValue(shown.getHudElementName(name, slot));
        };
        EXPECT_EQ(bound("pet", "enemy0").isNullish(), party == 0);
        EXPECT_EQ(bound("pet", "enemy1").isNullish(), party == 0);
        EXPECT_TRUE(bound("pet", "enemy2").isNullish());
        EXPECT_EQ(bound("player", "").as<game::TournamentPlayer>(), party ? shown.getEnemyInfo() : nullptr);
        EXPECT_EQ(text(shown, "tier"), party ? LocalizationManager::msg("tournaments_tier_2") : "");
        ASSERT_TRUE(shown.battleButton());
        m_Runtime->runFrames(8);
        game::hud::ButtonElement::resetClickLock();
        const auto pressed = shown.battleButton()->pressAsPlayer();
        if (party)
            EXPECT_EQ(pressed, game::hud::ButtonElement::PlayerPress::Pressed);
        EXPECT_EQ(m_Sends.empty(), party == 0);
        EXPECT_EQ(count("CourtesyLoadingDialog"), party ? 1 : 0);
    }
}

// The battle button: without attacks left, or against an opponent without
// tokens, an error and the card closed, nothing sent; otherwise the waiting
// dialog and one check of the opponent in the pool (a second press meanwhile
// sends nothing).
TEST_F(MPTournamentPoolPanelTest, TheBattleButtonRefusesBeforeTheCheckOrChecksOnce) {
    struct Case {
        const char* what;
        int32_t attacks;
        int32_t tokens;
        const char* error;
    };
    for (const Case& c : {Case{"no attack", 0, 3, "mptournaments_not_enough_attacks"},
                          Case{"no attack, no token", 0, 0, "mptournaments_not_enough_attacks"},
                          Case{"no token", 3, 0, "mptournaments_player_no_tokens"}, Case{"both", 1, 1, nullptr}}) {
        SCOPED_TRACE(c.what);
        DialogManager::closeAll();
        HudManager::update();
        m_Sends.clear();
        const auto held = pool({kPanelOwnId, 77}, 3600, 1, 4, c.tokens, c.attacks);
        auto& shown = card(held, opponent(1));
        const auto button = shown.battleButton();
        ASSERT_TRUE(button);
        m_Runtime->runFrames(8);
        game::hud::ButtonElement::resetClickLock();
        EXPECT_EQ(button->pressAsPlayer(), game::hud::ButtonElement::PlayerPress::Pressed);
        if (!shown.isClosed()) {
            // Behind the waiting dialog now; called all the same, it sends nothing more.
            rt::MouseEvent again(rt::MouseEvent::kMouseUp);
            shown.onBattleNow(again);
        }
        HudManager::update();
        if (c.error) {
            EXPECT_TRUE(m_Sends.empty());
            EXPECT_TRUE(shown.isClosed());
            const auto* error = DialogManager::getDialogByType<game::hud::dialog::InfoDialog>();
            ASSERT_TRUE(error);
            EXPECT_EQ(error->infoText(), LocalizationManager::msg(c.error));
            continue;
        }
        EXPECT_EQ(m_Sends, (std::vector<std::string>{"tournamentCanBattlePlayer 77 5"}));
        EXPECT_FALSE(shown.isClosed());
        EXPECT_TRUE(shown.courtesyDialog());
        EXPECT_EQ(count("CourtesyLoadingDialog"), 1);
    }
}

// The check's answers: allowed, the stakes stored, the waiting dialog closed
// and the party editor opened on the tournament party for this card and pool;
// refused, the stakes stored all the same and a notice, the card open; no
// data, only the waiting dialog closed.
TEST_F(MPTournamentPoolPanelTest, TheChecksAnswerOpensTheEditorOrTellsWhyNot) {
    const auto answer = [](bool success) {
        return panelObject({{"success", rt::Value(success)}, {"win_elo", rt::Value(20)}, {"lose_elo", rt::Value(-12)}});
    };
    struct Case {
        const char* what;
        rt::Value result;
        bool editor;
        bool notice;
        int32_t win;
    };
    for (const Case& c : {Case{"allowed", answer(true), true, false, 20}, Case{"refused", answer(false), false, true, 20},
                          Case{"no data", rt::Value(), false, false, 0}, Case{"not an object", rt::Value(7), false, false, 0}}) {
        SCOPED_TRACE(c.what);
        DialogManager::closeAll();
        HudManager::update();
        MPTournamentManager::setStakes(0, 0);
        const auto held = pool({kPanelOwnId, 77});
        auto& shown = card(held, opponent(1));
        m_Runtime->runFrames(8);
        game::hud::ButtonElement::resetClickLock();
        ASSERT_EQ(shown.battleButton()->pressAsPlayer(), game::hud::ButtonElement::PlayerPress::Pressed);
        ASSERT_TRUE(shown.courtesyDialog());
        shown.onBattleNowCheckComplete(checkReply(c.result));
        HudManager::update();
        EXPECT_FALSE(shown.courtesyDialog());
        EXPECT_EQ(count("CourtesyLoadingDialog"), 0);
        EXPECT_FALSE(shown.isClosed());
        EXPECT_EQ(MPTournamentManager::winElo(), c.win);
        EXPECT_EQ(MPTournamentManager::loseElo(), c.win ? -12 : 0);
        const auto* notice = DialogManager::getDialogByType<game::hud::dialog::InfoDialog>();
        EXPECT_EQ(notice != nullptr, c.notice);
        if (notice) {
            EXPECT_EQ(notice->infoTitle(), LocalizationManager::msg("check_pvp_attacked_title"));
            EXPECT_EQ(notice->infoText(), LocalizationManager::msg("check_pvp_attacked_text"));
        }
        const auto* editor = DialogManager::getDialogByType<game::hud::dialog::SpaceshipDialog>();
        ASSERT_EQ(editor != nullptr, c.editor);
        EXPECT_EQ(shown.spaceshipDialog() != nullptr, c.editor);
        if (editor) {
            EXPECT_EQ(editor->whichParty(), game::Player::kPartyIdTournament);
            EXPECT_FALSE(editor->allowNoPets());
            EXPECT_EQ(editor->getTournamentEvent(), held);
        }
    }
}

// The editor closed by Confirm hands the opponent over to the pre-battle
// dialog and closes the card; left through its close button, the card drops
// the opponent's record once and closes without a pre-battle dialog.
TEST_F(MPTournamentPoolPanelTest, TheEditorsCloseHandsOverOrItsCancelDropsTheOpponent) {
    const auto answer = panelObject({{"success", rt::Value(true)}, {"win_elo", rt::Value(24)}, {"lose_elo", rt::Value(-24)}});
    for (const bool confirmed : {true, false}) {
        SCOPED_TRACE(confirmed);
        DialogManager::closeAll();
        HudManager::update();
        const auto held = pool({kPanelOwnId, 77});
        const auto record = opponent(1);
        auto& shown = card(held, record);
        m_Runtime->runFrames(8);
        game::hud::ButtonElement::resetClickLock();
        shown.battleButton()->pressAsPlayer();
        shown.onBattleNowCheckComplete(checkReply(answer));
        const auto editor = shown.spaceshipDialog();
        ASSERT_TRUE(editor);
        if (!confirmed) {
            // As the editor's close button does once it may close.
            shown.cancelLoadoutForMPBattle();
            EXPECT_TRUE(record->m_Destroyed);
            EXPECT_EQ(game::Player::getInstance(77), nullptr);
            shown.cancelLoadoutForMPBattle();
        }
        editor->close();
        HudManager::update();
        EXPECT_TRUE(shown.isClosed());
        EXPECT_FALSE(shown.spaceshipDialog());
        const auto* handOver = DialogManager::getDialogByType<game::hud::dialog::MPPreBattleDialog>();
        ASSERT_EQ(handOver != nullptr, confirmed);
        if (handOver) {
            EXPECT_EQ(handOver->enemy(), record);
            EXPECT_EQ(handOver->getEnemyInfo(), entry(held, 77));
            EXPECT_EQ(handOver->getPool(), held);
            EXPECT_FALSE(record->m_Destroyed) << "the pre-battle dialog owns it";
        }
    }
    // Nothing held: nothing happens.
    DialogManager::closeAll();
    auto& idle = card(pool({kPanelOwnId, 77}), nullptr);
    idle.cancelLoadoutForMPBattle();
    EXPECT_FALSE(idle.isClosed());
}


// A shape that counts the walks over its bounds: placed among a list's rows,
// it counts how often the whole list is measured.
class MeasureCounter final : public rt::Shape {
public:
    void accumulateBounds(const rt::Matrix& toTarget, bool includeStrokes, rt::BoundsBox& bounds) const override {
        ++m_Walks;
        rt::Shape::accumulateBounds(toTarget, includeStrokes, bounds);
    }
    mutable int m_Walks = 0;
};

// A pool's list costs in step with its players: filling a new list and
// emptying it (as the next pool's does first) measure the whole list as often for 1,000
// players as for 250 (each row laying out all before it made the cost the
// square of the players).
TEST_F(MPTournamentPoolPanelTest, APoolsListIsMeasuredAsOftenWhateverItsPlayers) {
    const auto walks = [this](int32_t players) {
        std::vector<int32_t> ids{kPanelOwnId};
        for (int32_t id = 1; id < players; ++id)
            ids.push_back(100000 + id);
        const auto& list = panel().list();
        EXPECT_TRUE(list);
        rt::DisplayObjectContainer* content = list ? list->getDragObjectAsContainer() : nullptr;
        EXPECT_TRUE(content);
        if (!content)
            return std::pair{-1, -1};
        const auto counter = std::make_shared<MeasureCounter>();
        content->addChild(counter);
        panel().enable(pool(ids));
        HudManager::update();
        const int filling = counter->m_Walks;
        EXPECT_EQ(rows().size(), static_cast<size_t>(players));
        // As the next pool's list does before it fills.
        panel().disable();
        list->resetList();
        HudManager::update();
        EXPECT_TRUE(rows().empty());
        const int emptying = counter->m_Walks - filling;
        content->removeChild(counter.get());
        // The next count starts on a new panel.
        const auto display = m_Panel->getDisplay();
        m_Panel->cleanup();
        m_Panel.reset();
        if (display && display->parent())
            display->parent()->removeChild(display.get());
        return std::pair{filling, emptying};
    };
    const auto [fillSmall, emptySmall] = walks(250);
    const auto [fillLarge, emptyLarge] = walks(1000);
    EXPECT_GT(fillSmall, 0) << "the filled list is measured";
    EXPECT_EQ(fillLarge, fillSmall);
    EXPECT_EQ(emptyLarge, emptySmall);
}

} // namespace
} // namespace vex::test

#endif

// The pool panel of a running tournament over the bundled art: the time to
// the finish, its listeners while enabled, the rows in the pool's order, the
// tier notice once per event, the battle-log button and a row's tap that
// loads the opponent's record once.

#ifdef VEX_HAVE_STANDIN

#include "game/game/hud/EconomyDialogsFixture.h"

#include "game/hud/dialog/pending/PendingBattleDialogs.h"
#include "game/hud/tournaments/MPTournamentPoolElements.h"
#include "game/hud/tournaments/MPTournamentScrollCollection.h"
#include "game/hud/tournaments/MPTournamentScrollItem.h"
#include "game/hud/tournaments/TournamentTierChangeDialog.h"
#include "game/tournament/MPTournamentManager.h"
#include "game/tournament/TournamentPlayer.h"
#include "game/tournament/TournamentPool.h"
#include "generated/io2/MPTournamentSaveData.h"
#include "managers/session/TransactionManager.h"

namespace vex::test {
namespace {

using game::MPTournamentManager;
using game::hud::MPTournamentPoolElements;
using game::hud::MPTournamentScrollItem;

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
    }
    void TearDown() override {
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
                                               int32_t status = 4, int32_t enemyTokens = 3) {
        const rt::Value entry = panelObject({{"tournamentPoolId", rt::Value(kPanelPoolId)},
                                             {"id", rt::Value(kPanelEventId)},
                                             {"tournamentId", rt::Value(kPanelEventId)},
                                             {"rarity", rt::Value("common")},
                                             {"status", rt::Value(status)},
                                             {"finished_at", rt::Value(kPanelNow + left)},
                                             {"cup", rt::Value(0)},
                                             {"tier", rt::Value(tier)},
                                             {"battles", rt::Value(rt::Array::create())}});
        auto members = rt::Array::create();
        int32_t order = 0;
        for (int32_t id : players) {
            // The pool sorts by tokens: the given order is kept.
            members->push(panelObject({{"tournamentPoolId", rt::Value(kPanelPoolId)},
                                       {"player_id", rt::Value(id)},
                                       {"username", rt::Value("p" + std::to_string(id))},
                                       {"token", rt::Value(id == kPanelOwnId ? 9 : enemyTokens)},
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

    std::shared_ptr<MPTournamentPoolElements> m_Panel;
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

} // namespace
} // namespace vex::test

#endif

// A mission completed during play against the stand-in server on loopback:
// its statistic is stored, its record travels with the save, and a client
// that starts afresh finds it complete and opens its dialog once.

#ifdef VEX_HAVE_STANDIN

#include "game/player/PlayerStandinFixture.h"

#include "engine/creatures/SkillPointTag.h"
#include "engine/events/CustomEvent.h"
#include "generated/io2/SkillPointSaveData.h"
#include "managers/events/EventManager.h"
#include "managers/events/SkillPointManager.h"
#include "managers/events/SkillPointServices.h"
#include "managers/session/StatsManager.h"
#include "managers/session/vo/StatEventVO.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace {

using managers::SkillPointManager;

// The current player's records; dialogs recorded.
class MissionStandinServices final : public managers::SkillPointServices {
public:
    bool hasPlayer() override { return game::Player::player() != nullptr; }
    std::shared_ptr<io2::SkillPointSaveData> getSkillPointProgress(int32_t id) override {
        const auto& player = game::Player::player();
        return player ? player->getSkillPointProgress(id) : nullptr;
    }
    void addSkillPointProgress(int32_t id) override {
        if (const auto& player = game::Player::player())
            player->addSkillPointProgress(id);
    }
    void completeMissionDialog(const std::shared_ptr<engine::SkillPointTag>& mission) override {
        dialogs.push_back(mission->id);
    }
    void rateThisAppDialog() override {}
    std::vector<int32_t> dialogs;
};

class MissionStandinTest : public vex::test::PlayerRestartFixture {
protected:
    void SetUp() override {
        PlayerRestartFixture::SetUp();
        m_Services = std::make_shared<MissionStandinServices>();
        managers::SkillPointServices::install(m_Services);
    }
    void TearDown() override {
        SkillPointManager::reset();
        managers::EventManager::reset();
        managers::SkillPointServices::install(nullptr);
        PlayerRestartFixture::TearDown();
    }

    // The game's load hooks of the event hub and the missions.
    static void loadComplete() {
        managers::EventManager::onGameLoadComplete();
        SkillPointManager::onGameLoadComplete();
    }

    std::shared_ptr<MissionStandinServices> m_Services;
};

TEST_F(MissionStandinTest, ACompletedMissionIsStoredAndOpensItsDialogOnceAfterARestart) {
    const auto statistic = managers::StatsManager::getEvent(SkillPointManager::kStatAchievementUnlocked);
    ASSERT_TRUE(statistic);
    auto player = startClient();
    ASSERT_TRUE(player && player->m_PlayerDataLoaded);
    loadComplete();
    ASSERT_TRUE(SkillPointManager::isInProgress(101));

    // Level 2 completes mission 101 during play.
    player->setLevel(2);
    game::CustomEvent levelChange{"EVENT_PLAYER_LEVEL_CHANGE", rt::Value(2)};
    player->dispatchEvent(levelChange);
    ASSERT_TRUE(SkillPointManager::isComplete(101));
    EXPECT_EQ(m_Services->dialogs, (std::vector<int32_t>{101}));
    managers::TransactionManager::flush();
    const std::string query =
        "SELECT stats FROM stat_events WHERE event_id = " + std::to_string(statistic->id);
    ASSERT_TRUE(exchangeUntil([&] { return !column(query).empty(); })) << allLog();
    const std::vector<std::string> rows = column(query);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_NE(rows[0].find("101"), std::string::npos) << rows[0];

    // Saved on the timer; a client that starts afresh, with fresh managers.
    ASSERT_NO_FATAL_FAILURE(saveOnTimer());
    const std::string saved = "SELECT path FROM save_records WHERE path LIKE '%skillPoints%'";
    ASSERT_TRUE(exchangeUntil([&] { return !column(saved).empty(); })) << allLog();
    player.reset();
    resetClient();
    SkillPointManager::reset();
    managers::EventManager::reset();
    SkillPointManager::init();
    m_Services->dialogs.clear();
    player = startClient();
    ASSERT_TRUE(player && player->m_PlayerDataLoaded);
    // The record came back from the server, before any evaluation.
    const auto record = player->getSkillPointProgress(101);
    ASSERT_TRUE(record);
    EXPECT_EQ(record->getState(), SkillPointManager::kStatusComplete);
    loadComplete();
    EXPECT_TRUE(SkillPointManager::isComplete(101));
    EXPECT_EQ(m_Services->dialogs, (std::vector<int32_t>{101}));
    EXPECT_EQ(column(query).size(), 1u);
}

} // namespace

#endif

#pragma once

#include "game/PlayerServices.h"

#include <string>
#include <vector>

namespace vex::test {

// Records the player model's calls to its neighbours, in order, as
// "name arg..." lines; answers come from public members a test sets.
// Each topic of the player keeps its overrides between its own markers.
class FakePlayerServices : public game::PlayerServices {
public:
    std::vector<std::string> m_Calls;

    // ---- core ----
    // Answers: the tutorial (any id), the playfield's tile for m_PlayfieldTileLuid,
    // the daily reward; the gift callback waits in m_GiftCallback.
    std::shared_ptr<const TutorialInfo> m_Tutorial;
    int32_t m_PlayfieldTileLuid = -1;
    std::shared_ptr<engine::Tile> m_PlayfieldTile;
    rt::ObjectPtr m_DailyBonusReward;
    GiftListCallback m_GiftCallback;

    void migrateHudBindings(game::Player&, game::Player&) override {
        m_Calls.push_back("migrateHudBindings");
    }
    void registerLootHandler(game::Player&) override { m_Calls.push_back("registerLootHandler"); }
    void unregisterUnclaimedRewardHandler(int32_t handlerId) override {
        m_Calls.push_back("unregisterUnclaimedRewardHandler " + std::to_string(handlerId));
    }
    void loadBattleLog() override { m_Calls.push_back("loadBattleLog"); }
    void getGiftsToClaim(double playerId, GiftListCallback callback) override {
        m_Calls.push_back("getGiftsToClaim " + std::to_string(static_cast<int64_t>(playerId)));
        m_GiftCallback = std::move(callback);
    }
    std::shared_ptr<const TutorialInfo> getTutorial(int32_t tutorialId) override {
        m_Calls.push_back("getTutorial " + std::to_string(tutorialId));
        return m_Tutorial;
    }
    std::shared_ptr<engine::Tile> getPlayfieldTileByLuid(int32_t luid) override {
        m_Calls.push_back("getPlayfieldTileByLuid " + std::to_string(luid));
        return luid == m_PlayfieldTileLuid ? m_PlayfieldTile : nullptr;
    }
    void startLevelMusic(int32_t region) override {
        m_Calls.push_back("startLevelMusic " + std::to_string(region));
    }
    rt::ObjectPtr getDailyBonusReward(int32_t lastDailyBonusGiven, int32_t totalDailyBonusGiven) override {
        m_Calls.push_back("getDailyBonusReward " + std::to_string(lastDailyBonusGiven) + " " +
                          std::to_string(totalDailyBonusGiven));
        return m_DailyBonusReward;
    }
    void setDailyBonusGift(const rt::ObjectPtr& reward) override {
        m_Calls.push_back(std::string("setDailyBonusGift ") + (reward ? "reward" : "null"));
    }
    // ---- end core ----

    // ---- server ----
    // ---- end server ----

    // ---- load ----
    // ---- end load ----

    // ---- vars ----
    // ---- end vars ----

    // ---- buildings ----
    // ---- end buildings ----

    // ---- stats ----
    // ---- end stats ----

    // ---- pets ----
    // ---- end pets ----
};

} // namespace vex::test

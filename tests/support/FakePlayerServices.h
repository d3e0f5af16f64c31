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
    // ---- end core ----

    // ---- server ----
    // ---- end server ----

    // ---- load ----
    // ---- end load ----

    // ---- vars ----
    std::vector<int32_t> m_CompleteTutorials;
    int32_t m_PvpUnlockLevel = 1000;
    bool m_GameExists = false;
    int32_t m_CampaignBattleFuelCost = -1;
    bool m_StoreItemsAtEveryLevel = false;
    int32_t m_ChallengeFuelMax = 0;
    int32_t m_ChallengeFuelRegenPeriodMinutes = 0;
    int32_t m_FirstCosmicForgeCapacity = 0;

    bool tutorialComplete(int32_t tutorialId) override {
        for (int32_t complete : m_CompleteTutorials) {
            if (complete == tutorialId)
                return true;
        }
        return false;
    }
    void showTutorialDialog(int32_t dialogId) override {
        m_Calls.push_back("showTutorialDialog " + std::to_string(dialogId));
    }
    void setTutorialDialogViewed(int32_t dialogId) override {
        m_Calls.push_back("setTutorialDialogViewed " + std::to_string(dialogId));
    }
    bool canPvpAtLevel(int32_t level) override { return level >= m_PvpUnlockLevel; }
    bool gameExists() override { return m_GameExists; }
    int32_t campaignBattleFuelCost() override { return m_CampaignBattleFuelCost; }
    void showPlayerLevelUpSplash() override { m_Calls.push_back("showPlayerLevelUpSplash"); }
    void levelUpDialog() override { m_Calls.push_back("levelUpDialog"); }
    bool hasStoreItemsAtLevel(int32_t) override { return m_StoreItemsAtEveryLevel; }
    int32_t challengeFuelMax() override { return m_ChallengeFuelMax; }
    int32_t challengeFuelRegenPeriodMinutes() override { return m_ChallengeFuelRegenPeriodMinutes; }
    int32_t firstCosmicForgeCapacity() override { return m_FirstCosmicForgeCapacity; }
    // ---- end vars ----

    // ---- buildings ----
    // ---- end buildings ----

    // ---- stats ----
    // Store items: (id, item).
    std::vector<std::pair<int32_t, rt::ObjectPtr>> m_StoreItems;
    int32_t m_UnlockedAndUnseenStoreItems = 0;
    rt::ObjectPtr getStoreItemById(int32_t storeItemId) override {
        m_Calls.push_back("getStoreItemById " + std::to_string(storeItemId));
        for (const auto& [id, item] : m_StoreItems) {
            if (id == storeItemId)
                return item;
        }
        return nullptr;
    }
    int32_t getMainStoreItemsUnlockedAndUnseenCount() override {
        m_Calls.push_back("getMainStoreItemsUnlockedAndUnseenCount");
        return m_UnlockedAndUnseenStoreItems;
    }
    // ---- end stats ----

    // ---- pets ----
    // ---- end pets ----
};

} // namespace vex::test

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
    // Loot ids that exist for giveLoot.
    std::vector<int32_t> m_KnownLootIds;
    bool giveLoot(int32_t lootId, int32_t count, std::string_view reason) override {
        m_Calls.push_back("giveLoot " + std::to_string(lootId) + " " + std::to_string(count) + " " +
                          std::string(reason));
        for (int32_t known : m_KnownLootIds) {
            if (known == lootId)
                return true;
        }
        return false;
    }
    void debugCompleteTutorial() override { m_Calls.emplace_back("debugCompleteTutorial"); }
    void loadLevel(int32_t levelId) override { m_Calls.push_back("loadLevel " + std::to_string(levelId)); }
    void infoDialog(std::string_view title, std::string_view text) override {
        m_Calls.push_back("infoDialog " + std::string(title) + "|" + std::string(text));
    }
    void errorDialog(std::string_view text, bool fatal) override {
        m_Calls.push_back("errorDialog " + std::string(text) + (fatal ? " fatal" : ""));
    }
    void invalidateCachedAllianceMessages() override {
        m_Calls.emplace_back("invalidateCachedAllianceMessages");
    }
    void updateMainHudDisplay() override { m_Calls.emplace_back("updateMainHudDisplay"); }
    void populateGiftsFromLoad(const rt::ArrayPtr& gifts) override {
        m_Calls.push_back("populateGiftsFromLoad " + std::string(gifts ? "list" : "null"));
    }
    void setVipPromotionUnderway(bool underway) override {
        m_Calls.push_back(std::string("setVipPromotionUnderway ") + (underway ? "true" : "false"));
    }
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
    // ---- end stats ----

    // ---- pets ----
    bool m_OnHomePlayfield = false;
    bool m_CurLevelOwnerIsPlayer = true;
    double m_PlayfieldX = 0;
    double m_PlayfieldY = 0;
    bool addPetToHomePlayfield(const std::shared_ptr<engine::Pet>&, double x, double y) override {
        // Whole coordinates in the line; the exact ones kept beside it.
        m_Calls.push_back("addPetToHomePlayfield " + std::to_string(static_cast<long long>(x)) + " " +
                          std::to_string(static_cast<long long>(y)));
        m_PlayfieldX = x;
        m_PlayfieldY = y;
        return m_OnHomePlayfield;
    }
    void findHomesForWaywardPets() override { m_Calls.push_back("findHomesForWaywardPets"); }
    void cancelAppointmentsUsingPet(int32_t petIndex) override {
        m_Calls.push_back("cancelAppointmentsUsingPet " + std::to_string(petIndex));
    }
    bool isCurLevelOwner(const game::Player&) override { return m_CurLevelOwnerIsPlayer; }
    void giveEvoRune(int32_t elementId, int32_t rarityId, int32_t count, std::string_view reason) override {
        m_Calls.push_back("giveEvoRune " + std::to_string(elementId) + " " + std::to_string(rarityId) + " " +
                          std::to_string(count) + " " + std::string(reason));
    }
    // ---- end pets ----
};

} // namespace vex::test

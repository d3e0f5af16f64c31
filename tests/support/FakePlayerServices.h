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
    void findHomesForWaywardPets() override { m_Calls.emplace_back("findHomesForWaywardPets"); }
    void debugCompleteTutorial() override { m_Calls.emplace_back("debugCompleteTutorial"); }
    void loadLevel(int32_t levelId) override { m_Calls.push_back("loadLevel " + std::to_string(levelId)); }
    void infoDialog(std::string_view title, std::string_view text) override {
        m_Calls.push_back("infoDialog " + std::string(title) + "|" + std::string(text));
    }
    void errorDialog(std::string_view text, bool fatal) override {
        m_Calls.push_back("errorDialog " + std::string(text) + (fatal ? " fatal" : ""));
    }
    void invalidateCachedAllianceMessages() override { m_Calls.emplace_back("invalidateCachedAllianceMessages"); }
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
    // ---- end vars ----

    // ---- buildings ----
    // ---- end buildings ----

    // ---- stats ----
    // ---- end stats ----

    // ---- pets ----
    // ---- end pets ----
};

} // namespace vex::test

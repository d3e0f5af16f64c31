#pragma once

#include "engine/Tile.h"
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
    bool m_ShowTotalControlButton = false;
    bool m_StoreInited = false;
    int32_t m_CurrentLevelId = -1;
    // What cancelAppointment answers.
    int32_t m_CancelAppointmentResult = 0;
    void startTipsListening(game::Player&) override { m_Calls.emplace_back("startTipsListening"); }
    bool showTotalControlButton() override { return m_ShowTotalControlButton; }
    bool storeInited() override { return m_StoreInited; }
    int32_t currentLevelId() override { return m_CurrentLevelId; }
    void loadLevel(int32_t levelId) override { m_Calls.push_back("loadLevel " + std::to_string(levelId)); }
    void selectFirstPetDialog() override { m_Calls.emplace_back("selectFirstPetDialog"); }
    int32_t cancelAppointment(engine::Tile& building, int32_t type, int32_t slot) override {
        m_Calls.push_back("cancelAppointment " + std::to_string(building.luid()) + " " + std::to_string(type) +
                          " " + std::to_string(slot));
        return m_CancelAppointmentResult;
    }
    void addRewardGiftToList(const std::string& uniqueId, int32_t giftSource,
                             const std::shared_ptr<engine::RewardTag>&, const std::string& giverName,
                             int64_t sortKey) override {
        m_Calls.push_back("addRewardGiftToList " + uniqueId + " " + std::to_string(giftSource) + " " + giverName +
                          " " + std::to_string(sortKey));
    }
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

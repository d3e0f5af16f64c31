/*
 * Answers the event hub's questions about promotions, tutorials, skill points and alliances from
 * flags and id sets that a test fills in. The id questions share the private record helper, which
 * logs the question and then looks the id up in the set passed to it. Handing out the store
 * dispatcher is the one call that leaves no line.
 */
#pragma once

// The event hub's neighbours as the test sets them: every question is
// recorded ("tutorialComplete 4") and answered from the fields.

#include "gpu2d/events/EventDispatcher.h"
#include "managers/events/EventServices.h"

#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace vex::test {

class FakeEventServices : public managers::EventServices {
public:
    bool getVipPromotionUnderway() override {
        m_Calls.emplace_back("getVipPromotionUnderway");
        return m_VipPromotionUnderway;
    }
    std::shared_ptr<gpu2d::events::EventDispatcher> storeDispatcher() override { return m_Store; }
    bool tutorialComplete(int32_t id) override { return record("tutorialComplete", id, m_CompleteTutorials); }
    // Looks only in m_CompleteSkillPoints: an id put in m_CollectedSkillPoints alone answers false
    // here.
    bool isCompleteOrCollected(int32_t id) override {
        return record("isCompleteOrCollected", id, m_CompleteSkillPoints);
    }
    bool isCollected(int32_t id) override { return record("isCollected", id, m_CollectedSkillPoints); }
    // Turns yes or no into a number: with 7 in m_SeenSkillPoints, hasBeenSeen(7) logs "hasBeenSeen
    // 7" and answers 2; an id outside the set answers 0.
    int32_t hasBeenSeen(int32_t id) override { return record("hasBeenSeen", id, m_SeenSkillPoints) ? 2 : 0; }
    bool isInAlliance() override {
        m_Calls.emplace_back("isInAlliance");
        return m_InAlliance;
    }

    std::shared_ptr<gpu2d::events::EventDispatcher> m_Store =
        std::make_shared<gpu2d::events::EventDispatcher>();
    bool m_VipPromotionUnderway = false;
    bool m_InAlliance = false;
    std::set<int32_t> m_CompleteTutorials;
    std::set<int32_t> m_CompleteSkillPoints;
    std::set<int32_t> m_CollectedSkillPoints;
    std::set<int32_t> m_SeenSkillPoints;
    std::vector<std::string> m_Calls;

private:
    bool record(const char* what, int32_t id, const std::set<int32_t>& yes) {
        // Logged before the lookup, so questions answered no are on record too.
        m_Calls.push_back(std::string(what) + " " + std::to_string(id));
        return yes.count(id) != 0;
    }
};

} // namespace vex::test

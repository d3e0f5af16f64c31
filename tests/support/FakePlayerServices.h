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
    // ---- end vars ----

    // ---- buildings ----
    // ---- end buildings ----

    // ---- stats ----
    bool m_TutorialComplete = true;
    // Store items: (id, item).
    std::vector<std::pair<int32_t, rt::ObjectPtr>> m_StoreItems;
    int32_t m_UnlockedAndUnseenStoreItems = 0;
    bool tutorialComplete(int32_t tutorialId) override {
        m_Calls.push_back("tutorialComplete " + std::to_string(tutorialId));
        return m_TutorialComplete;
    }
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

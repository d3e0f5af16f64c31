#pragma once

#include "engine/TalismanRecipeTag.h"
#include "engine/vo/CostVO.h"
#include "managers/EconomyServices.h"

#include <memory>
#include <string>
#include <vector>

namespace vex::test {

// Records what the economy asks of its neighbours and answers from fields
// the test sets. The player is the one the test hands in (the player
// model's own view in the game tests); the store is the default's unless
// `storeAnswer` overrides hasCosts.
class FakeEconomyServices : public managers::EconomyServices {
public:
    std::shared_ptr<managers::EconomyPlayer> player;
    bool game = false;
    int32_t mode = 15;
    int32_t level = 1;
    bool inChallenge = false;
    // -1: the default check; 0 or 1: the answer.
    int32_t storeAnswer = -1;
    // Star-gem price parameters of timeToCost.
    double speedUpBase = 2;
    double speedUpExponent = 1;
    std::vector<std::string> calls;
    std::vector<std::string> payments;

    std::shared_ptr<managers::EconomyPlayer> mainPlayer() override { return player; }
    bool hasGame() override { return game; }
    int32_t gameMode() override { return mode; }
    int32_t getCurLevel() override { return level; }
    bool hasCosts(const CostList& costs) override {
        calls.push_back("hasCosts " + describe(costs));
        return storeAnswer < 0 ? EconomyServices::hasCosts(costs) : storeAnswer == 1;
    }
    void payCosts(const CostList& costs, std::string_view source) override {
        payments.push_back(describe(costs) + " " + std::string(source));
        EconomyServices::payCosts(costs, source);
    }
    CostPtr timeToCost(int32_t seconds) override {
        return starGemCostForSeconds(seconds, speedUpBase, speedUpExponent);
    }
    void updateMainHudBars() override { calls.push_back("updateMainHudBars"); }
    void updateMainHudDisplay() override { calls.push_back("updateMainHudDisplay"); }
    void talismanRecipeDialog(const std::shared_ptr<engine::TalismanRecipeTag>& recipe) override {
        calls.push_back("talismanRecipeDialog " + std::to_string(recipe ? recipe->id : -1));
    }
    void talismanDialog(const std::shared_ptr<game::tracked::TalismanDataVO>&) override {
        calls.push_back("talismanDialog");
    }
    void showTutorialDialog(int32_t id) override { calls.push_back("showTutorialDialog " + std::to_string(id)); }
    void setTutorialDialogViewed(int32_t id) override {
        calls.push_back("setTutorialDialogViewed " + std::to_string(id));
    }
    bool isInAllianceChallenge() override { return inChallenge; }

    // "[type:value,...]".
    static std::string describe(const CostList& costs) {
        std::string text = "[";
        for (size_t i = 0; i < costs.size(); ++i) {
            if (i > 0)
                text += ",";
            text += costs[i] ? std::to_string(costs[i]->m_Type) + ":" +
                                   std::to_string(static_cast<int64_t>(costs[i]->value()))
                             : std::string("null");
        }
        return text + "]";
    }
};

} // namespace vex::test

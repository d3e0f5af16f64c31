#pragma once

#include "engine/TalismanRecipeTag.h"
#include "engine/Tile.h"
#include "engine/vo/CostVO.h"
#include "managers/EconomyServices.h"

#include <map>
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

    // ---- home world: a playfield that records its calls ----
    bool playfield = false;
    bool lunarCollect = true;
    // Tiles by luid, and the booster of a tile's island by the tile's luid.
    std::map<int32_t, std::shared_ptr<engine::Tile>> tilesByLuid;
    std::map<int32_t, std::shared_ptr<engine::Tile>> boosters;
    std::vector<std::string> playfieldCalls;

    bool hasPlayfield() override { return playfield; }
    std::shared_ptr<engine::Tile> getBuildingOnIsland(const std::shared_ptr<engine::Tile>& tile,
                                                      std::string_view) override {
        const auto found = tile ? boosters.find(tile->luid()) : boosters.end();
        return found == boosters.end() ? nullptr : found->second;
    }
    std::shared_ptr<engine::Tile> getTileByLuid(int32_t luid) override {
        const auto found = tilesByLuid.find(luid);
        return found == tilesByLuid.end() ? nullptr : found->second;
    }
    void unlockTiles(int32_t storeItemId) override {
        playfieldCalls.push_back("unlockTiles " + std::to_string(storeItemId));
    }
    void addTile(const std::shared_ptr<engine::Tile>& tile, int32_t layer) override {
        playfieldCalls.push_back("addTile " + std::to_string(tile->luid()) + " " + std::to_string(layer));
    }
    void setTileRegion(const std::shared_ptr<engine::Tile>& tile, int32_t region) override {
        playfieldCalls.push_back("setTileRegion " + std::to_string(tile->luid()) + " " + std::to_string(region));
    }
    void updateTilePosition(const std::shared_ptr<engine::Tile>& tile, int32_t layer) override {
        playfieldCalls.push_back("updateTilePosition " + std::to_string(tile->luid()) + " " + std::to_string(layer));
    }
    void queueSort(const rt::Value& options) override { 
        playfieldCalls.push_back("queueSort " + options.get("includeBackground").toString() + " " +
                                 options.get("rebuildSortGrid").toString());
    }
    void setDisplayListDirty() override { playfieldCalls.push_back("setDisplayListDirty"); }
    bool showLunarCollect() override { return lunarCollect; }
    void collectLunarAnimation(int32_t amount, const std::shared_ptr<engine::Tile>&) override {
        calls.push_back("collectLunarAnimation " + std::to_string(amount));
    }
    void collectDustAnimation(int32_t amount, const std::shared_ptr<engine::Tile>&) override {
        calls.push_back("collectDustAnimation " + std::to_string(amount));
    }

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

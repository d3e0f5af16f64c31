#pragma once

#include "engine/creatures/TalismanRecipeTag.h"
#include "engine/defs/vo/CostVO.h"
#include "engine/tiles/Tile.h"
#include "managers/buildings/EconomyServices.h"

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <optional>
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
        screens.push_back("collectLunarAnimation " + std::to_string(amount));
    }
    void collectDustAnimation(int32_t amount, const std::shared_ptr<engine::Tile>&) override {
        screens.push_back("collectDustAnimation " + std::to_string(amount));
    }
    bool startTileSelect(TileValidate validate, TileChosen complete, std::function<void()> cancel,
                         TileChosen invalid, int32_t layer, const rt::Value&) override {
        screens.push_back("startTileSelect " + std::to_string(layer));
        selectValidate = std::move(validate);
        selectComplete = std::move(complete);
        selectCancel = std::move(cancel);
        selectInvalid = std::move(invalid);
        return true;
    }
    // Plays the running selection: every tile validated, then a tap on
    // `tapped` (through complete or invalid as validation says), or a cancel
    // when it is null. The validation codes of the tiles.
    std::vector<int32_t> playTileSelect(const std::vector<std::shared_ptr<engine::Tile>>& tiles,
                                        const std::shared_ptr<engine::Tile>& tapped) {
        std::vector<int32_t> codes;
        for (const auto& tile : tiles)
            codes.push_back(selectValidate ? selectValidate(tile) : 1);
        if (!tapped) {
            if (selectCancel)
                selectCancel();
        } else if (selectValidate && selectValidate(tapped) == 0) {
            if (selectComplete)
                selectComplete(tapped);
        } else if (selectInvalid) {
            selectInvalid(tapped);
        }
        return codes;
    }
    void targetTile(const std::shared_ptr<engine::Tile>& tile) override {
        screens.push_back("targetTile " + std::to_string(tile ? tile->luid() : -1));
    }
    void clearTargetTile() override { screens.push_back("clearTargetTile"); }
    void infoDialog(const std::string& title, const std::string& text) override {
        screens.push_back("infoDialog " + title + " " + text);
    }
    void setPlayerNameDialog() override { screens.push_back("setPlayerNameDialog"); }
    void newEggDialog(const std::shared_ptr<managers::vo::EggDataVO>&, std::string_view source,
                      std::function<void()> done, const std::shared_ptr<engine::Tile>&) override {
        screens.push_back("newEggDialog " + std::string(source));
        lastDone = std::move(done);
    }
    void newPetDialog(const std::shared_ptr<engine::Pet>& pet, std::string_view source,
                      std::function<void()> done) override {
        screens.push_back("newPetDialog " + std::string(source) + (pet ? "" : " null"));
        lastPet = pet;
        lastDone = std::move(done);
    }
    void newCrystalDialog(const std::shared_ptr<game::tracked::CrystalDataVO>&) override {
        screens.push_back("newCrystalDialog");
    }
    void resultsDialogFusePets(const std::shared_ptr<engine::Pet>&, const rt::ObjectPtr&) override {
        screens.push_back("resultsDialogFusePets");
    }
    void playSoundById(int32_t id) override { screens.push_back("sound " + std::to_string(id)); }
    void playSound(std::string_view name) override { screens.push_back("sound " + std::string(name)); }
    std::string playerName() override { return name; }
    std::optional<double> storeEggPrice(int32_t rarityId, int32_t) override {
        const auto found = eggPrices.find(rarityId);
        return found == eggPrices.end() ? std::nullopt : std::optional<double>(found->second);
    }
    void resetEggsOfRarity(int32_t rarityId) override {
        screens.push_back("resetEggsOfRarity " + std::to_string(rarityId));
    }
    bool canAccessArena() override { return arenaOpen; }
    bool isTutorialDialogViewed(int32_t id) override {
        return std::find(calls.begin(), calls.end(), "setTutorialDialogViewed " + std::to_string(id)) != calls.end();
    }
    void insufficientFundsLunarDialog(std::function<void(int32_t)> retry, double amount) override {
        screens.push_back("insufficientFundsLunarDialog " + std::to_string(static_cast<int64_t>(amount)));
        lastRetry = std::move(retry);
    }
    void insufficientFundsDustDialog(std::function<void(int32_t)> retry, double amount) override {
        screens.push_back("insufficientFundsDustDialog " + std::to_string(static_cast<int64_t>(amount)));
        lastRetry = std::move(retry);
    }
    void insufficientFundsStargemsDialog(const std::string& text) override {
        screens.push_back("insufficientFundsStargemsDialog " + text);
    }
    bool isAnyTournamentActive() override { return tournamentActive; }

    std::vector<std::string> screens;
    std::string name = "Tester";
    bool arenaOpen = true;
    bool tournamentActive = false;
    std::map<int32_t, double> eggPrices;
    std::function<void()> lastDone;
    std::function<void(int32_t)> lastRetry;
    std::shared_ptr<engine::Pet> lastPet;
    TileValidate selectValidate;
    TileChosen selectComplete;
    std::function<void()> selectCancel;
    TileChosen selectInvalid;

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

// A building dialog that records what a confirmation tells it.
class FakeEconomyDialog : public managers::EconomyDialog {
public:
    std::vector<std::string> events;
    void close() override { events.push_back("close"); }
    void updateDisplay() override { events.push_back("updateDisplay"); }
    void onCraftStarted(int32_t slot, int32_t lootId, int32_t answer) override {
        events.push_back("onCraftStarted " + std::to_string(slot) + " " + std::to_string(lootId) + " " +
                         std::to_string(answer));
    }
    void onSpeedUpCraftingItem(int32_t slot) override { events.push_back("onSpeedUpCraftingItem " + std::to_string(slot)); }
    void onCancelCraftingItem(int32_t index) override { events.push_back("onCancelCraftingItem " + std::to_string(index)); }
    void updatePetList() override { events.push_back("updatePetList"); }
};

} // namespace vex::test

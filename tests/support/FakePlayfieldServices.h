#pragma once

#include "engine/IsoVec.h"
#include "engine/PlayfieldServices.h"
#include "engine/Tile.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace vex::test {

// Records what the playfield asks of its neighbours and answers from fields
// the test sets. Level files are handed over by the test with deliver().
class FakePlayfieldServices : public engine::PlayfieldServices {
public:
    int32_t mode = 15;
    int32_t frame = 0;
    bool home = false;
    double player = -1;
    std::shared_ptr<engine::IsoVec> planetPos = std::make_shared<engine::IsoVec>();
    std::vector<std::string> calls;
    std::vector<std::string> requests;
    std::vector<int32_t> cancelled;
    std::vector<std::string> failures;
    std::map<int32_t, LevelBytesCallback> pending;
    int32_t nextKey = 1;
    // Build table of the home world: luid -> tile.
    std::map<int32_t, std::shared_ptr<engine::Tile>> buildTable;
    std::vector<int32_t> buildTableLuids;
    std::vector<int32_t> ownedExpansions;

    int32_t gameMode() override { return mode; }
    int32_t getFrameNum() override { return frame; }
    bool onHomeWorld() override { return home; }
    double playerId() override { return player; }
    std::shared_ptr<engine::IsoVec> playerPlanetPos() override { return planetPos; }
    int32_t loadLevelFile(const std::string& name, LevelBytesCallback onLoaded) override {
        requests.push_back(name);
        pending[nextKey] = std::move(onLoaded);
        return nextKey++;
    }
    void cancelLevelFile(int32_t key) override { cancelled.push_back(key); }
    void onLevelLoadFailed(std::string_view fileName, std::string_view reason) override {
        failures.push_back(std::string(fileName) + ": " + std::string(reason));
    }
    // Answers the request of that key (the newest when 0).
    void deliver(const std::shared_ptr<rt::ByteArray>& bytes, int32_t key = 0) {
        if (key == 0)
            key = pending.rbegin()->first;
        auto callback = pending[key];
        callback(bytes);
    }
    std::shared_ptr<engine::Tile> getTileFromBuildTable(int32_t luid) override {
        auto found = buildTable.find(luid);
        return found == buildTable.end() ? nullptr : found->second;
    }
    std::shared_ptr<engine::Tile> newBuildTableTile(const std::shared_ptr<engine::TileTag>& tag, int32_t luid,
                                                    const engine::IsoVec& pos) override {
        auto tile = std::make_shared<engine::Tile>();
        tile->setTag(tag);
        tile->setLuid(luid);
        tile->pos.copy(pos);
        buildTable[luid] = tile;
        return tile;
    }
    void setBuildTableTileLuids(const std::vector<int32_t>& luids) override { buildTableLuids = luids; }
    bool hasHomeworldExpansion(int32_t storeItemId) override {
        for (int32_t owned : ownedExpansions)
            if (owned == storeItemId)
                return true;
        return false;
    }
    void updateBackgroundScrolling() override { calls.push_back("updateBackgroundScrolling"); }
    void setPlayerPlanetPos(double x, double y, double z) override { planetPos->setFromScalars(x, y, z); }
    void lightsOut(std::string_view, double alpha, double) override {
        calls.push_back("lightsOut " + std::to_string(alpha));
    }
    void lightsIn(double) override { calls.push_back("lightsIn"); }
    void dispatchZoomEvent(std::string_view type) override { calls.push_back(std::string(type)); }
    void dispatchActiveRegionChange() override { calls.push_back("EVENT_ACTIVE_REGION_CHANGE"); }
    void visitRegion(int32_t level, int32_t region) override {
        calls.push_back("visitRegion " + std::to_string(level) + " " + std::to_string(region));
    }
};

} // namespace vex::test

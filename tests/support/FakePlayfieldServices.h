/*
 * Lets a playfield run in a test without real files, models, sound or input. Answers come from
 * plain fields, and what the playfield asks for is noted in several separate logs. Level loading
 * is split in two: loadLevelFile stores the callback under a key, and deliver() later runs it with
 * bytes chosen by the test. Some calls feed later answers, as with saved object states, build
 * table tiles and the planet position.
 */
#pragma once

#include "engine/iso/IsoVec.h"
#include "engine/objects/GameObj.h"
#include "engine/objects/Model.h"
#include "engine/playfield/PlayfieldServices.h"
#include "engine/tiles/Tile.h"

#include <cmath>
#include <limits>
#include <set>
#include <utility>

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
    int32_t planetRegion = -1;
    int32_t planetRot = -1;
    // Kept apart from requests, failures and tileCalls. Order can be checked within one of these
    // lists, but not between them.
    std::vector<std::string> calls;
    std::vector<std::string> requests;
    std::vector<int32_t> cancelled;
    std::vector<std::string> failures;
    std::map<int32_t, LevelBytesCallback> pending;
    // Starts at 1 because deliver() reads key 0 as "the newest".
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
    int32_t playerPlanetRegion() override { return planetRegion; }
    void setPlayerPlanetRegion(int32_t region) override { planetRegion = region; }
    void setPlayerPlanetRot(int32_t rot) override { planetRot = rot; }
    // The first request gets key 1 and the next key 2; the value returned is the one the callback
    // was stored under, before the increment. Nothing is delivered here, so the playfield has to
    // cope with waiting.
    int32_t loadLevelFile(const std::string& name, LevelBytesCallback onLoaded) override {
        requests.push_back(name);
        pending[nextKey] = std::move(onLoaded);
        return nextKey++;
    }
    // The callback stays in pending, so a test can still deliver to a cancelled request and see
    // how a late answer is handled.
    void cancelLevelFile(int32_t key) override { cancelled.push_back(key); }
    void onLevelLoadFailed(std::string_view fileName, std::string_view reason) override {
        failures.push_back(std::string(fileName) + ": " + std::string(reason));
    }
    // Answers the request of that key (the newest when 0).
    void deliver(const std::shared_ptr<rt::ByteArray>& bytes, int32_t key = 0) {
        // Keys only rise and the map is sorted, so its last entry is the newest request. At least
        // one request must have been made. Entries stay after delivery, so key 0 keeps meaning the
        // last file asked for, even if it was already answered.
        if (key == 0)
            key = pending.rbegin()->first;
        // Works on a copy, so the callback may itself start another load, which adds to pending
        // while it runs.
        auto callback = pending[key];
        callback(bytes);
    }
    std::shared_ptr<engine::Tile> getTileFromBuildTable(int32_t luid) override {
        auto found = buildTable.find(luid);
        return found == buildTable.end() ? nullptr : found->second;
    }
    // The tile is also stored, so getTileFromBuildTable finds it from now on. A tile already held
    // under that luid is replaced in the table. The position is copied into the tile and does not
    // follow later changes to pos.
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
    void checkForNoPets() override { calls.push_back("checkForNoPets"); }
    // Changes the shared object in place, so whoever holds the pointer from playerPlanetPos() sees
    // the new position as well.
    void setPlayerPlanetPos(double x, double y, double z) override { planetPos->setFromScalars(x, y, z); }
    // Only alpha is logged, with the six decimals of std::to_string: 0.5 gives "lightsOut
    // 0.500000".
    void lightsOut(std::string_view, double alpha, double) override {
        calls.push_back("lightsOut " + std::to_string(alpha));
    }
    void lightsIn(double) override { calls.push_back("lightsIn"); }
    void dispatchZoomEvent(std::string_view type) override { calls.push_back(std::string(type)); }
    void dispatchActiveRegionChange() override { calls.push_back("EVENT_ACTIVE_REGION_CHANGE"); }
    void visitRegion(int32_t level, int32_t region) override {
        calls.push_back("visitRegion " + std::to_string(level) + " " + std::to_string(region));
    }

    // ---- tiles ----
    // A manual clock in milliseconds (NaN: the process clock).
    double clockMs = std::numeric_limits<double>::quiet_NaN();
    int32_t curLevel = -1;
    // Models handed out, with the file each was asked for; null answers when false.
    bool giveModels = true;
    std::vector<std::pair<std::string, std::shared_ptr<engine::Model>>> models;
    // (luid, level) pairs with a saved object state; the states saved.
    std::set<std::pair<int32_t, int32_t>> savedStates;
    std::vector<std::string> tileCalls;
    std::vector<const void*> inputOwners;

    // NaN equals nothing, not even itself, hence std::isnan instead of a comparison. The qualified
    // call reaches the base class; a plain getTime() would call this override again without end.
    double getTime() override { return std::isnan(clockMs) ? engine::PlayfieldServices::getTime() : clockMs; }
    int32_t getCurLevel() override { return curLevel; }
    // The request is recorded even when the answer is null, so a test can count the attempts while
    // models are withheld.
    std::shared_ptr<engine::Model> getModel(const std::string& url, const std::string&, const rt::Value&) override {
        auto model = giveModels ? engine::Model::create() : nullptr;
        models.emplace_back(url, model);
        return model;
    }
    // The model handed out last for a file.
    std::shared_ptr<engine::Model> modelOf(std::string_view url) const {
        // Walks backwards because a file can be asked for several times. Null means either that
        // the file was never requested or that its last request was answered with null.
        for (auto it = models.rbegin(); it != models.rend(); ++it)
            if (it->first == url)
                return it->second;
        return nullptr;
    }
    bool hasGameObjStateData(int32_t luid, int32_t level) override { return savedStates.count({luid, level}) > 0; }
    // Files the state under curLevel, so set that before the save. From then on
    // hasGameObjStateData answers true for this luid and level. Saving twice keeps one pair in the
    // set but adds two lines to tileCalls.
    void saveGameObjState(const engine::GameObj& obj) override {
        savedStates.insert({obj.luid(), curLevel});
        tileCalls.push_back("saveGameObjState " + std::to_string(obj.luid()) + " " + std::to_string(obj.state));
    }
    void dispatchPlayerEvent(std::string_view type, const rt::Value&) override { tileCalls.emplace_back(type); }
    void markSystemMemory(std::string_view label) override { tileCalls.push_back("mark " + std::string(label)); }
    void playSound(std::string_view name) override { tileCalls.push_back("sound " + std::string(name)); }
    void updateBuildingInfo(const std::shared_ptr<engine::Tile>&) override { tileCalls.emplace_back("updateBuildingInfo"); }
    void handleBuildingClick(const std::shared_ptr<engine::Tile>&) override { tileCalls.emplace_back("handleBuildingClick"); }
    void registerTileInteraction(const std::shared_ptr<engine::Tile>&, std::string_view kind) override {
        tileCalls.push_back("interaction " + std::string(kind));
    }
    bool conditionsMet = false;
    bool checkConditionsComplete(const rt::Value&) override { return conditionsMet; }
    // The handler itself is dropped, so a test cannot send input through it. The owner is kept
    // only as an address to compare.
    void registerOwnedInputHandler(InputHandler, std::string_view name, int32_t, const void* owner) override {
        tileCalls.push_back("registerHandler " + std::string(name));
        inputOwners.push_back(owner);
    }
    // Leaves inputOwners as it is, so that list shows who has registered, not who is still
    // registered.
    void removeInputHandler(const void*) override { tileCalls.emplace_back("removeHandler"); }
};

} // namespace vex::test

// The bundled home level's economy: one building of every type, each on an
// unlocked island of its own region without overlapping another, the
// habitats' island keeping its walking ground free; the lessons the economy
// shows exist with English texts and reach the game's tutorial dialogs.

#include "game/session/GameServices.h"
#include "game/session/PlayfieldBindings.h"
#include "support/TestData.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace {

// Climbs two levels from the test data folder into content; lexically_normal folds the ".." parts
// as text without touching the disk. A file that cannot be opened leaves nothing to parse, so
// parse throws and the test fails.
nlohmann::json homeContentJson(const std::string& relative) {
    std::ifstream file((vex::test::testDataFolder() / ".." / ".." / "content" / relative).lexically_normal());
    return nlohmann::json::parse(file);
}

// Cells (col - width, col] x (row - height, row], as the playfield places them.
struct HomeContentRect {
    // Both corners are inclusive cells, which is why the comparisons below use <= and why a rect
    // of one cell has x0 == x1.
    int x0, y0, x1, y1;
    bool inside(const HomeContentRect& outer) const {
        return outer.x0 <= x0 && x1 <= outer.x1 && outer.y0 <= y0 && y1 <= outer.y1;
    }
    bool overlaps(const HomeContentRect& other) const {
        // Sharing a single cell is an overlap, lying side by side is not: columns 1 to 3 and 4 to
        // 6 fail on 4 <= 3.
        return x0 <= other.x1 && other.x0 <= x1 && y0 <= other.y1 && other.y0 <= y1;
    }
};

// Column and row name the far corner, so the rect grows towards smaller values: 16 x 16 at (0, 28)
// covers x -15 to 0 and y 13 to 28.
HomeContentRect homeContentRect(int col, int row, int width, int height) {
    return {col - width + 1, row - height + 1, col, row};
}

TEST(HomeWorldContent, EveryBuildingTypeStandsOnAnUnlockedIslandOfTheHomeLevel) {
    const nlohmann::json tiles = homeContentJson("data/tiles.json");
    std::map<int, nlohmann::json> tileTags;
    for (const nlohmann::json& tag : tiles["TileTag.allTags"]["items"])
        tileTags[tag["id"].get<int>()] = tag;
    std::map<int, std::string> buildingTypes;
    for (const nlohmann::json& building : tiles["BuildingManager.allTags"]["items"])
        buildingTypes[building["id"].get<int>()] = building["type"].get<std::string>();

    struct Island {
        HomeContentRect rect;
        std::set<std::string> types;
    };
    std::vector<Island> islands;
    std::vector<std::pair<std::string, HomeContentRect>> buildings;
    const nlohmann::json level = homeContentJson("levels/home_world.json");
    for (const nlohmann::json& tile : level["tiles"]) {
        // Uses at() so that a level tile whose id has no definition throws and fails the test
        // instead of passing as an empty tag.
        const nlohmann::json& tag = tileTags.at(tile["id"].get<int>());
        const int col = tile["col"].get<int>(), row = tile["row"].get<int>();
        const HomeContentRect rect = homeContentRect(col, row, tag.value("xTiles", 1), tag.value("yTiles", 1));
        const bool locked = tile.contains("gameData") && tile["gameData"].contains("storeItemId");
        // Only pieces at least 8 cells wide, in region 0 and without a storeItemId are collected
        // as islands; a tile with no region entry counts as region 0.
        if (tag["itemType"] == 0 && tag.value("xTiles", 1) >= 8 && tile.value("region", 0) == 0 && !locked)
            islands.push_back({rect, {}});
        if (tag["itemType"] == 4)
            buildings.emplace_back(buildingTypes.at(tag["buildingID"].get<int>()), rect);
    }

    std::set<std::string> placedTypes;
    for (size_t i = 0; i < buildings.size(); ++i) {
        const auto& [type, rect] = buildings[i];
        placedTypes.insert(type);
        // Starting at i + 1 checks each pair once and never a building against itself.
        for (size_t j = i + 1; j < buildings.size(); ++j)
            EXPECT_FALSE(rect.overlaps(buildings[j].second)) << type << " and " << buildings[j].first;
        // A building is credited to an island only when its whole footprint lies on it. One that
        // straddles two islands still counts as placed but is missing from both sets, which the
        // comparisons below then show.
        for (Island& island : islands)
            if (rect.inside(island.rect))
                island.types.insert(type);
    }
    std::set<std::string> allTypes;
    for (const auto& [id, type] : buildingTypes)
        allTypes.insert(type);
    // Sets compare which types occur, not how often, so several habitats are fine while a type
    // that was never placed fails.
    EXPECT_EQ(placedTypes, allTypes);

    // The habitats' island and the new island of region 0 at (0, 28).
    const Island* habitats = nullptr;
    // Both pointers refer into the islands vector, so nothing may be added to it from here on.
    const Island* added = nullptr;
    for (const Island& island : islands) {
        if (island.types.contains("habitat"))
            habitats = &island;
        if (island.rect.x1 == 0 && island.rect.y1 == 28 && island.rect.x0 == -15 && island.rect.y0 == 13)
            added = &island;
    }
    // Stops the test when either island was not found, since both pointers are dereferenced next.
    ASSERT_TRUE(habitats && added);
    EXPECT_EQ(habitats->types,
              (std::set<std::string>{"habitat", "breeding", "incubation", "quantum lunar booster"}));
    EXPECT_EQ(added->types, (std::set<std::string>{"cryo", "crystallizer", "fusion", "laboratory", "cosmic forge",
                                                   "cosmic dust collector", "arena"}));
    // Inclusive corners again: x -12 to -2 and y -10 to 0, a free square of 11 x 11 cells.
    const HomeContentRect walkingGround{-12, -10, -2, 0};
    for (const auto& [type, rect] : buildings)
        if (rect.inside(habitats->rect))
            EXPECT_FALSE(rect.overlaps(walkingGround)) << type;
}

// A habitat's pets stand on the inner cells of its footprint (the border
// is never a position) and hop to a free neighbouring one: every habitat
// definition holds its first level's pets on cells of their own and leaves a
// lone pet a neighbour to hop to (a 3 x 3 footprint has one inner cell, so
// its pet never hopped and a second had nowhere to stand).
TEST(HomeWorldContent, EveryHabitatHasACellForEachPetOfItsFirstLevelAndRoomToHop) {
    const nlohmann::json tiles = homeContentJson("data/tiles.json");
    std::map<int, nlohmann::json> habitats;
    for (const nlohmann::json& building : tiles["BuildingManager.allTags"]["items"])
        if (building["type"] == "habitat")
            habitats[building["id"].get<int>()] = building;
    // Without any habitat the loop below would check nothing and pass; the count of checked tiles
    // at the end guards against habitats that no tile refers to.
    ASSERT_FALSE(habitats.empty());
    int checked = 0;
    for (const nlohmann::json& tag : tiles["TileTag.allTags"]["items"]) {
        if (!tag.contains("buildingID") || !habitats.contains(tag["buildingID"].get<int>()))
            continue;
        ++checked;
        // The border takes one cell on each side, so 5 x 4 leaves 3 x 2, six cells. The clamp
        // matters for 1 x 1: unclamped, -1 times -1 would count as one cell.
        const int columns = std::max(0, tag.value("xTiles", 1) - 2);
        const int rows = std::max(0, tag.value("yTiles", 1) - 2);
        const nlohmann::json& building = habitats.at(tag["buildingID"].get<int>());
        // Entry 0 is the first level; an empty upgrade list makes at() throw.
        const int capacity = building["upgrades"]["items"].at(0).value("m_Capacity", 0);
        EXPECT_GE(columns * rows, capacity) << tag["name"] << ": " << columns << " x " << rows << " cells";
        // A neighbour of a cell (one of the eight offsets) inside the inner grid.
        EXPECT_TRUE(columns >= 2 || rows >= 2) << tag["name"] << ": a lone pet has no cell to hop to";
    }
    EXPECT_GT(checked, 0);
}

TEST(HomeWorldContent, TheTutorialsTilesAreTheHomeLevelsHabitatIncubatorAndShip) {
    // The arrow finds the starting buildings by their luids in the home level.
    const nlohmann::json tiles = homeContentJson("data/tiles.json");
    std::map<int, std::string> buildingTypes;
    for (const nlohmann::json& building : tiles["BuildingManager.allTags"]["items"])
        buildingTypes[building["id"].get<int>()] = building["type"].get<std::string>();
    std::map<int, std::string> tileTypes;
    for (const nlohmann::json& tag : tiles["TileTag.allTags"]["items"])
        if (tag.contains("buildingID"))
            tileTypes[tag["id"].get<int>()] = buildingTypes[tag["buildingID"].get<int>()];
    std::map<int, std::string> byLuid;
    const nlohmann::json level = homeContentJson("levels/home_world.json");
    // Lookups with [] add a default entry for an unknown key, so a tile that is no building, or a
    // luid absent from the level, ends as a readable mismatch below and not as an exception.
    for (const nlohmann::json& tile : level["tiles"])
        byLuid[tile["luid"].get<int>()] = tileTypes[tile.value("id", 0)];
    const struct {
        int luid;
        const char* type;
    } starting[] = {{24, "habitat"}, {5, "incubation"}, {10, "space ship"}};
    for (const auto& building : starting)
        EXPECT_EQ(byLuid[building.luid], building.type) << "luid " << building.luid;
}

TEST(HomeWorldContent, ANewPlayersStarGemsFinishTheFirstCommonEggsIncubation) {
    // The hatch lesson's arrow leads to the finish-now of the first egg.
    const nlohmann::json tuning = homeContentJson("data/tuning.json");
    std::map<std::string, double> values;
    // Keeps only the first number of the first value row of each macro, which is where the
    // single-valued prices and exponents are read from.
    for (const nlohmann::json& macro : tuning["Macro.s_AllTags"]["items"])
        values[macro["name"].get<std::string>()] = macro["valArr"].at(0)["items"].at(0).get<double>();
    const nlohmann::json creatures = homeContentJson("data/creatures.json");
    // Points into the creatures document, as does the time reference below, so that document must
    // outlive both.
    const nlohmann::json* common = nullptr;
    for (const nlohmann::json& rarity : creatures["MonsterRarityManager.s_RarityTags"]["items"])
        if (rarity.value("m_Name", "") == "common")
            common = &rarity;
    ASSERT_NE(common, nullptr);
    const nlohmann::json& time = (*common)["m_IncubationTime"];
    const double seconds = time.value("m_Days", 0) * 86400.0 + time.value("m_Hours", 0) * 3600.0 +
                           time.value("m_Minutes", 0) * 60.0 + time.value("m_Seconds", 0);
    // The price is (base x minutes) to the power of the exponent. With a base of 2, an exponent of
    // 0.5 and 1800 seconds it would be the root of 60, about 7.75, which rounds to 8.
    const double wait =
        std::pow(values["speedUpCostStarGemBase"] * (seconds / 60.0), values["speedUpCostStarGemExponent"]);
    // Raises the price to at least 1, then rounds halves up: 0.3 becomes 1 and 2.5 becomes 3. A
    // missing seededCurrency2 reads as 0 and therefore fails the comparison.
    const double price = std::floor(std::max(wait, 1.0) + 0.5);
    // Guards the price check: a common rarity without any incubation time would cost next to
    // nothing and pass.
    EXPECT_GT(seconds, 0.0);
    EXPECT_LE(price, values["seededCurrency2"]) << seconds << " s";
}

class HomeContentGameServices : public game::GameServices {
public:
    // Records the id in place of opening a dialog, so the order and number of requests can be
    // compared.
    void showTutorialDialog(int32_t id) override { shown.push_back(id); }
    std::vector<int32_t> shown;
};

TEST(HomeWorldContent, TheEconomysLessonsExistAndOpenThroughTheGamesTutorials) {
    const std::vector<int32_t> lessons = {37, 275, 290, 304, 316, 328};
    const nlohmann::json tutorials = homeContentJson("data/tutorials.json");
    std::map<int32_t, nlohmann::json> tags;
    for (const nlohmann::json& tag : tutorials["TutorialManager.s_TutorialDialogTags"]["items"])
        tags[tag["m_Id"].get<int32_t>()] = tag;
    const nlohmann::json english = homeContentJson("texts/en.json")["messages"];
    std::set<int32_t> saveIndexes;
    // Runs over all dialogs, not just the lessons: insert reports false for an index already
    // taken, so two dialogs sharing a save index fail.
    for (const auto& [id, tag] : tags)
        EXPECT_TRUE(saveIndexes.insert(tag["m_SaveIndex"].get<int32_t>()).second) << id;
    for (const int32_t id : lessons) {
        // Must come before the [] lookups, which would otherwise add an empty tag for a missing
        // lesson.
        ASSERT_TRUE(tags.contains(id)) << id;
        EXPECT_TRUE(english.contains(tags[id]["m_TitleTag"].get<std::string>())) << id;
        EXPECT_TRUE(english.contains(tags[id]["m_MessageTag"].get<std::string>())) << id;
    }

    auto game = std::make_shared<HomeContentGameServices>();
    // Install hands back the services that were active; they are kept to be put back after the
    // calls, so later tests do not run against the recorder.
    auto previous = game::GameServices::install(game);
    game::GameEconomyServices economy;
    for (const int32_t id : lessons)
        economy.showTutorialDialog(id);
    game::GameServices::install(std::move(previous));
    // The test still owns the recorder after it was replaced. Equality demands every lesson once
    // and in the order requested.
    EXPECT_EQ(game->shown, lessons);
}

} // namespace

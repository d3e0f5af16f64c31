// The bundled levels against the bundled tile definitions: every tile stands
// on a floor of its region, every placed definition has its art, and the
// home level's teleport pads take the player between its two regions.
#if VEX_HAVE_STANDIN

#include "contentc/LevelCompiler.h"
#include "engine/defs/Defs.h"
#include "engine/defs/LevelTag.h"
#include "engine/defs/vo/FilenameTagVO.h"
#include "engine/objects/GameObj.h"
#include "engine/playfield/Playfield.h"
#include "engine/playfield/PlayfieldServices.h"
#include "engine/playfield/vo/LevelGameDataVO.h"
#include "engine/tiles/Tile.h"
#include "engine/tiles/TileTag.h"
#include "managers/session/EngineBindings.h"
#include "managers/session/GlobalDataManager.h"
#include "rt/amf/ByteArray.h"
#include "support/BundledContent.h"
#include "support/FakePlayfieldServices.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

namespace {

// lexically_normal folds the ".." parts as text, without asking the file system.
std::filesystem::path bundledLevelsFolder() {
    return (vex::test::testDataFolder() / ".." / ".." / "content").lexically_normal();
}

// A file that is missing or is not valid JSON makes parse throw, so the calling test fails there
// instead of running on with an empty value.
nlohmann::json bundledLevelsJson(const std::filesystem::path& relative) {
    std::ifstream file(bundledLevelsFolder() / relative);
    return nlohmann::json::parse(file);
}

// Every file the definition names: its pictures, its upgrades' and its store icon.
void bundledLevelsFiles(const nlohmann::json& value, std::vector<std::string>& files) {
    // Walks objects and arrays to any depth and appends each string held under "_filename". Other
    // scalars end the walk, and the same name may be appended more than once.
    if (value.is_object()) {
        for (const auto& [key, member] : value.items()) {
            if (key == "_filename" && member.is_string())
                files.push_back(member.get<std::string>());
            else
                bundledLevelsFiles(member, files);
        }
    } else if (value.is_array()) {
        for (const nlohmann::json& member : value)
            bundledLevelsFiles(member, files);
    }
}

// Maps tile ids to their definitions. Should an id occur twice, the later entry replaces the
// earlier one.
std::map<int, nlohmann::json> bundledLevelsTileTags() {
    std::map<int, nlohmann::json> tags;
    const nlohmann::json tiles = bundledLevelsJson("data/tiles.json");
    for (const nlohmann::json& tag : tiles["TileTag.allTags"]["items"])
        tags[tag["id"].get<int>()] = tag;
    return tags;
}

TEST(BundledLevelsContent, EveryTileStandsOnAFloorAndEveryPlacedDefinitionHasItsArt) {
    const std::map<int, nlohmann::json> tags = bundledLevelsTileTags();
    // Every entry of the folder is read as a level, so a new level file is covered without a
    // change here.
    for (const auto& entry : std::filesystem::directory_iterator(bundledLevelsFolder() / "levels")) {
        const std::string level = entry.path().filename().string();
        const nlohmann::json tiles = bundledLevelsJson("levels/" + level)["tiles"];
        // A rectangle of cells with both corners included. A floor at column 5 with an xTiles of 3
        // spans columns 3 to 5, as 5 - 3 + 1 = 3.
        struct Floor {
            int region, col0, row0, col1, row1;
        };
        std::vector<Floor> floors;
        // A footprint reaches back from the tile's own cell.
        const auto size = [](const nlohmann::json& tag, const char* key) { return tag.value(key, 1); };
        // The floors are gathered in a pass of their own, since a tile may be listed before the
        // floor it stands on. at() throws when a tile's id has no definition.
        for (const nlohmann::json& tile : tiles) {
            const nlohmann::json& tag = tags.at(tile["id"].get<int>());
            if (tag["itemType"] == 0)
                floors.push_back({tile.value("region", 0), tile["col"].get<int>() - size(tag, "xTiles") + 1,
                                  tile["row"].get<int>() - size(tag, "yTiles") + 1, tile["col"].get<int>(),
                                  tile["row"].get<int>()});
        }
        // Floors go through this loop too: their art is checked like that of other tiles, and they
        // leave it before the footprint check.
        for (const nlohmann::json& tile : tiles) {
            const int luid = tile["luid"].get<int>();
            const nlohmann::json& tag = tags.at(tile["id"].get<int>());
            // A definition without "filenames" gets an empty array, so it fails the check below
            // with a message instead of an error on the lookup.
            const nlohmann::json pictures =
                tag.contains("filenames") ? tag["filenames"]["items"] : nlohmann::json::array();
            EXPECT_FALSE(pictures.empty())
                << level << " luid " << luid << ": " << tag["name"] << " names no art";
            std::vector<std::string> files;
            // Searches the whole definition, so files named outside "filenames" must exist as
            // well.
            bundledLevelsFiles(tag, files);
            for (const std::string& name : files)
                EXPECT_TRUE(std::filesystem::exists(bundledLevelsFolder() / "assets" / name))
                    << level << ": " << tag["name"] << " names " << name;
            if (tag["itemType"] == 0)
                continue;
            // The footprint is checked cell by cell, so a tile may straddle several floors as long
            // as each cell lies on one of them. A tile at column 4, row 6 that is two by two needs
            // cells 3 to 4 by 5 to 6.
            for (int col = tile["col"].get<int>() - size(tag, "xTiles") + 1; col <= tile["col"].get<int>();
                 ++col) {
                for (int row = tile["row"].get<int>() - size(tag, "yTiles") + 1;
                     row <= tile["row"].get<int>(); ++row) {
                    bool onFloor = false;
                    // Both the floor and the tile count as region 0 when they name none, so the
                    // comparison holds for levels that leave the key out.
                    for (const Floor& f : floors)
                        onFloor |= f.region == tile.value("region", 0) && f.col0 <= col && col <= f.col1 &&
                                   f.row0 <= row && row <= f.row1;
                    EXPECT_TRUE(onFloor) << level << " luid " << luid << ": cell " << col << "," << row
                                         << " is off every floor of its region";
                }
            }
        }
    }
}

// Plays a whole teleport round trip on the compiled home level. The services and definition tables
// are set up before the playfield is created, and the fake services stand in for the loader and
// keep the player's place.
TEST(BundledLevelsContent, TheHomePadsTakeThePlayerToTheOtherRegionAndBack) {
    managers::bindEngineServices();
    vex::test::loadContentTable();
    engine::vo::FilenameTagVO::init();
    engine::TileTag::init();
    engine::LevelTag::init();
    auto services = std::make_shared<vex::test::FakePlayfieldServices>();
    // The player starts on the home level in region 0, where the first pad of the steps below
    // stands.
    services->curLevel = engine::LevelTag::DEFAULT_HOMEWORLD_ID;
    services->planetRegion = 0;
    engine::PlayfieldServices::install(services);
    engine::Playfield::reset();
    engine::GameObj::reset();
    auto playfield = engine::Playfield::create();
    // The path given here is not read from disk: the fake services hand over the bytes delivered
    // below, which are compiled from the JSON source.
    playfield->loadLevel("assets/xml/levels/home_world.xml");
    auto bytes = std::make_shared<rt::ByteArray>();
    bytes->writeObject(contentc::LevelCompiler::build(bundledLevelsFolder() / "levels" / "home_world.json"));
    // Writing leaves the position at the end, so it is set back for the reader to start at the
    // first byte.
    bytes->setPosition(0u);
    services->deliver(bytes);
    ASSERT_TRUE(playfield->xmlDataReady());

    // The second step depends on the first: pad 23 sends the player from region 0 to pad 25 in
    // region 1, and pad 25 then sends the player back.
    const struct { int32_t pad, region, lands, landsRegion; } steps[] = {{23, 0, 25, 1}, {25, 1, 23, 0}};
    for (const auto& step : steps) {
        const auto pad = playfield->getTileByLuid(step.pad);
        ASSERT_NE(pad, nullptr) << step.pad;
        EXPECT_EQ(pad->region, step.region);
        EXPECT_EQ(pad->tileGameData()->action, "teleport");
        EXPECT_EQ(pad->tag()->name, "tile_teleport_pad");
        EXPECT_EQ(pad->tileGameData()->tileLink, step.lands);
        // The action reports the new place through the services, whose region and position are
        // compared with the linked pad below.
        pad->doAction();
        const auto target = playfield->getTileByLuid(step.lands);
        ASSERT_NE(target, nullptr);
        EXPECT_EQ(services->planetRegion, step.landsRegion) << "from pad " << step.pad;
        EXPECT_TRUE(services->planetPos->equals(target->pos)) << "from pad " << step.pad;
    }
    // The level is unloaded while its services are still installed. The tables and global data go
    // last, so later tests start without them.
    playfield->unloadAll();
    playfield.reset();
    engine::Playfield::reset();
    engine::PlayfieldServices::install(nullptr);
    engine::Defs::current().reset();
    managers::GlobalDataManager::reset();
}

} // namespace

#endif

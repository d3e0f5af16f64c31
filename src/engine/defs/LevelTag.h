#pragma once

#include "engine/defs/DefsCatalogue.h"
#include "rt/lang/ClassRegistry.h"
#include "rt/lang/Object.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace game::tracked {
class LevelDataVO;
}
namespace engine {
using LevelTagProgress = game::tracked::LevelDataVO;
}
namespace engine::vo {
class CustomGateVO;
class CostVO;
class RegionTagVO;
} // namespace engine::vo
namespace managers::vo {
class AutoTuneVO;
}

namespace engine {

// The definition of one level (the home world, campaign and challenge
// worlds): its file, texts, music, backgrounds, regions, gates and swaps, and
// the tuning of its creatures; with the catalogue of level definitions and the
// operations that join a definition to the main player's record of the level.
// Level definitions change after start-up only by swaps, which replace a
// level's file, texts, music, backgrounds and regions by another level's.
// How often a creature, tile or character id is used across levels; plain
// records (no class alias), filled by whatever gathers the statistics.
struct LevelUsageStatVO {
    int32_t id = -1;
    int32_t count = 0;
    std::vector<int32_t> levelIDs;
};

struct LevelUsageStatsVO {
    std::vector<LevelUsageStatVO> npcIDs;
    std::vector<LevelUsageStatVO> tileIDs;
    std::vector<LevelUsageStatVO> monsterIDs;
};

class LevelTag : public rt::Object, public DefsCatalogue<LevelTag, LevelTag> {
    RT_DECLARE_CLASS(LevelTag)

public:
    static constexpr std::string_view kCatalogueName = "LevelTag";
    static constexpr std::string_view kDataKey = "LevelTag.tagsArray";
    static constexpr std::string_view kStepName = "LevelTags";
    static constexpr DefsFinalize kFinalize = DefsFinalize::Plain;
    static constexpr const char* kLevelFolder = "assets/xml/levels/";

    // The home world and the tutorial level are one level.
    static constexpr int32_t DEFAULT_HOMEWORLD_ID = 244;
    static constexpr int32_t TUTORIAL_LEVEL_ID = 244;
    static constexpr double DEFAULT_MIN_SPAWN_DIST = 0.1;
    static constexpr double DEFAULT_MAX_SPAWN_DIST = 5.5;

    LevelTag();

    // ---- the catalogue ----
    static void registerStep();
    static void localizeTag(LevelTag& tag);
    static bool tagsLoaded() { return !tags().empty(); }
    static std::vector<std::string> getAllNames();
    static void applyAllLevelSwaps();
    static std::shared_ptr<LevelTag> getCurLevelTag();
    // The current level's average monster level; 1 when unknown or -1.
    static double getAvgMonsterLevel();
    // The current level's tuning (null when it has none); a default record without a current level.
    static std::shared_ptr<managers::vo::AutoTuneVO> getCurAutoTuneTag();

    // ---- regions, gates and the main player's record ----
    static std::string getRegionName(int32_t level, int32_t region);
    static std::shared_ptr<vo::RegionTagVO> getRegionTag(int32_t level, int32_t region);
    // The main player's record of the level; made (and kept when `add`) when
    // the player has none. Null without a main player.
    static std::shared_ptr<LevelTagProgress> getLevelData(int32_t id, bool add = false);
    static void visitRegion(int32_t level, int32_t region);
    // Region -1 asks whether the world itself was visited.
    static bool hasVisitedRegion(int32_t level, int32_t region = -1);
    static void giveLevelCoords(int32_t levelID);
    static bool isRegionUnocked(int32_t level, int32_t region);
    static void unlockRegion(int32_t level, int32_t region);
    // One item cost per glowbug colour of the gate (colours of amount 0
    // included); empty for a gate id out of range or an unknown level.
    static std::vector<std::shared_ptr<vo::CostVO>> getGateCost(int32_t levelID, int32_t gateID);
    static std::shared_ptr<vo::CustomGateVO> getCustomGate(int32_t levelID, int32_t gateID);
    // Null when there is no such gate.
    static rt::Value getCustomGateCost(int32_t levelID, int32_t gateID);
    static rt::Value getCustomGateConditions(int32_t levelID, int32_t gateID);
    static std::string getCustomGateNameTag(int32_t levelID, int32_t gateID);
    static void resetCustomGates(int32_t levelID);
    static std::vector<int32_t> getLevelsWithMonster(int32_t monsterID);
    static void copyRegionData();

    // ---- level usage statistics (held here, filled by their gatherer) ----
    static std::shared_ptr<LevelUsageStatsVO> levelUsageStats;
    static std::vector<rt::Value> levelUsageList;
    static std::function<void()> levelUsageStatsCallback;
    // Counts one more use of `id` in `levelStatsList`, noting `levelID` once.
    static void incLevelUsageStat(std::vector<LevelUsageStatVO>& levelStatsList, int32_t id,
                                  int32_t levelID);

    // ---- the definition ----
    // Moves the main player's record to the last swap whose conditions hold
    // (never back), then takes over that swap's source level's content.
    void applyLevelSwap();
    // The level file's path, after applying any swap now due.
    std::string getFilename();
    double avgMonsterLevel() const { return _avgMonsterLevel; }
    void setAvgMonsterLevel(double value) { _avgMonsterLevel = value; }

    int32_t id = 0;
    std::string name;
    std::string localizedName;
    std::string typeTag;
    std::string descriptionTag;
    std::string description;
    // Relative to kLevelFolder.
    std::string filename;
    // Vector.<LevelSwapVO>; null reads as no swaps.
    rt::Value levelSwaps = rt::Value::null();
    std::shared_ptr<managers::vo::AutoTuneVO> autoTune;
    // Vector.<String> or null.
    rt::Value music = rt::Value::null();
    // -1: not set.
    double _avgMonsterLevel = 0;
    // Vector.<BackgroundTagVO>, Vector.<RegionTagVO>, Vector.<GlowbugGateReqVO>
    // (by gate id) and Vector.<CustomGateVO> (by gate id); each may be null.
    rt::Value backgroundTags = rt::Value::null();
    rt::Value regionTags = rt::Value::null();
    rt::Value glowbugGateReqs = rt::Value::null();
    rt::Value customGates = rt::Value::null();
    bool isHomeworld = false;
    bool m_IsLive = true;
};

} // namespace engine

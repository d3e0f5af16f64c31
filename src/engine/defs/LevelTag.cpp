/*
 * Joins the definitions of levels to the main player's records of them, which are reached through
 * WorldDefsNeighbours. The static calls look up a definition, a record or both by level id, and
 * fall back to null, an empty result or a default when one is absent. Region visits, unlocks,
 * coordinates and the swap reached are stored in the record, while applyLevelSwap copies another
 * level's content over the definition itself. Order therefore matters: getFilename applies a due
 * swap first, whereas code that reads the fields directly sees the content as last applied.
 */
#include "engine/defs/LevelTag.h"

#include "engine/defs/TagListFields.h"
#include "engine/defs/WorldDefsNeighbours.h"
#include "engine/defs/vo/AutoTuneVO.h"
#include "engine/defs/vo/CostVO.h"
#include "engine/defs/vo/CustomGateVO.h"
#include "engine/defs/vo/GlowbugGateReqVO.h"
#include "engine/defs/vo/LevelSwapVO.h"
#include "engine/defs/vo/RegionTagVO.h"
#include "rt/lang/Vector.h"

#include <algorithm>

namespace engine {

namespace {

bool levelTagHolds(const std::vector<int32_t>& list, int32_t value) {
    return std::find(list.begin(), list.end(), value) != list.end();
}

// Lets the region lists act as sets in order of arrival: adding 3 to {1, 3} changes nothing,
// adding 2 gives {1, 3, 2}.
void levelTagAddUnique(std::vector<int32_t>& list, int32_t value) {
    if (!levelTagHolds(list, value))
        list.push_back(value);
}

DefsList<vo::LevelSwapVO> levelTagSwaps(const LevelTag& tag) {
    return TagListFields::records<vo::LevelSwapVO>(tag.levelSwaps, "levelSwaps", LevelTag::kCatalogueName);
}

} // namespace

RT_DEFINE_CLASS(LevelTag, "com.vexmoor.engine", rt::Object, [](auto& c) {
    c.field("id", &LevelTag::id);
    c.field("name", &LevelTag::name);
    c.field("localizedName", &LevelTag::localizedName);
    c.field("typeTag", &LevelTag::typeTag);
    c.field("descriptionTag", &LevelTag::descriptionTag);
    c.field("description", &LevelTag::description);
    c.field("filename", &LevelTag::filename);
    c.field("levelSwaps", &LevelTag::levelSwaps);
    c.field("autoTune", &LevelTag::autoTune);
    c.field("music", &LevelTag::music);
    c.field("_avgMonsterLevel", &LevelTag::_avgMonsterLevel);
    c.field("backgroundTags", &LevelTag::backgroundTags);
    c.field("regionTags", &LevelTag::regionTags);
    c.field("glowbugGateReqs", &LevelTag::glowbugGateReqs);
    c.field("customGates", &LevelTag::customGates);
    c.field("isHomeworld", &LevelTag::isHomeworld);
    c.field("m_IsLive", &LevelTag::m_IsLive);
    c.accessorOf("_avgMonsterLevel", "avgMonsterLevel", &LevelTag::avgMonsterLevel,
                 &LevelTag::setAvgMonsterLevel);
})

LevelTag::LevelTag() = default;

// ---- the catalogue ------------------------------------------------------------------------------

void LevelTag::registerStep() {
    // Localises too: the localisation step, registered earlier, starts first in the same pass.
    registerStartupStep(kStepName, {"GlobalDataManager", "ABTestManager"});
}

void LevelTag::localizeTag(LevelTag& tag) {
    // Replaces the tag held in localizedName by its text, so this is meant for one pass per loaded
    // definition. The description can be redone, because its tag stays in descriptionTag.
    tag.localizedName = localize(tag.localizedName);
    tag.description = localize(tag.descriptionTag);
    for (const auto& swap : levelTagSwaps(tag)) {
        if (swap)
            swap->description = localize(swap->descriptionTag);
    }
    for (const auto& region :
         TagListFields::records<vo::RegionTagVO>(tag.regionTags, "regionTags", kCatalogueName)) {
        if (region)
            region->localizedName = localize(region->locNameTag);
    }
}

std::vector<std::string> LevelTag::getAllNames() {
    std::vector<std::string> names;
    for (const auto& tag : tags()) {
        // Collects the plain name, not localizedName, so the result does not depend on the
        // language.
        if (tag)
            names.push_back(tag->name);
    }
    return names;
}

// Runs in catalogue order, and each swap copies what its source holds at that moment. If level 2
// takes its content from level 5, and 5 in turn from 7, then with 2 listed first it gets what 5
// held before its own swap; with 5 listed first, 2 ends up with the content of 7.
void LevelTag::applyAllLevelSwaps() {
    for (const auto& tag : tags()) {
        if (tag)
            tag->applyLevelSwap();
    }
}

std::shared_ptr<LevelTag> LevelTag::getCurLevelTag() {
    return getTagByID(WorldDefsNeighbours::current().getCurLevel());
}

double LevelTag::getAvgMonsterLevel() {
    const auto level = getCurLevelTag();
    // A level set to 12.5 gives 12.5 and one set to -1 gives 1, but 0, the field's initial value,
    // is passed on as 0.
    return level && level->avgMonsterLevel() != -1 ? level->avgMonsterLevel() : 1;
}

std::shared_ptr<managers::vo::AutoTuneVO> LevelTag::getCurAutoTuneTag() {
    const auto level = getCurLevelTag();
    return level ? level->autoTune : std::make_shared<managers::vo::AutoTuneVO>();
}

// ---- regions, gates and the main player's record ------------------------------------------------

std::string LevelTag::getRegionName(int32_t level, int32_t region) {
    const auto regionTag = getRegionTag(level, region);
    return regionTag ? regionTag->localizedName : std::string();
}

// An unknown level has no regions, gates or swaps.
std::shared_ptr<vo::RegionTagVO> LevelTag::getRegionTag(int32_t level, int32_t region) {
    const auto levelTag = getTagByID(level);
    if (!levelTag)
        return nullptr;
    for (const auto& regionTag :
         TagListFields::records<vo::RegionTagVO>(levelTag->regionTags, "regionTags", kCatalogueName)) {
        // Matched by the region's own number, not by its place in the list as the gates below are.
        if (regionTag && regionTag->region == region)
            return regionTag;
    }
    return nullptr;
}

// A null result means that there is no table, not that the level is new to the player: an id
// without a record yields a fresh one. The table is scanned from the front, so the first record
// with the id is the one used.
std::shared_ptr<LevelTagProgress> LevelTag::getLevelData(int32_t id, bool add) {
    WorldDefsNeighbours::LevelTable* table = WorldDefsNeighbours::current().levelTable();
    if (!table)
        return nullptr;
    for (const auto& record : *table) {
        if (record && record->id == id)
            return record;
    }
    // A record made without `add` is not kept: changes to it are lost.
    auto record = std::make_shared<LevelTagProgress>();
    record->id = id;
    if (add)
        table->push_back(record);
    return record;
}

void LevelTag::visitRegion(int32_t level, int32_t region) {
    // Unlike unlockRegion, this does not add a record to the table for a level that has none
    // there.
    if (const auto record = getLevelData(level, false))
        levelTagAddUnique(record->regionVisits, region);
}

bool LevelTag::hasVisitedRegion(int32_t level, int32_t region) {
    const auto record = getLevelData(level, false);
    if (!record)
        return false;
    // The world's flag is separate from the list, and visitRegion does not touch it: visiting
    // region 2 leaves the answer for -1 as it was.
    return region == -1 ? record->hasVisitedWorld : levelTagHolds(record->regionVisits, region);
}

void LevelTag::giveLevelCoords(int32_t levelID) {
    // Turned away before getLevelData, which would otherwise add a record for such an id to the
    // player's table.
    if (levelID <= 0)
        return;
    if (const auto record = getLevelData(levelID, true))
        record->hasCoords = true;
}

bool LevelTag::isRegionUnocked(int32_t level, int32_t region) {
    const auto regionTag = getRegionTag(level, region);
    // A region without a definition counts as open, like one whose definition is not locked. The
    // player's record matters only for locked regions.
    if (!regionTag || !regionTag->locked)
        return true;
    const auto record = getLevelData(level, false);
    return record && levelTagHolds(record->regionUnlocks, region);
}

void LevelTag::unlockRegion(int32_t level, int32_t region) {
    const auto regionTag = getRegionTag(level, region);
    // Only regions locked by definition are recorded, in step with isRegionUnocked, which does not
    // consult the record for the others.
    if (!regionTag || !regionTag->locked)
        return;
    // Asks for the record to be kept, so the first unlock in a level without one is not lost.
    if (const auto record = getLevelData(level, true))
        levelTagAddUnique(record->regionUnlocks, region);
}

std::vector<std::shared_ptr<vo::CostVO>> LevelTag::getGateCost(int32_t levelID, int32_t gateID) {
    std::vector<std::shared_ptr<vo::CostVO>> costs;
    const auto levelTag = getTagByID(levelID);
    if (!levelTag || gateID < 0)
        return costs;
    const auto gates = TagListFields::records<vo::GlowbugGateReqVO>(levelTag->glowbugGateReqs,
                                                                    "glowbugGateReqs", kCatalogueName);
    // The gate id is a position in the list. With three gates, 0 to 2 pass and 3 gives no costs,
    // as does a null entry. Negative ids were refused above, before the cast to an unsigned type.
    if (static_cast<size_t>(gateID) >= gates.size() || !gates[static_cast<size_t>(gateID)])
        return costs;
    const auto gate = gates[static_cast<size_t>(gateID)];
    const size_t colours = TagListFields::length(gate->costsPerColor);
    for (size_t colour = 0; colour < colours; ++colour) {
        // The position in costsPerColor serves both as the argument to getCost and as the cost's
        // glowBugIndex. Three entries thus give three costs, with the indexes 0, 1 and 2 in that
        // order.
        const auto colourIndex = static_cast<int32_t>(colour);
        auto cost = std::make_shared<vo::CostVO>(vo::CostVO::kCostTypeItem, gate->getCost(colourIndex), -1);
        cost->glowBugIndex = colourIndex;
        costs.push_back(std::move(cost));
    }
    return costs;
}

std::shared_ptr<vo::CustomGateVO> LevelTag::getCustomGate(int32_t levelID, int32_t gateID) {
    const auto levelTag = getTagByID(levelID);
    if (!levelTag || gateID < 0)
        return nullptr;
    const auto gates =
        TagListFields::records<vo::CustomGateVO>(levelTag->customGates, "customGates", kCatalogueName);
    // An entry within range may itself be null, so callers test the result in either case.
    return static_cast<size_t>(gateID) < gates.size() ? gates[static_cast<size_t>(gateID)] : nullptr;
}

rt::Value LevelTag::getCustomGateCost(int32_t levelID, int32_t gateID) {
    const auto gate = getCustomGate(levelID, gateID);
    return gate ? gate->costs : rt::Value::null();
}

rt::Value LevelTag::getCustomGateConditions(int32_t levelID, int32_t gateID) {
    const auto gate = getCustomGate(levelID, gateID);
    return gate ? gate->conditions : rt::Value::null();
}

std::string LevelTag::getCustomGateNameTag(int32_t levelID, int32_t gateID) {
    const auto gate = getCustomGate(levelID, gateID);
    // Localised on each call, and the gate keeps its tag, unlike the region and swap texts that
    // localizeTag fills in beforehand.
    return gate ? localize(gate->nameTag) : std::string();
}

void LevelTag::resetCustomGates(int32_t levelID) {
    const auto levelTag = getTagByID(levelID);
    if (!levelTag)
        return;
    for (const auto& gate :
         TagListFields::records<vo::CustomGateVO>(levelTag->customGates, "customGates", kCatalogueName)) {
        if (gate)
            WorldDefsNeighbours::current().resetConditions(gate->conditions);
    }
}

// Searches the monster tables in the player's records, not the definitions, so a level without a
// record is not reported. The ids come in table order.
std::vector<int32_t> LevelTag::getLevelsWithMonster(int32_t monsterID) {
    std::vector<int32_t> levels;
    const WorldDefsNeighbours::LevelTable* table = WorldDefsNeighbours::current().levelTable();
    if (!table)
        return levels;
    for (const auto& record : *table) {
        if (record && levelTagHolds(record->monsterTable, monsterID))
            levels.push_back(record->id);
    }
    return levels;
}

// Makes every unlocked region count as visited: unlocks {2, 4} with visits {4} become visits {4,
// 2}. A second run changes nothing.
void LevelTag::copyRegionData() {
    WorldDefsNeighbours::LevelTable* table = WorldDefsNeighbours::current().levelTable();
    if (!table)
        return;
    for (const auto& record : *table) {
        if (!record)
            continue;
        for (int32_t region : record->regionUnlocks)
            levelTagAddUnique(record->regionVisits, region);
    }
}

// ---- the definition -----------------------------------------------------------------------------

std::shared_ptr<LevelUsageStatsVO> LevelTag::levelUsageStats;
std::vector<rt::Value> LevelTag::levelUsageList;
std::function<void()> LevelTag::levelUsageStatsCallback;

// An id used in levels 3, 3 and 8 ends as one entry with count 3 and levels {3, 8}. The first use
// creates the entry with its level already noted, and the early return keeps later uses from
// adding a second one.
void LevelTag::incLevelUsageStat(std::vector<LevelUsageStatVO>& levelStatsList, int32_t id,
                                 int32_t levelID) {
    for (LevelUsageStatVO& stat : levelStatsList) {
        if (stat.id != id) continue;
        ++stat.count;
        // A repeat use in another level is noted too: the list is the set of
        // levels the id appears in, not only the first one.
        if (std::find(stat.levelIDs.begin(), stat.levelIDs.end(), levelID) == stat.levelIDs.end())
            stat.levelIDs.push_back(levelID);
        return;
    }
    levelStatsList.push_back(LevelUsageStatVO{id, 1, {levelID}});
}

void LevelTag::applyLevelSwap() {
    // Checking for swaps does not add a record to the player's table. For a level without one, the
    // index reached is written to a temporary record and worked out anew on the next call.
    const auto record = getLevelData(id, false);
    if (!record)
        return;
    // A level stored without a list of swaps has none.
    const auto swaps = levelTagSwaps(*this);
    // The search starts behind the swap already reached: at 0 for an index of -1, at 2 for an
    // index of 1. The lower bound of 0 keeps smaller negative values from wrapping round in the
    // cast to size_t.
    int32_t current = record->levelSwapIndex;
    // The last swap whose conditions hold wins; one once reached is never undone.
    for (size_t index = static_cast<size_t>(std::max(0, current + 1)); index < swaps.size(); ++index) {
        const auto swap = swaps[index];
        // A swap that fails does not end the search, so conditions need not be met in sequence.
        // With index 0 reached and swaps 1 to 3 failing, holding and failing, the record moves to
        // 2.
        if (swap && WorldDefsNeighbours::current().checkConditionsComplete(swap->conditions)) {
            current = static_cast<int32_t>(index);
            record->levelSwapIndex = current;
        }
    }
    // With no swap reached, or a stored index past the end of the list, the level keeps the
    // content it has.
    if (current < 0 || static_cast<size_t>(current) >= swaps.size())
        return;
    const auto swap = swaps[static_cast<size_t>(current)];
    // The swap's own filename only decides whether content is taken over; the path comes from the
    // source definition. A swap without one still advances the record.
    if (!swap || swap->filename.empty())
        return;
    const auto source = getTagByID(swap->levelID);
    if (!source)
        return;
    // The id, name, tuning, gates and list of swaps stay this level's own, so lookups by id and
    // the player's record still refer to this level.
    filename = source->filename;
    descriptionTag = source->descriptionTag;
    // Copied as the source holds it and not localised here, so the source must have been through
    // localizeTag before.
    description = source->description;
    typeTag = source->typeTag;
    localizedName = source->localizedName;
    // The same lists as the source's, not copies.
    music = source->music;
    backgroundTags = source->backgroundTags;
    regionTags = source->regionTags;
}

std::string LevelTag::getFilename() {
    // Conditions may have come to hold since the last call, so the swap is applied before the name
    // is read. This can change the definition's other fields too. A filename of "cave.xml" gives
    // "assets/xml/levels/cave.xml".
    applyLevelSwap();
    return kLevelFolder + filename;
}

} // namespace engine

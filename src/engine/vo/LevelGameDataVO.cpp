#include "engine/vo/LevelGameDataVO.h"

namespace engine::vo {

RT_DEFINE_CLASS(MonsterGameDataVO, "com.vexmoor.engine.vo", rt::Object, [](auto&) {})

RT_DEFINE_CLASS(MoonGameDataVO, "com.vexmoor.engine.vo", rt::Object,
                [](auto& c) { c.field("level", &MoonGameDataVO::level); })

RT_DEFINE_CLASS(PathGameDataVO, "com.vexmoor.engine.vo", rt::Object, [](auto& c) {
    c.field("pathID", &PathGameDataVO::pathID)
        .field("nodeIndex", &PathGameDataVO::nodeIndex)
        .field("action", &PathGameDataVO::action);
})

RT_DEFINE_CLASS(RectGameDataVO, "com.vexmoor.engine.vo", rt::Object, [](auto& c) {
    using R = RectGameDataVO;
    c.field("width", &R::width)
        .field("height", &R::height)
        .field("action", &R::action)
        .field("val", &R::val)
        .field("sproutTable", &R::sproutTable)
        .field("tintR", &R::tintR)
        .field("tintG", &R::tintG)
        .field("tintB", &R::tintB)
        .field("spawnCnt", &R::spawnCnt)
        .field("spawnMinLevel", &R::spawnMinLevel)
        .field("spawnMaxLevel", &R::spawnMaxLevel)
        .field("spawnGemType", &R::spawnGemType)
        .field("spawnMetalType", &R::spawnMetalType)
        .field("respawnMins", &R::respawnMins)
        .field("lastRespawnTime", &R::lastRespawnTime)
        .field("clearable", &R::clearable)
        .field("forceSpawn", &R::forceSpawn)
        .field("autoActive", &R::autoActive)
        .field("arenaSlot", &R::arenaSlot)
        .field("pvpSpawnChance", &R::pvpSpawnChance)
        .field("debugWarpName", &R::debugWarpName);
})

RT_DEFINE_CLASS(TileGameDataVO, "com.vexmoor.engine.vo", rt::Object, [](auto& c) {
    using T = TileGameDataVO;
    c.field("action", &T::action)
        .field("hoverName", &T::hoverName)
        .field("initState", &T::initState)
        .field("actionTrigger", &T::actionTrigger)
        .field("actionGroup", &T::actionGroup)
        .field("deactivateTime", &T::deactivateTime)
        .field("lastActionTime", &T::lastActionTime)
        .field("deactivateGroup", &T::deactivateGroup)
        .field("switchType", &T::switchType)
        .field("oneTimeUse", &T::oneTimeUse)
        .field("lootTable", &T::lootTable)
        .field("gateGlowbugIndex", &T::gateGlowbugIndex)
        .field("customGate", &T::customGate)
        .field("gateItem", &T::gateItem)
        .field("gateItemCount", &T::gateItemCount)
        .field("gateItem2", &T::gateItem2)
        .field("gateItemCount2", &T::gateItemCount2)
        .field("gateItem3", &T::gateItem3)
        .field("gateItemCount3", &T::gateItemCount3)
        .field("tileLink", &T::tileLink)
        .field("pathLink", &T::pathLink)
        .field("region", &T::region)
        .field("animStartFrame", &T::animStartFrame)
        .field("arena", &T::arena)
        .field("debugOption", &T::debugOption)
        .field("debugOptionLabel", &T::debugOptionLabel)
        .field("dungeon", &T::dungeon)
        .field("homeworldMove", &T::homeworldMove)
        .field("noPlayerMoveTimeInSecs", &T::noPlayerMoveTimeInSecs)
        .field("lockoutTimeInSecs", &T::lockoutTimeInSecs)
        .field("showMeRoute", &T::showMeRoute)
        .field("storeItemId", &T::storeItemId);
})

} // namespace engine::vo

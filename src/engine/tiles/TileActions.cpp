/*
 * Carries out a tile's action and answers questions that depend on its placement data, such as
 * whether it can be clicked, what its gate costs or how much its building holds. doAction()
 * branches on the action name in the game data. A gate is first stored in the shared TileContext
 * and then opened through openGate(), at once or by a later call on whichever tile. A switch flips
 * in flipSwitch(), which sends its triggers under a chain number before changing its own state.
 * Capacities come from the building definition, with the current level read from a building record
 * that is looked up when first needed.
 */
#include "engine/defs/LevelTag.h"
#include "engine/defs/vo/BuildingTagVO.h"
#include "engine/defs/vo/BuildingUpgradeVO.h"
#include "engine/defs/vo/CostVO.h"
#include "engine/defs/vo/CustomGateVO.h"
#include "engine/defs/vo/FilenameTagVO.h"
#include "engine/playfield/Playfield.h"
#include "engine/playfield/PlayfieldServices.h"
#include "engine/playfield/vo/LevelGameDataVO.h"
#include "engine/records/BuildingDataVO.h"
#include "engine/tiles/Tile.h"
#include "engine/tiles/TileTag.h"
#include "engine/util/MathUtils.h"
#include "engine/util/Utils.h"
#include "generated/io2/TileSaveData.h"
#include "rt/app/Log.h"
#include "rt/lang/Num.h"
#include "rt/lang/Object.h"
#include "rt/lang/Vector.h"

#include <algorithm>
#include <string>
#include <vector>

namespace engine {

namespace {

constexpr std::string_view kTileActionsLog = "Tile";

// Entries that are not a CostVO are dropped, and a value that is not a vector gives an empty list,
// so callers can treat "no cost defined" and "nothing usable" alike.
std::vector<std::shared_ptr<vo::CostVO>> tileCostList(const rt::Value& list) {
    std::vector<std::shared_ptr<vo::CostVO>> costs;
    if (auto vector = list.as<rt::VectorObject>()) {
        for (const rt::Value& item : vector->items()) {
            if (auto cost = item.as<vo::CostVO>())
                costs.push_back(std::move(cost));
        }
    }
    return costs;
}

} // namespace

// ---- actions ---------------------------------------------------------------------------------------

void Tile::doAction() {
    auto playfield = Playfield::getInstance();
    auto me = self();
    if (!playfield || !me)
        return;
    PlayfieldServices& services = PlayfieldServices::get();
    services.registerTileInteraction(me, "use");
    const auto gd = tileGameData();
    // Stamped before the branches, so an attempt that ends early, such as a gate that stays
    // closed, still counts as the last action.
    gd->lastActionTime = services.getTime();
    const std::string& action = gd->action;
    if (action == ACTION_TELEPORT) {
        // The region check applies only to a target outside the current region. When no object has
        // the linked luid, the check is skipped and the warp is still requested with that luid.
        auto target = playfield->getObjectByLuid(gd->tileLink);
        if (target && target->region != playfield->curRegion &&
            !LevelTag::isRegionUnocked(services.getCurLevel(), target->region))
            return;
        if (target)
            rt::Log::info(kTileActionsLog, "Teleporting to luid: " + std::to_string(gd->tileLink) + "...");
        playfield->warpPlayerToLUID(gd->tileLink);
    } else if (action == ACTION_ARENA || action == ACTION_EXPAND || action == ACTION_MAILBOX) {
        // Handled by their screens.
    } else if (action == ACTION_GATE) {
        if (state != STATE_CLOSED)
            return;
        // Must be set before the early return below: a gate with a cost stays closed here, and
        // openGate() later finds it through this slot. Only a gate without cost and with a custom
        // gate index of 0 or more can open directly, once its conditions are complete.
        context().gateTile = me;
        if (!getGateCost().empty() || gd->customGate < 0)
            return;
        auto gate = LevelTag::getCustomGate(services.getCurLevel(), gd->customGate);
        if (gate && services.checkConditionsComplete(gate->conditions))
            openGate();
    } else if (action == ACTION_SWITCH) {
        trigger();
        if (gd->noPlayerMoveTimeInSecs > 0)
            rt::Log::info(kTileActionsLog, "STUB Tile.doAction");
    } else if (action == ACTION_DEBUG) {
        if (gd->debugOption == "gc")
            services.markSystemMemory("Tile invoked gc: " +
                                      (gd->debugOptionLabel.empty() ? std::string(" (no label)") : gd->debugOptionLabel));
    } else {
        rt::Log::info(kTileActionsLog, "No tile action; skip it");
    }
}

bool Tile::hasClickAction() const {
    // An action on the definition is enough by itself; the placement's game data decides only when
    // the definition has none.
    if (m_Tag && !m_Tag->action.empty())
        return true;
    const auto gd = tileGameData();
    if (gd->action.empty())
        return false;
    if (gd->action == ACTION_SWITCH) {
        if (gd->switchType == SWITCH_TYPE_PRESSURE)
            return false;
        // A one-time switch stops being clickable once its state has left 0. The flag is text, so
        // only the exact value "true" counts.
        return !(gd->oneTimeUse == "true" && state != 0);
    }
    if (gd->action == ACTION_GATE) {
        if (getGateCost().empty())
            return gd->customGate != -1;
        return true;
    }
    return true;
}

bool Tile::hasAction() const {
    return !inactive && m_Tag && (isABuilding() || hasClickAction());
}

bool Tile::isABuilding() const {
    return m_Tag && m_Tag->isType(TileTag::ITEM_TYPE_BUILDING);
}

bool Tile::isMovable() const {
    return m_Tag && m_Tag->isMovable() && tileGameData()->homeworldMove == "true";
}

// ---- gates -----------------------------------------------------------------------------------------

std::vector<std::shared_ptr<vo::CostVO>> Tile::getGateCost() const {
    // Three sources are tried in order and the first with entries wins; they are never merged: the
    // level's custom gate cost, the level's cost for the glowbug index, then the item pairs placed
    // on the tile. An empty result means the gate has no cost.
    const auto gd = tileGameData();
    const int32_t level = PlayfieldServices::get().getCurLevel();
    auto custom = tileCostList(LevelTag::getCustomGateCost(level, gd->customGate));
    if (!custom.empty())
        return custom;
    auto costs = LevelTag::getGateCost(level, gd->gateGlowbugIndex);
    if (!costs.empty())
        return costs;
    const std::pair<int32_t, int32_t> items[] = {
        {gd->gateItem, gd->gateItemCount}, {gd->gateItem2, gd->gateItemCount2}, {gd->gateItem3, gd->gateItemCount3}};
    for (const auto& [item, count] : items) {
        // A pair counts only with an item id of at least 1 and a positive count: (12, 3), (0, 5),
        // (7, 0) yields a single cost of 3 of item 12.
        if (item >= 1 && count > 0)
            costs.push_back(std::make_shared<vo::CostVO>(vo::CostVO::kCostTypeItem, count, item));
    }
    return costs;
}

void Tile::openGate() {
    // Only a gate still on the playfield: a cleaned-up one has left the slot.
    auto gate = context().gateTile.lock();
    if (!gate)
        return;
    gate->setState(STATE_OPEN, rt::Value::null());
    PlayfieldServices& services = PlayfieldServices::get();
    services.playSound("gate");
}

// ---- switches --------------------------------------------------------------------------------------

void Tile::flipSwitch(bool offOnly, uint32_t chain) {
    PlayfieldServices& services = PlayfieldServices::get();
    const double now = services.getTime();
    // Locked out until the timer has passed (0 has always passed).
    if (!(now >= switchLockoutTimer))
        return;
    const auto gd = tileGameData();
    // The service time is in milliseconds, the setting in seconds: 1.5 locks the switch until now
    // + 1500.
    if (gd->lockoutTimeInSecs > 0)
        switchLockoutTimer = now + rt::num::round(gd->lockoutTimeInSecs * 1000);
    if (offOnly && state == 0)
        return;
    gd->lastActionTime = now;
    // The triggers go out while this switch still has its old state; setState() follows, so group
    // members triggered here see the state from before the flip.
    doSwitchTriggers(chain);
    auto options = rt::Object::create();
    options->set("subState", rt::Value(subState));
    setState(state == 0 ? 1 : 0, rt::Value(options));
}

void Tile::doSwitchTriggers(uint32_t chain) {
    auto playfield = Playfield::getInstance();
    if (!playfield)
        return;
    // 0 means "no chain yet", so a fresh number must never be 0. When the counter wraps from
    // 4294967295 to 0 it is raised once more and the chain becomes 1.
    if (chain == 0)
        chain = ++context().lastSwitchChain == 0 ? ++context().lastSwitchChain : context().lastSwitchChain;
    // Stored before the groups are triggered, because groupTrigger() passes this field on to each
    // member.
    switchChain = chain;
    const auto gd = tileGameData();
    groupTrigger(gd->actionGroup);
    groupTrigger(gd->deactivateGroup);
    if (gd->actionTrigger.empty())
        return;
    rt::Log::info(kTileActionsLog, "Dispatching trigger event: " + gd->actionTrigger);
    auto data = rt::Object::create();
    data->set("trigger", rt::Value(gd->actionTrigger));
    playfield->dispatchEventWith(Playfield::EVENT_TRIGGER, false, rt::Value(data));
}

void Tile::groupTrigger(const std::string& groupName) {
    auto playfield = Playfield::getInstance();
    if (!playfield)
        return;
    for (const GameObjPtr& obj : playfield->getGroup(groupName))
        obj->trigger(switchChain);
}

void Tile::updateSwitchAnim() {
    // With trigger1 showing, subState becomes 1, trigger2 plays if the tile has it, and subState
    // ends at 0, so the next call picks trigger1 unless trigger1 is still the current animation.
    // Without trigger2 art, trigger1 is played each time.
    if (curAnimName == "trigger1")
        subState = 1;
    const std::string_view next = subState == 1 && hasAnim("trigger2") ? "trigger2" : "trigger1";
    playAnim(next);
    subState = 1 - subState;
}

// ---- building data ---------------------------------------------------------------------------------

const std::shared_ptr<game::tracked::BuildingDataVO>& Tile::buildingData() const {
    // Only a found record is kept. While there is no owner or the lookup gives null, each call
    // tries again.
    if (!m_BuildingData) {
        const double owner = getTileOwnerId();
        if (owner > 0)
            m_BuildingData = PlayfieldServices::get().getBuildingData(owner, luid(), levelID);
    }
    return m_BuildingData;
}

void Tile::setBuildingData(std::shared_ptr<game::tracked::BuildingDataVO> buildingData) {
    // Replaces the cached record; passing null makes the next buildingData() call look it up
    // afresh.
    m_BuildingData = std::move(buildingData);
}

void Tile::destroyBuildingData() {
    PlayfieldServices::get().destroyBuildingData(luid());
}

double Tile::getTileOwnerId() const {
    return m_SaveData ? Utils::getOwnerPlayerIdForDDLObject(m_SaveData) : 0;
}

int32_t Tile::getCapacity(int32_t upgradeLevel) const {
    if (!m_BuildingTag)
        return 0;
    // Asked per habitat whenever the home world is collected: the levels are
    // read in place, without a copy of the list or references on its entries.
    const int32_t count = m_BuildingTag->upgradeCount();
    if (count < 1)
        return 0;
    int32_t level = upgradeLevel;
    if (level == -1) {
        const auto& record = buildingData();
        level = record ? record->upgrade() : 0;
    }
    // The level is clamped to the list: with 3 upgrades, level 7 reads entry 2 and a negative
    // level reads entry 0.
    const managers::vo::BuildingUpgradeVO* upgrade =
        m_BuildingTag->peekUpgradeAt(std::clamp(level, 0, count - 1));
    return upgrade ? upgrade->m_Capacity : 0;
}

int32_t Tile::getBeastCapacity(int32_t upgradeLevel) const {
    if (!m_BuildingTag)
        return 0;
    const std::string& type = m_BuildingTag->type;
    // Other building types report 0 here even when their upgrades define a capacity.
    if (type == "habitat" || type == "cryo" || type == "cosmic forge")
        return getCapacity(upgradeLevel);
    return 0;
}

std::string Tile::getFilename() const {
    if (!m_Tag)
        return {};
    // Only the first entry is looked at; if it is not a FilenameTagVO the result is empty, even
    // when later entries are.
    if (auto list = m_Tag->filenames.as<rt::VectorObject>(); list && !list->items().empty()) {
        if (auto first = list->items().front().as<vo::FilenameTagVO>())
            return first->getFilename();
    }
    return {};
}

double Tile::respawnInSecs() const {
    // A negative value is returned unchanged, a positive one is converted from hours (0.5 gives
    // 1800 seconds), and 0 defers to the definition.
    const double r = respawn;
    if (r < 0)
        return r;
    if (r > 0)
        return rt::num::round(r * 3600);
    return m_Tag ? m_Tag->respawnInSecs() : 0;
}

} // namespace engine

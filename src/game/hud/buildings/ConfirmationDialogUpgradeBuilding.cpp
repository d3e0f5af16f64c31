/*
 * Asks whether to start a building's next upgrade, showing what it brings, how long it takes and,
 * on a cover, why it cannot be bought yet. The art is filled from the options before the base
 * dialog is constructed; texts, button and bindings come later and read the tile kept in
 * m_TargetTile. Accepting tests the upgrade again: a shortage of lunar or dust opens another
 * dialog that can lead to a retry, while any result other than missing funds closes this one. When
 * the answer is sent, a given callback takes over; without one the dialog itself pays and
 * schedules.
 */
#include "game/hud/buildings/ConfirmationDialogUpgradeBuilding.h"

#include "engine/app/LocalizationManager.h"
#include "engine/creatures/MonsterRarityManager.h"
#include "engine/creatures/vo/MonsterRarityTagVO.h"
#include "engine/defs/Macro.h"
#include "engine/defs/loot/LootTag.h"
#include "engine/defs/vo/BuildingItemVO.h"
#include "engine/defs/vo/BuildingTagVO.h"
#include "engine/defs/vo/BuildingUpgradeVO.h"
#include "engine/defs/vo/CostVO.h"
#include "engine/defs/vo/TimeLengthVO.h"
#include "engine/records/BuildingDataVO.h"
#include "engine/tiles/Tile.h"
#include "engine/tiles/TileTag.h"
#include "engine/util/Utils.h"
#include "game/hud/HudCreationManager.h"
#include "game/hud/HudServices.h"
#include "game/hud/buttons/ButtonElement.h"
#include "game/hud/common/HudText.h"
#include "game/hud/main/TargetTileValues.h"
#include "game/player/Player.h"
#include "game/session/Debug.h"
#include "managers/buildings/BuildingManager.h"
#include "managers/loot/LootManager.h"
#include "managers/session/TimeManager.h"
#include "rt/app/Log.h"
#include "rt/display/DisplayObjectContainer.h"
#include "rt/display/MovieClip.h"
#include "rt/events/MouseEvent.h"
#include "rt/lang/ClassRegistry.h"
#include "rt/lang/Object.h"
#include "rt/lang/Vector.h"
#include "rt/text/TextField.h"

#include <cmath>
#include <exception>
#include <limits>
#include <utility>
#include <vector>

namespace game::hud::dialog {

namespace {

using BM = managers::BuildingManager;
using engine::vo::CostVO;
using managers::LocalizationManager;

constexpr std::string_view kUpgradeLog = "ConfirmationDialogUpgradeBuilding";

// The frame labels of the benefit icons ("beastcapactiy" as the art spells it).
constexpr std::string_view kBuildingSymbolLunar = "lunar";
constexpr std::string_view kBuildingSymbolFuel = "fuel";
constexpr std::string_view kBuildingSymbolRarity = "rarity";
constexpr std::string_view kBuildingSymbolBattlePoints = "BP";
constexpr std::string_view kBuildingSymbolEggCapacity = "eggcapacity";
constexpr std::string_view kBuildingSymbolBeastCapacity = "beastcapactiy";
constexpr std::string_view kBuildingSymbolCrystalCapacity = "crystalcapacity";
constexpr std::string_view kBuildingSymbolLabCapacity = "laboratorycapacity";
constexpr std::string_view kBuildingSymbolEnergyPotion = "energypotion";
constexpr std::string_view kBuildingSymbolTonic = "tonic";
constexpr std::string_view kBuildingSymbolRevivePotion = "revivepotion";
constexpr std::string_view kBuildingSymbolAlliances = "alliances";
constexpr std::string_view kBuildingSymbolWood = "wood";
constexpr std::string_view kBuildingSymbolDust = "dust";
constexpr std::string_view kBuildingSymbolTrials = "tournaments_challenge";
constexpr std::string_view kBuildingSymbolTournament = "tournament_pvp_name";

// Buildings of these two types are repaired rather than upgraded: initText() gives them other
// captions, and their benefit lines carry no values.
constexpr std::string_view kTypeRepairArena = "arena";
constexpr std::string_view kTypeRepairCommTower = "comm tower";

// Null when the parent is not a container or has no such child, which lets the setters below skip
// parts the art lacks. The pointer owns nothing and is meant for immediate use.
rt::DisplayObject* upgradeChild(const rt::DisplayObject& parent, std::string_view name) {
    const auto* container = dynamic_cast<const rt::DisplayObjectContainer*>(&parent);
    return container ? container->getChildByName(name).get() : nullptr;
}

void upgradeSetText(const rt::DisplayObject& art, const std::string& name, const std::string& text) {
    // A child of that name that is not a text field is left alone, just like a missing one.
    if (auto* field = dynamic_cast<rt::TextField*>(upgradeChild(art, name)))
        field->setText(text);
}

void upgradeSetVisible(const rt::DisplayObject& parent, std::string_view name, bool visible) {
    if (auto* child = upgradeChild(parent, name))
        child->setVisible(visible);
}

// Whole numbers as plain decimals, with separators when asked.
std::string upgradeNumber(double value, bool commas) {
    // Infinity and NaN become an empty string, which setIcon() treats as a value that could not be
    // read.
    if (!std::isfinite(value))
        return {};
    if (commas)
        return engine::Utils::numberWithCommas(value);
    // Below 9.0e15 a double still holds every whole number exactly and fits a long long, so the
    // cast loses nothing: 1500 gives "1500". Fractions and larger values go to the separator
    // version even when no separators were asked for.
    if (value == std::floor(value) && std::fabs(value) < 9.0e15)
        return std::to_string(static_cast<long long>(value));
    return engine::Utils::numberWithCommas(value);
}

// Upgrade indices count from 0. A missing tile or record reads as 0, so such a tile is treated as
// being at its first level.
int32_t upgradeIndexOf(const std::shared_ptr<engine::Tile>& tile) {
    const auto& record = tile ? tile->buildingData() : nullptr;
    return record ? record->upgrade() : 0;
}

// u + n without overflow: a stored index near the limit reads as the limit.
int32_t upgradePlus(int32_t u, int32_t n) {
    // The comparison is arranged so that it cannot overflow itself, which holds only while n is
    // not negative. With u at 2147483647 and n = 1 the result stays 2147483647, and the lookup for
    // that index is then left to refuse it.
    return u > std::numeric_limits<int32_t>::max() - n ? std::numeric_limits<int32_t>::max() : u + n;
}

// The rarity of an order; null (one log line) past the rarities there are.
std::shared_ptr<managers::vo::MonsterRarityTagVO> upgradeRarity(int32_t order, std::string_view what) {
    std::shared_ptr<managers::vo::MonsterRarityTagVO> rarity;
    try {
        // A throw and a null result are handled alike: both reach the log line below and return
        // null, so callers test only for null.
        rarity = managers::MonsterRarityManager::getRarityByOrder(order);
    } catch (const std::exception&) {
        // An order past the catalogue is refused by it; the line shows nothing.
    }
    if (!rarity)
        rt::Log::warning(kUpgradeLog, std::string(what) + ": no rarity of order " + std::to_string(order));
    return rarity;
}

std::string upgradeQualityName(const std::shared_ptr<engine::Tile>& tile, int32_t level) {
    std::shared_ptr<managers::vo::MonsterRarityTagVO> quality;
    try {
        // Asked for the next level too, which may lie past the last rarity. The empty name
        // returned then makes setIcon() hide the arrow instead of pointing it at nothing.
        quality = BM::getCurrentQuality(tile, level);
    } catch (const std::exception&) {
        // A level past the rarities has no quality.
    }
    if (!quality) {
        rt::Log::warning(kUpgradeLog, "no quality at level index " + std::to_string(level));
        return {};
    }
    return quality->m_Name;
}

std::string upgradeHabitatCapacity(int32_t order) {
    // The upgrade index is used directly as the rarity order, so a habitat at upgrade 0 shows the
    // capacity of the rarity of order 0, and its next value that of order 1.
    const auto rarity = upgradeRarity(order, "habitat capacity");
    return rarity ? upgradeNumber(rarity->m_HabitatLunarCapacity, true) : std::string();
}

std::string upgradeRarityName(int32_t order) {
    const auto rarity = upgradeRarity(order, "habitat rarity");
    return rarity ? rarity->m_Name : std::string();
}

std::string upgradeMacro(std::string_view name, int32_t index, bool commas) {
    return upgradeNumber(game::Macro::getVal(name, index, 0), commas);
}

// The first cost of record u; null (one log line) when the record has none.
std::shared_ptr<CostVO> upgradeFirstCost(const std::shared_ptr<engine::Tile>& tile) {
    // No tile or no tag returns null without a log line; the warning is kept for a known building
    // whose upgrade record lacks a cost.
    if (!tile || !tile->getBuildingTag())
        return nullptr;
    const auto costs = BM::upgradeCost(tile->getBuildingTag(), tile->buildingData(), upgradeIndexOf(tile));
    if (!costs || costs->empty() || !costs->front()) {
        rt::Log::warning(kUpgradeLog, "upgrade record " + std::to_string(upgradeIndexOf(tile)) + " of " +
                                          tile->getBuildingTag()->name + " has no cost");
        return nullptr;
    }
    return costs->front();
}

} // namespace

RT_DEFINE_CLASS(ConfirmationDialogUpgradeBuilding, "com.vexmoor.game.hud.buildings", ConfirmationDialog,
                [](rt::ClassBuilder<ConfirmationDialogUpgradeBuilding>& c) {
                    // Text in the art asks for these by string, so the names must match the ones
                    // used there.
                    c.reader("upgradeLevel", &ConfirmationDialogUpgradeBuilding::upgradeLevel)
                        .reader("upgradeTimeInfo", &ConfirmationDialogUpgradeBuilding::upgradeTimeInfo);
                })

ConfirmationDialogUpgradeBuilding::ConfirmationDialogUpgradeBuilding(Callback callback, const rt::Value& options)
    : ConfirmationDialog(preparedArt(options), nullptr, std::move(callback), options) {
    // Has to be set before readUpgradeTime(), which finds the tile through this member.
    m_TargetTile = engine::Utils::getObjectVal(options, "tile", rt::Value::null());
    // Read once: the bound text asks on every redraw.
    m_UpgradeTimeText = readUpgradeTime();
}

// Runs while the base constructor's arguments are evaluated, when no member of this object exists
// yet. It and the two helpers it calls may therefore work only from what they are passed, which is
// why the tile is unwrapped from the options here and again later from m_TargetTile.
HudElement::DisplayPtr ConfirmationDialogUpgradeBuilding::preparedArt(const rt::Value& options) {
    DisplayPtr art = createArt("BuildingConfirmationMC");
    const TilePtr target = TileValue::unwrap(engine::Utils::getObjectVal(options, "tile", rt::Value::null()));
    if (art) {
        // A null tile is passed on as it is; initUnlocks() then takes its last branch.
        initUnlocks(*art, target);
        checkForFailure(*art, target);
    }
    return art;
}

ConfirmationDialogUpgradeBuilding::TilePtr ConfirmationDialogUpgradeBuilding::tile() const {
    return TileValue::unwrap(m_TargetTile);
}

void ConfirmationDialogUpgradeBuilding::constructed() {
    ConfirmationDialog::constructed();
    // initText() looks up child elements of the dialog, so the base step has to finish first.
    initText();
}

void ConfirmationDialogUpgradeBuilding::setDialogFlags() {
    ConfirmationDialog::setDialogFlags();
    // Added with |= so that the flags chosen by the base stay set.
    m_DialogFlag |= kDialogFlagHaveBlackBackground | kDialogFlagAlwaysInFront | kDialogFlagNeverHide;
}

// ---- the benefit lines ------------------------------------------------------------------------------

void ConfirmationDialogUpgradeBuilding::setIcon(rt::DisplayObject& art, int line, bool on, std::string_view symbol,
                                                std::string_view labelKey, const std::string& current,
                                                const std::string& next) {
    const std::string index = std::to_string(line);
    auto* icon = dynamic_cast<rt::MovieClip*>(upgradeChild(art, "icon" + index));
    // A line switched off hides its icon and arrow but leaves its three texts as the art has them.
    if (!on) {
        if (icon) {
            icon->gotoAndStop(0);
            icon->setVisible(false);
        }
        upgradeSetVisible(art, "arrow" + index, false);
        return;
    }
    // Nothing here makes an icon or arrow visible again, so a line that is on relies on both being
    // visible in the art as drawn.
    if (icon)
        icon->gotoAndStop(symbol);
    upgradeSetText(art, "unlock" + index, LocalizationManager::msg(labelKey));
    upgradeSetText(art, "unlockCur" + index, current);
    upgradeSetText(art, "unlockNext" + index, next);
    // A value that could not be read is empty like a line without values: no arrow to it.
    if (current.empty() || next.empty())
        upgradeSetVisible(art, "arrow" + index, false);
}

void ConfirmationDialogUpgradeBuilding::initUnlocks(rt::DisplayObject& art, const TilePtr& tile) {
    const auto& tag = tile ? tile->getBuildingTag() : nullptr;
    // An empty type matches none of the named buildings. Every named branch can therefore use the
    // tile and its tag without a null check: a type that matches proves both exist.
    const std::string type = tag ? tag->type : std::string();
    const int32_t u = upgradeIndexOf(tile);
    // u is the current index and u1 the one being bought, so the pairs below compare the building
    // before and after the upgrade. Both come from the same clamped arithmetic, so a stored index
    // at the limit shows equal values instead of overflowing.
    const int32_t u1 = upgradePlus(u, 1);
    const auto plain = [](int32_t value) { return std::to_string(value); };
    const std::string none;

    // At upgrade 0 the habitat compares the rarities of order 0 and 1, by capacity on the first
    // line and by name on the second. At the last rarity the next value is empty and the arrow
    // goes away.
    if (type == BM::kBuildingTypeHabitat) {
        setIcon(art, 0, true, kBuildingSymbolLunar, "buildingupgrade_2_info", upgradeHabitatCapacity(u),
                upgradeHabitatCapacity(u1));
        setIcon(art, 1, true, kBuildingSymbolRarity, "buildingupgrade_3_info", upgradeRarityName(u),
                upgradeRarityName(u1));
        setIcon(art, 2, false, {}, {}, none, none);
    } else if (type == BM::kBuildingTypeSpaceShip) {
        setIcon(art, 0, true, kBuildingSymbolLunar, "buildingupgrade_4_info", upgradeMacro("gameVarCapCurrency", u, true),
                upgradeMacro("gameVarCapCurrency", u1, true));
        setIcon(art, 1, true, kBuildingSymbolFuel, "buildingupgrade_5_info", upgradeMacro("gameVarCapFuel", u, false),
                upgradeMacro("gameVarCapFuel", u1, false));
        const auto& player = Player::player();
        // The current size is the player's total, while the next one is the slot count of the
        // following upgrade record. Either may be missing; its text is then empty and the line
        // shows no arrow.
        const std::string current = player ? plain(player->getTotalSpaceShipSize(-1)) : none;
        const auto next = BM::nextUpgrade(tag, tile->buildingData());
        if (!next)
            rt::Log::warning(kUpgradeLog, "the space ship has no upgrade record after " + plain(u));
        setIcon(art, 2, true, kBuildingSymbolBattlePoints, "buildingupgrade_6_info", current,
                next ? plain(next->spaceShipSlots) : none);
    } else if (type == BM::kBuildingTypeIncubation) {
        // The egg capacity is the level itself, one more than the index: at upgrade 0 the line
        // reads 1 and then 2.
        setIcon(art, 0, true, kBuildingSymbolEggCapacity, "buildingupgrade_7_info", plain(u1),
                plain(upgradePlus(u, 2)));
        setIcon(art, 1, false, {}, {}, none, none);
        setIcon(art, 2, false, {}, {}, none, none);
    } else if (type == BM::kBuildingTypeCryo) {
        // Here the tile works out the capacity for a given index, so the same call serves both the
        // current and the next value.
        setIcon(art, 0, true, kBuildingSymbolBeastCapacity, "buildingupgrade_8_info", plain(tile->getBeastCapacity(u)),
                plain(tile->getBeastCapacity(u1)));
        setIcon(art, 1, false, {}, {}, none, none);
        setIcon(art, 2, false, {}, {}, none, none);
    } else if (type == BM::kBuildingTypeCrystallizer) {
        setIcon(art, 0, true, kBuildingSymbolCrystalCapacity, "buildingupgrade_12_info", plain(tile->getCapacity(u)),
                plain(tile->getCapacity(u1)));
        setIcon(art, 1, true, kBuildingSymbolRarity, "buildingupgrade_3_info", upgradeQualityName(tile, u),
                upgradeQualityName(tile, u1));
        setIcon(art, 2, false, {}, {}, none, none);
    } else if (type == BM::kBuildingTypeFusion) {
        setIcon(art, 0, true, kBuildingSymbolRarity, "buildingupgrade_3_info", upgradeQualityName(tile, u),
                upgradeQualityName(tile, u1));
        setIcon(art, 1, false, {}, {}, none, none);
        setIcon(art, 2, false, {}, {}, none, none);
    } else if (type == BM::kBuildingTypeLaboratory) {
        setIcon(art, 0, true, kBuildingSymbolLabCapacity, "buildingupgrade_9_info", plain(u1), plain(upgradePlus(u, 2)));
        // The item the next level unlocks, by the current level; other levels leave the line as drawn.
        const int32_t level = u1;
        // A laboratory at upgrade 0 has level 1 and shows the energy potion with entry 1 of its
        // item list; upgrade 2 shows the revive potion with entry 3. From upgrade 3 on the symbol
        // is empty and the whole lookup is skipped.
        const std::string_view symbol = level == 1   ? kBuildingSymbolEnergyPotion
                                        : level == 2 ? kBuildingSymbolTonic
                                        : level == 3 ? kBuildingSymbolRevivePotion
                                                     : std::string_view();
        if (!symbol.empty()) {
            // The item list is a dynamic value. If it is not a vector it counts as empty, and the
            // size test below then turns a list that is too short into a null item and a log line
            // rather than a read past the end.
            const auto items = tag->items.as<rt::VectorObject>();
            const auto entries = items ? items->items() : std::vector<rt::Value>{};
            const auto item = static_cast<size_t>(level) < entries.size()
                                  ? entries[static_cast<size_t>(level)].as<managers::vo::BuildingItemVO>()
                                  : nullptr;
            const auto loot = item ? managers::LootManager::getTagById(item->getItemId()) : nullptr;
            // The loot's name is handed over as the label key, so it goes through the localization
            // lookup like the other labels.
            if (loot)
                setIcon(art, 1, true, symbol, loot->name, none, none);
            else
                rt::Log::warning(kUpgradeLog, "the laboratory has no item " + plain(level) + " to show");
        }
        setIcon(art, 2, false, {}, {}, none, none);
    } else if (type == kTypeRepairArena) {
        // A repair brings features rather than larger numbers, so both values are empty and the
        // arrows disappear.
        setIcon(art, 0, true, kBuildingSymbolTrials, "tournaments_challenge", none, none);
        setIcon(art, 1, true, kBuildingSymbolTournament, "tournament_pvp_name", none, none);
        setIcon(art, 2, false, {}, {}, none, none);
    } else if (type == kTypeRepairCommTower) {
        setIcon(art, 0, true, kBuildingSymbolAlliances, "buildingupgrade_10_info", none, none);
        setIcon(art, 1, true, kBuildingSymbolAlliances, "buildingupgrade_11_info", none, none);
        setIcon(art, 2, false, {}, {}, none, none);
    } else if (type == BM::kBuildingTypeCosmicDustCollector) {
        // Capacity and rate are read with the same pair of indices; both lines share the dust icon
        // and differ by their labels.
        setIcon(art, 0, true, kBuildingSymbolDust, "buildingupgrade_14_info",
                upgradeMacro("CosmicDustCollectorCap", u, true), upgradeMacro("CosmicDustCollectorCap", u1, true));
        setIcon(art, 1, true, kBuildingSymbolDust, "buildingupgrade_15_info",
                upgradeMacro("CosmicDustCollectorRate", u, true), upgradeMacro("CosmicDustCollectorRate", u1, true));
        setIcon(art, 2, false, {}, {}, none, none);
    } else if (type == BM::kBuildingTypeCosmicForge) {
        setIcon(art, 0, true, kBuildingSymbolDust, "buildingupgrade_16_info", upgradeNumber(tile->getCapacity(-1), true),
                upgradeNumber(tile->getCapacity(u1), true));
        setIcon(art, 1, true, kBuildingSymbolRarity, "buildingupgrade_17_info", upgradeQualityName(tile, u),
                upgradeQualityName(tile, u1));
        setIcon(art, 2, false, {}, {}, none, none);
    } else {
        // Buildings without benefit lines of their own get the wood icon on all three lines. Texts
        // and arrows are not touched, so they stay as drawn.
        for (int line = 0; line < 3; ++line) {
            if (auto* icon = dynamic_cast<rt::MovieClip*>(upgradeChild(art, "icon" + std::to_string(line))))
                icon->gotoAndStop(kBuildingSymbolWood);
        }
        Debug::log("all wood for: " + (tile && tile->tag() ? tile->tag()->name : std::string()), 0);
    }
}

// ---- the cover --------------------------------------------------------------------------------------

std::string ConfirmationDialogUpgradeBuilding::failureReasonKey(int32_t code, int32_t tileId) {
    // Two results have a reason to show. Missing funds are worded differently for the cosmic
    // forge; every other code returns an empty key, which the caller takes as no cover.
    if (code == BM::kAppointmentErrorInsufficientFunds)
        return tileId == BM::kTileTagIdCosmicForge ? "buildingupgrade_18_info" : "buildingupgrade_0_info";
    if (code == BM::kAppointmentErrorInsufficientQuality)
        return "buildingupgrade_1_info";
    return {};
}

void ConfirmationDialogUpgradeBuilding::checkForFailure(rt::DisplayObject& art, const TilePtr& tile) {
    // Asks whether the upgrade could be scheduled, using the same arguments as accept(), so the
    // cover and the click judge by the same test.
    const int32_t code =
        BM::canScheduleAppointment(tile, BM::kAppointmentTypeUpgrade, BM::kAppointmentSlotIdle, {});
    const std::string key = failureReasonKey(code, tile ? tile->id() : -1);
    // The cover is taken to be visible in the art: without a reason it is hidden here, and with
    // one just its text is filled in.
    if (key.empty()) {
        upgradeSetVisible(art, "cantBuyCover", false);
        return;
    }
    upgradeSetText(art, "reasonForFailure", LocalizationManager::msg(key));
}

// ---- texts and button -------------------------------------------------------------------------------

void ConfirmationDialogUpgradeBuilding::initText() {
    const TilePtr target = tile();
    const std::string type = target && target->getBuildingTag() ? target->getBuildingTag()->type : std::string();
    // Decides all the wording below. A tile without a tag has an empty type and so gets the
    // upgrade captions.
    const bool repair = type == kTypeRepairArena || type == kTypeRepairCommTower;
    const auto text = [this](std::string_view name) { return std::dynamic_pointer_cast<HudText>(getChildElementByName(name)); };
    // The level number makes no sense for a repair, so both the caption and the bound number are
    // hidden then.
    for (const char* name : {"upgradeToLevel", "info$upgradeLevel"}) {
        if (const auto field = text(name))
            field->getDisplay()->setVisible(!repair);
    }
    // The title works the other way round: its text is set in both cases, but it is visible for
    // repairs only.
    if (const auto title = text("title")) {
        title->setStartText("comm_tower_repair");
        title->getDisplay()->setVisible(repair);
    }
    if (repair) {
        if (const auto caption = text("timeToUpgrade"))
            caption->setStartText("TIME TO REPAIR");
    }
}

void ConfirmationDialogUpgradeBuilding::initButtons() {
    // Without the button there is nothing to click and no price to show, so the rest is skipped.
    m_AcceptButton = findButton("BuyBuildingUpgradeButtonMC");
    if (!m_AcceptButton)
        return;
    m_AcceptButton->addClickFunction([this](rt::MouseEvent& event) { onAcceptClick(event); });
    // The button art carries one icon for each currency, and the branches below hide the two that
    // do not apply. With a lunar price the gem and the dust go and the lunar icon stays. A missing
    // cost or any other type hides none of them.
    const auto cost = upgradeFirstCost(tile());
    const uint32_t type = cost ? cost->m_Type : CostVO::kCostTypeNone;
    const rt::DisplayObject& button = *m_AcceptButton->getDisplay();
    if (type == CostVO::kCostTypeCurrency2) {
        upgradeSetVisible(button, "lunar", false);
        upgradeSetVisible(button, "dust", false);
    } else if (type == CostVO::kCostTypeCurrency) {
        upgradeSetVisible(button, "gem", false);
        upgradeSetVisible(button, "dust", false);
    } else if (type == CostVO::kCostTypeDust) {
        upgradeSetVisible(button, "gem", false);
        upgradeSetVisible(button, "lunar", false);
    }
}

// ---- readers ----------------------------------------------------------------------------------------

std::string ConfirmationDialogUpgradeBuilding::upgradeLevel() const {
    // The level being bought, counted from 1: index 0 is level 1, so its upgrade shows "2".
    // Widened to 64 bits because adding 2 near the limit of a stored index would overflow.
    return std::to_string(static_cast<int64_t>(upgradeIndexOf(tile())) + 2);
}

std::string ConfirmationDialogUpgradeBuilding::upgradeTimeInfo() const {
    return m_UpgradeTimeText;
}

// Logs and falls back to a duration of 0 when no time record is found, so the bound text always
// has something to show. Called from the constructor, after m_TargetTile is set.
std::string ConfirmationDialogUpgradeBuilding::readUpgradeTime() const {
    const TilePtr target = tile();
    const auto time = target && target->getBuildingTag()
                          ? BM::upgradeTime(target->getBuildingTag(), target->buildingData(), upgradeIndexOf(target))
                          : nullptr;
    if (!time) {
        rt::Log::warning(kUpgradeLog, "upgrade record " + std::to_string(upgradeIndexOf(target)) + " has no time");
        return managers::TimeManager::secsToString(0, -1, 0);
    }
    const double seconds = time->getTotalSeconds();
    // A negative, infinite or NaN length is shown as 0 instead of reaching the formatter.
    return managers::TimeManager::secsToString(std::isfinite(seconds) && seconds > 0 ? seconds : 0, -1, 0);
}

// ---- bindings ---------------------------------------------------------------------------------------

void ConfirmationDialogUpgradeBuilding::initVariablesInternal() {
    const TilePtr target = tile();
    // Shows the building as it will look afterwards: at upgrade 0 the icon of upgrade 1 is bound.
    // A missing tile or tag binds an empty path.
    const std::string icon = target && target->tag()
                                 ? target->tag()->getIconPath(upgradePlus(upgradeIndexOf(target), 1))
                                 : std::string();
    addVariable(rt::Value(icon), "filename");
    addVariable(m_TargetTile, "tile");
    ConfirmationDialog::initVariablesInternal();
}

void ConfirmationDialogUpgradeBuilding::cleanupInternal() {
    // Both variables go before the base cleanup, under the same names they were bound with.
    removeVariable("filename");
    removeVariable("tile");
    ConfirmationDialog::cleanupInternal();
}

// ---- answers ----------------------------------------------------------------------------------------

void ConfirmationDialogUpgradeBuilding::onAcceptClick(rt::MouseEvent&) {
    // The work sits in accept() because a retry has to run it again without a mouse event.
    accept();
}

void ConfirmationDialogUpgradeBuilding::accept() {
    // Stored before close(), since sendCallBackInternal() pays only when it finds this value.
    m_ReturnValue = kReturnTypeTrue;
    const TilePtr target = tile();
    // Tested again at each click rather than remembered from the time the art was filled, because
    // the player's funds may have changed in between, not least through the shortage dialog.
    const int32_t code =
        BM::canScheduleAppointment(target, BM::kAppointmentTypeUpgrade, BM::kAppointmentSlotIdle, {});
    if (code == BM::kAppointmentErrorInsufficientFunds) {
        // Fetches the price for this very appointment. With no usable cost there is no amount to
        // ask for, so the click ends here and the dialog stays open.
        const auto costs =
            BM::getCostsForAppointment(target, BM::kAppointmentTypeUpgrade, BM::kAppointmentSlotIdle, {});
        const auto cost = costs && !costs->empty() ? costs->front() : nullptr;
        if (!cost)
            return;
        // The shortage dialog may outlive this one, so the retry holds a weak reference. It does
        // nothing if this dialog is destroyed or already closed, and an empty answer counts as 0,
        // which is not an acceptance.
        const std::weak_ptr<ConfirmationDialogUpgradeBuilding> self = sharedAs<ConfirmationDialogUpgradeBuilding>();
        const Callback retry = [self](const std::vector<rt::Value>& answer) {
            const auto alive = self.lock();
            if (alive && !alive->isClosed())
                alive->onRetryAccept(answer.empty() ? 0 : answer[0].toInt32());
        };
        auto data = rt::Object::create();
        // The full price: the shortage dialog works out what is missing.
        if (cost->m_Type == CostVO::kCostTypeCurrency) {
            data->set("lunarAmount", rt::Value(cost->value()));
            HudCreationManager::insufficientFundsLunarDialog(retry, rt::Value(data));
        } else if (cost->m_Type == CostVO::kCostTypeDust) {
            data->set("dustAmount", rt::Value(cost->value()));
            HudCreationManager::insufficientFundsDustDialog(retry, rt::Value(data));
        }
        // Returns without closing, so this dialog is still there when the retry comes in.
        return;
    }
    // An id of -1 stands for no sound.
    if (m_EndSoundId != -1)
        HudServices::get().playSound(m_EndSoundId);
    close();
}

void ConfirmationDialogUpgradeBuilding::onRetryAccept(int32_t result) {
    // An acceptance of the shortage dialog starts accept() from the top, so the funds are tested
    // again; if they still fall short, the player is asked once more. Any other answer leaves this
    // dialog open and unchanged.
    if (result == kReturnTypeTrue)
        accept();
}

void ConfirmationDialogUpgradeBuilding::sendCallBackInternal() {
    // With a callback, the answer goes through the base and nothing is paid or scheduled here;
    // that is left to the receiver. Doing both could charge for the same upgrade twice.
    if (m_CallbackFunction) {
        ConfirmationDialog::sendCallBackInternal();
        return;
    }
    // Without a callback a decline ends here, so payment needs an explicit acceptance.
    if (m_ReturnValue != kReturnTypeTrue)
        return;
    // A refusal is logged by the scheduling itself.
    BM::payForAndScheduleAppointment(tile(), BM::kAppointmentTypeUpgrade, BM::kAppointmentSlotIdle, {});
}

} // namespace game::hud::dialog

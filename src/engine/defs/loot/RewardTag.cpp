/*
 * Carries one reward through copying, saving, loading and display. m_Type decides which of the
 * other fields matter: an id for loot, tiles and beasts, a variable name and a value for game
 * variables, nested records for eggs, crystals and talismans. clone and copyFrom work between
 * tags, copyToSaveData and newCopyFromSaveData between a tag and its save record. Icons and
 * descriptions are looked up when asked for, through the current RewardTagLookups and the
 * managers, and a failed lookup gives an empty result.
 */
#include "engine/defs/loot/RewardTag.h"

#include "engine/app/LocalizationManager.h"
#include "engine/creatures/ElementManager.h"
#include "engine/creatures/MonsterManager.h"
#include "engine/creatures/MonsterTag.h"
#include "engine/creatures/TalismanManager.h"
#include "engine/creatures/TalismanRecipeTag.h"
#include "engine/creatures/vo/ElementVO.h"
#include "engine/defs/DefsCatalogue.h"
#include "engine/defs/loot/LootTag.h"
#include "engine/defs/loot/RewardTagLookups.h"
#include "engine/defs/vo/TimeLengthVO.h"
#include "engine/objects/ModelServices.h"
#include "engine/records/DDLArray.h"
#include "engine/records/TalismanDataVO.h"
#include "engine/util/Utils.h"
#include "generated/io2/CrystalSaveData.h"
#include "generated/io2/RewardSaveData.h"
#include "generated/io2/TalismanSaveData.h"
#include "rt/app/Log.h"
#include "rt/lang/Num.h"

namespace engine {

RT_DEFINE_CLASS(RewardTag, "com.vexmoor.engine", rt::Object, [](auto& c) {
    c.field("m_Type", &RewardTag::m_Type);
    c.field("m_GameVar", &RewardTag::m_GameVar);
    c.field("m_Id", &RewardTag::m_Id);
    c.field("m_Value", &RewardTag::m_Value);
    c.field("m_Count", &RewardTag::m_Count);
    c.field("m_SpawnInfoVO", &RewardTag::m_SpawnInfoVO);
    c.field("m_ShieldTime", &RewardTag::m_ShieldTime);
    c.field("m_InstantFunction", &RewardTag::m_InstantFunction);
    c.field("m_BuildingType", &RewardTag::m_BuildingType);
    c.field("m_StarReward", &RewardTag::m_StarReward);
    c.field("m_TileFlags", &RewardTag::m_TileFlags);
    c.field("m_MonsterLevel", &RewardTag::m_MonsterLevel);
    c.field("m_MonsterIsSellable", &RewardTag::m_MonsterIsSellable);
    c.field("m_CrystalData", &RewardTag::m_CrystalData);
    c.field("m_TalismanData", &RewardTag::m_TalismanData);
})

namespace {

constexpr std::string_view kRewardTagLogChannel = "RewardTag";
constexpr const char* kRewardCrystalAlias = "com.vexmoor.game.tracked.CrystalDataVO";

// ---- the crystal record, by field name ---------------------------------------------------------
// The reward copies crystals through their stored fields, which works for
// the typed records and for the objects that stand in for them.

rt::ObjectPtr rewardNewRecord(const char* alias) {
    // Two cases lead to the plain object below: no class is registered under the alias, or its
    // class did not make an instance. The object is marked with the alias, so what it stands for
    // stays known.
    if (const rt::ClassInfo* info = rt::getClassByAlias(alias)) {
        if (rt::ObjectPtr record = info->createInstance())
            return record;
    }
    auto record = rt::Object::create();
    record->setUnknownAlias(alias);
    return record;
}

// A null record reads as 0, so callers need no check of their own.
int32_t rewardIntField(const rt::ObjectPtr& record, std::string_view name) {
    return record ? record->get(name).toInt32() : 0;
}

// Makes a new record on every call, which is what keeps copied crystals independent of their
// source.
rt::ObjectPtr rewardNewCrystal(int32_t elementId, int32_t attack, int32_t defense) {
    rt::ObjectPtr crystal = rewardNewRecord(kRewardCrystalAlias);
    crystal->set("m_ElementId", rt::Value(elementId));
    crystal->set("m_Attack", rt::Value(attack));
    crystal->set("m_Defense", rt::Value(defense));
    return crystal;
}

// Overwrites the three numbers in the existing sub-record. A null crystal would write zeros, so
// copyToSaveData calls this only when there is one.
void rewardCrystalToSave(const rt::ObjectPtr& crystal, io2::CrystalSaveData& save) {
    save.setElementId(rewardIntField(crystal, "m_ElementId"));
    save.setAttack(rewardIntField(crystal, "m_Attack"));
    save.setDefense(rewardIntField(crystal, "m_Defense"));
}

rt::ObjectPtr rewardCrystalFromSave(const io2::CrystalSaveData& save) {
    return rewardNewCrystal(save.getElementId(), save.getAttack(), save.getDefense());
}

// Logs a lookup that found nothing, as in "no tile 12 for a reward"; the caller still has to
// return its own empty result.
void rewardUnknown(std::string_view what, int32_t id) {
    rt::Log::error(kRewardTagLogChannel,
                   "no " + std::string(what) + " " + std::to_string(id) + " for a reward");
}

// A file name, or nothing for an empty one.
std::optional<std::string> rewardTagNonEmpty(std::string filename) {
    if (filename.empty())
        return std::nullopt;
    return filename;
}

// The first file of a loot item; nothing without the item or its files.
std::optional<std::string> rewardTagIconOf(const std::shared_ptr<LootTag>& item) {
    return item ? rewardTagNonEmpty(item->getFilename()) : std::nullopt;
}

} // namespace

// ---- values -----------------------------------------------------------------------------------

std::string_view RewardTag::typeName(int32_t type) {
    // The first three names match the type strings of LootRewardVO, but a beast is "beast" here
    // and "monster" there, so the two sets are not interchangeable.
    switch (type) {
    case kRewardTypeLoot:
        return "loot item";
    case kRewardTypeLootTable:
        return "loot table";
    case kRewardTypeGameVar:
        return "game var";
    case kRewardTypeEgg:
        return "egg";
    case kRewardTypeTile:
        return "tile";
    case kRewardTypeExpansion:
        return "expansion";
    case kRewardTypeShield:
        return "shield";
    case kRewardTypeInstant:
        return "instant";
    case kRewardTypeFill:
        return "fill";
    case kRewardTypeTileGroupUpgrade:
        return "tile group upgrade";
    case kRewardTypeBuildingUpgrade:
        return "building upgrade";
    case kRewardTypeCrystal:
        return "crystal";
    case kRewardTypeBeast:
        return "beast";
    case kRewardTypeRecipe:
        return "recipe";
    case kRewardTypeTalisman:
        return "talisman";
    default:
        return "";
    }
}

// Both tests are needed, since m_GameVar can hold text in a tag of another type too.
bool RewardTag::isCurrency2(const RewardTag& rewardTag) {
    return rewardTag.m_Type == kRewardTypeGameVar && rewardTag.m_GameVar == "currency2";
}

int32_t RewardTag::getId() const {
    return rt::num::toInt32(m_Id);
}

int32_t RewardTag::getMonsterLevel() const {
    return rt::num::toInt32(m_MonsterLevel);
}

int32_t RewardTag::getCount() const {
    return rt::num::toInt32(m_Count);
}

int32_t RewardTag::getValue() const {
    return rt::num::toInt32(m_Value);
}

// ---- copies -----------------------------------------------------------------------------------

std::shared_ptr<RewardTag> RewardTag::clone() const {
    auto copy = std::make_shared<RewardTag>();
    // Goes through copyFrom, so the clone gets its own crystal record and, for an egg, spawn info
    // separate from the source's.
    copy->copyFrom(*this);
    return copy;
}

void RewardTag::copyFrom(const RewardTag& source) {
    m_Type = source.m_Type;
    m_GameVar = source.m_GameVar;
    // The getters return int32_t, so the copy receives the converted number and not the raw stored
    // one.
    setId(source.getId());
    setValue(source.getValue());
    setCount(source.getCount());
    if (source.m_Type == kRewardTypeEgg && source.m_SpawnInfoVO) {
        // Spawn info already present is filled in place, so whoever else holds that object sees
        // the new values; otherwise a clone is taken. In neither case does this tag adopt the
        // source's own object.
        if (m_SpawnInfoVO)
            Utils::copyObjectData(m_SpawnInfoVO, source.m_SpawnInfoVO);
        else
            m_SpawnInfoVO = Utils::cloneObject(rt::Value(source.m_SpawnInfoVO));
    }
    setMonsterLevel(source.getMonsterLevel());
    setMonsterIsSellable(source.getMonsterIsSellable());
    // Rebuilt field by field as a new record, so a later change to one tag's crystal does not
    // reach the other.
    if (source.m_CrystalData)
        m_CrystalData = rewardNewCrystal(rewardIntField(source.m_CrystalData, "m_ElementId"),
                                         rewardIntField(source.m_CrystalData, "m_Attack"),
                                         rewardIntField(source.m_CrystalData, "m_Defense"));
}

void RewardTag::copyToSaveData(io2::RewardSaveData& saveData) const {
    saveData.setType(m_Type);
    saveData.setGameVar(m_GameVar);
    saveData.setId(getId());
    saveData.setVal(getValue());
    saveData.setCount(getCount());
    saveData.setMonsterLevel(getMonsterLevel());
    // The shield time is saved as a whole number of seconds, the form newCopyFromSaveData builds
    // it from again.
    if (m_ShieldTime)
        saveData.setShieldTimeSeconds(rt::num::toInt32(m_ShieldTime->getTotalSeconds()));
    if (m_CrystalData && saveData.m_Crystal)
        rewardCrystalToSave(m_CrystalData, *saveData.m_Crystal);
    // The slots too: the record's become the talisman's.
    if (m_TalismanData && saveData.m_Talisman)
        m_TalismanData->copyToSaveData(saveData.m_Talisman);
}

std::shared_ptr<RewardTag> RewardTag::newCopyFromSaveData(const io2::RewardSaveData& saveData) {
    auto reward = std::make_shared<RewardTag>();
    // Set before the sub-records are looked at, because the crystal and talisman tests below
    // compare this type.
    reward->m_Type = saveData.getType();
    reward->m_GameVar = saveData.getGameVar();
    reward->setId(saveData.getId());
    reward->setValue(saveData.getVal());
    reward->setCount(saveData.getCount());
    reward->setMonsterLevel(saveData.getMonsterLevel());
    // Zero seconds stands for no shield time: no object is made for it, so a saved length of 0
    // does not come back as a TimeLengthVO.
    if (saveData.getShieldTimeSeconds() != 0)
        reward->m_ShieldTime = std::make_shared<vo::TimeLengthVO>(saveData.getShieldTimeSeconds());
    // Only a reward of that kind carries the record's crystal or talisman: the
    // sub-records always exist.
    if (saveData.m_Crystal && reward->m_Type == kRewardTypeCrystal)
        reward->m_CrystalData = rewardCrystalFromSave(*saveData.m_Crystal);
    if (saveData.m_Talisman && reward->m_Type == kRewardTypeTalisman)
        reward->m_TalismanData = game::tracked::TalismanDataVO::newCopyFromSaveData(*saveData.m_Talisman);
    return reward;
}

// ---- texts and icons --------------------------------------------------------------------------

std::optional<std::string> RewardTag::getIconPath() const {
    RewardTagLookups& lookups = RewardTagLookups::current();
    switch (m_Type) {
    case kRewardTypeLoot: {
        const auto item = lookups.getLootTagById(getId());
        // The miss is logged here, then rewardTagIconOf turns the null item into no icon.
        if (!item)
            rewardUnknown("loot item", getId());
        return rewardTagIconOf(item);
    }
    case kRewardTypeEgg: {
        if (!m_SpawnInfoVO)
            return std::nullopt;
        // Any egg but a particular monster's shows the one generic egg.
        if (rewardIntField(m_SpawnInfoVO, "m_SpawnType") != 0)
            return ModelServices::get().getImageFilename("collectible_egg", 0);
        // For spawn type 0 the lookups turn the spawn info into a loot id, and that item's first
        // file is the icon.
        return rewardTagIconOf(lookups.getLootTagById(lookups.getEggLootId(m_SpawnInfoVO)));
    }
    case kRewardTypeTile: {
        const auto filename = lookups.getTileFilename(getId());
        // A missing tile is logged; a tile that is found but has an empty file name gives no icon
        // without a log line.
        if (!filename) {
            rewardUnknown("tile", getId());
            return std::nullopt;
        }
        return rewardTagNonEmpty(*filename);
    }
    case kRewardTypeCrystal:
        // A reward without crystal data passes null on and so has no icon.
        return rewardTagIconOf(m_CrystalData ? lookups.getCrystalForCrystalData(m_CrystalData) : nullptr);
    case kRewardTypeRecipe: {
        const auto recipe = managers::TalismanManager::getRecipeTag(getId());
        return recipe ? rewardTagNonEmpty(recipe->getIconPath()) : std::nullopt;
    }
    case kRewardTypeTalisman: {
        if (m_TalismanData)
            return rewardTagNonEmpty(m_TalismanData->getIconPath());
        // Without a talisman, the id names its recipe.
        const auto recipe = managers::TalismanManager::getRecipeTag(getId());
        return recipe ? rewardTagNonEmpty(recipe->getIconPath()) : std::nullopt;
    }
    // Types without a case above, such as game variables, shields and beasts, get no icon path
    // from here.
    default:
        return std::nullopt;
    }
}

// An empty string means there is nothing to show: the type has no text, its data is missing or its
// id is unknown.
std::string RewardTag::describeReward() const {
    if (m_Type == kRewardTypeLoot) {
        const auto item = RewardTagLookups::current().getLootTagById(getId());
        if (!item) {
            rewardUnknown("loot item", getId());
            return {};
        }
        std::string text = item->localizedName();
        // A count of 3 gives "Name (x3)"; a count of 1, 0 or below shows the bare name.
        if (getCount() >= 2)
            text += " (x" + std::to_string(getCount()) + ")";
        return text;
    }
    if (m_Type == kRewardTypeCrystal) {
        if (!m_CrystalData)
            return {};
        const int32_t elementId = rewardIntField(m_CrystalData, "m_ElementId");
        const auto element = managers::ElementManager::getElementById(elementId);
        if (!element) {
            rewardUnknown("element", elementId);
            return {};
        }
        // Attack 12, defense 8 and an element whose name localizes to Fire read "12 / 8 Fire".
        return std::to_string(rewardIntField(m_CrystalData, "m_Attack")) + " / " +
               std::to_string(rewardIntField(m_CrystalData, "m_Defense")) + " " +
               managers::LocalizationManager::msg(element->m_Name);
    }
    if (m_Type == kRewardTypeBeast) {
        const auto monster = managers::MonsterManager::getTagById(getId());
        if (!monster) {
            rewardUnknown("monster", getId());
            return {};
        }
        return managers::LocalizationManager::msg(monster->nameTag);
    }
    // From here on the reward is a game variable, and the variable's name picks the wording.
    if (m_Type != kRewardTypeGameVar)
        return {};
    // Only this variable gets its number through numberWithCommas; a value of 1500 for "currency2"
    // or "token" is written as plain 1500 before the label.
    if (m_GameVar == "currency")
        return Utils::numberWithCommas(getValue()) + " " + DefsCatalogueSupport::localize("currency");
    if (m_GameVar == "currency2" || m_GameVar == "token")
        return std::to_string(getValue()) + " " + DefsCatalogueSupport::localize(m_GameVar);
    if (m_GameVar == "fuel")
        return std::to_string(getValue()) + " " + DefsCatalogueSupport::localize("loot_item_497_name");
    // Other variables, such as "energy", have no description.
    return {};
}

} // namespace engine

#include "engine/RewardTag.h"

#include "engine/DDLArray.h"
#include "engine/DefsCatalogue.h"
#include "engine/LootTag.h"
#include "engine/RewardTagLookups.h"
#include "engine/Utils.h"
#include "engine/vo/TimeLengthVO.h"
#include "generated/io2/CrystalSaveData.h"
#include "generated/io2/RewardSaveData.h"
#include "generated/io2/TalismanCrystalSaveData.h"
#include "generated/io2/TalismanSaveData.h"
#include "rt/app/Log.h"
#include "rt/lang/Array.h"
#include "rt/lang/Num.h"
#include "rt/lang/Vector.h"

namespace engine {

// Binds each field name to its member for access by name. The name is a separate string, so
// renaming a member in C++ does not rename the field.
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
constexpr const char* kRewardTalismanAlias = "com.vexmoor.game.tracked.TalismanDataVO";
constexpr const char* kRewardTalismanSlotAlias = "com.vexmoor.game.tracked.TalismanCrystalDataVO";

// ---- the talisman and crystal records, by field name -----------------------------------------
// The tracked records' own copies are built with the player model; until
// then the reward copies them through their stored fields, which works for
// the typed records and for the objects that stand in for them.

rt::ObjectPtr rewardNewRecord(const char* alias) {
    // A registered class gives a typed instance. If the alias is unknown or no instance comes
    // back, a plain object is used instead.
    if (const rt::ClassInfo* info = rt::getClassByAlias(alias)) {
        if (rt::ObjectPtr record = info->createInstance())
            return record;
    }
    auto record = rt::Object::create();
    // Keeps the alias on the plain object, so it still tells which kind of record it stands for.
    record->setUnknownAlias(alias);
    return record;
}

// A null record reads as 0.
int32_t rewardIntField(const rt::ObjectPtr& record, std::string_view name) {
    return record ? record->get(name).toInt32() : 0;
}

// Accepts an array or a vector; anything else gives an empty list. Items that are not objects are
// dropped and the rest close up, so an object, a null and another object come back as two records
// at indexes 0 and 1.
std::vector<rt::ObjectPtr> rewardRecordList(const rt::Value& list) {
    std::vector<rt::ObjectPtr> records;
    // Points into the list's own storage, which the caller's value keeps alive after the local
    // handles below go out of scope.
    const std::vector<rt::Value>* items = nullptr;
    if (const auto array = list.as<rt::Array>())
        items = &array->items();
    else if (const auto vector = list.as<rt::VectorObject>())
        items = &vector->items();
    if (!items)
        return records;
    for (const rt::Value& item : *items) {
        if (const rt::ObjectPtr& record = item.asObject())
            records.push_back(record);
    }
    return records;
}

// Makes a separate record on each call, so a copied or loaded reward never shares its crystal with
// another.
rt::ObjectPtr rewardNewCrystal(int32_t elementId, int32_t attack, int32_t defense) {
    rt::ObjectPtr crystal = rewardNewRecord(kRewardCrystalAlias);
    crystal->set("m_ElementId", rt::Value(elementId));
    crystal->set("m_Attack", rt::Value(attack));
    crystal->set("m_Defense", rt::Value(defense));
    return crystal;
}

// Overwrites the given save crystal in place; a null crystal would write zeros to all three
// fields.
void rewardCrystalToSave(const rt::ObjectPtr& crystal, io2::CrystalSaveData& save) {
    save.setElementId(rewardIntField(crystal, "m_ElementId"));
    save.setAttack(rewardIntField(crystal, "m_Attack"));
    save.setDefense(rewardIntField(crystal, "m_Defense"));
}

rt::ObjectPtr rewardCrystalFromSave(const io2::CrystalSaveData& save) {
    return rewardNewCrystal(save.getElementId(), save.getAttack(), save.getDefense());
}

// The slot must not be null. rewardRecordList sees to that by dropping items that are not objects.
void rewardSlotToSave(const rt::ObjectPtr& slot, io2::TalismanCrystalSaveData& save) {
    save.setIsUnlocked(slot->get("m_IsUnlocked").toBoolean());
    save.setElementLock(rewardIntField(slot, "m_ElementLock"));
    save.setPercentPower(rewardIntField(slot, "m_PercentPower"));
    save.setType(rewardIntField(slot, "m_Type"));
    // Read as unsigned, unlike the fields above, so a value with the top bit set does not turn
    // negative.
    save.setTypeModifiers(slot->get("m_TypeModifiers").toUint32());
    const rt::ObjectPtr crystal = slot->get("m_CrystalData").asObject();
    if (crystal && save.m_Crystal)
        rewardCrystalToSave(crystal, *save.m_Crystal);
}

// The talisman must not be null; copyToSaveData checks this before the call. Without a saved slot
// list, the recipe id is all that gets stored.
void rewardTalismanToSave(const rt::ObjectPtr& talisman, io2::TalismanSaveData& save) {
    save.setRecipeId(rewardIntField(talisman, "m_RecipeId"));
    const std::vector<rt::ObjectPtr> slots = rewardRecordList(talisman->get("m_CrystalSlots"));
    const std::shared_ptr<DDLArray>& saved = save.m_TalismanCrystals;
    if (!saved)
        return;
    // The record's slots become the talisman's: reused in order, added or dropped at the end.
    for (size_t index = 0; index < slots.size(); ++index) {
        std::shared_ptr<io2::TalismanCrystalSaveData> slotSave;
        // The length is checked before the read, so a slot past the end of the saved list goes on
        // to the creation step below.
        if (static_cast<int32_t>(index) < saved->length())
            slotSave = saved->recordAt<io2::TalismanCrystalSaveData>(static_cast<int32_t>(index));
        if (!slotSave)
            slotSave = io2::TalismanCrystalSaveData::create(std::nullopt, saved);
        rewardSlotToSave(slots[index], *slotSave);
    }
    // With 5 saved entries and 3 slots the surplus is 2, and entries 3 and 4 are cut. With no more
    // entries than slots it is 0 or less, and nothing is removed.
    const int32_t surplus = saved->length() - static_cast<int32_t>(slots.size());
    if (surplus > 0)
        saved->splice(static_cast<int32_t>(slots.size()), surplus);
}

rt::ObjectPtr rewardTalismanFromSave(const io2::TalismanSaveData& save) {
    rt::ObjectPtr talisman = rewardNewRecord(kRewardTalismanAlias);
    talisman->set("m_RecipeId", rt::Value(save.getRecipeId()));
    const std::shared_ptr<DDLArray>& saved = save.m_TalismanCrystals;
    // With no saved slots m_CrystalSlots is left unset; it does not become an empty array.
    if (!saved || saved->length() == 0)
        return talisman;
    auto slots = rt::Array::create();
    for (int32_t index = 0; index < saved->length(); ++index) {
        const auto slotSave = saved->recordAt<io2::TalismanCrystalSaveData>(index);
        // An entry that yields no slot record is passed over, so the talisman can end up with
        // fewer slots than the saved list has entries.
        if (!slotSave)
            continue;
        rt::ObjectPtr slot = rewardNewRecord(kRewardTalismanSlotAlias);
        slot->set("m_IsUnlocked", rt::Value(slotSave->getIsUnlocked()));
        slot->set("m_Type", rt::Value(slotSave->getType()));
        // A saved slot without a crystal gets a placeholder with element id -1 and no attack or
        // defense, so every slot built here has a crystal object.
        slot->set("m_CrystalData", slotSave->m_Crystal
                                       ? rt::Value(rewardCrystalFromSave(*slotSave->m_Crystal))
                                       : rt::Value(rewardNewCrystal(-1, 0, 0)));
        slot->set("m_ElementLock", rt::Value(slotSave->getElementLock()));
        slot->set("m_TypeModifiers", rt::Value(slotSave->getTypeModifiers()));
        slot->set("m_PercentPower", rt::Value(slotSave->getPercentPower()));
        slots->push(rt::Value(slot));
    }
    talisman->set("m_CrystalSlots", rt::Value(slots));
    return talisman;
}

// Logs a line such as "no tile 12 for a reward". It does not stop anything: the callers go on to
// return an empty string.
void rewardUnknown(std::string_view what, int32_t id) {
    rt::Log::error(kRewardTagLogChannel,
                   "no " + std::string(what) + " " + std::to_string(id) + " for a reward");
}

} // namespace

// ---- values -----------------------------------------------------------------------------------

std::string_view RewardTag::typeName(int32_t type) {
    // The views point at string literals, so they stay valid for the whole run. An id without a
    // case gives an empty view, not an error.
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

// Both parts must match, because copies and save records carry m_GameVar for rewards of every
// type.
bool RewardTag::isCurrency2(const RewardTag& rewardTag) {
    return rewardTag.m_Type == kRewardTypeGameVar && rewardTag.m_GameVar == "currency2";
}

// The stored number is converted on each read, here and in the three getters below. Copying and
// saving read through these getters, so what they pass on is already a 32-bit integer.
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
    // The clone starts as a new reward and receives what copyFrom carries over, so a field added
    // to the class reaches clones only once copyFrom handles it.
    auto copy = std::make_shared<RewardTag>();
    copy->copyFrom(*this);
    return copy;
}

// The plain values are always overwritten. Spawn info and crystal are replaced only when the
// source has them; otherwise the target keeps its own.
void RewardTag::copyFrom(const RewardTag& source) {
    m_Type = source.m_Type;
    m_GameVar = source.m_GameVar;
    setId(source.getId());
    setValue(source.getValue());
    setCount(source.getCount());
    // Spawn info is carried over for eggs alone. An object already in place is refilled, so anyone
    // else holding it sees the new values; otherwise a clone is made so that the two rewards do
    // not share one.
    if (source.m_Type == kRewardTypeEgg && source.m_SpawnInfoVO) {
        if (m_SpawnInfoVO)
            Utils::copyObjectData(m_SpawnInfoVO, source.m_SpawnInfoVO);
        else
            m_SpawnInfoVO = Utils::cloneObject(rt::Value(source.m_SpawnInfoVO));
    }
    setMonsterLevel(source.getMonsterLevel());
    setMonsterIsSellable(source.getMonsterIsSellable());
    // Built anew from the three fields, so a later change to one reward's crystal does not show in
    // the other.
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
    // The length is saved as whole seconds, so one hour becomes 3600. Without a shield time the
    // record's value is left as it was.
    if (m_ShieldTime)
        saveData.setShieldTimeSeconds(rt::num::toInt32(m_ShieldTime->getTotalSeconds()));
    // The sub-records are filled in place, never replaced, and the reward's type is not checked.
    // That check comes on loading, where newCopyFromSaveData takes each one only for the matching
    // type.
    if (m_CrystalData && saveData.m_Crystal)
        rewardCrystalToSave(m_CrystalData, *saveData.m_Crystal);
    if (m_TalismanData && saveData.m_Talisman)
        rewardTalismanToSave(m_TalismanData, *saveData.m_Talisman);
}

std::shared_ptr<RewardTag> RewardTag::newCopyFromSaveData(const io2::RewardSaveData& saveData) {
    auto reward = std::make_shared<RewardTag>();
    reward->m_Type = saveData.getType();
    reward->m_GameVar = saveData.getGameVar();
    reward->setId(saveData.getId());
    reward->setValue(saveData.getVal());
    reward->setCount(saveData.getCount());
    reward->setMonsterLevel(saveData.getMonsterLevel());
    // Zero seconds means no shield time, so m_ShieldTime stays null and does not hold an empty
    // length.
    if (saveData.getShieldTimeSeconds() != 0)
        reward->m_ShieldTime = std::make_shared<vo::TimeLengthVO>(saveData.getShieldTimeSeconds());
    // Only a reward of that kind carries the record's crystal or talisman: the
    // sub-records always exist.
    if (saveData.m_Crystal && reward->m_Type == kRewardTypeCrystal)
        reward->m_CrystalData = rewardCrystalFromSave(*saveData.m_Crystal);
    if (saveData.m_Talisman && reward->m_Type == kRewardTypeTalisman)
        reward->m_TalismanData = rewardTalismanFromSave(*saveData.m_Talisman);
    return reward;
}

// ---- texts and icons --------------------------------------------------------------------------

std::string RewardTag::getIconPath() const {
    RewardTagLookups& lookups = RewardTagLookups::current();
    switch (m_Type) {
    case kRewardTypeLoot: {
        // The id is read against a different set for each type: loot definitions here, tiles in
        // the next case.
        const auto item = lookups.getLootTagById(getId());
        if (!item) {
            rewardUnknown("loot item", getId());
            return {};
        }
        return item->getFilename();
    }
    case kRewardTypeTile: {
        // Tested for presence, not for emptiness: a known tile whose filename is empty is returned
        // without a log entry.
        const auto filename = lookups.getTileFilename(getId());
        if (!filename) {
            rewardUnknown("tile", getId());
            return {};
        }
        return *filename;
    }
    case kRewardTypeCrystal: {
        // Crystals are found by their data, not by id. Missing data and a failed lookup both give
        // an empty path, and neither is logged.
        const auto item = m_CrystalData ? lookups.getCrystalForCrystalData(m_CrystalData) : nullptr;
        return item ? item->getFilename() : std::string();
    }
    // Types without a case above have no icon path, so callers must cope with an empty string.
    default:
        return {};
    }
}

std::string RewardTag::describeReward() const {
    if (m_Type == kRewardTypeLoot) {
        const auto item = RewardTagLookups::current().getLootTagById(getId());
        if (!item) {
            rewardUnknown("loot item", getId());
            return {};
        }
        std::string text = item->localizedName();
        // The count appears from 2 upwards: three of an item add " (x3)", while a count of 1 or 0
        // leaves the bare name.
        if (getCount() >= 2)
            text += " (x" + std::to_string(getCount()) + ")";
        return text;
    }
    // Loot has already returned, so of the remaining types only game variables get a text.
    if (m_Type != kRewardTypeGameVar)
        return {};
    // This is the one amount grouped with commas: 12500 reads "12,500" here but "12500" in the
    // branches below.
    if (m_GameVar == "currency")
        return Utils::numberWithCommas(getValue()) + " " + DefsCatalogueSupport::localize("currency");
    // The variable's name doubles as its text key, which lets both share a branch. Another
    // variable can join only if a text exists under its name.
    if (m_GameVar == "currency2" || m_GameVar == "token")
        return std::to_string(getValue()) + " " + DefsCatalogueSupport::localize(m_GameVar);
    // Fuel has no text key of its own name here; its word is taken from a loot item's name text.
    if (m_GameVar == "fuel")
        return std::to_string(getValue()) + " " + DefsCatalogueSupport::localize("loot_item_497_name");
    // A game variable not handled above gives an empty text, and nothing is logged.
    return {};
}

} // namespace engine

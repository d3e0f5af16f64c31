/*
 * Keeps a talisman's recipe id and crystal slots in step with an io2 save record and turns them
 * into the texts and icon that dialogs and the HUD read. Data comes in from a record through
 * setSaveData, which stays bound to it, or newCopyFromSaveData, which does not; copyToSaveData and
 * createSaveData carry it the other way. Name, skill texts, rarity and icon start at getRecipe,
 * which looks m_RecipeId up again on each call, so a changed id shows at the next read. The slot
 * vector is made on first write, so reading methods treat a null vector as no slots.
 */
#include "engine/records/TalismanDataVO.h"

#include "engine/creatures/MonsterManager.h"
#include "engine/creatures/TalismanManager.h"
#include "engine/creatures/TalismanPlayer.h"
#include "engine/creatures/TalismanRecipeTag.h"
#include "engine/creatures/vo/MonsterSkillVO.h"
#include "engine/defs/loot/LootTag.h"
#include "engine/defs/loot/RewardTagLookups.h"
#include "engine/records/DDLArray.h"
#include "engine/records/TalismanCrystalDataVO.h"
#include "generated/io2/TalismanCrystalSaveData.h"
#include "generated/io2/TalismanSaveData.h"
#include "rt/app/Log.h"
#include "rt/lang/Vector.h"

#include <algorithm>

namespace game::tracked {

namespace {

constexpr std::string_view kTalismanDataLogChannel = "TalismanDataVO";
// A full talisman never grows.
constexpr size_t kTalismanDataMaxSlots = 3;

} // namespace

// Fields and readers are registered under string names. The save record is not among them, so
// whatever works through these names sees the talisman's values but not what it is bound to.
RT_DEFINE_CLASS(TalismanDataVO, "com.vexmoor.game.tracked", rt::Object, [](auto& c) {
    c.field("m_RecipeId", &TalismanDataVO::m_RecipeId);
    c.field("m_EquipedPet", &TalismanDataVO::m_EquipedPet);
    c.field("m_CrystalSlots", &TalismanDataVO::m_CrystalSlots);
    // The picture the HUD's image elements show.
    c.reader("getIconPath", &TalismanDataVO::getIconPath);
    // The texts the talisman dialogs' fields read.
    c.reader("describeTalismanName", &TalismanDataVO::describeTalismanName)
        .reader("describeTalismanSkillName", &TalismanDataVO::describeTalismanSkillName)
        .reader("describeTalismanSkillDescription", &TalismanDataVO::describeTalismanSkillDescription)
        .reader("describeFirstSlot", &TalismanDataVO::describeFirstSlot)
        .reader("describeSecondSlot", &TalismanDataVO::describeSecondSlot)
        .reader("describeThirdSlot", &TalismanDataVO::describeThirdSlot)
        .reader("describeFirstSlotDescription", &TalismanDataVO::describeFirstSlotDescription)
        .reader("describeSecondSlotDescription", &TalismanDataVO::describeSecondSlotDescription)
        .reader("describeThirdSlotDescription", &TalismanDataVO::describeThirdSlotDescription);
})

TalismanDataVO::TalismanDataVO(std::shared_ptr<io2::TalismanSaveData> saveData) {
    setSaveData(std::move(saveData));
}

// Slots are pushed straight into the vector, not through setTalismanCrystalData, so the record's
// order and number of slots are kept. The result has no record, so later setters on it leave
// saveData alone.
std::shared_ptr<TalismanDataVO> TalismanDataVO::newCopyFromSaveData(const io2::TalismanSaveData& saveData) {
    auto talisman = std::make_shared<TalismanDataVO>();
    talisman->m_RecipeId = saveData.getRecipeId();
    const auto& savedSlots = saveData.m_TalismanCrystals;
    for (int32_t index = 0; savedSlots && index < savedSlots->length(); ++index) {
        if (const auto saved = savedSlots->recordAt<io2::TalismanCrystalSaveData>(index))
            talisman->slots()->push(rt::Value(TalismanCrystalDataVO::newCopyFromSaveData(*saved)));
    }
    return talisman;
}

// For callers that are about to add something. Const methods test m_CrystalSlots themselves,
// because asking here would create the vector.
std::shared_ptr<rt::VectorObject>& TalismanDataVO::slots() {
    if (!m_CrystalSlots)
        m_CrystalSlots = rt::VectorObject::create(TalismanCrystalDataVO::kAlias);
    return m_CrystalSlots;
}

// Null only drops the binding: recipe id and slots keep their values and the talisman goes on as a
// plain one.
void TalismanDataVO::setSaveData(std::shared_ptr<io2::TalismanSaveData> saveData) {
    m_SaveData = std::move(saveData);
    if (!m_SaveData)
        return;
    // Written to the field directly, since setRecipeId would only store the value back into the
    // record it came from.
    m_RecipeId = m_SaveData->getRecipeId();
    const auto& savedSlots = m_SaveData->m_TalismanCrystals;
    for (int32_t index = 0; savedSlots && index < savedSlots->length(); ++index) {
        if (auto saved = savedSlots->recordAt<io2::TalismanCrystalSaveData>(index))
            slots()->push(rt::Value(std::make_shared<TalismanCrystalDataVO>(std::move(saved))));
    }
}

int32_t TalismanDataVO::getIndex() const {
    if (!m_SaveData)
        return -1;
    const int32_t index = m_SaveData->getIndex();
    if (index == -1)
        rt::Log::info(kTalismanDataLogChannel,
                      "we got some talisman data that has a bad index, maybe add index now?");
    return index;
}

// Works on any record, bound or not, and does not change this talisman's own binding. The record
// must already have its crystal list, which is used without a null test.
void TalismanDataVO::copyToSaveData(const std::shared_ptr<io2::TalismanSaveData>& saveData) const {
    saveData->setRecipeId(m_RecipeId);
    const auto& savedSlots = saveData->m_TalismanCrystals;
    const size_t count = m_CrystalSlots ? m_CrystalSlots->length() : 0;
    // Records already in the list are reused in order; the rest are made.
    for (size_t index = 0; index < count; ++index) {
        const auto slot = m_CrystalSlots->items()[index].as<TalismanCrystalDataVO>();
        if (!slot)
            continue;
        std::shared_ptr<io2::TalismanCrystalSaveData> saved;
        if (static_cast<int32_t>(index) < savedSlots->length())
            saved = savedSlots->recordAt<io2::TalismanCrystalSaveData>(static_cast<int32_t>(index));
        if (!saved)
            saved = io2::TalismanCrystalSaveData::create(std::nullopt, savedSlots);
        slot->copyToSaveData(*saved);
    }
    // Taken off the end, so the records just written at the front stay. With two slots and three
    // saved records, 0 and 1 are overwritten and the third is popped and destroyed; a talisman
    // without slots empties the list.
    while (savedSlots->length() > static_cast<int32_t>(count)) {
        const auto extra = savedSlots->pop().as<io2::TalismanCrystalSaveData>();
        if (extra)
            extra->destroy();
    }
}

// Slots go in through setTalismanCrystalData, so they merge with what target already holds: if it
// has a type 2 slot, the copied type 2 slot takes that place instead of being added. A bound
// target also writes the recipe id to its record.
void TalismanDataVO::copyToSource(TalismanDataVO& target) const {
    target.setRecipeId(m_RecipeId);
    if (!m_CrystalSlots)
        return;
    for (const rt::Value& item : m_CrystalSlots->items()) {
        const auto slot = item.as<TalismanCrystalDataVO>();
        if (!slot)
            continue;
        auto copy = std::make_shared<TalismanCrystalDataVO>();
        slot->copyToSource(*copy);
        target.setTalismanCrystalData(copy);
    }
}

void TalismanDataVO::createSaveData() {
    if (m_SaveData) {
        rt::Log::info(kTalismanDataLogChannel,
                      "trying to create talisman save data when save data already exists");
        return;
    }
    auto& player = managers::TalismanPlayer::current();
    auto saveData = player.addNewTalismanData();
    if (!saveData) {
        rt::Log::error(kTalismanDataLogChannel,
                       "no main player to save a talisman of recipe " + std::to_string(m_RecipeId) + " for");
        return;
    }
    // Bound only after the null test above, so a failed attempt leaves the talisman unbound and
    // the call can be repeated. It must come before the loop, which hands this record to each slot
    // as its parent.
    m_SaveData = std::move(saveData);
    m_SaveData->setRecipeId(m_RecipeId);
    if (m_CrystalSlots) {
        for (const rt::Value& item : m_CrystalSlots->items()) {
            if (const auto slot = item.as<TalismanCrystalDataVO>())
                slot->createSaveData(m_SaveData);
        }
    }
    // A talisman not held by a shared pointer cannot join the list.
    if (auto self = std::static_pointer_cast<TalismanDataVO>(weak_from_this().lock()))
        player.addTalismanData(self);
}

std::shared_ptr<engine::vo::MonsterSkillVO> TalismanDataVO::getMonsterSkill() const {
    const auto recipe = getRecipe();
    return recipe ? managers::MonsterManager::getSkill(recipe->m_SkillId) : nullptr;
}

std::string TalismanDataVO::getRarityName() const {
    const auto recipe = getRecipe();
    return recipe ? recipe->rarityName() : std::string();
}

// Asks the recipe for the name, whereas describeTalismanSkillName goes on to the skill object that
// MonsterManager finds for the recipe's skill id.
std::string TalismanDataVO::describeTalismanName() const {
    const auto recipe = getRecipe();
    return recipe ? recipe->skillName() : std::string();
}

std::string TalismanDataVO::describeTalismanSkillName() const {
    const auto skill = getMonsterSkill();
    return skill ? skill->name() : std::string();
}

std::string TalismanDataVO::describeTalismanSkillDescription() const {
    const auto skill = getMonsterSkill();
    return skill ? skill->m_Description : std::string();
}

std::shared_ptr<engine::TalismanRecipeTag> TalismanDataVO::getRecipe() const {
    return managers::TalismanManager::getRecipeTag(m_RecipeId);
}

// The recipe matters only for its rarity, so talismans of different recipes but equal rarity show
// the same icon.
std::string TalismanDataVO::getIconPath() const {
    const auto recipe = getRecipe();
    if (!recipe)
        return {};
    const auto item = engine::RewardTagLookups::current().getTalismanLootByRarity(recipe->m_Rarity);
    return item ? item->getFilename() : std::string();
}

void TalismanDataVO::setRecipeId(int32_t id) {
    m_RecipeId = id;
    if (m_SaveData)
        m_SaveData->setRecipeId(id);
}

// With slots of types 1 and 2, a type 4 slot replaces nothing and is appended as the third. With
// types 1, 2 and 4, a new type 2 slot takes the middle place and the length stays 3. The slot must
// not be null, as its type is read for the comparison.
void TalismanDataVO::setTalismanCrystalData(const std::shared_ptr<TalismanCrystalDataVO>& slot) {
    auto& items = slots()->items();
    // Compares object identity, not contents: a different slot object with equal values passes and
    // replaces the old one by type.
    const bool isKnown = std::any_of(items.begin(), items.end(), [&](const rt::Value& item) {
        return item.asObject() == std::static_pointer_cast<rt::Object>(slot);
    });
    if (isKnown) {
        rt::Log::info(kTalismanDataLogChannel,
                      "trying to add crystal data to a talisman that already knows of it");
        return;
    }
    const size_t count = items.size();
    bool hasReplaced = false;
    for (rt::Value& item : items) {
        const auto existing = item.as<TalismanCrystalDataVO>();
        if (existing && (existing->m_Type == slot->m_Type || existing->m_Type == 0)) {
            item = rt::Value(slot);
            hasReplaced = true;
        }
    }
    if (count >= kTalismanDataMaxSlots || hasReplaced)
        return;
    items.push_back(rt::Value(slot));
}

// Type 0 is not special here, so asking for it finds the first slot without a type.
std::shared_ptr<TalismanCrystalDataVO> TalismanDataVO::getCrystalByType(int32_t type) const {
    if (!m_CrystalSlots)
        return nullptr;
    for (const rt::Value& item : m_CrystalSlots->items()) {
        auto slot = item.as<TalismanCrystalDataVO>();
        if (slot && slot->m_Type == type)
            return slot;
    }
    return nullptr;
}

// True as soon as one slot exists, whatever its type and whether or not a crystal is socketed in
// it.
bool TalismanDataVO::canAddCrystals() const {
    return m_CrystalSlots && m_CrystalSlots->length() > 0;
}

// The bounds test lets the describe methods ask for slots 0 to 2 without knowing how many there
// are; null becomes an empty text there.
std::shared_ptr<TalismanCrystalDataVO> TalismanDataVO::slotAt(size_t index) const {
    if (!m_CrystalSlots || index >= m_CrystalSlots->length())
        return nullptr;
    return m_CrystalSlots->items()[index].as<TalismanCrystalDataVO>();
}

std::string TalismanDataVO::describeSlot(size_t index) const {
    const auto slot = slotAt(index);
    return slot ? slot->describeCrystalSlot() : std::string();
}

std::string TalismanDataVO::describeSlotDescription(size_t index) const {
    const auto slot = slotAt(index);
    return slot ? slot->describeCrystalSlotDescription() : std::string();
}

} // namespace game::tracked

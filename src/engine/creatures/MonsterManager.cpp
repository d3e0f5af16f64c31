/*
 * Loads the lists of the beast catalogue, prepares them for lookup by id and fills in their texts.
 * loadLocal puts the lists into the shared state; loadFinalize then walks them to set stage costs
 * and build the id maps, so it has to come second. The getters here read only those maps and find
 * nothing in a list that is loaded but not yet indexed. localizeTags writes into the same record
 * objects that the maps point to, so a record fetched earlier shows the new texts too.
 */
#include "engine/creatures/MonsterManager.h"

#include "engine/app/LocalizationManager.h"
#include "engine/creatures/MonsterRarityManager.h"
#include "engine/creatures/MonsterSkinTag.h"
#include "engine/creatures/vo/MonsterEvoVO.h"
#include "engine/creatures/vo/MonsterModShape.h"
#include "engine/creatures/vo/MonsterRarityTagVO.h"
#include "engine/creatures/vo/MonsterSkillVO.h"
#include "engine/creatures/vo/MonsterStatusTypeVO.h"
#include "engine/creatures/vo/MonsterStatusVO.h"
#include "rt/app/Log.h"
#include "rt/lang/Array.h"
#include "rt/lang/Object.h"
#include "rt/lang/Vector.h"

#include <string>

namespace managers {

namespace {

template <typename T> engine::DefsList<T> monsterManagerList(std::string_view key) {
    return engine::DefsList<T>::of(engine::DefsCatalogueSupport::dataValue(key), key,
                                   MonsterManager::kCatalogueName);
}

// The map shares its records with the list instead of copying them. Assignment through operator[]
// overwrites: if two records carry id 7, the map keeps the one further down, while the list still
// holds both.
template <typename T>
void monsterManagerIndex(const engine::DefsList<T>& list, MonsterManager::ById<T>& hash) {
    for (const std::shared_ptr<T>& record : list) {
        if (record)
            hash[record->m_Id] = record;
    }
}

template <typename T> std::shared_ptr<T> monsterManagerFind(const MonsterManager::ById<T>& hash, int32_t id) {
    // Unlike operator[], find adds no entry for an unknown id, so a failed lookup leaves the map
    // as it was.
    const auto found = hash.find(id);
    return found == hash.end() ? nullptr : found->second;
}

} // namespace

// ---- lookups ----------------------------------------------------------------

std::shared_ptr<engine::MonsterSkinTag> MonsterManager::getSkinById(int32_t id) {
    return monsterManagerFind(state().skinHash, id);
}

std::shared_ptr<vo::MonsterModShape> MonsterManager::getShape(int32_t id) {
    return monsterManagerFind(state().shapeHash, id);
}

std::shared_ptr<engine::vo::MonsterSkillVO> MonsterManager::getSkill(int32_t id) {
    return monsterManagerFind(state().skillHash, id);
}

std::shared_ptr<engine::vo::MonsterStatusVO> MonsterManager::getStatus(int32_t id) {
    return monsterManagerFind(state().statusHash, id);
}

std::shared_ptr<engine::vo::MonsterStatusTypeVO> MonsterManager::getStatusType(int32_t id) {
    return monsterManagerFind(state().statusTypeHash, id);
}

// ---- life cycle -------------------------------------------------------------

void MonsterManager::loadLocal() {
    auto& current = state();
    current.tags = monsterManagerList<engine::MonsterTag>(kDataKey);
    current.shapes = monsterManagerList<vo::MonsterModShape>(kDataKeyShapes);
    current.skins = monsterManagerList<engine::MonsterSkinTag>(kDataKeySkins);
    current.skills = monsterManagerList<engine::vo::MonsterSkillVO>(kDataKeySkills);
    current.statuses = monsterManagerList<engine::vo::MonsterStatusVO>(kDataKeyStatuses);
    current.statusTypes = monsterManagerList<engine::vo::MonsterStatusTypeVO>(kDataKeyStatusTypes);
}

void MonsterManager::loadFinalize() {
    auto& current = state();
    // A pass of its own, so every monster is entered, including those that the stage cost loop
    // below skips.
    for (const RecordPtr& tag : current.tags) {
        if (tag)
            enterTag(tag);
    }
    // Two- and three-stage monsters spend the shares their rarity sets.
    for (const RecordPtr& tag : current.tags) {
        if (!tag || !tag->m_Evos)
            continue;
        const auto& stages = tag->m_Evos->items();
        // Monsters with any other number of stages, such as one or four, keep their stored costs.
        if (stages.size() != 2 && stages.size() != 3)
            continue;
        const auto rarity = tag->rarity();
        if (!rarity) {
            // One bad record must not stop start-up: the stored shares stand.
            rt::Log::error(kCatalogueName, "monster " + std::to_string(tag->id) + " has an unknown rarity " +
                                               std::to_string(tag->rarityId) +
                                               "; its stage costs stay as stored");
            continue;
        }
        const auto first = stages[0].as<engine::vo::MonsterEvoVO>();
        const auto second = stages[1].as<engine::vo::MonsterEvoVO>();
        // The last stage always keeps its stored cost. With three stages, index 0 takes
        // m_FirstGate and index 1 takes m_SecondGate; with two, only index 0 changes, to
        // m_OnlyGate. An entry that does not convert to a stage record is null here and is passed
        // over.
        if (stages.size() == 3) {
            if (first)
                first->m_EvolutionCost = rarity->m_FirstGate;
            if (second)
                second->m_EvolutionCost = rarity->m_SecondGate;
        } else if (first) {
            first->m_EvolutionCost = rarity->m_OnlyGate;
        }
    }
    monsterManagerIndex(current.shapes, current.shapeHash);
    monsterManagerIndex(current.skins, current.skinHash);
    monsterManagerIndex(current.skills, current.skillHash);
    monsterManagerIndex(current.statuses, current.statusHash);
    monsterManagerIndex(current.statusTypes, current.statusTypeHash);
}

void MonsterManager::localizeTags() {
    auto& current = state();
    for (const RecordPtr& tag : current.tags) {
        if (!tag)
            continue;
        tag->name = LocalizationManager::msg(tag->nameTag);
        // Getting the key back unchanged counts as having no text: a nameTag "wolf_name" that
        // returns "wolf_name" gives way to debugName.
        if (tag->name == tag->nameTag)
            tag->name = tag->debugName;
        // The description may name its monster.
        auto named = rt::Object::create();
        // This is the name settled just above, debugName included, so the name must be resolved
        // before the description.
        named->set("name", rt::Value(tag->name));
        auto options = rt::Object::create();
        options->set("objects", rt::Value(rt::Array::create({rt::Value(named)})));
        tag->description = LocalizationManager::msg(tag->descTag, rt::Value(options));
        // A monster without stages is finished at this point, with its name and description
        // already set.
        if (!tag->m_Evos)
            continue;
        for (const rt::Value& item : tag->m_Evos->items()) {
            const auto stage = item.as<engine::vo::MonsterEvoVO>();
            if (!stage)
                continue;
            stage->m_Name = LocalizationManager::msg(stage->m_NameTag);
            if (stage->m_Name == tag->nameTag)
                stage->m_Name = tag->debugName;
        }
    }
    // Skills and statuses store whatever msg returns; the debugName fallback exists only for
    // monsters and their stages.
    for (const auto& skill : current.skills) {
        if (!skill)
            continue;
        skill->m_Name = LocalizationManager::msg(skill->m_Name);
        skill->m_Description = LocalizationManager::msg(skill->m_Description);
    }
    for (const auto& status : current.statuses) {
        if (!status)
            continue;
        status->m_Name = LocalizationManager::msg(status->m_Name);
        status->m_Description = LocalizationManager::msg(status->m_Description);
    }
}

} // namespace managers

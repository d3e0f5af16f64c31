/*
 * Keeps one creature's own state on top of a shared definition and works out its stats and skills
 * from the two. Stats are computed afresh at each call, whereas the skill list is held in
 * m_SkillIds and rebuilt by updateSkills after an evolution or a change of option. createObject
 * and objectConstructor are a pair: the second reads the keys the first writes, so the two must
 * change together. Restoring runs the constructor first and then lays the stored values over the
 * new object.
 */
#include "engine/Monster.h"

#include "engine/MonsterTag.h"
#include "engine/vo/MonsterEvoVO.h"
#include "managers/MonsterManager.h"
#include "managers/MonsterRarityManager.h"
#include "managers/vo/SpawnInfoVO.h"
#include "rt/lang/Array.h"
#include "rt/lang/Error.h"
#include "rt/lang/Object.h"
#include "rt/lang/Vector.h"

#include <cmath>

namespace engine {

namespace {

// Absent options count as false.
bool monsterOption(const rt::Value& options, std::string_view name) {
    return options.isObject() && options.get(name).toBoolean();
}

// Null means there is no such stage, which callers use to find the end of the list: with three
// stages, 0 to 2 are looked up and 3 gives null.
std::shared_ptr<vo::MonsterEvoVO> monsterStage(const MonsterTag& tag, int32_t stage) {
    if (!tag.m_Evos || stage < 0 || static_cast<uint32_t>(stage) >= tag.m_Evos->length())
        return nullptr;
    return tag.m_Evos->items()[static_cast<size_t>(stage)].as<vo::MonsterEvoVO>();
}

void monsterAppendIds(std::vector<int32_t>& out, const std::shared_ptr<rt::Vector<int32_t>>& ids) {
    if (ids)
        out.insert(out.end(), ids->items().begin(), ids->items().end());
}

} // namespace

Monster::Monster(std::shared_ptr<MonsterTag> tag, int32_t level, const rt::Value& options)
    : m_Tag(std::move(tag)), m_Level(level) {
    // The parameter has been moved from, so the member is tested. The rest of the class uses m_Tag
    // without checking it again.
    if (!m_Tag)
        throw rt::TypeError("Monster: no definition");
    // Both flags must be read before loadAnims runs, since it depends on m_NoAnims.
    m_WaitingForAnims = monsterOption(options, "waitForAnims");
    m_NoAnims = monsterOption(options, "noAnims");
    // The first listed skin is the default, which agrees with m_SkinIndex starting at 0.
    if (m_Tag->m_Skins && m_Tag->m_Skins->length() > 0)
        m_SkinId = m_Tag->m_Skins->items()[0];
    updateSkills();
    if (!m_WaitingForAnims)
        loadAnims();
}

Monster::~Monster() = default;

std::shared_ptr<Monster> Monster::objectConstructor(const rt::Value& storedForm, const rt::Value& options) {
    if (!storedForm.isObject())
        return nullptr;
    auto tag = managers::MonsterManager::getTagById(storedForm.get("id").toInt32());
    // Leaving here keeps an unknown id from reaching the constructor, which would throw.
    if (!tag)
        return nullptr;
    auto monster = std::make_shared<Monster>(tag, storedForm.get("level").toInt32(), options);
    monster->m_Gender = storedForm.get("gender").toInt32();
    // A stage past the definition's last is not kept.
    const int32_t stage = storedForm.get("evolutionStage").toInt32();
    // Climbs one stage at a time, so a stored 5 with three stages ends at 2. This must come before
    // the skill options, because updateSkills ignores stages beyond the current one.
    while (monster->m_EvolutionStage < stage && monsterStage(*tag, monster->m_EvolutionStage + 1))
        ++monster->m_EvolutionStage;
    // The index is not part of the stored form; setSkinId works it out again from the definition.
    monster->setSkinId(storedForm.get("skinId").toInt32());
    if (const auto boosts = storedForm.get("statBoosts").as<rt::Array>()) {
        // Stops at the shorter list: missing boosts stay 0 and surplus entries are ignored.
        for (size_t index = 0;
             index < monster->m_CrystalStatIncrease.size() && index < boosts->items().size(); ++index)
            monster->m_CrystalStatIncrease[index] = boosts->items()[index].toNumber();
    }
    if (const auto options = storedForm.get("skillOptions").as<rt::Array>()) {
        // An entry's position is its stage. Text the setter does not accept leaves no choice at
        // that stage.
        for (size_t index = 0; index < options->items().size(); ++index)
            monster->setEvolutionSkillOption(static_cast<int32_t>(index), options->items()[index].toString());
    }
    return monster;
}

rt::ObjectPtr Monster::createObject() const {
    auto form = rt::Object::create();
    form->set("id", rt::Value(m_Tag->id));
    form->set("level", rt::Value(m_Level));
    form->set("gender", rt::Value(m_Gender));
    form->set("evolutionStage", rt::Value(m_EvolutionStage));
    form->set("skinId", rt::Value(m_SkinId));
    auto options = rt::Array::create();
    // Empty entries are written too, since dropping one would move later options to the wrong
    // stage.
    for (const std::string& option : m_EvolutionSkillOptions)
        options->push(rt::Value(option));
    form->set("skillOptions", rt::Value(options));
    auto boosts = rt::Array::create();
    for (double boost : m_CrystalStatIncrease)
        boosts->push(rt::Value(boost));
    form->set("statBoosts", rt::Value(boosts));
    return form;
}

int32_t Monster::getElementId() const {
    return m_Tag->getElementId();
}

std::string Monster::getRarityName() const {
    return managers::MonsterRarityManager::idToName(m_Tag->rarityId);
}

std::string Monster::getHudFilenameFullBody() const {
    return m_Tag->getHudFilenameFullBody(m_EvolutionStage, m_SkinIndex);
}

std::string Monster::getHudFilenamePortrait(int32_t) const {
    return m_Tag->getHudFilenamePortrait(m_EvolutionStage, m_SkinIndex);
}

// The index must be 0 to 3, as the boost array has four entries and the access is not
// range-checked.
double Monster::statFromDefinition(int32_t statIndex) const {
    return m_Tag->getStatFromLevel(statIndex, m_Level) +
           m_CrystalStatIncrease[static_cast<size_t>(statIndex)];
}

double Monster::attack() const {
    return statFromDefinition(0);
}

double Monster::defense() const {
    return statFromDefinition(1);
}

double Monster::speed() const {
    return statFromDefinition(2);
}

double Monster::maxHealth() const {
    return statFromDefinition(3);
}

double Monster::power() const {
    return managers::MonsterManager::calculateMonsterPowerFromMonster(*this);
}

void Monster::addCampaignStatBoost(int32_t boost) {
    // A boost of 5 adds 2 to attack and 3 to defense, and one of -5 adds -3 and -2, so the two
    // parts sum to the boost. Repeated calls add up.
    m_CrystalStatIncrease[0] += std::floor(boost * 0.5);
    m_CrystalStatIncrease[1] += std::ceil(boost * 0.5);
}

double Monster::getAttackMultiplierByType(int32_t) const {
    return 1;
}

double Monster::getDefenseMultiplierByType(int32_t) const {
    return 1;
}

bool Monster::canEvolve() const {
    if (!monsterStage(*m_Tag, m_EvolutionStage + 1))
        return false;
    const auto stage = monsterStage(*m_Tag, m_EvolutionStage);
    // A level beyond the stage's maximum qualifies as well.
    return stage && m_Level >= stage->m_MaxLevel;
}

void Monster::doEvolution() {
    // The level is not looked at here; a caller that wants it to count asks canEvolve first.
    if (monsterStage(*m_Tag, m_EvolutionStage + 1)) {
        ++m_EvolutionStage;
        // An option chosen in advance for the new stage takes effect now.
        updateSkills();
    }
}

void Monster::setEvolutionSkillOption(int32_t evolutionStage, std::string_view option) {
    if (evolutionStage < 0 || (option != kSkillOptionA && option != kSkillOptionB && !option.empty()))
        return;
    // Stages passed over are filled with empty strings, so a first choice at stage 2 makes a list
    // of three.
    if (m_EvolutionSkillOptions.size() <= static_cast<size_t>(evolutionStage))
        m_EvolutionSkillOptions.resize(static_cast<size_t>(evolutionStage) + 1);
    m_EvolutionSkillOptions[static_cast<size_t>(evolutionStage)] = std::string(option);
    updateSkills();
}

void Monster::updateSkills() {
    // Built from nothing each time, so a replaced or cleared option leaves none of its skills
    // behind. An id that occurs in two lists appears twice.
    m_SkillIds.clear();
    monsterAppendIds(m_SkillIds, m_Tag->m_Skills);
    // Options chosen for stages not reached yet wait for the evolution.
    for (size_t stageIndex = 0; stageIndex < m_EvolutionSkillOptions.size(); ++stageIndex) {
        // At stage 1 with options a, b, a, the first two add their skills and the third is left
        // out.
        if (static_cast<int32_t>(stageIndex) > m_EvolutionStage)
            break;
        const auto stage = monsterStage(*m_Tag, static_cast<int32_t>(stageIndex));
        if (!stage)
            break;
        const std::string& option = m_EvolutionSkillOptions[stageIndex];
        if (option == kSkillOptionA)
            monsterAppendIds(m_SkillIds, stage->m_OptionASkillIds);
        else if (option == kSkillOptionB)
            monsterAppendIds(m_SkillIds, stage->m_OptionBSkillIds);
    }
}

void Monster::setSkinId(int32_t skinId) {
    // The id is kept even if the definition does not list it; the index is then 0, so the HUD art
    // is that of the first skin.
    m_SkinId = skinId;
    m_SkinIndex = m_Tag->getSkinIndex(skinId);
}

void Monster::loadAnims() {
    // With noAnims set the flag stays false, even after finishWaitingForAnims.
    if (!m_NoAnims)
        m_AnimsLoaded = true;
}

void Monster::finishWaitingForAnims() {
    if (!m_WaitingForAnims)
        return;
    // Cleared so that a further call returns early.
    m_WaitingForAnims = false;
    loadAnims();
}

std::shared_ptr<managers::vo::SpawnInfoVO> Monster::createSpawnInfo() const {
    auto spawn = std::make_shared<managers::vo::SpawnInfoVO>();
    spawn->m_SpawnType = managers::vo::SpawnInfoVO::kSpawnTypeSpecific;
    spawn->m_MonsterId = m_Tag->id;
    spawn->m_MinLevel = m_Level;
    spawn->m_MaxLevel = m_Level;
    return spawn;
}

} // namespace engine

/*
 * Presents one skill option of a pet's evolution as a button. During variable set-up, readSkill()
 * turns the display's name into an option letter and an evolution, looks up the skill and
 * publishes it as variables on this element. Later redraws do not look it up again; they only
 * compare the stored option and evolution with the pet's current state. If any step of the lookup
 * fails, m_Skill stays null and the redraw hides the whole element.
 */
#include "game/hud/pets/PetSkillsInfo.h"

#include "engine/creatures/MonsterManager.h"
#include "engine/creatures/Pet.h"
#include "engine/creatures/vo/MonsterEvoVO.h"
#include "engine/creatures/vo/MonsterSkillVO.h"
#include "engine/creatures/vo/SkillActionVO.h"
#include "engine/util/Utils.h"
#include "game/hud/HudVariableManager.h"
#include "game/hud/MonsterBinding.h"
#include "rt/display/DisplayObjectContainer.h"
#include "rt/display/MovieClip.h"
#include "rt/filters/ColorMatrixFilter.h"
#include "rt/lang/Num.h"
#include "rt/lang/Vector.h"

#include <utility>
#include <vector>

namespace game::hud {

namespace {

constexpr const char* kShapeChild = "skillAttackShape";
// A separate marker for "no shape", so that 0 still passes as a shape id.
constexpr int32_t kNoShape = -1;

} // namespace

RT_DEFINE_CLASS(PetSkillsInfo, "com.vexmoor.game.hud.dialog", ButtonElement,
                [](rt::ClassBuilder<PetSkillsInfo>&) {})

const std::shared_ptr<rt::ColorMatrixFilter>& PetSkillsInfo::s_TakenOtherFilter() {
    // Built on the first call and shared by every element, so changing it would alter them all.
    static const auto filter = std::make_shared<rt::ColorMatrixFilter>(std::vector<double>{
        0.33, 0.33, 0.33, 0, 0, 0.33, 0.33, 0.33, 0, 0, 0.33, 0.33, 0.33, 0, 0, 0.33, 0.33, 0.33, 1, 0});
    return filter;
}

PetSkillsInfo::PetSkillsInfo(DisplayPtr display, HudElement* parent) : ButtonElement(std::move(display), parent) {}

PetSkillsInfo::~PetSkillsInfo() = default;

void PetSkillsInfo::showFrame(const char* label) {
    auto* clip = dynamic_cast<rt::MovieClip*>(m_Display.get());
    // The label is checked first, so art without these frames, or a display that is not a clip,
    // simply keeps its look.
    if (clip && engine::Utils::clipHasLabel(*clip, label))
        clip->gotoAndStop(label);
}

void PetSkillsInfo::select() {
    showFrame("deselected");
    ButtonElement::select();
}

void PetSkillsInfo::deselect() {
    showFrame("selected");
    ButtonElement::deselect();
}

void PetSkillsInfo::initVariablesInternal() {
    ButtonElement::initVariablesInternal();
    // Must follow the base set-up and the binding of the pet: without a pet readSkill() gives up,
    // and redraws do not try again.
    readSkill();
}

void PetSkillsInfo::readSkill() {
    const auto pet = MonsterBinding::pet(getValue(HudVariableManager::kValuePet));
    if (!pet)
        return;
    // "a$1": the option letter, "$", the evolution.
    const std::string& name = m_Display->name();
    const auto split = name.find('$');
    // Exactly one "$" is accepted: "a$1" passes, while "a1" and "a$1$2" leave the element without
    // a skill.
    if (split == std::string::npos || name.find('$', split + 1) != std::string::npos)
        return;
    // Every prefix other than "a" counts as option b.
    m_SkillOption = name.substr(0, split) == "a" ? "a" : "b";
    m_EvolutionStage = rt::num::toInt32(rt::num::toNumber(name.substr(split + 1)));
    const auto evolution = pet->getEvolution(m_EvolutionStage);
    if (!evolution)
        return;
    const auto& ids = m_SkillOption == "a" ? evolution->m_OptionASkillIds : evolution->m_OptionBSkillIds;
    if (!ids)
        return;
    // Only the first id of the option is shown; an empty list falls back to id 0, and the result
    // is checked like any other.
    const int32_t skillId = ids->length() == 0 ? 0 : ids->items()[0];
    m_Skill = managers::MonsterManager::getSkill(skillId);
    if (!m_Skill)
        return;
    // A skill without actions (the catalogue may hold one) has no shape either.
    int32_t shapeId = kNoShape;
    // Either mark makes it a group skill, which is shown without a shape even if it has actions of
    // its own.
    const bool group = m_Skill->m_Group || (m_Skill->m_GroupSkills && m_Skill->m_GroupSkills->length() > 0);
    if (!group && m_Skill->m_Actions && m_Skill->m_Actions->length() > 0) {
        if (const auto action = m_Skill->m_Actions->items()[0].as<engine::vo::SkillActionVO>())
            shapeId = action->m_ShapeId;
    }
    if (shapeId != kNoShape) {
        // The index is published only when there is a shape; otherwise the shape's child is
        // hidden, as it would have nothing to show.
        addVariable(rt::Value(shapeId), HudVariableManager::kValueIndex);
    } else if (auto* container = getDisplayAsContainer()) {
        if (const auto shape = container->getChildByName(kShapeChild))
            shape->setVisible(false);
    }
    addVariable(rt::Value(std::static_pointer_cast<rt::Object>(m_Skill)), HudVariableManager::kValueMonsterSkill);
    addVariable(rt::Value(true), HudVariableManager::kValueOverride);
}

void PetSkillsInfo::updateDisplayInternal() {
    if (!m_Skill) {
        m_Display->setVisible(false);
        return;
    }
    const auto pet = MonsterBinding::pet(getValue(HudVariableManager::kValuePet));
    if (!pet)
        return;
    const std::string taken = pet->getEvolutionSkillOption(m_EvolutionStage);
    // An empty text means nothing is chosen yet, so neither option is greyed. Once the pet has
    // taken "a", "b$1" turns grey and "a$1" keeps its colours.
    if (!taken.empty() && taken != m_SkillOption)
        m_Display->setFilters({s_TakenOtherFilter()});
    if (pet->getEvolutionStage() < m_EvolutionStage)
        m_Display->setAlpha(kUnreachedAlpha);
}

void PetSkillsInfo::cleanupInternal() {
    // These are the three variables readSkill() publishes; the index may never have been added, as
    // a skill without a shape has none.
    removeVariable(HudVariableManager::kValueIndex);
    removeVariable(HudVariableManager::kValueMonsterSkill);
    removeVariable(HudVariableManager::kValueOverride);
    ButtonElement::cleanupInternal();
}

} // namespace game::hud

/*
 * Turns a bound shape number, or the shape derived from a pet's skills, into a frame of the icon's
 * art. Each update reads the bound values in order of precedence and ends in gotoFrame, which
 * remembers the last label to avoid needless jumps.
 */
#include "game/hud/pets/AttackShapeIcon.h"

#include "engine/creatures/Monster.h"
#include "engine/creatures/vo/MonsterModShape.h"
#include "engine/util/Utils.h"
#include "game/hud/HudVariableManager.h"
#include "game/hud/MonsterBinding.h"
#include "rt/display/MovieClip.h"

#include <string>

namespace game::hud {

namespace {

constexpr const char* kAttackShapeSkillsPath = "pet$skills";

} // namespace

RT_DEFINE_CLASS(AttackShapeIcon, "com.vexmoor.game.hud.common", HudElement,
                [](rt::ClassBuilder<AttackShapeIcon>&) {})

AttackShapeIcon::AttackShapeIcon(DisplayPtr display, HudElement* parent)
    : HudElement(std::move(display), parent), m_Icon(std::dynamic_pointer_cast<rt::MovieClip>(m_Display)) {}

AttackShapeIcon::~AttackShapeIcon() = default;

void AttackShapeIcon::initVariablesInternal() {
    // Asks for updates on the pet's skills, on which the last fallback in updateDisplayInternal
    // depends.
    HudVariableManager::addListener(*this, kAttackShapeSkillsPath);
    HudElement::initVariablesInternal();
}

void AttackShapeIcon::gotoFrame(std::string_view label) {
    // The label is remembered only after it passes these checks, so a label the art lacks leaves
    // both the frame and m_Label as they were.
    if (!m_Icon || label == m_Label || !engine::Utils::clipHasLabel(*m_Icon, label))
        return;
    m_Label = std::string(label);
    m_Icon->gotoAndStop(label);
}

// Makes the icon visible again in case an owner hid it; shape 3 then selects frame "s3". The
// "none" frame does not touch visibility.
void AttackShapeIcon::showShape(int32_t shapeId) {
    m_Display->setVisible(true);
    gotoFrame("s" + std::to_string(shapeId));
}

void AttackShapeIcon::updateDisplayInternal() {
    HudElement::updateDisplayInternal();
    const rt::Value index = getValue(HudVariableManager::kValueIndex);
    // A missing index counts as 0, which means no fixed shape and moves on to the override and
    // then the pet.
    const int32_t shapeId = index.isNullish() ? 0 : index.toInt32();
    if (shapeId != 0) {
        showShape(shapeId);
        return;
    }
    const rt::Value overrider = getValue(HudVariableManager::kValueOverride);
    if (overrider.isBoolean() && overrider.toBoolean()) {
        gotoFrame(kLabelNone);
        return;
    }
    const auto monster = MonsterBinding::monster(getValue(HudVariableManager::kValuePet));
    const auto shape = monster ? monster->getAttackShapeFromSkills() : nullptr;
    if (shape)
        showShape(shape->m_Id);
    else
        gotoFrame(kLabelNone);
}

} // namespace game::hud

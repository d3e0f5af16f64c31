/*
 * Builds the page for a beast type from its definition and a form index, without needing an owned
 * beast. The constructor fixes the form within range, and the readers registered with the class
 * then compute texts, stats and skills on demand through the bound "info" variable. Names and
 * descriptions share skillAt, so both describe the same skill. Reading a description also binds or
 * hides that skill's shape icon, so these readers change the display as well as returning text.
 * Closing announces itself on the native stage before the base class closes.
 */
#include "game/hud/pets/BeastInfoDialog.h"

#include "engine/app/Globals.h"
#include "engine/creatures/MonsterManager.h"
#include "engine/creatures/MonsterTag.h"
#include "engine/creatures/vo/ElementVO.h"
#include "engine/creatures/vo/MonsterEvoVO.h"
#include "engine/creatures/vo/MonsterRarityTagVO.h"
#include "engine/creatures/vo/MonsterSkillVO.h"
#include "engine/creatures/vo/SkillActionVO.h"
#include "game/hud/HudVariableManager.h"
#include "game/hud/pets/PetInfoDialog.h"
#include "rt/app/Log.h"
#include "rt/display/DisplayObjectContainer.h"
#include "rt/events/Event.h"
#include "rt/lang/Vector.h"
#include "rt/platform/NativeStage.h"
#include "rt/text/TextField.h"

#include <algorithm>
#include <utility>

namespace game::hud::dialog {

namespace {

constexpr const char* kBeastInfoLog = "BeastInfoDialog";
// Kept apart from 0, because a shape id of 0 read from an action is still bound to the icon.
constexpr int32_t kNoShape = -1;

// Forms count from 0. A missing tag, a missing list or an index outside the list gives null, which
// lets callers ask for a neighbouring form without checking the range first.
std::shared_ptr<engine::vo::MonsterEvoVO> beastInfoForm(const engine::MonsterTag* tag, int32_t form) {
    if (!tag || !tag->m_Evos || form < 0 || static_cast<uint32_t>(form) >= tag->m_Evos->length())
        return nullptr;
    return tag->m_Evos->items()[static_cast<size_t>(form)].as<engine::vo::MonsterEvoVO>();
}

// The first id of a list; none for a missing or empty one (the catalogue is read as it comes).
BeastInfoDialog::SkillPtr beastInfoFirstSkill(const std::shared_ptr<rt::Vector<int32_t>>& ids) {
    if (!ids || ids->length() == 0)
        return nullptr;
    return managers::MonsterManager::getSkill(ids->items()[0]);
}

// The shape of the skill's first action; none without actions.
int32_t beastInfoShape(const engine::vo::MonsterSkillVO& skill) {
    if (!skill.m_Actions || skill.m_Actions->length() == 0)
        return kNoShape;
    // Only the first action counts, so a skill whose later actions have other shapes still shows
    // the first one's.
    const auto action = skill.m_Actions->items()[0].as<engine::vo::SkillActionVO>();
    return action ? action->m_ShapeId : kNoShape;
}

} // namespace

RT_DEFINE_CLASS(BeastInfoDialog, "com.vexmoor.game.hud.dialog", Dialog, [](rt::ClassBuilder<BeastInfoDialog>& c) {
    // The art reads these by name, and the order of reading is not set here, so no reader may
    // depend on another having run.
    c.reader("petAndRarity", &BeastInfoDialog::petAndRarity)
        .reader("describeBeast", &BeastInfoDialog::describeBeast)
        .reader("getFullBodyImage", &BeastInfoDialog::getFullBodyImage)
        .reader("beastAttack", &BeastInfoDialog::beastAttack)
        .reader("beastDefense", &BeastInfoDialog::beastDefense)
        .reader("beastSpeed", &BeastInfoDialog::beastSpeed)
        .reader("beastHealth", &BeastInfoDialog::beastHealth)
        .reader("firstSkillFirstEvoName", &BeastInfoDialog::firstSkillFirstEvoName)
        .reader("firstSkillFirstEvoDesc", &BeastInfoDialog::firstSkillFirstEvoDesc)
        .reader("secondSkillFirstEvoName", &BeastInfoDialog::secondSkillFirstEvoName)
        .reader("secondSkillFirstEvoDesc", &BeastInfoDialog::secondSkillFirstEvoDesc)
        .reader("firstSkillSecondEvoName", &BeastInfoDialog::firstSkillSecondEvoName)
        .reader("firstSkillSecondEvoDesc", &BeastInfoDialog::firstSkillSecondEvoDesc)
        .reader("secondSkillSecondEvoName", &BeastInfoDialog::secondSkillSecondEvoName)
        .reader("secondSkillSecondEvoDesc", &BeastInfoDialog::secondSkillSecondEvoDesc);
})

BeastInfoDialog::BeastInfoDialog(TagPtr tag, int32_t evolutionLevel)
    : Dialog(createArt("BeastInfoDialogMC"), nullptr), m_MonsterTag(std::move(tag)), m_EvoLevel(evolutionLevel) {
    // With 3 forms a stage of 5 becomes 2 and a stage of -1 becomes 0. The inner max keeps the
    // upper bound at 0 when there are no forms, since std::clamp needs a lower bound no greater
    // than the upper one.
    const int32_t forms = formCount();
    // Icons pass stages from outside data: one outside the forms shows the nearest.
    const int32_t clamped = std::clamp(m_EvoLevel, 0, std::max(forms - 1, 0));
    if (clamped != m_EvoLevel) {
        rt::Log::error(kBeastInfoLog, "stage " + std::to_string(m_EvoLevel) + " is outside the " +
                                          std::to_string(forms) + " forms; showing stage " + std::to_string(clamped));
        m_EvoLevel = clamped;
    }
    // With two forms, row 1 holds the base skill and row 2 the second form's options, so the
    // captions are replaced to say so. Other form counts keep the captions in the art.
    if (forms == 2) {
        auto* container = getDisplayAsContainer();
        for (const auto& [name, label] : {std::pair{"firstEvo", "Base Skill"}, std::pair{"secondEvo", "Evolution One Skills"}}) {
            if (auto text = container ? std::dynamic_pointer_cast<rt::TextField>(container->getChildByName(name)) : nullptr)
                text->setText(label);
        }
    }
}

BeastInfoDialog::~BeastInfoDialog() = default;

void BeastInfoDialog::setDialogFlags() {
    m_DialogFlag = kDialogFlagAlwaysInFront | kDialogFlagNeverHide;
}

int32_t BeastInfoDialog::formCount() const {
    return m_MonsterTag && m_MonsterTag->m_Evos ? static_cast<int32_t>(m_MonsterTag->m_Evos->length()) : 0;
}

void BeastInfoDialog::initVariablesInternal() {
    addVariable(m_MonsterTag ? rt::Value(std::static_pointer_cast<rt::Object>(m_MonsterTag)) : rt::Value::null(),
                HudVariableManager::kValueMonsterTag);
    addVariable(rt::Value(shared_from_this()), HudVariableManager::kValueInfo);
    Dialog::initVariablesInternal();
    // A type without an element opens silently.
    if (const auto element = m_MonsterTag ? m_MonsterTag->element() : nullptr)
        PetInfoDialog::playElementSound(element->m_Name);
}

void BeastInfoDialog::close() {
    // The early return means that listeners hear of the end of viewing once, even if close is
    // called again. The event goes out before the base class closes the dialog.
    if (isClosed())
        return;
    if (Globals::nativeStage) {
        rt::Event finished(kFinishedViewingEvent, false, false);
        Globals::nativeStage->dispatchEvent(finished);
    }
    Dialog::close();
}

void BeastInfoDialog::cleanupInternal() {
    removeVariable(HudVariableManager::kValueMonsterTag);
    removeVariable(HudVariableManager::kValueInfo);
    Dialog::cleanupInternal();
}

// ---- header and stats ----

std::string BeastInfoDialog::petAndRarity() const {
    const auto form = beastInfoForm(m_MonsterTag.get(), m_EvoLevel);
    const auto rarity = m_MonsterTag ? m_MonsterTag->rarity() : nullptr;
    // A missing part leaves its place empty, so a form without a rarity reads as its name followed
    // by " []".
    return (form ? form->m_Name : std::string()) + " [" + (rarity ? rarity->m_Name : std::string()) + "]";
}

std::string BeastInfoDialog::describeBeast() const {
    return m_MonsterTag ? m_MonsterTag->description : std::string();
}

std::string BeastInfoDialog::getFullBodyImage() const {
    return m_MonsterTag ? m_MonsterTag->getHudFilenameFullBody(m_EvoLevel, 0) : std::string();
}

// A form starts one level after the previous form's maximum: if form 0 ends at level 10, form 1
// starts at 11. Form 0 starts at 1, and so does a form whose predecessor cannot be read.
int32_t BeastInfoDialog::statLevel() const {
    if (m_EvoLevel == 0)
        return 1;
    const auto previous = beastInfoForm(m_MonsterTag.get(), m_EvoLevel - 1);
    return (previous ? previous->m_MaxLevel : 0) + 1;
}

// The first argument picks the stat: 0 attack, 1 defense, 2 speed and 3 health in these four
// readers. All use the same level, so the figures belong together.
double BeastInfoDialog::beastAttack() const {
    return m_MonsterTag ? m_MonsterTag->getStatFromLevel(0, statLevel()) : 0;
}
double BeastInfoDialog::beastDefense() const {
    return m_MonsterTag ? m_MonsterTag->getStatFromLevel(1, statLevel()) : 0;
}
double BeastInfoDialog::beastSpeed() const {
    return m_MonsterTag ? m_MonsterTag->getStatFromLevel(2, statLevel()) : 0;
}
double BeastInfoDialog::beastHealth() const {
    return m_MonsterTag ? m_MonsterTag->getStatFromLevel(3, statLevel()) : 0;
}

// ---- skills ----

BeastInfoDialog::SkillPtr BeastInfoDialog::option(int32_t form, bool optionA) const {
    const auto evolution = beastInfoForm(m_MonsterTag.get(), form);
    if (!evolution)
        return nullptr;
    return beastInfoFirstSkill(optionA ? evolution->m_OptionASkillIds : evolution->m_OptionBSkillIds);
}

// With three forms, row 1 shows the innate skill and form 1's option B, and row 2 shows form 2's
// options A and B. With two forms, row 1 has the innate skill alone and row 2 shows form 1's
// options. With one form only the innate skill can appear.
BeastInfoDialog::SkillPtr BeastInfoDialog::skillAt(int32_t row, int32_t place) const {
    const int32_t forms = formCount();
    if (row == 1 && place == 0) {
        if (auto innate = m_MonsterTag ? beastInfoFirstSkill(m_MonsterTag->m_Skills) : nullptr)
            return innate;
        // Stands in when the type has no innate skill. With a single form this asks for a form
        // that does not exist and so gives null.
        return option(1, true);
    }
    if (row == 1)
        return forms > 2 ? option(1, false) : nullptr;
    if (forms == 2)
        return option(1, place == 0);
    // Forms beyond index 2 are not consulted, however many the type has.
    return forms > 2 ? option(2, place == 0) : nullptr;
}

std::string BeastInfoDialog::describe(int32_t row, int32_t place, const char* icon) const {
    const SkillPtr skill = skillAt(row, place);
    // Row 1's option skills show no shape for a group; the innate skill and row 2 are not asked.
    const bool fromOption =
        row == 1 && (place == 1 || !(m_MonsterTag && beastInfoFirstSkill(m_MonsterTag->m_Skills)));
    // Either mark is enough: the flag itself or a non-empty list of group skills.
    const bool group = skill && (skill->m_Group || (skill->m_GroupSkills && skill->m_GroupSkills->length() > 0));
    const int32_t shape = skill ? beastInfoShape(*skill) : kNoShape;
    // The icons are set up as the texts are read: the binding belongs to this dialog.
    auto* self = const_cast<BeastInfoDialog*>(this);
    // The index is bound under the icon's own name, which keeps the four icons independent of each
    // other. For example, a group skill from form 1's option B fails this test and its icon is
    // hidden, while the same skill in row 2 shows its shape.
    if (shape != kNoShape && !(fromOption && group)) {
        self->addVariable(rt::Value(shape), HudVariableManager::kValueIndex, icon);
    } else if (auto* container = getDisplayAsContainer()) {
        // An index bound by an earlier reading is dropped before the icon is hidden, so an old
        // shape does not stay attached to it.
        self->removeVariable(HudVariableManager::kValueIndex, icon);
        if (const auto shown = container->getChildByName(icon))
            shown->setVisible(false);
    }
    return skill ? skill->m_Description : std::string();
}

// The name readers only look the skill up; unlike the description readers, they leave the icons
// alone.
std::string BeastInfoDialog::firstSkillFirstEvoName() const {
    const auto skill = skillAt(1, 0);
    return skill ? skill->m_Name : std::string();
}
std::string BeastInfoDialog::firstSkillFirstEvoDesc() const {
    // The string names the icon child belonging to this row and place, so it must stay paired with
    // the two numbers before it. The same holds for the other three description readers.
    return describe(1, 0, "skillAttackShapeSkillOneEvoOne");
}
std::string BeastInfoDialog::secondSkillFirstEvoName() const {
    const auto skill = skillAt(1, 1);
    return skill ? skill->m_Name : std::string();
}
std::string BeastInfoDialog::secondSkillFirstEvoDesc() const {
    return describe(1, 1, "skillAttackShapeSkillTwoEvoOne");
}
std::string BeastInfoDialog::firstSkillSecondEvoName() const {
    const auto skill = skillAt(2, 0);
    return skill ? skill->m_Name : std::string();
}
std::string BeastInfoDialog::firstSkillSecondEvoDesc() const {
    return describe(2, 0, "skillAttackShapeSkillOneEvoTwo");
}
std::string BeastInfoDialog::secondSkillSecondEvoName() const {
    const auto skill = skillAt(2, 1);
    return skill ? skill->m_Name : std::string();
}
std::string BeastInfoDialog::secondSkillSecondEvoDesc() const {
    return describe(2, 1, "skillAttackShapeSkillTwoEvoTwo");
}

} // namespace game::hud::dialog

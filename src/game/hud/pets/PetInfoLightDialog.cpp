/*
 * Shows a reduced pet card for one creature: its first two skills, its talisman and its crystal
 * enhancement as a percentage. The card registers the creature, itself and the talisman as HUD
 * variables, and its skill texts are exposed as named readers that fetch them from the creature at
 * each call. Set-up hides what does not apply, such as the talisman slot of a creature without
 * one. Clean-up takes back the click handler, the variables and the listeners before it lets go of
 * the creature and hands over to the base dialog.
 */
#include "game/hud/pets/PetInfoLightDialog.h"

#include "engine/app/LocalizationManager.h"
#include "engine/creatures/Monster.h"
#include "engine/creatures/MonsterTag.h"
#include "engine/creatures/vo/ElementVO.h"
#include "engine/creatures/vo/MonsterSkillVO.h"
#include "engine/records/TalismanDataVO.h"
#include "game/hud/HudCreationManager.h"
#include "game/hud/HudVariableManager.h"
#include "game/hud/MonsterBinding.h"
#include "game/hud/common/HudText.h"
#include "game/hud/pets/PetInfoDialog.h"
#include "game/hud/pets/TalismanPetButton.h"
#include "rt/display/DisplayObjectContainer.h"
#include "rt/lang/Object.h"

#include <cmath>
#include <utility>

namespace game::hud::dialog {

namespace {

// A missing creature, a short skill list and an empty entry are treated alike: the title falls
// back to the "no_pet_skill" message and the description to an empty text. A creature with one
// skill gets this for position 1.
std::string petInfoLightSkillText(const engine::Monster* monster, std::size_t position, bool title) {
    if (monster) {
        const auto& skills = monster->getSkills();
        if (skills && skills->size() > position && (*skills)[position]) {
            const auto& skill = *(*skills)[position];
            return title ? skill.name() : skill.description();
        }
    }
    return title ? managers::LocalizationManager::msg("no_pet_skill") : std::string();
}

std::string petInfoLightTalismanText(const engine::Monster* monster, bool title) {
    const auto talisman = monster ? monster->getEquipedTalisman() : nullptr;
    const auto skill = talisman ? talisman->getSkill() : nullptr;
    // Covers a missing creature, a missing talisman and a talisman without a skill; unlike the
    // skills above, the title has no fallback message.
    if (!skill)
        return {};
    return title ? skill->name() : skill->description();
}

rt::Value petInfoLightTalismanValue(const engine::Monster* monster) {
    const auto talisman = monster ? monster->getEquipedTalisman() : nullptr;
    return talisman ? rt::Value(std::static_pointer_cast<rt::Object>(talisman)) : rt::Value::null();
}

} // namespace

// The names under which the skill getters can be read from the card, which initVariablesInternal
// registers as kValueInfo.
RT_DEFINE_CLASS(PetInfoLightDialog, "com.vexmoor.game.hud.dialog", Dialog,
                [](rt::ClassBuilder<PetInfoLightDialog>& c) {
                    c.reader("skillOneTitle", &PetInfoLightDialog::skillOneTitle)
                        .reader("skillOneInfo", &PetInfoLightDialog::skillOneInfo)
                        .reader("skillTwoTitle", &PetInfoLightDialog::skillTwoTitle)
                        .reader("skillTwoInfo", &PetInfoLightDialog::skillTwoInfo)
                        .reader("talismanSkillTitle", &PetInfoLightDialog::talismanSkillTitle)
                        .reader("talismanSkillInfo", &PetInfoLightDialog::talismanSkillInfo);
                })

PetInfoLightDialog::PetInfoLightDialog(MonsterPtr monster)
    : Dialog(createArt("PetInfoDialogLightMC"), nullptr), m_PetInfo(std::move(monster)) {}

PetInfoLightDialog::~PetInfoLightDialog() = default;

void PetInfoLightDialog::constructed() {
    Dialog::constructed();
    // The card's texts exist once the art is walked: the crystal line is set
    // once, the shape follows the creature's skills.
    updateCrystalStatsAmount();
    // Hidden as well when there is no creature at all.
    setChildVisible("attackShape", m_PetInfo && m_PetInfo->getAttackShapeFromSkills() != nullptr);
}

void PetInfoLightDialog::setDialogFlags() {
    // A plain assignment, so these three flags replace any that were set before.
    m_DialogFlag = kDialogFlagHaveBlackBackground | kDialogFlagAlwaysInFront | kDialogFlagNeverHide;
}

// ---- the readers of "info" ----

std::string PetInfoLightDialog::skillOneTitle() const {
    return petInfoLightSkillText(m_PetInfo.get(), 0, true);
}
std::string PetInfoLightDialog::skillOneInfo() const {
    return petInfoLightSkillText(m_PetInfo.get(), 0, false);
}
std::string PetInfoLightDialog::skillTwoTitle() const {
    return petInfoLightSkillText(m_PetInfo.get(), 1, true);
}
std::string PetInfoLightDialog::skillTwoInfo() const {
    return petInfoLightSkillText(m_PetInfo.get(), 1, false);
}
std::string PetInfoLightDialog::talismanSkillTitle() const {
    return petInfoLightTalismanText(m_PetInfo.get(), true);
}
std::string PetInfoLightDialog::talismanSkillInfo() const {
    return petInfoLightTalismanText(m_PetInfo.get(), false);
}

// ---- set-up ----

void PetInfoLightDialog::setChildVisible(const char* name, bool visible) {
    // Does nothing when the display is no container or has no child of that name, so callers need
    // not check the art first.
    if (auto* container = getDisplayAsContainer()) {
        if (const auto child = container->getChildByName(name))
            child->setVisible(visible);
    }
}

void PetInfoLightDialog::initVariablesInternal() {
    // Read once, so that the variable, the background and the slot below all follow the same
    // talisman. Null means that the creature wears none.
    const rt::Value talisman = petInfoLightTalismanValue(m_PetInfo.get());
    addVariable(MonsterBinding::of(m_PetInfo), HudVariableManager::kValuePet);
    addVariable(rt::Value(shared_from_this()), HudVariableManager::kValueInfo);
    addVariable(talisman, HudVariableManager::kValueCenterSelectItem);
    // Both listeners belong to the card and are dropped together by removeListeners in
    // cleanupInternal.
    HudVariableManager::addListener(*this, "pet$incLevel");
    HudVariableManager::addListener(*this, "pet$trainingXp");
    if (auto dps = std::dynamic_pointer_cast<HudText>(getChildElementByName("pet$dps")))
        dps->setAbbrieviatedText(0);
    Dialog::initVariablesInternal();
    if (talisman.isNull())
        setChildVisible("talismanInfoBg", false);
    if (m_PetInfo && m_PetInfo->tag()) {
        if (const auto element = m_PetInfo->tag()->element())
            PetInfoDialog::playElementSound(element->m_Name);
    }
    if (auto slot = std::dynamic_pointer_cast<TalismanPetButton>(getChildElementByName("talismanInfo"))) {
        if (talisman.isNull()) {
            slot->getDisplay()->setVisible(false);
        } else {
            // The handler captures the bare this, so cleanupInternal has to remove it from the
            // button.
            slot->addClickFunction([this](rt::MouseEvent& event) { onClickTalisman(event); });
            // Registered under the display name of the slot; cleanupInternal must pass the same
            // name to remove it.
            addVariable(talisman, HudVariableManager::kValueTalisman, slot->getDisplay()->name());
        }
    }
}

void PetInfoLightDialog::updateDisplayInternal() {
    ++m_Redraws;
    Dialog::updateDisplayInternal();
}

void PetInfoLightDialog::updateCrystalStatsAmount() {
    auto text = std::dynamic_pointer_cast<HudText>(getChildElementByName("crystalizationLevel"));
    if (!text || !m_PetInfo)
        return;
    // In doubles: a maximum of 0 gives no number, which counts as 0.
    const double percent = std::floor(static_cast<double>(m_PetInfo->getCrystalEnhancement()) /
                                      static_cast<double>(m_PetInfo->getCrystalEnhancementMax()) * 100);
    // Zero out of zero is not a number and 5 out of 0 is infinite; both are caught here, before
    // the cast to long long, which has no defined result for them.
    const bool shown = std::isfinite(percent) && percent != 0;
    // The clip is hidden along with the text, so that no empty frame is left for a creature
    // without any enhancement.
    if (!shown)
        setChildVisible("crystalClip", false);
    text->setText(shown ? std::to_string(static_cast<long long>(percent)) + "%" : std::string());
}

// ---- the talisman ----

void PetInfoLightDialog::onClickTalisman(rt::MouseEvent&) {
    // Asks the creature for its talisman at the click and does not rely on the one seen during
    // set-up; without one the click does nothing.
    if (const auto talisman = m_PetInfo ? m_PetInfo->getEquipedTalisman() : nullptr)
        HudCreationManager::talismanInfoDialog(talisman, false, true);
}

// ---- clean-up ----

void PetInfoLightDialog::cleanupInternal() {
    // The click handler goes first, as it calls into this card, then the variable tied to the
    // slot's name.
    if (auto slot = getChildElementByName("talismanInfo")) {
        if (auto* button = dynamic_cast<ButtonElement*>(slot.get()))
            button->removeClickFunction();
        removeVariable(HudVariableManager::kValueTalisman, slot->getDisplay()->name());
    }
    removeVariable(HudVariableManager::kValuePet);
    removeVariable(HudVariableManager::kValueInfo);
    removeVariable(HudVariableManager::kValueCenterSelectItem);
    HudVariableManager::removeListeners(*this);
    // Released after the variables that refer to the creature are gone and before the base class
    // cleans up the rest.
    m_PetInfo = nullptr;
    Dialog::cleanupInternal();
}

} // namespace game::hud::dialog

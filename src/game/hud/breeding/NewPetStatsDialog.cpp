/*
 * Shows what a crystal adds to a pet: attack, defense and the resulting change in power. The gains
 * are worked out once in initVariablesInternal and bound next to the pet and the crystal, and
 * clean-up withdraws all three. Each display update reads the pet back from its binding to write
 * the enhancement percentage. NewPetStatsGains wraps the gains in a reflected object, so they can
 * be read by getter name.
 */
#include "game/hud/breeding/NewPetStatsDialog.h"

#include "engine/creatures/CombatManager.h"
#include "engine/creatures/Pet.h"
#include "engine/creatures/vo/PreviousPetStatsVO.h"
#include "engine/records/CrystalDataVO.h"
#include "game/hud/HudVariableManager.h"
#include "game/hud/MonsterBinding.h"
#include "game/hud/buttons/ButtonElement.h"
#include "game/hud/common/HudText.h"
#include "managers/sound/SoundManager.h"
#include "rt/display/DisplayObject.h"
#include "rt/events/MouseEvent.h"
#include "rt/lang/ClassRegistry.h"

#include <cmath>
#include <string>
#include <utility>

namespace game::hud::dialog {

// The gains as the art reads them: each getter gives "(+n)".
class NewPetStatsGains : public rt::Object {
    RT_DECLARE_CLASS(NewPetStatsGains)
public:
    explicit NewPetStatsGains(game::vo::PreviousPetStatsVO stats = {}) : m_Stats(std::move(stats)) {}
    std::string getAttack() const { return m_Stats.getAttack(); }
    std::string getDefense() const { return m_Stats.getDefense(); }
    std::string getHealth() const { return m_Stats.getHealth(); }
    std::string getSpeed() const { return m_Stats.getSpeed(); }
    std::string getPower() const { return m_Stats.getPower(); }

private:
    game::vo::PreviousPetStatsVO m_Stats;
};

RT_DEFINE_CLASS(NewPetStatsGains, "com.vexmoor.game.hud.breeding", rt::Object,
                [](rt::ClassBuilder<NewPetStatsGains>& c) {
                    // The strings are the names looked up at run time, so renaming a C++ getter
                    // must leave them unchanged.
                    c.reader("getAttack", &NewPetStatsGains::getAttack)
                        .reader("getDefense", &NewPetStatsGains::getDefense)
                        .reader("getHealth", &NewPetStatsGains::getHealth)
                        .reader("getSpeed", &NewPetStatsGains::getSpeed)
                        .reader("getPower", &NewPetStatsGains::getPower);
                })

RT_DEFINE_CLASS(NewPetStatsDialog, "com.vexmoor.game.hud.breeding", Dialog,
                [](rt::ClassBuilder<NewPetStatsDialog>&) {})

NewPetStatsDialog::NewPetStatsDialog(PetPtr pet, CrystalPtr crystal)
    : Dialog((managers::SoundManager::playOnce("button_fuse_crystal_to_pet"),
              createArt("FuseCrystalToPetResultsDialogMC")),
             nullptr),
      m_TargetCrystal(std::move(crystal)), m_TargetPet(std::move(pet)) {}

void NewPetStatsDialog::initVariablesInternal() {
    addVariable(MonsterBinding::of(m_TargetPet), HudVariableManager::kValuePet);
    addVariable(m_TargetCrystal ? rt::Value(m_TargetCrystal) : rt::Value::null(), HudVariableManager::kValueCrystal);
    // Without a crystal both gains are 0 and the dialog still opens.
    const double attack = m_TargetCrystal ? m_TargetCrystal->getAttack() : 0;
    const double defense = m_TargetCrystal ? m_TargetCrystal->getDefense() : 0;
    if (m_TargetPet) {
        // Works out the power again with the crystal's attack and defense on top of the pet's own,
        // while speed and health stay as they are. The gain is the difference to the current
        // power, cut towards zero: 7.6 becomes 7 and -0.4 becomes 0.
        const int32_t power = managers::CombatManager::userFriendlyPower(
            m_TargetPet->attack() + attack, m_TargetPet->speed(), m_TargetPet->defense() + defense,
            m_TargetPet->maxHealth());
        m_PowerGain = std::trunc(power - m_TargetPet->power());
    }
    // Only attack, defense and power carry gains; the three values between them are fixed at 0.
    addVariable(rt::Value(std::make_shared<NewPetStatsGains>(
                    game::vo::PreviousPetStatsVO(attack, defense, 0, 0, 0, m_PowerGain))),
                HudVariableManager::kValuePreviousStats);
    Dialog::initVariablesInternal();
}

void NewPetStatsDialog::updateDisplayInternal() {
    const auto pet = MonsterBinding::pet(getValue(HudVariableManager::kValuePet));
    // A maximum of 0 would make the division below fail, so such a pet gets no percentage.
    if (pet && pet->getCrystalEnhancementMax() > 0) {
        // Widened to 64 bits before multiplying, so the product cannot overflow. The division
        // drops the remainder: 45 of 60 gives 4500 / 60 = 75, while 1 of 300 gives 0 and leaves
        // the field's text untouched.
        const int64_t level = int64_t{pet->getCrystalEnhancement()} * 100 / pet->getCrystalEnhancementMax();
        if (level != 0) {
            if (const auto text = std::dynamic_pointer_cast<HudText>(getChildElementByName("crystalizationLevel")))
                text->setText(std::to_string(level) + "%");
        }
    }
    // The text is set before this pass, and the call names HudElement directly instead of Dialog.
    HudElement::updateDisplayInternal();
}

void NewPetStatsDialog::initClose() {
    m_CloseButton = findButton("DoneButtonMC");
    if (m_CloseButton)
        m_CloseButton->addClickFunction([this](rt::MouseEvent& event) { onCloseClick(event); });
}

void NewPetStatsDialog::cleanupInternal() {
    removeVariable(HudVariableManager::kValuePet);
    removeVariable(HudVariableManager::kValueCrystal);
    removeVariable(HudVariableManager::kValuePreviousStats);
    Dialog::cleanupInternal();
}

} // namespace game::hud::dialog

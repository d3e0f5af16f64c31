#pragma once

#include "game/hud/dialog/Dialog.h"

#include <cstdint>
#include <memory>

namespace engine {
class Pet;
}

namespace game::hud::dialog {

// The pet's choice of skill at each evolution that offers two: option a
// ("a$1", "a$2") or option b ("b$1", "b$2"). An undecided evolution the pet
// has reached starts on option a and takes clicks; decided ones show the
// choice made, faded; unreached ones are faded and take no clicks. The one
// button (the confirm) stores the picks on the pet, marks the bestiary's
// owned bit of the pet's form and closes; with nothing to pick it says so
// and stays open. Escape (the back key) leaves without storing anything:
// the choice waits for the next time the pet is opened.
class PetSkillsDialog : public Dialog {
    RT_DECLARE_CLASS(PetSkillsDialog)
public:
    using PetPtr = std::shared_ptr<engine::Pet>;

    explicit PetSkillsDialog(PetPtr pet);
    ~PetSkillsDialog() override;

    const PetPtr& pet() const { return m_Pet; }
    // The picked button of evolution 1 or 2; null when that evolution takes no pick.
    const std::shared_ptr<ButtonElement>& selectedOption(int32_t evolution) const;

    void onButtonClicked(rt::MouseEvent& event);
    void confirmEvoSkillOption(rt::MouseEvent& event);
    void onAndroidBackButton() override;
    // Closed by the back key, nothing stored: whoever waits for the choice
    // does not ask again.
    bool wasLeft() const { return m_Left; }

protected:
    void initVariablesInternal() override;
    void initClose() override;
    void updateDisplayInternal() override;
    void cleanupInternal() override;

private:
    void redrawEvolution(const engine::Pet& pet, int32_t evolution);

    PetPtr m_Pet;
    std::shared_ptr<ButtonElement> m_SelectedOptionOne;
    std::shared_ptr<ButtonElement> m_SelectedOptionTwo;
    bool m_Left = false;
};

} // namespace game::hud::dialog

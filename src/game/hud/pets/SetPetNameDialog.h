#pragma once

#include "game/hud/dialog/ConfirmationDialog.h"
#include "rt/lang/Value.h"

#include <cstdint>
#include <memory>
#include <string>

namespace engine {
class Pet;
}
namespace game::hud {
class HudText;
}
namespace rt {
class Event;
class MouseEvent;
} // namespace rt

namespace game::hud::dialog {

// Asks for a pet's new name (option "pet": the pet's MonsterBinding value).
// The input ("input") takes up to 16 characters of the name set and starts
// with the saved name, or the pet's shown name when none was saved; a static
// copy ("fauxInput") shows the trimmed text while the input has no focus.
// Accept and decline both call back with (answer, trimmed name), but only
// when a name other than the start text was typed; the caller renames.
class SetPetNameDialog : public ConfirmationDialog {
    RT_DECLARE_CLASS(SetPetNameDialog)
public:
    static constexpr int32_t kMaxNameLength = 16;
    static constexpr uint32_t kEnterKeyCode = 13;

    SetPetNameDialog(Callback callback, const rt::Value& options);

    const std::shared_ptr<HudText>& input() const { return m_Input; }
    const std::shared_ptr<HudText>& fauxInput() const { return m_FauxInput; }
    const std::string& startName() const { return m_StartName; }
    std::shared_ptr<engine::Pet> targetPet() const;
    bool listensForKeys() const { return m_ListeningForKeys; }

protected:
    void constructed() override;
    void setDialogFlags() override { m_DialogFlag = kDialogFlagHaveBlackBackground | kDialogFlagAlwaysInFront; }
    void initVariablesInternal() override;
    void initButtons() override;
    void sendCallBackInternal() override;
    void cleanupInternal() override;

private:
    void initInput();
    void onChangeInput(rt::Event& event);
    void onInputFocus(rt::Event& event);
    void handleAndroidKeys(rt::Event& event);

    rt::Value m_TargetPet;
    std::shared_ptr<HudText> m_Input;
    std::shared_ptr<HudText> m_FauxInput;
    std::string m_StartName;
    bool m_ListeningForKeys = false;
};

} // namespace game::hud::dialog

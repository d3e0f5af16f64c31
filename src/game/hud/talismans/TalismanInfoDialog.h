#pragma once

#include "game/hud/dialog/Dialog.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace game::tracked {
class TalismanDataVO;
}
namespace rt {
class Event;
class MouseEvent;
} // namespace rt

namespace game::hud::dialog {

// One talisman shown: its name and skill (the dialog bound as "info"), its
// sockets' texts ("talisman"), each socket's crystal picture ("crystal<i>",
// bound as "loot", null for an empty socket) with a divider per socket, and
// the pet wearing it ("equipPet"). The modify button, offered only when the
// caller allows it and the talisman has a socket, opens the sockets dialog
// (unless the forge is being upgraded); its close redraws this one. A close
// of that dialog after this one is gone reaches nothing: the listener goes
// with this dialog's clean-up.
class TalismanInfoDialog : public Dialog {
    RT_DECLARE_CLASS(TalismanInfoDialog)
public:
    using TalismanPtr = std::shared_ptr<tracked::TalismanDataVO>;
    static constexpr int32_t kSockets = 3;

    TalismanInfoDialog(TalismanPtr talisman, bool showButton, bool stopRecursion);
    ~TalismanInfoDialog() override;

    // ---- the texts; "" without a talisman or a skill ----
    std::string getTalismanName() const;
    std::string getSkillName() const;
    std::string getSkillDescription() const;

    // ---- what tests and tools read ----
    const TalismanPtr& targetTalisman() const { return m_TargetTalisman; }
    bool showsButton() const { return m_ShowButton; }
    bool stopsRecursion() const { return m_StopRecurrsion; }
    const std::shared_ptr<ButtonElement>& doneButton() const { return m_DoneButton; }
    const std::shared_ptr<ButtonElement>& equipButton() const { return m_EquipButton; }
    const std::shared_ptr<ButtonElement>& modifyButton() const { return m_ModifyButton; }
    const ElementPtr& divider(int32_t index) const;

protected:
    void setDialogFlags() override { m_DialogFlag = kDialogFlagHaveBlackBackground | kDialogFlagAlwaysInFront; }
    void initVariablesInternal() override;
    void updateDisplayInternal() override;
    void cleanupInternal() override;

private:
    void onModifyClick(rt::MouseEvent& event);
    void onDoneClick(rt::MouseEvent& event);
    void updateTalismanInfo(rt::Event& event);
    void stopWatching();

    TalismanPtr m_TargetTalisman;
    bool m_ShowButton;
    bool m_StopRecurrsion;
    std::shared_ptr<ButtonElement> m_DoneButton;
    std::shared_ptr<ButtonElement> m_EquipButton;
    std::shared_ptr<ButtonElement> m_ModifyButton;
    std::array<ElementPtr, kSockets> m_Dividers;
    // The sockets dialogs this one listens to, until they close or this one is cleaned up.
    std::vector<std::weak_ptr<Dialog>> m_WatchedDialogs;
};

} // namespace game::hud::dialog

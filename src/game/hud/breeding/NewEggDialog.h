#pragma once

#include "game/hud/dialog/ConfirmationDialog.h"
#include "game/hud/dialog/Dialog.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace engine {
class Tile;
}
namespace managers::vo {
class EggDataVO;
}
namespace rt {
class MouseEvent;
}

namespace game::hud {

class ButtonElement;

namespace dialog {

// Whether the best incubator for the egg can take it now (both egg dialogs
// offer incubation only then).
bool incubatorCanTakeEgg(const std::shared_ptr<managers::vo::EggDataVO>& egg);

// A finished breeding's egg (or another egg handed over): incubate it in the
// best incubator at once, or, when none can take it now, go to the incubator
// that frees up first, or sell it for lunar after a confirmation. The egg
// leaves only by incubation or sale; only those run the callback (for a
// breeding egg it completes the job). A breeding egg that leaves marks its
// element as obtained for its parents' pair of elements.
class NewEggDialog : public Dialog {
    RT_DECLARE_CLASS(NewEggDialog)
public:
    using EggPtr = std::shared_ptr<managers::vo::EggDataVO>;
    using TilePtr = std::shared_ptr<engine::Tile>;
    using Callback = ConfirmationDialog::Callback;

    NewEggDialog(EggPtr egg, std::string source, Callback callback, TilePtr breeder);

    void onSellComplete(int32_t answer);
    void markEggTypeAsSeen(const EggPtr& egg);
    // The bound egg; null once the dialog is cleaned up.
    EggPtr egg() const;

    // ---- what tests and tools read ----
    const std::shared_ptr<ButtonElement>& sellButton() const { return m_SellButton; }
    const std::shared_ptr<ButtonElement>& incubateButton() const { return m_IncubateButton; }
    const std::shared_ptr<ButtonElement>& incubateFullButton() const { return m_IncubateFullButton; }
    const std::string& source() const { return m_Source; }

protected:
    void constructed() override;
    void setDialogFlags() override { m_DialogFlag = kDialogFlagHaveBlackBackground; }
    void initVariablesInternal() override;
    void cleanupInternal() override;

private:
    void initButtons();
    void checkIncubator();
    void onIncubateClick(rt::MouseEvent& event);
    void onIncubateFullClick(rt::MouseEvent& event);
    void onSellClick(rt::MouseEvent& event);
    std::function<void()> completion() const;

    TilePtr m_FromBreeder;
    EggPtr m_EggHold;
    std::shared_ptr<ButtonElement> m_SellButton;
    std::shared_ptr<ButtonElement> m_IncubateButton;
    std::shared_ptr<ButtonElement> m_IncubateFullButton;
    Callback m_Callback;
    std::string m_Source;
    bool m_IncubateTarget = false;
};

// The egg's sale, asked by the egg dialogs; answers the result alone.
class ConfirmationDialogSellEgg : public ConfirmationDialog {
    RT_DECLARE_CLASS(ConfirmationDialogSellEgg)
public:
    ConfirmationDialogSellEgg(Callback callback, const rt::Value& options);

protected:
    void setDialogFlags() override { m_DialogFlag = kDialogFlagHaveBlackBackground | kDialogFlagOnlyShowThisOne; }
    void initButtons() override;
    void initClose() override;
    void initVariablesInternal() override;
    void sendCallBackInternal() override;
    void cleanupInternal() override;
};

} // namespace dialog
} // namespace game::hud

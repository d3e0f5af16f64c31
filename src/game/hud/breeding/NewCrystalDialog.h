#pragma once

#include "game/hud/dialog/ConfirmationDialog.h"
#include "rt/lang/Value.h"

#include <cstdint>
#include <memory>

namespace game::tracked {
class CrystalDataVO;
}
namespace rt {
class Array;
class MouseEvent;
class Object;
} // namespace rt

namespace game::hud {

class ButtonElement;

namespace dialog {

// A crystal just won, waiting in the player's cargo queue. Every close moves
// it into the first free storage slot of the player's crystallizers when
// there is one and refreshes the cargo indicator; with no free slot the
// player may sell it for lunar (after a question) or leave it in the cargo.
// The callback gets the return value alone, once.
class NewCrystalDialog : public ConfirmationDialog {
    RT_DECLARE_CLASS(NewCrystalDialog)
public:
    using CrystalPtr = std::shared_ptr<tracked::CrystalDataVO>;

    static constexpr int32_t kReturnTypeSell = 801;
    static constexpr int32_t kReturnTypeDone = 802;
    static constexpr int32_t kReturnTypeCrystalizer = 803;
    static constexpr int32_t kReturnTypeCargo = 804;

    NewCrystalDialog(CrystalPtr crystal, Callback callback);

    CrystalPtr getCrystal() const;
    void close() override;
    void onAndroidBackButton() override;
    // The sale question's answer.
    void onCloseConfirm(int32_t result);

    // The sale question's options, shared by every dialog of the run: its
    // title is fixed at the first sell click. Tests start afresh with reset().
    static std::shared_ptr<rt::Object> s_SellOptions;
    static std::shared_ptr<rt::Array> s_SellPriceLoc;
    static void reset();

    // ---- what tests and tools read ----
    const std::shared_ptr<ButtonElement>& toCrystalizerButton() const { return m_ToCrystalizerButton; }
    const std::shared_ptr<ButtonElement>& sellButton() const { return m_SellButton; }
    const std::shared_ptr<ButtonElement>& cargoButton() const { return m_CargoButton; }

protected:
    void setDialogFlags() override { m_DialogFlag = kDialogFlagHaveBlackBackground; }
    void initVariablesInternal() override;
    void updateDisplayInternal() override;
    void initClose() override;
    void onCloseClick(rt::MouseEvent& event) override;
    void sendCallBackInternal() override;
    void cleanupInternal() override;

private:
    void onCargoClicked(rt::MouseEvent& event);
    void onToCrystalizerClick(rt::MouseEvent& event);
    void onSellClick(rt::MouseEvent& event);
    void checkButtonVisibility();
    void attemptPlaceInCrystalizer();

    std::shared_ptr<rt::Object> m_LootTag;
    std::shared_ptr<ButtonElement> m_ToCrystalizerButton;
    std::shared_ptr<ButtonElement> m_SellButton;
    std::shared_ptr<ButtonElement> m_CargoButton;
};

} // namespace dialog
} // namespace game::hud

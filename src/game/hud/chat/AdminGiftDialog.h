#pragma once

#include "game/hud/dialog/Dialog.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace rt {
class ColorMatrixFilter;
class DisplayObject;
class Event;
} // namespace rt

namespace game::hud {
class HudText;
}

namespace game::hud::dialog {

// The administrator's gift form, opened from the global chat for a message's
// author: lunar or star gems with an amount, an evolution rune of a chosen
// element and rarity, or a crystal of a chosen element with its attack and
// defence, and a required reason; confirm sends one "adminGift" and waits
// for the reply (the confirm button stays off meanwhile). The texts are
// fixed English.
class AdminGiftDialog : public Dialog {
    RT_DECLARE_CLASS(AdminGiftDialog)
public:
    using OnClose = std::function<void(const std::vector<rt::Value>&)>;

    static constexpr std::array<std::string_view, 5> s_Options = {"lunar", "stargem", "rune", "crystal", "talisman"};
    static constexpr std::array<std::string_view, 6> s_Elements = {"aquatic", "flame", "snow",
                                                                   "flora",   "terra", "lightning"};
    static constexpr std::array<std::string_view, 6> s_Rarity = {"common", "uncommon", "rare",
                                                                 "elite",  "epic",     "legendary"};
    static constexpr double kSaturationComponent = 0.11;
    static constexpr int32_t kAmountMaxLength = 7;
    static constexpr const char* kAmountCheck = "Please enter a valid amount to gift.";
    static constexpr const char* kReasonCheck = "Please enter a reason for this gift.";
    static constexpr const char* kCrystalCheck = "Please enter a valid attack and defense for this crystal.";
    static constexpr const char* kNotSent = "Gift not sent.";

    static const std::shared_ptr<rt::ColorMatrixFilter>& s_NotSelectedFilter();

    AdminGiftDialog(int32_t playerId, OnClose onClose);
    // Over art of the caller's choosing (tools; art lacking parts skips them).
    AdminGiftDialog(DisplayPtr art, int32_t playerId, OnClose onClose);
    ~AdminGiftDialog() override;

    void close() override;

    // The gift's type and value for the form as it stands (the codes "adminGift" carries).
    std::pair<int32_t, int32_t> giftCode() const;
    // The reply of "adminGift": shown as sent and closed only when it says so.
    void onGiftComplete(const rt::ArrayPtr& reply);

    // ---- what the form holds (tests, tools) ----
    const std::string& selectedOption() const { return m_SelectedOptionName; }
    int32_t element() const { return m_Element; }
    int32_t rarity() const { return m_Rarity; }
    bool isGiftPending() const { return m_GiftPending; }
    const std::shared_ptr<HudText>& amount() const { return m_Amount; }
    const std::shared_ptr<HudText>& reason() const { return m_Reason; }
    const std::shared_ptr<HudText>& atk() const { return m_Atk; }
    const std::shared_ptr<HudText>& def() const { return m_Def; }
    const std::shared_ptr<ButtonElement>& confirmButton() const { return m_ConfirmButton; }
    std::shared_ptr<HudElement> option(std::string_view name) const;
    std::shared_ptr<rt::DisplayObject> elementIcon(std::string_view name) const;
    std::shared_ptr<ButtonElement> rarityButton(std::string_view name) const;

protected:
    void setDialogFlags() override { m_DialogFlag = kDialogFlagHaveBlackBackground | kDialogFlagAlwaysInFront; }
    void initVariablesInternal() override;
    void cleanupInternal() override;

private:
    std::shared_ptr<HudText> inputField(std::string_view name);
    void initGiftOptions();
    void initElements();
    void initRarity();
    void selectOption(std::string_view name);
    void selectElement(std::string_view name);
    void selectRarity(std::string_view name);
    void showElements(bool shown);
    void showRarity(bool shown);
    void updateRune();
    void updateCrystal();
    void resetText(rt::Event& event);
    void onConfirmClick();

    int32_t m_PlayerId;
    OnClose m_OnClose;
    std::string m_SelectedOptionName;
    int32_t m_Element = 0;
    std::string m_SelectedElementName;
    int32_t m_Rarity = 0;
    std::string m_SelectedRarityName;
    std::shared_ptr<HudText> m_Amount;
    std::shared_ptr<HudText> m_Reason;
    std::shared_ptr<HudText> m_Atk;
    std::shared_ptr<HudText> m_Def;
    std::shared_ptr<rt::DisplayObject> m_AmountBg;
    std::shared_ptr<ButtonElement> m_ConfirmButton;
    std::vector<std::pair<std::shared_ptr<rt::DisplayObject>, rt::ListenerId>> m_ClickListeners;
    // One gift in flight at a time: a second confirm would give twice.
    bool m_GiftPending = false;
};

} // namespace game::hud::dialog

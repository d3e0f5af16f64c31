#pragma once

#include "game/hud/dialog/ConfirmationDialog.h"
#include "game/hud/dialog/Dialog.h"

#include <cstdint>
#include <memory>
#include <string>

namespace rt {
class MovieClip;
}

namespace game::hud {
class InboxScrollCollection;
}

namespace game::hud::dialog {

// The battle log of raids: a defense tab (raids suffered) and an offense tab
// (the player's own), whose rows the list loads. A defense row's revenge
// runs here: the party must be able to fight, a shield is broken only after
// a confirmation, missing fuel is offered for star gems (bought only once the
// server confirmed the attacker can be attacked), then the server's check
// and, when it passes, the revenge pre-battle dialog. Opening marks the log seen.
class InboxDialog : public Dialog {
    RT_DECLARE_CLASS(InboxDialog)
public:
    using Callback = ConfirmationDialog::Callback;

    static constexpr int32_t kTabDefault = -1;
    static constexpr int32_t kTabDefense = 1;
    static constexpr int32_t kTabOffense = 2;

    // The callback runs (without arguments) when the dialog closes; may be empty.
    InboxDialog(Callback callback, int32_t startingFlag);
    ~InboxDialog() override;

    // A defense row's revenge: the log entry's id and its attacker.
    void startRevenge(int32_t battleId, int32_t attackerId);
    // The steps' answers: the shield confirmation, the fuel purchase (result,
    // fuel amount) and the server's check (with and without a purchase).
    void onStartRevenge(int32_t result);
    void onBuyFuel(int32_t result, int32_t fuelAmount);
    void onStartRevengeCompleteWithFuelBuy(int32_t code);
    void onStartRevengeComplete(int32_t code);

    void close() override;
    // The art's title.
    std::string infoTitle() const;

    int32_t startingFlag() const { return m_StartingFlag; }
    int32_t revengeTarget() const { return m_RevengeTarget; }
    int32_t revengeBattle() const { return m_RevengeBattle; }
    int32_t fuelToBuy() const { return m_FuelToBuy; }
    // How many revenges were asked for while the dialog was open.
    int32_t revengeAttempts() const { return m_Attempt; }
    const std::shared_ptr<ButtonElement>& defenseButton() const { return m_DefenseButton; }
    const std::shared_ptr<ButtonElement>& offenseButton() const { return m_OffenseButton; }
    const std::shared_ptr<InboxScrollCollection>& scrollCollection() const { return m_ScrollCollection; }
    // The frame label a tab's background shows; "" without one.
    std::string defenseTabLabel() const;
    std::string offenseTabLabel() const;

protected:
    void setDialogFlags() override { m_DialogFlag = kDialogFlagAlwaysInFront | kDialogFlagNeverHide; }
    void initVariablesInternal() override;
    void cleanupInternal() override;

private:
    void onDefenseClick();
    void onOffenseClick();
    void showList(bool visible);
    void checkPvp(bool withPurchase);

    int32_t m_FuelToBuy = 0;
    int32_t m_RevengeTarget = -1;
    int32_t m_RevengeBattle = -1;
    int32_t m_StartingFlag = kTabDefault;
    std::shared_ptr<ButtonElement> m_DefenseButton;
    std::shared_ptr<ButtonElement> m_OffenseButton;
    std::shared_ptr<ButtonElement> m_InboxButton;
    std::shared_ptr<rt::MovieClip> m_DefenseButtonBg;
    std::shared_ptr<rt::MovieClip> m_OffenseButtonBg;
    std::shared_ptr<InboxScrollCollection> m_ScrollCollection;
    Callback m_CallbackFunction;
    // Each server check belongs to one attempt: an answer to an older one is dropped.
    int32_t m_Attempt = 0;
};

} // namespace game::hud::dialog

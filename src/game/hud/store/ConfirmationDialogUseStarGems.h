#pragma once

#include "game/hud/dialog/ConfirmationDialog.h"
#include "rt/lang/Value.h"

#include <cstdint>

namespace rt {
class MouseEvent;
}

namespace game::hud::dialog {

// Consent before star gems are spent: accept answers kReturnTypeStarGems (2)
// without an end sound, decline 0, each followed by "callbackParams". The
// caller pays. Options: "stargems" (-1), "info" (the body's text key,
// "infodialog_44_info"; its one value the plain amount).
class ConfirmationDialogUseStarGems : public ConfirmationDialog {
    RT_DECLARE_CLASS(ConfirmationDialogUseStarGems)
public:
    ConfirmationDialogUseStarGems(Callback callback, const rt::Value& options);

    // Public: the finishing dialogs that derive from this one read it.
    int32_t m_StarGemValue = -1;
    // Shown as "info$m_StarGemValue".
    int32_t starGemValue() const { return m_StarGemValue; }

protected:
    void setDialogFlags() override { m_DialogFlag = 38; }
    void initVariablesInternal() override;
    void cleanupInternal() override;
    void onAcceptClick(rt::MouseEvent& event) override;
};

// Consent before lunar is spent: accept answers 1 with the "sound" option's
// end sound. Options: "lunar" (-1), "info" ("infodialog_62_info"; its one
// value the amount with thousands separators).
class ConfirmationDialogUseLunar : public ConfirmationDialog {
    RT_DECLARE_CLASS(ConfirmationDialogUseLunar)
public:
    ConfirmationDialogUseLunar(Callback callback, const rt::Value& options);

protected:
    void setDialogFlags() override { m_DialogFlag = 38; }
};

} // namespace game::hud::dialog

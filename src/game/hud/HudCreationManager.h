#pragma once

#include "game/hud/dialog/ConfirmationDialog.h"
#include "rt/lang/Value.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace managers::vo {
class TutorialDialogTag;
}

namespace game::hud {

namespace dialog {
class CourtesyLoadingDialog;
class EnterReferralCodeDialog;
class FilterPetListDialog;
class GameOptionsDialog;
class InfoDialog;
class LostConnectionDialog;
class RateThisAppDialog;
class SetPlayerNameDialog;
class TutorialDialog;
} // namespace dialog

// The dialog factory: each creator constructs its dialog, hands it to the
// dialog manager (which owns it until its close) and returns it.
class HudCreationManager {
public:
    using Callback = dialog::ConfirmationDialog::Callback;

    HudCreationManager() = delete;

    static constexpr std::string_view kNoFuelTitleTag = "infodialog_22_title";
    static constexpr std::string_view kNoFuelInfoTag = "infodialog_33_info";
    // Localises the no-fuel texts.
    static void init();
    static const std::string& noFuelTitle();
    static const std::string& noFuelInfo();

    static std::shared_ptr<dialog::CourtesyLoadingDialog> courtesyLoadingDialog();
    static std::shared_ptr<dialog::ConfirmationDialogSimple> confirmationDialogSimple(Callback callback,
                                                                                       const rt::Value& options);
    static std::shared_ptr<dialog::ConfirmationDialogExitAndroid> confirmationDialogExitAndroid(
        Callback callback, const rt::Value& options);
    static std::shared_ptr<dialog::ConfirmationDialogSelectWhichGameCenterSave>
    confirmationDialogSelectWhichGameCenterSave(Callback callback, const rt::Value& options);
    static std::shared_ptr<dialog::InfoDialog> infoDialog(const std::string& title, const std::string& text);
    // On the "loadingUi" layer, not handed to the dialog manager.
    static std::shared_ptr<dialog::LostConnectionDialog> showLostConnectionDialog(std::string_view titleTag,
                                                                                  std::string_view textTag);

    static std::shared_ptr<dialog::GameOptionsDialog> gameOptionsDialog();
    // Null (and nothing shown) once the player answered for this application version.
    static std::shared_ptr<dialog::RateThisAppDialog> rateThisAppDialog();
    static std::shared_ptr<dialog::SetPlayerNameDialog> setPlayerNameDialog(std::function<void()> callback);
    static std::shared_ptr<dialog::EnterReferralCodeDialog> enterReferralCodeDialog(std::function<void()> callback);
    static std::shared_ptr<dialog::FilterPetListDialog> filterPetListDialog(
        std::function<void(uint32_t elements, uint32_t rarity)> callback, uint32_t elements, uint32_t rarity,
        bool forPets = true);
    static std::shared_ptr<dialog::TutorialDialog> tutorialDialog(
        const std::shared_ptr<managers::vo::TutorialDialogTag>& tag);
};

} // namespace game::hud

#include "game/hud/HudCreationManager.h"

#include "engine/app/LocalizationManager.h"
#include "engine/display/NativeDisplay.h"
#include "game/hud/HudElement.h"
#include "game/hud/HudServices.h"
#include "game/hud/dialog/EnterReferralCodeDialog.h"
#include "game/hud/dialog/FilterPetListDialog.h"
#include "game/hud/dialog/GameOptionsDialog.h"
#include "game/hud/dialog/InfoDialog.h"
#include "game/hud/dialog/RateThisAppDialog.h"
#include "game/hud/dialog/SetPlayerNameDialog.h"
#include "game/hud/dialog/TutorialDialog.h"
#include "managers/ui/DialogManager.h"
#include "managers/ui/vo/TutorialDialogTag.h"
#include "rt/app/Log.h"
#include "rt/display/DisplayObjectContainer.h"
#include "rt/events/Event.h"

#include <vector>

namespace game::hud {

namespace {

// Lost-connection messages are on the loading layer, not in the dialog
// manager's queue; they are held here until their close.
std::vector<std::shared_ptr<dialog::LostConnectionDialog>>& lostConnectionDialogs() {
    static std::vector<std::shared_ptr<dialog::LostConnectionDialog>> dialogs;
    return dialogs;
}

std::string& noFuelTitleText() {
    static std::string text(HudCreationManager::kNoFuelTitleTag);
    return text;
}

std::string& noFuelInfoText() {
    static std::string text(HudCreationManager::kNoFuelInfoTag);
    return text;
}

} // namespace

void HudCreationManager::init() {
    noFuelTitleText() = managers::LocalizationManager::msg(kNoFuelTitleTag);
    noFuelInfoText() = managers::LocalizationManager::msg(kNoFuelInfoTag);
}

const std::string& HudCreationManager::noFuelTitle() {
    return noFuelTitleText();
}

const std::string& HudCreationManager::noFuelInfo() {
    return noFuelInfoText();
}

std::shared_ptr<dialog::CourtesyLoadingDialog> HudCreationManager::courtesyLoadingDialog() {
    auto created = HudElement::create<dialog::CourtesyLoadingDialog>();
    managers::DialogManager::pushDialog(created);
    return created;
}

std::shared_ptr<dialog::ConfirmationDialogSimple> HudCreationManager::confirmationDialogSimple(
    Callback callback, const rt::Value& options) {
    auto created = HudElement::create<dialog::ConfirmationDialogSimple>(std::move(callback), options);
    managers::DialogManager::unshiftDialog(created, 0);
    return created;
}

std::shared_ptr<dialog::ConfirmationDialogExitAndroid> HudCreationManager::confirmationDialogExitAndroid(
    Callback callback, const rt::Value& options) {
    auto created = HudElement::create<dialog::ConfirmationDialogExitAndroid>(std::move(callback), options);
    managers::DialogManager::unshiftDialog(created, 0);
    return created;
}

std::shared_ptr<dialog::ConfirmationDialogSelectWhichGameCenterSave>
HudCreationManager::confirmationDialogSelectWhichGameCenterSave(Callback callback, const rt::Value& options) {
    auto created =
        HudElement::create<dialog::ConfirmationDialogSelectWhichGameCenterSave>(std::move(callback), options);
    managers::DialogManager::unshiftDialog(created, 0);
    return created;
}

std::shared_ptr<dialog::InfoDialog> HudCreationManager::infoDialog(const std::string& title,
                                                                   const std::string& text) {
    auto created = HudElement::create<dialog::InfoDialog>(title, text, false);
    managers::DialogManager::unshiftDialog(created, 0);
    return created;
}

std::shared_ptr<dialog::LostConnectionDialog> HudCreationManager::showLostConnectionDialog(
    std::string_view titleTag, std::string_view textTag) {
    auto created = HudElement::create<dialog::LostConnectionDialog>(titleTag, textTag);
    lostConnectionDialogs().push_back(created);
    std::weak_ptr<dialog::LostConnectionDialog> weak = created;
    created->addEventListener(dialog::Dialog::kEventTypeClose, [weak](rt::Event&) {
        auto& held = lostConnectionDialogs();
        if (auto closing = weak.lock())
            std::erase(held, closing);
    });
    auto display = engine::NativeDisplay::getInstance();
    if (auto layer = display ? display->resolveClip(engine::NativeDisplay::kLayerLoadingUi) : nullptr)
        layer->addChild(created->getDisplay());
    else
        rt::Log::error("HudCreationManager", "HudCreationManager: no \"loadingUi\" layer for the lost-connection message");
    return created;
}

std::shared_ptr<dialog::GameOptionsDialog> HudCreationManager::gameOptionsDialog() {
    auto created = HudElement::create<dialog::GameOptionsDialog>();
    managers::DialogManager::unshiftDialog(created, 0);
    return created;
}

std::shared_ptr<dialog::RateThisAppDialog> HudCreationManager::rateThisAppDialog() {
    if (!HudServices::get().canViewRateAppDialog())
        return nullptr;
    auto created = HudElement::create<dialog::RateThisAppDialog>();
    managers::DialogManager::pushDialog(created);
    return created;
}

std::shared_ptr<dialog::SetPlayerNameDialog> HudCreationManager::setPlayerNameDialog(std::function<void()> callback) {
    auto created = HudElement::create<dialog::SetPlayerNameDialog>(std::move(callback));
    managers::DialogManager::unshiftDialog(created, 0);
    return created;
}

std::shared_ptr<dialog::EnterReferralCodeDialog> HudCreationManager::enterReferralCodeDialog(
    std::function<void()> callback) {
    auto created = HudElement::create<dialog::EnterReferralCodeDialog>(std::move(callback));
    managers::DialogManager::unshiftDialog(created, 0);
    return created;
}

std::shared_ptr<dialog::FilterPetListDialog> HudCreationManager::filterPetListDialog(
    std::function<void(uint32_t elements, uint32_t rarity)> callback, uint32_t elements, uint32_t rarity,
    bool forPets) {
    auto created = HudElement::create<dialog::FilterPetListDialog>(std::move(callback), elements, rarity, forPets);
    managers::DialogManager::pushDialog(created);
    return created;
}

std::shared_ptr<dialog::TutorialDialog> HudCreationManager::tutorialDialog(
    const std::shared_ptr<managers::vo::TutorialDialogTag>& tag) {
    auto created = HudElement::create<dialog::TutorialDialog>(tag);
    managers::DialogManager::unshiftDialog(created, 0);
    return created;
}

} // namespace game::hud

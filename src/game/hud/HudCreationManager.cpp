/*
 * Builds the core, information and general dialogs of the HUD and passes them on for display. A
 * typical creator makes its dialog with HudElement::create, gives it to push or unshift and
 * returns the same shared pointer; the lost-connection dialog and the main HUD take other routes.
 * Shared state sits in function-local statics: the no-fuel texts, the hand-over observer and the
 * held lost-connection dialogs. The no-fuel texts read as their bare tags until init runs, and
 * reset takes them back to that. The creation helpers clear the world selection, show tutorials
 * and wrap arguments as rt::Value.
 */
#include "game/hud/HudCreationManager.h"
#include "game/hud/main/MainHud.h"

#include "engine/creatures/Pet.h"
#include "engine/tiles/Tile.h"
#include "game/hud/HudCreationVariants.h"
#include "game/hud/dialog/pending/PendingDialog.h"
#include "game/hud/dialog/pending/PendingStoreDialogs.h"
#include "game/hud/store/LevelUpDialog.h"
#include "rt/app/Config.h"
#include "rt/platform/UrlOpener.h"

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
    // Built on first use and shared by every call; showLostConnectionDialog adds to it and its
    // close listener removes from it.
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

constexpr std::string_view kHudCreationLog = "HudCreationManager";

} // namespace

namespace creation {

// The hard flag picks only how the target tile is cleared; the playfield call follows in both
// cases.
void clearWorldSelection(bool hard) {
    auto& services = HudServices::get();
    if (hard)
        services.clearTargetTileHard(true);
    else
        services.clearTargetTile();
    services.clearPlayfieldInterations();
}

// Shows a tutorial once per id: the first call shows and marks it, and a later call returns early
// for as long as the services report that id as viewed.
void tutorialCheckShowMark(int32_t id) {
    auto& services = HudServices::get();
    if (services.isTutorialDialogViewed(id))
        return;
    services.showTutorialDialog(id);
    services.setTutorialDialogViewed(id);
}

// Shows the tutorial even if it was viewed before, and still marks it, so a later
// tutorialCheckShowMark with the same id stays quiet.
void tutorialShowMark(int32_t id) {
    HudServices::get().showTutorialDialog(id);
    HudServices::get().setTutorialDialogViewed(id);
}

// Leaves the viewed mark alone, so showing a tutorial this way does not use up its one showing in
// tutorialCheckShowMark.
void tutorialShow(int32_t id) {
    HudServices::get().showTutorialDialog(id);
}

// An empty callback becomes a null value, so the receiver can test for it instead of calling a
// function that does nothing. Otherwise the wrapper captures its own copy, which stays callable
// after the caller's callback is gone. The wrapped call passes its values through and returns a
// default rt::Value.
rt::Value argument(const HudCreationManager::Callback& callback) {
    if (!callback)
        return rt::Value::null();
    return rt::Value(rt::Function::create(
        [callback](const std::vector<rt::Value>& values) {
            callback(values);
            return rt::Value();
        },
        1));
}

rt::Value argument(const std::shared_ptr<engine::Tile>& tile) {
    if (!tile)
        return rt::Value::null();
    // The argument is built from the object, a fixed marker and the object's own number: a tile
    // whose luid is 7 gives the tile, "$tile" and 7. The pet and monster overloads follow the same
    // pattern with getIndex and id.
    return rt::Value(std::make_shared<dialog::PendingArgument>(tile, "$tile", tile->luid()));
}

rt::Value argument(const std::shared_ptr<engine::Pet>& pet) {
    if (!pet)
        return rt::Value::null();
    return rt::Value(std::make_shared<dialog::PendingArgument>(pet, "$pet", pet->getIndex()));
}

rt::Value argument(const std::shared_ptr<engine::Monster>& creature) {
    if (!creature)
        return rt::Value::null();
    return rt::Value(std::make_shared<dialog::PendingArgument>(creature, "$monster", creature->id()));
}

} // namespace creation

using namespace creation;

// Stores copies of the localised texts, so a later change of language reaches them only when this
// runs again.
void HudCreationManager::init() {
    noFuelTitleText() = managers::LocalizationManager::msg(kNoFuelTitleTag);
    noFuelInfoText() = managers::LocalizationManager::msg(kNoFuelInfoTag);
}

namespace {

HudCreationManager::HandOverObserver& hudCreationObserver() {
    static HudCreationManager::HandOverObserver observer;
    return observer;
}

} // namespace

void HudCreationManager::setHandOverObserver(HandOverObserver observer) {
    hudCreationObserver() = std::move(observer);
}

void HudCreationManager::handedOver(const dialog::Dialog& dialog, bool unshifted) {
    // An empty std::function tests false here; calling it without this test would throw
    // std::bad_function_call.
    if (const auto& observer = hudCreationObserver())
        observer(dialog, unshifted);
}

// Drops the observer and resets the screens as well as the texts, so a test that wants an observer
// must set it again afterwards.
void HudCreationManager::reset() {
    hudCreationObserver() = nullptr;
    noFuelTitleText() = std::string(kNoFuelTitleTag);
    noFuelInfoText() = std::string(kNoFuelInfoTag);
    resetScreens();
}

// Returns the shared string itself, not a copy: a caller that keeps the reference sees the text
// change after init or reset.
const std::string& HudCreationManager::noFuelTitle() {
    return noFuelTitleText();
}

const std::string& HudCreationManager::noFuelInfo() {
    return noFuelInfoText();
}

std::shared_ptr<dialog::CourtesyLoadingDialog> HudCreationManager::courtesyLoadingDialog() {
    auto created = HudElement::create<dialog::CourtesyLoadingDialog>();
    return push(created);
}

std::shared_ptr<dialog::ConfirmationDialogSimple> HudCreationManager::confirmationDialogSimple(
    Callback callback, const rt::Value& options) {
    auto created = HudElement::create<dialog::ConfirmationDialogSimple>(std::move(callback), options);
    return unshift(created);
}

std::shared_ptr<dialog::ConfirmationDialogExitAndroid> HudCreationManager::confirmationDialogExitAndroid(
    Callback callback, const rt::Value& options) {
    auto created = HudElement::create<dialog::ConfirmationDialogExitAndroid>(std::move(callback), options);
    return unshift(created);
}

std::shared_ptr<dialog::ConfirmationDialogSelectWhichGameCenterSave>
HudCreationManager::confirmationDialogSelectWhichGameCenterSave(Callback callback, const rt::Value& options) {
    auto created =
        HudElement::create<dialog::ConfirmationDialogSelectWhichGameCenterSave>(std::move(callback), options);
    return unshift(created);
}

std::shared_ptr<dialog::InfoDialog> HudCreationManager::infoDialog(const std::string& title,
                                                                   const std::string& text) {
    // The false is the keep-extended flag, which errorDialog lets its caller choose.
    auto created = HudElement::create<dialog::InfoDialog>(title, text, false);
    return unshift(created);
}

std::shared_ptr<dialog::InfoDialog> HudCreationManager::errorDialog(const std::string& text,
                                                                    bool keepExtended) {
    // The title is looked up at each call, so unlike the no-fuel texts it does not depend on init
    // having run.
    auto created = HudElement::create<dialog::InfoDialog>(managers::LocalizationManager::msg("error"), text,
                                                          keepExtended);
    return unshift(created);
}

void HudCreationManager::showNoFuelDialog() {
    infoDialog(noFuelTitle(), noFuelInfo());
}

void HudCreationManager::openExternalUrlEvent(const rt::Value&) {
    const std::string url = rt::Config::instance().getString(std::string(kAppStoreUrlSetting));
    if (url.empty()) {
        rt::Log::info(kHudCreationLog, "HudCreationManager: no \"appStoreUrl\" is set; nothing opened");
        return;
    }
    // An empty setting has already returned with a mere info entry; a filled one that cannot be
    // opened is a configuration mistake and gets a warning, before the opener is asked to open it.
    if (!rt::UrlOpener::isOpenable(url)) {
        rt::Log::warning(kHudCreationLog,
                         "HudCreationManager: the \"appStoreUrl\" setting is no web address");
        return;
    }
    if (!rt::UrlOpener::shared().open(url))
        rt::Log::warning(kHudCreationLog, "HudCreationManager: the app store page could not be opened");
}

void HudCreationManager::closeEach(const std::vector<managers::DialogManager::DialogPtr>& dialogs) {
    // Each once, in queue order: a dialog whose close leaves it queued
    // (closed before) cannot make this loop.
    for (const auto& dialog : dialogs) {
        // Tested again just before each close, because closing one dialog may take another out of
        // the queue: with A and B listed, if A's close removes B, B is not closed a second time.
        // The list holds shared pointers, so a dialog that leaves the queue stays alive until this
        // method ends. Dialogs opened during these closes are not in the list and stay open.
        if (managers::DialogManager::isQueued(dialog.get()))
            dialog->close();
    }
    for (const auto& dialog : dialogs) {
        // Dialogs that left the queue in the first pass are done; only those still queued are
        // logged and sent the close event directly.
        if (!managers::DialogManager::isQueued(dialog.get()))
            continue;
        rt::Log::warning(kHudCreationLog,
                         "HudCreationManager.closeAllDialogsOfType: " + dialog->dialogClassName() +
                             " stayed queued after its close; dropped");
        // The manager's own road out of the queue: the close event it listens for.
        managers::DialogManager::pushDialog(dialog);
        rt::Event closing{std::string(managers::DialogManager::kEventTypeClose)};
        dialog->dialogEvents().dispatchEvent(closing);
    }
}

// The template's dynamic_cast needs the complete dialog class, while the header only declares it.
// This wrapper and the next let callers close these dialogs without including the dialog headers.
void HudCreationManager::closeAllCompleteMissionDialogs() {
    closeAllDialogsOfType<dialog::CompleteMissionDialog>();
}

void HudCreationManager::closeAllLevelUpDialogs() {
    closeAllDialogsOfType<dialog::LevelUpDialog>();
}

std::shared_ptr<dialog::LostConnectionDialog> HudCreationManager::showLostConnectionDialog(
    std::string_view titleTag, std::string_view textTag) {
    auto created = HudElement::create<dialog::LostConnectionDialog>(titleTag, textTag);
    lostConnectionDialogs().push_back(created);
    // The listener holds a weak pointer because it is stored with the dialog itself; a shared one
    // would form a cycle and keep the dialog alive after its close. The list above is what owns it
    // until then.
    std::weak_ptr<dialog::LostConnectionDialog> weak = created;
    created->addEventListener(dialog::Dialog::kEventTypeClose, [weak](rt::Event&) {
        auto& held = lostConnectionDialogs();
        if (auto closing = weak.lock())
            std::erase(held, closing);
    });
    auto display = engine::NativeDisplay::getInstance();
    // Without a display or without the layer the message is not shown and an error is logged, yet
    // the dialog is still held and returned, so its close is still needed to release it.
    if (auto layer = display ? display->resolveClip(engine::NativeDisplay::kLayerLoadingUi) : nullptr)
        layer->addChild(created->getDisplay());
    else
        rt::Log::error("HudCreationManager", "HudCreationManager: no \"loadingUi\" layer for the lost-connection message");
    return created;
}

std::shared_ptr<MainHud> HudCreationManager::mainHud() {
    return HudElement::create<MainHud>();
}

std::shared_ptr<dialog::GameOptionsDialog> HudCreationManager::gameOptionsDialog() {
    auto created = HudElement::create<dialog::GameOptionsDialog>();
    return unshift(created);
}

std::shared_ptr<dialog::RateThisAppDialog> HudCreationManager::rateThisAppDialog() {
    // Tested before anything is created, so a refusal leaves no dialog behind; callers must expect
    // null.
    if (!HudServices::get().canViewRateAppDialog())
        return nullptr;
    auto created = HudElement::create<dialog::RateThisAppDialog>();
    return push(created);
}

std::shared_ptr<dialog::SetPlayerNameDialog> HudCreationManager::setPlayerNameDialog(std::function<void()> callback) {
    auto created = HudElement::create<dialog::SetPlayerNameDialog>(std::move(callback));
    return unshift(created);
}

std::shared_ptr<dialog::EnterReferralCodeDialog> HudCreationManager::enterReferralCodeDialog(
    std::function<void()> callback) {
    auto created = HudElement::create<dialog::EnterReferralCodeDialog>(std::move(callback));
    return unshift(created);
}

std::shared_ptr<dialog::FilterPetListDialog> HudCreationManager::filterPetListDialog(
    std::function<void(uint32_t elements, uint32_t rarity)> callback, uint32_t elements, uint32_t rarity,
    bool forPets) {
    auto created = HudElement::create<dialog::FilterPetListDialog>(std::move(callback), elements, rarity, forPets);
    // Handed over with push, like the courtesy-loading and rate-this-app dialogs; the other
    // creators here that hand over a dialog use unshift.
    return push(created);
}

std::shared_ptr<dialog::TutorialDialog> HudCreationManager::tutorialDialog(
    const std::shared_ptr<managers::vo::TutorialDialogTag>& tag) {
    auto created = HudElement::create<dialog::TutorialDialog>(tag);
    return unshift(created);
}

} // namespace game::hud

// The economy's, the player model's and the session controller's dialogs,
// opened through the dialog factory.

#include "game/session/PlayfieldBindings.h"

#include "engine/creatures/Pet.h"
#include "engine/creatures/TalismanRecipeTag.h"
#include "engine/defs/vo/EggDataVO.h"
#include "engine/records/CrystalDataVO.h"
#include "engine/records/TalismanDataVO.h"
#include "engine/tiles/Tile.h"
#include "game/hud/HudCreationManager.h"
#include "game/hud/HudServices.h"
#include "game/hud/dialog/ConfirmationDialog.h"
#include "game/hud/battle/GettingAttackedDialog.h"
#include "game/hud/dialog/pending/PendingDialog.h"
#include "game/player/vo/BattleLogRecordVO.h"
#include "game/session/HudDialogBindings.h"
#include "rt/lang/Array.h"
#include "rt/lang/Object.h"

#include <string>
#include <utility>

namespace game {

namespace {

using hud::HudCreationManager;

// A finished job's hand-over: done runs once, when the dialog closes.
HudCreationManager::Callback hudBindingCompletion(std::function<void()> done) {
    // An empty function becomes a null callback. Wrapped in the lambda it would look set, and
    // calling it would throw std::bad_function_call.
    if (!done)
        return nullptr;
    // The dialog's own arguments are dropped, because the hand-over needs just the moment of
    // closing.
    return [done = std::move(done)](const std::vector<rt::Value>&) { done(); };
}

// The shortfall dialog answers with its result first; retry resumes the purchase with it.
HudCreationManager::Callback hudBindingRetry(std::function<void(int32_t)> retry) {
    if (!retry)
        return nullptr;
    return [retry = std::move(retry)](const std::vector<rt::Value>& values) {
        // Without an answer the purchase is told kReturnTypeFalse; otherwise the first value,
        // converted to an integer, is the result.
        retry(values.empty() ? hud::dialog::ConfirmationDialog::kReturnTypeFalse : values[0].toInt32());
    };
}

// Builds the one-entry data object of the shortfall dialogs: the key "dustAmount" with 250 gives
// an object whose dustAmount is 250.
rt::Value hudBindingAmount(std::string_view key, double amount) {
    auto data = rt::Object::create();
    data->set(std::string(key), rt::Value(amount));
    return rt::Value(data);
}

} // namespace

// ---- the player model's ----

void PlayfieldPlayerServices::showPlayerLevelUpSplash() {
    HudCreationManager::showPlayerLevelUpSplash();
}

void PlayfieldPlayerServices::levelUpDialog() {
    HudCreationManager::levelUpDialog();
}

void PlayfieldPlayerServices::talismanRecipeDialog(const std::shared_ptr<engine::TalismanRecipeTag>& recipe) {
    HudCreationManager::talismanRecipeDialog(recipe);
}

void PlayfieldPlayerServices::talismanDialog(const std::shared_ptr<tracked::TalismanDataVO>& talisman) {
    HudCreationManager::talismanDialog(talisman);
}

void PlayfieldPlayerServices::newBattleEggDialog(const std::shared_ptr<managers::vo::EggDataVO>& egg,
                                                 std::string_view source, std::function<void()> onClose) {
    // The source is copied into a string, since the view need not live as long as the dialog. An
    // empty onClose reaches the factory as null.
    HudCreationManager::newBattleEggDialog(egg, std::string(source),
                                           hudBindingCompletion(std::move(onClose)));
}

void PlayfieldPlayerServices::newCrystalDialog(const std::shared_ptr<tracked::CrystalDataVO>& crystal) {
    // The null is the place of the close callback: nothing waits for this dialog.
    HudCreationManager::newCrystalDialog(crystal, nullptr);
}

// ---- the economy's ----

void GameEconomyServices::infoDialog(const std::string& title, const std::string& text) {
    HudCreationManager::infoDialog(title, text);
}

void GameEconomyServices::setPlayerNameDialog() {
    // The alliance screen is asked for from the name dialog's callback, not right after opening,
    // so it does not come up before the dialog has answered.
    HudCreationManager::setPlayerNameDialog([] { hud::HudServices::get().displayAllianceUI(false); });
}

void GameEconomyServices::talismanRecipeDialog(const std::shared_ptr<engine::TalismanRecipeTag>& recipe) {
    HudCreationManager::talismanRecipeDialog(recipe);
}

void GameEconomyServices::talismanDialog(const std::shared_ptr<game::tracked::TalismanDataVO>& talisman) {
    HudCreationManager::talismanDialog(talisman);
}

void GameEconomyServices::newEggDialog(const std::shared_ptr<managers::vo::EggDataVO>& egg,
                                       std::string_view source, std::function<void()> done,
                                       const std::shared_ptr<engine::Tile>& tile) {
    // Unlike the player model's battle egg, this dialog is also given the tile, passed on
    // unchanged even when null.
    HudCreationManager::newEggDialog(egg, std::string(source), hudBindingCompletion(std::move(done)), tile);
}

void GameEconomyServices::newPetDialog(const std::shared_ptr<engine::Pet>& pet, std::string_view source,
                                       std::function<void()> done) {
    HudCreationManager::newPetDialog(pet, std::string(source), hudBindingCompletion(std::move(done)));
}

void GameEconomyServices::newCrystalDialog(const std::shared_ptr<game::tracked::CrystalDataVO>& crystal) {
    HudCreationManager::newCrystalDialog(crystal, nullptr);
}

void GameEconomyServices::resultsDialogFusePets(const std::shared_ptr<engine::Pet>& pet,
                                                const rt::ObjectPtr& gains) {
    // Missing gains are passed as an explicit null value, so the dialog's data argument is present
    // in both cases.
    HudCreationManager::resultsDialogFusePets(pet, gains ? rt::Value(gains) : rt::Value::null());
}

void GameEconomyServices::insufficientFundsLunarDialog(std::function<void(int32_t)> retry,
                                                       double lunarAmount) {
    // The missing amount goes along as data for the dialog, while retry is called with the
    // player's answer. An empty retry stays null, so the dialog then has nothing to resume.
    HudCreationManager::insufficientFundsLunarDialog(hudBindingRetry(std::move(retry)),
                                                     hudBindingAmount("lunarAmount", lunarAmount));
}

void GameEconomyServices::insufficientFundsDustDialog(std::function<void(int32_t)> retry, double dustAmount) {
    HudCreationManager::insufficientFundsDustDialog(hudBindingRetry(std::move(retry)),
                                                    hudBindingAmount("dustAmount", dustAmount));
}

void GameEconomyServices::insufficientFundsStargemsDialog(const std::string& text) {
    // Takes a finished text and no retry, so unlike the lunar and dust dialogs the caller gets no
    // answer back.
    HudCreationManager::insufficientFundsStargemsDialog(text);
}

// ---- the session controller's ----

namespace {

// The factory's waiting dialog as the session controller holds it.
class HudBindingWaitingDialog final : public GameServices::WaitingDialog {
public:
    // Shares ownership of the dialog, which stays alive at least until close() lets go of it.
    explicit HudBindingWaitingDialog(std::shared_ptr<hud::dialog::GettingAttackedDialog> dialog)
        : m_Dialog(std::move(dialog)) {}
    void updateEndTime(int32_t time) override {
        // Does nothing once close() has run, so a late end time from the login check is harmless
        // to the closed dialog.
        if (m_Dialog)
            m_Dialog->updateEndTime(time);
    }
    void close() override {
        // The member is emptied before the dialog is closed. A second close(), or one made from
        // inside the dialog's own closing, finds null and does nothing, while the local pointer
        // keeps the dialog alive until the call returns.
        if (const auto dialog = std::exchange(m_Dialog, nullptr))
            dialog->close();
    }

private:
    std::shared_ptr<hud::dialog::GettingAttackedDialog> m_Dialog;
};

} // namespace

std::shared_ptr<GameServices::WaitingDialog> gettingAttackedDialogBinding() {
    auto dialog = HudCreationManager::gettingAttackedDialog();
    // If the factory gives no dialog, the answer is null and not an empty wrapper, so the caller
    // can still tell that nothing is shown.
    return dialog ? std::make_shared<HudBindingWaitingDialog>(std::move(dialog)) : nullptr;
}

void tournamentDialogBinding(int32_t mode, const rt::Value& pool) {
    auto options = rt::Object::create();
    options->set("mode", rt::Value(mode));
    // The pool is passed on, under "event", in mode 1 alone. In any other mode the options hold
    // just the mode and the pool argument is ignored.
    if (mode == 1)
        options->set("event", pool);
    HudCreationManager::tournamentDialog(rt::Value(options));
}

void loginBattleReportDialogBinding(const std::vector<std::shared_ptr<vo::BattleLogRecordVO>>& records) {
    // The records go as they are, as the stand-in dialog keeps typed arguments.
    auto list = rt::Array::create();
    for (const auto& record : records) {
        // Null records are skipped, which also keeps the read of m_Id valid. Three records with
        // one null give a list of two, in their original order.
        if (record)
            list->push(rt::Value(
                std::make_shared<hud::dialog::PendingArgument>(record, "$battleLogRecord", record->m_Id)));
    }
    // The dialog is opened even when the list ended up empty, so a caller that wants none for no
    // attacks has to check beforehand.
    HudCreationManager::loginBattleReportDialog(rt::Value(list));
}

} // namespace game

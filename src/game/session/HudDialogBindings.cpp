// The economy's and the player model's dialogs, opened through the dialog
// factory.

#include "game/session/PlayfieldBindings.h"

#include "engine/creatures/Pet.h"
#include "engine/creatures/TalismanRecipeTag.h"
#include "engine/defs/vo/EggDataVO.h"
#include "engine/records/CrystalDataVO.h"
#include "engine/records/TalismanDataVO.h"
#include "engine/tiles/Tile.h"
#include "game/hud/HudCreationManager.h"
#include "game/hud/dialog/ConfirmationDialog.h"
#include "rt/lang/Object.h"

#include <string>
#include <utility>

namespace game {

namespace {

using hud::HudCreationManager;

// A finished job's hand-over: done runs once, when the dialog closes.
HudCreationManager::Callback hudBindingCompletion(std::function<void()> done) {
    if (!done)
        return nullptr;
    return [done = std::move(done)](const std::vector<rt::Value>&) { done(); };
}

// The shortfall dialog answers with its result first; retry resumes the purchase with it.
HudCreationManager::Callback hudBindingRetry(std::function<void(int32_t)> retry) {
    if (!retry)
        return nullptr;
    return [retry = std::move(retry)](const std::vector<rt::Value>& values) {
        retry(values.empty() ? hud::dialog::ConfirmationDialog::kReturnTypeFalse : values[0].toInt32());
    };
}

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
    HudCreationManager::newBattleEggDialog(egg, std::string(source),
                                           hudBindingCompletion(std::move(onClose)));
}

void PlayfieldPlayerServices::newCrystalDialog(const std::shared_ptr<tracked::CrystalDataVO>& crystal) {
    HudCreationManager::newCrystalDialog(crystal, nullptr);
}

// ---- the economy's ----

void GameEconomyServices::infoDialog(const std::string& title, const std::string& text) {
    HudCreationManager::infoDialog(title, text);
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
    HudCreationManager::resultsDialogFusePets(pet, gains ? rt::Value(gains) : rt::Value::null());
}

void GameEconomyServices::insufficientFundsLunarDialog(std::function<void(int32_t)> retry,
                                                       double lunarAmount) {
    HudCreationManager::insufficientFundsLunarDialog(hudBindingRetry(std::move(retry)),
                                                     hudBindingAmount("lunarAmount", lunarAmount));
}

void GameEconomyServices::insufficientFundsDustDialog(std::function<void(int32_t)> retry, double dustAmount) {
    HudCreationManager::insufficientFundsDustDialog(hudBindingRetry(std::move(retry)),
                                                    hudBindingAmount("dustAmount", dustAmount));
}

void GameEconomyServices::insufficientFundsStargemsDialog(const std::string& text) {
    HudCreationManager::insufficientFundsStargemsDialog(text);
}

} // namespace game

/*
 * Sells fuel in two amounts, enough for a battle or a full tank, each with its own button and
 * star-gem price. The amounts are fixed when the variables are set up, and a click buys or checks
 * no more than the amount shown, records the kind of refill as the return value and closes. The
 * callback then receives that kind and the fuel missing at that moment. The battle variant differs
 * only in taking the needed fuel from a planet.
 */
#include "game/hud/store/PurchaseFuelDialog.h"

#include "engine/app/LocalizationManager.h"
#include "engine/defs/CampaignPlanetTag.h"
#include "engine/defs/Macro.h"
#include "engine/util/Utils.h"
#include "game/hud/buttons/ButtonElement.h"
#include "game/player/Player.h"
#include "managers/store/StoreManager.h"
#include "rt/app/Log.h"
#include "rt/lang/ClassRegistry.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

namespace game::hud::dialog {

namespace {

constexpr std::string_view kReward = "reward";
constexpr std::string_view kCost = "cost";
// These two names serve both as the buttons' element names and as the second part of the variable
// names, so art and code have to agree on them.
constexpr std::string_view kFillToBattle = "fillToBattle";
constexpr std::string_view kFillerUp = "fillerUp";

double currentWholeFuel() {
    const auto& player = Player::player();
    return player ? player->getFuelInt() : 0;
}

double currentMaxFuel() {
    const auto& player = Player::player();
    return player ? player->getMaxFuel() : 0;
}

// What is missing up to the target from the whole fuel, never negative.
int32_t missingFuel(double target) {
    // With 12 whole units, a target of 30 gives 18 and a target of 10 gives 0. Written as
    // !(missing > 0), the test below also turns NaN into 0, and the cap keeps the conversion to
    // int32_t in range.
    const double missing = std::floor(target - currentWholeFuel());
    if (!(missing > 0))
        return 0;
    return static_cast<int32_t>(std::min(missing, static_cast<double>(std::numeric_limits<int32_t>::max())));
}

std::shared_ptr<engine::CampaignPlanetTag> planetOption(const rt::Value& options) {
    auto planet = engine::Utils::getObjectVal(options, "planet", rt::Value::null()).as<engine::CampaignPlanetTag>();
    if (!planet)
        rt::Log::error("HudManager", "PurchaseFuelFromBattleDialog: no \"planet\" given; the battle's fuel is taken as 0");
    return planet;
}

} // namespace

RT_DEFINE_CLASS(PurchaseFuelDialog, "com.vexmoor.game.hud.store", ConfirmationDialog,
                [](rt::ClassBuilder<PurchaseFuelDialog>& c) {
                    c.reader("m_NeededFuel", &PurchaseFuelDialog::neededFuel);
                })
RT_DEFINE_CLASS(PurchaseFuelFromBattleDialog, "com.vexmoor.game.hud.store", PurchaseFuelDialog,
                [](rt::ClassBuilder<PurchaseFuelFromBattleDialog>&) {})

PurchaseFuelDialog::PurchaseFuelDialog(int32_t neededFuel, Callback callback)
    : ConfirmationDialog(createArt("BuyMoreFuelDialogMC"), nullptr, std::move(callback), rt::Value::null()),
      m_NeededFuel(neededFuel) {}

void PurchaseFuelDialog::initButtons() {
    // No accept button: each purchase button answers for itself.
    m_RefillForBattle = std::dynamic_pointer_cast<ButtonElement>(getChildElementByName(kFillToBattle));
    m_RefillAll = std::dynamic_pointer_cast<ButtonElement>(getChildElementByName(kFillerUp));
    if (m_RefillForBattle)
        m_RefillForBattle->addClickFunction([this](rt::MouseEvent&) { onRefillForBattleClick(); });
    if (m_RefillAll)
        m_RefillAll->addClickFunction([this](rt::MouseEvent&) { onRefillAllClick(); });
}

// With 12 units in the tank, 20 needed and a maximum of 50, the battle amount is 8 and the full
// refill 38.
void PurchaseFuelDialog::initVariablesInternal() {
    // The amounts are those a click buys, counted from the whole fuel, so the
    // price shown is the price paid.
    m_BattleAmount = missingFuel(m_NeededFuel);
    m_FillAmount = missingFuel(currentMaxFuel());
    using managers::LocalizationManager;
    addVariable(rt::Value(LocalizationManager::msg("buy_fuel_from_battle_1")), kReward, kFillerUp);
    addVariable(rt::Value(Macro::fuelToStarGems(m_FillAmount)), kCost, kFillerUp);
    addVariable(rt::Value(LocalizationManager::msg("buy_fuel_from_battle_2")), kReward, kFillToBattle);
    addVariable(rt::Value(Macro::fuelToStarGems(m_BattleAmount)), kCost, kFillToBattle);
    ConfirmationDialog::initVariablesInternal();
}

void PurchaseFuelDialog::onRefillForBattleClick() {
    buy(kReturnTypeBattleFuel, m_BattleAmount, m_NeededFuel);
}

void PurchaseFuelDialog::onRefillAllClick() {
    // The maximum is read again at the click, but the amount shown still limits what is bought.
    const double max = currentMaxFuel();
    buy(kReturnTypeRefillFuel, m_FillAmount, max);
}

// Takes the smaller of the amount shown and the amount missing now: if 18 was shown and 3 units
// have come in since, 15 are bought; if fuel has dropped, it stays 18. With m_BuyFuel set the
// refill is bought here, otherwise it is only checked. The return value is settled before close(),
// and a refusal resets it so that the callback is not called.
void PurchaseFuelDialog::buy(int32_t returnValue, int32_t shown, double target) {
    if (isClosed())
        return;
    m_ReturnValue = returnValue;
    const int32_t amount = std::min(shown, missingFuel(target));
    const bool ok = m_BuyFuel ? managers::StoreManager::buyFuelRefill(amount)
                              : managers::StoreManager::canBuyFuelRefill(amount);
    if (!ok)
        m_ReturnValue = kReturnTypeFalse;
    close();
}

void PurchaseFuelDialog::sendCallBackInternal() {
    if (!m_CallbackFunction)
        return;
    // Counted afresh from the present fuel, not taken from the amounts shown. A return value other
    // than the two refills ends here without a call.
    int32_t missing = 0;
    if (m_ReturnValue == kReturnTypeBattleFuel)
        missing = missingFuel(m_NeededFuel);
    else if (m_ReturnValue == kReturnTypeRefillFuel)
        missing = missingFuel(currentMaxFuel());
    else
        return;
    // The function is moved out and the member set to null before the call, so the test at the top
    // stops a second call, even one made from within the callback.
    Callback callback = std::move(m_CallbackFunction);
    m_CallbackFunction = nullptr;
    callback({rt::Value(m_ReturnValue), rt::Value(missing)});
}

void PurchaseFuelDialog::cleanupInternal() {
    // The click functions hold a plain pointer to this dialog and are taken off before it goes.
    if (m_RefillForBattle)
        m_RefillForBattle->removeClickFunction();
    if (m_RefillAll)
        m_RefillAll->removeClickFunction();
    removeVariable(kReward, kFillerUp);
    removeVariable(kCost, kFillerUp);
    removeVariable(kReward, kFillToBattle);
    removeVariable(kCost, kFillToBattle);
    ConfirmationDialog::cleanupInternal();
}

// Delegating lets the planet be looked up once, so a missing one is logged once.
PurchaseFuelFromBattleDialog::PurchaseFuelFromBattleDialog(Callback callback, const rt::Value& options)
    : PurchaseFuelFromBattleDialog(planetOption(options), std::move(callback)) {}

// The base is initialised before the member, so the fuel cost is read while the pointer still
// holds the planet and only then is it moved.
PurchaseFuelFromBattleDialog::PurchaseFuelFromBattleDialog(std::shared_ptr<engine::CampaignPlanetTag> planet,
                                                           Callback callback)
    : PurchaseFuelDialog(planet ? planet->getBattleFuelCost() : 0, std::move(callback)),
      m_PlanetTag(std::move(planet)) {}

} // namespace game::hud::dialog

/*
 * Three dialogs for a purchase the player cannot afford. The lunar and dust ones work out the
 * shortfall when constructed, show its star-gem price through "info" and, on a tap, buy just that
 * shortfall and answer true or false. When star gems run short too, the lunar dialog opens the
 * third one, which leads to the store. All three look up their store item and bind themselves
 * before the base initialises, and undo their buttons and binding at clean-up.
 */
#include "game/hud/store/InsufficientFundsDialogs.h"

#include "engine/app/LocalizationManager.h"
#include "engine/defs/Macro.h"
#include "engine/defs/vo/CostVO.h"
#include "engine/util/Utils.h"
#include "game/hud/HudCreationManager.h"
#include "game/hud/buttons/ButtonElement.h"
#include "game/player/Player.h"
#include "managers/store/StoreManager.h"
#include "managers/store/vo/StoreItemVO.h"
#include "rt/events/MouseEvent.h"
#include "rt/lang/Array.h"
#include "rt/lang/ClassRegistry.h"
#include "rt/lang/Object.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

namespace game::hud::dialog {

namespace {

using managers::LocalizationManager;

constexpr std::string_view kShortageTitle = "infodialog_2_title";
constexpr std::string_view kLunarInfo = "Insufficient_lunar_need_stargems";
constexpr std::string_view kDustInfo = "Insufficient_dust_need_stargems";
constexpr std::string_view kStargemsShortInfo = "infodialog_48_info";
constexpr std::string_view kLunarReason = "finish lunar purchase with star gems";

int32_t shortageOption(const rt::Value& options, const char* key, int32_t fallback) {
    return engine::Utils::getObjectVal(options, key, rt::Value(fallback)).toInt32();
}

// What is missing of `needed` beyond the balance; never below 0, so a caller
// that passes what the player can pay buys (and pays) nothing.
int32_t shortageMissing(int32_t needed, std::string_view currency) {
    const auto& player = Player::player();
    // With no player the balance counts as 0, so the whole amount is missing.
    const int64_t holding = player ? player->getCurrencyByType(currency) : 0;
    // Needing 500 and holding 320 leaves 180; holding 900 gives -400, which becomes 0. The 64-bit
    // subtraction keeps a negative balance from overflowing before the clamp.
    const int64_t missing = static_cast<int64_t>(needed) - holding;
    return static_cast<int32_t>(std::clamp<int64_t>(missing, 0, std::numeric_limits<int32_t>::max()));
}

// The body: the key's text with the shown amount in thousands.
std::string shortageBody(const rt::Value& options, std::string_view defaultKey, int32_t shown) {
    // "info" names a text key, not the text itself; the default key applies when the option is
    // absent.
    const std::string key = engine::Utils::getObjectVal(options, "info", rt::Value(std::string(defaultKey))).toString();
    auto values = rt::Array::create();
    values->push(rt::Value(engine::Utils::numberWithCommas(shown)));
    return LocalizationManager::msg(key, rt::Value(values));
}

// Level 1 stands in when there is no player, so a price can still be worked out.
int32_t shortageLevel() {
    const auto& player = Player::player();
    return player ? player->getLevel() : 1;
}

// A button the art lacks was never wired, hence the null check.
void shortageRemoveClick(const std::shared_ptr<ButtonElement>& button) {
    if (button)
        button->removeClickFunction();
}

} // namespace

RT_DEFINE_CLASS(InsufficientFundsLunarDialog, "com.vexmoor.game.hud.store", ConfirmationDialog,
                [](rt::ClassBuilder<InsufficientFundsLunarDialog>& c) {
                    c.reader("remainingLunarToStargems", &InsufficientFundsLunarDialog::remainingLunarToStargems);
                })
RT_DEFINE_CLASS(InsufficientFundsDustDialog, "com.vexmoor.game.hud.store", ConfirmationDialog,
                [](rt::ClassBuilder<InsufficientFundsDustDialog>& c) {
                    // The same reader name as the lunar dialog, although it prices dust: both use
                    // the same art, which can only bind to one name.
                    c.reader("remainingLunarToStargems", &InsufficientFundsDustDialog::remainingLunarToStargems);
                })
RT_DEFINE_CLASS(InsufficientFundsStargemsDialog, "com.vexmoor.game.hud.store", Dialog,
                [](rt::ClassBuilder<InsufficientFundsStargemsDialog>& c) {
                    c.reader("infoTitle", &InsufficientFundsStargemsDialog::infoTitle)
                        .reader("infoText", &InsufficientFundsStargemsDialog::infoText);
                })

// ---- lunar ------------------------------------------------------------------------------------------

// The options stay with this dialog: the base gets none, so the callback hears the answer alone.
InsufficientFundsLunarDialog::InsufficientFundsLunarDialog(Callback callback, const rt::Value& options)
    : ConfirmationDialog(createArt("InsufficientFundsLunarDialogMC"), nullptr, std::move(callback),
                         rt::Value::null()) {
    // Taken from the balance at construction and not refreshed, so the purchase credits this
    // amount even if the balance changes while the dialog is open.
    m_RemainingLunar = shortageMissing(shortageOption(options, "lunarAmount", 0), "currency");
    m_TotalCost = shortageOption(options, "totalCost", -1);
    m_Modifier = engine::Utils::getObjectVal(options, "modifier", rt::Value(1)).toNumber();
    m_InfoTitle = LocalizationManager::msg(kShortageTitle);
    // A "totalCost" of -1 means not given. Needing 500 with 320 in hand shows 180, or the total
    // cost if one was passed; the amount bought is 180 either way.
    m_InfoText = shortageBody(options, kLunarInfo, m_TotalCost != -1 ? m_TotalCost : m_RemainingLunar);
}

// Raises the converted gems to the modifier and drops the fraction: 10 gems stay 10 at modifier 1
// and become 3 at 0.5, since the root is about 3.16. Reads the player's level afresh, so the value
// can change between display and click.
int32_t InsufficientFundsLunarDialog::remainingLunarToStargems() const {
    if (m_RemainingLunar <= 0)
        return 0;
    const int32_t gems = game::Macro::lunarToStarGems(m_RemainingLunar, shortageLevel());
    const double price = std::trunc(std::pow(static_cast<double>(gems), m_Modifier));
    // An overflowing or undefined power becomes the largest price rather than a small or zero one,
    // and never reaches the integer cast.
    if (!std::isfinite(price))
        return std::numeric_limits<int32_t>::max();
    return static_cast<int32_t>(std::clamp(price, 0.0, static_cast<double>(std::numeric_limits<int32_t>::max())));
}

void InsufficientFundsLunarDialog::initVariablesInternal() {
    // Kept only for its id, which goes into the payment record.
    m_LunarItem = managers::StoreManager::getBuyLunarItem();
    addVariable(rt::Value(shared_from_this()), "info");
    ConfirmationDialog::initVariablesInternal();
}

void InsufficientFundsLunarDialog::initButtons() {
    m_PurchaseButton = findButton("PurchaseRemainingLunarButtonMC");
    // The lambda holds a bare this, so cleanupInternal must take it off the button before the
    // dialog goes away.
    if (m_PurchaseButton)
        m_PurchaseButton->addClickFunction([this](rt::MouseEvent& event) { onPurchaseClick(event); });
}

// Checks the balance, pays, credits, then closes. The true answer is set first and withdrawn only
// in the branch where star gems are short; each path closes the dialog once.
void InsufficientFundsLunarDialog::onPurchaseClick(rt::MouseEvent&) {
    m_ReturnValue = kReturnTypeTrue;
    // Nothing is missing: nothing to pay, nothing to credit.
    if (m_RemainingLunar <= 0) {
        close();
        return;
    }
    using managers::StoreManager;
    // The price is computed once here, and the same cost object serves both the check and the
    // payment, so the two cannot disagree.
    const StoreManager::CostList costs{
        std::make_shared<engine::vo::CostVO>(engine::vo::CostVO::kCostTypeCurrency2, remainingLunarToStargems(), -1)};
    const auto& player = Player::player();
    if (player && StoreManager::hasCosts(costs, false, -1)) {
        auto info = rt::Object::create();
        // A store without the lunar item records -1.
        info->set("item_id", rt::Value(m_LunarItem ? m_LunarItem->id : -1));
        info->set("item_quantity", rt::Value(1));
        StoreManager::payCost(*costs.front(), "store purchase", rt::Value(info));
        // Credits the shortfall, not the total cost: with 320 held and 180 added the player
        // reaches the 500 needed, ready for the caller to spend.
        player->adjustGameVar("currency", m_RemainingLunar, kLunarReason, rt::Value::null());
    } else {
        // A missing player also lands here. The star-gem dialog is requested before this one
        // closes, and the callback still hears a refusal.
        HudCreationManager::insufficientFundsStargemsDialog(LocalizationManager::msg(kStargemsShortInfo));
        m_ReturnValue = kReturnTypeFalse;
    }
    close();
}

void InsufficientFundsLunarDialog::cleanupInternal() {
    // The click function goes before the binding and the base clean-up, so a late tap cannot reach
    // a dialog being taken down.
    shortageRemoveClick(m_PurchaseButton);
    removeVariable("info");
    ConfirmationDialog::cleanupInternal();
}

// ---- dust -------------------------------------------------------------------------------------------

InsufficientFundsDustDialog::InsufficientFundsDustDialog(Callback callback, const rt::Value& options)
    : ConfirmationDialog(createArt("InsufficientFundsLunarDialogMC"), nullptr, std::move(callback),
                         rt::Value::null()) {
    // Measured once against the dust balance; the price and the purchase both work from this
    // figure.
    m_RemainingDust = shortageMissing(shortageOption(options, "dustAmount", 0), "dust");
    m_TotalCost = shortageOption(options, "totalCost", -1);
    m_InfoTitle = LocalizationManager::msg(kShortageTitle);
    m_InfoText = shortageBody(options, kDustInfo, m_TotalCost != -1 ? m_TotalCost : m_RemainingDust);
}

// Priced from the amount alone, with no level or modifier. A negative conversion is raised to 0.
int32_t InsufficientFundsDustDialog::remainingLunarToStargems() const {
    return m_RemainingDust > 0 ? std::max(0, game::Macro::dustToStarGems(m_RemainingDust)) : 0;
}

void InsufficientFundsDustDialog::initVariablesInternal() {
    m_DustItem = managers::StoreManager::getBuyDustItem();
    addVariable(rt::Value(shared_from_this()), "info");
    ConfirmationDialog::initVariablesInternal();
}

void InsufficientFundsDustDialog::initButtons() {
    // The button carries the lunar name because the art is shared.
    m_PurchaseButton = findButton("PurchaseRemainingLunarButtonMC");
    if (m_PurchaseButton)
        m_PurchaseButton->addClickFunction([this](rt::MouseEvent& event) { onPurchaseClick(event); });
}

void InsufficientFundsDustDialog::onPurchaseClick(rt::MouseEvent&) {
    m_ReturnValue = kReturnTypeTrue;
    // With nothing missing the test stops at its first half: no purchase is attempted and the
    // answer stays true. Otherwise the store manager's result decides it.
    if (m_RemainingDust > 0 && !managers::StoreManager::buyRemainingDustFromStargems(m_RemainingDust, m_DustItem))
        m_ReturnValue = kReturnTypeFalse;
    close();
}

void InsufficientFundsDustDialog::cleanupInternal() {
    shortageRemoveClick(m_PurchaseButton);
    removeVariable("info");
    ConfirmationDialog::cleanupInternal();
}

// ---- star gems --------------------------------------------------------------------------------------

InsufficientFundsStargemsDialog::InsufficientFundsStargemsDialog(std::string infoText)
    : Dialog(createArt("InsufficientFundsStargemsDialogMC"), nullptr),
      m_InfoTitle(LocalizationManager::msg(kShortageTitle)), m_InfoText(std::move(infoText)) {}

// This dialog derives from Dialog directly and wires its buttons here, after the base step. Either
// button may be absent from the art and is then left out.
void InsufficientFundsStargemsDialog::constructed() {
    Dialog::constructed();
    m_AcceptButton = findButton("DoneButtonMC");
    if (m_AcceptButton)
        m_AcceptButton->addClickFunction([this](rt::MouseEvent& event) { onDoneClick(event); });
    m_BuyStargemsButton = findButton("PurchaseStargemsButtonMC");
    if (m_BuyStargemsButton)
        m_BuyStargemsButton->addClickFunction([this](rt::MouseEvent& event) { onBuyStargemsClick(event); });
}

void InsufficientFundsStargemsDialog::initVariablesInternal() {
    // Looked up at initialisation and used only when the player goes on to the store.
    m_StargemsItem = managers::StoreManager::getBuyStarGemsItem();
    addVariable(rt::Value(shared_from_this()), "info");
    Dialog::initVariablesInternal();
}

void InsufficientFundsStargemsDialog::onDoneClick(rt::MouseEvent&) {
    close();
}

void InsufficientFundsStargemsDialog::onBuyStargemsClick(rt::MouseEvent&) {
    // Without a star-gem item the store is opened with null instead of a chosen item.
    HudCreationManager::storeDialog(m_StargemsItem ? rt::Value(m_StargemsItem) : rt::Value::null());
    close();
}

void InsufficientFundsStargemsDialog::cleanupInternal() {
    // Both lambdas capture this, so both are removed here.
    shortageRemoveClick(m_AcceptButton);
    shortageRemoveClick(m_BuyStargemsButton);
    removeVariable("info");
    Dialog::cleanupInternal();
}

} // namespace game::hud::dialog

/*
 * Asks whether to buy a store item and reports a yes to the opener; nothing is charged here. The
 * item is looked up by the id from the options, bound as a dialog variable, and read back from
 * there by the display and click code. A click on the buy button checks the item's conditions
 * first and its costs second; a shortage opens another dialog whose positive answer runs the same
 * click path again. Only a click that passes both checks sets m_Confirmed and closes, and the
 * callback step requires that flag.
 */
#include "game/hud/buildings/ExpansionPurchaseDialog.h"

#include "engine/app/LocalizationManager.h"
#include "engine/defs/TagListFields.h"
#include "engine/defs/vo/CostVO.h"
#include "engine/util/Utils.h"
#include "game/hud/HudCreationManager.h"
#include "game/hud/HudVariableManager.h"
#include "game/hud/buttons/ButtonElement.h"
#include "game/hud/common/HudText.h"
#include "game/player/Player.h"
#include "managers/events/EventManager.h"
#include "managers/events/vo/GameConditionVO.h"
#include "managers/store/StoreManager.h"
#include "managers/store/vo/StoreItemVO.h"
#include "rt/events/MouseEvent.h"
#include "rt/lang/Array.h"
#include "rt/lang/ClassRegistry.h"
#include "rt/text/TextField.h"
#include "rt/text/TextFormat.h"

#include <cmath>
#include <string>

namespace game::hud::dialog {

namespace {

constexpr const char* kExpansionStoreItem = "storeItem";
constexpr const char* kExpansionLunarCost = "lunarCost";
constexpr const char* kExpansionRequirements = "Requirements";
constexpr uint32_t kExpansionRequirementMetColor = 0xFFFFFF;

// Gives the first condition alone, or null when the item has none. The level text is built from
// it, while the click checks the whole condition list.
std::shared_ptr<managers::vo::GameConditionVO> expansionFirstCondition(const managers::vo::StoreItemVO& item) {
    const auto conditions = engine::TagListFields::records<managers::vo::GameConditionVO>(
        item.getConditions(), "m_Conditions", "ExpansionPurchaseDialog");
    return conditions.empty() ? nullptr : conditions[0];
}

} // namespace

RT_DEFINE_CLASS(ExpansionPurchaseDialog, "com.vexmoor.game.hud.buildings", ConfirmationDialog,
                [](rt::ClassBuilder<ExpansionPurchaseDialog>&) {})

ExpansionPurchaseDialog::ExpansionPurchaseDialog(Callback callback, const rt::Value& options)
    : ConfirmationDialog(createArt("ExpansionPurchaseDialogMC"), nullptr, std::move(callback), options) {
    const rt::Value id = engine::Utils::getObjectVal(options, "storeItemId", rt::Value(-1));
    // A missing or non-numeric id becomes -1.
    m_StoreItemId = id.isNumber() ? id.toInt32() : -1;
}

std::shared_ptr<managers::vo::StoreItemVO> ExpansionPurchaseDialog::storeItem() const {
    return getValue(kExpansionStoreItem).as<managers::vo::StoreItemVO>();
}

void ExpansionPurchaseDialog::initVariablesInternal() {
    ConfirmationDialog::initVariablesInternal();
    const auto item = managers::StoreManager::getItemById(m_StoreItemId);
    // With an unknown id nothing is bound, so the display update and the click both find no item
    // and return early.
    if (!item)
        return;
    addVariable(rt::Value(std::static_pointer_cast<rt::Object>(item)), kExpansionStoreItem);
    // A price is bound only when the item has exactly one cost. With two costs, or a single null
    // one, the variable is not added, though the click still checks the whole list.
    const auto costs = item->getCosts();
    if (costs.size() == 1 && costs.front())
        addVariable(rt::Value(std::static_pointer_cast<rt::Object>(costs.front())), kExpansionLunarCost);
}

void ExpansionPurchaseDialog::updateDisplayInternal() {
    ConfirmationDialog::updateDisplayInternal();
    const auto item = storeItem();
    if (!item)
        return;
    const auto condition = expansionFirstCondition(*item);
    // Other condition types get no text and leave the button as it is; the click still refuses
    // them while they are unmet.
    if (!condition || condition->m_Type != managers::EventManager::kConditionPlayerLevel)
        return;
    const double needed = condition->m_Count;
    auto values = rt::Array::create();
    values->push(rt::Value(std::isnan(needed) ? 0 : needed));
    const std::string text = managers::LocalizationManager::msg("player_level_requirement", rt::Value(values));
    const auto& player = Player::player();
    const double level = player ? player->level() : 0;
    // With a needed level of 12, level 11 disables the button and level 12 does not. A NaN count
    // is shown as 0 and counts as met, since a comparison with NaN is false.
    const bool met = !(needed > level);
    if (!met && m_AcceptButton)
        m_AcceptButton->disable();
    const auto requirement = std::dynamic_pointer_cast<HudText>(getChildElementByName(kExpansionRequirements));
    if (!requirement)
        return;
    requirement->setText(text);
    // The colour goes on after the text so that it covers the characters just set; an unmet
    // requirement is not recoloured.
    if (met && requirement->textField()) {
        rt::TextFormat white;
        white.color = kExpansionRequirementMetColor;
        requirement->textField()->setTextFormat(white, -1, -1);
    }
}

void ExpansionPurchaseDialog::initButtons() {
    // The buy button alone: no tutorial target, unlike the base's accept button.
    m_AcceptButton = findButton("BuyDialogButtonMC");
    if (m_AcceptButton)
        m_AcceptButton->addClickFunction([this](rt::MouseEvent& event) { onAcceptClick(event); });
}

void ExpansionPurchaseDialog::onAcceptClick(rt::MouseEvent&) {
    m_ReturnValue = kReturnTypeTrue;
    const auto item = storeItem();
    if (!item)
        return;
    const rt::Value conditions = item->getConditions();
    // An item without conditions skips the manager's check. Unmet conditions end in an information
    // dialog, and this dialog is not closed.
    if (!engine::TagListFields::records<managers::vo::GameConditionVO>(conditions, "m_Conditions",
                                                                        "ExpansionPurchaseDialog")
             .empty() &&
        !managers::EventManager::checkConditionsComplete(conditions)) {
        HudCreationManager::infoDialog(managers::LocalizationManager::msg("infodialog_13_title"),
                                       managers::LocalizationManager::msg("infodialog_15_info"));
        return;
    }
    const auto costs = item->getCosts();
    if (!costs.empty() && !managers::StoreManager::hasCosts(costs, false, -1)) {
        // The answer may come after this dialog has gone, so the callback holds a weak reference
        // and drops the answer if the dialog is destroyed or closed. An empty answer is read as 0
        // and does not retry.
        const std::weak_ptr<ExpansionPurchaseDialog> weak = sharedAs<ExpansionPurchaseDialog>();
        auto data = rt::Object::create();
        // The full price, whatever its currency: the shortage dialog works out what is missing.
        data->set("lunarAmount", rt::Value(costs.front() ? costs.front()->value() : 0));
        HudCreationManager::insufficientFundsLunarDialog(
            [weak](const std::vector<rt::Value>& answer) {
                if (const auto alive = weak.lock(); alive && !alive->isClosed())
                    alive->onRetryAccept(answer.empty() ? 0 : answer[0].toInt32());
            },
            rt::Value(data));
        return;
    }
    managers::StoreManager::setSeenStoreItem(item->id);
    // Must be set before close(), because the callback is withheld without it.
    m_Confirmed = true;
    close();
}

void ExpansionPurchaseDialog::onRetryAccept(int32_t result) {
    if (result != kReturnTypeTrue)
        return;
    // Takes the whole click path again, so conditions and costs are checked afresh. With a price
    // of 50 and only 40 in hand after the answer, the shortage dialog opens once more.
    rt::MouseEvent retry(rt::MouseEvent::kClick);
    onAcceptClick(retry);
}

void ExpansionPurchaseDialog::sendCallBackInternal() {
    // Only a confirmed purchase answers, with 1 alone; no end sound. A close
    // from elsewhere while the shortage or information dialog is up (the
    // result is already 1 then) must not buy what was not affordable.
    if (m_ReturnValue != kReturnTypeTrue || !m_Confirmed || !m_CallbackFunction)
        return;
    // The member is emptied before the call, so a second pass through here, even one started
    // inside the callback, returns early and the purchase is answered once.
    const Callback callback = std::exchange(m_CallbackFunction, nullptr);
    callback({rt::Value(kReturnTypeTrue)});
}

void ExpansionPurchaseDialog::cleanupInternal() {
    removeVariable(kExpansionLunarCost);
    // Not in the list above, yet no item outlives the dialog in the bindings.
    removeVariable(kExpansionStoreItem);
    // The click handler captures this object, so it is taken off the button before the base cleans
    // up.
    if (m_AcceptButton)
        m_AcceptButton->removeClickFunction();
    m_CallbackFunction = nullptr;
    ConfirmationDialog::cleanupInternal();
}

} // namespace game::hud::dialog

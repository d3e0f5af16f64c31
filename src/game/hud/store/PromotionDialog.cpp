/*
 * Offers one or two discounted store items and leads a click on a buy button through to the
 * purchase. The variable step binds the items to the panels and badges; the completion step wires
 * the buttons, listens for a level-up and writes the full prices. A click on a star-gem item
 * checks the funds, asks for consent, and on the accepted answer starts an asynchronous purchase
 * whose success closes the dialog. Both waits can outlast the dialog, so their callbacks check
 * through a weak pointer that it is still there and open.
 */
#include "game/hud/store/PromotionDialog.h"

#include "engine/app/LocalizationManager.h"
#include "engine/defs/vo/CostVO.h"
#include "engine/util/Utils.h"
#include "game/hud/HudCreationManager.h"
#include "game/hud/HudServices.h"
#include "game/hud/buttons/ButtonElement.h"
#include "game/hud/common/HudText.h"
#include "game/player/Player.h"
#include "managers/store/StoreManager.h"
#include "managers/store/vo/StoreItemVO.h"
#include "rt/display/DisplayObject.h"
#include "rt/lang/Array.h"
#include "rt/lang/ClassRegistry.h"
#include "rt/lang/Object.h"
#include "rt/app/Log.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <set>
#include <limits>
#include <utility>

namespace game::hud::dialog {

namespace {

using managers::LocalizationManager;
using managers::vo::StoreItemVO;

constexpr std::string_view kPromotion = "promotion";
// Offset and turn of the left price, applied in the two-item form only.
constexpr double kLeftPriceDrop = 25;
constexpr double kLeftPriceTurn = -12.5;

std::shared_ptr<StoreItemVO> storeItem(const rt::Value& value) {
    return value.as<StoreItemVO>();
}

bool pricedInStarGems(const StoreItemVO& item) {
    return item.getStoreItemCostType() == engine::vo::CostVO::kCostTypeCurrency2;
}

std::shared_ptr<HudText> textOf(const HudElement* owner, std::string_view name) {
    return owner ? std::dynamic_pointer_cast<HudText>(owner->getChildElementByName(name)) : nullptr;
}

// A badge shows the item's discount; an item that gives none (the field's
// default is not a number) shows no badge rather than "NaN % OFF".
void setOffText(const HudElement::ElementPtr& badge, const StoreItemVO& item) {
    if (!badge)
        return;
    // A discount of 30 shows the badge; 0, a negative number, infinity and NaN hide it.
    const bool known = std::isfinite(item.m_DiscountPercent) && item.m_DiscountPercent > 0;
    if (badge->getDisplay())
        badge->getDisplay()->setVisible(known);
    if (auto off = textOf(badge.get(), "offText"))
        off->setText(LocalizationManager::msg("promo_off"));
}

// A name still in the form of a text key ("store_item_promo_lunar"): the
// texts had none for it when the store localised its items.
bool isUntranslatedName(const std::string& name) {
    // An empty name counts as untranslated, and one without an underscore as a real name.
    // "Big_Sale" has an underscore but also capitals, so it is taken for a real name too.
    if (name.empty() || name.find('_') == std::string::npos)
        return name.empty();
    return std::all_of(name.begin(), name.end(), [](char c) {
        return c == '_' || std::islower(static_cast<unsigned char>(c)) || std::isdigit(static_cast<unsigned char>(c));
    });
}

} // namespace

RT_DEFINE_CLASS(PromotionDialog, "com.vexmoor.game.hud.store", Dialog, [](rt::ClassBuilder<PromotionDialog>&) {})

PromotionDialog::PromotionDialog(const rt::Value& itemA, const rt::Value& itemB)
    : Dialog(createArt(storeItem(itemB) ? "PromotionDialogMC" : "SinglePromotionDialogMC"), nullptr),
      m_StoreItemVOA(storeItem(itemA)), m_StoreItemVOB(storeItem(itemB)) {}

// Searches the panel's direct children for the first one whose art is a buy button and ties it to
// the click handler. The result is null when the panel, the item or the button is absent, and
// cleanup tests for that.
std::shared_ptr<ButtonElement> PromotionDialog::wireBuyButton(std::string_view panel,
                                                              const std::shared_ptr<StoreItemVO>& item) {
    const auto holder = getChildElementByName(panel);
    if (!holder || !item)
        return nullptr;
    std::shared_ptr<ButtonElement> button;
    for (const auto& child : holder->children()) {
        if (child->getDisplay() && child->getDisplay()->qualifiedClassName() == "PromotionButtonMC") {
            button = std::dynamic_pointer_cast<ButtonElement>(child);
            break;
        }
    }
    if (!button)
        return nullptr;
    engine::Utils::stopNative(button->getDisplay().get());
    // A plain pointer, because a shared one inside the button's own click function would make the
    // button keep itself alive.
    ButtonElement* raw = button.get();
    button->addClickFunction([this, raw](rt::MouseEvent&) { onButtonClicked(raw); });
    if (!pricedInStarGems(*item)) {
        if (const auto gem = button->getChildElementByName("stargem"))
            gem->getDisplay()->setVisible(false);
    }
    return button;
}

void PromotionDialog::initVariablesInternal() {
    if (m_StoreItemVOA) {
        addVariable(rt::Value(m_StoreItemVOA), kPromotion, "a");
        addVariable(rt::Value(m_StoreItemVOA), kPromotion, "leftPercent");
    }
    if (m_StoreItemVOA)
        setOffText(getChildElementByName("leftPercent"), *m_StoreItemVOA);
    if (m_StoreItemVOB) {
        addVariable(rt::Value(m_StoreItemVOB), kPromotion, "b");
        addVariable(rt::Value(m_StoreItemVOB), kPromotion, "rightPercent");
        setOffText(getChildElementByName("rightPercent"), *m_StoreItemVOB);
    }
    if (auto title = textOf(this, "promotion_dialog_title")) {
        const auto& player = Player::player();
        auto values = rt::Array::create();
        // The title text takes the player's level as its first value, or 0 without a player.
        values->push(rt::Value(player ? player->getLevel() : 0));
        title->setText(LocalizationManager::msg("promotion_dialog_title", rt::Value(values)));
    }
    Dialog::initVariablesInternal();
}

// Works back from the discounted price: 75 star gems at 25 % off give a share of 0.75 and 75 /
// 0.75 = 100. The type is tested on the first cost, since that is the one whose value is used.
std::string PromotionDialog::fullPriceText(const StoreItemVO& item) {
    const auto costs = item.getCosts();
    if (costs.empty() || !costs.front() || costs.front()->m_Type != engine::vo::CostVO::kCostTypeCurrency2)
        return {};
    const double share = (100 - item.m_DiscountPercent) / 100;
    // At 100 % the share is 0 and this floating-point division gives no finite number; the test
    // below turns that, like NaN, into an empty text.
    const double full = std::floor(costs.front()->value() / share);
    // A discount of 100 % or more (or none given) leaves no price to show.
    if (!(share > 0) || !std::isfinite(full) || full < 0 || full > std::numeric_limits<int32_t>::max())
        return {};
    return std::to_string(static_cast<int64_t>(full));
}

bool PromotionDialog::hasTexts(const rt::Value& value) {
    const auto item = storeItem(value);
    // No item has no key to show: the dialog opens empty, as its creators allow.
    if (!item || !isUntranslatedName(item->name))
        return true;
    static std::set<int32_t> s_Logged;
    // Insert reports true only for an id not seen before, so asking again about the same promotion
    // does not repeat the warning. The set lasts as long as the program.
    if (s_Logged.insert(item->id).second)
        rt::Log::warning("PromotionDialog", "promotion " + std::to_string(item->id) + " (" + item->name +
                                                ") has no text and is not offered");
    return false;
}

void PromotionDialog::initCompletedInternal() {
    // The buttons are wired once the panels' elements exist.
    m_BuyButtonA = wireBuyButton("a", m_StoreItemVOA);
    if (m_StoreItemVOB)
        m_BuyButtonB = wireBuyButton("b", m_StoreItemVOB);
    if (const auto& player = Player::player()) {
        player->addEventListener(Player::EVENT_LEVELED_UP, rt::bind(this, &PromotionDialog::closeDialogEvent));
        m_ListeningToPlayer = true;
    }
    if (auto left = textOf(this, "leftPrice")) {
        if (m_StoreItemVOB) {
            auto& display = *left->getDisplay();
            // The move is relative to where the art put the text, so y 100 becomes 125, and a
            // second run would lower it again. The single-item form keeps the art's placement.
            display.setY(display.y() + kLeftPriceDrop);
            display.setRotation(kLeftPriceTurn);
        }
        // For an item not priced in star gems the text is left as it is.
        if (m_StoreItemVOA && pricedInStarGems(*m_StoreItemVOA))
            left->setText(fullPriceText(*m_StoreItemVOA));
    }
    if (auto right = textOf(this, "rightPrice")) {
        if (!m_StoreItemVOB)
            right->getDisplay()->setVisible(false);
        else if (pricedInStarGems(*m_StoreItemVOB))
            right->setText(fullPriceText(*m_StoreItemVOB));
    }
    Dialog::initCompletedInternal();
}

void PromotionDialog::onButtonClicked(ButtonElement* button) {
    if (!button || isClosed())
        return;
    // The item is read from the clicked button, so one handler serves both panels.
    const auto item = storeItem(button->getValue(kPromotion));
    if (!item)
        return;
    if (pricedInStarGems(*item)) {
        const auto costs = item->getCosts();
        if (managers::StoreManager::hasCosts(costs, false, -1)) {
            auto params = rt::Array::create();
            params->push(rt::Value(item));
            auto options = rt::Object::create();
            options->set("stargems", rt::Value(costs.front()->value()));
            // The item travels with the question and is read back as the second argument in
            // onUseStargems.
            options->set("callbackParams", rt::Value(params));
            const std::weak_ptr<rt::Object> alive = weak_from_this();
            HudCreationManager::confirmationDialogUseStarGems(
                [this, alive](const std::vector<rt::Value>& arguments) {
                    // The lock comes first because isClosed() reads this dialog, which may be gone
                    // by the time the player answers. Holding the result also keeps the dialog
                    // alive during the call.
                    if (const auto living = alive.lock(); living && !isClosed())
                        onUseStargems(arguments);
                },
                rt::Value(options));
        } else {
            HudCreationManager::insufficientFundsStargemsDialog(LocalizationManager::msg("infodialog_20_info"));
        }
    }
    // Reached after the consent request as well as after the shortage notice, so it reports the
    // click and not the outcome of a purchase.
    HudServices::get().promoPurchased();
}

// Goes on only when the answer is the number 2 and a store item comes with it; any other answer
// leaves the dialog open with nothing bought.
void PromotionDialog::onUseStargems(const std::vector<rt::Value>& arguments) {
    if (arguments.size() < 2 || !arguments[0].isNumber() || arguments[0].toInt32() != 2)
        return;
    const auto item = storeItem(arguments[1]);
    if (!item)
        return;
    // Taken anew for the purchase, which may finish after the dialog has closed or been destroyed.
    const std::weak_ptr<rt::Object> alive = weak_from_this();
    managers::StoreManager::startPurchaseAsync(
        item,
        [this, alive](const managers::StoreManager::ItemPtr&, int32_t result) {
            // Only a finished purchase closes; a failure is the store's to report.
            if (const auto living = alive.lock(); living && !isClosed() && result == 0)
                close();
        },
        nullptr);
}

void PromotionDialog::onCloseClick(rt::MouseEvent& event) {
    HudServices::get().promoPurchased();
    Dialog::onCloseClick(event);
}

void PromotionDialog::closeDialogEvent(gpu2d::events::Event&) {
    close();
}

void PromotionDialog::cleanupInternal() {
    // The flag limits the removal to a listener that was really added, as there may have been no
    // player at the time.
    if (m_ListeningToPlayer) {
        if (const auto& player = Player::player())
            player->removeEventListener(Player::EVENT_LEVELED_UP, rt::bind(this, &PromotionDialog::closeDialogEvent));
        m_ListeningToPlayer = false;
    }
    if (m_BuyButtonA)
        m_BuyButtonA->removeClickFunction();
    if (m_BuyButtonB)
        m_BuyButtonB->removeClickFunction();
    removeVariable(kPromotion, "a");
    removeVariable(kPromotion, "leftPercent");
    removeVariable(kPromotion, "b");
    removeVariable(kPromotion, "rightPercent");
    // The items are released after the variables bound to them have been withdrawn.
    m_StoreItemVOA.reset();
    m_StoreItemVOB.reset();
    Dialog::cleanupInternal();
}

} // namespace game::hud::dialog

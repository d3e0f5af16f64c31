/*
 * Runs the raid log's two tabs and the chain of questions behind a revenge. startRevenge stores
 * the target, and each later step (shield confirmation, fuel purchase, server check) comes back
 * through a callback that continues only if the dialog still lives, is open and is on the same
 * attempt. The steps share m_RevengeTarget, m_RevengeBattle and m_FuelToBuy, with -1 meaning no
 * target and 0 no fuel to buy. A passed check closes the log before the pre-battle dialog opens.
 */
#include "game/hud/battle/InboxDialog.h"

#include "engine/app/LocalizationManager.h"
#include "game/hud/HudCreationManager.h"
#include "game/hud/HudVariableManager.h"
#include "game/hud/battle/InboxScrollCollection.h"
#include "game/hud/battle/PvpPreBattleDialog.h"
#include "game/hud/buttons/ButtonElement.h"
#include "game/hud/store/PurchaseFuelDialog.h"
#include "game/player/Player.h"
#include "managers/combat/PvpManager.h"
#include "managers/store/StoreManager.h"
#include "rt/display/DisplayObjectContainer.h"
#include "rt/display/MovieClip.h"
#include "rt/events/MouseEvent.h"
#include "rt/lang/Object.h"

#include <utility>

namespace game::hud::dialog {

namespace {

constexpr std::string_view kInboxArt = "InboxDialogMC";
constexpr std::string_view kInboxListArt = "InboxScrollCollectionMC";
constexpr std::string_view kInboxDefense = "defenseButton";
constexpr std::string_view kInboxOffense = "offenseButton";
constexpr std::string_view kInboxMail = "inboxButton";
constexpr std::string_view kInboxTabBg = "buttonBg";
constexpr std::string_view kInboxSelected = "selected";
constexpr std::string_view kInboxDeselected = "deselected";

// Null when the button is missing, its display is no container or the named child is no movie
// clip; showTab and tabLabel both accept that null.
std::shared_ptr<rt::MovieClip> tabBackground(const std::shared_ptr<ButtonElement>& button) {
    auto* container = button ? button->getDisplayAsContainer() : nullptr;
    return container ? std::dynamic_pointer_cast<rt::MovieClip>(container->getChildByName(std::string(kInboxTabBg)))
                     : nullptr;
}

void showTab(const std::shared_ptr<rt::MovieClip>& background, bool selected) {
    if (background)
        background->gotoAndStop(selected ? kInboxSelected : kInboxDeselected);
}

std::string tabLabel(const std::shared_ptr<rt::MovieClip>& background) {
    return background ? background->currentFrameLabel() : std::string();
}

// A missing or non-numeric argument reads as 0. A purchase that answers with a result alone thus
// gives a fuel amount of 0, which later buys nothing.
int32_t resultOf(const std::vector<rt::Value>& arguments, size_t index) {
    return index < arguments.size() && arguments[index].isNumber() ? arguments[index].toInt32() : 0;
}

} // namespace

RT_DEFINE_CLASS(InboxDialog, "com.vexmoor.game.hud.dialog", Dialog, [](rt::ClassBuilder<InboxDialog>& c) {
    // Makes the title readable by name on the dialog, which initVariablesInternal binds as the
    // info variable.
    c.reader("infoTitle", &InboxDialog::infoTitle);
})

InboxDialog::InboxDialog(Callback callback, int32_t startingFlag)
    : Dialog(createArt(kInboxArt), nullptr), m_StartingFlag(startingFlag),
      m_CallbackFunction(std::move(callback)) {
    // The log counts as seen once it is opened.
    if (const auto& player = Player::player())
        player->m_UnseenReplaysCount = 0;
}

InboxDialog::~InboxDialog() = default;

std::string InboxDialog::defenseTabLabel() const {
    return tabLabel(m_DefenseButtonBg);
}

std::string InboxDialog::offenseTabLabel() const {
    return tabLabel(m_OffenseButtonBg);
}

std::string InboxDialog::infoTitle() const {
    return managers::LocalizationManager::msg("inbox_title");
}

void InboxDialog::initVariablesInternal() {
    // shared_from_this needs an owning shared pointer, so this binding cannot move into the
    // constructor.
    addVariable(rt::Value(shared_from_this()), HudVariableManager::kValueInfo);
    m_DefenseButton = std::dynamic_pointer_cast<ButtonElement>(getChildElementByName(kInboxDefense));
    if (m_DefenseButton) {
        m_DefenseButtonBg = tabBackground(m_DefenseButton);
        // Both -1 (default) and 1 light the defense tab, and 2 lights the offense tab.
        showTab(m_DefenseButtonBg, m_StartingFlag == kTabDefense || m_StartingFlag == kTabDefault);
        m_DefenseButton->addClickFunction([this](rt::MouseEvent&) { onDefenseClick(); });
    }
    m_OffenseButton = std::dynamic_pointer_cast<ButtonElement>(getChildElementByName(kInboxOffense));
    if (m_OffenseButton) {
        m_OffenseButtonBg = tabBackground(m_OffenseButton);
        showTab(m_OffenseButtonBg, m_StartingFlag == kTabOffense);
        m_OffenseButton->addClickFunction([this](rt::MouseEvent&) { onOffenseClick(); });
    }
    m_InboxButton = std::dynamic_pointer_cast<ButtonElement>(getChildElementByName(kInboxMail));
    // The third button is hidden and gets no click handler, which is why cleanupInternal leaves it
    // out.
    if (m_InboxButton)
        m_InboxButton->getDisplay()->setVisible(false);
    m_ScrollCollection = std::dynamic_pointer_cast<InboxScrollCollection>(getChildElementByDisplayType(kInboxListArt));
    // The list starts from the same flag as the tabs, so rows and highlighted tab agree.
    if (m_ScrollCollection)
        m_ScrollCollection->switchInboxState(m_StartingFlag);
    Dialog::initVariablesInternal();
}

// ---- tabs ----

void InboxDialog::onDefenseClick() {
    if (m_ScrollCollection)
        m_ScrollCollection->onSwitchInboxState(InboxScrollCollection::kInboxStateDefense);
    // Both backgrounds are set on each switch, so the previously selected tab never stays lit.
    showTab(m_DefenseButtonBg, true);
    showTab(m_OffenseButtonBg, false);
}

void InboxDialog::onOffenseClick() {
    if (m_ScrollCollection)
        m_ScrollCollection->onSwitchInboxState(InboxScrollCollection::kInboxStateOffense);
    showTab(m_DefenseButtonBg, false);
    showTab(m_OffenseButtonBg, true);
}

void InboxDialog::showList(bool visible) {
    if (m_ScrollCollection && m_ScrollCollection->getDisplay())
        m_ScrollCollection->getDisplay()->setVisible(visible);
}

// ---- revenge ----

void InboxDialog::startRevenge(int32_t battleId, int32_t attackerId) {
    if (isClosed())
        return;
    // An amount left by an earlier, abandoned purchase must not be bought for this revenge.
    m_FuelToBuy = 0;
    // Raised before the checks, so even a request refused below invalidates older answers: a
    // callback made for attempt 3 finds 4 here and is dropped.
    ++m_Attempt;
    const auto& player = Player::player();
    if (!player || !player->partyCanBattle(Player::kPartyIdDefault)) {
        HudCreationManager::infoDialog(managers::LocalizationManager::msg("infodialog_18_title"),
                                       managers::LocalizationManager::msg("infodialog_26_info"));
        return;
    }
    // Both ids are stored before either path below, because the later steps read them from the
    // fields and not from arguments.
    m_RevengeTarget = attackerId;
    m_RevengeBattle = battleId;
    if (!player->hasShield()) {
        // With no shield to lose there is nothing to ask, so the flow goes on as if the player had
        // confirmed.
        onStartRevenge(ConfirmationDialog::kReturnTypeTrue);
        return;
    }
    auto options = rt::Object::create();
    options->set("title", rt::Value(managers::LocalizationManager::msg("start_pvp_break_shield_title")));
    options->set("info", rt::Value(managers::LocalizationManager::msg("start_pvp_break_shield_info")));
    // Held weakly, so a waiting confirmation does not keep the inbox alive.
    const std::weak_ptr<InboxDialog> weak = std::static_pointer_cast<InboxDialog>(shared_from_this());
    const int32_t attempt = m_Attempt;
    HudCreationManager::confirmationDialogSimple(
        [weak, attempt](const std::vector<rt::Value>& arguments) {
            const auto self = weak.lock();
            if (self && !self->isClosed() && self->m_Attempt == attempt)
                self->onStartRevenge(resultOf(arguments, 0));
        },
        rt::Value(options));
}

void InboxDialog::onStartRevenge(int32_t result) {
    // Any other answer ends the revenge here, before fuel or server are involved.
    if (result != ConfirmationDialog::kReturnTypeTrue)
        return;
    const auto& player = Player::player();
    if (!player)
        return;
    const int32_t cost = player->getPvpBattleCost();
    // Exactly enough fuel counts as enough: a cost of 5 with 5 fuel goes straight to the check,
    // while 4 fuel opens the purchase.
    if (cost <= player->getFuel()) {
        // Hidden while the server answers.
        showList(false);
        checkPvp(false);
        return;
    }
    const std::weak_ptr<InboxDialog> weak = std::static_pointer_cast<InboxDialog>(shared_from_this());
    const int32_t attempt = m_Attempt;
    const auto purchase = HudCreationManager::purchaseFuelDialog(
        cost, [weak, attempt](const std::vector<rt::Value>& arguments) {
            const auto self = weak.lock();
            if (self && !self->isClosed() && self->m_Attempt == attempt)
                self->onBuyFuel(resultOf(arguments, 0), resultOf(arguments, 1));
        });
    // Only a check that the player could pay: the fuel is bought once the server confirmed the target.
    if (purchase)
        purchase->m_BuyFuel = false;
}

void InboxDialog::onBuyFuel(int32_t result, int32_t fuelAmount) {
    // Stored before checkPvp, whose answer reads it. If the purchase was declined the amount stays
    // unused until the next startRevenge resets it.
    m_FuelToBuy = fuelAmount;
    if ((result == ConfirmationDialog::kReturnTypeBattleFuel || result == ConfirmationDialog::kReturnTypeRefillFuel) &&
        m_RevengeTarget != -1 && m_RevengeBattle != -1)
        checkPvp(true);
}

void InboxDialog::checkPvp(bool withPurchase) {
    const std::weak_ptr<InboxDialog> weak = std::static_pointer_cast<InboxDialog>(shared_from_this());
    const int32_t attempt = m_Attempt;
    // The target is sent as it is now, and withPurchase is captured by value, so the answer takes
    // the branch this request was made for.
    managers::PvpManager::checkPvp(m_RevengeTarget, [weak, attempt, withPurchase](int32_t code) {
        const auto self = weak.lock();
        if (!self || self->isClosed() || self->m_Attempt != attempt)
            return;
        if (withPurchase)
            self->onStartRevengeCompleteWithFuelBuy(code);
        else
            self->onStartRevengeComplete(code);
    });
}

void InboxDialog::onStartRevengeCompleteWithFuelBuy(int32_t code) {
    // A refused target skips the purchase and goes on to its message, so no fuel is bought for a
    // battle that cannot start.
    if (code == managers::PvpManager::kCheckPvpErrorNone && m_FuelToBuy > 0) {
        const bool bought = managers::StoreManager::buyFuelRefill(m_FuelToBuy);
        // Cleared whether or not the purchase worked, so a second answer cannot buy the same
        // amount again.
        m_FuelToBuy = 0;
        // The store has told the player why.
        if (!bought) {
            // A failed purchase ends the revenge without showing the check's result.
            m_RevengeTarget = -1;
            return;
        }
    }
    onStartRevengeComplete(code);
}

void InboxDialog::onStartRevengeComplete(int32_t code) {
    // Undoes the hiding in onStartRevenge for every code, including those without a message.
    showList(true);
    const auto info = [](const char* title, const char* text) {
        HudCreationManager::infoDialog(managers::LocalizationManager::msg(title),
                                       managers::LocalizationManager::msg(text));
    };
    switch (code) {
    case managers::PvpManager::kCheckPvpErrorNone:
        if (m_RevengeTarget != -1 && m_RevengeBattle != -1) {
            // Copied before close(), because cleanupInternal sets both fields to -1 and the
            // pre-battle dialog still needs the values.
            const int32_t battle = m_RevengeBattle;
            const int32_t attacker = m_RevengeTarget;
            close();
            HudCreationManager::pvpPreRevengeDialog(battle, attacker);
        }
        break;
    case managers::PvpManager::kCheckPvpErrorAttacked:
        info("check_pvp_attacked_title", "check_pvp_attacked_text");
        break;
    case managers::PvpManager::kCheckPvpErrorPlaying:
        info("check_pvp_playing_title", "check_pvp_playing_text");
        break;
    case managers::PvpManager::kCheckPvpErrorShield:
        info("check_pvp_shield_title", "check_pvp_shield_text");
        break;
    // An unlisted code opens no dialog; the list is simply visible again.
    default:
        break;
    }
    // With the target gone, a repeated answer fails the test above and cannot start the same
    // revenge twice.
    m_RevengeTarget = -1;
}

// ---- close ----

void InboxDialog::close() {
    // Keeps a repeated close from running the callback again once the dialog is closed.
    if (isClosed())
        return;
    // The local copy keeps the function object alive while it runs, even if the callback changes
    // the member. An empty callback is skipped.
    if (const Callback callback = m_CallbackFunction)
        callback({});
    Dialog::close();
}

void InboxDialog::cleanupInternal() {
    for (const auto& button : {m_DefenseButton, m_OffenseButton}) {
        if (button)
            button->removeClickFunction();
    }
    removeVariable(HudVariableManager::kValueInfo);
    // Back to the no-target values, so a late call to a completion step finds nothing to start.
    m_RevengeTarget = -1;
    m_RevengeBattle = -1;
    Dialog::cleanupInternal();
}

} // namespace game::hud::dialog

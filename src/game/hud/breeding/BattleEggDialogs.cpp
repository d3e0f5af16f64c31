/*
 * Two dialogs built on the same art let the player sell or incubate an egg won in battle. Both
 * bind the egg and its loot as HUD variables, show the rarity and route a sale through a second
 * confirmation, whose answer comes back to onSellComplete. The cargo dialog runs its callback
 * during the sale, or hands it to the egg placement, and then closes. The battle's question
 * instead records a return value, closes, and leaves the answer to sendCallBackInternal.
 */
#include "game/hud/breeding/BattleEggDialogs.h"

#include "engine/app/LocalizationManager.h"
#include "engine/creatures/MonsterManager.h"
#include "engine/creatures/MonsterTag.h"
#include "engine/creatures/vo/MonsterRarityTagVO.h"
#include "engine/defs/loot/LootTag.h"
#include "engine/defs/vo/EggDataVO.h"
#include "engine/tiles/Tile.h"
#include "game/hud/HudCreationManager.h"
#include "game/hud/HudServices.h"
#include "game/hud/HudVariableManager.h"
#include "game/hud/breeding/NewEggDialog.h"
#include "game/hud/buttons/ButtonElement.h"
#include "game/hud/common/HudText.h"
#include "game/player/Player.h"
#include "managers/buildings/BuildingManager.h"
#include "managers/loot/LootManager.h"
#include "managers/session/StatsManager.h"
#include "rt/display/DisplayObject.h"
#include "rt/events/MouseEvent.h"
#include "rt/lang/Array.h"
#include "rt/lang/ClassRegistry.h"
#include "rt/lang/Object.h"

#include <utility>

namespace game::hud::dialog {

namespace {

using BM = managers::BuildingManager;
using EggPtr = std::shared_ptr<managers::vo::EggDataVO>;
using managers::LocalizationManager;

// Both dialogs register and remove their incubate button under this one name, so the add and
// remove calls must keep using it.
constexpr std::string_view kBattleEggIncubateTarget = "incubate button";

// A missing egg becomes an explicit null value, not an object value around an empty pointer.
rt::Value battleEggValue(const EggPtr& egg) {
    return egg ? rt::Value(std::static_pointer_cast<rt::Object>(egg)) : rt::Value::null();
}

rt::Value battleEggLoot(const EggPtr& egg) {
    // No egg and an unknown loot id end the same way, as a null value.
    const auto loot = egg ? managers::LootManager::getTagById(egg->getLootId()) : nullptr;
    return loot ? rt::Value(std::static_pointer_cast<rt::Object>(loot)) : rt::Value::null();
}

// The rarity name as stored: a battle egg's dialogs do not localise it.
void battleEggShowRarity(const HudElement& dialog, const EggPtr& egg) {
    // Follows egg, monster id, definition, rarity; a gap at any step leaves a null rarity, which
    // is shown as empty text.
    const auto definition = egg ? managers::MonsterManager::getTagByID(egg->getMonsterId()) : nullptr;
    const auto rarity = definition ? definition->rarity() : nullptr;
    if (const auto field = std::dynamic_pointer_cast<HudText>(dialog.getChildElementByName("eggRarity")))
        field->setText(rarity ? rarity->m_Name : std::string());
}

// The sale's question; the answer reaches `owner`'s onSellComplete while it is open.
template <typename Owner> void battleEggAskSale(Owner& owner, const EggPtr& egg) {
    // The message takes its numbers from this array: an egg that sells for 40 passes 40 as the
    // only value.
    auto values = rt::Array::create();
    values->push(rt::Value(egg ? egg->calcSellValue() : 1));
    auto options = rt::Object::create();
    options->set("title", rt::Value(LocalizationManager::msg("confirmation_dialog_confirm")));
    options->set("info", rt::Value(LocalizationManager::msg("sell_egg_for_lunar", rt::Value(values))));
    options->set("fromDialog", rt::Value(owner.shared_from_this()));
    options->set("eggData", battleEggValue(egg));
    // Held weakly: the confirmation may answer after the asker closed.
    const std::weak_ptr<rt::Object> weak = owner.weak_from_this();
    HudCreationManager::confirmationDialogSellEgg(
        [weak](const std::vector<rt::Value>& arguments) {
            // A destroyed owner locks to null and the cast keeps it null. The isCleanedUp test
            // covers an owner that is still referenced but already torn down. An answer without
            // arguments counts as a refusal.
            const auto alive = std::static_pointer_cast<Owner>(weak.lock());
            if (alive && !alive->isCleanedUp())
                alive->onSellComplete(arguments.empty() ? ConfirmationDialog::kReturnTypeFalse
                                                        : arguments.front().toInt32());
        },
        rt::Value(options));
}

// monsterId is -1 when the sale had no egg to name.
void battleEggSaleEvent(const std::string& source, int32_t monsterId) {
    auto data = rt::Object::create();
    data->set("funnel", rt::Value("sell"));
    data->set("source", rt::Value(source));
    data->set("monster", rt::Value(monsterId));
    managers::StatsManager::event("new_egg", data);
}

// The price the confirmation showed.
void battleEggCredit(int32_t price) {
    if (const auto& player = Player::player())
        player->adjustGameVar("currency", price, "egg");
}

// Without a local player the answer is no, so the sell buttons start disabled.
bool battleEggMaySell() {
    const auto& player = Player::player();
    return player && player->canSellEgg();
}

} // namespace

RT_DEFINE_CLASS(NewBattleEggDialog, "com.vexmoor.game.hud.breeding", Dialog,
                [](rt::ClassBuilder<NewBattleEggDialog>&) {})
RT_DEFINE_CLASS(DealWithBattleEggDialog, "com.vexmoor.game.hud.breeding", ConfirmationDialog,
                [](rt::ClassBuilder<DealWithBattleEggDialog>&) {})

// ---- the cargo's egg ------------------------------------------------------------------------

NewBattleEggDialog::NewBattleEggDialog(EggPtr egg, std::string source, Callback callback)
    : Dialog(createArt("NewEggFromBattleDialogMC"), nullptr), m_EggHold(std::move(egg)),
      m_Callback(std::move(callback)), m_Source(std::move(source)) {}

NewBattleEggDialog::EggPtr NewBattleEggDialog::egg() const {
    // cleanupInternal removes the variable read below, so a cleaned-up dialog answers null before
    // looking it up.
    if (isCleanedUp())
        return nullptr;
    return getValue(HudVariableManager::kValueEggData).as<managers::vo::EggDataVO>();
}

// m_EggHold only carries the egg from the constructor to this point. Once the variable is bound,
// egg() reads it from there, so the member may be dropped only after all three uses above the base
// call.
void NewBattleEggDialog::initVariablesInternal() {
    addVariable(battleEggValue(m_EggHold), HudVariableManager::kValueEggData);
    addVariable(battleEggLoot(m_EggHold), HudVariableManager::kValueLoot);
    battleEggShowRarity(*this, m_EggHold);
    Dialog::initVariablesInternal();
    m_EggHold = nullptr;
}

void NewBattleEggDialog::constructed() {
    Dialog::constructed();
    // The buttons must be found before checkIncubator, which hides one of them.
    initButtons();
    checkIncubator();
}

void NewBattleEggDialog::initButtons() {
    m_SellButton = findButton("SellDialogButtonMC");
    if (m_SellButton) {
        // A player who may not sell still sees the button, but disabled.
        if (!battleEggMaySell())
            m_SellButton->disable();
        m_SellButton->addClickFunction([this](rt::MouseEvent& event) { onSellClick(event); });
    }
    m_IncubateButton = findButton("IncubateDialogButtonMC");
    if (m_IncubateButton) {
        m_IncubateButton->addClickFunction([this](rt::MouseEvent& event) { onIncubateClick(event); });
        HudServices::get().addTutorialTarget(kBattleEggIncubateTarget, m_IncubateButton->getDisplay());
        // Remembered so that clean-up removes the tutorial target only if this dialog added it.
        m_IncubateTarget = true;
    }
    m_SendToCargoButton = findButton("SendToCargoButtonMC");
    if (m_SendToCargoButton)
        m_SendToCargoButton->addClickFunction([this](rt::MouseEvent& event) { onSendToCargoClick(event); });
}

// Leaves one of two choices visible when the art has both buttons: an egg the incubator can take
// hides the cargo button, otherwise the incubate button is hidden.
void NewBattleEggDialog::checkIncubator() {
    if (incubatorCanTakeEgg(egg())) {
        if (m_SendToCargoButton)
            m_SendToCargoButton->getDisplay()->setVisible(false);
    } else if (m_IncubateButton) {
        m_IncubateButton->getDisplay()->setVisible(false);
    }
}

void NewBattleEggDialog::onIncubateClick(rt::MouseEvent&) {
    const EggPtr held = egg();
    if (held) {
        // The completion holds its own copy of the callback, because clean-up empties m_Callback
        // and the placement may finish later. It stays empty when the dialog was given no
        // callback.
        std::function<void()> completion;
        if (m_Callback)
            completion = [callback = m_Callback] { callback({}); };
        // An incubator that filled up since the dialog opened takes nothing: the egg stays queued.
        BM::startEggPlacement(held, m_Source, completion, true);
    }
    close();
}

// Closes without running m_Callback, so the egg keeps its place in the queue.
void NewBattleEggDialog::onSendToCargoClick(rt::MouseEvent&) {
    close();
}

void NewBattleEggDialog::onSellClick(rt::MouseEvent&) {
    // The dialog stays open behind the question; only a confirmed sale closes it.
    battleEggAskSale(*this, egg());
}

void NewBattleEggDialog::onSellComplete(int32_t answer) {
    // Any other answer changes nothing and leaves all choices available.
    if (answer != ConfirmationDialog::kReturnTypeTrue)
        return;
    const EggPtr held = egg();
    // Kind and price first: the callback empties the egg's queue slot.
    const int32_t monsterId = held ? held->getMonsterId() : -1;
    const int32_t price = held ? held->calcSellValue() : 0;
    battleEggSaleEvent(m_Source, monsterId);
    if (m_Callback) {
        // Runs from a local copy, so the function object survives even if the call leads to this
        // dialog's clean-up, which clears the member.
        const Callback callback = m_Callback;
        callback({});
    }
    // With a price of 40 the order is: report the sale, run the callback, credit 40, close.
    // Without an egg the report and the callback still run, but no credit is given.
    if (held)
        battleEggCredit(price);
    close();
}

void NewBattleEggDialog::close() {
    // Repeated calls stop here, so the cargo check is not run again for a dialog that is already
    // closed.
    if (isClosed())
        return;
    HudServices::get().checkCargo();
    Dialog::close();
}

void NewBattleEggDialog::cleanupInternal() {
    // The click functions capture a bare this pointer, so they are taken off the buttons before
    // the dialog goes away.
    if (m_SellButton)
        m_SellButton->removeClickFunction();
    if (m_IncubateButton) {
        m_IncubateButton->removeClickFunction();
        if (m_IncubateTarget)
            HudServices::get().removeTutorialTarget(kBattleEggIncubateTarget, nullptr);
    }
    if (m_SendToCargoButton)
        m_SendToCargoButton->removeClickFunction();
    removeVariable(HudVariableManager::kValueEggData);
    removeVariable(HudVariableManager::kValueLoot);
    // Also lets go of whatever the callback captured.
    m_Callback = nullptr;
    Dialog::cleanupInternal();
}

// ---- the end of a battle's question ---------------------------------------------------------

DealWithBattleEggDialog::DealWithBattleEggDialog(EggPtr egg, std::string source, Callback callback)
    : ConfirmationDialog(createArt("NewEggFromBattleDialogMC"), nullptr, std::move(callback), rt::Value::null()) {
    // Read by the two-phase construction's initVariablesInternal, after this body.
    m_InfoText = std::move(source);
    m_EggHold = battleEggValue(egg);
}

DealWithBattleEggDialog::EggPtr DealWithBattleEggDialog::egg() const {
    // Here the egg stays in m_EggHold and is not read back from a HUD variable, so this dialog
    // needs no clean-up test.
    return m_EggHold.as<managers::vo::EggDataVO>();
}

void DealWithBattleEggDialog::initVariablesInternal() {
    // The variables are bound before the base step, so they are already present while it runs.
    addVariable(m_EggHold, HudVariableManager::kValueEggData);
    addVariable(battleEggLoot(egg()), HudVariableManager::kValueLoot);
    battleEggShowRarity(*this, egg());
    ConfirmationDialog::initVariablesInternal();
}

void DealWithBattleEggDialog::initButtons() {
    // The inherited accept role goes to the art's sell button, and the close role to its cancel
    // button.
    m_AcceptButton = findButton("SellDialogButtonMC");
    if (m_AcceptButton) {
        if (!battleEggMaySell())
            m_AcceptButton->disable();
        m_AcceptButton->addClickFunction([this](rt::MouseEvent& event) { onAcceptClick(event); });
    }
    m_CloseButton = findButton("CancelButtonMC");
    if (m_CloseButton)
        m_CloseButton->addClickFunction([this](rt::MouseEvent& event) { onCloseEggDialogClick(event); });
    // The shared art has a cargo button, but this question offers no such answer, so it is hidden.
    m_SendToCargoButton = findButton("SendToCargoButtonMC");
    if (m_SendToCargoButton)
        m_SendToCargoButton->getDisplay()->setVisible(false);
}

void DealWithBattleEggDialog::initClose() {
    // The inherited decline role goes to the incubate button: declining the sale means incubating
    // the egg.
    m_DeclineButton = findButton("IncubateDialogButtonMC");
    if (m_DeclineButton) {
        HudServices::get().addTutorialTarget(kBattleEggIncubateTarget, m_DeclineButton->getDisplay());
        m_IncubateTarget = true;
        m_DeclineButton->addClickFunction([this](rt::MouseEvent& event) { onDeclineClick(event); });
    }
}

void DealWithBattleEggDialog::onAcceptClick(rt::MouseEvent&) {
    // Accepting only asks for confirmation; m_ReturnValue is not touched until the sale is
    // confirmed.
    battleEggAskSale(*this, egg());
}

void DealWithBattleEggDialog::onSellComplete(int32_t answer) {
    // The confirmation can be answered after this dialog was closed another way. Its own answer is
    // settled by then, so a late yes must not sell the egg.
    if (answer != ConfirmationDialog::kReturnTypeTrue || isClosed())
        return;
    const EggPtr held = egg();
    const int32_t monsterId = held ? held->getMonsterId() : -1;
    const int32_t price = held ? held->calcSellValue() : 0;
    battleEggSaleEvent(m_InfoText, monsterId);
    // This dialog takes the egg out of the queue itself, while the cargo dialog leaves that to its
    // callback.
    if (held) {
        battleEggCredit(price);
        if (const auto& player = Player::player())
            player->removeEggFromBattleEggQueue(held);
    }
    // Set before close(), so that the callback reports the sale when it is sent.
    m_ReturnValue = kReturnTypeTrue;
    close();
}

void DealWithBattleEggDialog::onCloseEggDialogClick(rt::MouseEvent&) {
    m_ReturnValue = kReturnTypeExit;
    close();
}

void DealWithBattleEggDialog::onAndroidBackButton() {
    // The back key follows the cancel button's path and gives the same exit answer.
    withBackKeyEvent([this](rt::MouseEvent& event) { onCloseEggDialogClick(event); });
}

void DealWithBattleEggDialog::sendCallBackInternal() {
    if (!m_CallbackFunction)
        return;
    // The member is emptied before the call, so a nested or second call finds nothing to send.
    Callback callback = std::move(m_CallbackFunction);
    // A moved-from std::function has an unspecified state; the explicit null makes the test above
    // reliable.
    m_CallbackFunction = nullptr;
    callback({rt::Value(m_ReturnValue)});
}

void DealWithBattleEggDialog::cleanupInternal() {
    removeVariable(HudVariableManager::kValueEggData);
    removeVariable(HudVariableManager::kValueLoot);
    if (m_DeclineButton) {
        // The target was added only when the button existed, so its removal belongs inside the
        // same test.
        if (m_IncubateTarget)
            HudServices::get().removeTutorialTarget(kBattleEggIncubateTarget, nullptr);
        m_DeclineButton->removeClickFunction();
    }
    ConfirmationDialog::cleanupInternal();
}

} // namespace game::hud::dialog

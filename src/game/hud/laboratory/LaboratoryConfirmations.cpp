#include "game/hud/laboratory/LaboratoryConfirmations.h"

#include "engine/app/LocalizationManager.h"
#include "engine/creatures/vo/BattleItemUpgradeVO.h"
#include "engine/defs/loot/LootTag.h"
#include "engine/defs/vo/LaboratoryItemDataVO.h"
#include "engine/records/BuildingAppointmentDataVO.h"
#include "engine/util/TextUtils.h"
#include "engine/util/Utils.h"
#include "game/hud/HudVariableManager.h"
#include "game/hud/buttons/ButtonElement.h"
#include "game/hud/common/HudText.h"
#include "game/hud/main/TargetTileValues.h"
#include "game/player/Player.h"
#include "generated/io2/ItemSaveData.h"
#include "managers/buildings/BuildingManager.h"
#include "managers/session/TimeManager.h"
#include "rt/app/Log.h"
#include "rt/display/DisplayObjectContainer.h"
#include "rt/events/Event.h"
#include "rt/events/EventDispatcher.h"
#include "rt/events/MouseEvent.h"
#include "rt/lang/Array.h"
#include "rt/lang/ClassRegistry.h"
#include "rt/lang/Vector.h"
#include "rt/text/TextField.h"

#include <cmath>
#include <limits>
#include <utility>
#include <vector>

namespace game::hud::dialog {

namespace {

using BM = managers::BuildingManager;
using managers::LocalizationManager;
using managers::TimeManager;

constexpr const char* kCountdownTimer = "timer";
constexpr const char* kCountdownText = "craftTimeRemaining";
constexpr std::string_view kCountdownLog = "LaboratoryConfirmations";

rt::TextField* countdownField(const rt::DisplayObject* display) {
    const auto* container = dynamic_cast<const rt::DisplayObjectContainer*>(display);
    return container ? dynamic_cast<rt::TextField*>(container->getChildByName(kCountdownText).get()) : nullptr;
}

std::vector<rt::Value> countdownEntries(const rt::Value& list) {
    if (const auto array = list.as<rt::Array>())
        return array->items();
    if (const auto vector = list.as<rt::VectorObject>())
        return vector->items();
    return {};
}

} // namespace

RT_DEFINE_CLASS(CraftCountdownConfirmation, "com.vexmoor.game.hud.laboratory", ConfirmationDialog,
                [](rt::ClassBuilder<CraftCountdownConfirmation>&) {})
RT_DEFINE_CLASS(ConfirmationDialogCancelItem, "com.vexmoor.game.hud.laboratory", CraftCountdownConfirmation,
                [](rt::ClassBuilder<ConfirmationDialogCancelItem>& c) {
                    c.reader("craftingItemInfo", &ConfirmationDialogCancelItem::craftingItemInfo);
                })
RT_DEFINE_CLASS(ConfirmationDialogSpeedUpCraftItem, "com.vexmoor.game.hud.laboratory", CraftCountdownConfirmation,
                [](rt::ClassBuilder<ConfirmationDialogSpeedUpCraftItem>& c) {
                    c.reader("craftingItemInfo", &ConfirmationDialogSpeedUpCraftItem::craftingItemInfo)
                        .reader("craftingUpgradeCost", &ConfirmationDialogSpeedUpCraftItem::craftingUpgradeCost);
                })

// ---- the countdown ----------------------------------------------------------------------------------

CraftCountdownConfirmation::CraftCountdownConfirmation(std::string_view symbol, Callback callback,
                                                       const rt::Value& options)
    : ConfirmationDialog(createArt(symbol), nullptr, std::move(callback), options) {
    takeTexts(options);
    m_TargetTile = engine::Utils::getObjectVal(options, "tile", rt::Value::null());
    m_CallBackDialog = engine::Utils::getObjectVal(options, "fromDialog", rt::Value::null());
    m_QueueAppointment = AppointmentValue::unwrap(engine::Utils::getObjectVal(options, "appointment", rt::Value::null()));
    m_LootTag = engine::Utils::getObjectVal(options, "tag", rt::Value::null()).as<engine::LootTag>();
    // The time shows from the start, not a second later.
    if (rt::TextField* field = countdownField(m_Display.get()))
        field->setText(TimeManager::secsToString(remainingSeconds(m_QueueAppointment), 2, 0));
}

CraftCountdownConfirmation::~CraftCountdownConfirmation() {
    listenToTimer(false);
}

void CraftCountdownConfirmation::constructed() {
    ConfirmationDialog::constructed();
    listenToTimer(true);
}

int32_t CraftCountdownConfirmation::remainingSeconds(const JobPtr& job) const {
    if (!job)
        return 0;
    const double left = std::floor(job->getTimeRemaining(TimeManager::getServerTime()));
    if (!std::isfinite(left) || left <= 0)
        return 0;
    return left >= std::numeric_limits<int32_t>::max() ? std::numeric_limits<int32_t>::max()
                                                       : static_cast<int32_t>(left);
}

void CraftCountdownConfirmation::initVariablesInternal() {
    addVariable(m_LootTag ? rt::Value(m_LootTag) : rt::Value::null(), HudVariableManager::kValueLoot);
    addVariable(rt::Value(remainingSeconds(m_QueueAppointment)), HudVariableManager::kValueTimeRemaining);
    addVariable(AppointmentValue::wrap(m_QueueAppointment), HudVariableManager::kValueAppointment);
    ConfirmationDialog::initVariablesInternal();
}

void CraftCountdownConfirmation::updateRemainingTime(rt::Event&) {
    const int32_t remaining = remainingSeconds(AppointmentValue::unwrap(getValue(HudVariableManager::kValueAppointment)));
    if (remaining < 1) {
        m_ReturnValue = kReturnTypeNone;
        close();
        return;
    }
    addVariable(rt::Value(remaining), HudVariableManager::kValueTimeRemaining);
    const std::string text = TimeManager::secsToString(remaining, 2, 0);
    if (auto element = std::dynamic_pointer_cast<HudText>(getChildElementByName(kCountdownText)))
        element->setText(text);
    if (rt::TextField* field = countdownField(m_Display.get())) {
        if (field->text() != text)
            field->setText(text);
        engine::TextUtils::selectWhichTextFormatForTextField(text, *field, false);
        engine::TextUtils::resizeTextToTextfield(*field);
    }
}

void CraftCountdownConfirmation::listenToTimer(bool on) {
    const auto& timer = TimeManager::secondTimer();
    if (!timer || on == m_TimerListening)
        return;
    const auto listener = rt::bind(this, &CraftCountdownConfirmation::updateRemainingTime);
    if (on)
        timer->addEventListener(kCountdownTimer, listener);
    else
        timer->removeEventListener(kCountdownTimer, listener);
    m_TimerListening = on;
}

void CraftCountdownConfirmation::close() {
    listenToTimer(false);
    ConfirmationDialog::close();
}

void CraftCountdownConfirmation::cleanupInternal() {
    listenToTimer(false);
    removeVariable(HudVariableManager::kValueLoot);
    removeVariable(HudVariableManager::kValueAppointment);
    removeVariable(HudVariableManager::kValueTimeRemaining);
    ConfirmationDialog::cleanupInternal();
}

// ---- cancel -----------------------------------------------------------------------------------------

ConfirmationDialogCancelItem::ConfirmationDialogCancelItem(Callback callback, const rt::Value& options)
    : CraftCountdownConfirmation("CraftingCancelNowDialogMC", std::move(callback), options) {
    m_Index = engine::Utils::getObjectVal(options, "index", rt::Value(-1)).toInt32();
}

void ConfirmationDialogCancelItem::initButtons() {
    m_AcceptButton = findButton("OkButtonMC");
    if (m_AcceptButton)
        m_AcceptButton->addClickFunction([this](rt::MouseEvent& event) { onAcceptClick(event); });
}

std::string ConfirmationDialogCancelItem::craftingItemInfo() const {
    if (!m_LootTag)
        return {};
    const auto& player = Player::player();
    const auto record = player ? player->getItemUpgradeData(m_LootTag->id) : nullptr;
    const int32_t level = record ? record->getUpgradeLevel() : 0;
    const std::vector<rt::Value> entries = countdownEntries(m_LootTag->battleUpgradeInfo);
    // Content with fewer upgrade entries than the item's levels has nothing to show.
    if (level < 0 || static_cast<size_t>(level) >= entries.size()) {
        rt::Log::warning(kCountdownLog, "item " + std::to_string(m_LootTag->id) + " has no upgrade entry for level " +
                                            std::to_string(level));
        return {};
    }
    const auto entry = entries[static_cast<size_t>(level)].as<engine::vo::BattleItemUpgradeVO>();
    return entry ? LocalizationManager::msg(entry->m_Description) : std::string();
}

void ConfirmationDialogCancelItem::sendCallBackInternal() {
    if (!m_CallbackFunction)
        return;
    Callback callback = std::move(m_CallbackFunction);
    m_CallbackFunction = nullptr;
    callback({rt::Value(m_ReturnValue), m_TargetTile, AppointmentValue::wrap(m_QueueAppointment), m_CallBackDialog,
              rt::Value(m_Index)});
}

// ---- finish now -------------------------------------------------------------------------------------

ConfirmationDialogSpeedUpCraftItem::ConfirmationDialogSpeedUpCraftItem(Callback callback, const rt::Value& options)
    : CraftCountdownConfirmation("CraftingFinishNowDialogMC", std::move(callback), options) {}

void ConfirmationDialogSpeedUpCraftItem::initButtons() {
    m_SpeedUpWithStarGemsButton = findButton("LaboratorySpeedUpCraftingDialogButtonMC");
    if (m_SpeedUpWithStarGemsButton)
        m_SpeedUpWithStarGemsButton->addClickFunction(
            [this](rt::MouseEvent& event) { onSpeedUpWithStarGems(event); });
    ConfirmationDialog::initButtons();
}

std::string ConfirmationDialogSpeedUpCraftItem::craftingItemInfo() const {
    return m_LootTag ? m_LootTag->description : std::string();
}

std::string ConfirmationDialogSpeedUpCraftItem::craftingUpgradeCost() const {
    const auto tile = TileValue::unwrap(m_TargetTile);
    if (!tile || !m_QueueAppointment)
        return "0";
    return std::to_string(
        BM::getStargemCostForSpeedUpAppointment(tile, BM::kAppointmentTypeCraftItem, m_QueueAppointment->getSlot()));
}

void ConfirmationDialogSpeedUpCraftItem::onSpeedUpWithStarGems(rt::MouseEvent&) {
    m_ReturnValue = kReturnTypeStarGems;
    close();
}

void ConfirmationDialogSpeedUpCraftItem::close() {
    if (isClosed())
        return;
    if (m_SpeedUpWithStarGemsButton)
        m_SpeedUpWithStarGemsButton->removeClickFunction();
    CraftCountdownConfirmation::close();
}

void ConfirmationDialogSpeedUpCraftItem::sendCallBackInternal() {
    if (!m_CallbackFunction)
        return;
    Callback callback = std::move(m_CallbackFunction);
    m_CallbackFunction = nullptr;
    callback({rt::Value(m_ReturnValue), m_TargetTile, AppointmentValue::wrap(m_QueueAppointment), m_CallBackDialog});
}

} // namespace game::hud::dialog

/*
 * Runs the laboratory's confirmation dialogs: each takes its data from the opener's options, shows
 * texts worked out from the item, the job and the player's level, and hands the answer back
 * through a callback. The two dialogs about a queued craft share a base that reads the time left
 * again on each tick of the second timer and closes the dialog when it runs out. Loot, and for a
 * countdown also the job and its seconds, is bound as variables that the matching cleanup removes.
 * Nothing here starts, cancels or pays for a job; the callback receives the tile and the item or
 * job to act on.
 */
#include "game/hud/laboratory/LaboratoryConfirmations.h"

#include "engine/app/LocalizationManager.h"
#include "engine/creatures/vo/BattleItemUpgradeVO.h"
#include "engine/defs/loot/LootTag.h"
#include "engine/defs/vo/BuildingItemVO.h"
#include "engine/defs/vo/CostVO.h"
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
#include "managers/loot/LootManager.h"
#include "managers/store/StoreManager.h"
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

// Event name on the second timer; adding and removing the listener must both use it.
constexpr const char* kCountdownTimer = "timer";
// Names both the raw text field in the art and the HudText child element, so renaming it in the
// art stops the visible countdown without an error.
constexpr const char* kCountdownText = "craftTimeRemaining";
constexpr std::string_view kCountdownLog = "LaboratoryConfirmations";

// The returned pointer is not owned: the container keeps the field alive, so callers use it at
// once and don't store it. A null display, one that is no container, or a child that is no text
// field gives null.
rt::TextField* countdownField(const rt::DisplayObject* display) {
    const auto* container = dynamic_cast<const rt::DisplayObjectContainer*>(display);
    return container ? dynamic_cast<rt::TextField*>(container->getChildByName(kCountdownText).get()) : nullptr;
}

// Level content may arrive as either list type. Anything else, null included, becomes an empty
// list, which the caller then treats as having no entry for the level.
std::vector<rt::Value> countdownEntries(const rt::Value& list) {
    if (const auto array = list.as<rt::Array>())
        return array->items();
    if (const auto vector = list.as<rt::VectorObject>())
        return vector->items();
    return {};
}

// The player's upgrade level of a laboratory item (0 before the first upgrade).
int32_t labItemLevel(int32_t lootId) {
    // Read again on each call, so the texts follow the player's level at the time they are read,
    // not at opening. No player counts as level 0 too.
    const auto& player = Player::player();
    const auto record = player ? player->getItemUpgradeData(lootId) : nullptr;
    return record ? record->getUpgradeLevel() : 0;
}

// The description of one level of an item; content with fewer upgrade entries
// than the item's levels has nothing to show (one log line).
std::string labItemDescription(const engine::LootTag* loot, int64_t level) {
    if (!loot)
        return {};
    const std::vector<rt::Value> entries = countdownEntries(loot->battleUpgradeInfo);
    // The sign is tested first because a negative level cast to unsigned would turn into a huge
    // index. Levels index the entries from 0: with 3 entries level 2 is the last that has a text,
    // and level 3 is logged and gives an empty string.
    if (level < 0 || static_cast<uint64_t>(level) >= entries.size()) {
        rt::Log::warning(kCountdownLog, "item " + std::to_string(loot->id) + " has no upgrade entry for level " +
                                            std::to_string(level));
        return {};
    }
    // An entry of another type gives an empty text without a log line. The stored description is a
    // message key, not the text itself.
    const auto entry = entries[static_cast<size_t>(level)].as<engine::vo::BattleItemUpgradeVO>();
    return entry ? LocalizationManager::msg(entry->m_Description) : std::string();
}

// NaN, infinite, zero and negative durations all show as 0 seconds, so the formatter gets only
// finite values that are not negative.
std::string labSeconds(double seconds) {
    return TimeManager::secsToString(std::isfinite(seconds) && seconds > 0 ? seconds : 0, -1, 0);
}

// Whole numbers print without a decimal part or separators: 1500.0 becomes "1500", while 12.5 goes
// to numberWithCommas. The 9.0e15 bound stays below 2^53, where a double still holds each integer
// exactly and the cast to long long can't overflow.
std::string labDecimal(double value) {
    if (std::isfinite(value) && value == std::floor(value) && std::fabs(value) < 9.0e15)
        return std::to_string(static_cast<long long>(value));
    return engine::Utils::numberWithCommas(value);
}

using LabItemPtr = std::shared_ptr<managers::vo::BuildingItemVO>;

// A missing option or a value of another class gives a null pointer, which the dialogs test before
// they use the item.
LabItemPtr labBuildingItem(const rt::Value& options) {
    return engine::Utils::getObjectVal(options, "buildingItem", rt::Value::null()).as<managers::vo::BuildingItemVO>();
}

std::shared_ptr<engine::LootTag> labLootTag(const rt::Value& options) {
    return engine::Utils::getObjectVal(options, "tag", rt::Value::null()).as<engine::LootTag>();
}

// An absent loot is passed on as an explicit null value instead of a value that wraps an empty
// pointer.
rt::Value labLootValue(const std::shared_ptr<engine::LootTag>& loot) {
    return loot ? rt::Value(loot) : rt::Value::null();
}

rt::Value labItemValue(const LabItemPtr& item) {
    return item ? rt::Value(item) : rt::Value::null();
}

} // namespace

// Each registration names the same base as the C++ class. The reader strings are the names under
// which the getters are read at run time, so they have to stay in step with whatever looks them
// up.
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

RT_DEFINE_CLASS(ConfirmationDialogCraftItem, "com.vexmoor.game.hud.laboratory", ConfirmationDialog,
                [](rt::ClassBuilder<ConfirmationDialogCraftItem>& c) {
                    c.reader("craftingItemInfo", &ConfirmationDialogCraftItem::craftingItemInfo)
                        .reader("craftingTimeInfo", &ConfirmationDialogCraftItem::craftingTimeInfo);
                })
RT_DEFINE_CLASS(ConfirmationDialogUpgradeItem, "com.vexmoor.game.hud.laboratory", ConfirmationDialog,
                [](rt::ClassBuilder<ConfirmationDialogUpgradeItem>& c) {
                    c.reader("upgradeItemInfo", &ConfirmationDialogUpgradeItem::upgradeItemInfo)
                        .reader("upgradeTimeInfo", &ConfirmationDialogUpgradeItem::upgradeTimeInfo)
                        .reader("newItemCost", &ConfirmationDialogUpgradeItem::newItemCost);
                })
RT_DEFINE_CLASS(ConfirmationDialogSpeedUpItemUpgrade, "com.vexmoor.game.hud.laboratory",
                ConfirmationDialogUseStarGems, [](rt::ClassBuilder<ConfirmationDialogSpeedUpItemUpgrade>&) {})

// ---- the countdown ----------------------------------------------------------------------------------

CraftCountdownConfirmation::CraftCountdownConfirmation(std::string_view symbol, Callback callback,
                                                       const rt::Value& options)
    : ConfirmationDialog(createArt(symbol), nullptr, std::move(callback), options) {
    takeTexts(options);
    // Tile and opener dialog stay untyped values because the dialog mostly just hands them back;
    // the job and loot are unwrapped since their data is read here.
    m_TargetTile = engine::Utils::getObjectVal(options, "tile", rt::Value::null());
    m_CallBackDialog = engine::Utils::getObjectVal(options, "fromDialog", rt::Value::null());
    m_QueueAppointment = AppointmentValue::unwrap(engine::Utils::getObjectVal(options, "appointment", rt::Value::null()));
    m_LootTag = engine::Utils::getObjectVal(options, "tag", rt::Value::null()).as<engine::LootTag>();
    // The time shows from the start, not a second later.
    if (rt::TextField* field = countdownField(m_Display.get()))
        field->setText(TimeManager::secsToString(remainingSeconds(m_QueueAppointment), 2, 0));
}

CraftCountdownConfirmation::~CraftCountdownConfirmation() {
    // The timer's listener is bound to this object, so it must be gone before the object is. After
    // an earlier close or cleanup this does nothing.
    listenToTimer(false);
}

void CraftCountdownConfirmation::constructed() {
    ConfirmationDialog::constructed();
    // Ticks start only after the base has finished its own step, since a tick may already close
    // the dialog.
    listenToTimer(true);
}

// Rounds down and clamps to the int32 range: 59.7 gives 59, and 0.9 gives 0, which ends the
// countdown. Negative and non-finite times give 0; the upper limit is tested before the cast
// because casting a larger double would be undefined.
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
    // Bound before the base's step, so the three values already exist when that step runs.
    addVariable(m_LootTag ? rt::Value(m_LootTag) : rt::Value::null(), HudVariableManager::kValueLoot);
    addVariable(rt::Value(remainingSeconds(m_QueueAppointment)), HudVariableManager::kValueTimeRemaining);
    addVariable(AppointmentValue::wrap(m_QueueAppointment), HudVariableManager::kValueAppointment);
    ConfirmationDialog::initVariablesInternal();
}

void CraftCountdownConfirmation::updateRemainingTime(rt::Event&) {
    // The job comes from the bound variable, not from the member, so the countdown follows the
    // variable if it is replaced.
    const int32_t remaining = remainingSeconds(AppointmentValue::unwrap(getValue(HudVariableManager::kValueAppointment)));
    if (remaining < 1) {
        // The answer is set before close() so the callback reports that nothing was chosen. The
        // return keeps the rest of the tick from touching a closed dialog.
        m_ReturnValue = kReturnTypeNone;
        close();
        return;
    }
    addVariable(rt::Value(remaining), HudVariableManager::kValueTimeRemaining);
    const std::string text = TimeManager::secsToString(remaining, 2, 0);
    if (auto element = std::dynamic_pointer_cast<HudText>(getChildElementByName(kCountdownText)))
        element->setText(text);
    // The element above and this raw field may be the same text on screen, so the text is written
    // only when it differs. Format and size are still adjusted on each tick.
    if (rt::TextField* field = countdownField(m_Display.get())) {
        if (field->text() != text)
            field->setText(text);
        engine::TextUtils::selectWhichTextFormatForTextField(text, *field, false);
        engine::TextUtils::resizeTextToTextfield(*field);
    }
}

// Asking for the state already held does nothing, so close, cleanup and the destructor can each
// switch it off. Without a timer the flag keeps its value, so it never claims a listener that was
// not added.
void CraftCountdownConfirmation::listenToTimer(bool on) {
    const auto& timer = TimeManager::secondTimer();
    if (!timer || on == m_TimerListening)
        return;
    // A new binding is built for adding and for removing; removal relies on the timer matching it
    // by object and method.
    const auto listener = rt::bind(this, &CraftCountdownConfirmation::updateRemainingTime);
    if (on)
        timer->addEventListener(kCountdownTimer, listener);
    else
        timer->removeEventListener(kCountdownTimer, listener);
    m_TimerListening = on;
}

void CraftCountdownConfirmation::close() {
    // Stops the ticks first, so none can arrive while the base closes the dialog.
    listenToTimer(false);
    ConfirmationDialog::close();
}

void CraftCountdownConfirmation::cleanupInternal() {
    // Covers a dialog that is cleaned up without having been closed.
    listenToTimer(false);
    removeVariable(HudVariableManager::kValueLoot);
    removeVariable(HudVariableManager::kValueAppointment);
    removeVariable(HudVariableManager::kValueTimeRemaining);
    ConfirmationDialog::cleanupInternal();
}

// ---- cancel -----------------------------------------------------------------------------------------

ConfirmationDialogCancelItem::ConfirmationDialogCancelItem(Callback callback, const rt::Value& options)
    : CraftCountdownConfirmation("CraftingCancelNowDialogMC", std::move(callback), options) {
    // Not used by the dialog itself, only handed back; -1 tells the callback that the opener gave
    // no index.
    m_Index = engine::Utils::getObjectVal(options, "index", rt::Value(-1)).toInt32();
}

void ConfirmationDialogCancelItem::initButtons() {
    // Replaces the base's button setup instead of extending it, so the base's own accept lookup
    // doesn't run. Without that child there is no accept button.
    m_AcceptButton = findButton("OkButtonMC");
    if (m_AcceptButton)
        m_AcceptButton->addClickFunction([this](rt::MouseEvent& event) { onAcceptClick(event); });
}

std::string ConfirmationDialogCancelItem::craftingItemInfo() const {
    return m_LootTag ? labItemDescription(m_LootTag.get(), labItemLevel(m_LootTag->id)) : std::string();
}

void ConfirmationDialogCancelItem::sendCallBackInternal() {
    // The callback runs at most once. It is moved to a local and the member is cleared before the
    // call, so closing again from inside the callback finds nothing to send, and the callable
    // outlives any change to the dialog. The explicit nullptr matters because a moved-from
    // callable need not be empty.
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
    // Unlike the cancel dialog, this one also runs the base's setup, so the star-gem button comes
    // in addition to the usual buttons.
    ConfirmationDialog::initButtons();
}

// Uses the loot's general description, whatever the player's level of the item.
std::string ConfirmationDialogSpeedUpCraftItem::craftingItemInfo() const {
    return m_LootTag ? m_LootTag->description : std::string();
}

// The price is asked for by tile and job slot at each read, so it can differ from the one at
// opening. "0" here means that the tile or job is missing, not that finishing is free.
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
    // A click and the countdown running out can both ask to close; only the first gets through.
    // The click handler is removed before the base closes, so a late click can't change the
    // answer.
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
    // Same order as the cancel dialog, but without an index at the end.
    callback({rt::Value(m_ReturnValue), m_TargetTile, AppointmentValue::wrap(m_QueueAppointment), m_CallBackDialog});
}

// ---- craft ------------------------------------------------------------------------------------------

ConfirmationDialogCraftItem::ConfirmationDialogCraftItem(Callback callback, const rt::Value& options)
    : ConfirmationDialog(createArt("ConfirmationDialogPurchaseCraftMC"), nullptr, std::move(callback), options) {
    takeTexts(options);
    m_CallBackDialog = engine::Utils::getObjectVal(options, "fromDialog", rt::Value::null());
    m_TargetTile = engine::Utils::getObjectVal(options, "tile", rt::Value::null());
    m_LootTag = labLootTag(options);
    m_BuildingItem = labBuildingItem(options);
    // Sets the craft time and goes back through the callback. The description goes by the player's
    // record instead, so the two agree only if the opener passes the player's current level.
    m_UpgradeLevel = engine::Utils::getObjectVal(options, "upgradeLevel", rt::Value(0)).toInt32();
}

void ConfirmationDialogCraftItem::initVariablesInternal() {
    addVariable(labLootValue(m_LootTag), HudVariableManager::kValueLoot);
    ConfirmationDialog::initVariablesInternal();
}

void ConfirmationDialogCraftItem::cleanupInternal() {
    removeVariable(HudVariableManager::kValueLoot);
    ConfirmationDialog::cleanupInternal();
}

void ConfirmationDialogCraftItem::initButtons() {
    m_AcceptButton = findButton("CraftThisItemButtonMC");
    if (m_AcceptButton)
        m_AcceptButton->addClickFunction([this](rt::MouseEvent& event) { onAcceptClick(event); });
}

std::string ConfirmationDialogCraftItem::craftingItemInfo() const {
    if (!m_BuildingItem)
        return {};
    // Finds the loot through the item's id, not the "tag" option, so the description works even
    // when the opener names no loot.
    const int32_t lootId = m_BuildingItem->getItemId();
    return labItemDescription(managers::LootManager::getTagById(lootId).get(), labItemLevel(lootId));
}

std::string ConfirmationDialogCraftItem::craftingTimeInfo() const {
    return m_BuildingItem ? labSeconds(m_BuildingItem->getBuildTimeInSeconds(m_UpgradeLevel)) : labSeconds(0);
}

void ConfirmationDialogCraftItem::sendCallBackInternal() {
    if (!m_CallbackFunction)
        return;
    Callback callback = std::move(m_CallbackFunction);
    m_CallbackFunction = nullptr;
    // Arguments are read by position, and here the answer comes last, whereas the countdown
    // dialogs send it first.
    callback({m_TargetTile, labItemValue(m_BuildingItem), m_CallBackDialog, rt::Value(m_UpgradeLevel),
              rt::Value(m_ReturnValue)});
}

// ---- upgrade ----------------------------------------------------------------------------------------

ConfirmationDialogUpgradeItem::ConfirmationDialogUpgradeItem(Callback callback, const rt::Value& options)
    : ConfirmationDialog(createArt("ConfirmUpgradeCraftItemDialogMC"), nullptr, std::move(callback), options) {
    takeTexts(options);
    m_CallBackDialog = engine::Utils::getObjectVal(options, "fromDialog", rt::Value::null());
    m_TargetTile = engine::Utils::getObjectVal(options, "tile", rt::Value::null());
    m_BuildingItem = labBuildingItem(options);
    m_LootTag = labLootTag(options);
}

void ConfirmationDialogUpgradeItem::initVariablesInternal() {
    addVariable(labLootValue(m_LootTag), HudVariableManager::kValueLoot);
    ConfirmationDialog::initVariablesInternal();
}

void ConfirmationDialogUpgradeItem::cleanupInternal() {
    removeVariable(HudVariableManager::kValueLoot);
    ConfirmationDialog::cleanupInternal();
}

std::string ConfirmationDialogUpgradeItem::upgradeItemInfo() const {
    if (!m_BuildingItem)
        return {};
    const int32_t lootId = m_BuildingItem->getItemId();
    // Describes the level being bought: at level 2 it reads entry 3. Widening to 64 bits before
    // adding 1 keeps the largest int32 level from overflowing; the bounds check then turns it into
    // an empty text.
    return labItemDescription(managers::LootManager::getTagById(lootId).get(),
                              static_cast<int64_t>(labItemLevel(lootId)) + 1);
}

std::string ConfirmationDialogUpgradeItem::upgradeTimeInfo() const {
    // The time is looked up by the current level, while the description and the new cost use the
    // next one.
    return m_BuildingItem
               ? labSeconds(m_BuildingItem->getUpgradeTimeInSeconds(labItemLevel(m_BuildingItem->getItemId())))
               : labSeconds(0);
}

std::string ConfirmationDialogUpgradeItem::newItemCost() const {
    if (!m_BuildingItem)
        return "0";
    const int32_t level = labItemLevel(m_BuildingItem->getItemId());
    // At the largest int32 level the next level stays the same instead of overflowing.
    const int32_t next = level < std::numeric_limits<int32_t>::max() ? level + 1 : level;
    const auto costs = managers::StoreManager::costList(m_BuildingItem->getBuildCost(next));
    // Only the first cost is shown. For an item at level 0 this is the first cost at level 1, so a
    // value of 1500 shows as "1500".
    return costs.empty() || !costs.front() ? "0" : labDecimal(costs.front()->value());
}

void ConfirmationDialogUpgradeItem::sendCallBackInternal() {
    if (!m_CallbackFunction)
        return;
    Callback callback = std::move(m_CallbackFunction);
    m_CallbackFunction = nullptr;
    callback({m_TargetTile, labItemValue(m_BuildingItem), m_CallBackDialog, rt::Value(m_ReturnValue)});
}

// ---- finish an upgrade now --------------------------------------------------------------------------

ConfirmationDialogSpeedUpItemUpgrade::ConfirmationDialogSpeedUpItemUpgrade(Callback callback,
                                                                           const rt::Value& options)
    : ConfirmationDialogUseStarGems(std::move(callback), options) {
    m_CallBackDialog = engine::Utils::getObjectVal(options, "fromDialog", rt::Value::null());
    m_TargetTile = engine::Utils::getObjectVal(options, "tile", rt::Value::null());
    m_BuildingItem = labBuildingItem(options);
    m_LootTag = labLootTag(options);
    // The item's own picture when the opener names no loot.
    if (!m_LootTag && m_BuildingItem)
        m_LootTag = managers::LootManager::getTagById(m_BuildingItem->getItemId());
}

void ConfirmationDialogSpeedUpItemUpgrade::initVariablesInternal() {
    addVariable(labLootValue(m_LootTag), HudVariableManager::kValueLoot);
    ConfirmationDialogUseStarGems::initVariablesInternal();
}

void ConfirmationDialogSpeedUpItemUpgrade::cleanupInternal() {
    removeVariable(HudVariableManager::kValueLoot);
    ConfirmationDialogUseStarGems::cleanupInternal();
}

void ConfirmationDialogSpeedUpItemUpgrade::sendCallBackInternal() {
    if (!m_CallbackFunction)
        return;
    Callback callback = std::move(m_CallbackFunction);
    m_CallbackFunction = nullptr;
    // The answer comes first again, as in the countdown dialogs, but the third value is the item,
    // not a job.
    callback({rt::Value(m_ReturnValue), m_TargetTile, labItemValue(m_BuildingItem), m_CallBackDialog});
}

} // namespace game::hud::dialog

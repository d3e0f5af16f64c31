/*
 * Shows a laboratory's craft slots and follows them while crafts run. One job list, ordered
 * finished, busy, idle, drives the display: job n belongs to the entry "queue" plus n, and entries
 * past the list are locked. The first busy entry is the current one; the second timer counts it
 * down and, when it ends, the list is rebuilt and the next busy entry takes over. Cancel and
 * finish clicks only open a confirmation whose callback goes to BuildingManager; the three
 * on...Item and onCraftStarted methods then refresh the queue.
 */
#include "game/hud/laboratory/CraftItemsDialog.h"

#include "engine/app/LocalizationManager.h"
#include "engine/defs/loot/LootTag.h"
#include "engine/defs/vo/BuildingTagVO.h"
#include "engine/defs/vo/LaboratoryItemDataVO.h"
#include "engine/records/BuildingAppointmentDataVO.h"
#include "engine/tiles/Tile.h"
#include "engine/util/TextUtils.h"
#include "game/hud/HudCreationManager.h"
#include "game/hud/HudServices.h"
#include "game/hud/HudVariableManager.h"
#include "game/hud/buttons/ButtonElement.h"
#include "game/hud/common/HudText.h"
#include "game/hud/main/TargetTileValues.h"
#include "managers/buildings/BuildingManager.h"
#include "managers/loot/LootManager.h"
#include "managers/session/TimeManager.h"
#include "rt/display/DisplayObjectContainer.h"
#include "rt/events/Event.h"
#include "rt/events/EventDispatcher.h"
#include "rt/events/MouseEvent.h"
#include "rt/filters/DropShadowFilter.h"
#include "rt/lang/Array.h"
#include "rt/lang/ClassRegistry.h"
#include "rt/lang/Object.h"
#include "rt/lang/Vector.h"
#include "rt/text/TextField.h"

#include <algorithm>
#include <initializer_list>
#include <string>
#include <utility>

namespace game::hud::dialog {

namespace {

using BM = managers::BuildingManager;
using managers::LocalizationManager;
using managers::TimeManager;

constexpr const char* kLabTimer = "timer";
constexpr int32_t kLabTutorial = 290;

// Wraps the single value in an array, the form in which the message receives its values.
std::string labMsg(std::string_view tag, const std::string& value) {
    auto values = rt::Array::create();
    values->push(rt::Value(value));
    return LocalizationManager::msg(tag, rt::Value(values));
}

rt::Value labOptions(std::initializer_list<std::pair<const char*, rt::Value>> entries) {
    auto options = rt::Object::create();
    for (const auto& [key, value] : entries)
        options->set(key, value);
    return rt::Value(options);
}

// No arguments count as a refusal, so a callback without an answer does not confirm anything.
int32_t labAnswer(const std::vector<rt::Value>& arguments) {
    return arguments.empty() ? BM::kAnswerFalse : arguments.front().toInt32();
}

// Goes through HudElement because EconomyDialog is reached by a cross cast; a value that is no
// such dialog gives null.
std::shared_ptr<managers::EconomyDialog> labEconomyDialog(const rt::Value& dialog) {
    return std::dynamic_pointer_cast<managers::EconomyDialog>(dialog.as<HudElement>());
}

// A missing entry, container or child is passed over, so callers can name children that some
// entry's art does not have.
void labShow(const HudElement* entry, const char* child, bool visible) {
    auto* container = entry ? entry->getDisplayAsContainer() : nullptr;
    if (const auto display = container ? container->getChildByName(child) : nullptr)
        display->setVisible(visible);
}

} // namespace

RT_DEFINE_CLASS(CraftItemsDialog, "com.vexmoor.game.hud.laboratory", Dialog,
                [](rt::ClassBuilder<CraftItemsDialog>&) {})

CraftItemsDialog::CraftItemsDialog(TilePtr laboratory)
    : Dialog(createArt("CraftItemsDialogMC"), nullptr), m_ParentLaboratory(std::move(laboratory)) {
    // The bindings of the life cycle need the order and the items before the base's construction.
    m_AllQueueAppointments = getLaboratoryCraftAppointmentsInOrder(m_ParentLaboratory, true);
    // A job without valid loot still adds a null, which keeps loot n next to job n.
    for (size_t index = 0; index < m_AllQueueAppointments.size() && index < kQueueEntries; ++index)
        m_AllQueueLootTags.push_back(lootOf(m_AllQueueAppointments[index]));
}

// The timer's listener is bound to this object and must not outlive it. After a cleanup m_Ticking
// is already false and this does nothing.
CraftItemsDialog::~CraftItemsDialog() {
    listenToTick(false);
}

// Joins three sorted groups into one display order. With 3 unlocked slots, slot 0 busy, slot 1
// finished and slots 2 and 3 idle, the result is 1, 0, 2: slot 3 is dropped as locked. Without
// includeIdle it is 1, 0. A null tile gives an empty list.
std::vector<CraftItemsDialog::JobPtr> CraftItemsDialog::getLaboratoryCraftAppointmentsInOrder(const TilePtr& tile,
                                                                                             bool includeIdle) {
    std::vector<JobPtr> ordered;
    if (!tile)
        return ordered;
    // The slot list holds as many slots as a laboratory ever has; its level unlocks the first ones.
    const int32_t unlocked = BM::getAppointmentCapacity(tile, BM::kAppointmentTypeCraftItem);
    const auto take = [&](int32_t state, int32_t sort) {
        const auto jobs = BM::getAppointmentDatas(tile, BM::kAppointmentTypeCraftItem, state, sort, true);
        if (!jobs)
            return;
        for (const auto& job : *jobs) {
            // Slots count from 0, so with 2 unlocked the slots 0 and 1 pass and 2 does not.
            if (job && job->getSlot() < unlocked)
                ordered.push_back(job);
        }
    };
    // The order of these calls matters: the first busy job in the result becomes the current
    // entry, so the busy group has to stay sorted by start time.
    take(BM::kAppointmentSlotFinished, BM::kAppointmentSortFinishTime);
    take(BM::kAppointmentSlotUnfinished, BM::kAppointmentSortStartTime);
    if (includeIdle)
        take(BM::kAppointmentSlotIdle, BM::kAppointmentSortStartTime);
    return ordered;
}

// Looks at the first filter only; a name whose first filter is no drop shadow keeps its colour.
void CraftItemsDialog::tintLockedSlotName(rt::DisplayObject& name) {
    auto filters = name.filters();
    if (filters.empty())
        return;
    if (auto shadow = std::dynamic_pointer_cast<rt::DropShadowFilter>(filters.front())) {
        shadow->setColor(kNeedUpgradedLabTextColor);
        // The filter list is copied into the display: assigned again, the colour takes effect.
        name.setFilters(filters);
    }
}

// Null for a missing job, a job without item data and item data that is not valid, which covers
// idle slots without an item.
CraftItemsDialog::LootPtr CraftItemsDialog::lootOf(const JobPtr& job) const {
    const auto& item = job ? job->getLaboratoryItemData() : nullptr;
    return item && item->isValid() ? managers::LootManager::getTagById(item->getLootId()) : nullptr;
}

// The tag's items may be an Array or a typed vector; both end up as one plain list. Anything else,
// or no building tag, gives an empty list.
std::vector<rt::Value> CraftItemsDialog::laboratoryItems() const {
    const auto& tag = m_ParentLaboratory ? m_ParentLaboratory->getBuildingTag() : nullptr;
    const rt::Value items = tag ? tag->items : rt::Value::null();
    if (const auto array = items.as<rt::Array>())
        return array->items();
    if (const auto vector = items.as<rt::VectorObject>())
        return vector->items();
    return {};
}

// This one name identifies the entry's child in the art and also its loot and cost variables, so
// all three change together.
std::string CraftItemsDialog::entryName(int index) const {
    return "queue" + std::to_string(index);
}

// Runs on the lists the constructor filled. Items are published as "item0", "item1" and so on, and
// cleanupInternal() has to rebuild the same names.
void CraftItemsDialog::initVariablesInternal() {
    addVariable(TileValue::wrap(m_ParentLaboratory), HudVariableManager::kValueTile);
    const std::vector<rt::Value> items = laboratoryItems();
    for (size_t index = 0; index < items.size(); ++index)
        addVariable(items[index], HudVariableManager::kValueBuildingItem, "item" + std::to_string(index));
    bindLoot();
    Dialog::initVariablesInternal();
}

// Binds every entry, with null where there is no loot, so that an entry whose craft has gone does
// not keep the earlier item.
void CraftItemsDialog::bindLoot() {
    for (int index = 0; index < kQueueEntries; ++index) {
        const auto& loot = static_cast<size_t>(index) < m_AllQueueLootTags.size() ? m_AllQueueLootTags[index] : nullptr;
        addVariable(loot ? rt::Value(loot) : rt::Value::null(), HudVariableManager::kValueLoot, entryName(index));
    }
}

// Gives each entry its first look, attaches the buttons, then lets updateQueueButtons() fill in
// prices and choose the current entry again. Entries from count on have no unlocked slot behind
// them and get the locked look.
void CraftItemsDialog::constructed() {
    Dialog::constructed();
    const int count = static_cast<int>(std::min<size_t>(m_AllQueueAppointments.size(), kQueueEntries));
    for (int index = 0; index < kQueueEntries; ++index) {
        auto entry = getChildElementByName(entryName(index));
        // Added even when null, so that positions in m_AllQueueItems stay equal to entry numbers.
        m_AllQueueItems.push_back(entry);
        if (!entry)
            continue;
        if (index < count) {
            const int32_t slot = m_AllQueueAppointments[index]->getSlot();
            const bool finished = BM::isAppointmentFinished(m_ParentLaboratory, BM::kAppointmentTypeCraftItem, slot);
            const bool scheduled = BM::isAppointmentScheduled(m_ParentLaboratory, BM::kAppointmentTypeCraftItem, slot);
            // Finished is asked before scheduled, so a finished craft gets no countdown even if it
            // also counts as scheduled.
            if (finished) {
                enableShowItemSlotQueueButton(index);
                setEntryText(index, "itemName", "");
            } else if (scheduled) {
                setEntryText(index, "queueTime", LocalizationManager::msg("laboratory_slot_queued"));
                disableShowItemSlotQueueButton(index);
                if (m_CurrentQueueItem < 0)
                    m_CurrentQueueItem = index;
                setEntryText(index, "itemName", LocalizationManager::msg("Finish Now"));
                // May be called for several busy entries; m_Ticking makes the repeats harmless.
                listenToTick(true);
            } else {
                setEntryText(index, "itemName", LocalizationManager::msg("laboratory_slot_available"));
                enableShowItemSlotQueueButton(index);
            }
        } else {
            // Locked by the laboratory's level: the level's number in red.
            disableShowItemSlotQueueButtonByLevel(index);
            // Entries count from 0 and the levels shown from 1: entry 2 asks for level 3.
            setEntryText(index, "itemName", labMsg("level_require_for_slot", std::to_string(index + 1)));
            if (auto* container = entry->getDisplayAsContainer()) {
                if (const auto name = container->getChildByName("itemName"))
                    tintLockedSlotName(*name);
            }
        }
        // The handlers keep the entry's number, not its job. After a reorder a click therefore
        // acts on the job displayed there now.
        if (auto cancel = std::dynamic_pointer_cast<ButtonElement>(entry->getChildElementByName("queueCancel")))
            cancel->addClickFunction([this, index](rt::MouseEvent&) { onCraftCancelClick(index); });
        if (auto finish = std::dynamic_pointer_cast<ButtonElement>(entry->getChildElementByName("queueFinishNow")))
            finish->addClickFunction([this, index](rt::MouseEvent&) { onSpeedUpQueueClick(index); });
    }
    updateQueueButtons();
    m_InfoButton = findButton("InfoDialogButtonMC");
    if (m_InfoButton)
        m_InfoButton->addClickFunction([this](rt::MouseEvent& event) { onInfoClick(event); });
    // One tick by hand puts the remaining time in place of the "queued" text at once, without
    // waiting for the timer.
    if (m_CurrentQueueItem >= 0)
        tickOnce();
}

// Tries a HudText element first and falls back to a bare text field in the art, since a child may
// exist only as a display. If neither is found, nothing happens.
void CraftItemsDialog::setEntryText(int index, const char* child, const std::string& text) {
    const auto& entry = static_cast<size_t>(index) < m_AllQueueItems.size() ? m_AllQueueItems[index] : nullptr;
    if (!entry)
        return;
    if (auto element = std::dynamic_pointer_cast<HudText>(entry->getChildElementByName(child))) {
        element->setText(text);
        return;
    }
    auto* container = entry->getDisplayAsContainer();
    if (auto* field = container ? dynamic_cast<rt::TextField*>(container->getChildByName(child).get()) : nullptr)
        field->setText(std::string(text));
}

// The index must lie within m_AllQueueItems, as it is used unchecked below. Callers pass
// m_CurrentQueueItem, which is only set to entries that exist.
void CraftItemsDialog::setQueueTimeText(int index, double remaining) {
    const std::string text = TimeManager::secsToString(remaining, 2, 0);
    setEntryText(index, "queueTime", text);
    const auto& entry = m_AllQueueItems[index];
    auto* container = entry ? entry->getDisplayAsContainer() : nullptr;
    // The format is chosen from the text just set, so this follows setEntryText().
    if (auto* field = container ? dynamic_cast<rt::TextField*>(container->getChildByName("queueTime").get()) : nullptr)
        engine::TextUtils::selectWhichTextFormatForTextField(text, *field, false);
}

// Hides all controls of a running craft. Free and finished entries both use it and differ only in
// their name text.
void CraftItemsDialog::enableShowItemSlotQueueButton(int index) {
    const HudElement* entry = m_AllQueueItems[index].get();
    for (const char* child : {"queueCancel", "queueFinishNow", "queueTime", "queueTimerCover"})
        labShow(entry, child, false);
}

// The busy look: cancel, finish, time and cover are all shown, despite the name.
void CraftItemsDialog::disableShowItemSlotQueueButton(int index) {
    const HudElement* entry = m_AllQueueItems[index].get();
    for (const char* child : {"queueCancel", "queueFinishNow", "queueTime", "queueTimerCover"})
        labShow(entry, child, true);
}

// The locked look keeps the cover but hides the time and both buttons, as there is no job to act
// on.
void CraftItemsDialog::disableShowItemSlotQueueButtonByLevel(int index) {
    const HudElement* entry = m_AllQueueItems[index].get();
    for (const char* child : {"queueCancel", "queueFinishNow", "queueTime"})
        labShow(entry, child, false);
    labShow(entry, "queueTimerCover", true);
}

// Reads the jobs afresh and redraws the entries that have one; locked entries beyond them keep
// what constructed() gave them. Run it after any change to the queue, since a finished job moves
// ahead of the busy ones and so shifts entries.
void CraftItemsDialog::updateQueueButtons() {
    // Reset first, because the loop takes the first busy entry only while this is negative. It
    // stays -1 when nothing is being crafted.
    m_CurrentQueueItem = -1;
    m_AllQueueAppointments = getLaboratoryCraftAppointmentsInOrder(m_ParentLaboratory, true);
    m_AllQueueLootTags.clear();
    const int count = static_cast<int>(std::min<size_t>(m_AllQueueAppointments.size(), kQueueEntries));
    for (int index = 0; index < count && static_cast<size_t>(index) < m_AllQueueItems.size(); ++index) {
        if (!m_AllQueueItems[index])
            continue;
        const int32_t slot = m_AllQueueAppointments[index]->getSlot();
        const bool finished = BM::isAppointmentFinished(m_ParentLaboratory, BM::kAppointmentTypeCraftItem, slot);
        const bool scheduled = BM::isAppointmentScheduled(m_ParentLaboratory, BM::kAppointmentTypeCraftItem, slot);
        if (!finished && !scheduled) {
            setEntryText(index, "itemName", LocalizationManager::msg("laboratory_slot_available"));
            enableShowItemSlotQueueButton(index);
        } else if (!finished) {
            setEntryText(index, "itemName", LocalizationManager::msg("Finish Now"));
            disableShowItemSlotQueueButton(index);
            if (m_CurrentQueueItem < 0)
                m_CurrentQueueItem = index;
        } else {
            enableShowItemSlotQueueButton(index);
            setEntryText(index, "itemName", "");
        }
        updateCurrentQueueItemStargemCost(index);
        m_AllQueueLootTags.push_back(lootOf(m_AllQueueAppointments[index]));
    }
    // Loot is bound after the loop has rebuilt the tags and before the display update that shows
    // it.
    bindLoot();
    updateDisplay();
}

// Publishes the price under the entry's name and redraws that entry alone. An index outside either
// list is ignored.
void CraftItemsDialog::updateCurrentQueueItemStargemCost(int index) {
    if (index < 0 || static_cast<size_t>(index) >= m_AllQueueAppointments.size() ||
        static_cast<size_t>(index) >= m_AllQueueItems.size())
        return;
    const int32_t price = BM::getStargemCostForSpeedUpAppointment(m_ParentLaboratory, BM::kAppointmentTypeCraftItem,
                                                                  m_AllQueueAppointments[index]->getSlot());
    addVariable(rt::Value(price), HudVariableManager::kValueCost, entryName(index));
    if (const auto& entry = m_AllQueueItems[index])
        entry->updateDisplay();
}

// m_Ticking records whether the listener is attached, so adding and removing stay paired however
// often this is called. Without a timer nothing happens and the flag keeps its value.
void CraftItemsDialog::listenToTick(bool on) {
    const auto& timer = TimeManager::secondTimer();
    if (!timer || on == m_Ticking)
        return;
    const auto listener = rt::bind(this, &CraftItemsDialog::updateQueueButtonsByTime);
    if (on)
        timer->addEventListener(kLabTimer, listener);
    else
        timer->removeEventListener(kLabTimer, listener);
    m_Ticking = on;
}

void CraftItemsDialog::updateQueueButtonsByTime(rt::Event&) {
    tickOnce();
}

// Shows the current entry's remaining time, or moves on when it has run out. With no valid current
// entry it stops listening, so an idle queue does not tick.
void CraftItemsDialog::tickOnce() {
    const int index = m_CurrentQueueItem;
    if (index < 0 || static_cast<size_t>(index) >= m_AllQueueAppointments.size()) {
        listenToTick(false);
        return;
    }
    const double remaining = m_AllQueueAppointments[index]->getTimeRemaining(TimeManager::getServerTime());
    // Written as a negation so that a time that is not a number also ends the countdown.
    if (!(remaining > 0)) {
        // The craft is done: the entry idles, the next busy craft (if any) takes over.
        enableShowItemSlotQueueButton(index);
        listenToTick(false);
        // Has to come before updateQueueButtons(), which publishes prices again under the same
        // names; removed afterwards, the new price would be lost.
        removeVariable(HudVariableManager::kValueCost, entryName(index));
        // With two crafts in entries 0 and 1, the first one ending leaves it finished at 0 and the
        // second busy at 1, so the current entry moves from 0 to 1 and ticking resumes.
        updateQueueButtons();
        if (m_CurrentQueueItem >= 0)
            listenToTick(true);
        return;
    }
    setQueueTimeText(index, remaining);
    // The price is asked for again at each tick, so one that changes with the time left stays
    // current.
    updateCurrentQueueItemStargemCost(index);
}

// The refresh comes first because it picks the current entry used below. If an earlier craft is
// still running, that one stays current and the new one waits behind it.
void CraftItemsDialog::onCraftStarted(int32_t, int32_t, int32_t paymentType) {
    updateQueueButtons();
    // A craft of no time is finished when booked: nothing is busy, nothing ticks.
    if (paymentType != 1 || m_CurrentQueueItem < 0)
        return;
    // Needs no range check: the refresh just set the index from this same list.
    const double remaining =
        m_AllQueueAppointments[m_CurrentQueueItem]->getTimeRemaining(TimeManager::getServerTime());
    setQueueTimeText(m_CurrentQueueItem, remaining);
    disableShowItemSlotQueueButton(m_CurrentQueueItem);
    listenToTick(true);
}

// Ticking stops during the rebuild and resumes only if a busy entry is left, so cancelling the
// last craft ends it.
void CraftItemsDialog::onCancelCraftingItem(int32_t) {
    listenToTick(false);
    updateQueueButtons();
    if (m_CurrentQueueItem >= 0)
        listenToTick(true);
}

// Finishing the current craft early hands the countdown to the next busy entry, or to none.
void CraftItemsDialog::onSpeedUpCraftingItem(int32_t) {
    listenToTick(false);
    updateQueueButtons();
    if (m_CurrentQueueItem >= 0)
        listenToTick(true);
}

void CraftItemsDialog::onSpeedUpQueueClick(int index) {
    if (index < 0 || static_cast<size_t>(index) >= m_AllQueueAppointments.size())
        return;
    const auto job = m_AllQueueAppointments[index];
    // This price only goes into the question's text. The callback receives no price, and the text
    // keeps the amount from the moment of the click while the countdown goes on.
    const int32_t price =
        BM::getStargemCostForSpeedUpAppointment(m_ParentLaboratory, BM::kAppointmentTypeCraftItem, job->getSlot());
    const auto& loot = static_cast<size_t>(index) < m_AllQueueLootTags.size() ? m_AllQueueLootTags[index] : nullptr;
    // The callback captures nothing of this dialog and takes what it needs from its arguments:
    // answer, tile, appointment, dialog. A position that is not filled reads as null.
    HudCreationManager::confirmationDialogSpeedUpCraftItem(
        [](const std::vector<rt::Value>& arguments) {
            const auto at = [&arguments](size_t position) {
                return position < arguments.size() ? arguments[position] : rt::Value::null();
            };
            BM::speedUpCraftItemCallBack(labAnswer(arguments), TileValue::unwrap(at(1)), AppointmentValue::unwrap(at(2)),
                                         labEconomyDialog(at(3)));
        },
        labOptions({{"title", rt::Value(LocalizationManager::msg("laboratory_finish_now"))},
                    {"info", rt::Value(labMsg("laboratory_finish_now_info", std::to_string(price)))},
                    {"tile", TileValue::wrap(m_ParentLaboratory)},
                    {"appointment", AppointmentValue::wrap(job)},
                    {"fromDialog", rt::Value(shared_from_this())},
                    {"tag", loot ? rt::Value(loot) : rt::Value::null()}}));
}

// Works as the finish click does, but quotes no price and hands the entry's index on as a fifth
// argument.
void CraftItemsDialog::onCraftCancelClick(int index) {
    if (index < 0 || static_cast<size_t>(index) >= m_AllQueueAppointments.size())
        return;
    const auto& loot = static_cast<size_t>(index) < m_AllQueueLootTags.size() ? m_AllQueueLootTags[index] : nullptr;
    HudCreationManager::confirmationDialogCancelItem(
        [](const std::vector<rt::Value>& arguments) {
            const auto at = [&arguments](size_t position) {
                return position < arguments.size() ? arguments[position] : rt::Value::null();
            };
            BM::cancelItemCraftingCallBack(labAnswer(arguments), TileValue::unwrap(at(1)),
                                           AppointmentValue::unwrap(at(2)), labEconomyDialog(at(3)), at(4).toInt32());
        },
        labOptions({{"title", rt::Value(LocalizationManager::msg("laboratory_craft_cancel"))},
                    {"info", rt::Value(LocalizationManager::msg("laboratory_craft_cancel_info"))},
                    {"tile", TileValue::wrap(m_ParentLaboratory)},
                    {"fromDialog", rt::Value(shared_from_this())},
                    {"appointment", AppointmentValue::wrap(m_AllQueueAppointments[index])},
                    {"tag", loot ? rt::Value(loot) : rt::Value::null()},
                    {"index", rt::Value(index)}}));
}

void CraftItemsDialog::onInfoClick(rt::MouseEvent&) {
    HudCreationManager::tutorialDialog(HudServices::get().getTutorialDialog(kLabTutorial));
}

void CraftItemsDialog::close() {
    Dialog::close();
}

// Takes back what initialisation and the queue updates published, detaches the handlers that point
// to this dialog, and leaves the base for last.
void CraftItemsDialog::cleanupInternal() {
    removeVariable(HudVariableManager::kValueTile);
    // Every entry's price, not only the current one's: a busy entry behind it has one too.
    for (int index = 0; index < kQueueEntries; ++index)
        removeVariable(HudVariableManager::kValueCost, entryName(index));
    // The count is read again from the building tag, so it has to match the one used when the
    // items were published.
    const size_t items = laboratoryItems().size();
    for (size_t index = 0; index < items; ++index)
        removeVariable(HudVariableManager::kValueBuildingItem, "item" + std::to_string(index));
    // Covers all entries, empty ones included, because bindLoot() publishes a null for those too.
    for (int index = 0; index < kQueueEntries; ++index)
        removeVariable(HudVariableManager::kValueLoot, entryName(index));
    for (const auto& entry : m_AllQueueItems) {
        if (!entry)
            continue;
        for (const char* child : {"queueFinishNow", "queueCancel"}) {
            auto button = std::dynamic_pointer_cast<ButtonElement>(entry->getChildElementByName(child));
            // An entry's button is only cleared while it still has a click function.
            if (button && button->getClickFunction())
                button->removeClickFunction();
        }
    }
    // The timer goes on without this dialog, so the listener is removed before the base tears the
    // display down.
    listenToTick(false);
    if (m_InfoButton)
        m_InfoButton->removeClickFunction();
    Dialog::cleanupInternal();
}

} // namespace game::hud::dialog

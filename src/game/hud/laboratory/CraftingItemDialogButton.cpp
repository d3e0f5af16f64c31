/*
 * Drives one item slot of the laboratory screen: it shows whether the item is locked, ready or
 * being upgraded, and turns clicks into confirmation dialogs. The tile and item come from bound
 * HUD variables; updateVariableCache copies them into members, and redraws and click handlers call
 * it first so that they act on the current binding. No craft or upgrade starts directly from a
 * click: the handler gathers texts and price, opens a dialog through HudCreationManager, and that
 * dialog's callback hands the answer to BuildingManager. During an upgrade the slot follows the
 * shared second timer, and leaves it once the upgrade is gone or the slot is cleaned up.
 */
#include "game/hud/laboratory/CraftingItemDialogButton.h"

#include "engine/app/LocalizationManager.h"
#include "engine/defs/loot/LootTag.h"
#include "engine/defs/vo/BuildingItemVO.h"
#include "engine/defs/vo/CostVO.h"
#include "engine/records/BuildingAppointmentDataVO.h"
#include "engine/records/BuildingDataVO.h"
#include "engine/tiles/Tile.h"
#include "engine/util/Utils.h"
#include "game/hud/HudCreationManager.h"
#include "game/hud/HudVariableManager.h"
#include "game/hud/buttons/ButtonElement.h"
#include "game/hud/common/HudText.h"
#include "game/hud/dialog/Dialog.h"
#include "game/hud/main/TargetTileValues.h"
#include "game/player/Player.h"
#include "generated/io2/ItemSaveData.h"
#include "managers/assets/UIManager.h"
#include "managers/buildings/BuildingManager.h"
#include "managers/buildings/EconomyServices.h"
#include "managers/loot/LootManager.h"
#include "managers/session/TimeManager.h"
#include "managers/store/StoreManager.h"
#include "rt/display/DisplayObjectContainer.h"
#include "rt/display/MovieClip.h"
#include "rt/events/EventDispatcher.h"
#include "rt/lang/Array.h"
#include "rt/lang/ClassRegistry.h"
#include "rt/lang/Object.h"
#include "rt/lang/Vector.h"
#include "rt/text/TextField.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <utility>

namespace game::hud {

namespace {

using BM = managers::BuildingManager;
using LocalizationManager = managers::LocalizationManager;

constexpr const char* kCraftingSlotTimer = "timer";
// Looked up in two places: as a child of the slot, shown beside the running upgrade's time, and as
// a text inside the upgrade button, where the top-level message goes.
constexpr const char* kCraftingSlotUpgradeText = "upgradeText";

rt::Value craftingSlotOptions(std::initializer_list<std::pair<const char*, rt::Value>> entries) {
    auto options = rt::Object::create();
    for (const auto& [key, value] : entries)
        options->set(key, value);
    return rt::Value(options);
}

// msg takes its placeholder values as a list, so the single argument is wrapped in a one-element
// array.
std::string craftingSlotMsg(std::string_view tag, const std::string& argument) {
    auto arguments = rt::Array::create();
    arguments->push(rt::Value(argument));
    return LocalizationManager::msg(tag, rt::Value(arguments));
}

// The word of a price's kind: lunar coins, star gems or cosmic dust.
const char* craftingSlotCurrencyWord(uint32_t type) {
    // Kinds without a case of their own read as "currency", so a further cost type needs a case
    // here to be shown under its own word.
    switch (type) {
    case engine::vo::CostVO::kCostTypeCurrency2:
        return "currency2";
    case engine::vo::CostVO::kCostTypeDust:
        return "cosmicdust";
    default:
        return "currency";
    }
}

// A price as plain decimal digits (whole numbers without a point).
std::string craftingSlotDecimal(double value) {
    // The checks keep the cast to long long defined: NaN and infinity are turned away, and below
    // 9.0e15 a double still holds whole numbers exactly. 1500.0 gives "1500", while 2.5 goes to
    // numberWithCommas.
    if (std::isfinite(value) && value == std::floor(value) && std::fabs(value) < 9.0e15)
        return std::to_string(static_cast<long long>(value));
    return engine::Utils::numberWithCommas(value);
}

// The number of entries of an array or vector value; 0 for anything else.
uint32_t craftingSlotLength(const rt::Value& list) {
    if (const auto array = list.as<rt::Array>())
        return array->length();
    if (const auto vector = list.as<rt::VectorObject>())
        return static_cast<uint32_t>(vector->items().size());
    return 0;
}

// Sets the text of a text child, whether the art table made a HudText of it or not.
void craftingSlotSetText(const HudElement* owner, std::string_view name, const std::string& text) {
    if (!owner)
        return;
    // A HudText wrapper takes precedence and ends the call; otherwise the raw text field in the
    // display list is written. When neither is found nothing happens.
    if (auto element = std::dynamic_pointer_cast<HudText>(owner->getChildElementByName(name))) {
        element->setText(text);
        return;
    }
    auto* container = owner->getDisplayAsContainer();
    if (auto* field = container ? dynamic_cast<rt::TextField*>(container->getChildByName(name).get()) : nullptr)
        field->setText(std::string(text));
}

// Tolerates a null element, since the slot's children are looked up by name and may not be in the
// art.
void craftingSlotShow(const std::shared_ptr<HudElement>& element, bool visible) {
    if (element && element->getDisplay())
        element->getDisplay()->setVisible(visible);
}

// A cost list's first price; null for none.
std::shared_ptr<engine::vo::CostVO> craftingSlotFirstCost(const std::optional<BM::CostList>& costs) {
    // No list and an empty list both give null, and the front entry is passed on unchecked, so
    // callers test the result before reading a value.
    if (!costs || costs->empty())
        return nullptr;
    return costs->front();
}

} // namespace

RT_DEFINE_CLASS(CraftingItemDialogButton, "com.vexmoor.game.hud.laboratory", HudElement,
                [](rt::ClassBuilder<CraftingItemDialogButton>& c) {
                    // Makes the price readable by name; the string must match the name the art
                    // asks for.
                    c.reader("itemPrice", &CraftingItemDialogButton::itemPrice);
                })

CraftingItemDialogButton::CraftingItemDialogButton(DisplayPtr display, HudElement* parent)
    : HudElement(std::move(display), parent) {
    // The gray overlay is hidden at once so the slot starts uncovered; updateDisplayInternal
    // raises it for locked or upgrading items.
    if (auto* container = getDisplayAsContainer())
        m_UpgradeStopper = container->getChildByName("grayOut");
    if (m_UpgradeStopper)
        m_UpgradeStopper->setVisible(false);
}

CraftingItemDialogButton::~CraftingItemDialogButton() = default;

// Each cast gives null when the child is absent or of another type, which is why later uses test
// the member first. The click functions capture this and are taken off again in cleanupInternal.
void CraftingItemDialogButton::initVariablesInternal() {
    m_UpgradeButton = std::dynamic_pointer_cast<ButtonElement>(getChildElementByName("upgradeItemButton"));
    m_FinishUpgradeButton = std::dynamic_pointer_cast<ButtonElement>(getChildElementByName("speedUpUpgradeButton"));
    m_InfoButton = std::dynamic_pointer_cast<ButtonElement>(getChildElementByName("infoButton"));
    m_ImageClickArea = std::dynamic_pointer_cast<ButtonElement>(getChildElementByName("buyItemButton"));
    m_UpgradeTimerText = std::dynamic_pointer_cast<HudText>(getChildElementByName("upgradeTimeRemaining"));
    m_UpgradeText = getChildElementByName(kCraftingSlotUpgradeText);
    m_ItemNameText = std::dynamic_pointer_cast<HudText>(getChildElementByName("itemName"));
    m_ItemRequirement = std::dynamic_pointer_cast<HudText>(getChildElementByName("labRequirement"));
    if (m_UpgradeButton)
        m_UpgradeButton->addClickFunction([this](rt::MouseEvent& event) { onUpgradeClick(event); });
    if (m_FinishUpgradeButton)
        m_FinishUpgradeButton->addClickFunction([this](rt::MouseEvent& event) { onFinishUpgradeClick(event); });
    if (m_InfoButton)
        m_InfoButton->addClickFunction([this](rt::MouseEvent& event) { onInfoClick(event); });
    if (m_ImageClickArea) {
        m_ImageClickArea->addClickFunction([this](rt::MouseEvent& event) { onCraftClick(event); });
        m_ImageClickArea->setScaleWithClick(false);
    }
    // shared_from_this needs an owning shared_ptr, so this cannot move to the constructor. Both
    // this variable and the loot set by updateVariableCache are in place before the base class's
    // own initialisation runs.
    addVariable(rt::Value(shared_from_this()), HudVariableManager::kValueInfo);
    updateVariableCache();
    HudElement::initVariablesInternal();
}

// The loot tag is derived from the item's id and published for other readers as kValueLoot. With
// no item the variable is set to null, so the previous item's loot does not linger. The lookup
// result is not checked here, so callers test m_LootTag as well as m_BuildingItem.
void CraftingItemDialogButton::updateVariableCache() {
    m_Tile = TileValue::unwrap(getValue(HudVariableManager::kValueTile));
    m_BuildingItem = getValue(HudVariableManager::kValueBuildingItem).as<managers::vo::BuildingItemVO>();
    if (m_BuildingItem)
        m_LootTag = managers::LootManager::getTagById(m_BuildingItem->getItemId());
    else
        m_LootTag = nullptr;
    addVariable(m_LootTag ? rt::Value(m_LootTag) : rt::Value::null(), HudVariableManager::kValueLoot);
}

// Being const it cannot refresh the cached members, so it repeats their lookup locally. An unbound
// slot, an unknown item and a craft without a price all give "0".
std::string CraftingItemDialogButton::itemPrice() const {
    // Read fresh from the bindings: the art reads the price before the first redraw.
    const TilePtr tile = TileValue::unwrap(getValue(HudVariableManager::kValueTile));
    const auto item = getValue(HudVariableManager::kValueBuildingItem).as<managers::vo::BuildingItemVO>();
    const LootPtr loot = item ? managers::LootManager::getTagById(item->getItemId()) : nullptr;
    if (!tile || !loot)
        return "0";
    managers::AppointmentOptions options;
    options.lootId = loot->id;
    // Asks for the price of a craft not yet begun, hence the idle slot type; the loot id in the
    // options says which item is meant.
    const auto cost = craftingSlotFirstCost(
        BM::getCostsForAppointment(tile, BM::kAppointmentTypeCraftItem, BM::kAppointmentSlotIdle, options));
    return cost ? engine::Utils::numberWithCommas(cost->value()) : "0";
}

// Reading the level can change the player: when there is no record for the item, one is created at
// level 0. Without a player or item the result is 0 and nothing is created.
int32_t CraftingItemDialogButton::itemLevel() const {
    const auto& player = Player::player();
    if (!player || !m_BuildingItem)
        return 0;
    const int32_t lootId = m_BuildingItem->getItemId();
    auto record = player->getItemUpgradeData(lootId);
    if (!record)
        record = player->createItemUpgradeData(lootId, 0);
    return record ? record->getUpgradeLevel() : 0;
}

// Counts from zero, and a tile without building data also gives 0.
int32_t CraftingItemDialogButton::laboratoryUpgrade() const {
    const auto& data = m_Tile ? m_Tile->buildingData() : nullptr;
    return data ? data->upgrade() : 0;
}

// Levels start at 0, so the last one is the count minus one: with a count of 5, level 4 is the top
// and level 3 can still be upgraded.
bool CraftingItemDialogButton::maxUpgrade() const {
    return m_BuildingItem && itemLevel() >= m_BuildingItem->getUpgradeCount() - 1;
}

// Dereferences the item, so callers must have checked m_BuildingItem. Only an unfinished craft
// counts; a finished one that still has its appointment gives false here, though onCraftClick
// refuses it.
bool CraftingItemDialogButton::isCrafting() const {
    const auto craft = BM::getCraftItemAppointmentById(m_Tile, m_BuildingItem->getItemId());
    return craft && BM::doesAppointmentDataMatchSlotType(*craft, BM::kAppointmentSlotUnfinished);
}

void CraftingItemDialogButton::updateDisplayInternal() {
    HudElement::updateDisplayInternal();
    updateVariableCache();
    // A slot without its full binding disappears as a whole; the next redraw with a valid binding
    // makes it visible again.
    if (!m_Tile || !m_BuildingItem || !m_LootTag) {
        m_Display->setVisible(false);
        return;
    }
    m_Display->setVisible(true);
    const int32_t level = itemLevel();
    const int32_t labUpgrade = laboratoryUpgrade();
    const auto upgrade = BM::getUpgradeItemAppointmentById(m_Tile, m_BuildingItem->getItemId());
    const bool crafting = isCrafting();

    const int32_t firstRequired = m_BuildingItem->getRequiredUpgrade(0);
    // Only an item still at level 0 can be locked; one already upgraded stays craftable whatever
    // the laboratory's level. With a first requirement of 2 and a laboratory upgrade of 1, a level
    // 0 item is locked.
    const bool locked = level == 0 && labUpgrade < firstRequired;
    if (locked) {
        if (m_ItemRequirement) {
            m_ItemRequirement->getDisplay()->setVisible(true);
            // Upgrades count from zero but the text counts levels from one, so a requirement of 2
            // is shown as 3.
            m_ItemRequirement->setText(craftingSlotMsg("level_require_for_slot", std::to_string(firstRequired + 1)));
        }
        if (m_UpgradeStopper)
            m_UpgradeStopper->setVisible(true);
        // onInfoClick reads this flag to choose between offering the craft and showing the
        // description.
        m_IsCraftable = false;
    } else {
        craftingSlotShow(m_ItemRequirement, false);
        m_IsCraftable = true;
    }

    if (m_ItemNameText)
        m_ItemNameText->setText(m_LootTag->localizedName());

    if (maxUpgrade())
        craftingSlotSetText(m_UpgradeButton.get(), kCraftingSlotUpgradeText,
                            LocalizationManager::msg("laborartory_max_upgrade"));

    // A running upgrade takes precedence over the lock and covers the slot even when the item is
    // unlocked. updateUpgradeText is called directly so that time and price appear at once, not
    // after the first tick.
    if (upgrade) {
        craftingSlotShow(m_FinishUpgradeButton, true);
        craftingSlotShow(m_UpgradeButton, false);
        craftingSlotShow(m_UpgradeTimerText, true);
        craftingSlotShow(m_UpgradeText, true);
        if (m_UpgradeStopper)
            m_UpgradeStopper->setVisible(true);
        listenToSecondTimer(true);
        updateUpgradeText();
    } else if (locked) {
        craftingSlotShow(m_FinishUpgradeButton, false);
        craftingSlotShow(m_UpgradeButton, true);
        craftingSlotShow(m_UpgradeTimerText, false);
        craftingSlotShow(m_UpgradeText, false);
    } else {
        craftingSlotShow(m_FinishUpgradeButton, false);
        craftingSlotShow(m_UpgradeButton, true);
        if (m_UpgradeStopper)
            m_UpgradeStopper->setVisible(false);
        // The requirement is looked up by the item's current level: at level 2 with
        // getRequiredUpgrade(2) giving 3, a laboratory at upgrade 2 leaves the button disabled. An
        // unfinished craft of the same item disables it too.
        if (m_UpgradeButton)
            m_UpgradeButton->setEnabled(!crafting && labUpgrade >= m_BuildingItem->getRequiredUpgrade(level));
        listenToSecondTimer(false);
        craftingSlotShow(m_UpgradeTimerText, false);
        craftingSlotShow(m_UpgradeText, false);
        showUpgradeStars(level);
    }
}

// Reads m_LootTag unchecked, so it may run only after the binding test in updateDisplayInternal.
void CraftingItemDialogButton::showUpgradeStars(int32_t level) {
    // An item that is no battle item has no upgrade entries, and so no stars.
    const uint32_t count = craftingSlotLength(m_LootTag->battleUpgradeInfo);
    auto* container = m_UpgradeButton ? m_UpgradeButton->getDisplayAsContainer() : nullptr;
    if (count == 0 || !container)
        return;
    for (uint32_t index = 0; index < count; ++index) {
        // Art with fewer star clips than the item has upgrade entries is accepted; the absent ones
        // are skipped.
        auto* star = dynamic_cast<rt::MovieClip*>(container->getChildByName("star" + std::to_string(index)).get());
        if (!star)
            continue;
        // Level 0 already lights star0. With three entries and level 1, star0 and star1 show
        // "star" and star2 shows "none". The index is widened to a signed type so that it compares
        // correctly with the signed level.
        star->gotoAndStop(static_cast<int64_t>(index) <= level ? "star" : "none");
    }
}

// Runs on redraw and on each tick, and looks the upgrade up afresh each time. Once the appointment
// is gone it leaves the texts alone; onSecondTimer then switches the slot's look.
void CraftingItemDialogButton::updateUpgradeText() {
    if (!m_Tile || !m_BuildingItem)
        return;
    const auto upgrade = BM::getUpgradeItemAppointmentById(m_Tile, m_BuildingItem->getItemId());
    if (!upgrade)
        return;
    if (m_UpgradeTimerText)
        m_UpgradeTimerText->setText(managers::TimeManager::secsToString(
            managers::TimeManager::timeUntilSTS(upgrade->getFinishTime()), 2, 0));
    // Asked for again on every call, so the label follows what BuildingManager currently charges.
    const int32_t stargems = BM::getStargemCostForSpeedUpAppointment(
        m_Tile, static_cast<uint32_t>(upgrade->getType()), upgrade->getSlot());
    craftingSlotSetText(m_FinishUpgradeButton.get(), "upgradeCost", std::to_string(stargems));
}

// Repeated calls with the same state do nothing, so frequent redraws cannot add the listener
// twice. Without a timer the flag stays as it was, and a later call can try again.
void CraftingItemDialogButton::listenToSecondTimer(bool on) {
    const auto& timer = managers::TimeManager::secondTimer();
    if (!timer || on == m_TimerListening)
        return;
    // Adding and removing must name the same object and method, so one expression serves both
    // branches.
    const auto listener = rt::bind(this, &CraftingItemDialogButton::onSecondTimer);
    if (on)
        timer->addEventListener(kCraftingSlotTimer, listener);
    else
        timer->removeEventListener(kCraftingSlotTimer, listener);
    m_TimerListening = on;
}

// Updates the texts first, then checks whether the upgrade still exists. Listening stops before
// the redraw, because the redraw may itself subscribe again and that must not be undone
// afterwards.
void CraftingItemDialogButton::onSecondTimer(rt::Event&) {
    updateUpgradeText();
    if (!m_Tile || !m_BuildingItem || !BM::getUpgradeItemAppointmentById(m_Tile, m_BuildingItem->getItemId())) {
        listenToSecondTimer(false);
        updateDisplay();
    }
}

// Null when the slot does not sit inside a dialog; the confirmation is opened all the same.
rt::Value CraftingItemDialogButton::fromDialog() const {
    auto* dialog = getParentByType<dialog::Dialog>();
    return dialog ? rt::Value(dialog->shared_from_this()) : rt::Value::null();
}

namespace {

// The building dialog the confirmations report back to; kept weakly, as the dialog may close first.
std::weak_ptr<managers::EconomyDialog> craftingSlotEconomyDialog(const rt::Value& dialog) {
    // Casts across from the HUD element to the EconomyDialog interface; a dialog that does not
    // implement it gives an empty pointer.
    return std::dynamic_pointer_cast<managers::EconomyDialog>(dialog.as<HudElement>());
}

// An absent argument counts as a refusal, so a callback with too few arguments does not confirm
// anything.
int32_t craftingSlotAnswer(const std::vector<rt::Value>& arguments, size_t index = 0) {
    return index < arguments.size() ? arguments[index].toInt32() : BM::kAnswerFalse;
}

// The tile, item and dialog a craft or upgrade confirmation calls back with, from its first three arguments.
struct CraftingSlotReply {
    BM::TilePtr tile;
    std::shared_ptr<managers::vo::BuildingItemVO> item;
    std::shared_ptr<managers::EconomyDialog> dialog;
};

// Expects tile, item, dialog in that order. Each position is checked by itself, so a short list
// leaves the remaining members null. Locking the dialog here keeps it alive while the callback
// uses the reply.
CraftingSlotReply craftingSlotReply(const std::vector<rt::Value>& arguments) {
    CraftingSlotReply reply;
    if (arguments.size() > 0)
        reply.tile = TileValue::unwrap(arguments[0]);
    if (arguments.size() > 1)
        reply.item = arguments[1].as<managers::vo::BuildingItemVO>();
    if (arguments.size() > 2)
        reply.dialog = craftingSlotEconomyDialog(arguments[2]).lock();
    return reply;
}

} // namespace

void CraftingItemDialogButton::onCraftClick(rt::MouseEvent&) {
    updateVariableCache();
    if (!m_Tile || !m_BuildingItem || !m_LootTag)
        return;
    // One craft per item: any existing craft appointment blocks another, including a finished one.
    if (BM::getCraftItemAppointmentById(m_Tile, m_BuildingItem->getItemId()))
        return;
    managers::AppointmentOptions options;
    options.lootId = m_LootTag->id;
    const auto cost = craftingSlotFirstCost(
        BM::getCostsForAppointment(m_Tile, BM::kAppointmentTypeCraftItem, BM::kAppointmentSlotIdle, options));
    // The price names its own kind: the laboratory's prices are cosmic dust, not lunar coins.
    const std::string info = cost ? craftingSlotDecimal(cost->value()) + " " +
                                        LocalizationManager::msg(craftingSlotCurrencyWord(cost->m_Type))
                                  : "0";
    // The level is read at the click and travels through the options, to come back to the callback
    // as its fourth argument.
    const int32_t level = itemLevel();
    const rt::Value dialog = fromDialog();
    HudCreationManager::confirmationDialogCraftItem(
        // (tile, item, dialog, upgrade level, answer).
        [](const std::vector<rt::Value>& arguments) {
            // The callback captures nothing from the slot, which may be gone when the answer
            // arrives; all it needs comes from the arguments.
            const CraftingSlotReply reply = craftingSlotReply(arguments);
            // The first call reads the level at index 3 merely as an integer; the player's answer
            // is at index 4, whereas the upgrade callback has it at index 3.
            BM::beginCraftingItemConfirmation(reply.tile, reply.item, reply.dialog, craftingSlotAnswer(arguments, 3),
                                              craftingSlotAnswer(arguments, 4));
        },
        craftingSlotOptions({{"title", rt::Value(m_LootTag->localizedName())},
                             {"info", rt::Value(info)},
                             {"fromDialog", dialog},
                             {"tile", TileValue::wrap(m_Tile)},
                             {"tag", rt::Value(m_LootTag)},
                             {"buildingItem", rt::Value(m_BuildingItem)},
                             {"upgradeLevel", rt::Value(level)}}));
}

void CraftingItemDialogButton::onUpgradeClick(rt::MouseEvent&) {
    updateVariableCache();
    // isCrafting comes last because it dereferences the item the earlier tests have checked.
    if (!m_Tile || !m_BuildingItem || !m_LootTag || isCrafting())
        return;
    // Settled before a price is asked for, as an item at its top level has no further level to
    // buy.
    if (maxUpgrade()) {
        HudCreationManager::infoDialog(LocalizationManager::msg("infodialog_20_title"),
                                       LocalizationManager::msg("infodialog_28_info"));
        return;
    }
    const int32_t level = itemLevel();
    // Costs are indexed by the level being left, so level 0 gives the price of the first upgrade.
    // An empty list or a null first entry is shown as "0".
    const auto costs = managers::StoreManager::costList(m_BuildingItem->getUpgradeCost(level));
    const std::string price = costs.empty() || !costs.front()
                                  ? "0"
                                  : craftingSlotDecimal(costs.front()->value());
    const rt::Value dialog = fromDialog();
    HudCreationManager::confirmationDialogUpgradeItem(
        // (tile, item, dialog, answer).
        [](const std::vector<rt::Value>& arguments) {
            const CraftingSlotReply reply = craftingSlotReply(arguments);
            BM::beginUpgradingItemConfirmation(reply.tile, reply.item, reply.dialog, craftingSlotAnswer(arguments, 3));
        },
        craftingSlotOptions({{"title", rt::Value(m_LootTag->localizedName())},
                             {"info", rt::Value(craftingSlotMsg("laboratory_upgrade_potion", price))},
                             {"fromDialog", dialog},
                             {"tile", TileValue::wrap(m_Tile)},
                             {"buildingItem", rt::Value(m_BuildingItem)},
                             {"tag", rt::Value(m_LootTag)},
                             {"sound", rt::Value(managers::UIManager::getDefaultButtonSound())}}));
}

void CraftingItemDialogButton::onFinishUpgradeClick(rt::MouseEvent&) {
    updateVariableCache();
    if (!m_Tile || !m_BuildingItem)
        return;
    // Looked up again at the click, because the upgrade may have ended since the last redraw.
    const auto upgrade = BM::getUpgradeItemAppointmentById(m_Tile, m_BuildingItem->getItemId());
    if (!upgrade)
        return;
    // This amount is for the dialog's display only; the callback passes on the answer, tile, item
    // and dialog, but no price.
    const int32_t stargems = BM::getStargemCostForSpeedUpAppointment(
        m_Tile, static_cast<uint32_t>(upgrade->getType()), upgrade->getSlot());
    const rt::Value dialog = fromDialog();
    HudCreationManager::confirmationDialogSpeedUpItemUpgrade(
        // (answer, tile, item, dialog).
        [](const std::vector<rt::Value>& arguments) {
            // Here the answer comes first, so it is dropped to give craftingSlotReply its usual
            // order. For an empty list the offset is 0, since begin() + 1 would run past the end.
            std::vector<rt::Value> rest(arguments.begin() + (arguments.empty() ? 0 : 1), arguments.end());
            const CraftingSlotReply reply = craftingSlotReply(rest);
            BM::speedUpUpgradeItemCallBack(craftingSlotAnswer(arguments), reply.tile, reply.item, reply.dialog);
        },
        // The dialog localises the info tag itself.
        craftingSlotOptions({{"title", rt::Value(LocalizationManager::msg("laboratory_finish_now"))},
                             {"info", rt::Value("laboratory_finish_upgrade")},
                             {"fromDialog", dialog},
                             {"tile", TileValue::wrap(m_Tile)},
                             {"buildingItem", rt::Value(m_BuildingItem)},
                             {"stargems", rt::Value(stargems)}}));
}

// For an unlocked item with no craft appointment this acts as a craft click. The description
// appears when the item is locked or already has a craft, finished or not. The lock state is the
// one found by the last redraw.
void CraftingItemDialogButton::onInfoClick(rt::MouseEvent& event) {
    updateVariableCache();
    if (!m_Tile || !m_BuildingItem || !m_LootTag)
        return;
    if (!BM::getCraftItemAppointmentById(m_Tile, m_BuildingItem->getItemId()) && m_IsCraftable) {
        onCraftClick(event);
        return;
    }
    HudCreationManager::infoDialog(m_LootTag->localizedName(), LocalizationManager::msg(m_LootTag->description));
}

void CraftingItemDialogButton::cleanupInternal() {
    HudElement::cleanupInternal();
    // The click functions hold a raw pointer to this slot, so they must go before the slot does.
    for (const auto& button : {m_UpgradeButton, m_FinishUpgradeButton, m_InfoButton, m_ImageClickArea}) {
        if (button)
            button->removeClickFunction();
    }
    removeVariable(HudVariableManager::kValueLoot);
    // This variable was bound to the slot itself, so removing it also ends that self-reference.
    removeVariable(HudVariableManager::kValueInfo);
    // Leaves the shared timer so that later ticks no longer reach this slot; it does nothing when
    // the slot was not listening.
    listenToSecondTimer(false);
    m_Tile = nullptr;
    m_BuildingItem = nullptr;
    m_LootTag = nullptr;
}

} // namespace game::hud

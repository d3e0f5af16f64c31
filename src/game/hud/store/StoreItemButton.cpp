/*
 * Draws one store item as a button and carries a tap through to the purchase. Each redraw asks
 * purchaseReason why the item cannot be bought, then shows that text or a lock and enables or
 * disables the button. A tap in onItemClick picks a path by reward type and cost: a confirmation,
 * a placement, a notice of missing funds or a direct purchase. The buying paths meet in
 * StoreManager::startPurchaseAsync, whose answer goes to completePurchaseItemCallback. Dialogs and
 * purchases answer later, so their callbacks hold a weak pointer and do nothing once the button is
 * gone. m_SelectedItem carries the item from the tap to the purchase.
 */
#include "game/hud/store/StoreItemButton.h"

#include "game/hud/main/TargetTileValues.h"

#include "art/SymbolInstance.h"
#include "engine/app/LocalizationManager.h"
#include "engine/creatures/MonsterManager.h"
#include "engine/defs/loot/RewardTag.h"
#include "engine/defs/vo/BuildingTagVO.h"
#include "engine/defs/vo/CostVO.h"
#include "engine/defs/vo/TimeLengthVO.h"
#include "engine/tiles/TileTag.h"
#include "engine/util/Utils.h"
#include "game/hud/HudCreationManager.h"
#include "game/hud/HudServices.h"
#include "game/hud/HudVariableManager.h"
#include "game/hud/common/HudText.h"
#include "game/hud/dialog/Dialog.h"
#include "game/hud/dialog/pending/PendingDialog.h"
#include "engine/tiles/Tile.h"
#include "game/player/Player.h"
#include "generated/io2/StoreItemSaveData.h"
#include "managers/buildings/BuildingManager.h"
#include "managers/events/EventManager.h"
#include "managers/events/TutorialManager.h"
#include "managers/events/vo/GameConditionStatusVO.h"
#include "managers/events/vo/GameConditionVO.h"
#include "managers/loot/LootManager.h"
#include "managers/session/TimeManager.h"
#include "managers/sound/SoundManager.h"
#include "managers/store/StoreManager.h"
#include "managers/store/vo/StoreItemVO.h"
#include "rt/display/DisplayObjectContainer.h"
#include "rt/display/InteractiveObject.h"
#include "rt/events/Event.h"
#include "rt/filters/BitmapFilter.h"
#include "rt/filters/ColorMatrixFilter.h"
#include "rt/lang/Array.h"
#include "rt/lang/ClassRegistry.h"
#include "rt/lang/Object.h"
#include "rt/lang/Vector.h"

#include <algorithm>
#include <cmath>

namespace game::hud {

// Makes timeToConstruct readable by name on the object that initVariablesInternal binds as
// kValueInfo.
RT_DEFINE_CLASS(StoreItemButton, "com.vexmoor.game.hud.store", ButtonElement,
                [](rt::ClassBuilder<StoreItemButton>& c) {
                    c.reader("timeToConstruct", &StoreItemButton::timeToConstruct);
                })

namespace {

using managers::LocalizationManager;
using managers::StoreManager;
using engine::RewardTag;
using engine::vo::CostVO;

constexpr std::string_view kCircleInfoButtonSymbol = "CircleInfoButtonMC";

// The message arguments travel as one array value, so a single argument is wrapped in an array
// too.
std::string msgWith(std::string_view tag, const rt::Value& argument) {
    auto arguments = rt::Array::create();
    arguments->push(argument);
    return LocalizationManager::msg(tag, rt::Value(arguments));
}

// Null stands both for an empty list and for a null first entry, so callers need one test only.
std::shared_ptr<CostVO> firstCost(const StoreManager::CostList& costs) {
    return costs.empty() ? nullptr : costs.front();
}

// Looks at the reward alone. The caller must already know that the item has no costs, because a
// star-gem reward with a game price would pass as well.
bool isRealMoneyPack(const managers::vo::StoreItemVO& item) {
    // Priceless star-gem packs are sold by the platform store; nothing else
    // without a price is for sale.
    const auto reward = item.firstReward();
    return reward && reward->m_Type == RewardTag::kRewardTypeGameVar && reward->m_GameVar == "currency2";
}

} // namespace

StoreItemButton::StoreItemButton(DisplayPtr display, HudElement* parent)
    : ButtonElement(std::move(display), parent) {}

StoreItemButton::~StoreItemButton() = default;

void StoreItemButton::constructed() {
    ButtonElement::constructed();
    // The click functions capture a plain this, which is why cleanupInternal has to remove them.
    addClickFunction([this](rt::MouseEvent& event) { onItemClick(event); });
    surpressMouseEffect(true);
    m_SelectedItem = boundItem();
    // Searches the direct children only and takes the first match. Art without an info button
    // leaves m_InfoButton null, and later uses test for that.
    for (const auto& child : m_Children) {
        if (art::isSymbol(child->getDisplay().get(), kCircleInfoButtonSymbol)) {
            m_InfoButton = std::dynamic_pointer_cast<ButtonElement>(child);
            break;
        }
    }
    if (m_InfoButton) {
        m_InfoButton->getDisplay()->setVisible(true);
        // The item button keeps presses on its own clip; the info button takes its own.
        if (auto* interactive = dynamic_cast<rt::InteractiveObject*>(m_InfoButton->getDisplay().get()))
            interactive->setMouseEnabled(true);
        m_InfoButton->addClickFunction([this](rt::MouseEvent& event) { showStoreItemInfo(event); });
    }
}

// Reads the variable afresh on each call, so a rebound button follows its new item. Null when
// nothing is bound or the value is no store item.
StoreItemButton::ItemPtr StoreItemButton::boundItem() const {
    return getValue(HudVariableManager::kStoreItem).as<managers::vo::StoreItemVO>();
}

std::shared_ptr<rt::DisplayObject> StoreItemButton::childDisplay(std::string_view name) const {
    auto* container = getDisplayAsContainer();
    return container ? container->getChildByName(name) : nullptr;
}

// Does nothing when the art has no child of that name, so one set of calls serves different button
// layouts.
void StoreItemButton::setChildVisible(std::string_view name, bool visible) const {
    if (const auto child = childDisplay(name))
        child->setVisible(visible);
}

void StoreItemButton::initVariablesInternal() {
    // Without a "reason" text, updateDisplayInternal never calls purchaseReason, and so neither
    // locks the button nor starts the timer.
    m_ReasonText = std::dynamic_pointer_cast<HudText>(getChildElementByName("reason"));
    m_QuantityText = std::dynamic_pointer_cast<HudText>(getChildElementByName("storeItem$amountAvailable"));
    m_SelectedItem = boundItem();
    if (m_SelectedItem && m_SelectedItem->id == kTargetHabitatItemId)
        HudServices::get().addTutorialTarget(kTargetHabitat, m_Display);
    else if (m_SelectedItem && m_SelectedItem->id == kTargetBreederItemId)
        HudServices::get().addTutorialTarget(kTargetBreeder, m_Display);
    // The variable holds a shared pointer to this button, so cleanupInternal must remove it or the
    // binding keeps the button alive.
    addVariable(rt::Value(shared_from_this()), HudVariableManager::kValueInfo);
    ButtonElement::initVariablesInternal();
}

void StoreItemButton::listenToSecondTimer(bool on) {
    const auto& timer = managers::TimeManager::secondTimer();
    if (!timer)
        return;
    const auto listener = rt::bind(this, &StoreItemButton::onSecondTimer);
    // The dispatcher keeps one registration of a listener however often it is added.
    if (on)
        timer->addEventListener(kSecondTimerType, listener);
    else
        timer->removeEventListener(kSecondTimerType, listener);
}

// Returns the text that blocks the purchase, or an empty string. Later checks overwrite earlier
// ones, so the last one that applies decides the text. It also has side effects: it turns the
// second timer on or off for a cooldown and shows the level lock. A single space means blocked
// without a visible explanation, since the caller tests only for an empty string.
std::string StoreItemButton::purchaseReason(const managers::vo::StoreItemVO& item) {
    std::string reason;
    const auto& player = Player::player();
    if (item.m_PurchaseCooldown && player) {
        if (const auto record = player->getStoreItemData(item.id)) {
            // A last purchase at 1000 with a cooldown of 3600 seconds ends at 4600. The remaining
            // time is cut to whole seconds: 1.9 becomes 1 and still blocks, while 0.8 becomes 0
            // and ends the cooldown, as does a negative value.
            const double end = std::trunc(static_cast<double>(record->getLastPurchaseTime()) +
                                          item.m_PurchaseCooldown->getTotalSeconds());
            const double secs = std::trunc(managers::TimeManager::timeUntilSTS(end));
            if (secs < 1) {
                listenToSecondTimer(false);
            } else {
                reason = msgWith("time_available_in", rt::Value(managers::TimeManager::secsToString(secs, 2, 0)));
                // The timer redraws the button each time it fires, which brings control back here
                // with a new remaining time until the branch above stops it.
                listenToSecondTimer(true);
            }
        }
    }
    // A limit of -1 means no limit. With a limit of 3, a count of 2 passes and a count of 3
    // blocks.
    if (item.getItemTag() && item.m_Limit != -1 && item.getTileCount() >= item.m_Limit)
        reason = " ";
    // An item without rewards is shown without the steps that read its first one.
    const auto reward = item.firstReward();
    if (reward && player) {
        // Expansions are looked up by the item's id, while building upgrades are looked up by the
        // reward's building type and level.
        if (reward->m_Type == RewardTag::kRewardTypeExpansion && player->hasHomeworldExpansion(item.id))
            reason = " ";
        if (reward->m_Type == RewardTag::kRewardTypeBuildingUpgrade &&
            player->hasBuildingUpgradeAlready(reward->m_BuildingType, reward->getBuildingUpgradeLevel(), true))
            reason = " ";
    }
    // This value must stay in scope through the loop: list points into the container it holds, and
    // the pointers made in the two tests below end with their if statement.
    const rt::Value conditions = item.getConditions();
    const std::vector<rt::Value>* list = nullptr;
    if (const auto vector = conditions.as<rt::VectorObject>())
        list = &vector->items();
    else if (const auto array = conditions.as<rt::Array>())
        list = &array->items();
    // Accepts either container type; any other value leaves list null and the loop does not run.
    // Met conditions and entries of another type are skipped, and the first unmet one ends the
    // loop, so one condition at most is reported.
    for (size_t index = 0; list && index < list->size(); ++index) {
        const auto condition = (*list)[index].as<managers::vo::GameConditionVO>();
        if (!condition)
            continue;
        const auto status = managers::EventManager::checkConditionStatus(*condition, nullptr, rt::Value::null());
        // A missing status counts as unmet.
        if (status && status->complete)
            continue;
        if (condition->m_Type == "own tile") {
            const auto tile = engine::TileTag::getTagByID(condition->m_TileId);
            reason = msgWith("own_tile_to_purchase", rt::Value(tile ? tile->name : std::string()));
        } else if (condition->m_Type == "player level") {
            // A missing player level has its own text and lock picture instead of the common
            // reason text. With a required level of 12, the number 12 goes into the message.
            if (m_ReasonText)
                m_ReasonText->getDisplay()->setVisible(false);
            setChildVisible("playerReason", true);
            setChildVisible("playerLock", true);
            if (const auto text = std::dynamic_pointer_cast<HudText>(getChildElementByName("playerReason")))
                text->setText(msgWith("player_level_to_purchase", rt::Value(status ? status->reqCount : 0)));
            // Drops text left by the earlier checks as well. The caller then recognises this case
            // by the visible "playerLock" child.
            reason.clear();
        } else if (condition->m_Type == "tutorial complete") {
            reason = LocalizationManager::msg("store_lock_complete_tutorial");
        }
        break;
    }
    // An item without a price (a real-money pack) has no quantity to run out of.
    if (const auto cost = firstCost(m_SelectedItem ? m_SelectedItem->getCosts() : item.getCosts());
        cost && cost->value() <= 1)
        reason = LocalizationManager::msg("max_quantity_to_purchase");
    return reason;
}

void StoreItemButton::updateDisplayInternal() {
    const ItemPtr item = boundItem();
    // The level lock is hidden first because purchaseReason shows it again if it still applies.
    // Hiding it afterwards would wipe out that result.
    setChildVisible("playerReason", false);
    setChildVisible("playerLock", false);
    setChildVisible("timesTwo", false);
    if (m_ReasonText && item) {
        const std::string reason = purchaseReason(*item);
        if (!reason.empty()) {
            m_ReasonText->getDisplay()->setVisible(true);
            m_ReasonText->setText(reason);
            disable();
        } else {
            m_ReasonText->getDisplay()->setVisible(false);
            const auto lock = childDisplay("playerLock");
            // An empty reason is not yet permission to buy: a level lock leaves the reason empty
            // too, so the lock's visibility decides.
            setEnabled(!(lock && lock->visible()));
        }
    }
    if (!item)
        return;
    const auto reward = item->firstReward();
    const StoreManager::CostList costs = item->getCosts();
    const auto cost = firstCost(costs);
    if (reward && reward->m_Type == RewardTag::kRewardTypeFill &&
        (reward->m_GameVar == "currency" || reward->m_GameVar == "dust")) {
        // The reward's value is a percentage and is passed on as a fraction: 25 becomes 0.25. The
        // label then shows the resulting amount rather than the percentage.
        const int32_t amount = managers::LootManager::getFillAmount(reward->m_GameVar, reward->getValue() / 100.0);
        if (const auto fill = std::dynamic_pointer_cast<HudText>(getChildElementByName("storeItemFill")))
            fill->setText(engine::Utils::numberWithCommas(amount) + " " +
                          LocalizationManager::msg(reward->m_GameVar == "currency" ? "currency" : "cosmicdust"));
        if (m_InfoButton)
            m_InfoButton->getDisplay()->setVisible(false);
    } else if (cost && cost->m_Type == CostVO::kCostTypeCurrency && m_InfoButton) {
        m_InfoButton->getDisplay()->setVisible(false);
    }
    // The item is marked as seen on its first draw. m_FirstTimeSeen remembers that this button was
    // the one to show it as new, so later redraws, such as those from the timer, do not hide the
    // indicator.
    if (StoreManager::isUnlockedAndUnseen(item->id)) {
        StoreManager::setSeenStoreItem(item->id);
        m_FirstTimeSeen = true;
    } else if (!m_FirstTimeSeen) {
        setChildVisible("newIndicator", false);
    }
    // An item without a game price (a star-gem pack sold for money) shows its
    // platform price with no coin beside it.
    setChildVisible("starGem", false);
    // All three coin pictures are hidden before one is shown, so a redraw with another currency
    // leaves no old picture behind. Only the first cost chooses the picture.
    setChildVisible("lunarCoin", false);
    setChildVisible("token", false);
    if (!cost)
        return;
    if (cost->m_Type == CostVO::kCostTypeCurrency)
        setChildVisible("lunarCoin", true);
    else if (cost->m_Type == CostVO::kCostTypeCurrency2)
        setChildVisible("starGem", true);
    else if (cost->m_Type == CostVO::kCostTypeChallengeToken)
        setChildVisible("token", true);
}

std::function<void(const std::vector<rt::Value>&)> StoreItemButton::purchaseCallback() {
    // A dialog may answer after the store has closed. The weak pointer does not keep the button
    // alive, and it is tested before this is used.
    std::weak_ptr<rt::Object> weak = shared_from_this();
    return [this, weak](const std::vector<rt::Value>& arguments) {
        if (weak.expired())
            return;
        // An answer without arguments counts as 0.
        completePurchaseItem(arguments.empty() ? 0 : static_cast<int32_t>(arguments.front().toNumber()));
    };
}

// The order of the tests matters. Expansions and building upgrades go to their own dialogs before
// any cost is looked at, then items without a price, then star-gem prices, and only after that are
// the funds checked. An item without rewards does nothing.
void StoreItemButton::onItemClick(rt::MouseEvent&) {
    m_SelectedItem = boundItem();
    if (!m_SelectedItem || m_SelectedItem->m_Rewards.isNullish())
        return;
    const auto reward = m_SelectedItem->firstReward();
    if (!reward)
        return;
    if (reward->m_Type == RewardTag::kRewardTypeExpansion) {
        auto data = rt::Object::create();
        data->set("storeItemId", m_SelectedItem->id);
        HudCreationManager::newExpansionPurchaseDialog(purchaseCallback(), rt::Value(data));
        return;
    }
    if (reward->m_Type == RewardTag::kRewardTypeBuildingUpgrade) {
        const auto& player = Player::player();
        auto data = rt::Object::create();
        const auto tile = player ? player->getBuildingToUpgrade(reward->m_BuildingType,
                                                                 reward->getBuildingUpgradeLevel())
                                 : nullptr;
        data->set("tile", TileValue::wrap(tile));
        HudCreationManager::confirmationDialogUpgradeBuilding(purchaseCallback(), rt::Value(data));
        return;
    }
    const StoreManager::CostList costs = m_SelectedItem->getCosts();
    // With no game price there are no funds to compare, so a real-money pack goes straight to the
    // purchase and any other item stops here.
    if (costs.empty()) {
        if (isRealMoneyPack(*m_SelectedItem))
            completePurchaseItem(dialog::ConfirmationDialog::kReturnTypeTrue);
        return;
    }
    // Only the first cost selects the star-gem confirmation. If funds are lacking after it,
    // completePurchaseItemCallback reports that.
    const auto& first = costs.front();
    if (first && first->m_Type == CostVO::kCostTypeCurrency2) {
        // Funds are tested after the confirmation, by the purchase itself.
        auto data = rt::Object::create();
        data->set("info", "infodialog_51_info");
        data->set("stargems", first->value());
        HudCreationManager::confirmationDialogUseStarGems(purchaseCallback(), rt::Value(data));
        return;
    }
    if (StoreManager::hasCosts(costs, false, -1)) {
        if (reward->m_Type == RewardTag::kRewardTypeBeast) {
            const auto monster = managers::MonsterManager::createMonster(reward->getId(), 1);
            std::weak_ptr<rt::Object> weak = shared_from_this();
            // A beast needs a place before it is bought, so the purchase starts in the placement
            // callback and not here. The store closes at once meanwhile.
            managers::BuildingManager::startNewMonsterPlacement(
                monster, StoreManager::kStorePurchaseReason,
                [this, weak] {
                    if (!weak.expired())
                        completeBeastPurchase();
                },
                rt::Value::null());
            closeParent();
        } else if (reward->m_Type == RewardTag::kRewardTypeTileGroupUpgrade) {
            auto data = rt::Object::create();
            // The confirmation names the first cost; a null first entry is shown as 0.
            data->set("lunar", first ? first->value() : 0.0);
            HudCreationManager::confirmationDialogUseLunar(purchaseCallback(), rt::Value(data));
        } else {
            // Nothing is left to ask, so the call passes the answer a confirmation would have
            // given.
            completePurchaseItem(dialog::ConfirmationDialog::kReturnTypeTrue);
        }
        return;
    }
    // One dialog for the first cost of a kind the player can top up or be told about.
    for (const auto& cost : costs) {
        if (!cost)
            continue;
        if (cost->m_Type == CostVO::kCostTypeChallengeToken) {
            HudCreationManager::infoDialog(LocalizationManager::msg("insufficient_tokens_title"),
                                           LocalizationManager::msg("insufficient_tokens_info"));
            return;
        }
        if (cost->m_Type == CostVO::kCostTypeCurrency2) {
            HudCreationManager::insufficientFundsStargemsDialog(LocalizationManager::msg("infodialog_20_info"));
            return;
        }
        if (cost->m_Type == CostVO::kCostTypeCurrency) {
            auto data = rt::Object::create();
            data->set("lunarAmount", cost->value());
            // The dialog answers through the same callback as a confirmation, so a positive answer
            // there continues with the purchase of m_SelectedItem.
            HudCreationManager::insufficientFundsLunarDialog(purchaseCallback(), rt::Value(data));
            return;
        }
    }
}

// Common entry for direct purchases and dialog answers. Two results go on, a plain yes and the
// star-gem answer; a decline or any other value ends here without sound or purchase.
void StoreItemButton::completePurchaseItem(int32_t result) {
    if (result != dialog::ConfirmationDialog::kReturnTypeTrue &&
        result != dialog::ConfirmationDialog::kReturnTypeStarGems)
        return;
    managers::SoundManager::playById(getButtonSoundId(), 0, rt::Value::null());
    std::weak_ptr<rt::Object> weak = shared_from_this();
    // The result comes back through this function, so nothing after the call may assume that the
    // purchase has gone through.
    StoreManager::startPurchaseAsync(m_SelectedItem, [this, weak](const ItemPtr& item, int32_t code) {
        if (!weak.expired())
            completePurchaseItemCallback(item, code);
    });
}

// Differs from completePurchaseItem in having no result to test: the placement callback passes
// none, and being called is the go-ahead.
void StoreItemButton::completeBeastPurchase() {
    managers::SoundManager::playById(getButtonSoundId(), 0, rt::Value::null());
    std::weak_ptr<rt::Object> weak = shared_from_this();
    StoreManager::startPurchaseAsync(m_SelectedItem, [this, weak](const ItemPtr& item, int32_t code) {
        if (!weak.expired())
            completePurchaseItemCallback(item, code);
    });
}

// Handles success, missing funds and the limit of tiles per island. Other codes, and an answer
// without an item, end without a message.
void StoreItemButton::completePurchaseItemCallback(const ItemPtr& item, int32_t result) {
    if (!item)
        return;
    if (result == StoreManager::kStartPurchaseResultSuccess) {
        // The store closes before the purchase message or the tutorial opens.
        closeParent();
        StoreManager::updateStoreItems();
        if (!item->m_PurchaseMessageTag.empty())
            HudCreationManager::infoDialog(LocalizationManager::msg(item->m_PurchaseMessageTitleTag),
                                           LocalizationManager::msg(item->m_PurchaseMessageTag));
        const auto& player = Player::player();
        // The shield tutorial follows whichever purchase first finds the player with a shield.
        // Marking it as viewed keeps later purchases from showing it again.
        if (player && player->hasShield() &&
            !managers::TutorialManager::isTutorialDialogViewed(kShieldTutorialDialogId)) {
            managers::TutorialManager::showTutorialDialog(kShieldTutorialDialogId);
            managers::TutorialManager::setTutorialDialogViewed(kShieldTutorialDialogId);
        }
        return;
    }
    if (result == StoreManager::kStartPurchaseResultInsufficientFunds) {
        // Star-gem purchases in particular arrive here, because onItemClick does not compare their
        // price with the player's funds. The first cost of a known kind opens one dialog and ends
        // the search.
        for (const auto& cost : item->getCosts()) {
            if (!cost)
                continue;
            if (cost->m_Type == CostVO::kCostTypeChallengeToken || cost->m_Type == CostVO::kCostTypeCurrency2) {
                HudCreationManager::insufficientFundsStargemsDialog(
                    LocalizationManager::msg("infodialog_20_info"));
                return;
            }
            if (cost->m_Type == CostVO::kCostTypeCurrency) {
                auto data = rt::Object::create();
                data->set("lunarAmount", cost->value());
                HudCreationManager::insufficientFundsLunarDialog(purchaseCallback(), rt::Value(data));
                return;
            }
        }
        return;
    }
    if (result == StoreManager::kStartPurchaseResultMaxTilesPerIsland) {
        const auto tile = item->getItemTag();
        // The limit message depends on the building behind the item's tile. If there is no tile or
        // building, or the type is neither of the two below, nothing is shown.
        const auto building = tile ? managers::BuildingManager::getTag(tile->buildingID) : nullptr;
        if (!building)
            return;
        if (building->type == "quantum lunar booster")
            HudCreationManager::infoDialog(LocalizationManager::msg("Purchase Failed"),
                                           LocalizationManager::msg("Max Quantums Per Island"));
        else if (building->type == "habitat")
            HudCreationManager::infoDialog(LocalizationManager::msg("Purchase Failed"),
                                           LocalizationManager::msg("Max Habitats Per Island"));
    }
}

// Climbs the parent chain and closes the nearest dialog only, leaving dialogs further out open. A
// button outside a dialog closes nothing.
void StoreItemButton::closeParent() {
    for (HudElement* ancestor = m_Parent; ancestor; ancestor = ancestor->m_Parent) {
        if (auto* found = dynamic_cast<dialog::Dialog*>(ancestor)) {
            found->close();
            return;
        }
    }
}

void StoreItemButton::showStoreItemInfo(rt::MouseEvent&) {
    m_SelectedItem = boundItem();
    if (!m_SelectedItem)
        return;
    const auto reward = m_SelectedItem->firstReward();
    // Beasts have their own info dialog, filled from the monster tag of the reward's id. Other
    // items, including those without a reward, show their name and description.
    if (reward && reward->m_Type == RewardTag::kRewardTypeBeast)
        HudCreationManager::beastInfoDialog(managers::MonsterManager::getTagById(reward->getId()), 0);
    else
        HudCreationManager::infoDialog(m_SelectedItem->name, m_SelectedItem->getDescription());
}

void StoreItemButton::onSecondTimer(rt::Event&) {
    // The redraw runs purchaseReason again, which updates the remaining time and drops the timer
    // once the cooldown is over.
    updateDisplay();
}

// Sets the filters child by child, because a filter on the whole clip would also cover the
// children named in kUngreyedChildren. The list replaces the filters a child had, so an empty list
// clears them.
void StoreItemButton::setUngreyedFilters(const std::vector<std::shared_ptr<rt::BitmapFilter>>& filters) {
    auto* container = getDisplayAsContainer();
    if (!container)
        return;
    for (int index = 0; index < container->numChildren(); ++index) {
        const auto& child = container->getChildAt(index);
        if (!child)
            continue;
        const std::string& name = child->name();
        if (std::find(std::begin(kUngreyedChildren), std::end(kUngreyedChildren), name) !=
            std::end(kUngreyedChildren))
            continue;
        child->setFilters(filters);
    }
}

void StoreItemButton::select() {
    m_ButtonSelected = true;
    setUngreyedFilters({std::static_pointer_cast<rt::BitmapFilter>(ButtonElement::s_DesaturateFilter())});
}

void StoreItemButton::deselect() {
    m_ButtonSelected = false;
    // The empty list takes away the grey that select put on, for the same set of children.
    setUngreyedFilters({});
}

std::string StoreItemButton::timeToConstruct() const {
    // Prefers the item remembered from construction or the last tap and falls back to the bound
    // one. Without a tile, a building or a construction time the result is an empty string.
    const ItemPtr item = m_SelectedItem ? m_SelectedItem : boundItem();
    const auto tile = item ? item->getItemTag() : nullptr;
    const auto building = tile ? managers::BuildingManager::getTag(tile->buildingID) : nullptr;
    if (!building || !building->m_ConstructionTime)
        return {};
    return managers::TimeManager::secsToString(building->m_ConstructionTime->getTotalSeconds(), 1, 0);
}

void StoreItemButton::cleanupInternal() {
    if (m_InfoButton)
        m_InfoButton->removeClickFunction();
    removeVariable(HudVariableManager::kValueInfo);
    removeClickFunction();
    // Called whether or not a cooldown had started the timer, since the button keeps no record of
    // that here.
    listenToSecondTimer(false);
    // Both targets are removed without looking at the item's id, although initVariablesInternal
    // registers one at most.
    HudServices::get().removeTutorialTarget(kTargetHabitat, nullptr);
    HudServices::get().removeTutorialTarget(kTargetBreeder, nullptr);
    ButtonElement::cleanupInternal();
}

} // namespace game::hud

/*
 * Fills a scrolling list with one button per visible entry of the bound store tab, on a grid
 * measured from the art. The constructor measures and removes the template buttons, which has to
 * come before a redraw because placeButton reads the origin, spacing and scale found there. A
 * redraw drops the old buttons, filters the tab's entries, binds a tab or item to each new button
 * under the button's name, and ends with initVariables, which hooks up taps on sub-tabs. A tap
 * stores the button in m_TargetTab and then sends an event.
 */
#include "game/hud/store/StoreItems.h"

#include "art/ArtLibrary.h"
#include "art/SymbolInstance.h"
#include "engine/app/Globals.h"
#include "engine/defs/TagListFields.h"
#include "engine/defs/loot/RewardTag.h"
#include "engine/defs/vo/StoreTabItemVO.h"
#include "engine/defs/vo/StoreTabVO.h"
#include "engine/events/ButtonMouseEvent.h"
#include "engine/tiles/TileTag.h"
#include "game/hud/HudEvent.h"
#include "game/hud/HudManager.h"
#include "game/hud/buttons/ButtonElement.h"
#include "game/player/Player.h"
#include "gpu2d/display/Stage.h"
#include "managers/events/EventManager.h"
#include "managers/store/StoreManager.h"
#include "managers/store/vo/StoreItemVO.h"
#include "rt/app/Log.h"
#include "rt/display/DisplayObject.h"
#include "rt/display/DisplayObjectContainer.h"
#include "rt/lang/ClassRegistry.h"
#include "rt/platform/NativeStage.h"

#include <cmath>
#include <string>
#include <utility>
#include <vector>

namespace game::hud {

RT_DEFINE_CLASS(StoreItems, "com.vexmoor.game.hud.store", ScrollCollection,
                [](rt::ClassBuilder<StoreItems>&) {})

namespace {

constexpr std::string_view kStoreItemsLog = "StoreItems";
constexpr std::string_view kStoreItemsTabVariable = "storeTab";
constexpr std::string_view kStoreItemsItemVariable = "storeItem";
// Below this GPU stage height an iOS device shows one row at double scale.
constexpr int32_t kSmallScreenHeight = 768;
constexpr double kSmallScreenScale = 2;
// The list's art x that asks for the parent's offset to be taken back.
constexpr double kShiftedListX = 55;
// Room left at the end of the scroll.
constexpr double kScrollEndMargin = 110;

// A global scale that is NaN counts as 1, because the value serves as factor and divisor and NaN
// would spread into the positions computed from it.
double storeGlobalScale() {
    return std::isnan(Globals::s_GlobalScale) ? 1.0 : Globals::s_GlobalScale;
}

// Without a stage the answer is false and the two-row layout is used. On iOS a stage height of 767
// counts as small, 768 does not.
bool isSmallScreen() {
    return Globals::s_DeviceType == Globals::kDeviceTypeiOS && Globals::stage &&
           Globals::stage->stageHeight() < kSmallScreenHeight;
}

// Tells the buttons a redraw creates from the art's other children, which must survive
// cleanupStoreItemChildren.
bool isStoreButton(const HudElement& element) {
    const rt::DisplayObject* display = element.getDisplay().get();
    return art::isSymbol(display, StoreItems::kItemButtonSymbol) ||
           art::isSymbol(display, StoreItems::kTabButtonSymbol);
}

} // namespace

// The display is copied into the base, not moved, because the body still reads it.
StoreItems::StoreItems(DisplayPtr display, HudElement* parent)
    : ScrollCollection(display, parent, kDirectionX, false, true) {
    // Before the walk: the templates must not become buttons of their own.
    initItemsPosition(display);
}

StoreItems::~StoreItems() = default;

// Takes the grid from the item templates: the leftmost gives the origin, and the smallest
// horizontal distance met gives the column step, with the vertical distance of that same pair as
// the row step. Templates at (100, 50) and (250, 200) give origin (100, 50) and steps of 150 by
// 150, in either order. With a single template both steps keep their initial 1000.
void StoreItems::initItemsPosition(const DisplayPtr& display) {
    auto* container = dynamic_cast<rt::DisplayObjectContainer*>(display.get());
    if (!container)
        return;
    for (int index = 0; index < container->numChildren();) {
        const std::shared_ptr<rt::DisplayObject> child = container->getChildAt(index);
        if (!child || !art::isSymbol(child.get(), kItemButtonSymbol)) {
            ++index;
            continue;
        }
        const double x = child->x();
        const double y = child->y();
        // m_RowCount is 0 until the first template has been handled, so it doubles as the "first
        // one" flag. The scale comes from that first template alone.
        if (m_RowCount == 0) {
            m_OffsetX = x;
            m_OffsetY = y;
            m_ScaleX = child->scaleX();
            m_ScaleY = child->scaleY();
        } else if (m_OffsetX > x) {
            // A template further left becomes the new origin, so the vertical step is taken from
            // it to the old origin. Both steps then lead away from the leftmost button.
            const double distance = m_OffsetX - x;
            if (m_SpaceX > distance) {
                m_SpaceX = distance;
                m_SpaceY = m_OffsetY - y;
            }
            m_OffsetX = x;
            m_OffsetY = y;
        } else {
            const double distance = x - m_OffsetX;
            if (m_SpaceX > distance) {
                m_SpaceX = distance;
                m_SpaceY = y - m_OffsetY;
            }
        }
        m_RowCount = 1;
        // The next child takes this index.
        container->removeChild(child.get());
    }
}

// An item with a tag compares its own tile count with its limit, where -1 means no limit. Any
// other item is judged by its reward, and only when it has exactly one; bundles, empty reward
// lists and a missing player count as not at the limit.
bool StoreItems::isAtLimit(const managers::vo::StoreItemVO& item) {
    if (item.getItemTag())
        return item.m_Limit != -1 && item.getTileCount() >= item.m_Limit;
    const auto rewards = item.rewards();
    if (rewards.size() != 1 || !rewards.front())
        return false;
    const engine::RewardTag& reward = *rewards.front();
    const auto& player = Player::player();
    if (!player)
        return false;
    switch (reward.m_Type) {
    case engine::RewardTag::kRewardTypeTileGroupUpgrade: {
        // Owning a higher upgrade of the group also counts: with group index 3 reached, rewards
        // for 2 and 3 are at the limit and one for 4 is not. No upgrade yet gives false.
        const auto highest = player->getHighestGroupUpgrade(reward.getId());
        return highest && highest->groupIndex >= reward.getCount();
    }
    case engine::RewardTag::kRewardTypeBuildingUpgrade:
        return player->hasBuildingUpgradeAlready(reward.m_BuildingType, reward.getBuildingUpgradeLevel(),
                                                 false);
    case engine::RewardTag::kRewardTypeInstant: {
        // The -1 stays for instant rewards that are neither of the two upgrades below, so a reward
        // value of 0 or more is then never reached.
        int32_t level = -1;
        if (reward.m_InstantFunction == engine::RewardTag::kActionInstantUpgradeGift)
            level = player->getGiftsUpgradeLevel();
        else if (reward.m_InstantFunction == engine::RewardTag::kActionInstantUpgradeSpeed &&
                 reward.m_GameVar == "fuel")
            level = player->getFuelSpeedUpgrade();
        return level >= reward.getValue();
    }
    default:
        return false;
    }
}

// Counts n from 0 over the buttons placed. Even n stays on the origin's row and odd n goes one row
// step away, so n = 5 lands floor(2.5) = 2 columns across in the second row. A small screen puts
// them in a single row instead.
void StoreItems::placeButton(rt::DisplayObject& button, int32_t n) {
    button.setScaleX(m_ScaleX);
    button.setScaleY(m_ScaleY);
    if (isSmallScreen()) {
        button.setScaleX(kSmallScreenScale);
        button.setScaleY(kSmallScreenScale);
        // Measured on the first button placed and then reused for the rest. The scale has to be
        // set before this, since the width depends on it; a button 200 wide gives a step of 206.
        if (std::isnan(m_SpaceXIphone) || m_SpaceXIphone == 0)
            m_SpaceXIphone = button.width() * kScaleWidth;
        button.setX(m_OffsetX + n * m_SpaceXIphone);
        button.setY(m_OffsetY);
        return;
    }
    button.setX(m_OffsetX + std::floor(n * 0.5) * m_SpaceX);
    button.setY(m_OffsetY + (n % 2) * m_SpaceY);
}

void StoreItems::updateDisplayInternal() {
    const auto tab = getValue(kStoreItemsTabVariable).as<managers::vo::StoreTabVO>();
    if (!tab)
        return;
    // Done after the tab check, so a redraw without a bound tab leaves the present buttons alone.
    // Skipping it would put the new buttons next to the old ones.
    cleanupStoreItemChildren();
    m_ScrollObjectRelativePosition = 0;
    m_CurrentItems = tab->m_Items;
    std::shared_ptr<rt::DisplayObject> target;
    int32_t n = 0;
    for (const auto& entry :
         engine::TagListFields::records<game::vo::StoreTabItemVO>(tab->m_Items, "m_Items", "StoreItems")) {
        if (!entry)
            continue;
        std::shared_ptr<rt::DisplayObject> button;
        if (entry->m_Type == game::vo::StoreTabItemVO::kTypeStoreTab) {
            const auto sub = managers::StoreManager::getStoreTabByID(entry->m_Id);
            if (!sub) {
                rt::Log::warning(kStoreItemsLog, "StoreItems: tab " + std::to_string(tab->id) +
                                                     " lists tab " + std::to_string(entry->m_Id) +
                                                     ", which does not exist; skipped");
                continue;
            }
            if (!sub->hasShownItems())
                continue;
            button = art::ArtLibrary::create(kTabButtonSymbol);
            if (!button)
                continue;
            addVariable(rt::Value(sub), kStoreItemsTabVariable, button->name());
        } else if (entry->m_Type == game::vo::StoreTabItemVO::kTypeStoreItem) {
            const auto item = managers::StoreManager::getItemById(entry->m_Id);
            if (!item) {
                rt::Log::warning(kStoreItemsLog, "StoreItems: tab " + std::to_string(tab->id) +
                                                     " lists item " + std::to_string(entry->m_Id) +
                                                     ", which does not exist; skipped");
                continue;
            }
            if (!item->m_Live)
                continue;
            // The conditions matter just for items that hide while locked; the others are listed
            // whether or not their conditions are met.
            if (!item->m_ShowIfLocked &&
                !managers::EventManager::checkConditionsComplete(item->getConditions()))
                continue;
            // An item hidden for its limit gets no button here, so it is marked seen rather than
            // left counting as unseen.
            if (!item->m_ShowIfAtLimit && isAtLimit(*item)) {
                managers::StoreManager::setSeenStoreItem(item->id);
                continue;
            }
            button = art::ArtLibrary::create(kItemButtonSymbol);
            if (!button)
                continue;
            // The first unlocked and unseen item in list order wins, and later ones do not replace
            // it. Sub-tabs are never scrolled to.
            if (!target && managers::StoreManager::isUnlockedAndUnseen(item->id))
                target = button;
            // The button's name is the key here, and cleanupStoreItemChildren needs the same name
            // to remove the variable again.
            addVariable(rt::Value(item), kStoreItemsItemVariable, button->name());
        } else {
            rt::Log::warning(kStoreItemsLog, "StoreItems: tab " + std::to_string(tab->id) +
                                                 " has an entry of kind " + std::to_string(entry->m_Type) +
                                                 "; skipped");
            continue;
        }
        // Reached just by entries that got a button, so n has no gaps: if the second of three
        // entries is hidden, the third is placed with n = 1.
        placeButton(*button, n);
        addScrollableObject(button);
        HudManager::checkDisplay(button, this, true);
        ++n;
    }
    if (target)
        scrollToObject(target);
    initVariables();
}

void StoreItems::initVariablesInternal() {
    // With the parent at x 20 and a global scale of 2 the list moves from 55 to 45. After such a
    // shift x no longer equals 55, so running this again on a later redraw does not shift it
    // twice.
    if (m_Display->x() == kShiftedListX) {
        const rt::DisplayObjectContainer* parent = m_Display->parent();
        if (parent)
            m_Display->setX(m_Display->x() - parent->x() / storeGlobalScale());
    }
    ScrollCollection::initVariablesInternal();
    // The first child (the art's own content) is never a sub-tab button.
    for (size_t index = m_Children.size(); index-- > 1;) {
        // The loop tests the index before lowering it: five children give 4 down to 1, and an
        // empty list ends at once.
        const auto& child = m_Children[index];
        if (!art::isSymbol(child->getDisplay().get(), kTabButtonSymbol))
            continue;
        if (const auto button = std::dynamic_pointer_cast<ButtonElement>(child))
            button->addClickFunction([this](rt::MouseEvent& event) { onStoreTabClicked(event); });
    }
}

// The button is stored before the event goes out, because the event itself carries a null value
// and listeners can find the choice in m_TargetTab. Another kind of event leaves the earlier
// button there.
void StoreItems::onStoreTabClicked(rt::MouseEvent& event) {
    if (const auto* click = dynamic_cast<const engine::ButtonMouseEvent*>(&event))
        m_TargetTab = click->targetButtonAs<HudElement>();
    HudEvent selected(std::string(kEventOnTabSelected), rt::Value::null(), false, false);
    dispatchEvent(selected);
}

// The stage width is divided by the global scale to compare it in the list's own units. A list
// 1000 wide at scale 2 on a 1200 wide stage ends at 1000 - 600 + 110 = 510; one that fits gets 0
// and has nowhere to scroll.
void StoreItems::setFinalObjects() {
    if (!m_DragObject)
        return;
    const double scale = storeGlobalScale();
    const double stageWidth = Globals::nativeStage ? Globals::nativeStage->stageWidth() : 0;
    const double width = m_DragObject->width();
    m_FinalObjectPosition.x = width * scale <= stageWidth ? 0 : width - stageWidth / scale + kScrollEndMargin;
}

void StoreItems::cleanupStoreItemChildren() {
    // Runs backwards so that erasing an entry does not move those still to be visited, and stops
    // before index 0, the art's own content.
    for (size_t index = m_Children.size(); index-- > 1;) {
        // A copy of the pointer, not a reference: it keeps the child alive after the erase below
        // until its cleanup is done.
        const std::shared_ptr<HudElement> child = m_Children[index];
        if (!isStoreButton(*child))
            continue;
        m_Children.erase(m_Children.begin() + static_cast<std::ptrdiff_t>(index));
        const auto& display = child->getDisplay();
        const bool isItem = art::isSymbol(display.get(), kItemButtonSymbol);
        removeVariable(isItem ? kStoreItemsItemVariable : kStoreItemsTabVariable, display->name());
        removeScrollableObject(display);
        child->cleanup();
    }
}

// Full teardown, unlike the redraw's cleanup: it takes the first child too and removes the
// displays from their parents.
void StoreItems::cleanupChildren() {
    while (!m_Children.empty()) {
        // Taken off the list before its cleanup runs, so m_Children never holds a child that is
        // already cleaned up.
        const std::shared_ptr<HudElement> child = std::move(m_Children.back());
        m_Children.pop_back();
        if (const auto& display = child->getDisplay()) {
            // Both names are removed without asking which kind of button this is.
            removeVariable(kStoreItemsItemVariable, display->name());
            removeVariable(kStoreItemsTabVariable, display->name());
            if (auto* parent = display->parent())
                parent->removeChild(display.get());
        }
        child->cleanup();
    }
}

} // namespace game::hud

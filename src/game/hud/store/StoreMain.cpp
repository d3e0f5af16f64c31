/*
 * Links the store's top-level tabs to the buttons in the window's art and reports which one was
 * chosen. Setting up the variables finds a button by each tab's link name, binds the tab to it and
 * collects it in m_Tabs, which onShow and the clean-up then work from. A choice ends up in
 * m_TargetTab, either by a tap, which also sends an event, or by findItemInTab, which does not.
 */
#include "game/hud/store/StoreMain.h"

#include "engine/defs/vo/StoreTabItemVO.h"
#include "engine/defs/vo/StoreTabVO.h"
#include "engine/events/ButtonMouseEvent.h"
#include "game/hud/HudEvent.h"
#include "game/hud/HudServices.h"
#include "game/hud/HudVariableManager.h"
#include "game/hud/buttons/ButtonElement.h"
#include "managers/store/StoreManager.h"
#include "managers/store/vo/StoreItemVO.h"
#include "rt/lang/ClassRegistry.h"
#include "rt/lang/Vector.h"

namespace game::hud {

RT_DEFINE_CLASS(StoreMain, "com.vexmoor.game.hud.store", HudElement, [](rt::ClassBuilder<StoreMain>&) {})

namespace {

constexpr std::string_view kStoreTabVariable = "storeTab";

// Null when the tab has no link name, when no child has that name, or when the child is not a
// button; callers skip the tab in these cases.
std::shared_ptr<ButtonElement> storeMainButtonOf(const HudElement& main, const managers::vo::StoreTabVO& tab) {
    return tab.m_UiLink.empty() ? nullptr : std::dynamic_pointer_cast<ButtonElement>(main.getChildElementByName(tab.m_UiLink));
}

// Looks at the tab's direct entries and does not descend into sub-tabs. A list that is not a
// vector counts as empty.
bool storeMainTabLists(const managers::vo::StoreTabVO& tab, int32_t itemId) {
    const auto entries = tab.m_Items.as<rt::VectorObject>();
    if (!entries)
        return false;
    for (const rt::Value& value : entries->items()) {
        const auto entry = value.as<game::vo::StoreTabItemVO>();
        if (entry && entry->m_Id == itemId)
            return true;
    }
    return false;
}

} // namespace

StoreMain::StoreMain(DisplayPtr display, HudElement* parent) : HudElement(std::move(display), parent) {}

StoreMain::~StoreMain() = default;

void StoreMain::initVariablesInternal() {
    for (const auto& tab : managers::StoreManager::tabs()) {
        if (!tab)
            continue;
        const auto button = storeMainButtonOf(*this, *tab);
        if (!button)
            continue;
        // Filed under the link name, which is also the child's name; onShow reads the tab back
        // through the button, and cleanupInternal removes it by the same key.
        addVariable(rt::Value(tab), kStoreTabVariable, tab->m_UiLink);
        button->addClickFunction([this](rt::MouseEvent& event) { onTabClick(event); });
        m_Tabs.push_back(button);
    }
    HudElement::initVariablesInternal();
}

// Left empty because the buttons are bound once in initVariablesInternal and a redraw has nothing
// to rebuild.
void StoreMain::updateDisplayInternal() {}

// The target is set before the event is sent, since the event carries no value and a listener has
// to read m_TargetTab.
void StoreMain::onTabClick(rt::MouseEvent& event) {
    if (const auto* click = dynamic_cast<const engine::ButtonMouseEvent*>(&event))
        m_TargetTab = click->targetButtonAs<HudElement>();
    HudEvent selected(std::string(kEventOnTabSelected), rt::Value::null(), false, false);
    dispatchEvent(selected);
}

void StoreMain::findItemInTab(const managers::vo::StoreItemVO& item) {
    for (const auto& tab : managers::StoreManager::tabs()) {
        if (!tab)
            continue;
        const auto button = storeMainButtonOf(*this, *tab);
        if (!button || !storeMainTabLists(*tab, item.id))
            continue;
        // Tabs are tried in the manager's order and the first match ends the search. No event
        // follows, so the caller reads m_TargetTab itself.
        m_TargetTab = button;
        return;
    }
}

// Depends on initVariablesInternal having run: before that m_Tabs is empty and no tutorial target
// is added.
void StoreMain::onShow() {
    for (const auto& button : m_Tabs) {
        const auto tab = button->getValue(kStoreTabVariable).as<managers::vo::StoreTabVO>();
        if (tab && tab->m_UiLink == managers::StoreManager::kTabBuildings)
            HudServices::get().addTutorialTarget(kTargetBuildingTab, button->getDisplay());
    }
}

void StoreMain::onHide() {
    HudServices::get().removeTutorialTarget(kTargetBuildingTab, nullptr);
}

void StoreMain::cleanupInternal() {
    // Goes by the manager's tabs, not by m_Tabs, so a linked tab that had no button is covered
    // too.
    for (const auto& tab : managers::StoreManager::tabs()) {
        if (tab && !tab->m_UiLink.empty())
            removeVariable(kStoreTabVariable, tab->m_UiLink);
    }
    while (!m_Tabs.empty()) {
        // The click handler captures this window, so it is taken off before the button is let go.
        if (const auto button = std::dynamic_pointer_cast<ButtonElement>(m_Tabs.back()))
            button->removeClickFunction();
        m_Tabs.pop_back();
    }
    // Repeated from onHide, so the target is also gone when the window is cleaned up while still
    // showing.
    HudServices::get().removeTutorialTarget(kTargetBuildingTab, nullptr);
    HudElement::cleanupInternal();
}

} // namespace game::hud

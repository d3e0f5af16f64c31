/*
 * Runs the store window from one list, m_TabTrail: the tab and back handlers change the list and
 * then call updateWindow, which derives from it the visible child window, the back button and the
 * "storeTab" variable. constructed fills the list from the argument before the first updateWindow.
 * Tab choices arrive as events from the two child windows, and the chosen button is then read from
 * their m_TargetTab. cleanupInternal takes back the listeners and the variables, one of which
 * holds the dialog itself.
 */
#include "game/hud/store/StoreDialog.h"

#include "engine/app/LocalizationManager.h"
#include "engine/defs/vo/StoreTabVO.h"
#include "game/hud/buttons/ButtonElement.h"
#include "game/hud/store/StoreItems.h"
#include "game/hud/store/StoreMain.h"
#include "managers/store/StoreManager.h"
#include "managers/store/vo/StoreItemVO.h"
#include "rt/display/DisplayObject.h"
#include "rt/display/DisplayObjectContainer.h"
#include "rt/events/Event.h"
#include "rt/events/MouseEvent.h"
#include "rt/lang/ClassRegistry.h"

#include <utility>

namespace game::hud::dialog {

RT_DEFINE_CLASS(StoreDialog, "com.vexmoor.game.hud.store", Dialog, [](rt::ClassBuilder<StoreDialog>& c) {
    // The title field "storeMain$getStoreTabName".
    c.reader("getStoreTabName", &StoreDialog::getStoreTabName);
})

namespace {

// Bound to this dialog, not to its StoreMain child, so that a title field can reach
// getStoreTabName through it.
constexpr std::string_view kStoreDialogMainVariable = "storeMain";
// Serves two ends: read from a tab button it yields that button's tab, and on the dialog it holds
// the tab on top of the trail.
constexpr std::string_view kStoreDialogTabVariable = "storeTab";
constexpr std::string_view kBackButtonSymbol = "BackButtonMC";
constexpr std::string_view kTokenBarSymbol = "tokenBarWithOutButtonMC";
constexpr std::string_view kLunarBarSymbol = "coinBarWithOutButtonMC";
constexpr std::string_view kStarGemBarSymbol = "stargemBarWithOutButtonMC";

void storeDialogSetVisible(const std::shared_ptr<HudElement>& element, bool visible) {
    if (element && element->getDisplay())
        element->getDisplay()->setVisible(visible);
}

} // namespace

StoreDialog::StoreDialog(rt::Value argument)
    : Dialog(createArt("StoreDialogMC"), nullptr), m_Argument(std::move(argument)) {}

StoreDialog::~StoreDialog() = default;

// Buttons and windows are looked up before updateWindow, which works on them. For an item
// argument, initWindows has StoreMain look for the listing tab, and the last branch here moves
// that tab into the trail.
void StoreDialog::constructed() {
    Dialog::constructed();
    managers::StoreManager::addEventListener(kEventPriceChanged,
                                             rt::bind(this, &StoreDialog::onPricesChanged));
    m_Listening = true;
    const ItemPtr item = m_Argument.as<managers::vo::StoreItemVO>();
    initButtons(item);
    initWindows(item);
    setBarVisible(kTokenBarSymbol, false);
    if (const TabPtr tab = m_Argument.as<managers::vo::StoreTabVO>()) {
        // Opened at tab A, the trail is [A] and the limit 1: 1 > 1 is false, so the back button
        // stays hidden. Choosing B gives 2 > 1 and shows it until B is popped again.
        m_BackButtonLength = 1;
        m_TabTrail.push_back(tab);
        // The challenge store swaps the two currency bars for the token bar. This is decided once
        // at opening; later tab changes leave the bars as they are.
        if (tab->id == managers::StoreManager::challengeStoreId()) {
            setBarVisible(kLunarBarSymbol, false);
            setBarVisible(kStarGemBarSymbol, false);
            setBarVisible(kTokenBarSymbol, true);
        }
    } else if (m_StoreMain && m_StoreMain->m_TargetTab) {
        pushTabOf(m_StoreMain->m_TargetTab);
    }
    updateWindow();
}

void StoreDialog::initVariablesInternal() {
    addVariable(rt::Value(shared_from_this()), kStoreDialogMainVariable);
    Dialog::initVariablesInternal();
}

void StoreDialog::initButtons(const ItemPtr& item) {
    m_BackButton = findButton(kBackButtonSymbol);
    if (!m_BackButton)
        return;
    if (!item) {
        m_BackButton->addClickFunction([this](rt::MouseEvent& event) { onBackClick(event); });
        return;
    }
    // Opened at an item: no way back past it, so no back button at all.
    const auto& display = m_BackButton->getDisplay();
    if (auto* parent = display->parent())
        parent->removeChild(display.get());
    // From here on the null pointer tells updateWindow, onAndroidBackButton and cleanupInternal
    // that there is no button to handle.
    m_BackButton = nullptr;
}

void StoreDialog::initWindows(const ItemPtr& item) {
    m_StoreMain = getChildElement<StoreMain>();
    if (m_StoreMain) {
        if (item)
            m_StoreMain->findItemInTab(*item);
        m_StoreMain->addEventListener(StoreMain::kEventOnTabSelected,
                                      rt::bind(this, &StoreDialog::onMainClick));
    }
    m_StoreItems = getChildElement<StoreItems>();
    if (m_StoreItems)
        m_StoreItems->addEventListener(StoreItems::kEventOnTabSelected,
                                       rt::bind(this, &StoreDialog::onItemsClick));
}

void StoreDialog::setBarVisible(std::string_view symbol, bool visible) const {
    storeDialogSetVisible(getChildElementByDisplayType(symbol), visible);
}

// Keeps null out of the trail, since getStoreTabName reads the last entry without a test. A button
// that carries no tab leaves the trail unchanged, and a tab already on top is pushed again.
void StoreDialog::pushTabOf(const std::shared_ptr<HudElement>& button) {
    if (!button)
        return;
    if (const TabPtr tab = button->getValue(kStoreDialogTabVariable).as<managers::vo::StoreTabVO>())
        m_TabTrail.push_back(tab);
}

void StoreDialog::updateWindow() {
    if (!m_TabTrail.empty()) {
        if (m_BackButton)
            m_BackButton->getDisplay()->setVisible(m_TabTrail.size() >
                                                   static_cast<size_t>(m_BackButtonLength));
        if (m_StoreMain) {
            storeDialogSetVisible(m_StoreMain, false);
            m_StoreMain->onHide();
        }
        storeDialogSetVisible(m_StoreItems, true);
        // Set before the updateDisplay below, so that the redraw already finds the new tab.
        addVariable(rt::Value(m_TabTrail.back()), kStoreDialogTabVariable);
    } else {
        if (m_BackButton)
            m_BackButton->getDisplay()->setVisible(false);
        if (m_StoreMain) {
            storeDialogSetVisible(m_StoreMain, true);
            m_StoreMain->onShow();
        }
        storeDialogSetVisible(m_StoreItems, false);
        removeVariable(kStoreDialogTabVariable);
    }
    updateDisplay();
}

void StoreDialog::onMainClick(rt::Event&) {
    if (m_StoreMain)
        pushTabOf(m_StoreMain->m_TargetTab);
    updateWindow();
}

void StoreDialog::onItemsClick(rt::Event&) {
    if (m_StoreItems)
        pushTabOf(m_StoreItems->m_TargetTab);
    updateWindow();
}

void StoreDialog::onBackClick(rt::MouseEvent&) {
    // m_BackButtonLength is not tested here; hiding the button is what enforces that limit. The
    // empty test matters because pop_back on an empty vector is undefined.
    if (!m_TabTrail.empty())
        m_TabTrail.pop_back();
    updateWindow();
}

void StoreDialog::updateWindowWithItem(const rt::Value& value) {
    const ItemPtr item = value.as<managers::vo::StoreItemVO>();
    if (item && m_StoreMain) {
        m_StoreMain->findItemInTab(*item);
        // No main-window tab lists it: the last target button's tab goes on
        // top all the same (the button tapped last, or found for an earlier item).
        pushTabOf(m_StoreMain->m_TargetTab);
    }
    updateWindow();
}

void StoreDialog::onPricesChanged(rt::Event&) {
    // Prices do not affect the trail, so a redraw is enough and no window is switched.
    updateDisplay();
}

std::string StoreDialog::getStoreTabName() const {
    if (!m_TabTrail.empty())
        return managers::LocalizationManager::msg(m_TabTrail.back()->name);
    return managers::LocalizationManager::msg(kStoreTitleText);
}

void StoreDialog::onAndroidBackButton() {
    // The key acts as the on-screen button only while that button is visible. Otherwise, at the
    // main window or at the opening tab, the base dialog handles it.
    if (m_BackButton && m_BackButton->getDisplay()->visible()) {
        withBackKeyEvent([this](rt::MouseEvent& event) { onBackClick(event); });
        return;
    }
    Dialog::onAndroidBackButton();
}

void StoreDialog::cleanupInternal() {
    if (m_BackButton)
        m_BackButton->removeClickFunction();
    // The binding is built anew from the same object and method as in initWindows, so it has to
    // name the same pair to match that registration.
    if (m_StoreMain)
        m_StoreMain->removeEventListener(StoreMain::kEventOnTabSelected,
                                         rt::bind(this, &StoreDialog::onMainClick));
    if (m_StoreItems)
        m_StoreItems->removeEventListener(StoreItems::kEventOnTabSelected,
                                          rt::bind(this, &StoreDialog::onItemsClick));
    if (m_Listening) {
        managers::StoreManager::removeEventListener(kEventPriceChanged,
                                                    rt::bind(this, &StoreDialog::onPricesChanged));
        // Cleared so that a second cleanup does not try to remove the listener again.
        m_Listening = false;
    }
    // The dialog binds itself: without this the table would keep it alive.
    removeVariable(kStoreDialogTabVariable);
    removeVariable(kStoreDialogMainVariable);
    Dialog::cleanupInternal();
}

} // namespace game::hud::dialog

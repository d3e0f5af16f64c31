/*
 * Runs the alliance window by switching the visibility of four panels and deriving the tabs from
 * it. A click or an arriving alliance first changes which panel is visible, then updateDisplay()
 * recomputes which tabs show and glow. m_ViewAllianceId holds the id of a requested alliance until
 * that alliance arrives, and viewAlliance() uses it to turn others away. Replies that come later
 * hold only a weak handle on m_Life, which cleanup drops.
 */
#include "game/hud/alliance/AllianceDialog.h"

#include "game/hud/HudCreationManager.h"
#include "game/hud/alliance/AllianceListPanels.h"
#include "game/hud/alliance/CreateAlliancePanel.h"
#include "game/hud/alliance/MyAlliancePanel.h"
#include "game/hud/buttons/ButtonElement.h"
#include "game/hud/dialog/ConfirmationDialog.h"
#include "managers/alliance/AllianceManager.h"
#include "managers/alliance/AllianceVO.h"
#include "rt/display/DisplayObject.h"
#include "rt/events/MouseEvent.h"
#include "rt/lang/Object.h"

#include <utility>

namespace game::hud::dialog {

RT_DEFINE_CLASS(AllianceDialog, "com.vexmoor.game.hud.dialog", Dialog, [](rt::ClassBuilder<AllianceDialog>&) {})

using managers::AllianceManager;

// m_Life has to exist before the request is made, since the reply's callback takes its weak handle
// from it.
AllianceDialog::AllianceDialog(int32_t viewAllianceId)
    : Dialog(createArt(kArtSymbol), nullptr), m_Life(std::make_shared<AllianceDialog*>(this)) {
    // Before the art is walked: the named alliance's request leaves before any panel exists.
    viewAllianceById(viewAllianceId);
}

AllianceDialog::~AllianceDialog() = default;

void AllianceDialog::setDialogFlags() {
    // Assigns the whole set, so flags held before are replaced and not added to.
    m_DialogFlag = kDialogFlagAlwaysInBack | kDialogFlagNeverHide | kDialogFlagFullScreenDialog;
}

void AllianceDialog::viewAllianceById(int32_t allianceId) {
    // Asking again for the awaited alliance sends no second request. Once it has been shown the id
    // is back at -1, so the same alliance can be requested anew.
    if (allianceId == m_ViewAllianceId)
        return;
    // Stored before the request, so that a reply is compared with the newest id. If 7 is requested
    // and then 9, the reply for 7 fails the test in viewAlliance() and the window goes on waiting
    // for 9.
    m_ViewAllianceId = allianceId;
    if (allianceId == -1)
        return;
    const std::weak_ptr<AllianceDialog*> life = m_Life;
    AllianceManager::getAlliance(allianceId, true, [life](const AlliancePtr& alliance) {
        // The lock keeps only the small holder of the pointer alive, not the window.
        const auto window = life.lock();
        if (!window || (*window)->isCleanedUp())
            return;
        (*window)->viewAlliance(alliance);
        (*window)->updateDisplay();
    });
}

// While 7 is awaited the answer is 7, even if the panel still shows 3. With nothing awaited, a
// hidden panel counts as showing none and gives -1.
int32_t AllianceDialog::viewedAllianceId() const {
    if (m_ViewAllianceId != -1)
        return m_ViewAllianceId;
    const AlliancePtr shown = m_MyAlliancePanel && m_MyAlliancePanel->visible() ? m_MyAlliancePanel->alliance() : nullptr;
    return shown ? shown->id : -1;
}

void AllianceDialog::viewAlliance(const AlliancePtr& alliance) {
    if (m_ViewAllianceId != -1) {
        // Another alliance is awaited; an alliance not known yet (null) is no answer either.
        if (!alliance || alliance->id != m_ViewAllianceId)
            return;
    }
    // Ends the wait, so from here on any alliance handed in is accepted until the next request.
    m_ViewAllianceId = -1;
    if (m_MyAlliancePanel)
        m_MyAlliancePanel->setAlliance(alliance);
    showOnly(m_MyAlliancePanel.get());
}

// Passing null hides all four, because a panel that exists never equals null. Tabs are not touched
// here; callers follow with updateDisplay() where the tabs must change.
void AllianceDialog::showOnly(const HudElement* panel) {
    if (m_MyAlliancePanel)
        m_MyAlliancePanel->setVisible(panel == m_MyAlliancePanel.get());
    if (m_CreateAlliancePanel)
        m_CreateAlliancePanel->setVisible(panel == m_CreateAlliancePanel.get());
    if (m_JoinAlliancePanel)
        m_JoinAlliancePanel->setVisible(panel == m_JoinAlliancePanel.get());
    if (m_SearchAlliancesPanel)
        m_SearchAlliancesPanel->setVisible(panel == m_SearchAlliancesPanel.get());
}

void AllianceDialog::initVariablesInternal() {
    initButtons();
    initPanels();
    Dialog::initVariablesInternal();
}

void AllianceDialog::initButtons() {
    // Returns null when the art lacks the button, which the redraw and the cleanup both allow for.
    // The click function captures the bare window pointer, so cleanupInternal() has to remove it.
    const auto tab = [this](const char* symbol, void (AllianceDialog::*handler)(rt::MouseEvent&)) {
        auto button = findButton(symbol);
        if (!button)
            return button;
        button->setScaleWithClick(false);
        button->addClickFunction([this, handler](rt::MouseEvent& event) { (this->*handler)(event); });
        // The first redraw decides.
        button->getDisplay()->setVisible(false);
        return button;
    };
    m_MyAllianceButton = tab("MyAllianceButtonMC", &AllianceDialog::onMyAllianceButtonClick);
    m_JoinButton = tab("JoinAllianceButtonMC", &AllianceDialog::onJoinButtonClick);
    m_CreateButton = tab("CreateAllianceButtonMC", &AllianceDialog::onCreateButtonClick);
    m_SearchButton = tab("SearchAllianceButtonMC", &AllianceDialog::onSearchButtonClick);
}

// The panels are looked up first because showOnly() and viewAlliance() skip those still null.
void AllianceDialog::initPanels() {
    m_MyAlliancePanel = getChildElementByType<MyAlliancePanel>();
    m_JoinAlliancePanel = getChildElementByType<JoinAlliancePanel>();
    m_CreateAlliancePanel = getChildElementByType<CreateAlliancePanel>();
    m_SearchAlliancesPanel = getChildElementByType<SearchAlliancesPanel>();
    const bool inAlliance = AllianceManager::isInAlliance();
    // A member starts with every panel hidden. If his own alliance is known and no other is
    // awaited, viewAlliance() then shows it; if another is awaited, his own is turned away and the
    // panels stay hidden until the reply.
    showOnly(inAlliance ? nullptr : m_JoinAlliancePanel.get());
    if (inAlliance) {
        if (const AlliancePtr own = AllianceManager::playerAlliance())
            viewAlliance(own);
    }
}

void AllianceDialog::onMyAllianceButtonClick(rt::MouseEvent&) {
    // Goes through the same test as a reply, so while a different alliance is awaited the click
    // leaves the panels as they are.
    viewAlliance(AllianceManager::playerAlliance());
    updateDisplay();
}

void AllianceDialog::onJoinButtonClick(rt::MouseEvent&) {
    showOnly(m_JoinAlliancePanel.get());
    updateDisplay();
}

void AllianceDialog::onSearchButtonClick(rt::MouseEvent&) {
    showOnly(m_SearchAlliancesPanel.get());
    updateDisplay();
}

void AllianceDialog::onCreateButtonClick(rt::MouseEvent&) {
    // A player who can start an alliance goes straight to the form. Otherwise the lunar dialog
    // opens, and the form follows only if its answer reaches continueCreateAlliance() as
    // kReturnTypeTrue.
    if (AllianceManager::canStartAlliance()) {
        editAlliance();
        updateDisplay();
        return;
    }
    const int32_t cost = AllianceManager::allianceStartCostLunar();
    auto options = rt::Object::create();
    options->set("lunarAmount", rt::Value(cost));
    options->set("totalCost", rt::Value(cost));
    options->set("info", rt::Value("alliance_cannot_afford_alliance"));
    // The funds dialog may answer after this window is gone, so its callback holds the weak handle
    // instead of the window pointer.
    const std::weak_ptr<AllianceDialog*> life = m_Life;
    HudCreationManager::insufficientFundsLunarDialog(
        [life](const std::vector<rt::Value>& arguments) {
            const auto window = life.lock();
            if (window && !(*window)->isCleanedUp() && !arguments.empty())
                (*window)->continueCreateAlliance(arguments[0].toInt32());
        },
        rt::Value(options));
}

void AllianceDialog::continueCreateAlliance(int32_t result) {
    if (result != ConfirmationDialog::kReturnTypeTrue)
        return;
    editAlliance();
    updateDisplay();
}

void AllianceDialog::editAlliance() {
    if (m_MyAlliancePanel)
        m_MyAlliancePanel->setVisible(false);
    if (m_CreateAlliancePanel) {
        // The form gets its alliance before it is shown and redrawn, so the redraw works on the
        // current one.
        m_CreateAlliancePanel->setAlliance(AllianceManager::playerAlliance());
        m_CreateAlliancePanel->setVisible(true);
        m_CreateAlliancePanel->updateDisplay();
    }
    if (m_JoinAlliancePanel)
        m_JoinAlliancePanel->setVisible(false);
    if (m_SearchAlliancesPanel)
        m_SearchAlliancesPanel->setVisible(false);
}

// Members see the own-alliance and search tabs; other players see join, create and search. The
// glow follows panel visibility, so no selected tab is stored that could disagree with the panels.
void AllianceDialog::updateDisplayInternal() {
    const bool inAlliance = AllianceManager::isInAlliance();
    const auto tab = [](const std::shared_ptr<ButtonElement>& button, bool shown, bool glows) {
        if (!button)
            return;
        button->getDisplay()->setVisible(shown);
        button->setHighlit(glows);
    };
    tab(m_MyAllianceButton, inAlliance, m_MyAlliancePanel && m_MyAlliancePanel->visible());
    tab(m_JoinButton, !inAlliance, m_JoinAlliancePanel && m_JoinAlliancePanel->visible());
    tab(m_CreateButton, !inAlliance, m_CreateAlliancePanel && m_CreateAlliancePanel->visible());
    tab(m_SearchButton, true, m_SearchAlliancesPanel && m_SearchAlliancesPanel->visible());
    Dialog::updateDisplayInternal();
}

void AllianceDialog::cleanupInternal() {
    for (const auto& button : {m_MyAllianceButton, m_JoinButton, m_CreateButton, m_SearchButton}) {
        if (button)
            button->removeClickFunction();
    }
    // From here on lock() fails in callbacks still pending, so a late reply or dialog answer does
    // nothing.
    m_Life.reset();
    Dialog::cleanupInternal();
}

} // namespace game::hud::dialog

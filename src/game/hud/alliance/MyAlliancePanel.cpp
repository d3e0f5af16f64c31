/*
 * Shows one alliance with its member list and lets the player join, leave or edit it. The alliance
 * lives in a bound variable, not a field: setAlliance binds it, and the display update and the
 * clicks read it back through alliance(). Missing members are requested once and the reply
 * re-enters setAlliance. Joining runs through an optional name dialog and a message dialog before
 * the request is sent. Dialog and server answers hold the panel weakly, since it may be cleaned up
 * before they arrive.
 */
#include "game/hud/alliance/MyAlliancePanel.h"

#include "engine/app/Globals.h"
#include "engine/app/LocalizationManager.h"
#include "engine/events/ButtonMouseEvent.h"
#include "game/hud/AllianceBinding.h"
#include "game/hud/HudCreationManager.h"
#include "game/hud/HudVariableManager.h"
#include "game/hud/alliance/AllianceDialog.h"
#include "game/hud/alliance/AllianceMemberScrollCollection.h"
#include "game/hud/alliance/CreateJoinMessageDialog.h"
#include "game/hud/buttons/ButtonElement.h"
#include "game/hud/dialog/ConfirmationDialog.h"
#include "game/hud/dialog/Dialog.h"
#include "game/player/Player.h"
#include "managers/alliance/AllianceManager.h"
#include "managers/alliance/AllianceVO.h"
#include "rt/display/DisplayObject.h"
#include "rt/events/MouseEvent.h"
#include "rt/lang/Object.h"
#include "rt/platform/NativeStage.h"

#include <utility>

namespace game::hud {

RT_DEFINE_CLASS(MyAlliancePanel, "com.vexmoor.game.hud.dialog", HudElement,
                [](rt::ClassBuilder<MyAlliancePanel>&) {})

using managers::AllianceManager;

namespace {

// Characters (code points), not bytes: a one-letter name in any script counts as one.
size_t myAllianceNameLength(std::string_view text) {
    size_t count = 0;
    for (const char byte : text) {
        // In UTF-8 the bytes after a character's first have the top bits 10, so they are skipped.
        // "é" is 0xC3 0xA9: the first masks to 0xC0 and counts, the second masks to 0x80 and does
        // not, giving 1.
        if ((static_cast<unsigned char>(byte) & 0xC0) != 0x80)
            ++count;
    }
    return count;
}

// Joins the alliance with the message the player wrote, closing the window first.
void myAllianceSendJoin(const std::weak_ptr<HudElement>& panel, const MyAlliancePanel::AlliancePtr& alliance,
                        const std::vector<rt::Value>& arguments) {
    // An answer without arguments reads as 0, which counts as declined.
    const int32_t result = arguments.empty() ? 0 : arguments[0].toInt32();
    const std::string message = arguments.size() > 1 ? arguments[1].toString() : std::string();
    // A live panel takes the request itself, because it also has to close its window.
    if (const auto shown = std::dynamic_pointer_cast<MyAlliancePanel>(panel.lock()); shown && !shown->isCleanedUp()) {
        shown->sendJoinRequest(alliance, result, message);
        return;
    }
    // The window went meanwhile: the answer is still the player's.
    if (result == dialog::ConfirmationDialog::kReturnTypeTrue && alliance)
        AllianceManager::joinAllianceRequest(
            *alliance, message == managers::LocalizationManager::msg(dialog::CreateJoinMessageDialog::kPlaceholderKey)
                           ? std::string()
                           : message);
}

} // namespace

MyAlliancePanel::MyAlliancePanel(DisplayPtr display, HudElement* parent) : HudElement(std::move(display), parent) {}

MyAlliancePanel::~MyAlliancePanel() = default;

void MyAlliancePanel::constructed() {
    // initButtons walks m_Children, so it comes after the base set-up.
    HudElement::constructed();
    initButtons();
}

void MyAlliancePanel::initButtons() {
    for (const auto& child : m_Children) {
        auto button = std::dynamic_pointer_cast<ButtonElement>(child);
        if (!button)
            continue;
        // Buttons are told apart by the class name of their art. A button whose class is not in
        // the table gets no click function here and cannot be found through button().
        const std::string type = button->getDisplay()->qualifiedClassName();
        for (const std::string_view known : s_ButtonDisplayTypes) {
            if (type != known)
                continue;
            button->addClickFunction([this](rt::MouseEvent& event) { onButtonClick(event); });
            m_Buttons.push_back(button);
            break;
        }
    }
}

std::shared_ptr<ButtonElement> MyAlliancePanel::button(std::string_view displayType) const {
    for (const auto& button : m_Buttons) {
        if (button->getDisplay()->qualifiedClassName() == displayType)
            return button;
    }
    return nullptr;
}

std::shared_ptr<AllianceMemberScrollCollection> MyAlliancePanel::memberList() const {
    return getChildElementByType<AllianceMemberScrollCollection>();
}

MyAlliancePanel::AlliancePtr MyAlliancePanel::alliance() const {
    return AllianceBinding::alliance(getValue(HudVariableManager::kValueAlliance));
}

bool MyAlliancePanel::visible() const {
    return m_Display->visible();
}

void MyAlliancePanel::setVisible(bool visible) {
    if (visible == m_Display->visible())
        return;
    m_Display->setVisible(visible);
    // A hidden panel keeps no keyboard and its list takes no drags.
    if (!visible && Globals::nativeStage)
        Globals::nativeStage->setFocus(nullptr);
    if (const auto list = memberList())
        visible ? list->enable() : list->disable();
}

// Without an alliance or a member list with a display the call changes nothing, and the alliance
// bound before stays.
void MyAlliancePanel::setAlliance(const AlliancePtr& alliance) {
    const auto list = memberList();
    if (!alliance || !list || !list->getDisplay())
        return;
    // Must precede updateDisplay, which reads the alliance back from this variable to set the
    // buttons.
    addVariable(AllianceBinding::of(alliance), HudVariableManager::kValueAlliance);
    updateDisplay();
    // Null members mean the record came without its list. The list stays hidden until a record
    // with members arrives.
    if (alliance->members) {
        list->rebuildCollection();
        list->getDisplay()->setVisible(true);
        return;
    }
    list->getDisplay()->setVisible(false);
    // Once per alliance: a reply that still brings no members must not ask again and again.
    if (m_MembersAskedFor == alliance->id)
        return;
    // Stored before the request, because the reply calls setAlliance again. If alliance 7 comes
    // back without members, the check above sees 7 and stops. Only the last id is kept, so showing
    // 9 in between lets 7 be asked for again.
    m_MembersAskedFor = alliance->id;
    const std::weak_ptr<HudElement> self = sharedAs<HudElement>();
    AllianceManager::getAlliance(alliance->id, true, [self](const AlliancePtr& record) {
        const auto panel = std::dynamic_pointer_cast<MyAlliancePanel>(self.lock());
        if (panel && !panel->isCleanedUp())
            panel->setAlliance(record);
    });
}

void MyAlliancePanel::updateDisplayInternal() {
    const AlliancePtr shown = alliance();
    if (shown) {
        const bool inAlliance = AllianceManager::isInAlliance();
        const AlliancePtr own = AllianceManager::playerAlliance();
        // Both ids must be known to match. While the player is in an alliance whose record is not
        // there yet, Join, Leave and Edit are all hidden.
        const bool isMine = inAlliance && own && shown->id == own->id;
        if (const auto join = button("JoinButtonMC")) {
            join->getDisplay()->setVisible(!inAlliance);
            const auto& player = Player::player();
            // The minimum itself is enough: with 500 required, 499 medals disable the button and
            // 500 do not. Without a player object the medals are not checked, only whether the
            // alliance is full.
            const bool tooFewMedals = player && player->getMedals() < shown->minMedalCount();
            join->setEnabled(!tooFewMedals && !shown->isFull());
        }
        if (const auto leave = button("LeaveButtonMC"))
            leave->getDisplay()->setVisible(isMine);
        if (const auto edit = button("EditButtonMC"))
            edit->getDisplay()->setVisible(isMine && AllianceManager::canEditAlliance());
    }
    // The base update runs even when no alliance is bound.
    HudElement::updateDisplayInternal();
}

void MyAlliancePanel::onButtonClick(rt::MouseEvent& event) {
    auto* buttonEvent = dynamic_cast<engine::ButtonMouseEvent*>(&event);
    const auto clicked = buttonEvent ? buttonEvent->targetButtonAs<HudElement>() : nullptr;
    if (!clicked)
        return;
    // Taken once at the click and carried through the dialogs, so the request goes to the alliance
    // the player tapped on even if the panel shows another one by then.
    const AlliancePtr shown = alliance();
    const std::string type = clicked->getDisplay()->qualifiedClassName();
    if (type == "JoinButtonMC") {
        if (!shown)
            return;
        // A name needs at least two characters: "A" leads to the name dialog, "Al" goes straight
        // to the message.
        if (myAllianceNameLength(Globals::playerName) > 1) {
            confirmSendJoinRequest(shown);
            return;
        }
        // A player without a name chooses one first; the join goes on from that dialog.
        const std::weak_ptr<HudElement> self = sharedAs<HudElement>();
        HudCreationManager::setPlayerNameDialog([self, shown] {
            const auto panel = std::dynamic_pointer_cast<MyAlliancePanel>(self.lock());
            if (panel && !panel->isCleanedUp())
                panel->confirmSendJoinRequest(shown);
        });
    } else if (type == "EditButtonMC") {
        // The panel does not edit by itself; the alliance window around it switches to editing.
        if (auto* window = getParentByType<dialog::AllianceDialog>())
            window->editAlliance();
    } else if (type == "LeaveButtonMC") {
        auto options = rt::Object::create();
        options->set("title", rt::Value(managers::LocalizationManager::msg("leave_alliance_title")));
        options->set("info", rt::Value(managers::LocalizationManager::msg("leave_alliance_desc")));
        const std::weak_ptr<HudElement> self = sharedAs<HudElement>();
        HudCreationManager::confirmationDialogSimple(
            [self](const std::vector<rt::Value>& arguments) {
                // Leaving needs a live panel, unlike joining: if the panel is gone by the time of
                // the answer, nothing is sent.
                const auto panel = std::dynamic_pointer_cast<MyAlliancePanel>(self.lock());
                if (panel && !panel->isCleanedUp() && !arguments.empty())
                    panel->onConfirmLeaveAlliance(arguments[0].toInt32());
            },
            rt::Value(options));
    }
}

void MyAlliancePanel::confirmSendJoinRequest(const AlliancePtr& alliance) {
    const std::weak_ptr<HudElement> self = sharedAs<HudElement>();
    // The alliance is held strongly and the panel weakly, so an accepted request can still be sent
    // after the panel has gone.
    HudCreationManager::createJoinMessage([self, alliance](const std::vector<rt::Value>& arguments) {
        myAllianceSendJoin(self, alliance, arguments);
    });
}

void MyAlliancePanel::sendJoinRequest(const AlliancePtr& alliance, int32_t result, const std::string& message) {
    if (result != dialog::ConfirmationDialog::kReturnTypeTrue || !alliance)
        return;
    // The window's close lets go of this panel.
    const auto keep = shared_from_this();
    if (auto* window = getParentByType<dialog::Dialog>())
        window->close();
    // The message dialog hands over its placeholder when nothing was typed. Comparing with the
    // same localized text turns that into an empty message, so the prompt is not sent as the
    // player's words.
    const bool untouched =
        message == managers::LocalizationManager::msg(dialog::CreateJoinMessageDialog::kPlaceholderKey);
    AllianceManager::joinAllianceRequest(*alliance, untouched ? std::string() : message);
}

void MyAlliancePanel::onConfirmLeaveAlliance(int32_t result) {
    if (result != dialog::ConfirmationDialog::kReturnTypeTrue)
        return;
    // Keeps the panel alive to the end of the method, as closing the window may drop the last
    // other reference to it.
    const auto keep = shared_from_this();
    AllianceManager::leaveAlliance();
    if (auto* window = getParentByType<dialog::AllianceDialog>())
        window->close();
}

void MyAlliancePanel::cleanupInternal() {
    // The click functions capture this panel, so they are taken off while m_Buttons still lists
    // their buttons.
    for (const auto& button : m_Buttons)
        button->removeClickFunction();
    m_Buttons.clear();
    removeVariable(HudVariableManager::kValueAlliance);
    HudElement::cleanupInternal();
}

} // namespace game::hud

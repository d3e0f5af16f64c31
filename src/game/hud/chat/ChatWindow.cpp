/*
 * Drives the sliding chat: it looks up the window's parts in the art, moves the display in and
 * out, switches between two pages and pages the global rooms. extend and retract only set the
 * direction and start the frame listener; onEnterFrame then moves the display and, on arrival,
 * enables a page or takes the display off its parent. Clicks change the active page, the room or
 * the first room shown, and updateDisplayInternal derives the buttons' look from that state. A
 * room change holds the static keep-open flag from the request until its callback runs.
 */
#include "game/hud/chat/ChatWindow.h"

#include "engine/app/Globals.h"
#include "engine/util/MathUtils.h"
#include "engine/util/Utils.h"
#include "game/hud/HudEvent.h"
#include "game/hud/HudManager.h"
#include "game/hud/HudServices.h"
#include "game/hud/buttons/ButtonElement.h"
#include "game/hud/chat/AllianceChatPanel.h"
#include "game/hud/chat/GlobalChatPanel.h"
#include "managers/alliance/AllianceManager.h"
#include "managers/events/TutorialManager.h"
#include "managers/social/GlobalChatManager.h"
#include "rt/app/Clock.h"
#include "rt/display/DisplayObject.h"
#include "rt/display/DisplayObjectContainer.h"
#include "rt/events/Event.h"
#include "rt/lang/Num.h"

#include <cmath>
#include <functional>
#include <string>
#include <utility>

namespace game::hud {

namespace {

using managers::AllianceManager;
using managers::GlobalChatManager;

// slideTarget divides by this, so a global scale that is zero, negative, infinite or NaN counts as
// 1.
double chatWindowScale() {
    return std::isfinite(Globals::s_GlobalScale) && Globals::s_GlobalScale > 0 ? Globals::s_GlobalScale : 1;
}

// The element (at any depth below `root`) over the first display of that art symbol.
HudElement::ElementPtr chatWindowPartBySymbol(const HudElement& root, std::string_view symbol) {
    // The lambda calls itself, so it needs a named std::function. The walk goes depth first: a
    // child is tested before its own descendants, and those before the next sibling. The root
    // itself is not tested.
    std::function<HudElement::ElementPtr(const HudElement&, int)> walk =
        [&](const HudElement& element, int depth) -> HudElement::ElementPtr {
        // Bounds the recursion: an element more than 64 levels below the root is not searched for
        // children, and its branch counts as having no match.
        if (depth > 64)
            return nullptr;
        for (const auto& child : element.children()) {
            if (child->getDisplay() && child->getDisplay()->qualifiedClassName() == symbol)
                return child;
            if (auto below = walk(*child, depth + 1))
                return below;
        }
        return nullptr;
    };
    return walk(root, 0);
}

// The same depth-first walk, matching by dynamic type instead of by symbol. A class derived from T
// matches too, and the first hit wins.
template <typename T> std::shared_ptr<T> chatWindowPartOfType(const HudElement& root) {
    std::function<std::shared_ptr<T>(const HudElement&, int)> walk =
        [&](const HudElement& element, int depth) -> std::shared_ptr<T> {
        if (depth > 64)
            return nullptr;
        for (const auto& child : element.children()) {
            if (auto typed = std::dynamic_pointer_cast<T>(child))
                return typed;
            if (auto below = walk(*child, depth + 1))
                return below;
        }
        return nullptr;
    };
    return walk(root, 0);
}

// Visibility and the enabled state change together here, so a hidden arrow or room button is
// disabled as well. A button the art lacks is skipped.
void showChatButton(const std::shared_ptr<ButtonElement>& button, bool shown) {
    if (!button)
        return;
    button->getDisplay()->setVisible(shown);
    button->setEnabled(shown);
}

} // namespace

// The names by which the room labels can be read from this object. Each read computes the label
// anew from the active page and the page start, so there is no stored text to refresh.
RT_DEFINE_CLASS(ChatWindow, "com.vexmoor.game.hud.dialog", HudElement, [](rt::ClassBuilder<ChatWindow>& c) {
    c.reader("roomAName", &ChatWindow::roomAName);
    c.reader("roomBName", &ChatWindow::roomBName);
    c.reader("roomCName", &ChatWindow::roomCName);
    c.reader("roomDName", &ChatWindow::roomDName);
})

// ---- the keep-open flag ---------------------------------------------------------------------------

void ChatWindow::keepExtended(bool flag) {
    // A plain flag, not a count: when two holders overlap, the first keepExtended(false) ends it
    // for both.
    s_KeepExtended = flag;
}

void ChatWindow::reset() {
    s_KeepExtended = false;
}

// ---- paging -----------------------------------------------------------------------------------------

int32_t ChatWindow::pageStartLeftOf(int32_t start, int32_t totalRooms) {
    // fmod by zero would give NaN, so the start stays as it is when there are no rooms.
    if (totalRooms <= 0)
        return start;
    // fmod keeps the sign of its first argument, so a negative result is lifted by the total. With
    // 10 rooms, start 0 gives -4 and then 6, which puts rooms 6 to 9 on the buttons. Working in
    // double keeps start minus 4 from overflowing.
    const double wrapped = std::trunc(std::fmod(static_cast<double>(start) - kRoomButtons, totalRooms));
    return rt::num::toInt32(wrapped < 0 ? wrapped + totalRooms : wrapped);
}

int32_t ChatWindow::pageStartRightOf(int32_t start, int32_t totalRooms) {
    if (totalRooms <= 0)
        return start;
    // The wrap keeps the remainder, so a start need not be a multiple of 4: with 10 rooms, start 8
    // goes to 12 and then 2.
    return rt::num::toInt32(std::trunc(std::fmod(static_cast<double>(start) + kRoomButtons, totalRooms)));
}

int32_t ChatWindow::pageStartOf(int32_t room, int32_t roomsPerPage) {
    // Without a page size from the tuning the buttons make the page.
    const int32_t perPage = roomsPerPage > 0 ? roomsPerPage : kRoomButtons;
    // With 4 rooms a page, room 6 gives floor(1.5) * 4 = 4. floor rounds downwards for negative
    // rooms too, where integer division would round towards zero.
    return rt::num::toInt32(std::floor(static_cast<double>(room) / perPage) * perPage);
}

// ---- construction -----------------------------------------------------------------------------------

ChatWindow::ChatWindow(DisplayPtr display, HudElement* parent) : HudElement(std::move(display), parent) {}

ChatWindow::~ChatWindow() = default;

void ChatWindow::constructed() {
    HudElement::constructed();
    findParts();
}

void ChatWindow::findParts() {
    // A root window runs its life cycle inside the base construction: the
    // first of the two calls finds the parts.
    if (m_PartsFound)
        return;
    // Set before the lookups. Without this guard the second call would add the click functions and
    // disable the pages again.
    m_PartsFound = true;
    // The cast gives null both when the symbol is missing and when its element is no
    // ButtonElement. The parts are optional for this reason, and later code tests them before use.
    m_ChatButton = std::dynamic_pointer_cast<ButtonElement>(chatWindowPartBySymbol(*this, "ChatButton"));
    if (m_ChatButton) {
        // The click functions set here capture a bare this, so cleanupInternal has to remove them
        // before the window goes.
        m_ChatButton->addClickFunction([this](rt::MouseEvent&) { onClickChatButton(); });
        if (auto* container = m_ChatButton->getDisplayAsContainer())
            container->setMouseChildren(false);
    }
    m_GlobalButton = std::dynamic_pointer_cast<ButtonElement>(chatWindowPartBySymbol(*this, "GlobalChatButtonMC"));
    if (m_GlobalButton) {
        m_GlobalButton->setScaleWithClick(false);
        m_GlobalButton->addClickFunction([this](rt::MouseEvent&) { onGlobalButtonClick(); });
    }
    m_AllianceButton =
        std::dynamic_pointer_cast<ButtonElement>(chatWindowPartBySymbol(*this, "AllianceChatButtonMC"));
    if (m_AllianceButton) {
        m_AllianceButton->setScaleWithClick(false);
        m_AllianceButton->addClickFunction([this](rt::MouseEvent&) { onAllianceButtonClick(); });
    }
    m_ArrowLeftButton = std::dynamic_pointer_cast<ButtonElement>(getChildElementByName("leftArrow"));
    if (m_ArrowLeftButton)
        m_ArrowLeftButton->addClickFunction([this](rt::MouseEvent&) { onLeftArrowsClick(); });
    m_ArrowRightButton = std::dynamic_pointer_cast<ButtonElement>(getChildElementByName("rightArrow"));
    if (m_ArrowRightButton)
        m_ArrowRightButton->addClickFunction([this](rt::MouseEvent&) { onRightArrowsClick(); });
    // The order matters: a name's position is the button index, and onRoomClick adds that index to
    // the page start to get the room.
    static constexpr std::array<std::string_view, kRoomButtons> kRoomNames = {"roomAButton", "roomBButton",
                                                                             "roomCButton", "roomDButton"};
    for (int32_t button = 0; button < kRoomButtons; ++button) {
        auto& room = m_RoomButtons[static_cast<size_t>(button)];
        room = std::dynamic_pointer_cast<ButtonElement>(getChildElementByName(kRoomNames[static_cast<size_t>(button)]));
        // The index is captured by value, so each handler keeps its own; a reference would dangle
        // once the loop ends.
        if (room)
            room->addClickFunction([this, button](rt::MouseEvent&) { onRoomClick(button); });
    }

    // Both pages and the reminder start switched off. They stay so until setActivePanel picks one,
    // normally when the first slide in has ended.
    m_GlobalChatPanel = chatWindowPartOfType<GlobalChatPanel>(*this);
    if (m_GlobalChatPanel)
        m_GlobalChatPanel->disable();
    m_AllianceChatPanel = chatWindowPartOfType<AllianceChatPanel>(*this);
    if (m_AllianceChatPanel)
        m_AllianceChatPanel->disable();
    m_AllianceReminderPanel = chatWindowPartBySymbol(*this, "joinAllianceReminder");
    if (m_AllianceReminderPanel)
        m_AllianceReminderPanel->getDisplay()->setVisible(false);
}

void ChatWindow::initVariablesInternal() {
    findParts();
    HudElement::initVariablesInternal();
    // The answer may come after the window is gone or cleaned up. The weak pointer keeps the
    // request from holding the window alive, and the two checks then skip the redraw.
    std::weak_ptr<rt::Object> weak = shared_from_this();
    AllianceManager::refreshPlayerAlliance([weak] {
        if (const auto self = std::static_pointer_cast<ChatWindow>(weak.lock()); self && !self->isCleanedUp())
            self->updateDisplay();
    });
    addVariable(rt::Value(shared_from_this()), "info");
    // The room comes first because the page start is derived from it: with 4 rooms a page, room 9
    // gives start 8 and stands on button index 1.
    m_CurrentChatRoom = GlobalChatManager::getCurrentChatRoomNumber();
    m_CurrentChatRoomsRange = pageStartOf(m_CurrentChatRoom, GlobalChatManager::g_ChatRoomButtonsPerPage);
    // Takes the display's present x as the closed position, so it must run before a slide has
    // moved the display.
    setNewStartPoint();
    disable();
}

// ---- the slide --------------------------------------------------------------------------------------

void ChatWindow::setNewStartPoint() {
    // Truncated to a whole number, so -412.7 becomes -412. The slide out ends exactly on this
    // value.
    m_StartX = rt::num::toInt32(std::trunc(m_Display->x()));
}

// Converts to the parent's coordinates by cancelling the parent's own x. With the parent at 100
// and a scale of 2 this gives trunc(-50) - 1 = -51; without a parent it gives -1.
double ChatWindow::slideTarget() const {
    const rt::DisplayObjectContainer* parent = m_Display->parent();
    const double parentX = parent ? parent->x() : 0;
    return std::trunc(parentX * (-1 / chatWindowScale())) - 1;
}

// Nothing stores the slide state: m_Extended gives the direction and the frame listener tells
// whether the window is still moving.
ChatWindow::Slide ChatWindow::slide() const {
    if (m_ListeningForFrames)
        return m_Extended ? Slide::SlidingIn : Slide::SlidingOut;
    return m_Extended ? Slide::Open : Slide::Closed;
}

void ChatWindow::listenForFrames(bool on) {
    // Additions and removals strictly alternate, so an extend in the middle of a slide out does
    // not add a second listener.
    if (on == m_ListeningForFrames)
        return;
    m_ListeningForFrames = on;
    if (on)
        addEventListener(rt::Event::kEnterFrame, rt::bind(this, &ChatWindow::onEnterFrame));
    else
        removeEventListener(rt::Event::kEnterFrame, rt::bind(this, &ChatWindow::onEnterFrame));
}

void ChatWindow::extend() {
    if (m_Extended)
        return;
    // The position is not reset, so extending during a slide out turns the window round where it
    // is.
    m_Extended = true;
    // Restarts the time base. Otherwise the first step would cover the whole pause since the last
    // slide: 10 seconds at 2700 units would be a jump of 27000.
    m_LastFrameTimeMs = rt::getTimer();
    listenForFrames(true);
    updateDisplay();
}

void ChatWindow::retract() {
    // While the flag is up the call is dropped, not postponed: clearing the flag later starts no
    // slide, so retract must be called again.
    if (!m_Extended || s_KeepExtended)
        return;
    // Both pages go quiet before the slide starts.
    disable();
    m_Extended = false;
    m_LastFrameTimeMs = rt::getTimer();
    listenForFrames(true);
    // These redraws come after m_Extended is cleared, so a host that asks isExtended during them
    // already gets false.
    HudServices::get().updateMainHudDisplay();
    if (m_Parent)
        m_Parent->updateDisplay();
}

void ChatWindow::onEnterFrame(rt::Event&) {
    if (isCleanedUp()) {
        listenForFrames(false);
        return;
    }
    const int32_t now = rt::getTimer();
    // The clock wraps like a 32-bit int; the step follows the real time.
    const double seconds = (static_cast<double>(now) - m_LastFrameTimeMs) / 1000;
    m_LastFrameTimeMs = now;
    // When the clock wraps, now lies far below the last time and the difference is negative. That
    // frame then moves by 0 and the next one counts from the new base.
    const double elapsed = seconds > 0 ? seconds : 0;
    const double x = m_Display->x();
    if (m_Extended) {
        // Computed anew each frame, so the slide follows a parent that moves or a scale that
        // changes on the way.
        const double target = slideTarget();
        // A frame of 16 ms moves 43.2 units. The minimum stops the display from overshooting and
        // yields the target itself at the end, which makes the exact comparison below work.
        const double next = engine::MathUtils::minf(target, x + elapsed * kExtendPixelsPerSecond);
        m_Display->setX(next);
        if (next == target) {
            // The listener stops first, so slide() already answers Open while the page is being
            // enabled.
            listenForFrames(false);
            enable();
        }
        return;
    }
    // The mirror of the slide in: the maximum holds the display at the recorded start.
    const double next = engine::MathUtils::maxf(m_StartX, x - elapsed * kRetractPixelsPerSecond);
    m_Display->setX(next);
    if (next == m_StartX) {
        listenForFrames(false);
        // Only the display is detached. The active page and the room stay as they were for the
        // next time the window opens.
        if (rt::DisplayObjectContainer* parent = m_Display->parent())
            parent->removeChild(m_Display.get());
    }
}

// ---- the pages --------------------------------------------------------------------------------------

void ChatWindow::enable() {
    // disable leaves m_ActivePanel alone, so a window opened again returns to the page it was
    // closed on.
    if (m_ActivePanel != kChatPanelNone) {
        setActivePanel(m_ActivePanel);
        return;
    }
    // The order is the priority: a member gets the alliance page, others the global page if it may
    // show, and only then the invitation. If none applies, the choice stays open and the next
    // enable tries again.
    int32_t choice = kChatPanelNone;
    if (AllianceManager::playerAlliance())
        choice = kChatPanelAlliance;
    else if (managers::TutorialManager::showGlobalChat())
        choice = kChatPanelGlobal;
    else if (AllianceManager::getAlliancesAvailable())
        choice = kChatPanelAlliance; // the invitation to join shows
    if (choice != kChatPanelNone)
        setActivePanel(choice);
    updateDisplay();
}

void ChatWindow::disable() {
    if (m_GlobalChatPanel)
        m_GlobalChatPanel->disable();
    if (m_AllianceChatPanel)
        m_AllianceChatPanel->disable();
}

void ChatWindow::setActivePanel(int32_t panel) {
    // Only stores the choice and switches the pages. The tabs and room buttons follow at the next
    // updateDisplay, which the click handlers call afterwards.
    m_ActivePanel = panel;
    const auto showReminder = [this](bool shown) {
        if (m_AllianceReminderPanel)
            m_AllianceReminderPanel->getDisplay()->setVisible(shown);
    };
    if (panel == kChatPanelGlobal) {
        showReminder(false);
        if (m_AllianceChatPanel)
            m_AllianceChatPanel->disable();
        if (m_GlobalChatPanel)
            m_GlobalChatPanel->enable();
        return;
    }
    // Any other value has been stored by now but leaves the pages and the reminder as they are.
    if (panel != kChatPanelAlliance)
        return;
    // Membership is read only here, not in the redraw, so a change of membership reaches the page
    // and the reminder at the next setActivePanel.
    const bool isMember = AllianceManager::playerAlliance() != nullptr;
    showReminder(!isMember);
    if (m_AllianceChatPanel) {
        if (isMember)
            m_AllianceChatPanel->enable();
        else
            m_AllianceChatPanel->disable();
    }
    if (m_GlobalChatPanel)
        m_GlobalChatPanel->disable();
}

void ChatWindow::disableGlobalChat() {
    if (!m_GlobalButton)
        return;
    // The flag keeps updateDisplayInternal from making the tab visible again at the next redraw.
    // Nothing in this class clears it.
    m_GlobalChatDisabled = true;
    m_GlobalButton->getDisplay()->setVisible(false);
    m_GlobalButton->removeClickFunction();
}

// ---- global rooms -----------------------------------------------------------------------------------

bool ChatWindow::isRoomOfButton(int32_t button) const {
    // The last page may be partly filled: with 10 rooms and start 8, buttons 0 and 1 are rooms 8
    // and 9, while 2 and 3 have none. The 64-bit sum cannot overflow.
    const int64_t room = static_cast<int64_t>(m_CurrentChatRoomsRange) + button;
    return room >= 0 && room < GlobalChatManager::g_TotalChatRooms;
}

std::string ChatWindow::roomName(int32_t button) const {
    if (button < 0 || button >= kRoomButtons || !isActivePanel(kChatPanelGlobal) || !isRoomOfButton(button))
        return "";
    // Rooms count from 0 inside and from 1 in the label: start 8 and button 1 give "10".
    return std::to_string(static_cast<int64_t>(m_CurrentChatRoomsRange) + button + 1);
}

const std::shared_ptr<ButtonElement>& ChatWindow::roomButton(int32_t button) const {
    // The function returns a reference, so an index out of range needs an empty pointer that
    // outlives the call.
    static const std::shared_ptr<ButtonElement> kNone;
    return button >= 0 && button < kRoomButtons ? m_RoomButtons[static_cast<size_t>(button)] : kNone;
}

void ChatWindow::onRoomClick(int32_t button) {
    if (button < 0 || button >= kRoomButtons || !isRoomOfButton(button))
        return;
    const int32_t room = m_CurrentChatRoomsRange + button;
    // A click on the room already chosen sends no request and keeps its messages.
    if (room == m_CurrentChatRoom)
        return;
    m_CurrentChatRoom = room;
    changeChatRoom();
}

void ChatWindow::changeChatRoom() {
    // The flag and the loading wait are raised before the request, so they are in place however
    // early the callback runs. Both ways through the callback release them.
    keepExtended(true);
    HudManager::startLoading(kLoadingKey, true);
    if (m_GlobalChatPanel)
        m_GlobalChatPanel->clearMessages();
    std::weak_ptr<rt::Object> weak = shared_from_this();
    GlobalChatManager::setChatRoomNumber(m_CurrentChatRoom, [weak](const GlobalChatManager::MessageList& messages) {
        const auto self = std::static_pointer_cast<ChatWindow>(weak.lock());
        if (self && !self->isCleanedUp()) {
            self->onChangeChatRoom(messages);
            return;
        }
        // The window went meanwhile: the wait and the flag end all the same.
        HudManager::doneLoading(kLoadingKey);
        keepExtended(false);
    });
}

void ChatWindow::onChangeChatRoom(const std::vector<std::shared_ptr<managers::vo::GlobalChatMessageVO>>&) {
    // m_CurrentChatRoom was set at the click, so this redraw puts the highlight on the new room
    // before the wait ends.
    updateDisplay();
    HudManager::doneLoading(kLoadingKey);
    keepExtended(false);
}

void ChatWindow::onLeftArrowsClick() {
    // Only the page moves; the current room stays joined until a room button is clicked.
    m_CurrentChatRoomsRange = pageStartLeftOf(m_CurrentChatRoomsRange, GlobalChatManager::g_TotalChatRooms);
    updateDisplay();
}

void ChatWindow::onRightArrowsClick() {
    m_CurrentChatRoomsRange = pageStartRightOf(m_CurrentChatRoomsRange, GlobalChatManager::g_TotalChatRooms);
    updateDisplay();
}

void ChatWindow::highlightCurrentChatRoom() {
    // With room 5 and start 4 this is button 1. After the right arrow the start is 8, the result
    // is -3, and no button is lit.
    const int64_t button = static_cast<int64_t>(m_CurrentChatRoom) - m_CurrentChatRoomsRange;
    if (button < 0 || button >= kRoomButtons)
        return;
    if (const auto& room = m_RoomButtons[static_cast<size_t>(button)])
        highlightButton(*room);
}

void ChatWindow::highlightButton(ButtonElement& button) {
    button.setScaleWithClick(false);
    button.setHighlit(true);
    // Frame 2 marks the chosen room; updateDisplayInternal sends the button back to frame 1 at
    // each redraw.
    engine::Utils::gotoAndStop(button.getDisplay().get(), rt::Value(2), true);
}

// ---- the tabs and the close button ------------------------------------------------------------------

void ChatWindow::onClickChatButton() {
    // Runs before the event goes out, so a listener sees isExtended as false unless the keep-open
    // flag held the window.
    retract();
    // Sent even when the window is kept open and did not move.
    HudEvent closed(kEventChatWindowClosed, rt::Value::null());
    dispatchEvent(closed);
}

void ChatWindow::onGlobalButtonClick() {
    // The page must be set before the redraw, which reads m_ActivePanel.
    setActivePanel(kChatPanelGlobal);
    updateDisplay();
}

void ChatWindow::onAllianceButtonClick() {
    setActivePanel(kChatPanelAlliance);
    updateDisplay();
}

// ---- redraw and clean-up ----------------------------------------------------------------------------

void ChatWindow::updateDisplayInternal() {
    const bool isGlobal = isActivePanel(kChatPanelGlobal);
    if (m_GlobalButton && !m_GlobalChatDisabled) {
        m_GlobalButton->getDisplay()->setVisible(managers::TutorialManager::showGlobalChat());
        m_GlobalButton->setHighlit(isGlobal);
    }
    if (m_AllianceButton) {
        m_AllianceButton->getDisplay()->setVisible(AllianceManager::getAlliancesAvailable());
        m_AllianceButton->setHighlit(isActivePanel(kChatPanelAlliance));
    }
    // Arrows make sense only if one page cannot hold all rooms: 4 a page with 4 rooms hides them,
    // with 5 rooms they show on the global page.
    const bool canPage = GlobalChatManager::g_ChatRoomButtonsPerPage < GlobalChatManager::g_TotalChatRooms;
    showChatButton(m_ArrowLeftButton, canPage && isGlobal);
    showChatButton(m_ArrowRightButton, canPage && isGlobal);
    for (int32_t button = 0; button < kRoomButtons; ++button) {
        const auto& room = m_RoomButtons[static_cast<size_t>(button)];
        if (!room)
            continue;
        // A room past the total is no room: the server refuses it.
        showChatButton(room, isGlobal && isRoomOfButton(button));
        // Each room button is first put back to its plain state, which clears the highlight of the
        // room chosen before.
        engine::Utils::gotoAndStop(room->getDisplay().get(), rt::Value(1), true);
        room->setScaleWithClick(true);
        room->setHighlit(false);
    }
    // Has to follow the loop, which would otherwise wipe the highlight again.
    if (isGlobal)
        highlightCurrentChatRoom();
    HudElement::updateDisplayInternal();
}

void ChatWindow::cleanupInternal() {
    // Ends a slide that is still running, so no further frame event moves the display.
    listenForFrames(false);
    for (const auto* button : {&m_ChatButton, &m_GlobalButton, &m_AllianceButton, &m_ArrowLeftButton,
                               &m_ArrowRightButton, &m_RoomButtons[0], &m_RoomButtons[1], &m_RoomButtons[2],
                               &m_RoomButtons[3]})
        if (*button)
            (*button)->removeClickFunction();
    removeVariable("info");
    HudElement::cleanupInternal();
}

} // namespace game::hud

#pragma once

#include "game/hud/HudElement.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace rt {
class Event;
}
namespace managers::vo {
class GlobalChatMessageVO;
}

namespace game::hud {

class AllianceChatPanel;
class ButtonElement;
class GlobalChatPanel;

// The chat that slides in from the stage's left edge over the home screen
// and the alliance challenge screen: the global and alliance pages, their
// two tabs, four global room buttons paged by two arrows, the invitation to
// join an alliance, and its own close button. It belongs to its host's art:
// the host takes its display off while the chat is closed, puts it back and
// calls extend to open it. It blocks no input around it and closes only by
// its button or its host.
//
// One flag for every window (keepExtended) makes retract do nothing, so a
// dialog opened from inside the chat shows over it; whoever sets it clears it.
class ChatWindow : public HudElement {
    RT_DECLARE_CLASS(ChatWindow)
public:
    static constexpr int32_t kChatPanelNone = 0;
    static constexpr int32_t kChatPanelGlobal = 1;
    static constexpr int32_t kChatPanelAlliance = 2;
    // Units of the parent's coordinate space per second.
    static constexpr double kExtendPixelsPerSecond = 2700;
    static constexpr double kRetractPixelsPerSecond = 2700;
    static constexpr const char* kEventChatWindowClosed = "kEventChatWindowClosed";
    static constexpr std::string_view kLoadingKey = "GlobalChatManager:setChatRoom";
    // Buttons A to D; the arrows page by this many rooms.
    static constexpr int32_t kRoomButtons = 4;

    enum class Slide { Closed, SlidingIn, Open, SlidingOut };

    static void keepExtended(bool flag);
    static bool isKeptExtended() { return s_KeepExtended; }
    // The flag back to false (tests).
    static void reset();

    // The page start after the left or right arrow from `start`, wrapped
    // into the rooms (a total of 0 or less keeps the start).
    static int32_t pageStartLeftOf(int32_t start, int32_t totalRooms);
    static int32_t pageStartRightOf(int32_t start, int32_t totalRooms);
    // The page a room opens on: its room rounded down to whole pages.
    static int32_t pageStartOf(int32_t room, int32_t roomsPerPage);

    ChatWindow(DisplayPtr display, HudElement* parent);
    ~ChatWindow() override;

    // ---- the slide ----
    void extend();
    void retract();
    // Where the left edge lies one unit beyond the stage's: trunc(P × −1/scale) − 1.
    double slideTarget() const;
    Slide slide() const;
    bool isExtended() const { return m_Extended; }
    bool isSliding() const { return m_ListeningForFrames; }
    void setNewStartPoint();
    int32_t startX() const { return m_StartX; }

    // ---- the pages ----
    // Chooses a page when none is chosen yet and enables it.
    void enable();
    void disable();
    bool isActivePanel(int32_t panel) const { return m_ActivePanel == panel; }
    int32_t activePanel() const { return m_ActivePanel; }
    void setActivePanel(int32_t panel);
    // The challenge screen's chat offers its alliance page only.
    void disableGlobalChat();
    bool isGlobalChatDisabled() const { return m_GlobalChatDisabled; }

    // ---- global rooms ----
    void changeChatRoom();
    void onChangeChatRoom(const std::vector<std::shared_ptr<managers::vo::GlobalChatMessageVO>>& messages);
    void highlightCurrentChatRoom();
    void highlightButton(ButtonElement& button);
    int32_t currentChatRoom() const { return m_CurrentChatRoom; }
    int32_t currentChatRoomsRange() const { return m_CurrentChatRoomsRange; }
    // The label of room button 0 (A) to 3 (D): the room counted from 1 while
    // the global page is active and the room exists, else "".
    std::string roomName(int32_t button) const;
    std::string roomAName() const { return roomName(0); }
    std::string roomBName() const { return roomName(1); }
    std::string roomCName() const { return roomName(2); }
    std::string roomDName() const { return roomName(3); }

    // ---- the buttons' clicks ----
    void onClickChatButton();
    void onGlobalButtonClick();
    void onAllianceButtonClick();
    void onLeftArrowsClick();
    void onRightArrowsClick();
    void onRoomClick(int32_t button);

    // ---- parts (null where the art has none) ----
    const std::shared_ptr<ButtonElement>& chatButton() const { return m_ChatButton; }
    const std::shared_ptr<ButtonElement>& globalButton() const { return m_GlobalButton; }
    const std::shared_ptr<ButtonElement>& allianceButton() const { return m_AllianceButton; }
    const std::shared_ptr<ButtonElement>& leftArrowButton() const { return m_ArrowLeftButton; }
    const std::shared_ptr<ButtonElement>& rightArrowButton() const { return m_ArrowRightButton; }
    const std::shared_ptr<ButtonElement>& roomButton(int32_t button) const;
    const std::shared_ptr<GlobalChatPanel>& globalChatPanel() const { return m_GlobalChatPanel; }
    const std::shared_ptr<AllianceChatPanel>& allianceChatPanel() const { return m_AllianceChatPanel; }
    const ElementPtr& allianceReminderPanel() const { return m_AllianceReminderPanel; }

protected:
    void constructed() override;
    void initVariablesInternal() override;
    void updateDisplayInternal() override;
    void cleanupInternal() override;

private:
    void findParts();
    void onEnterFrame(rt::Event& event);
    void listenForFrames(bool on);
    // Whether the room of button 0 to 3 exists (the server refuses the others).
    bool isRoomOfButton(int32_t button) const;

    int32_t m_StartX = 0;
    bool m_Extended = false;
    bool m_GlobalChatDisabled = false;
    int32_t m_LastFrameTimeMs = 0;
    int32_t m_ActivePanel = kChatPanelNone;
    int32_t m_CurrentChatRoom = 0;
    int32_t m_CurrentChatRoomsRange = 0;
    bool m_PartsFound = false;
    bool m_ListeningForFrames = false;
    std::shared_ptr<ButtonElement> m_ChatButton;
    std::shared_ptr<ButtonElement> m_GlobalButton;
    std::shared_ptr<ButtonElement> m_AllianceButton;
    std::shared_ptr<ButtonElement> m_ArrowLeftButton;
    std::shared_ptr<ButtonElement> m_ArrowRightButton;
    std::array<std::shared_ptr<ButtonElement>, kRoomButtons> m_RoomButtons;
    std::shared_ptr<GlobalChatPanel> m_GlobalChatPanel;
    std::shared_ptr<AllianceChatPanel> m_AllianceChatPanel;
    ElementPtr m_AllianceReminderPanel;

    static inline bool s_KeepExtended = false;
};

} // namespace game::hud

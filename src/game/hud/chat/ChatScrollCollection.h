#pragma once

#include "game/hud/common/AllianceMemberOptions.h"
#include "game/hud/common/ScrollCollection.h"

#include <array>
#include <cstdint>
#include <limits>
#include <memory>
#include <unordered_map>
#include <vector>

namespace managers {
class FriendsInfoVO;
}
namespace managers::vo {
class AllianceMessageVO;
}
namespace rt {
class BitmapFilter;
class ColorMatrixFilter;
class DisplayObject;
class Event;
} // namespace rt

namespace game::hud {

class ChatScrollItem;

// The alliance chat's message list: one row per message among the first 50
// of the bound "chatMessageList" (the service's order: stickies, then the
// newest), reused for as long as its message stays among them, laid out
// from the top after each change. A tap on a row shows the member options of
// its author (the other authors' rows darkened) and a second tap hides them.
class ChatScrollCollection : public ScrollCollection, public AllianceMemberOptions::Host {
    RT_DECLARE_CLASS(ChatScrollCollection)
public:
    using MessagePtr = std::shared_ptr<managers::vo::AllianceMessageVO>;
    using MessageList = std::vector<MessagePtr>;
    using MemberPtr = std::shared_ptr<managers::FriendsInfoVO>;

    static constexpr size_t kMaxMessagesDisplayed = 50;
    static constexpr int32_t s_YSpacing = 12;
    static constexpr double kSaturationComponent = 0.11;
    static constexpr const char* kRowSymbol = "ChatScrollItemMC";
    static constexpr const char* kMemberOptionsSymbol = "AllianceMemberOptionsMC";
    // What the options end above the list's bottom.
    static constexpr double kMemberOptionsBottomGap = 3;

    // The darkening of the rows of other authors while options are shown.
    static const std::array<double, 20>& s_DesaturateMatrix();
    static const std::shared_ptr<rt::ColorMatrixFilter>& s_NotSelectedFilter();
    // Whether the row carries the darkening.
    static bool isDarkened(const rt::DisplayObject& row);

    ChatScrollCollection(DisplayPtr display, HudElement* parent);
    ~ChatScrollCollection() override;

    // Shows the bound "chatMessageList".
    void updateCollection();
    // Keeps the first 50 of the list (none for null), reusing the rows of
    // messages still shown; a change lays the rows out at the next redraw.
    void setMessageList(const MessageList* list);
    void setNeedsReposition();
    std::shared_ptr<rt::DisplayObject> addCollectionElement(const MessagePtr& message);
    void removeCollectionElement(const std::shared_ptr<rt::DisplayObject>& row);

    // The row a pointer event reached, or null (also through a request or replay button).
    std::shared_ptr<ChatScrollItem> getChatScrollItemForMouseEvent(const rt::Event& event) const;
    // The row's author as a member of the bound "alliance", or null.
    MemberPtr getAuthorForChatScrollItem(const ChatScrollItem& row) const;

    void toggleMemberOptions(const MemberPtr& member);
    void showMemberOptions(const MemberPtr& member);
    void hideMemberOptions();
    void createMemberOptions();
    void destroyMemberOptions();

    // ---- AllianceMemberOptions::Host ----
    void repositionMemberOptions(AllianceMemberOptions& options) override;
    bool isAllianceWindowMemberList() const override { return false; }

    // ---- what the list holds (tests, tools) ----
    const MessageList& messageList() const { return m_MessageList; }
    // The rows in list order.
    std::vector<std::shared_ptr<ChatScrollItem>> rows() const;
    std::shared_ptr<ChatScrollItem> rowForMessage(int32_t messageId) const;
    const std::shared_ptr<AllianceMemberOptions>& memberOptions() const { return m_MemberOptions; }
    int32_t memberOptionsId() const { return m_MemberOptionsId; }
    double touchY() const { return m_TouchY; }
    double screenBottom() const { return m_ScreenBottom; }
    double scrollLimit() const { return m_FinalObjectPosition.y; }
    // How many layouts ran, rows made and rows removed since construction.
    struct Counts {
        int32_t layouts = 0;
        int32_t made = 0;
        int32_t removed = 0;
    };
    const Counts& counts() const { return m_Counts; }

    // Tools watch every layout (null: none).
    using LayoutObserver = std::function<void(const ChatScrollCollection&)>;
    static void setLayoutObserver(LayoutObserver observer);

protected:
    void initBehaviour() override;
    void updateDisplayInternal() override;
    void setFinalObjects() override;
    void onClick(rt::Event& event) override;
    void cleanupInternal() override;

private:
    void onMemberOptionsComplete(rt::Event& event);
    void onMouseDownStage(rt::Event& event);
    // Whether the row's author is the member whose options are shown.
    bool isShownMembersRow(const ChatScrollItem& row) const;
    static bool isNotSelectedFilter(const rt::BitmapFilter& filter);
    void setRowDarkened(const std::shared_ptr<rt::DisplayObject>& row, bool darkened) const;
    std::string memberOptionsName() const;

    bool m_NeedsReposition = false;
    int32_t m_MemberOptionsId = -1;
    double m_TouchY = std::numeric_limits<double>::quiet_NaN();
    double m_ScreenBottom = 0;
    MessageList m_MessageList;
    std::unordered_map<int32_t, std::shared_ptr<rt::DisplayObject>> m_ChatScrollItems;
    std::shared_ptr<AllianceMemberOptions> m_MemberOptions;
    std::shared_ptr<rt::DisplayObject> m_MemberOptionsDisplay;
    rt::ListenerId m_StageListener = 0;
    rt::ListenerId m_CompleteListener = 0;
    Counts m_Counts;
};

} // namespace game::hud

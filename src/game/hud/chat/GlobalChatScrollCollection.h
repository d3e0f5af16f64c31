#pragma once

#include "game/hud/common/ScrollCollection.h"
#include "managers/social/GlobalChatManager.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <unordered_map>
#include <vector>

namespace managers::vo {
class GlobalChatMessageVO;
}
namespace rt {
class BitmapFilter;
class ColorMatrixFilter;
class DisplayObject;
class Event;
} // namespace rt

namespace game::hud {

class GlobalChatOptions;
class GlobalChatScrollItem;

// The global chat's message list: one row per message among the first 50 of
// the bound "chatMessageList" (the manager's view order), reused for as long
// as its message stays among them, laid out only after a change. A reported
// or too often flagged message shows the report text darkened, a muted
// author's the muted text. A tap on a row's options button toggles the
// options popup for its author (the other authors' rows darkened); while it
// is open the list does not scroll and a press outside closes it. The list
// is the manager's open collection from construction to clean-up.
class GlobalChatScrollCollection : public ScrollCollection, public managers::GlobalChatManager::OpenCollection {
    RT_DECLARE_CLASS(GlobalChatScrollCollection)
public:
    using MessagePtr = std::shared_ptr<managers::vo::GlobalChatMessageVO>;
    using MessageList = std::vector<MessagePtr>;
    using RowPtr = std::shared_ptr<rt::DisplayObject>;

    static constexpr size_t kMaxMessagesDisplayed = 50;
    static constexpr int32_t kYSpacing = 12;
    static constexpr int32_t kXBuffer = 0;
    static constexpr double kSaturationComponent = 0.11;
    static constexpr const char* kRowSymbol = "GlobalChatScrollItemMC";
    static constexpr const char* kOptionsSymbol = "GlobalChatOptionsMC";
    static constexpr const char* kOptionsButtonSymbol = "ProfileVisitButtonSmallMC";

    static const std::array<double, 20>& s_DesaturateMatrix();
    static const std::shared_ptr<rt::ColorMatrixFilter>& s_NotSelectedFilter();
    // The list that exists now, or null.
    static std::shared_ptr<GlobalChatScrollCollection> s_CurrentCollection();

    // ---- the rows' looks and texts ----
    static void replaceMessageContent(managers::vo::GlobalChatMessageVO& message, std::string_view textTag);
    static void flagMessageAsInappropriate(managers::vo::GlobalChatMessageVO& message);
    static void displayMessageAsInappropriate(rt::DisplayObject& row);
    static void displayMessageAsMuted(rt::DisplayObject& row);
    static void displayMessageAsNormal(rt::DisplayObject& row);
    // Whether the row carries the darkening (displays keep copies of their filters).
    static bool isDarkened(const rt::DisplayObject& row);
    // Whether the message counts as reported (by enough players, or by this one).
    static bool isInappropriate(const managers::vo::GlobalChatMessageVO& message);

    GlobalChatScrollCollection(DisplayPtr display, HudElement* parent);
    ~GlobalChatScrollCollection() override;

    // Shows the bound "chatMessageList".
    void updateCollection();
    void setMessageList(const MessageList* messages);
    void clearMessages();
    void setNeedsReposition();
    RowPtr getGlobalChatScrollItemMC(int32_t messageId) const;
    std::shared_ptr<GlobalChatScrollItem> getGlobalChatScrollItem(int32_t messageId) const;

    // ---- GlobalChatManager::OpenCollection ----
    void onPlayerMuted(int32_t authorId) override;
    void onPlayerUnmuted(int32_t authorId) override;

    // ---- the options popup ----
    void toggleGlobalChatOptions(const MessagePtr& message, const RowPtr& anchor);
    void showGlobalChatOptions(const MessagePtr& message, const RowPtr& anchor);
    void hideGlobalChatOptions();
    // Arms (and stops) the stage press that closes the popup.
    void beginListen();
    void stopListen();

    // ---- what the list holds (tests, tools) ----
    const MessageList& messageList() const { return m_MessageList; }
    // The rows in list order.
    std::vector<std::shared_ptr<GlobalChatScrollItem>> rows() const;
    const std::shared_ptr<GlobalChatOptions>& globalChatOptions() const { return m_GlobalChatOptions; }
    int32_t globalChatOptionsId() const { return m_GlobalChatOptionsId; }
    bool isListening() const { return m_StageListener != 0; }
    double scrollLimit() const { return m_FinalObjectPosition.y; }
    struct Counts {
        int32_t layouts = 0;
        int32_t made = 0;
        int32_t removed = 0;
    };
    const Counts& counts() const { return m_Counts; }

    // Tools watch every layout (null: none).
    using LayoutObserver = std::function<void(const GlobalChatScrollCollection&)>;
    static void setLayoutObserver(LayoutObserver observer);

protected:
    void constructed() override;
    void initBehaviour() override;
    void updateDisplayInternal() override;
    void setFinalObjects() override;
    void onClick(rt::Event& event) override;
    void cleanupInternal() override;

private:
    RowPtr addCollectionElement(const MessagePtr& message);
    void removeCollectionElement(const RowPtr& row);
    void createGlobalChatOptions(const RowPtr& anchor);
    void destroyGlobalChatOptions();
    void onMouseDownStage(rt::Event& event);
    // The options button a press reached inside a row, and that row's message.
    std::pair<RowPtr, MessagePtr> optionsButtonOf(const rt::Event& event) const;
    // Rows whose look follows the popup: not reported, not by `authorId` nor a muted author.
    bool followsPopup(const managers::vo::GlobalChatMessageVO& message, int32_t authorId) const;
    std::string optionsName() const;

    bool m_NeedsReposition = false;
    int32_t m_GlobalChatOptionsId = -1;
    MessageList m_MessageList;
    std::unordered_map<int32_t, RowPtr> m_ChatScrollItems;
    std::shared_ptr<GlobalChatOptions> m_GlobalChatOptions;
    RowPtr m_GlobalChatOptionsDisplay;
    rt::ListenerId m_StageListener = 0;
    rt::ListenerId m_CompleteListener = 0;
    // The popup stopped the scrolling, and gives it back when it hides.
    bool m_ScrollingHeld = false;
    Counts m_Counts;
};

} // namespace game::hud

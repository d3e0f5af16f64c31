#pragma once

#include "game/hud/dialog/Dialog.h"
#include "gpu2d/events/EventDispatcher.h"

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace managers::vo {
class NewsPanelInfoVO;
}
namespace rt {
class Event;
class TextFormat;
} // namespace rt

namespace game {
class Player;
}

namespace game::hud {
class FriendsScrollCollection;
class HudText;
class ToggleOnOffButton;
} // namespace game::hud

namespace game::hud::dialog {

// The friends window: three tabs over the friends list (Gifts, Friends) and
// the daily news in pages of 400 words with a page counter and arrows, the
// Facebook sign-in button, the buy button of the gift upgrade and the badge
// of the gifts the player can still give (shown at 0 too). The list's state
// is the window's page; until a tab is pressed the empty-page messages stay
// hidden. The news text follows no link by itself: a tap on the text of a
// page with a link opens that link.
class FriendsDialog : public Dialog {
    RT_DECLARE_CLASS(FriendsDialog)
public:
    using Panels = std::vector<std::shared_ptr<managers::vo::NewsPanelInfoVO>>;

    static constexpr int32_t kFriendDialogStateGifts = 1;
    static constexpr int32_t kFriendDialogStateFriends = 2;
    static constexpr int32_t kFriendDialogStateNews = 3;
    static constexpr int32_t kFriendDialogShowNoGifts = 1;
    static constexpr int32_t kFriendDialogShowNoFriends = 2;
    static constexpr int32_t kWordsPerPanel = 400;
    static constexpr const char* kArtSymbol = "FriendsDialogMC";

    // Green and underlined: the link of a news page.
    static const rt::TextFormat& hyperlinkFormat();

    FriendsDialog();
    ~FriendsDialog() override;

    // Refreshes the page messages and the news page; hideAll hides the messages only.
    void showFriendsDialogMessage(bool hideAll);
    void setNewsElementsVisible(bool visible);
    void onGetNewsPanel(const Panels& panels);

    int32_t currentNewsPanel() const { return m_CurrentNewsPanel; }
    const Panels& panels() const { return m_Panels; }
    // The characters of the news text given the link's format, [begin, end); -1, -1 for none.
    std::pair<int, int> linkRange() const { return m_LinkRange; }
    const std::shared_ptr<FriendsScrollCollection>& friendsList() const { return m_FriendsScrollCollection; }
    const std::shared_ptr<ButtonElement>& giftsButton() const { return m_GiftsButton; }
    const std::shared_ptr<ButtonElement>& friendsButton() const { return m_FriendsButton; }
    const std::shared_ptr<ButtonElement>& newsButton() const { return m_NewsButton; }
    const std::shared_ptr<ToggleOnOffButton>& facebookButton() const { return m_FacebookButton; }
    const std::shared_ptr<ButtonElement>& giftUpgradeButton() const { return m_GiftUpgradeButton; }
    const std::shared_ptr<ButtonElement>& leftArrow() const { return m_LeftArrowButton; }
    const std::shared_ptr<ButtonElement>& rightArrow() const { return m_RightArrowButton; }
    const std::shared_ptr<ButtonElement>& infoButton() const { return m_InfoButton; }

protected:
    void setDialogFlags() override { m_DialogFlag = kDialogFlagAlwaysInBack; }
    void initVariablesInternal() override;
    void cleanupInternal() override;
    void onGainedActive() override;

private:
    void initButtons();
    void onGiftsClicked(rt::MouseEvent& event);
    void onFriendsClicked(rt::MouseEvent& event);
    void onNewsClicked(rt::MouseEvent& event);
    void showPage(int32_t state);
    void onLeftArrowClick(rt::MouseEvent& event);
    void onRightArrowClick(rt::MouseEvent& event);
    void onInfoButtonClick(rt::MouseEvent& event);
    void onFacebookClicked(rt::MouseEvent& event);
    void onNewsTextClick(rt::Event& event);
    void updateFriendsListAfterLogin();
    void showNewsPage();
    void setPagingVisible(bool visible);
    std::string badgeName() const;
    std::string giftUpgradeName() const;

    int32_t m_CurrentNewsPanel = 0;
    Panels m_Panels;
    std::pair<int, int> m_LinkRange{-1, -1};
    std::shared_ptr<FriendsScrollCollection> m_FriendsScrollCollection;
    std::shared_ptr<ButtonElement> m_GiftsButton;
    std::shared_ptr<ButtonElement> m_FriendsButton;
    std::shared_ptr<ButtonElement> m_NewsButton;
    std::shared_ptr<ToggleOnOffButton> m_FacebookButton;
    std::shared_ptr<ButtonElement> m_GiftUpgradeButton;
    std::shared_ptr<ButtonElement> m_LeftArrowButton;
    std::shared_ptr<ButtonElement> m_RightArrowButton;
    std::shared_ptr<HudText> m_CurrentPageText;
    std::shared_ptr<HudText> m_TotalPageText;
    std::shared_ptr<HudText> m_PageSplitText;
    std::shared_ptr<HudText> m_NewsText;
    std::shared_ptr<HudElement> m_Badge;
    std::weak_ptr<Player> m_ListenedPlayer;
    gpu2d::events::EventListener m_FriendsAddedListener;
    bool m_ListeningToPlayer = false;
    bool m_ListeningToNewsText = false;
};

} // namespace game::hud::dialog

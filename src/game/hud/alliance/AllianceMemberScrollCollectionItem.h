#pragma once

#include "game/hud/buttons/ButtonElement.h"
#include "game/hud/common/OtherPlayerLoader.h"

#include <array>
#include <memory>
#include <string_view>

namespace managers {
class FriendsInfoVO;
class PlayerInfoVO;
} // namespace managers

namespace game::hud {

class HudText;

// One row of the alliance member list: position, name, medals, rank, title
// and last activity of the bound "friend". A tap opens the member's card
// (the record loaded first; taps wait while it loads). In the player's own
// alliance the other members' rows carry a gift button and an options
// button, which selects the member in the list.
class AllianceMemberScrollCollectionItem : public ButtonElement {
    RT_DECLARE_CLASS(AllianceMemberScrollCollectionItem)
public:
    static constexpr std::array<std::string_view, 3> s_ButtonDisplayTypes = {"VisitButtonMC", "GiftButtonMC",
                                                                            "OptionsButtonMC"};
    static constexpr std::string_view kLoadingKey = "AllianceMemberScrollCollectionItem:showPlayerInfo";
    // A gift to an alliance member.
    static constexpr uint32_t kGiftSource = 4;
    // How far the name goes up and the rank down beside a title.
    static constexpr double kTitleShift = 3;

    AllianceMemberScrollCollectionItem(DisplayPtr display, HudElement* parent);
    ~AllianceMemberScrollCollectionItem() override;

    void showPlayerInfo();
    void onButtonClick(rt::MouseEvent& event);
    void setTitleColors();

    std::shared_ptr<managers::FriendsInfoVO> member() const;
    // The button of an art class of s_ButtonDisplayTypes, or null.
    std::shared_ptr<ButtonElement> button(std::string_view artClass) const;
    const std::shared_ptr<HudText>& titleText() const { return m_TitleText; }
    const std::shared_ptr<managers::PlayerInfoVO>& playerHold() const { return m_PlayerHold; }
    bool isLoadingPlayer() const { return m_Loader.isPending(); }

protected:
    void constructed() override;
    void updateDisplayInternal() override;
    void cleanupInternal() override;

private:
    void initChildren();

    std::array<std::shared_ptr<ButtonElement>, 3> m_Buttons;
    std::shared_ptr<HudText> m_TitleText;
    std::shared_ptr<managers::PlayerInfoVO> m_PlayerHold;
    OtherPlayerLoader m_Loader;
    bool m_TitleShown = false;
    // This row's member got a gift: its button stays disabled.
    bool m_GiftGiven = false;
    bool m_TitleLookupAsked = false;
};

} // namespace game::hud

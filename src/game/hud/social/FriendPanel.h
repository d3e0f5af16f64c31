#pragma once

#include "game/hud/buttons/ButtonElement.h"
#include "game/hud/common/OtherPlayerLoader.h"

#include <memory>
#include <string>

namespace managers {
class PlayerInfoVO;
}

namespace game::hud {

// One friend of the friends page, bound as "friend": name, medals, alliance
// and rank (hidden for a friend outside an alliance), the badges of where the
// friend comes from, a gift button and, on a tap, the friend's card. The
// friend's record is loaded first unless it is the player's own; a tap while
// that load is pending does nothing, and the load outlives the row.
class FriendPanel : public ButtonElement {
    RT_DECLARE_CLASS(FriendPanel)
public:
    static constexpr const char* kLoadingKey = "FriendPanel:showPlayerInfo";
    static constexpr const char* kGiftButtonSymbol = "GiftButtonMC";
    static constexpr const char* kVisitButtonSymbol = "VisitButtonMC";

    FriendPanel(DisplayPtr display, HudElement* parent);
    ~FriendPanel() override;

    std::string allianceRankString() const { return m_AllianceRankName; }
    void showPlayerInfo();
    void onGiftClick();
    bool isLoading() const { return m_Loader.isPending(); }
    const std::shared_ptr<ButtonElement>& giftButton() const { return m_GiftButton; }
    const std::shared_ptr<ButtonElement>& visitButton() const { return m_VisitButton; }

protected:
    void constructed() override;
    void initVariablesInternal() override;
    void updateDisplayInternal() override;
    void cleanupInternal() override;

private:
    std::shared_ptr<managers::PlayerInfoVO> boundFriend() const;
    std::shared_ptr<ButtonElement> childButtonBySymbol(const char* symbol) const;
    void showChild(const char* name, bool shown) const;

    std::string m_AllianceRankName;
    std::shared_ptr<ButtonElement> m_GiftButton;
    std::shared_ptr<ButtonElement> m_VisitButton;
    std::shared_ptr<managers::PlayerInfoVO> m_PlayerHold;
    OtherPlayerLoader m_Loader;
};

} // namespace game::hud

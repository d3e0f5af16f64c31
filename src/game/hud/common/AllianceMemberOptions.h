#pragma once

#include "game/hud/HudElement.h"
#include "game/hud/common/OtherPlayerLoader.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>
#include <vector>

namespace managers {
class FriendsInfoVO;
}

namespace game::hud {

class ButtonElement;

// The small panel of what the player's alliance rank allows on one member:
// the profile, a gift, kicking the member out, or making the member
// lieutenant, captain or leader. Kicks and rank changes are confirmed first
// and then go to AllianceManager; the server decides.
//
// A host (the alliance chat list, the alliance window's member list) adds the
// panel's art to its own display, converts it below itself, binds a member
// as "friend" under the panel's display name and redraws to show it, binds
// null to hide it. After every press while a member is bound the panel
// dispatches one "complete" (whatever the press did) and the host hides it.
class AllianceMemberOptions : public HudElement {
    RT_DECLARE_CLASS(AllianceMemberOptions)
public:
    // What a host offers the panel; found among the panel's ancestors.
    class Host {
    public:
        virtual ~Host() = default;
        // Called after each layout of the panel.
        virtual void repositionMemberOptions(AllianceMemberOptions& options) = 0;
        // True for the alliance window's member list: a change made from
        // there reopens the alliance window on success.
        virtual bool isAllianceWindowMemberList() const = 0;
    };

    static constexpr std::string_view kEventComplete = "complete";
    static constexpr std::string_view kLoadingKey = "AllianceMemberScrollCollectionItem:showPlayerInfo";
    static constexpr std::string_view kBackgroundClass = "BaseNewTagOrangeMC";
    // A gift from the alliance's member options.
    static constexpr uint32_t kGiftSource = 4;

    // The art classes of the seven buttons.
    static constexpr std::array<std::string_view, 7> s_ButtonDisplayTypes = {
        "VisitButtonMC",
        "GiftButtonMC",
        "ProfilebuttonMC",
        "KickOutButtonMC",
        "PromoteToLieutenantButtonMC",
        "PromoteToCaptainButtonMC",
        "PromoteToLeaderButtonMC"};
    // The gap between stacked buttons in the panel's units: 5 / the UI scale,
    // taken when first asked for.
    static double s_BufferSize();
    // Forgets the gap taken (tests change the UI scale).
    static void resetBufferSize();

    // False for the local player and for id 0.
    static bool hasValidOptionsForMember(const managers::FriendsInfoVO& member);

    AllianceMemberOptions(DisplayPtr display, HudElement* parent);
    ~AllianceMemberOptions() override;

    // ---- what the last redraw showed ----
    // The member bound, or null.
    std::shared_ptr<managers::FriendsInfoVO> member() const;
    const std::vector<std::shared_ptr<ButtonElement>>& shownButtons() const { return m_Shown; }
    const std::shared_ptr<HudElement>& background() const { return m_Background; }
    // The button of an art class of s_ButtonDisplayTypes, or null.
    std::shared_ptr<ButtonElement> button(std::string_view artClass) const;
    Host* host() const;

    // Stacks the buttons from the first one's place down and fits the
    // background around them, then lets the host place the panel.
    void reOrganizeWindow(const std::shared_ptr<HudElement>& background,
                          const std::vector<std::shared_ptr<ButtonElement>>& buttons);

    // Tools watch every redraw (null: none).
    using RedrawObserver = std::function<void(const AllianceMemberOptions&)>;
    static void setRedrawObserver(RedrawObserver observer);

protected:
    void constructed() override;
    void updateDisplayInternal() override;
    void cleanupInternal() override;

private:
    void initButtons();
    void onButtonClick(size_t index);
    void showProfile(const managers::FriendsInfoVO& member);

    std::array<std::shared_ptr<ButtonElement>, 7> m_Buttons;
    std::shared_ptr<HudElement> m_Background;
    std::vector<std::shared_ptr<ButtonElement>> m_Shown;
    OtherPlayerLoader m_ProfileLoader;
};

} // namespace game::hud

#pragma once

#include "game/hud/HudElement.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace managers {
class AllianceVO;
}
namespace rt {
class MouseEvent;
}

namespace game::hud {

class AllianceMemberScrollCollection;
class ButtonElement;

// The alliance window's panel of one alliance (the player's own or any
// other), bound as "alliance", with its member list and the buttons to ask
// to join (a player in no alliance; greyed below the alliance's minimum
// medals or when it is full), to leave (the own alliance) and to edit it
// (the own alliance's leader and captains). A record without members shows
// at once and its members are fetched once.
class MyAlliancePanel : public HudElement {
    RT_DECLARE_CLASS(MyAlliancePanel)
public:
    using AlliancePtr = std::shared_ptr<managers::AllianceVO>;

    static constexpr std::array<std::string_view, 3> s_ButtonDisplayTypes = {"JoinButtonMC", "LeaveButtonMC",
                                                                            "EditButtonMC"};

    MyAlliancePanel(DisplayPtr display, HudElement* parent);
    ~MyAlliancePanel() override;

    void setAlliance(const AlliancePtr& alliance);
    bool visible() const;
    void setVisible(bool visible);
    void onButtonClick(rt::MouseEvent& event);
    void confirmSendJoinRequest(const AlliancePtr& alliance);
    void sendJoinRequest(const AlliancePtr& alliance, int32_t result, const std::string& message);
    void onConfirmLeaveAlliance(int32_t result);

    // The bound alliance; null when none.
    AlliancePtr alliance() const;
    std::shared_ptr<ButtonElement> button(std::string_view displayType) const;
    std::shared_ptr<AllianceMemberScrollCollection> memberList() const;

protected:
    void constructed() override;
    void updateDisplayInternal() override;
    void cleanupInternal() override;

private:
    void initButtons();

    std::vector<std::shared_ptr<ButtonElement>> m_Buttons;
    // The alliance whose members were asked for: a reply still without them asks no more.
    int32_t m_MembersAskedFor = 0;
};

} // namespace game::hud

#pragma once

#include "game/hud/HudElement.h"
#include "game/hud/common/OtherPlayerLoader.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>
#include <vector>

namespace managers::vo {
class GlobalChatMessageVO;
}

namespace game::hud {

class ButtonElement;
class GlobalChatScrollCollection;

// The popup under a global chat message ("chatMessage" bound while open):
// the author's profile, report, mute or unmute for everyone; silence for
// moderators and administrators; gift and title for administrators. The
// roles only decide what is offered: the server decides what a role may do.
class GlobalChatOptions : public HudElement {
    RT_DECLARE_CLASS(GlobalChatOptions)
public:
    static constexpr std::array<std::string_view, 6> s_ButtonDisplayTypes = {
        "ProfilebuttonMC", "ReportButtonMC", "MuteButtonMC", "SilenceButtonMC", "GiftButtonMC", "TitleButtonMC"};
    static constexpr std::string_view kBackgroundClass = "BaseNewTagOrangeMC";
    static constexpr std::string_view kLoadingKey = "AllianceMemberScrollCollectionItem:showPlayerInfo";

    GlobalChatOptions(DisplayPtr display, HudElement* parent);
    ~GlobalChatOptions() override;

    // ---- what the popup holds (tests, tools) ----
    std::shared_ptr<managers::vo::GlobalChatMessageVO> message() const;
    // The button of that art class, or null.
    std::shared_ptr<ButtonElement> button(std::string_view artClass) const;
    // The visible buttons, in the order of s_ButtonDisplayTypes.
    std::vector<std::shared_ptr<ButtonElement>> shownButtons() const;
    const std::shared_ptr<rt::DisplayObject>& background() const { return m_Background; }
    bool isLoadingProfile() const { return m_ProfileLoader.isPending(); }

    // Tools watch every redraw (null: none).
    using RedrawObserver = std::function<void(const GlobalChatOptions&)>;
    static void setRedrawObserver(RedrawObserver observer);

protected:
    void constructed() override;
    void updateDisplayInternal() override;
    void cleanupInternal() override;

private:
    void initButtons();
    void onButtonClick(size_t index);
    void showProfile(int32_t authorId);
    GlobalChatScrollCollection* list() const;

    std::array<std::shared_ptr<ButtonElement>, 6> m_Buttons;
    std::shared_ptr<rt::DisplayObject> m_Background;
    // One profile at a time; the card it opens owns the record from then on.
    OtherPlayerLoader m_ProfileLoader;
};

} // namespace game::hud

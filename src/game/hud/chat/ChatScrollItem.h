#pragma once

#include "game/hud/HudElement.h"
#include "rt/geom/ColorTransform.h"

#include <array>
#include <cstdint>
#include <limits>
#include <memory>
#include <string_view>

namespace managers::vo {
class AllianceMessageVO;
}

namespace game::hud {

class ButtonElement;
class HudText;

// One row of the alliance chat: the bound message ("chatMessage") with its
// author's title and age, accept and decline buttons for a join request an
// officer may answer, a link to a planet of the running alliance challenge,
// or a shared battle's replay widget below the text. The background grows
// with what the row shows and the list lays the rows out again.
class ChatScrollItem : public HudElement {
    RT_DECLARE_CLASS(ChatScrollItem)
public:
    static constexpr std::string_view kAcceptButtonClass = "ConfirmButtonSmallMC";
    static constexpr std::string_view kDeclineButtonClass = "CancelButtonMC";
    static constexpr std::string_view kBackgroundClass = "ModalBackgroundMC";
    static constexpr std::string_view kReplayShareClass = "ReplayShareMC";
    static constexpr double kReplayShareX = 15;
    // What the background reaches below the last content.
    static constexpr double kBackgroundMargin = 10;

    ChatScrollItem(DisplayPtr display, HudElement* parent);
    ~ChatScrollItem() override;

    // Places the replay widget below the text (once per row).
    void setReplay();
    // Puts the replay widget below the text and fits the background around both.
    void positionElements();

    // ---- what the row holds (tests, tools) ----
    const std::shared_ptr<managers::vo::AllianceMessageVO>& message() const { return m_Message; }
    bool responseSubmitted() const { return m_ResponseSubmitted; }
    const std::shared_ptr<ButtonElement>& acceptButton() const { return m_RequestButtons[0]; }
    const std::shared_ptr<ButtonElement>& declineButton() const { return m_RequestButtons[1]; }
    const std::shared_ptr<ButtonElement>& planetProfile() const { return m_PlanetProfile; }
    const std::shared_ptr<HudElement>& replayShare() const { return m_ReplayShare; }
    const std::shared_ptr<HudText>& contentText() const { return m_ContentText; }
    const std::shared_ptr<rt::DisplayObject>& background() const { return m_Background; }
    double originalBackgroundSize() const { return m_OriginalBackgroundSize; }

protected:
    void constructed() override;
    void initVariablesInternal() override;
    void updateDisplayInternal() override;
    void cleanupInternal() override;

private:
    void initChildren();
    void onSetText(HudText& text);
    void onButtonClick(size_t index);
    void onProfilePlanetClick();
    // The author's title shown or taken away as the author's summary now says.
    void refreshTitle();
    void tellListToReposition();

    bool m_ResponseSubmitted = false;
    std::array<std::shared_ptr<ButtonElement>, 2> m_RequestButtons;
    rt::ColorTransform s_OriginalColorTransform;
    std::shared_ptr<ButtonElement> m_PlanetProfile;
    std::shared_ptr<managers::vo::AllianceMessageVO> m_Message;
    std::shared_ptr<HudText> m_ContentText;
    std::shared_ptr<HudText> m_SecondsAgoText;
    std::shared_ptr<HudText> m_TitleText;
    std::shared_ptr<HudElement> m_ReplayShare;
    std::shared_ptr<rt::DisplayObject> m_Background;
    double m_OriginalBackgroundSize = std::numeric_limits<double>::quiet_NaN();
    double m_OriginalContentHeight = std::numeric_limits<double>::quiet_NaN();
    double m_OriginalContentYPosition = std::numeric_limits<double>::quiet_NaN();
};

} // namespace game::hud

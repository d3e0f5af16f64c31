#pragma once

#include "game/hud/dialog/Dialog.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace managers::vo {
class NewsPanelInfoVO;
}
namespace rt {
class Event;
class TextFormat;
} // namespace rt

namespace game::hud {
class HudImage;
class HudText;
} // namespace game::hud

namespace game::hud::dialog {

// The daily news, one page at a time: title, banner scaled into the image
// box, the page's text with its link green and underlined, arrows and a page
// counter (hidden for a single page). A tap on the link's characters opens
// the address in the browser (http and https only).
class NewsInfoDialog : public Dialog {
    RT_DECLARE_CLASS(NewsInfoDialog)
public:
    using Panels = std::vector<std::shared_ptr<managers::vo::NewsPanelInfoVO>>;
    using ClickFunction = std::function<void(rt::MouseEvent&)>;

    static const rt::TextFormat& hyperlinkFormat();

    // At least one page (the opener checks).
    NewsInfoDialog(std::string infoTitle, Panels panels);

    std::string infoTitle() const { return m_InfoTitle; }
    int32_t currentPanel() const { return m_CurrentPanel + 1; }
    int32_t totalPanel() const { return static_cast<int32_t>(m_Panels.size()); }
    // Done calls `function` instead of closing; null disables it.
    void setClickFunction(ClickFunction function);
    void disableClose();

    const std::shared_ptr<ButtonElement>& acceptButton() const { return m_AcceptButton; }
    const std::shared_ptr<ButtonElement>& arrowLeft() const { return m_ArrowLeft; }
    const std::shared_ptr<ButtonElement>& arrowRight() const { return m_ArrowRight; }
    const std::shared_ptr<HudText>& textField() const { return m_TextField; }
    // The shown characters the link covers, [begin, end); begin -1 for none.
    std::pair<int, int> linkRange() const { return m_LinkRange; }

protected:
    void constructed() override;
    void initVariablesInternal() override;
    void initCompletedInternal() override;
    void updateDisplayInternal() override;
    void cleanupInternal() override;
    void setDialogFlags() override {
        m_DialogFlag = kDialogFlagHaveBlackBackground | kDialogFlagAlwaysInFront | kDialogFlagNeverHide;
    }

private:
    void initButtons();
    void showBanner(rt::DisplayObject& banner);
    void removeBanner();
    void onSelectClick(rt::MouseEvent& event);
    void onLeftArrowClick(rt::MouseEvent& event);
    void onRightArrowClick(rt::MouseEvent& event);
    void onTextClick(rt::Event& event);

    int32_t m_CurrentPanel = 0;
    std::string m_InfoTitle;
    Panels m_Panels;
    std::shared_ptr<HudImage> m_Image;
    std::shared_ptr<HudText> m_TextField;
    std::shared_ptr<ButtonElement> m_AcceptButton;
    std::shared_ptr<ButtonElement> m_ArrowLeft;
    std::shared_ptr<ButtonElement> m_ArrowRight;
    std::pair<int, int> m_LinkRange{-1, -1};
    bool m_TextListening = false;
};

} // namespace game::hud::dialog

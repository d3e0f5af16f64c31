#pragma once

#include "game/hud/dialog/Dialog.h"

#include <memory>

namespace managers::vo {
class TutorialDialogTag;
}

namespace game::hud {
class HudText;
}

namespace game::hud::dialog {

// One tutorial message: title, text and, when the message has one, a
// picture (published as "filename", framed by the art's "border" and
// "backdrop"). Its one button closes it as the close button does.
class TutorialDialog : public Dialog {
    RT_DECLARE_CLASS(TutorialDialog)
public:
    // The description's y with and without a picture.
    static constexpr double kDescriptionYWithPicture = 355;
    static constexpr double kDescriptionYWithoutPicture = 215;

    explicit TutorialDialog(std::shared_ptr<managers::vo::TutorialDialogTag> tag);

    const std::shared_ptr<HudText>& title() const { return m_Title; }
    const std::shared_ptr<HudText>& description() const { return m_Description; }
    const std::shared_ptr<ButtonElement>& button() const { return m_Button; }

protected:
    void setDialogFlags() override {
        m_DialogFlag = kDialogFlagHaveBlackBackground | kDialogFlagAlwaysInFront | kDialogFlagNeverHide;
    }
    void initVariablesInternal() override;
    void updateDisplayInternal() override;
    void cleanupInternal() override;

private:
    void showFrame(bool visible);

    std::shared_ptr<managers::vo::TutorialDialogTag> m_Tag;
    std::shared_ptr<HudText> m_Title;
    std::shared_ptr<HudText> m_Description;
    std::shared_ptr<ButtonElement> m_Button;
};

} // namespace game::hud::dialog

#pragma once

#include "game/hud/dialog/InfoDialog.h"

#include <memory>
#include <string>

namespace engine::vo {
class FilenameTagVO;
}
namespace managers::vo {
class ChallengeStateVO;
}

namespace game::hud {

class HudImage;
class HudText;

namespace dialog {

// A new challenge event was announced: the art's own title and text, the
// picture of the alliance-challenge tutorial dialog ("filename"), one button
// that closes. Waits for the home world.
class ChallengeAnnounceDialog : public Dialog {
    RT_DECLARE_CLASS(ChallengeAnnounceDialog)
public:
    static constexpr const char* kSymbol = "ChallengeAnnounceDialogMC";
    static constexpr int32_t kTutorialDialogId = 142;

    ChallengeAnnounceDialog();
    ~ChallengeAnnounceDialog() override;

    const std::shared_ptr<engine::vo::FilenameTagVO>& filename() const { return m_Filename; }
    const std::shared_ptr<HudImage>& image() const { return m_Image; }
    const std::shared_ptr<ButtonElement>& button() const { return m_Button; }

protected:
    void initVariablesInternal() override;
    void updateDisplayInternal() override;
    void cleanupInternal() override;
    void setDialogFlags() override { m_DialogFlag = kDialogFlagHomeworldOnly | kDialogFlagHaveBlackBackground; }

private:
    std::shared_ptr<HudText> m_Title;
    std::shared_ptr<HudImage> m_Image;
    std::shared_ptr<HudText> m_Description;
    std::shared_ptr<ButtonElement> m_Button;
    std::shared_ptr<engine::vo::FilenameTagVO> m_Filename;
};

// The player's alliance started a challenge: a title, a text and the
// challenge's lunar pool with thousands separated ("info$lunarRewards").
class BeginChallengeDialog : public Dialog {
    RT_DECLARE_CLASS(BeginChallengeDialog)
public:
    static constexpr const char* kSymbol = "BeginChallengeDialogMC";

    BeginChallengeDialog(std::string title, std::string text, std::shared_ptr<managers::vo::ChallengeStateVO> state);
    ~BeginChallengeDialog() override;

    std::string infoTitle() const { return m_InfoTitle; }
    std::string infoText() const { return m_InfoText; }
    std::string lunarRewards() const;
    const std::shared_ptr<ButtonElement>& acceptButton() const { return m_AcceptButton; }

protected:
    void initVariablesInternal() override;
    void cleanupInternal() override;
    void setDialogFlags() override { m_DialogFlag = kDialogFlagHomeworldOnly | kDialogFlagHaveBlackBackground; }

private:
    void onSelectClick(rt::MouseEvent& event);

    std::string m_InfoTitle;
    std::string m_InfoText;
    std::shared_ptr<ButtonElement> m_AcceptButton;
    std::shared_ptr<managers::vo::ChallengeStateVO> m_ChallengeData;
};

// A message about the alliance challenge; waits for the home world.
class ChallengeInfoDialog : public InfoDialog {
    RT_DECLARE_CLASS(ChallengeInfoDialog)
public:
    ChallengeInfoDialog(std::string title, std::string text);

protected:
    void setDialogFlags() override { m_DialogFlag = kDialogFlagHomeworldOnly | kDialogFlagHaveBlackBackground; }
};

// A message about the challenge map.
class ChallengeMapInfoDialog : public InfoDialog {
    RT_DECLARE_CLASS(ChallengeMapInfoDialog)
public:
    ChallengeMapInfoDialog(std::string title, std::string text);

protected:
    void setDialogFlags() override { m_DialogFlag = kDialogFlagHaveBlackBackground; }
};

} // namespace dialog
} // namespace game::hud

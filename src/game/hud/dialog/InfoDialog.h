#pragma once

#include "game/hud/dialog/Dialog.h"

#include <functional>
#include <memory>
#include <string>

namespace game::hud::dialog {

// A message with a title, a text and one button ("DoneButtonMC") that closes
// it. When cleaned up it tells the chat window whether to stay extended.
class InfoDialog : public Dialog {
    RT_DECLARE_CLASS(InfoDialog)
public:
    using ClickFunction = std::function<void(rt::MouseEvent&)>;

    InfoDialog(std::string title, std::string text, bool keepExtended);

    // The button calls `function` instead of closing; null greys it out.
    void setClickFunction(ClickFunction function);
    // The button can no longer close the dialog.
    void disableClose();
    std::string infoTitle() const { return m_InfoTitle; }
    std::string infoText() const { return m_InfoText; }
    // Whether the chat window stays extended after it.
    bool keepExtended() const { return m_KeepExtended; }
    const std::shared_ptr<ButtonElement>& acceptButton() const { return m_AcceptButton; }

protected:
    InfoDialog(DisplayPtr display, std::string title, std::string text, bool keepExtended);
    void constructed() override;
    void initVariablesInternal() override;
    void cleanupInternal() override;
    void setDialogFlags() override { m_DialogFlag = 38; }
    virtual void initButtons();
    virtual void onSelectClick(rt::MouseEvent& event);

private:
    std::string m_InfoTitle;
    std::string m_InfoText;
    std::shared_ptr<ButtonElement> m_AcceptButton;
    bool m_KeepExtended = false;
};

// The lost-connection message: localised from two tags, shown on the
// "loadingUi" layer by its creator (not handed to the dialog manager); a
// touch outside the art closes nothing.
class LostConnectionDialog : public InfoDialog {
    RT_DECLARE_CLASS(LostConnectionDialog)
public:
    static constexpr std::string_view kLostConnectionTitleTag = "lost_connection_title";

    LostConnectionDialog(std::string_view titleTag, std::string_view textTag);

protected:
    void createBackdrop() override;
    void onSelectClick(rt::MouseEvent& event) override;
    void cleanupInternal() override;

private:
    void leaveLoadingLayer();
};

// The please-wait dialog of the loading indicator; the back key leaves it alone.
class CourtesyLoadingDialog : public Dialog {
    RT_DECLARE_CLASS(CourtesyLoadingDialog)
public:
    CourtesyLoadingDialog();
    void onAndroidBackButton() override {}

protected:
    void setDialogFlags() override { m_DialogFlag = 550; }
};

} // namespace game::hud::dialog

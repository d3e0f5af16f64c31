#pragma once

#include "game/hud/dialog/Dialog.h"
#include "rt/lang/Value.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace game::hud::dialog {

// The base of every accept-or-decline question. The creator's callback gets
// the result code first, then the elements of the option "callbackParams"
// (an array), once per dialog. The option "sound" is played on acceptance.
// Options are read with engine::Utils::getObjectVal.
class ConfirmationDialog : public Dialog {
    RT_DECLARE_CLASS(ConfirmationDialog)
public:
    // The result code, then the callback parameters.
    using Callback = std::function<void(const std::vector<rt::Value>& arguments)>;

    static constexpr int32_t kReturnTypeFalse = 0;
    static constexpr int32_t kReturnTypeTrue = 1;
    static constexpr int32_t kReturnTypeStarGems = 2;
    static constexpr int32_t kReturnTypeNone = 3;
    static constexpr int32_t kReturnTypeExit = 4;
    static constexpr int32_t kReturnTypeBattleFuel = 5;
    static constexpr int32_t kReturnTypeRefillFuel = 6;

    ConfirmationDialog(DisplayPtr display, HudElement* parent, Callback callback, const rt::Value& options);

    void close() override;
    void onAndroidBackButton() override;
    std::string infoTitle() const { return m_InfoTitle; }
    std::string infoText() const { return m_InfoText; }
    int32_t returnValue() const { return m_ReturnValue; }
    const std::shared_ptr<ButtonElement>& acceptButton() const { return m_AcceptButton; }
    const std::shared_ptr<ButtonElement>& declineButton() const { return m_DeclineButton; }

    // Held for subclasses; the base never reads them.
    rt::Value m_CallBackPet;
    rt::Value m_CallBackDialog;
    rt::Value m_TargetTile;
    rt::Value m_EggHold;
    rt::Value m_CrystalHold;
    rt::Value m_RecipeHold;
    rt::Value m_BattleTag;

protected:
    void constructed() override;
    void initVariablesInternal() override;
    void initClose() override;
    void cleanupInternal() override;
    virtual void initButtons();
    virtual void onAcceptClick(rt::MouseEvent& event);
    virtual void onDeclineClick(rt::MouseEvent& event);
    virtual void sendCallBackInternal();
    // The variants' texts: options "title" and "info".
    void takeTexts(const rt::Value& options);

    Callback m_CallbackFunction;
    rt::Value m_CallbackParams;
    int32_t m_ReturnValue = kReturnTypeFalse;
    std::string m_InfoTitle;
    std::string m_InfoText;
    int32_t m_EndSoundId = -1;
    std::shared_ptr<ButtonElement> m_AcceptButton;
    std::shared_ptr<ButtonElement> m_DeclineButton;
    // The tutorial targets this dialog registered (the game-centre choice registers none).
    bool m_AcceptTarget = false;
    bool m_DeclineTarget = false;
};

// A plain question with a title and a text (options "title" and "info").
class ConfirmationDialogSimple : public ConfirmationDialog {
    RT_DECLARE_CLASS(ConfirmationDialogSimple)
public:
    ConfirmationDialogSimple(Callback callback, const rt::Value& options);

protected:
    void setDialogFlags() override { m_DialogFlag = 6; }
};

// Whether to quit the game, asked by the back key.
class ConfirmationDialogExitAndroid : public ConfirmationDialog {
    RT_DECLARE_CLASS(ConfirmationDialogExitAndroid)
public:
    ConfirmationDialogExitAndroid(Callback callback, const rt::Value& options);

protected:
    void setDialogFlags() override { m_DialogFlag = 550; }
};

// The Game Center account's save (1) or the device's (0).
class ConfirmationDialogSelectWhichGameCenterSave : public ConfirmationDialog {
    RT_DECLARE_CLASS(ConfirmationDialogSelectWhichGameCenterSave)
public:
    ConfirmationDialogSelectWhichGameCenterSave(Callback callback, const rt::Value& options);

protected:
    void setDialogFlags() override { m_DialogFlag = 14; }
    void initButtons() override;
    void initClose() override;
};

} // namespace game::hud::dialog

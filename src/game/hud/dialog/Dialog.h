#pragma once

#include "game/hud/HudElement.h"
#include "managers/ui/DialogManager.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace rt {
class DisplayObject;
class Event;
class MouseEvent;
class Sprite;
} // namespace rt

namespace game::hud {

class ButtonElement;

namespace dialog {

// The size marker of a dialog's art ("ModalSizeMC"): an invisible element
// whose bounds give the dialog's logical size. It empties its clip.
class ModalSize : public HudElement {
    RT_DECLARE_CLASS(ModalSize)
public:
    ModalSize(DisplayPtr display, HudElement* parent);
    void setScale(double sx, double sy);

    double m_Width;
    double m_Height;
};

// The base of every dialog, window and full-screen screen: a root element
// over one art symbol with flags that tell the dialog manager how to stack
// it, a stage-sized backdrop behind the art, a logical size (the ModalSize
// marker, else the art), scaling by the HUD scale, centring, a close button
// ("CancelButtonMC") and the back key.
//
// Two-phase: a subclass constructor stores what its life cycle needs (texts,
// callbacks, the backdrop opacity) and passes its art; create<T>() then runs
// constructed(): the walk and the life cycle (initVariablesInternal reaches
// setSize, createBackdrop, constrainToStageSize, initClose, positionDisplay),
// then world input is blocked, the flags are set and the native stage reset
// is installed. Subclass overrides of constructed() call the base first and
// then find their buttons. From then until close() (or destruction) world
// input stays blocked by this dialog.
class Dialog : public HudElement, public managers::ManagedDialog {
    RT_DECLARE_CLASS(Dialog)
public:
    static constexpr uint32_t kDialogFlagHomeworldOnly = managers::DialogFlags::kHomeworldOnly;
    static constexpr uint32_t kDialogFlagHaveBlackBackground = managers::DialogFlags::kHaveBlackBackground;
    static constexpr uint32_t kDialogFlagAlwaysInFront = managers::DialogFlags::kAlwaysInFront;
    static constexpr uint32_t kDialogFlagOnlyShowThisOne = managers::DialogFlags::kOnlyShowThisOne;
    static constexpr uint32_t kDialogFlagAlwaysInBack = managers::DialogFlags::kAlwaysInBack;
    static constexpr uint32_t kDialogFlagNeverHide = managers::DialogFlags::kNeverHide;
    static constexpr uint32_t kDialogFlagTheLoneliestDialog = managers::DialogFlags::kTheLoneliestDialog;
    static constexpr uint32_t kDialogFlagFullScreenDialog = managers::DialogFlags::kFullScreenDialog;
    static constexpr uint32_t kDialogFlagEndBattleItem = managers::DialogFlags::kEndBattleItem;
    static constexpr uint32_t kDialogFlagLoading = managers::DialogFlags::kLoading;

    static constexpr std::string_view kEventTypeChildClose = "kEventTypeChildClose";
    static constexpr std::string_view kEventTypeClose = managers::DialogManager::kEventTypeClose;
    static constexpr std::string_view kEventTypeChangeCurrentCapacity = "kEventTypeChangeCurrentCapacity";

    // The instance of an art symbol, or (logged) an empty sprite when the
    // library lacks it, so a dialog never stands on a null display.
    static DisplayPtr createArt(std::string_view symbol);

    Dialog(DisplayPtr display, HudElement* parent);
    ~Dialog() override;

    uint32_t m_DialogFlag = 0;

    // Closes once: gives back the input block and the stage reset, sends the
    // close event (the manager lets go), cleans up. A second call does nothing.
    void close() override;
    bool isClosed() const { return m_Closed; }
    void onAndroidBackButton() override;
    bool isActive() const;
    bool doesDialogHaveFlag(uint32_t flag) const override { return (m_DialogFlag & flag) != 0; }

    // ---- the manager's view ----
    const std::shared_ptr<rt::DisplayObject>& dialogDisplay() const override { return m_Display; }
    void updateDialogDisplay() override { updateDisplay(); }
    rt::EventDispatcher& dialogEvents() override { return *this; }
    std::string dialogClassName() const override { return elementClassName(); }

    double dialogWidth() const { return m_DialogWidth; }
    double dialogHeight() const { return m_DialogHeight; }
    const std::shared_ptr<rt::Sprite>& backdrop() const { return m_Backdrop; }
    const std::shared_ptr<ButtonElement>& closeButton() const { return m_CloseButton; }

protected:
    void constructed() override;
    void initVariablesInternal() override;
    void cleanupInternal() override;

    virtual void createBackdrop();
    virtual void initClose();
    // The close button is the first child of this art symbol; it is the tutorial's "close dialog" target.
    void initCloseWith(std::string_view symbol);
    virtual void onCloseClick(rt::MouseEvent& event);
    virtual void onGainedActive() {}
    virtual void onLostActive() {}
    virtual void positionDisplay();
    virtual void constrainToStageSize();
    virtual void setDialogFlags() { m_DialogFlag = 0; }
    // The data of the close event (none unless a dialog tells its listeners more).
    virtual rt::Value closeEventData() const;

    // The first direct child element whose display is an instance of the art symbol.
    ElementPtr getChildElementByDisplayType(std::string_view symbol) const;
    // The same, kept only when it is a ButtonElement.
    std::shared_ptr<ButtonElement> findButton(std::string_view symbol) const;
    // Opens a web page in the system browser: an http or https address as it
    // is, an address without a scheme relative to the content-delivery base.
    // Throws rt::Error when it cannot be opened (another scheme, no base).
    static void openWebPage(const std::string& address);
    // A "mouseUp" for handlers that the back key reaches.
    void withBackKeyEvent(const std::function<void(rt::MouseEvent&)>& handler);

    double m_DialogWidth = 0;
    double m_DialogHeight = 0;
    std::shared_ptr<ButtonElement> m_CloseButton;
    std::shared_ptr<ButtonElement> m_InfoButton;
    double m_BackdropAlpha = 0;
    bool m_HasBackdropClose = false;
    bool m_InputManagerNativeReset = false;

private:
    void setSize();
    void onChildClose(rt::Event& event);
    void onGainedActiveEvent(rt::Event& event);
    void onLostActiveEvent(rt::Event& event);
    void closeActiveDialog(rt::Event& event);

    std::shared_ptr<rt::Sprite> m_Backdrop;
    bool m_BackdropListening = false;
    // The world-input block is held by this token, so a dialog dropped
    // without close still gives it back.
    std::shared_ptr<const int> m_InputBlockToken;
    bool m_InputBlocked = false;
    bool m_Closed = false;
};

} // namespace dialog
} // namespace game::hud

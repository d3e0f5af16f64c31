#pragma once

#include "rt/events/EventDispatcher.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace rt {
class DisplayObject;
class DisplayObjectContainer;
class Shape;
} // namespace rt

namespace managers {

// The dialog flags: how the manager stacks and shows a dialog (a bitwise union).
struct DialogFlags {
    static constexpr uint32_t kHomeworldOnly = 1;
    static constexpr uint32_t kHaveBlackBackground = 2;
    static constexpr uint32_t kAlwaysInFront = 4;
    static constexpr uint32_t kOnlyShowThisOne = 8;
    static constexpr uint32_t kAlwaysInBack = 16;
    static constexpr uint32_t kNeverHide = 32;
    static constexpr uint32_t kTheLoneliestDialog = 64;
    static constexpr uint32_t kFullScreenDialog = 128;
    static constexpr uint32_t kEndBattleItem = 256;
    static constexpr uint32_t kLoading = 512;
};

// What the manager needs of a dialog. The HUD's Dialog implements it; the
// manager sits below the HUD and sees dialogs only through this.
class ManagedDialog {
public:
    virtual ~ManagedDialog();
    virtual const std::shared_ptr<rt::DisplayObject>& dialogDisplay() const = 0;
    virtual bool doesDialogHaveFlag(uint32_t flag) const = 0;
    virtual void onAndroidBackButton() = 0;
    virtual void close() = 0;
    virtual void updateDialogDisplay() = 0;
    // The end-of-battle dialog takes the end-battle items off the layer.
    virtual bool isEndBattleDialog() const { return false; }
    // Where the dialog sends its close event and hears gained/lost active.
    virtual rt::EventDispatcher& dialogEvents() = 0;
    virtual std::string dialogClassName() const = 0;
};

// What the dialog manager and the back key need of the game above them: the
// game mode, the main HUD, the playfield, the replay view, tutorial arrows,
// the quit question and leaving the application. The HUD installs an
// implementation that forwards to its HudServices (HudManager::init); the
// default answers as if no game existed (mode 0, nothing open) and quits the
// runtime's application.
class DialogServices {
public:
    using ResultFunction = std::function<void(int32_t result)>;

    static DialogServices& get();
    // Installs services (null: back to the default); returns the ones replaced.
    static std::shared_ptr<DialogServices> install(std::shared_ptr<DialogServices> services);

    virtual ~DialogServices();

    virtual int32_t gameMode();
    // ---- main HUD (skipped when there is none) ----
    virtual void addBackdropOnMultipleDialogs();
    virtual void removeBackdropOnMultipleDialogs();
    virtual void hideOnFullscreenDialog();
    virtual void showOnFullscreenDialog();
    virtual bool isChatWindowOpen();
    virtual void mainHudBackButton();
    virtual bool hasTargetTile();
    virtual void clearTargetTile();
    virtual bool cancelPlacementButtonIsVisible();
    // ---- playfield ----
    virtual bool isTileSelectInProgress();
    virtual void cancelTileSelect();
    virtual bool isPlacementInProgress();
    virtual void cancelPlacement();
    // ---- replay ----
    virtual bool hasReplayView();
    virtual void replayBackButton();
    // ---- tutorial ----
    virtual void checkArrowDisplay();
    // ---- quitting ----
    // Opens the quit question with these texts; `onResult` gets its answer.
    virtual void confirmationDialogExitAndroid(ResultFunction onResult, const std::string& title,
                                               const std::string& info);
    virtual void exitApplication(int32_t code);
};

// Which dialogs are on the native display's "dialogs" layer, in which order,
// and which one is active. Every dialog handed over stays in one queue until
// its close; the layer is the queue's current presentation and is rebuilt
// from it whenever a dialog closes. The queue owns its dialogs until their
// close. All static; reset() for tests.
class DialogManager {
public:
    using DialogPtr = std::shared_ptr<ManagedDialog>;

    static constexpr std::string_view kEventTypeDialogSetActive = "kEventTypeDialogSetActive";
    static constexpr std::string_view kEventTypeDialogRemoveActive = "kEventTypeDialogRemoveActive";
    static constexpr std::string_view kEventTypeAllDialogClose = "kEventTypeAllDialogClose";
    static constexpr std::string_view kEventTypeDialogGainedActive = "kEventTypeDialogGainedActive";
    static constexpr std::string_view kEventTypeDialogLostActive = "kEventTypeDialogLostActive";
    // The dialog's own close event, which the manager acts on.
    static constexpr std::string_view kEventTypeClose = "kEventTypeClose";

    static constexpr int32_t GAME_MODE_PLAY = 15;
    static constexpr int32_t GAME_MODE_DEBUG = 23;
    static constexpr int32_t GAME_MODE_END_OF_BATTLE = 33;

    DialogManager() = delete;

    // A dialog already queued only has setActive run again.
    static void pushDialog(const DialogPtr& dialog);
    // Mode 1 replaces the active dialog (taken out without closing); with no
    // active dialog it acts as mode 0. A dialog already queued is not queued twice.
    static void unshiftDialog(const DialogPtr& dialog, int32_t mode);
    static void closeAll();
    static void closeActive();
    static void onAndroidBackButton();
    static void updateDisplay();
    static ManagedDialog* getActive();
    static bool isActive(const ManagedDialog* dialog);
    static ManagedDialog* getDialogByDisplayObject(const rt::DisplayObject* display);
    template <typename T> static T* getDialogByType() {
        for (const auto& dialog : queueSnapshot()) {
            if (auto* typed = dynamic_cast<T*>(dialog.get()))
                return typed;
        }
        return nullptr;
    }
    static ManagedDialog* getDialogByFlag(uint32_t flag);
    static bool hasDialog();
    static bool dialogIsCovered(const ManagedDialog* dialog);
    static void flushDialogs(uint32_t flags);
    static bool isQueued(const ManagedDialog* dialog);

    // The manager's own events (set active, remove active, all closed).
    static void addEventListener(std::string_view type, const rt::EventListener& listener);
    static void removeEventListener(std::string_view type, const rt::EventListener& listener);

    // The queue in order and the layer (tests, the probe).
    static std::vector<DialogPtr> queueSnapshot();
    static std::shared_ptr<rt::DisplayObjectContainer> dialogLayer();
    // The shared backdrop, once made.
    static const std::shared_ptr<rt::Shape>& sharedBackdrop();

    // Drops the queue, the listeners and the backdrop without closing anything (tests).
    static void reset();

private:
    static void setActive(const DialogPtr& dialog);
    static void removeDialog(const DialogPtr& dialog);
    static void onActiveDialogClose(rt::Event& event);
    static void removeClosedDialog(const DialogPtr& dialog);
    static void hideAllDialogs(bool all);
    static void supplyDialogBackdrop();
    static void removeDialogBackdrop();
    static void checkFullscreenDialog();
    static void rebuildLayer();
    static void dispatch(std::string_view type);
    static void takeOffLayer(rt::DisplayObject& display);
    static DialogPtr ownerOf(const rt::DisplayObject* display);
    static DialogPtr findQueued(const ManagedDialog* dialog);
};

} // namespace managers

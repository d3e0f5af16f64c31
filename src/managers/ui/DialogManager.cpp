#include "managers/ui/DialogManager.h"

#include "engine/app/Globals.h"
#include "engine/display/NativeDisplay.h"
#include "rt/app/Application.h"
#include "rt/app/Log.h"
#include "rt/display/DisplayObject.h"
#include "rt/display/DisplayObjectContainer.h"
#include "rt/display/Shape.h"
#include "rt/events/Event.h"
#include "rt/platform/NativeStage.h"

#include <algorithm>
#include <unordered_map>
#include <unordered_set>
#include <utility>

namespace managers {

namespace {

constexpr const char* kDialogLog = "DialogManager";

struct DialogManagerState {
    std::shared_ptr<rt::EventDispatcher> dispatcher = std::make_shared<rt::EventDispatcher>();
    std::weak_ptr<ManagedDialog> active;
    std::vector<DialogManager::DialogPtr> queue;
    std::shared_ptr<rt::Shape> backdrop;
    // The layer the manager last put a display on. A display's parent pointer
    // outlives a freed layer (the native display of an earlier run), so
    // whether a display is shown is asked of a live layer's children; a layer
    // adopted with no display of an older one about may answer by the parent.
    std::weak_ptr<rt::DisplayObjectContainer> layer;
    bool isLayerTrusted = false;
    // The queue by display, and how many queued dialogs have the flags a
    // rebuild must look for (flags are set when a dialog is made), so that a
    // close costs in proportion to the stack, not its square.
    std::unordered_map<const rt::DisplayObject*, DialogManager::DialogPtr> byDisplay;
    int32_t lonelyOrEndBattleItems = 0;
    int32_t fullScreens = 0;
    // While a close rebuilds the layer (see dialogLayerPlace): the displays
    // shown before it, kept as the layer's topmost children above the part
    // the replay has rebuilt, and the child count the manager left there.
    std::weak_ptr<rt::DisplayObjectContainer> keptLayer;
    const rt::DisplayObjectContainer* keptOn = nullptr;
    std::unordered_set<const rt::DisplayObject*> kept;
    int keptChildren = 0;
};

DialogManagerState& dialogState() {
    static DialogManagerState state;
    return state;
}

bool dialogManagerHasChild(const rt::DisplayObjectContainer& layer, const rt::DisplayObject& display) {
    const auto& children = layer.children();
    return std::any_of(
        children.begin(), children.end(),
        [&display](const std::shared_ptr<rt::DisplayObject>& child) { return child.get() == &display; });
}

bool dialogManagerIsChildOf(const rt::DisplayObjectContainer& layer, const rt::DisplayObject& display) {
    // The address alone is compared: a stale parent is never followed.
    if (display.parent() != &layer)
        return false;
    const DialogManagerState& state = dialogState();
    if (state.isLayerTrusted && state.layer.lock().get() == &layer)
        return true;
    return dialogManagerHasChild(layer, display);
}

// ---- the layer while a close rebuilds it ----
// A close replays the queue over an emptied layer. Taking every shown
// display off the stage and putting it back walks every dialog's display
// tree twice per close, so the shown displays are kept on the layer instead,
// as its topmost children, and the rules see only the part below them (the
// rebuilt part): placing a kept display moves it into that part without
// leaving the stage, and what the replay does not place again leaves the
// layer when the replay ends. A layer changed behind the manager's back ends
// the keeping at once, as if the kept displays had been taken off first.

bool dialogLayerIsKeeping(const rt::DisplayObjectContainer& layer) {
    const DialogManagerState& state = dialogState();
    return !state.kept.empty() && state.keptOn == &layer;
}

// Takes off what is still kept.
void dialogLayerRelease() {
    DialogManagerState& state = dialogState();
    if (state.kept.empty())
        return;
    const auto layer = state.keptLayer.lock();
    const std::unordered_set<const rt::DisplayObject*> kept = std::move(state.kept);
    state.kept.clear();
    state.keptOn = nullptr;
    state.keptLayer.reset();
    if (!layer)
        return;
    for (int child = layer->numChildren() - 1; child >= 0; --child) {
        if (child < layer->numChildren() && kept.count(layer->getChildAt(child).get()) != 0)
            layer->removeChildAt(child);
    }
}

// After each change the manager makes to the layer.
void dialogLayerNote(const rt::DisplayObjectContainer& layer) {
    DialogManagerState& state = dialogState();
    if (state.keptOn == &layer)
        state.keptChildren = layer.numChildren();
}

// Ends the keeping when the layer's children were added or removed by others.
void dialogLayerCheck(const rt::DisplayObjectContainer& layer) {
    if (dialogLayerIsKeeping(layer) && layer.numChildren() != dialogState().keptChildren)
        dialogLayerRelease();
}

// The number of children the rules see.
int dialogLayerCount(const rt::DisplayObjectContainer& layer) {
    dialogLayerCheck(layer);
    if (!dialogLayerIsKeeping(layer))
        return layer.numChildren();
    return layer.numChildren() - static_cast<int>(dialogState().kept.size());
}

bool dialogLayerIsKept(const rt::DisplayObjectContainer& layer, const rt::DisplayObject& display) {
    dialogLayerCheck(layer);
    return dialogLayerIsKeeping(layer) && dialogState().kept.count(&display) != 0;
}

// On the layer as the rules see it.
bool dialogLayerHolds(const rt::DisplayObjectContainer& layer, const rt::DisplayObject& display) {
    return display.parent() == &layer && !dialogLayerIsKept(layer, display);
}

// Puts the display at the index of the part the rules see (at most its count).
void dialogLayerPlace(rt::DisplayObjectContainer& layer, const std::shared_ptr<rt::DisplayObject>& display,
                      int index) {
    DialogManagerState& state = dialogState();
    if (dialogLayerIsKept(layer, *display)) {
        // It lies above the rebuilt part; most often it is the lowest kept
        // display and the index is the rebuilt part's top, where it already is.
        state.kept.erase(display.get());
        if (layer.getChildAt(index).get() != display.get())
            layer.setChildIndex(display.get(), index);
    } else {
        layer.addChildAt(display, index);
    }
    dialogLayerNote(layer);
}

void dialogLayerRemoveAt(rt::DisplayObjectContainer& layer, int index) {
    layer.removeChildAt(index);
    dialogLayerNote(layer);
}

// The layer the manager puts displays on from now on.
void dialogManagerAdopt(const std::shared_ptr<rt::DisplayObjectContainer>& layer) {
    DialogManagerState& state = dialogState();
    if (state.layer.lock() == layer)
        return;
    if (state.keptOn && state.keptOn != layer.get())
        dialogLayerRelease();
    state.layer = layer;
    state.isLayerTrusted = false;
    // A backdrop left on another layer, which may be gone, is not reused.
    if (state.backdrop && state.backdrop->parent() && !dialogManagerHasChild(*layer, *state.backdrop))
        state.backdrop.reset();
    bool isClean = true;
    for (const auto& queued : state.queue) {
        const rt::DisplayObject& display = *queued->dialogDisplay();
        if (display.parent() && !dialogManagerHasChild(*layer, display))
            isClean = false;
    }
    state.isLayerTrusted = isClean;
}

void dialogManagerCount(const DialogManager::DialogPtr& dialog, int32_t by) {
    DialogManagerState& state = dialogState();
    if (dialog->doesDialogHaveFlag(DialogFlags::kTheLoneliestDialog) ||
        dialog->doesDialogHaveFlag(DialogFlags::kEndBattleItem))
        state.lonelyOrEndBattleItems += by;
    if (dialog->doesDialogHaveFlag(DialogFlags::kFullScreenDialog))
        state.fullScreens += by;
}

void dialogManagerEnqueue(const DialogManager::DialogPtr& dialog) {
    DialogManagerState& state = dialogState();
    state.queue.push_back(dialog);
    state.byDisplay[dialog->dialogDisplay().get()] = dialog;
    dialogManagerCount(dialog, 1);
}

void dialogManagerDequeue(std::vector<DialogManager::DialogPtr>::iterator at) {
    DialogManagerState& state = dialogState();
    const DialogManager::DialogPtr dialog = *at;
    state.queue.erase(at);
    if (const auto found = state.byDisplay.find(dialog->dialogDisplay().get());
        found != state.byDisplay.end() && found->second == dialog)
        state.byDisplay.erase(found);
    dialogManagerCount(dialog, -1);
}

// On the live layer the manager uses.
bool dialogManagerShows(const rt::DisplayObject& display) {
    const auto layer = dialogState().layer.lock();
    return layer && dialogManagerIsChildOf(*layer, display) && dialogLayerHolds(*layer, display);
}

std::shared_ptr<DialogServices>& dialogServicesSlot() {
    static std::shared_ptr<DialogServices> services;
    return services;
}

bool hasFlag(const ManagedDialog* dialog, uint32_t flag) {
    return dialog && dialog->doesDialogHaveFlag(flag);
}

} // namespace

ManagedDialog::~ManagedDialog() = default;

// ---- services ------------------------------------------------------------------------------------

DialogServices::~DialogServices() = default;

DialogServices& DialogServices::get() {
    auto& slot = dialogServicesSlot();
    if (!slot)
        slot = std::make_shared<DialogServices>();
    return *slot;
}

std::shared_ptr<DialogServices> DialogServices::install(std::shared_ptr<DialogServices> services) {
    auto previous = std::move(dialogServicesSlot());
    dialogServicesSlot() = std::move(services);
    return previous;
}

int32_t DialogServices::gameMode() {
    return 0;
}
void DialogServices::addBackdropOnMultipleDialogs() {}
void DialogServices::removeBackdropOnMultipleDialogs() {}
void DialogServices::hideOnFullscreenDialog() {}
void DialogServices::showOnFullscreenDialog() {}
bool DialogServices::isChatWindowOpen() {
    return false;
}
void DialogServices::mainHudBackButton() {}
bool DialogServices::hasTargetTile() {
    return false;
}
void DialogServices::clearTargetTile() {}
bool DialogServices::cancelPlacementButtonIsVisible() {
    return false;
}
bool DialogServices::isTileSelectInProgress() {
    return false;
}
void DialogServices::cancelTileSelect() {}
bool DialogServices::isPlacementInProgress() {
    return false;
}
void DialogServices::cancelPlacement() {}
bool DialogServices::hasReplayView() {
    return false;
}
void DialogServices::replayBackButton() {}
void DialogServices::checkArrowDisplay() {}

void DialogServices::confirmationDialogExitAndroid(ResultFunction, const std::string&, const std::string&) {
    rt::Log::info(kDialogLog, "DialogServices: no quit question without the HUD");
}

void DialogServices::exitApplication(int32_t code) {
    rt::Application::instance().quit(code);
}

// ---- lookups -------------------------------------------------------------------------------------

std::shared_ptr<rt::DisplayObjectContainer> DialogManager::dialogLayer() {
    auto display = engine::NativeDisplay::getInstance();
    return display ? display->resolveClip(engine::NativeDisplay::LAYER_DIALOGS) : nullptr;
}

std::vector<DialogManager::DialogPtr> DialogManager::queueSnapshot() {
    return dialogState().queue;
}

const std::shared_ptr<rt::Shape>& DialogManager::sharedBackdrop() {
    return dialogState().backdrop;
}

DialogManager::DialogPtr DialogManager::findQueued(const ManagedDialog* dialog) {
    for (const auto& queued : dialogState().queue) {
        if (queued.get() == dialog)
            return queued;
    }
    return nullptr;
}

bool DialogManager::isQueued(const ManagedDialog* dialog) {
    return dialog && findQueued(dialog) != nullptr;
}

DialogManager::DialogPtr DialogManager::ownerOf(const rt::DisplayObject* display) {
    if (!display)
        return nullptr;
    const auto& byDisplay = dialogState().byDisplay;
    if (const auto found = byDisplay.find(display);
        found != byDisplay.end() && found->second->dialogDisplay().get() == display)
        return found->second;
    // A dialog whose display changed since it was queued.
    for (const auto& queued : dialogState().queue) {
        if (queued->dialogDisplay().get() == display)
            return queued;
    }
    return nullptr;
}

ManagedDialog* DialogManager::getDialogByDisplayObject(const rt::DisplayObject* display) {
    return ownerOf(display).get();
}

ManagedDialog* DialogManager::getActive() {
    return dialogState().active.lock().get();
}

bool DialogManager::isActive(const ManagedDialog* dialog) {
    return dialog && getActive() == dialog;
}

ManagedDialog* DialogManager::getDialogByFlag(uint32_t flag) {
    for (const auto& queued : dialogState().queue) {
        if (queued->doesDialogHaveFlag(flag))
            return queued.get();
    }
    return nullptr;
}

bool DialogManager::hasDialog() {
    const auto& queue = dialogState().queue;
    if (queue.empty())
        return false;
    if (DialogServices::get().gameMode() == GAME_MODE_PLAY)
        return true;
    return !std::all_of(queue.begin(), queue.end(),
                        [](const DialogPtr& dialog) { return dialog->doesDialogHaveFlag(DialogFlags::kHomeworldOnly); });
}

bool DialogManager::dialogIsCovered(const ManagedDialog* dialog) {
    auto layer = dialogLayer();
    if (!dialog || !layer)
        return false;
    const int count = dialogLayerCount(*layer);
    const rt::DisplayObject* display = dialog->dialogDisplay().get();
    if (count == 0 || !layer->contains(display) || !dialogLayerHolds(*layer, *display))
        return false;
    return layer->getChildAt(count - 1).get() != display;
}

// ---- events --------------------------------------------------------------------------------------

void DialogManager::addEventListener(std::string_view type, const rt::EventListener& listener) {
    dialogState().dispatcher->addEventListener(type, listener);
}

void DialogManager::removeEventListener(std::string_view type, const rt::EventListener& listener) {
    dialogState().dispatcher->removeEventListener(type, listener);
}

void DialogManager::dispatch(std::string_view type) {
    rt::Event event{std::string(type)};
    // The dispatcher may be replaced by reset() inside a listener.
    auto dispatcher = dialogState().dispatcher;
    dispatcher->dispatchEvent(event);
}

// ---- handing over --------------------------------------------------------------------------------

void DialogManager::pushDialog(const DialogPtr& dialog) {
    if (!dialog)
        return;
    if (!isQueued(dialog.get()))
        dialogManagerEnqueue(dialog);
    setActive(dialog);
}

void DialogManager::unshiftDialog(const DialogPtr& dialog, int32_t mode) {
    if (!dialog)
        return;
    if (!isQueued(dialog.get()))
        dialogManagerEnqueue(dialog);
    if (mode == 1) {
        if (DialogPtr active = dialogState().active.lock(); active && active != dialog) {
            pushDialog(active);
            removeDialog(active);
        }
    }
    setActive(dialog);
}

void DialogManager::takeOffLayer(rt::DisplayObject& display) {
    for (const auto& layer : {dialogState().layer.lock(), dialogLayer()}) {
        if (layer && dialogManagerIsChildOf(*layer, display)) {
            dialogLayerCheck(*layer);
            dialogState().kept.erase(&display);
            layer->removeChild(&display);
            dialogLayerNote(*layer);
            return;
        }
    }
}

void DialogManager::setActive(const DialogPtr& dialog) {
    auto& state = dialogState();
    const DialogPtr former = state.active.lock();
    ManagedDialog* d = dialog.get();
    // Registering the same function again is ignored, so the manager's own
    // close handler is there whatever the dialog's other listeners are.
    d->dialogEvents().addEventListener(kEventTypeClose, rt::EventListener(&DialogManager::onActiveDialogClose));

    if (hasFlag(d, DialogFlags::kTheLoneliestDialog) && former)
        return;
    if (former && hasFlag(former.get(), DialogFlags::kOnlyShowThisOne) && !hasFlag(d, DialogFlags::kNeverHide) &&
        !(hasFlag(d, DialogFlags::kOnlyShowThisOne) && hasFlag(d, DialogFlags::kAlwaysInFront) &&
          !hasFlag(former.get(), DialogFlags::kAlwaysInFront)))
        return;

    auto layer = dialogLayer();
    rt::DisplayObject& display = *d->dialogDisplay();
    if (hasFlag(d, DialogFlags::kHomeworldOnly)) {
        const int32_t mode = DialogServices::get().gameMode();
        if (mode != GAME_MODE_PLAY && mode != GAME_MODE_DEBUG) {
            if (layer && display.parent() == layer.get())
                takeOffLayer(display);
            return;
        }
    }
    if (!layer) {
        rt::Log::error(kDialogLog, "DialogManager: no \"dialogs\" layer; " + d->dialogClassName() + " stays queued");
        return;
    }
    dialogManagerAdopt(layer);
    if (hasFlag(d, DialogFlags::kTheLoneliestDialog) && dialogLayerCount(*layer) > 0)
        return;
    if (hasFlag(d, DialogFlags::kOnlyShowThisOne))
        hideAllDialogs(false);

    const int count = dialogLayerCount(*layer);
    if (dialogLayerHolds(*layer, display)) {
        if (!former || layer->getChildAt(count - 1).get() == &display)
            state.active = dialog;
    } else if (hasFlag(d, DialogFlags::kAlwaysInFront)) {
        if (former && hasFlag(former.get(), DialogFlags::kLoading) && count >= 2)
            dialogLayerPlace(*layer, d->dialogDisplay(), count - 2);
        else
            dialogLayerPlace(*layer, d->dialogDisplay(), count);
        state.active = dialog;
    } else if (count == 0) {
        dialogLayerPlace(*layer, d->dialogDisplay(), 0);
        state.active = dialog;
    } else {
        int index = 0;
        const bool inBack = hasFlag(d, DialogFlags::kAlwaysInBack);
        for (int child = count - 1; child >= 0; --child) {
            DialogPtr owner = ownerOf(layer->getChildAt(child).get());
            if (!owner)
                continue;
            const bool stops = inBack ? owner->doesDialogHaveFlag(DialogFlags::kAlwaysInBack)
                                      : !owner->doesDialogHaveFlag(DialogFlags::kAlwaysInFront);
            if (stops) {
                index = child + 1;
                break;
            }
        }
        if (index == count)
            state.active = dialog;
        dialogLayerPlace(*layer, d->dialogDisplay(), index);
    }

    // Loneliest dialogs leave as soon as another one is active; end-battle
    // items leave under the end-of-battle dialog. Walked from the top, so
    // neighbours are both seen.
    for (int child = state.lonelyOrEndBattleItems > 0 ? dialogLayerCount(*layer) - 1 : -1; child >= 0; --child) {
        if (child >= dialogLayerCount(*layer))
            continue;
        const auto& shown = layer->getChildAt(child);
        DialogPtr owner = ownerOf(shown.get());
        if (!owner)
            continue;
        const bool lonely =
            owner->doesDialogHaveFlag(DialogFlags::kTheLoneliestDialog) && owner != state.active.lock();
        const bool endBattle = d->isEndBattleDialog() && owner->doesDialogHaveFlag(DialogFlags::kEndBattleItem);
        if (lonely || endBattle)
            dialogLayerRemoveAt(*layer, child);
    }
    // An always-in-front end-battle item taken off above the end of battle
    // leaves that dialog, the topmost shown, active: keys and the back
    // button go to what the player sees, and the item's backdrop no longer
    // lies over it.
    if (const DialogPtr held = state.active.lock();
        held && !dialogLayerHolds(*layer, *held->dialogDisplay())) {
        state.active.reset();
        for (int child = dialogLayerCount(*layer) - 1; child >= 0; --child) {
            if (DialogPtr owner = ownerOf(layer->getChildAt(child).get())) {
                state.active = owner;
                break;
            }
        }
        removeDialogBackdrop();
    }
    const DialogPtr active = state.active.lock();
    if (active && active->doesDialogHaveFlag(DialogFlags::kHaveBlackBackground))
        supplyDialogBackdrop();
    if (active)
        checkFullscreenDialog();
    if (active != former) {
        if (former) {
            rt::Event lost{std::string(kEventTypeDialogLostActive)};
            former->dialogEvents().dispatchEvent(lost);
        }
        if (active) {
            rt::Event gained{std::string(kEventTypeDialogGainedActive)};
            active->dialogEvents().dispatchEvent(gained);
        }
    }
    dispatch(kEventTypeDialogSetActive);
    DialogServices::get().checkArrowDisplay();
}

void DialogManager::removeDialog(const DialogPtr& dialog) {
    auto& state = dialogState();
    rt::DisplayObject& display = *dialog->dialogDisplay();
    takeOffLayer(display);
    if (state.active.lock() == dialog)
        state.active.reset();
    dialog->dialogEvents().removeEventListener(kEventTypeClose, rt::EventListener(&DialogManager::onActiveDialogClose));
    auto found = std::find(state.queue.begin(), state.queue.end(), dialog);
    if (found != state.queue.end())
        dialogManagerDequeue(found);
    removeDialogBackdrop();
    checkFullscreenDialog();
    dispatch(kEventTypeDialogRemoveActive);
}

void DialogManager::removeClosedDialog(const DialogPtr& dialog) {
    if (isQueued(dialog.get()))
        removeDialog(dialog);
}

void DialogManager::onActiveDialogClose(rt::Event& event) {
    DialogPtr closing;
    for (const auto& queued : dialogState().queue) {
        if (&queued->dialogEvents() == event.target()) {
            closing = queued;
            break;
        }
    }
    if (!closing)
        return;
    // The dialog is still inside its own close; it lives until that returns.
    removeClosedDialog(closing);
    rebuildLayer();
}

void DialogManager::rebuildLayer() {
    auto& state = dialogState();
    if (!state.queue.empty()) {
        // A rebuild begun inside another one's replay takes off what that kept.
        dialogLayerRelease();
        auto layer = dialogLayer();
        // The shown dialogs are kept (see dialogLayerPlace) when no other
        // child but the backdrop lies above the lowest of them.
        bool isKeepable = layer != nullptr;
        bool isOwnedBelow = false;
        for (int child = 0; isKeepable && child < layer->numChildren(); ++child) {
            const rt::DisplayObject* shown = layer->getChildAt(child).get();
            if (ownerOf(shown))
                isOwnedBelow = true;
            else if (isOwnedBelow && shown != state.backdrop.get())
                isKeepable = false;
        }
        if (isKeepable && isOwnedBelow) {
            if (state.backdrop)
                takeOffLayer(*state.backdrop);
            int lowest = 0;
            while (lowest < layer->numChildren() && !ownerOf(layer->getChildAt(lowest).get()))
                ++lowest;
            for (int child = lowest; child < layer->numChildren(); ++child)
                state.kept.insert(layer->getChildAt(child).get());
            state.keptLayer = layer;
            state.keptOn = layer.get();
            state.keptChildren = layer->numChildren();
        } else {
            hideAllDialogs(true);
        }
        state.active.reset();
        removeDialogBackdrop();
        // The length is read anew each time: a listener may open dialogs.
        for (std::size_t index = 0; index < state.queue.size(); ++index) {
            DialogPtr dialog = state.queue[index];
            setActive(dialog);
        }
        dialogLayerRelease();
        if (state.active.lock())
            return;
    }
    dispatch(kEventTypeAllDialogClose);
    checkFullscreenDialog();
    DialogServices::get().checkArrowDisplay();
}

void DialogManager::hideAllDialogs(bool all) {
    auto layer = dialogLayer();
    if (!layer)
        return;
    const int count = dialogLayerCount(*layer);
    for (int child = count - 1; child >= 0; --child) {
        if (child >= dialogLayerCount(*layer))
            continue;
        DialogPtr owner = ownerOf(layer->getChildAt(child).get());
        if (owner && (all || !owner->doesDialogHaveFlag(DialogFlags::kNeverHide)))
            dialogLayerRemoveAt(*layer, child);
    }
}

void DialogManager::flushDialogs(uint32_t flags) {
    auto& queue = dialogState().queue;
    const bool homeworldOnly = (flags & DialogFlags::kHomeworldOnly) != 0;
    for (std::size_t index = 0; index < queue.size(); ++index) {
        DialogPtr dialog = queue[index];
        if (!homeworldOnly || dialog->doesDialogHaveFlag(DialogFlags::kHomeworldOnly))
            setActive(dialog);
    }
}

void DialogManager::supplyDialogBackdrop() {
    auto& state = dialogState();
    auto layer = dialogLayer();
    if (!layer)
        return;
    dialogManagerAdopt(layer);
    if (!state.backdrop) {
        state.backdrop = rt::Shape::create();
        const double width = game::Globals::nativeStage ? game::Globals::nativeStage->stageWidth() : 1024;
        const double height = game::Globals::nativeStage ? game::Globals::nativeStage->stageHeight() : 768;
        state.backdrop->graphics().beginFill(0x000000, 0.8);
        state.backdrop->graphics().drawRect(0, 0, width, height);
        state.backdrop->graphics().endFill();
    }
    const int count = dialogLayerCount(*layer);
    DialogServices& services = DialogServices::get();
    if (dialogManagerIsChildOf(*layer, *state.backdrop)) {
        if (count >= 2)
            layer->setChildIndex(state.backdrop.get(), count - 2);
        services.removeBackdropOnMultipleDialogs();
        return;
    }
    const DialogPtr active = state.active.lock();
    if (count > 1 || services.gameMode() == GAME_MODE_END_OF_BATTLE ||
        (active && active->doesDialogHaveFlag(DialogFlags::kLoading))) {
        // Under the topmost child; with an empty layer that is index 0.
        layer->addChildAt(state.backdrop, std::max(0, count - 1));
        dialogLayerNote(*layer);
        services.removeBackdropOnMultipleDialogs();
    } else if (count == 1) {
        services.addBackdropOnMultipleDialogs();
    }
}

void DialogManager::removeDialogBackdrop() {
    auto& state = dialogState();
    if (state.backdrop)
        takeOffLayer(*state.backdrop);
    const DialogPtr active = state.active.lock();
    if (active && active->doesDialogHaveFlag(DialogFlags::kHaveBlackBackground))
        supplyDialogBackdrop();
}

void DialogManager::checkFullscreenDialog() {
    bool full = false;
    for (const auto& queued : dialogState().queue) {
        if (dialogState().fullScreens == 0)
            break;
        if (dialogManagerShows(*queued->dialogDisplay()) &&
            queued->doesDialogHaveFlag(DialogFlags::kFullScreenDialog)) {
            full = true;
            break;
        }
    }
    if (full)
        DialogServices::get().hideOnFullscreenDialog();
    else
        DialogServices::get().showOnFullscreenDialog();
}

// ---- closing -------------------------------------------------------------------------------------

void DialogManager::closeAll() {
    // A snapshot: a dialog whose close does not dequeue it cannot loop here.
    const std::vector<DialogPtr> snapshot = dialogState().queue;
    for (const auto& dialog : snapshot) {
        if (isQueued(dialog.get()))
            dialog->close();
    }
    // Whatever a close left behind is dropped.
    for (const auto& dialog : snapshot) {
        if (isQueued(dialog.get())) {
            rt::Log::error(kDialogLog, "DialogManager.closeAll: " + dialog->dialogClassName() +
                                           " did not leave the queue when closed");
            removeDialog(dialog);
        }
    }
    dialogState().active.reset();
    dispatch(kEventTypeAllDialogClose);
    checkFullscreenDialog();
}

void DialogManager::closeActive() {
    if (DialogPtr active = dialogState().active.lock())
        active->close();
}

void DialogManager::onAndroidBackButton() {
    DialogPtr active = dialogState().active.lock();
    if (active && !dialogIsCovered(active.get()))
        active->onAndroidBackButton();
}

void DialogManager::updateDisplay() {
    const std::vector<DialogPtr> snapshot = dialogState().queue;
    if (DialogPtr active = dialogState().active.lock())
        active->updateDialogDisplay();
    for (const auto& dialog : snapshot)
        dialog->updateDialogDisplay();
}

void DialogManager::reset() {
    auto& state = dialogState();
    dialogLayerRelease();
    for (const auto& dialog : state.queue) {
        dialog->dialogEvents().removeEventListener(kEventTypeClose, rt::EventListener(&DialogManager::onActiveDialogClose));
        takeOffLayer(*dialog->dialogDisplay());
    }
    if (state.backdrop)
        takeOffLayer(*state.backdrop);
    state = DialogManagerState();
}

} // namespace managers

/*
 * Dims a dialog behind an open picker and lifts the picker's slot in front of its siblings. The
 * caller owns the layer: the first show builds and places it, and later shows reuse that sprite,
 * setting just its parent, tap listener and child order. A hide has to be given the same listener
 * as the show before it.
 */
#include "game/hud/talismans/TalismanPickerBackdrop.h"

#include "engine/app/Globals.h"
#include "game/hud/HudElement.h"
#include "rt/display/DisplayObjectContainer.h"
#include "rt/display/Graphics.h"
#include "rt/display/Sprite.h"
#include "rt/events/MouseEvent.h"
#include "rt/platform/NativeStage.h"

namespace game::hud {

namespace {

constexpr double kBackdropAlpha = 0.7;
constexpr double kBackdropOverhang = 4;

// A scale of 0 (a collapsed dialog) would give an endless layer: it counts as 1.
double backdropScale(double scale) {
    return scale != 0 ? scale : 1;
}

} // namespace

void showTalismanPickerBackdrop(HudElement& dialog, std::shared_ptr<rt::Sprite>& backdrop, rt::DisplayObject& slot,
                                const rt::EventListener& onTap) {
    auto* container = dialog.getDisplayAsContainer();
    if (!container)
        return;
    const auto& display = dialog.getDisplay();
    if (!backdrop) {
        // Sizes are divided by the dialog's scale because the layer, as its child, is scaled with
        // it: a 960 wide stage at scale 0.5 gives (960 + 4) / 0.5 = 1928 units.
        const double stageWidth = Globals::nativeStage ? Globals::nativeStage->stageWidth() : 0;
        const double stageHeight = Globals::nativeStage ? Globals::nativeStage->stageHeight() : 0;
        const double scaleX = backdropScale(display->scaleX());
        const double scaleY = backdropScale(display->scaleY());
        backdrop = rt::Sprite::create();
        backdrop->graphics().beginFill(0x000000, kBackdropAlpha);
        backdrop->graphics().drawRect(0, 0, (stageWidth + kBackdropOverhang) / scaleX,
                                      (stageHeight + kBackdropOverhang) / scaleY);
        backdrop->graphics().endFill();
        // Both offsets by the horizontal scale, as the dialog has always placed it.
        backdrop->setX(backdrop->x() - display->x() / scaleX);
        backdrop->setY(backdrop->y() - display->y() / scaleX);
    }
    if (!backdrop->parent())
        container->addChild(backdrop);
    backdrop->addEventListener(rt::MouseEvent::kMouseDown, onTap);
    const int index = container->getChildIndex(&slot);
    const int count = container->numChildren();
    if (index < 0 || count < 2)
        return;
    // Counts on the layer being the last child, as a fresh addChild leaves it. From [a, slot, b,
    // layer] the first swap gives [a, layer, b, slot]; the second, at the slot's old index, gives
    // [a, b, layer, slot].
    container->swapChildrenAt(index, count - 1);
    container->swapChildrenAt(index, count - 2);
}

void hideTalismanPickerBackdrop(HudElement& dialog, const std::shared_ptr<rt::Sprite>& backdrop,
                                const rt::EventListener& onTap) {
    if (!backdrop)
        return;
    auto* container = dialog.getDisplayAsContainer();
    // A layer held by another container, or by none, stays where it is, but the listener is
    // dropped all the same.
    if (container && backdrop->parent() == container)
        container->removeChild(backdrop.get());
    backdrop->removeEventListener(rt::MouseEvent::kMouseDown, onTap);
}

} // namespace game::hud

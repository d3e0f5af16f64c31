#pragma once

#include "rt/events/Event.h"

#include <memory>

namespace rt {
class DisplayObject;
class Sprite;
} // namespace rt

namespace game::hud {

class HudElement;

// The dimming layer under an open talisman or crystal picker of a dialog: a
// black rectangle at 0.7 over the whole stage (plus 2 a side), in the
// dialog's own coordinates. showTalismanPickerBackdrop makes it on first use
// (kept in `backdrop`), adds it to the dialog's container when it has no
// parent, listens on it for "mouseDown" with `onTap` and swaps the open slot
// to the top with the layer right under it. hideTalismanPickerBackdrop takes
// it off and drops the listener.
void showTalismanPickerBackdrop(HudElement& dialog, std::shared_ptr<rt::Sprite>& backdrop, rt::DisplayObject& slot,
                                const rt::EventListener& onTap);
void hideTalismanPickerBackdrop(HudElement& dialog, const std::shared_ptr<rt::Sprite>& backdrop,
                                const rt::EventListener& onTap);

} // namespace game::hud

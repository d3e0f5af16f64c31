#pragma once

#include "art/SymbolInstance.h"
#include "game/hud/HudElement.h"
#include "rt/display/DisplayObjectContainer.h"
#include "rt/display/MovieClip.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace game::hud {

// The leaderboards pages' sort buttons mark the active sort on their
// "buttonBg" clip's frames "selected" and "deselected"; a button without that
// clip or label keeps its look.
inline void showLeaderboardSortLabel(const std::shared_ptr<HudElement>& button, const char* label) {
    const auto* container = button ? button->getDisplayAsContainer() : nullptr;
    auto* background = container ? dynamic_cast<rt::MovieClip*>(container->getChildByName("buttonBg").get()) : nullptr;
    if (background && background->hasLabel(label))
        background->gotoAndStop(label);
}

// The frame label the button's "buttonBg" shows ("" without one).
inline std::string leaderboardSortLabel(const std::shared_ptr<HudElement>& button) {
    const auto* container = button ? button->getDisplayAsContainer() : nullptr;
    const auto* background =
        container ? dynamic_cast<const rt::MovieClip*>(container->getChildByName("buttonBg").get()) : nullptr;
    return background ? background->currentFrameLabel() : std::string();
}

// The first direct child element over the art symbol of that name, as T (null when none or not a T).
template <typename T>
std::shared_ptr<T> leaderboardChildBySymbol(const std::vector<std::shared_ptr<HudElement>>& children,
                                            std::string_view symbol) {
    for (const auto& child : children) {
        if (art::isSymbol(child->getDisplay().get(), symbol))
            return std::dynamic_pointer_cast<T>(child);
    }
    return nullptr;
}

} // namespace game::hud

#pragma once

#include "game/hud/HudElement.h"
#include "rt/display/DisplayObjectContainer.h"
#include "rt/display/MovieClip.h"
#include "rt/display/Shape.h"
#include "rt/display/Sprite.h"

#include <memory>

namespace game::hud {

// The tournament lists' content container holds their entries only: a
// drawing the art put there would count as length to scroll and lie over
// the window. Its drawn shapes go before the list measures it; a child of
// another kind (a named clip) stays. Other lists' containers are left as
// their art draws them.
inline void tournamentListEmptyContent(const std::shared_ptr<HudElement>& content) {
    if (!content)
        return;
    auto* container = content->getDisplayAsContainer();
    if (!container)
        return;
    if (auto* clip = dynamic_cast<rt::MovieClip*>(container))
        clip->stop();
    if (auto* sprite = dynamic_cast<rt::Sprite*>(container))
        sprite->graphics().clear();
    for (int index = container->numChildren(); index-- > 0;) {
        if (dynamic_cast<rt::Shape*>(container->getChildAt(index).get()))
            container->removeChildAt(index);
    }
}

} // namespace game::hud

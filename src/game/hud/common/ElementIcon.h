#pragma once

#include "game/hud/HudElement.h"

namespace rt {
class MovieClip;
}

namespace game::hud {

// An element's emblem: the frame named after the element of the bound
// "pet", else of the "monsterTag" species, else of the element id
// "monsterElement"; "mystery" for an element the catalogue lacks.
class ElementIcon : public HudElement {
    RT_DECLARE_CLASS(ElementIcon)
public:
    static constexpr const char* kMysteryElementName = "mystery";

    using HudElement::HudElement;

    // The emblem's art (null when the art is no movie clip).
    rt::MovieClip* getDisplayAsElementMC() const;

protected:
    void updateDisplayInternal() override;
};

} // namespace game::hud

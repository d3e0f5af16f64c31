#pragma once

#include "game/hud/HudElement.h"

#include <memory>
#include <string>
#include <string_view>

namespace rt {
class MovieClip;
}

namespace game::hud {

// Which battle positions an attack hits, as one frame of its art: "s" and
// the shape number, or "none". The shape is the bound "index" when it is not
// 0, the empty frame when "overrrider" is true, else the shape the bound
// pet's skills give (redrawn when those skills change).
class AttackShapeIcon : public HudElement {
    RT_DECLARE_CLASS(AttackShapeIcon)
public:
    static constexpr const char* kLabelNone = "none";

    AttackShapeIcon(DisplayPtr display, HudElement* parent);
    ~AttackShapeIcon() override;

    // Stops at the label's frame when it differs from the last one and the
    // art has it; otherwise nothing changes.
    void gotoFrame(std::string_view label);
    const std::string& label() const { return m_Label; }

protected:
    void initVariablesInternal() override;
    void updateDisplayInternal() override;

private:
    void showShape(int32_t shapeId);

    std::shared_ptr<rt::MovieClip> m_Icon;
    // The frame label shown last; empty at start.
    std::string m_Label;
};

} // namespace game::hud

#pragma once

#include "game/hud/HudElement.h"

#include <cstdint>

namespace rt {
class Event;
class MovieClip;
} // namespace rt

namespace game::hud {

// A one-shot star of four parts ("part1" to "part4"), hidden until shown and
// again once its timeline has stopped: two frames in a row on the same frame.
class UpgradeStar : public HudElement {
    RT_DECLARE_CLASS(UpgradeStar)
public:
    UpgradeStar(DisplayPtr display, HudElement* parent);
    ~UpgradeStar() override;

    // Parts 1 to 3 play "part1" to "part3", 0 and 4 play "part4"; any other
    // part shows the clip where it stands. Either way it hides once stopped.
    void showStarAnimation(int32_t part);

    // The frame seen at the last "enterFrame"; -1 before the first.
    int32_t m_PreviousFrame = -1;

protected:
    void cleanupInternal() override;

private:
    void updateStarAnimation(rt::Event& event);
    rt::MovieClip* getDisplayAsMovieclip() const;
};

} // namespace game::hud

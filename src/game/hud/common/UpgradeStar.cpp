/*
 * Plays one part of a star's animation and hides the star again when it ends. showStarAnimation
 * shows the clip and starts listening for frames; updateStarAnimation watches the playhead, and
 * once it stands still hides the display and stops listening.
 */
#include "game/hud/common/UpgradeStar.h"

#include "rt/display/MovieClip.h"
#include "rt/events/Event.h"

namespace game::hud {

namespace {

constexpr const char* kUpgradeStarEnterFrame = "enterFrame";

// Runs while the base constructor's argument is being made, so the display is hidden before
// HudElement receives it. A null display passes through.
HudElement::DisplayPtr upgradeStarHidden(HudElement::DisplayPtr display) {
    // Hidden before anything of the element is built over it.
    if (display)
        display->setVisible(false);
    return display;
}

} // namespace

RT_DEFINE_CLASS(UpgradeStar, "com.vexmoor.game.hud.common", HudElement, [](rt::ClassBuilder<UpgradeStar>&) {})

UpgradeStar::UpgradeStar(DisplayPtr display, HudElement* parent)
    : HudElement(upgradeStarHidden(std::move(display)), parent) {}

UpgradeStar::~UpgradeStar() = default;

void UpgradeStar::showStarAnimation(int32_t part) {
    rt::MovieClip* clip = getDisplayAsMovieclip();
    if (clip) {
        clip->setVisible(true);
        switch (part) {
        case 1:
            clip->gotoAndPlay("part1");
            break;
        case 2:
            clip->gotoAndPlay("part2");
            break;
        case 3:
            clip->gotoAndPlay("part3");
            break;
        // 0 and 4 play the same part; a number outside 0 to 4 shows the clip without moving its
        // playhead.
        case 0:
        case 4:
            clip->gotoAndPlay("part4");
            break;
        default:
            break;
        }
    }
    addEventListener(kUpgradeStarEnterFrame, rt::bind(this, &UpgradeStar::updateStarAnimation));
    updateDisplay();
}

// The end is recognised by the same frame coming up twice in a row: 10, 11, 11 hides the star on
// the second 11. The part must therefore stop on its last frame instead of looping.
void UpgradeStar::updateStarAnimation(rt::Event&) {
    rt::MovieClip* clip = getDisplayAsMovieclip();
    const int32_t current = clip ? clip->currentFrame() : -1;
    if (current == m_PreviousFrame) {
        m_Display->setVisible(false);
        removeEventListener(kUpgradeStarEnterFrame, rt::bind(this, &UpgradeStar::updateStarAnimation));
        updateDisplay();
    }
    m_PreviousFrame = current;
}

rt::MovieClip* UpgradeStar::getDisplayAsMovieclip() const {
    return dynamic_cast<rt::MovieClip*>(m_Display.get());
}

void UpgradeStar::cleanupInternal() {
    // The listener is still there if the element is cleaned up in the middle of an animation.
    if (hasEventListener(kUpgradeStarEnterFrame))
        removeEventListener(kUpgradeStarEnterFrame, rt::bind(this, &UpgradeStar::updateStarAnimation));
    HudElement::cleanupInternal();
}

} // namespace game::hud

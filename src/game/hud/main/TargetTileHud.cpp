// The action bar's life cycle: construction, the tile, the redraw, the slide
// in and out and the two clean-ups.
#include "game/hud/main/TargetTileHud.h"

#include "engine/app/Globals.h"
#include "engine/defs/vo/BuildingTagVO.h"
#include "engine/tiles/Tile.h"
#include "engine/util/MathUtils.h"
#include "game/hud/HudServices.h"
#include "game/hud/HudVariableManager.h"
#include "game/hud/main/TargetTileValues.h"
#include "managers/buildings/BuildingManager.h"
#include "rt/display/DisplayObjectContainer.h"
#include "rt/display/MovieClip.h"
#include "rt/display/Sprite.h"
#include "rt/events/Event.h"
#include "rt/geom/Point.h"
#include "rt/lang/ClassRegistry.h"
#include "rt/lang/Error.h"
#include "rt/platform/NativeStage.h"
#include "rt/text/TextField.h"

#include <cmath>
#include <limits>

namespace game::hud {

namespace {

std::shared_ptr<rt::Sprite> targetTileHudDisplay() {
    auto sprite = rt::Sprite::create();
    sprite->setName("targetTileHud");
    return sprite;
}

} // namespace

RT_DEFINE_CLASS(TargetTileHud, "com.vexmoor.game.hud.main", HudElement,
                [](rt::ClassBuilder<TargetTileHud>&) {})

const rt::TextFormat& TargetTileHud::kInsufficientFundsTextFormat() {
    static const rt::TextFormat format = [] {
        rt::TextFormat red;
        red.color = kInsufficientFundsColor;
        return red;
    }();
    return format;
}

TargetTileHud::TargetTileHud(HudElement* mainHud)
    : HudElement(targetTileHudDisplay(), mainHud),
      m_CurrentFrameCount(std::numeric_limits<double>::quiet_NaN()) {}

TargetTileHud::~TargetTileHud() = default;

void TargetTileHud::setTile(const TilePtr& tile) {
    if (!tile)
        throw rt::ArgumentError("TargetTileHud.setTile: no tile");
    // Registered before the redraw, so the buttons' bound texts find the tile.
    addVariable(TileValue::wrap(tile), HudVariableManager::kValueTile);
    const auto& tag = tile->getBuildingTag();
    // A change of alliance changes what the comm tower offers.
    if (tag && tag->type == managers::BuildingManager::kBuildingTypeCommTower)
        HudVariableManager::addListener(*this, "player$alliance");
    updateDisplay();
}

TargetTileHud::TilePtr TargetTileHud::getTile() const {
    return TileValue::unwrap(getValue(HudVariableManager::kValueTile));
}

void TargetTileHud::updateDisplayInternal() {
    // During a slide-out a redraw would build fresh buttons in the middle of the animation.
    if (m_CleaningUp)
        return;
    // A redraw builds from nothing: old elements and their listeners go first, then the display
    // objects, then new buttons are made.
    cleanupChildren();
    cleanupDisplayList();
    createButtons();

    double stageWidth = 0;
    double stageHeight = 0;
    if (const rt::NativeStage* stage = Globals::nativeStage) {
        stageWidth = stage->stageWidth();
        stageHeight = stage->stageHeight();
    }
    // Centres the bar and rests it on the bottom edge: a bar 400 wide and 120 high on a 1000 by
    // 600 stage gets x 300 and y 480. Without a stage both stage sizes count as zero.
    double x = stageWidth * 0.5 - getUnbiasedWidth() * 0.5;
    double y = stageHeight - getUnbiasedHeight();
    m_Display->setX(x);
    m_Display->setY(y);
    // The position holds on the stage whatever the parent's offset.
    const rt::Point global = m_Display->localToGlobal(rt::Point(0, 0));
    // Adds the gap between wanted and actual stage position: if x 300 lands at 320, x becomes 280,
    // which the same parent offset carries to 300.
    x += x - global.x;
    y += y - global.y;
    m_Display->setX(x);
    m_Display->setY(y);

    // A copy is walked, so a child's set-up may change m_Children without breaking the loop.
    const std::vector<ElementPtr> children = m_Children;
    for (const auto& child : children) {
        child->initVariables();
        child->updateDisplay();
        child->initCompleted();
    }
    // The cost texts have their bound values now.
    for (const auto& button : m_UnaffordableCosts) {
        const auto element = elementOf(button);
        if (!element)
            continue;
        if (auto cost = element->getChildElementByName("cost$value"))
            if (auto field = std::dynamic_pointer_cast<rt::TextField>(cost->getDisplay()))
                field->setTextFormat(kInsufficientFundsTextFormat(), -1, -1);
    }
}

void TargetTileHud::cleanupInternal() {
    HudElement::cleanupInternal();
    listenForFrames(false);
}

void TargetTileHud::cleanupChildren() {
    HudElement::cleanupChildren();
    removeButtonListeners();
}

void TargetTileHud::cleanupDisplayList() {
    rt::DisplayObjectContainer* container = getDisplayAsContainer();
    while (container && container->numChildren() > 0)
        container->removeChildAt(0);
}

void TargetTileHud::activateSlideDownAnimation() {
    removeTutorialButtons();
    m_CleaningUp = true;
    m_AnimationState = kAnimationStateOut;
    // cleanupInternal turns frame events off, so the slide must be started after any clean-up, the
    // order clearTargetTile uses.
    listenForFrames(true);
}

void TargetTileHud::cleanupHard() {
    m_CleaningUp = true;
    removeButtonListeners();
    // The finished event goes out in here and its handler may drop its reference to the bar, yet
    // cleanup still runs on it afterwards, so the caller must hold one of its own.
    cleanupAfterSlideOut();
    cleanup();
}

void TargetTileHud::cleanupAfterSlideOut() {
    listenForFrames(false);
    cleanupDisplayList();
    m_AllButtons.clear();
    m_StartButtonPositionsY.clear();
    m_StartButtonPositionsX.clear();
    removeTutorialButtons();
    removeVariable(HudVariableManager::kValueTile);
    // A hard clean-up during a slide-out ends it once.
    if (m_FinishedDispatched)
        return;
    // Set before the dispatch, so a handler that cleans up again cannot send the event twice.
    m_FinishedDispatched = true;
    rt::Event finished{std::string(kFinishedTileSlideOut)};
    dispatchEvent(finished);
}

void TargetTileHud::removeTutorialButtons() {
    auto& services = HudServices::get();
    for (const char* name :
         {"habitat beast slot 1", "incubator egg slot 1", "breed button", "finish construction"})
        services.removeTutorialTarget(name, nullptr);
}

void TargetTileHud::listenForFrames(bool on) {
    // Repeated calls with the same value do nothing, so adds and removes stay paired.
    if (on == m_ListeningForFrames)
        return;
    m_ListeningForFrames = on;
    const auto listener = rt::bind(this, &TargetTileHud::slideButtons);
    if (on)
        addEventListener(rt::Event::kEnterFrame, listener);
    else
        removeEventListener(rt::Event::kEnterFrame, listener);
}

void TargetTileHud::slideButtons(rt::Event&) {
    using engine::MathUtils;
    if (m_AnimationState == kAnimationStateNone)
        return;
    const bool in = m_AnimationState == kAnimationStateIn;
    // A bar deselected before its first build has nothing to slide.
    if (!in && std::isnan(m_CurrentFrameCount)) {
        // NaN plus one stays NaN and no ordering test against it is true, so without this exit the
        // end test below would never pass and the finished event would not come.
        cleanupAfterSlideOut();
        return;
    }
    const double t = m_CurrentFrameCount;
    // At 0.125 a frame a full fade takes eight frames: within the ten of the slide-in, and exactly
    // the eight of the slide-out.
    const double step = in ? kButtonAlphaChangeAmount : -kButtonAlphaChangeAmount;
    const auto fade = [step](rt::DisplayObject& object) {
        double alpha = object.alpha();
        if (step > 0 ? alpha < 1 : alpha > 0)
            alpha += step;
        // Clamps an overshoot: 0.95 plus 0.125 gives 1.075, stored as 1.
        object.setAlpha(alpha > 1 ? 1 : alpha < 0 ? 0 : alpha);
    };
    if (m_NameIdentifier)
        fade(*m_NameIdentifier);
    for (std::size_t i = 0; i < m_AllButtons.size(); ++i) {
        rt::DisplayObject& button = *m_AllButtons[i];
        if (in) {
            const double y = button.y();
            // The start is the button's present y, not its first one, so each frame eases over the
            // distance left: from 165 the change is 0 - 165 = -165, from 40 it is -40.
            button.setY(MathUtils::easeOutExpo(t, kButtonSlideDurationIn, y, kTargetEndPostionY - y));
            const double x = button.x();
            if (i < m_StartButtonPositionsX.size())
                button.setX(
                    MathUtils::easeOutExpo(t, kButtonSlideDurationIn, x, m_StartButtonPositionsX[i] - x));
        } else if (i < m_StartButtonPositionsY.size()) {
            // Sliding out moves y alone, back to the recorded start; x stays where the slide-in
            // left it.
            const double y = button.y();
            button.setY(
                MathUtils::easeOutExpo(t, kButtonSlideDurationOut, y, m_StartButtonPositionsY[i] - y));
        }
        fade(button);
    }
    m_CurrentFrameCount += 1;
    if (in && m_CurrentFrameCount >= kButtonSlideDurationIn) {
        // From zero, a later slide-out ends on its eighth frame.
        m_CurrentFrameCount = 0;
        listenForFrames(false);
    } else if (!in && m_CurrentFrameCount >= kButtonSlideDurationOut) {
        listenForFrames(false);
        // Kept last, because the finished handler may release the bar.
        cleanupAfterSlideOut();
    }
}

} // namespace game::hud

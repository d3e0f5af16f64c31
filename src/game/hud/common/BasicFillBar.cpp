/*
 * Draws progress bars whose fill width follows a bound value, and sizes backgrounds to cover the
 * stage or offset a parent's scale. A bar takes its value paths and colour from a table entry
 * matching its instance name, listens to the value's path, and on each display update reads
 * minimum, maximum and value to set the fill. The order matters: construction picks the format
 * first, because initVariablesInternal can register a listener only once the value path is known.
 */
#include "game/hud/common/BasicFillBar.h"

#include "engine/app/Globals.h"
#include "engine/util/MathUtils.h"
#include "game/hud/HudVariableManager.h"
#include "rt/display/DisplayObjectContainer.h"
#include "rt/geom/ColorTransform.h"
#include "rt/lang/ClassRegistry.h"
#include "rt/lang/Num.h"
#include "rt/platform/NativeStage.h"

#include <array>
#include <cmath>
#include <string_view>

namespace game::hud {

namespace {

// The three middle fields are paths read through getValue, not numbers; colour is 0xRRGGBB.
struct BasicFillBarFormat {
    std::string_view name;
    std::string_view minimum;
    std::string_view value;
    std::string_view maximum;
    uint32_t color;
};

// The built-in formats, chosen by the bar's instance name.
constexpr std::array kBasicFillBarFormats = std::to_array<BasicFillBarFormat>({
    {"experience", "IAMZERO", "player$getXpTowardNextLevel", "player$calcXpForCurrentLevel", 0x0099CC},
    {"attack", "pet$kPetAttackMin", "pet$attack", "pet$kPetAttackMax", 0xFF1111},
    {"defense", "pet$kPetDefenseMin", "pet$defense", "pet$kPetDefenseMax", 0x9999CC},
    {"health", "pet$kPetHealthMin", "pet$maxHealth", "pet$kPetHealthMax", 0xFF0000},
    {"speed", "pet$kPetSpeedMax", "pet$speed", "pet$kPetSpeedMin", 0xBBBB00},
    {"experienceone", "IAMZERO", "info$m_TrainAnimationProgress", "pet$kTrainingXpPerLevel", 0xFFFF00},
    {"craftTimeRemainingBar", "IAMZERO", "timeRemaining", "appointment$getDuration", 0xFF00FF},
    {"achievementBar", "IAMZERO", "skillpointtag$currentProgress", "skillpointtag$completeCount", 0xF0F00F},
    {"habitatCapacity", "IAMZERO", "info$currentCapacity", "info$maxCapacity", 0x00FF22},
    {"fuel", "IAMZERO", "player$getFuel", "player$getMaxFuel", 0x4E24E1},
    {"dust", "IAMZERO", "player$getDust", "player$getMaxDust", 0xBF40FF},
    {"gameLoad", "IAMZERO", "loadingScreen$getProgress", "loadingScreen$getProgressMax", 0xF96604},
    {"lunar", "IAMZERO", "player$currency", "player$getMaxCurrency", 0xFDC82D},
    {"bestiaryLoad", "IAMZERO", "info$getCurrentLoaded", "info$getAllBeastsCount", 0xF96604},
});

// Returns null when the display is no container or has no such child, so each part of a bar's art
// is optional.
std::shared_ptr<rt::DisplayObject> basicFillBarChild(const HudElement& bar, std::string_view name) {
    auto* container = bar.getDisplayAsContainer();
    return container ? container->getChildByName(name) : nullptr;
}

} // namespace

RT_DEFINE_CLASS(BasicFillBar, "com.vexmoor.game.hud.common", HudElement,
                [](rt::ClassBuilder<BasicFillBar>&) {})
RT_DEFINE_CLASS(FullScreenBackground, "com.vexmoor.game.hud.common", HudElement,
                [](rt::ClassBuilder<FullScreenBackground>&) {})
RT_DEFINE_CLASS(FusionModal, "com.vexmoor.game.hud.common", FullScreenBackground,
                [](rt::ClassBuilder<FusionModal>&) {})

// ---- fill bar ----------------------------------------------------------------------

BasicFillBar::BasicFillBar(std::shared_ptr<rt::DisplayObject> container, HudElement* parent)
    : HudElement(std::move(container), parent) {}

void BasicFillBar::constructed() {
    HudElement::constructed();
    resizeBar();
    formatBar();
}

void BasicFillBar::resizeBar() {
    // The size is read before the scale is reset, since resetting it changes the display's width
    // and height. The size then moves to the children, so the bar keeps its place on screen with
    // its own scale at 1.
    const double width = m_Display->width();
    const double height = m_Display->height();
    m_Display->setScaleX(1);
    m_Display->setScaleY(1);
    if (auto background = basicFillBarChild(*this, "bg")) {
        background->setWidth(width);
        background->setHeight(height);
    }
    if (auto fill = basicFillBarChild(*this, "fill")) {
        fill->setHeight(height);
        // The fill starts empty and gets its real width from the first updateBar.
        fill->setWidth(0);
    }
    if (auto outline = basicFillBarChild(*this, "outline")) {
        outline->setWidth(width);
        outline->setHeight(height);
    }
}

void BasicFillBar::formatBar() {
    const std::string& name = m_Display->name();
    for (const auto& format : kBasicFillBarFormats) {
        // Names must match exactly. With no match the paths and colour stay as they were, and a
        // bar with no value path neither listens nor updates.
        if (format.name != name)
            continue;
        m_MinVal = std::string(format.minimum);
        m_CurrentValue = std::string(format.value);
        m_MaxVal = std::string(format.maximum);
        colorBar(format.color);
        return;
    }
}

void BasicFillBar::colorBar(double color) {
    auto fill = basicFillBarChild(*this, "fill");
    if (!fill)
        return;
    const uint32_t rgb = rt::num::toUint32(color);
    // Zero multipliers drop the art's own colours and the offsets put in the new one, giving a
    // flat tint: 0x0099CC becomes 0, 153 and 204. The fill's alpha is kept as the multiplier.
    fill->setColorTransform(
        rt::ColorTransform(0, 0, 0, fill->alpha(), (rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF, 0));
}

void BasicFillBar::reformatBar() {
    // For a bar whose name changed after construction: the format is picked again before
    // listening, so the listener goes to the new value path.
    formatBar();
    if (!m_CurrentValue.empty())
        HudVariableManager::addListener(*this, m_CurrentValue);
}

void BasicFillBar::initVariablesInternal() {
    HudElement::initVariablesInternal();
    if (!m_CurrentValue.empty())
        HudVariableManager::addListener(*this, m_CurrentValue);
}

void BasicFillBar::updateDisplayInternal() {
    HudElement::updateDisplayInternal();
    if (!m_CurrentValue.empty())
        updateBar();
}

double BasicFillBar::readNumber(const std::string& path) const {
    // This path stands for a literal zero and skips the lookup. Other paths that give null or
    // undefined also count as 0.
    if (path == kValueOfZero)
        return 0;
    const rt::Value value = getValue(path);
    return value.isNullish() ? 0 : value.toNumber();
}

void BasicFillBar::updateBar() {
    updateBarWithValue(readNumber(m_MinVal), readNumber(m_MaxVal), readNumber(m_CurrentValue));
}

void BasicFillBar::updateBarWithValue(double minimum, double maximum, double value) {
    const double range = maximum - minimum;
    // Equal bounds would divide by zero, so the fill keeps its last width. A negative range is
    // fine: with minimum 10, maximum 2 and value 4, the share is -6 / -8 = 0.75.
    if (range == 0)
        return;
    auto fill = basicFillBarChild(*this, "fill");
    auto background = basicFillBarChild(*this, "bg");
    if (!fill)
        return;
    // The fill measures the value from the minimum, not from zero.
    double width = m_Display->width() * (value - minimum) / range;
    // A value that isn't a number shows as an empty bar. This comes before the clamp, because
    // comparisons with NaN are all false.
    if (std::isnan(width))
        width = 0;
    // Values outside the range stop at the bar's ends. On a bar 200 wide with bounds 50 and 150, a
    // value of 100 gives 100, while 175 gives 250 and is cut to the background's width. Without a
    // background the limit is 0.
    fill->setWidth(engine::MathUtils::clamp(width, 0, background ? background->width() : 0));
}

// ---- backgrounds -------------------------------------------------------------------

void FullScreenBackground::initVariablesInternal() {
    constrainToStage();
    HudElement::initVariablesInternal();
}

void FullScreenBackground::constrainToStage() {
    // The global stage comes first and the display's own is the fallback. With neither, the
    // background keeps its size.
    rt::NativeStage* stage = Globals::nativeStage ? Globals::nativeStage : m_Display->stage();
    if (!stage)
        return;
    const double scaleX = getCumulativeScaleX();
    const double scaleY = getCumulativeScaleY();
    // Dividing by the cumulative scale turns stage pixels into local units: a stage 800 wide at
    // scale 0.5 gives 804 / 0.5 = 1608. The 4 extra pixels let the background reach past the stage
    // edges.
    m_Display->setWidth((stage->stageWidth() + 4) / scaleX);
    m_Display->setHeight((stage->stageHeight() + 4) / scaleY);
    const rt::DisplayObject* top = m_Display.get();
    while (top->parent())
        top = top->parent();
    const rt::Point global = top->localToGlobal(rt::Point(m_Display->x(), m_Display->y()));
    m_Display->setX((-1 - global.x) / scaleX);
    m_Display->setY((-1 - global.y) / scaleY);
}

void FusionModal::constrainToStage() {
    if (!m_Parent)
        return;
    const auto& parentDisplay = m_Parent->getDisplay();
    // Adds to the present scale instead of replacing it, so each call enlarges the modal further.
    // With a parent scale of 0.5 the amount is |0.9 - 2| = 1.1, taking a scale of 1 to 2.1.
    m_Display->setScaleX(m_Display->scaleX() + std::fabs(0.9 - 1 / parentDisplay->scaleX()));
    m_Display->setScaleY(m_Display->scaleY() + std::fabs(0.9 - 1 / parentDisplay->scaleY()));
}

} // namespace game::hud

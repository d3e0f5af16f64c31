/*
 * Turns an art symbol into a background image and six separate element images, then marks a chosen
 * element by glow and alpha. The constructor lifts the element children out of the symbol before
 * drawing the rest as background. addSelection goes from an element id to its name, to a wheel
 * number and to an image, picks the neighbours and repaints; removeSelections shows all six
 * plainly again. The element images are held both in a named member and in m_ElementsImages, which
 * the repainting loops walk. The glow filter is static and shared by the wheels.
 */
#include "game/battle/BattleElementWheel.h"

#include "art/ArtLibrary.h"
#include "art/SymbolInstance.h"
#include "engine/app/Globals.h"
#include "engine/creatures/ElementManager.h"
#include "engine/display/Gpu2DUtils.h"
#include "engine/objects/DisposableImage.h"
#include "gpu2d/display/Image.h"
#include "gpu2d/filters/BlurFilter.h"
#include "rt/display/Sprite.h"

#include <array>
#include <string_view>
#include <utility>

namespace game::battle {

namespace {

// Ties a child name in the chart symbol to its wheel number. The same names are matched against
// element names in addSelection.
struct BattleElementWheelName {
    std::string_view name;
    uint32_t element;
};

// The order the images are made and added in.
constexpr std::array<BattleElementWheelName, 6> kBattleElementWheelOrder = {{
    {"flora", BattleElementWheel::kFloraElement},
    {"terra", BattleElementWheel::kTerraElement},
    {"lightning", BattleElementWheel::kLightningElement},
    {"aquatic", BattleElementWheel::kAquaticElement},
    {"flame", BattleElementWheel::kFlameElement},
    {"snow", BattleElementWheel::kSnowElement},
}};

// The two neighbours on the ring of each wheel element 1..6.
constexpr std::array<std::pair<uint32_t, uint32_t>, 7> kBattleElementWheelNeighbours = {{
    {0, 0},
    {BattleElementWheel::kFloraElement, BattleElementWheel::kFlameElement},
    {BattleElementWheel::kSnowElement, BattleElementWheel::kAquaticElement},
    {BattleElementWheel::kSnowElement, BattleElementWheel::kTerraElement},
    {BattleElementWheel::kFloraElement, BattleElementWheel::kLightningElement},
    {BattleElementWheel::kTerraElement, BattleElementWheel::kAquaticElement},
    {BattleElementWheel::kLightningElement, BattleElementWheel::kFlameElement},
}};

// The match is exact, and an unknown name gives kInvalidElement, for which elementImage returns
// null.
uint32_t battleElementWheelNumber(std::string_view name) {
    for (const BattleElementWheelName& entry : kBattleElementWheelOrder) {
        if (entry.name == name)
            return entry.element;
    }
    return BattleElementWheel::kInvalidElement;
}

} // namespace

void BattleElementWheel::init() {
    if (!s_HardGlowFilter)
        s_HardGlowFilter = gpu2d::filters::BlurFilter::createGlow(0xFFFFFF, 3, 16, 1);
}

// Drops the shared glow, so the next init or the next wheel makes a new one.
void BattleElementWheel::resetForTests() {
    s_HardGlowFilter.reset();
}

BattleElementWheel::BattleElementWheel() {
    // A wheel made before the HUD manager's start-up (tools, tests) makes its glow itself.
    init();
    setScaleX(Globals::s_GlobalScale);
    setScaleY(Globals::s_GlobalScale);
    const std::shared_ptr<art::SymbolInstance> chart = art::ArtLibrary::create(kSymbolName);
    // Entries stay null when the symbol or a named child is missing; the second loop puts an empty
    // image in their place.
    std::array<std::shared_ptr<rt::DisplayObject>, 6> children;
    for (size_t index = 0; index < kBattleElementWheelOrder.size(); ++index) {
        if (chart)
            children[index] = chart->getChildByName(kBattleElementWheelOrder[index].name);
        // Taken out so that the background, drawn from the chart below, does not contain the
        // elements a second time. This must be done for all six before that drawing.
        if (children[index])
            chart->removeChild(children[index]);
    }
    for (size_t index = 0; index < kBattleElementWheelOrder.size(); ++index) {
        const std::shared_ptr<rt::DisplayObject>& child = children[index];
        std::shared_ptr<gpu2d::display::Image> image;
        if (child) {
            image = engine::Gpu2DUtils::fromFlashDisplayObject(*child);
            // The new image takes over the child's place and scale within the chart, so it lines
            // up with the background.
            image->setX(child->x());
            image->setY(child->y());
            image->setScaleX(child->scaleX());
            image->setScaleY(child->scaleY());
        } else {
            // An empty image keeps the six members non-null, so selecting and repainting need no
            // null checks for missing art.
            image = engine::Gpu2DUtils::fromFlashDisplayObject(*rt::Sprite::create());
        }
        addChild(image);
        m_ElementsImages.push_back(image);
        switch (kBattleElementWheelOrder[index].element) {
        case kFloraElement:
            m_FloraElement = image;
            break;
        case kTerraElement:
            m_TerraElement = image;
            break;
        case kLightningElement:
            m_LightningElement = image;
            break;
        case kAquaticElement:
            m_AquaticElement = image;
            break;
        case kFlameElement:
            m_FlameElement = image;
            break;
        // Snow is the one number in the order table without its own case.
        default:
            m_SnowElement = image;
            break;
        }
    }
    if (chart)
        m_BackgroundImage = engine::Gpu2DUtils::fromFlashDisplayObject(*chart);
    else
        m_BackgroundImage = engine::Gpu2DUtils::fromFlashDisplayObject(*rt::Sprite::create());
    // Added last but at index 0, which puts it behind the element images.
    addChildAt(m_BackgroundImage, 0);
    m_SelectedElement = kInvalidElement;
    unhilightSelected();
}

BattleElementWheel::~BattleElementWheel() = default;

// Numbers are the wheel's own 1 to 6, not the element ids that addSelection takes. After cleanup
// the result is null for these too.
std::shared_ptr<gpu2d::display::Image> BattleElementWheel::elementImage(uint32_t element) const {
    switch (element) {
    case kSnowElement:
        return m_SnowElement;
    case kFlameElement:
        return m_FlameElement;
    case kFloraElement:
        return m_FloraElement;
    case kTerraElement:
        return m_TerraElement;
    case kLightningElement:
        return m_LightningElement;
    case kAquaticElement:
        return m_AquaticElement;
    default:
        return nullptr;
    }
}

// An unknown id, a name not on the wheel or a wheel already cleaned up returns before anything
// changes.
void BattleElementWheel::addSelection(int32_t elementId) {
    const auto element = managers::ElementManager::getElementById(elementId);
    if (!element)
        return;
    const uint32_t number = battleElementWheelNumber(element->m_Name);
    const std::shared_ptr<gpu2d::display::Image> image = elementImage(number);
    if (!image)
        return;
    // This number follows the latest valid call, even when the images of an earlier selection stay
    // highlighted.
    m_SelectedElement = number;
    if (m_SelectionOne) {
        highlightSelected();
        return;
    }
    m_SelectionOne = image;
    // Trades places with the topmost child so that the glow is not covered by other images.
    // m_ElementsImages keeps its order, as only the display list changes.
    if (auto* parent = image->parent(); parent && parent->numChildren() > 0)
        parent->swapChildren(image.get(), parent->getChildAt(parent->numChildren() - 1).get());
    // The neighbours must be set before the repaint, which reads them for the alpha.
    selectAdjacentElement(number);
    highlightSelected();
}

void BattleElementWheel::selectAdjacentElement(uint32_t element) {
    // The check keeps the index within the table, whose entry 0 is a filler. Flame, number 2,
    // gives snow and aquatic. Nothing is repainted here.
    if (element < kSnowElement || element > kAquaticElement)
        return;
    m_SelectionTwo = elementImage(kBattleElementWheelNeighbours[element].first);
    m_SelectionThree = elementImage(kBattleElementWheelNeighbours[element].second);
}

void BattleElementWheel::removeSelections() {
    // With this empty, the next addSelection can choose a new image instead of just repainting the
    // old one.
    m_SelectionOne.reset();
    m_SelectionTwo.reset();
    unhilightSelected();
}

// Compares image pointers: the selected one gets the glow at full alpha, its neighbours 0.75 and
// the others 0.3. With flame selected, snow and aquatic are at 0.75 while flora, terra and
// lightning are at 0.3.
void BattleElementWheel::highlightSelected() {
    for (const auto& image : m_ElementsImages) {
        image->setAlpha(1);
        if (image == m_SelectionOne) {
            image->setFilter(s_HardGlowFilter);
            continue;
        }
        // Clears a glow left by an earlier selection.
        image->setFilter(nullptr);
        image->setAlpha(image == m_SelectionTwo || image == m_SelectionThree ? kAdjacentAlpha
                                                                             : kNonselectedAlpha);
    }
}

// Puts back the neutral look without touching the selection pointers.
void BattleElementWheel::unhilightSelected() {
    for (const auto& image : m_ElementsImages) {
        image->setAlpha(1);
        image->setFilter(nullptr);
    }
}

void BattleElementWheel::cleanup() {
    m_SelectionOne.reset();
    m_SelectionTwo.reset();
    m_SelectionThree.reset();
    // Each image is disposed through its named member; clearing the list afterwards just drops the
    // remaining references. The reset members make a repeated call skip them.
    for (auto* image : {&m_SnowElement, &m_FlameElement, &m_FloraElement, &m_TerraElement,
                        &m_LightningElement, &m_AquaticElement}) {
        if (*image) {
            (*image)->removeFromParent(false);
            (*image)->dispose();
            image->reset();
        }
    }
    m_ElementsImages.clear();
    // The background is not in m_ElementsImages and needs its own release.
    if (m_BackgroundImage) {
        m_BackgroundImage->removeFromParent(false);
        m_BackgroundImage->dispose();
        m_BackgroundImage.reset();
    }
}

} // namespace game::battle

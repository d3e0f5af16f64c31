/*
 * Builds the tutorial arrow and its speech box from library art and places them relative to their
 * own origin. Both look up a direction name in one table, which gives the arrow its angle and the
 * box its tail. In the box, setText measures the text, stores the height and redraws the two
 * masks, and setDirection then uses that height to place the art. Art children are looked up by
 * name and checked at each use, so a missing child only skips its own step.
 */
#include "game/tutorials/TutorialArrow.h"

#include "art/ArtLibrary.h"
#include "art/SymbolInstance.h"
#include "engine/app/Globals.h"
#include "engine/util/TextUtils.h"
#include "rt/display/DisplayObjectContainer.h"
#include "rt/display/MovieClip.h"
#include "rt/text/TextField.h"
#include "rt/text/TextFieldAutoSize.h"

#include <algorithm>
#include <array>
#include <utility>

namespace game::tutorials {

namespace {

struct TutorialArrowDirection {
    std::string_view name;
    double angle;
    const char* tail;
};

// One row per direction: the arrow's angle and the speech box's tail.
constexpr std::array<TutorialArrowDirection, 6> kTutorialArrowDirections{{
    {"bottom center", 0, "bottomCenter"},
    {"bottom left", 60, "bottomLeft"},
    {"bottom right", -60, "bottomRight"},
    {"top left", 120, "topLeft"},
    {"top right", -120, "topRight"},
    {"top center", 180, "topCenter"},
}};

// The same six tails as in the table above; a tail added to one list must be added to the other,
// or setDirection would never hide it.
constexpr std::array<const char*, 6> kTutorialArrowTails{"topLeft",    "topCenter",    "topRight",
                                                         "bottomLeft", "bottomCenter", "bottomRight"};

// The result points into the constant table, so it stays valid for good. An unknown name gives
// null, which each caller must check.
const TutorialArrowDirection* tutorialArrowDirection(std::string_view name) {
    for (const TutorialArrowDirection& direction : kTutorialArrowDirections) {
        if (direction.name == name)
            return &direction;
    }
    return nullptr;
}

// Falls back to an empty clip so that m_Display can be used without a null check.
std::shared_ptr<rt::MovieClip> tutorialArrowArt(const char* symbol) {
    std::shared_ptr<rt::MovieClip> art = art::ArtLibrary::create(symbol);
    // Without the art the object still works; it just shows nothing.
    return art ? art : rt::MovieClip::create();
}

// Pointers only draw: nothing in them may take the mouse or a touch.
void tutorialArrowMouseOff(rt::DisplayObject& object) {
    // Objects that are not interactive have no mouse switch and are passed over.
    if (auto* interactive = dynamic_cast<rt::InteractiveObject*>(&object))
        interactive->setMouseEnabled(false);
    auto* container = dynamic_cast<rt::DisplayObjectContainer*>(&object);
    if (!container)
        return;
    container->setMouseChildren(false);
    // Reaches only the children present now, so the constructors call this after the art has been
    // added.
    for (const auto& child : container->children())
        tutorialArrowMouseOff(*child);
}

void tutorialArrowScale(rt::DisplayObject& object) {
    object.setScaleX(Globals::s_GlobalScale);
    object.setScaleY(Globals::s_GlobalScale);
}

} // namespace

// ---- the arrow ------------------------------------------------------------------------------

TutorialArrow::TutorialArrow() : m_Display(tutorialArrowArt(kSymbol)) {
    addChild(m_Display);
    tutorialArrowMouseOff(*this);
    tutorialArrowScale(*this);
}

TutorialArrow::~TutorialArrow() = default;

std::string TutorialArrow::qualifiedClassName() const {
    return "com.vexmoor.game.tutorials::TutorialArrow";
}

double TutorialArrow::angleOf(std::string_view direction) {
    const TutorialArrowDirection* found = tutorialArrowDirection(direction);
    return found ? found->angle : 0;
}

void TutorialArrow::setDirection(std::string_view direction) {
    setAngle(angleOf(direction));
}

void TutorialArrow::setAngle(double degrees) {
    setRotation(degrees);
    // Undoes the parent's turn: at 120 degrees the mark gets -120 and ends up at 0, upright.
    if (const auto exclamation = m_Display->getChildByName("exclamation"))
        exclamation->setRotation(-degrees);
}

// ---- the speech box -------------------------------------------------------------------------

TutorialArrowText::TutorialArrowText(std::string_view text)
    : m_Display(tutorialArrowArt(kSymbol)), m_MaskBg(rt::Sprite::create()),
      m_MaskElectra(rt::Sprite::create()) {
    addChild(m_Display);
    if (rt::DisplayObjectContainer* body = window()) {
        // The code's masks take the art mask's place in the stacking order.
        if (const auto artMask = body->getChildByName("bgMask")) {
            // Each insertion pushes the art mask up one place, so its index is asked for again.
            // With the art mask at 2, m_MaskBg goes to 2 and m_MaskElectra to 3, and the art mask,
            // now at 4, is then removed.
            body->addChildAt(m_MaskBg, body->getChildIndex(artMask.get()));
            body->addChildAt(m_MaskElectra, body->getChildIndex(artMask.get()));
            body->removeChild(artMask);
        }
        if (const auto background = body->getChildByName("bg"))
            background->setMask(m_MaskBg);
        if (const auto electra = body->getChildByName("electra"))
            electra->setMask(m_MaskElectra);
        if (const auto outline = body->getChildByName("outline")) {
            // The width is taken from the art only here and stays fixed, while every setText
            // replaces the height.
            m_Width = outline->width();
            m_Height = outline->height();
        }
    }
    // Must come before setText, which reads the field's height.
    if (rt::TextField* field = textField())
        field->setAutoSize(rt::TextFieldAutoSize::kCenter);
    // The height has to be known before the box is placed. "none" then hides all tails and centres
    // the box on the origin.
    setText(text);
    setDirection("none");
    tutorialArrowMouseOff(*this);
    tutorialArrowScale(*this);
}

TutorialArrowText::~TutorialArrowText() = default;

std::string TutorialArrowText::qualifiedClassName() const {
    return "com.vexmoor.game.tutorials::TutorialArrowText";
}

// The pointer does not own the window. It is null when the child is missing or is not a container.
rt::DisplayObjectContainer* TutorialArrowText::window() const {
    return dynamic_cast<rt::DisplayObjectContainer*>(m_Display->getChildByName("window").get());
}

rt::TextField* TutorialArrowText::textField() const {
    return dynamic_cast<rt::TextField*>(m_Display->getChildByName("txt").get());
}

std::string TutorialArrowText::tailOf(std::string_view direction) {
    const TutorialArrowDirection* found = tutorialArrowDirection(direction);
    return found ? found->tail : "";
}

std::string TutorialArrowText::visibleTail() const {
    for (const char* tail : kTutorialArrowTails) {
        const auto child = m_Display->getChildByName(tail);
        if (child && child->visible())
            return tail;
    }
    return "";
}

double TutorialArrowText::boxHeightFor(double fieldHeight) {
    // A field 100 high gives 128, raised to 182; a field 200 high gives 228. The minimum holds up
    // to a field height of 154.
    return std::max(kMinHeight, fieldHeight + kTextPadding);
}

void TutorialArrowText::setText(std::string_view text) {
    double fieldHeight = 0;
    if (rt::TextField* field = textField()) {
        field->setText(text);
        // The format is chosen from the text just set, and the height is read only after the
        // resize, so that it matches what is shown.
        engine::TextUtils::selectWhichTextFormatForTextField(field->text(), *field, false);
        engine::TextUtils::resizeTextToTextfield(*field);
        fieldHeight = field->height();
    }
    m_Height = boxHeightFor(fieldHeight);
    if (rt::DisplayObjectContainer* body = window()) {
        if (const auto outline = body->getChildByName("outline"))
            outline->setHeight(m_Height);
    }
    // Runs even without a window or text field, so the masks always follow m_Height.
    drawMasks();
}

void TutorialArrowText::drawMasks() {
    drawMask(*m_MaskBg);
    drawMask(*m_MaskElectra);
}

void TutorialArrowText::drawMask(rt::Sprite& mask) const {
    rt::Graphics& graphics = mask.graphics();
    // Without the clear, the octagon of an earlier height would stay in the mask and a shrunken
    // box would show too much.
    graphics.clear();
    graphics.beginFill(0x000000, 1);
    graphics.lineStyle(1, 0x000000, 1, false, "normal", "", "", 3);
    const double width = m_Width;
    const double height = m_Height;
    const double corner = kBoxCornerSize;
    // Goes clockwise round a rectangle with its corners cut by 22. For a 300 by 182 box the points
    // run (22,0), (278,0), (300,22), (300,160), (278,182), (22,182), (0,160), (0,22) and back.
    graphics.moveTo(corner, 0);
    graphics.lineTo(width - corner, 0);
    graphics.lineTo(width, corner);
    graphics.lineTo(width, height - corner);
    graphics.lineTo(width - corner, height);
    graphics.lineTo(corner, height);
    graphics.lineTo(0, height - corner);
    graphics.lineTo(0, corner);
    graphics.lineTo(corner, 0);
    graphics.endFill();
}

void TutorialArrowText::setDirection(std::string_view direction) {
    // Hiding all tails first leaves at most one visible, whatever was shown before.
    for (const char* tail : kTutorialArrowTails) {
        if (const auto child = m_Display->getChildByName(tail))
            child->setVisible(false);
    }
    const TutorialArrowDirection* found = tutorialArrowDirection(direction);
    if (found) {
        if (const auto child = m_Display->getChildByName(found->tail))
            child->setVisible(true);
    }
    const double width = m_Width;
    const double height = m_Height;
    const std::string_view name = found ? found->name : std::string_view();
    // With no direction, a 300 by 182 box goes to (-151, -91), centred on the origin but for one
    // pixel.
    double x = -width / 2 - 1;
    double y = -height / 2;
    if (name == "bottom center") {
        x = kOffsetCenterX - width / 2 - 1;
        // The box lies above the point: a height of 182 gives y -277, so its lower edge is at -95
        // and a taller text grows upwards.
        y = -kOffsetCenterY - height;
    } else if (name == "bottom left") {
        x = kOffsetSideX - 1;
        y = -kOffsetSideY - height;
    } else if (name == "bottom right") {
        // The box lies left of the point: a width of 300 gives x -361, so its right edge is at
        // -61.
        x = -kOffsetSideX - width - 1;
        y = -kOffsetSideY - height;
    } else if (name == "top left") {
        x = kOffsetSideX - 1;
        // For the top directions the box hangs below the point, so y does not depend on the
        // height.
        y = kOffsetSideY;
    } else if (name == "top right") {
        x = -kOffsetSideX - width - 1;
        y = kOffsetSideY;
    } else if (name == "top center") {
        x = kOffsetCenterX - width / 2 - 1;
        y = kOffsetCenterY;
    }
    m_Display->setX(x);
    m_Display->setY(y);
}

} // namespace game::tutorials

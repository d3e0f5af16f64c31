#pragma once

#include "rt/display/Sprite.h"

#include <memory>
#include <string>
#include <string_view>

namespace rt {
class DisplayObjectContainer;
class MovieClip;
class TextField;
} // namespace rt

namespace game::tutorials {

// The onboarding pointers of the home-world and menu tutorials, on the
// native display list. The object's origin is the point pointed at; the
// tutorial manager makes one of each once, puts it on the native layer
// "tutorial" and moves it to its target's screen point every frame. Both
// only draw: the object and everything in it ignore the mouse.
//
// Direction names, compared exactly (any other name, "none" included, is
// no direction): "top left", "top center", "top right", "bottom left",
// "bottom center", "bottom right".
//
// Use:
//   auto arrow = std::make_shared<TutorialArrow>();   // scaled by Globals::s_GlobalScale
//   arrow->setDirection("top left");                  // turns it, the mark stays upright
//   arrow->setX(x); arrow->setY(y); arrow->setVisible(shown);
class TutorialArrow : public rt::Sprite {
public:
    static constexpr const char* kSymbol = "OnboardingRedArrowMC";

    TutorialArrow();
    ~TutorialArrow() override;

    // setAngle with the direction's angle (0 for no direction).
    void setDirection(std::string_view direction);
    // The arrow's rotation in degrees; its exclamation mark turns the other way.
    void setAngle(double degrees);

    // "bottom center" 0, "bottom left" 60, "bottom right" -60, "top left" 120,
    // "top right" -120, "top center" 180; anything else 0.
    static double angleOf(std::string_view direction);

    // The arrow art; its child "exclamation" is the mark.
    const std::shared_ptr<rt::MovieClip>& display() const { return m_Display; }

    std::string qualifiedClassName() const override;

private:
    std::shared_ptr<rt::MovieClip> m_Display;
};

// The speech box: a text in a window with one tail pointing at the origin.
// The box is as wide as its art's outline and at least kMinHeight high; its
// body and glow show only inside an octagon of the current height, redrawn
// by every setText. setText does not move the box: call setDirection after
// it (placement uses the height of the moment).
//
// Use:
//   auto box = std::make_shared<TutorialArrowText>("");  // scaled by Globals::s_GlobalScale
//   box->setText(localisedText);
//   box->setDirection("bottom left");                    // the box lies up and right of the point
//   box->setX(x); box->setY(y); box->setVisible(shown);
class TutorialArrowText : public rt::Sprite {
public:
    static constexpr const char* kSymbol = "OnboardingDialogWindowMC";
    static constexpr double kBoxCornerSize = 22;
    static constexpr double kMinHeight = 182;
    static constexpr double kOffsetSideX = 60;
    static constexpr double kOffsetSideY = 60;
    static constexpr double kOffsetCenterX = 0;
    static constexpr double kOffsetCenterY = 95;
    // Room round the text: the box is the text field's height plus this.
    static constexpr double kTextPadding = 28;

    explicit TutorialArrowText(std::string_view text);
    ~TutorialArrowText() override;

    // Sets the text (in the font that can show it, shrunk to fit) and fits the
    // box's height to it.
    void setText(std::string_view text);
    // Shows the direction's tail (none for no direction) and places the box
    // beside the point.
    void setDirection(std::string_view direction);

    // The box's size in the art's pixels (before the object's scale).
    double boxWidth() const { return m_Width; }
    double boxHeight() const { return m_Height; }
    // The tail shown ("bottomLeft", ...), empty when none.
    std::string visibleTail() const;
    // The tail child of a direction, empty for no direction.
    static std::string tailOf(std::string_view direction);
    // The box height for a text field of that height.
    static double boxHeightFor(double fieldHeight);

    // The box art; its children are the six tails, "txt" and "window".
    const std::shared_ptr<rt::MovieClip>& display() const { return m_Display; }
    const std::shared_ptr<rt::Sprite>& maskBg() const { return m_MaskBg; }
    const std::shared_ptr<rt::Sprite>& maskElectra() const { return m_MaskElectra; }
    rt::TextField* textField() const;

    std::string qualifiedClassName() const override;

private:
    void drawMasks();
    void drawMask(rt::Sprite& mask) const;
    rt::DisplayObjectContainer* window() const;

    std::shared_ptr<rt::MovieClip> m_Display;
    double m_Width = 0;
    double m_Height = 0;
    std::shared_ptr<rt::Sprite> m_MaskBg;
    std::shared_ptr<rt::Sprite> m_MaskElectra;
};

} // namespace game::tutorials

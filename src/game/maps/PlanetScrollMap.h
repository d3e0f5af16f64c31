#pragma once

#include "gpu2d/display/Sprite.h"
#include "rt/geom/Point.h"
#include "rt/geom/Rectangle.h"

#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <string_view>

namespace rt {
class Event;
class NativeStage;
} // namespace rt

namespace game::maps {

class PlanetScrollMap;

// Where the planet maps differ: the axis they scroll on, the stage side that
// bounds them, their press area, the two ends, what a press does to a flick,
// how the star background is kept on screen and where `scrollToObject`
// places a child. Everything else of the scrolling is shared.
class PlanetScrollPolicy {
public:
    enum class Axis { X, Y };

    virtual ~PlanetScrollPolicy();

    virtual Axis axis() const = 0;
    virtual rt::Rectangle clickArea(const PlanetScrollMap& map) const = 0;
    // The scroll distance to the end (the position's lower bound is its negation).
    virtual double finalObjectPosition(const PlanetScrollMap& map) const = 0;
    // The position's upper bound and the first position.
    virtual double initialObjectPosition(const PlanetScrollMap& map) const = 0;
    // True: a press zeroes the velocity when the stage has a frame listener;
    // false: the velocity is kept for the next release.
    virtual bool pressClearsVelocity() const = 0;
    // Keeps the background on screen while the position is inside the range.
    virtual void clampBackground(const PlanetScrollMap& map,
                                 gpu2d::display::DisplayObject& background) const = 0;
    // The scroll step that brings a child of the map to its resting place.
    virtual double scrollToStep(const PlanetScrollMap& map,
                                const gpu2d::display::DisplayObject& child) const = 0;
};

// The campaign map's rules: vertical, ending 130 pixels past the content,
// a background held between its offset and its bottom edge.
class VerticalPlanetScrollPolicy final : public PlanetScrollPolicy {
public:
    static constexpr double kEndPlanetBuffer = 130;
    static constexpr double kScrollToPlanetBuffer = 30;

    // `clickArea` answers the campaign HUD's press area when it has one;
    // `infoHeight` the height of one planet information panel.
    VerticalPlanetScrollPolicy(std::function<std::optional<rt::Rectangle>()> clickArea,
                               std::function<double()> infoHeight);

    Axis axis() const override { return Axis::Y; }
    rt::Rectangle clickArea(const PlanetScrollMap& map) const override;
    double finalObjectPosition(const PlanetScrollMap& map) const override;
    double initialObjectPosition(const PlanetScrollMap&) const override { return 0; }
    bool pressClearsVelocity() const override { return true; }
    void clampBackground(const PlanetScrollMap& map,
                         gpu2d::display::DisplayObject& background) const override;
    double scrollToStep(const PlanetScrollMap& map,
                        const gpu2d::display::DisplayObject& child) const override;

private:
    std::function<std::optional<rt::Rectangle>()> m_ClickArea;
    std::function<double()> m_InfoHeight;
};

// The challenge map's rules: horizontal, ending at its last grid cell,
// planets centred on x = 512 of the 1024-pixel UI stage.
class HorizontalPlanetScrollPolicy final : public PlanetScrollPolicy {
public:
    static constexpr double kCentreX = 512;

    // `lastCell` answers the last grid cell (null while there is none).
    explicit HorizontalPlanetScrollPolicy(std::function<const gpu2d::display::DisplayObject*()> lastCell);

    Axis axis() const override { return Axis::X; }
    rt::Rectangle clickArea(const PlanetScrollMap& map) const override;
    double finalObjectPosition(const PlanetScrollMap& map) const override;
    double initialObjectPosition(const PlanetScrollMap& map) const override;
    bool pressClearsVelocity() const override { return false; }
    void clampBackground(const PlanetScrollMap& map,
                         gpu2d::display::DisplayObject& background) const override;
    double scrollToStep(const PlanetScrollMap& map,
                        const gpu2d::display::DisplayObject& child) const override;

private:
    std::function<const gpu2d::display::DisplayObject*()> m_LastCell;
};

// A field of planets dragged by the finger, coasting after a release and
// stopping at its ends, over a star background that moves slower (parallax).
// Input comes from the native stage (Globals::nativeStage): its "mouseDown",
// "mouseMove" and "mouseUp", the pointer at mouseX/mouseY, and its
// "enterFrame" for the flick; the tap clock is TimeManager::getTime. The map
// itself never moves: scrolling moves its children.
class PlanetScrollMap : public gpu2d::display::Sprite {
public:
    static constexpr double kMinimumDragDistance = 10;
    static constexpr double kFlickFriction = 0.96;
    // A release this long after the press is no tap any more.
    static constexpr double kTapMilliseconds = 250;
    // A flick whose step falls below this many pixels a frame stops.
    static constexpr double kFlickStopStep = 1;
    static constexpr std::string_view kBackgroundName = "StarBg";

    explicit PlanetScrollMap(std::unique_ptr<PlanetScrollPolicy> policy);
    ~PlanetScrollMap() override;

    // Install or remove the stage listeners; nothing when already so.
    // disable also stops a flick. Neither touches the press or drag flags.
    void enable();
    void disable();
    bool isEnabled() const { return m_Enabled; }

    rt::Point& setMousePosition(std::optional<rt::Point>& point) const;
    void moveScrollObject(const rt::Point& step);
    void moveScrollItems(double distance);
    bool isScrollCollectionAtEnd() const;
    void setFinalObjects();
    void createClickRectangle();
    // Nothing unless `child` is a child of the map.
    void scrollToObject(const gpu2d::display::DisplayObject* child);

    // The stage listeners and the per-frame flick.
    void onDown(rt::Event& event);
    void onMove(rt::Event& event);
    void onUp(rt::Event& event);
    void flickCollection(rt::Event& event);
    bool isFlicking() const;

    // The stage side the policy's axis uses, and both sides; 0 without a stage.
    double stageSize() const;
    double stageWidth() const;
    double stageHeight() const;
    rt::NativeStage* stage() const;
    double axisOf(const rt::Point& point) const;

    bool m_MouseDown = false;
    bool m_Dragging = false;
    bool m_HasFrictionAfterDrag = true;
    rt::Point m_DeltaPosition;
    std::optional<rt::Point> m_ClickPosition;
    std::optional<rt::Point> m_PreviousPosition;
    std::optional<rt::Rectangle> m_ClickAreaRectangle;
    double m_LastDownEvent = std::numeric_limits<double>::quiet_NaN();
    double m_ScrollObjectRelativePosition = std::numeric_limits<double>::quiet_NaN();
    double m_FinalObjectPosition = std::numeric_limits<double>::quiet_NaN();
    double m_InitialObjectPosition = std::numeric_limits<double>::quiet_NaN();
    // The vertical offset the background was laid out at (the campaign map's -20).
    double m_StarBgOffsetY = 0;

protected:
    // A release that counts as a tap.
    virtual void onClick(rt::Event& event);
    const PlanetScrollPolicy& policy() const { return *m_Policy; }

private:
    void moveBackground(gpu2d::display::DisplayObject& background, double distance);
    void removeFlick();

    std::unique_ptr<PlanetScrollPolicy> m_Policy;
    bool m_Enabled = false;
    bool m_Flicking = false;
    // The stage the listeners went on, so disable removes them from it.
    std::weak_ptr<rt::Object> m_ListeningStage;
};

} // namespace game::maps

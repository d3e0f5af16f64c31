#pragma once

#include "rt/geom/Matrix.h"
#include "rt/geom/Rectangle.h"

#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace rt {

class BitmapData;
class DisplayObject;
class RenderContext;

// The gradient box of the runtime (Matrix.createGradientBox): maps the
// gradient square (-819.2 to 819.2 on both axes) onto a box of the given
// size at (tx, ty), turned by `rotation` radians about the box's centre.
Matrix createGradientBox(double width, double height, double rotation = 0, double tx = 0, double ty = 0);

// The runtime's vector drawing API of a Shape or Sprite. Drawing follows the
// runtime: a fill collects the path drawn from beginFill to endFill (or to
// the next beginFill) and is closed back to its start; lines drawn while a
// line style is set are stroked over it; fills use the even-odd rule; the
// pen starts at (0, 0) and drawRect, drawCircle and their kin leave it at
// their start. Colours are 0xRRGGBB, alphas 0 to 1.
class Graphics {
public:
    explicit Graphics(DisplayObject& owner);
    ~Graphics();
    Graphics(const Graphics&) = delete;
    Graphics& operator=(const Graphics&) = delete;

    // ---- styles ----------------------------------------------------------------------
    void beginFill(uint32_t color, double alpha = 1.0);
    // type "linear" or "radial"; ratios 0 to 255 along the gradient; matrix
    // from createGradientBox (none: the gradient square at the origin);
    // spreadMethod "pad", "reflect" or "repeat"; interpolationMethod "rgb"
    // or "linearRGB" (drawn as "rgb"); focalPointRatio -1 to 1 moves a radial
    // gradient's focus along its x axis.
    void beginGradientFill(const std::string& type, const std::vector<uint32_t>& colors,
                           const std::vector<double>& alphas, const std::vector<double>& ratios,
                           const std::optional<Matrix>& matrix = std::nullopt,
                           const std::string& spreadMethod = "pad", const std::string& interpolationMethod = "rgb",
                           double focalPointRatio = 0);
    void beginBitmapFill(std::shared_ptr<BitmapData> bitmap, const std::optional<Matrix>& matrix = std::nullopt,
                         bool repeat = true, bool smooth = false);
    void endFill();
    // A thickness of NaN (the default) switches lines off; 0 draws hairlines
    // of one pixel. scaleMode "normal" scales the thickness with the object,
    // "none" keeps it in pixels. caps "round" (default), "none", "square";
    // joints "round" (default), "miter", "bevel".
    void lineStyle(double thickness = std::numeric_limits<double>::quiet_NaN(), uint32_t color = 0,
                   double alpha = 1.0, bool pixelHinting = false, const std::string& scaleMode = "normal",
                   const std::string& caps = "", const std::string& joints = "", double miterLimit = 3);
    // Strokes the following lines with a gradient (after lineStyle).
    void lineGradientStyle(const std::string& type, const std::vector<uint32_t>& colors,
                           const std::vector<double>& alphas, const std::vector<double>& ratios,
                           const std::optional<Matrix>& matrix = std::nullopt,
                           const std::string& spreadMethod = "pad", const std::string& interpolationMethod = "rgb",
                           double focalPointRatio = 0);

    // ---- paths -------------------------------------------------------------------------
    void moveTo(double x, double y);
    void lineTo(double x, double y);
    // A quadratic curve through the control point to the anchor.
    void curveTo(double controlX, double controlY, double anchorX, double anchorY);
    void cubicCurveTo(double controlX1, double controlY1, double controlX2, double controlY2, double anchorX,
                      double anchorY);
    void drawRect(double x, double y, double width, double height);
    // ellipseHeight NaN means the same as ellipseWidth.
    void drawRoundRect(double x, double y, double width, double height, double ellipseWidth,
                       double ellipseHeight = std::numeric_limits<double>::quiet_NaN());
    void drawCircle(double x, double y, double radius);
    void drawEllipse(double x, double y, double width, double height);
    void clear();
    void copyFrom(const Graphics& source);

    // ---- what was drawn --------------------------------------------------------------------
    bool isEmpty() const;
    // In the owner's space; none when nothing is drawn.
    std::optional<Rectangle> bounds(bool includeStrokes) const;
    bool hitTest(double x, double y) const;
    void render(RenderContext& context) const;

    // The recorded drawing (defined in Graphics.cpp).
    struct Segment;

private:
    struct FillStyle;
    struct LineStyle;
    struct Item;
    struct State;

    void changed();
    void flushLine();
    void closeFill();
    void appendSegment(const Segment& segment);
    void closeSubpath();
    const std::vector<Item>& finishedItems() const;
    std::optional<Rectangle> measureBounds(bool includeStrokes) const;

    DisplayObject* m_Owner;
    std::unique_ptr<State> m_State;
};

} // namespace rt

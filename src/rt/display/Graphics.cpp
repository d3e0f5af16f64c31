/*
 * Records vector drawing calls as a list of painted items, then replays that list through Cairo,
 * measures it and hit-tests it. Path calls append to the open fill's path, the open line's path or
 * both, and closeFill() and flushLine() turn those paths into items in paint order. Readers go
 * through finishedItems(), which adds what is still open without closing it, so a drawing can be
 * shown or measured midway and then go on. changed() ties the two sides together: it drops the
 * cached answers and invalidates the owning display object. A style applies from the pen's place
 * onward, so it has to be set before the path calls it should paint.
 */
#include "rt/display/Graphics.h"

#include "rt/image/BitmapData.h"
#include "rt/display/DisplayObject.h"
#include "rt/display/DisplayRenderer.h"

#include <algorithm>
#include <cmath>

namespace rt {

// ---- the recorded drawing ------------------------------------------------------------------

struct Graphics::Segment {
    // The kind decides which coordinates count. Move and Line use x1, y1; Quad has its control
    // point in x1, y1 and its end in x2, y2; Cubic has two control points and its end in x3, y3;
    // Close uses none.
    enum class Kind : uint8_t { Move, Line, Quad, Cubic, Close };
    Kind kind = Kind::Move;
    double x1 = 0;
    double y1 = 0;
    double x2 = 0;
    double y2 = 0;
    double x3 = 0;
    double y3 = 0;
};

namespace {

// Half the side of the gradient square of the runtime.
constexpr double kGradientHalfSide = 819.2;
// Control-point distance of a quarter ellipse drawn as a cubic curve.
constexpr double kKappa = 0.5522847498307936;

// The offset runs from 0 to 1 along the gradient; the colour is 24-bit RGB, not multiplied by
// alpha.
struct GradientStop {
    double offset = 0;
    uint32_t color = 0;
    double alpha = 1;
};

// The matrix maps the gradient square, centred on (0, 0), into the object's own space. The focal
// ratio runs from -1 to 1 and matters only for radial gradients.
struct Gradient {
    bool isRadial = false;
    std::vector<GradientStop> stops;
    Matrix matrix;
    cairo_extend_t extend = CAIRO_EXTEND_PAD;
    double focalPointRatio = 0;
};

// Turns loose caller input into a gradient that is within range. Any type other than "radial"
// gives a linear one, and any unknown spread method pads with the end colours.
Gradient makeGradient(const std::string& type, const std::vector<uint32_t>& colors,
                      const std::vector<double>& alphas, const std::vector<double>& ratios,
                      const std::optional<Matrix>& matrix, const std::string& spreadMethod,
                      double focalPointRatio) {
    Gradient gradient;
    gradient.isRadial = type == "radial";
    // The three lists may differ in length; entries beyond the shortest are dropped, so 3 colours
    // with 2 ratios give 2 stops.
    const size_t count = std::min({colors.size(), alphas.size(), ratios.size()});
    for (size_t i = 0; i < count; ++i) {
        // NaN is tested first because std::clamp would hand it back unchanged. Ratios count from 0
        // to 255 and Cairo wants 0 to 1, so 51 becomes 0.2.
        const double ratio = std::isnan(ratios[i]) ? 0 : std::clamp(ratios[i], 0.0, 255.0);
        gradient.stops.push_back({ratio / 255.0, colors[i] & 0xFFFFFF, std::clamp(alphas[i], 0.0, 1.0)});
    }
    gradient.matrix = matrix.value_or(Matrix());
    gradient.extend = spreadMethod == "reflect"  ? CAIRO_EXTEND_REFLECT
                      : spreadMethod == "repeat" ? CAIRO_EXTEND_REPEAT
                                                 : CAIRO_EXTEND_PAD;
    gradient.focalPointRatio = std::isnan(focalPointRatio) ? 0 : std::clamp(focalPointRatio, -1.0, 1.0);
    return gradient;
}

// A pattern for the gradient in the current user space; null when it cannot be drawn.
cairo_pattern_t* gradientPattern(const Gradient& gradient, const ColorTransform& colorTransform) {
    // Cairo needs the inverse of the matrix below, so a gradient squashed to a line or a point
    // cannot be drawn. Callers have to handle the null and otherwise own the returned pattern.
    if (gradient.stops.empty() || !isInvertible(gradient.matrix))
        return nullptr;
    cairo_pattern_t* pattern =
        gradient.isRadial
            ? cairo_pattern_create_radial(gradient.focalPointRatio * kGradientHalfSide, 0, 0, 0, 0, kGradientHalfSide)
            : cairo_pattern_create_linear(-kGradientHalfSide, 0, kGradientHalfSide, 0);
    for (const GradientStop& stop : gradient.stops) {
        // The colour transform works on packed 8-bit ARGB, so alpha is rounded to a byte here: 0.5
        // becomes 127.5, then 128 after adding 0.5 and truncating.
        const double alpha = std::clamp(stop.alpha * 255.0, 0.0, 255.0);
        const uint32_t straight =
            colorTransform.transformColor(static_cast<uint32_t>(alpha + 0.5) << 24 | stop.color);
        cairo_pattern_add_color_stop_rgba(pattern, stop.offset, ((straight >> 16) & 0xFF) / 255.0,
                                          ((straight >> 8) & 0xFF) / 255.0, (straight & 0xFF) / 255.0,
                                          (straight >> 24) / 255.0);
    }
    // A Cairo pattern matrix leads from user space to pattern space, the opposite direction to the
    // gradient's own matrix.
    Matrix inverse = gradient.matrix;
    inverse.invert();
    const cairo_matrix_t patternMatrix = toCairoMatrix(inverse);
    cairo_pattern_set_matrix(pattern, &patternMatrix);
    cairo_pattern_set_extend(pattern, gradient.extend);
    return pattern;
}

// A path of nothing but moves paints nothing. Open paths are seeded with a Move, so testing for an
// empty vector would not be enough.
bool hasDrawable(const std::vector<Graphics::Segment>& path) {
    return std::any_of(path.begin(), path.end(), [](const Graphics::Segment& segment) {
        return segment.kind != Graphics::Segment::Kind::Move;
    });
}

// Replaces the context's path. Points go through the matrix in force during this call, so callers
// set the matrix first. The current point is tracked by hand because the quadratic case needs it.
void buildPath(cairo_t* cairo, const std::vector<Graphics::Segment>& path) {
    using Kind = Graphics::Segment::Kind;
    cairo_new_path(cairo);
    double currentX = 0;
    double currentY = 0;
    double startX = 0;
    double startY = 0;
    for (const Graphics::Segment& segment : path) {
        switch (segment.kind) {
        case Kind::Move:
            cairo_move_to(cairo, segment.x1, segment.y1);
            currentX = startX = segment.x1;
            currentY = startY = segment.y1;
            break;
        case Kind::Line:
            cairo_line_to(cairo, segment.x1, segment.y1);
            currentX = segment.x1;
            currentY = segment.y1;
            break;
        case Kind::Quad: {
            // The quadratic curve as the cubic with the same shape.
            const double c1x = currentX + 2.0 / 3.0 * (segment.x1 - currentX);
            const double c1y = currentY + 2.0 / 3.0 * (segment.y1 - currentY);
            const double c2x = segment.x2 + 2.0 / 3.0 * (segment.x1 - segment.x2);
            const double c2y = segment.y2 + 2.0 / 3.0 * (segment.y1 - segment.y2);
            // On one axis, from 0 with control 3 back to 0, both cubic control points land at 2.
            // The two curves then peak at the same 1.5.
            cairo_curve_to(cairo, c1x, c1y, c2x, c2y, segment.x2, segment.y2);
            currentX = segment.x2;
            currentY = segment.y2;
            break;
        }
        case Kind::Cubic:
            cairo_curve_to(cairo, segment.x1, segment.y1, segment.x2, segment.y2, segment.x3, segment.y3);
            currentX = segment.x3;
            currentY = segment.y3;
            break;
        case Kind::Close:
            cairo_close_path(cairo);
            // Cairo also goes back to the subpath's start on closing, so a segment that follows
            // without a Move begins there.
            currentX = startX;
            currentY = startY;
            break;
        }
    }
}

// The extremes of a quadratic curve on one axis.
void addQuadExtreme(double from, double control, double to, std::vector<double>& values) {
    // Zero means the control value lies midway between the ends. The curve then runs evenly along
    // this axis and its ends are its extremes.
    const double denominator = from - 2 * control + to;
    if (denominator == 0)
        return;
    // The slope is zero at this t. From 0 with control 10 back to 0, t is -10 / -20 = 0.5 and the
    // value added is 5, well short of the control point. Outside 0 to 1 the turning point is not
    // on the drawn part.
    const double t = (from - control) / denominator;
    if (t > 0 && t < 1)
        values.push_back((1 - t) * (1 - t) * from + 2 * (1 - t) * t * control + t * t * to);
}

cairo_t* scratchContext() {
    // One 1-by-1 surface serves every hit test: only paths are queried.
    static cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_A8, 1, 1);
    // Built on first use and kept for the rest of the process, so the path and pen settings of one
    // test stay in it until the next test replaces them.
    static cairo_t* context = cairo_create(surface);
    return context;
}

} // namespace

// The kind selects which of the other fields are read. The bitmap is shared rather than copied, so
// copies of the style all refer to the same pixels.
struct Graphics::FillStyle {
    enum class Kind { Solid, Gradient, Bitmap };
    Kind kind = Kind::Solid;
    uint32_t color = 0;
    double alpha = 1;
    Gradient gradient;
    std::shared_ptr<BitmapData> bitmap;
    Matrix bitmapMatrix;
    bool isRepeated = true;
    bool isSmooth = false;
};

// A thickness of 0 is a hairline. When a gradient is set, it replaces the colour and alpha.
struct Graphics::LineStyle {
    double thickness = 0;
    uint32_t color = 0;
    double alpha = 1;
    bool isScaled = true;
    cairo_line_cap_t cap = CAIRO_LINE_CAP_ROUND;
    cairo_line_join_t join = CAIRO_LINE_JOIN_ROUND;
    double miterLimit = 3;
    std::optional<Gradient> gradient;
};

// One paint step. Exactly one of fill and line is set: render() reads the line without a check
// once it finds no fill, so an item with neither would break it.
struct Graphics::Item {
    std::optional<FillStyle> fill;
    std::optional<LineStyle> line;
    std::vector<Segment> path;
};

// Finished items stand in paint order, the first at the bottom. The open fill and line each
// collect their own path, and strokes finished while a fill is open wait in pendingStrokes until
// that fill has been added.
struct Graphics::State {
    std::vector<Item> items;
    std::optional<FillStyle> fill;
    std::vector<Segment> fillPath;
    std::optional<LineStyle> line;
    std::vector<Segment> linePath;
    std::vector<Item> pendingStrokes;
    double penX = 0;
    double penY = 0;
    // Where the latest moveTo() went. Closing a subpath puts the pen back here.
    double subpathStartX = 0;
    double subpathStartY = 0;
    mutable std::vector<Item> finished;
    mutable bool isFinishedValid = false;
    // What bounds() and hitTest() measured since the last change (lists and pointer tests ask
    // for them far more often than anything is drawn).
    mutable std::optional<Rectangle> measuredBounds[2];
    // Index 0 is without stroke widths, index 1 with them. A separate flag is needed because an
    // empty optional is itself a valid answer, for a drawing without any items.
    mutable bool isMeasuredValid[2] = {false, false};
    // A negative value means not measured yet; a measured margin is at least 1.
    mutable double hitMargin = -1;
};

// ---- life --------------------------------------------------------------------------------

Matrix createGradientBox(double width, double height, double rotation, double tx, double ty) {
    // Scales the gradient square to the wanted box and moves its centre to the box's centre. A
    // width of 163.84 gives a scale of 0.1, since the square is 1638.4 wide.
    const double scaleX = width / (2 * kGradientHalfSide);
    const double scaleY = height / (2 * kGradientHalfSide);
    const double cosine = std::cos(rotation);
    const double sine = std::sin(rotation);
    return Matrix(cosine * scaleX, sine * scaleY, -sine * scaleX, cosine * scaleY, tx + width / 2,
                  ty + height / 2);
}

// Keeps only a pointer to the owner, so the owner must outlive this object.
Graphics::Graphics(DisplayObject& owner) : m_Owner(&owner), m_State(std::make_unique<State>()) {}

// Defined here rather than in the class because deleting the state needs the complete State type,
// which exists only in this .cpp.
Graphics::~Graphics() = default;

// Has to run after any change to the state, or finishedItems(), bounds() and hitTest() go on
// answering for the old drawing. closeFill(), flushLine() and closeSubpath() leave the call to
// their callers.
void Graphics::changed() {
    m_State->isFinishedValid = false;
    m_State->isMeasuredValid[0] = m_State->isMeasuredValid[1] = false;
    m_State->hitMargin = -1;
    m_Owner->invalidate();
}

// ---- styles ------------------------------------------------------------------------------

void Graphics::beginFill(uint32_t color, double alpha) {
    // The previous fill becomes an item before its style and path are overwritten below.
    closeFill();
    FillStyle fill;
    fill.color = color & 0xFFFFFF;
    fill.alpha = std::isnan(alpha) ? 1.0 : std::clamp(alpha, 0.0, 1.0);
    m_State->fill = fill;
    // The path starts at the pen, so a lineTo() straight after this call has a point to start
    // from.
    m_State->fillPath = {Segment{Segment::Kind::Move, m_State->penX, m_State->penY}};
    changed();
}

void Graphics::beginGradientFill(const std::string& type, const std::vector<uint32_t>& colors,
                                 const std::vector<double>& alphas, const std::vector<double>& ratios,
                                 const std::optional<Matrix>& matrix, const std::string& spreadMethod,
                                 const std::string&, double focalPointRatio) {
    closeFill();
    FillStyle fill;
    fill.kind = FillStyle::Kind::Gradient;
    fill.gradient = makeGradient(type, colors, alphas, ratios, matrix, spreadMethod, focalPointRatio);
    m_State->fill = fill;
    m_State->fillPath = {Segment{Segment::Kind::Move, m_State->penX, m_State->penY}};
    changed();
}

void Graphics::beginBitmapFill(std::shared_ptr<BitmapData> bitmap, const std::optional<Matrix>& matrix,
                               bool repeat, bool smooth) {
    closeFill();
    // Without a bitmap the previous fill still ends but no new one begins; path calls that follow
    // are recorded for the line alone, if there is one.
    if (!bitmap)
        return;
    FillStyle fill;
    fill.kind = FillStyle::Kind::Bitmap;
    fill.bitmap = std::move(bitmap);
    fill.bitmapMatrix = matrix.value_or(Matrix());
    fill.isRepeated = repeat;
    fill.isSmooth = smooth;
    m_State->fill = fill;
    m_State->fillPath = {Segment{Segment::Kind::Move, m_State->penX, m_State->penY}};
    changed();
}

void Graphics::endFill() {
    closeFill();
    changed();
}

void Graphics::lineStyle(double thickness, uint32_t color, double alpha, bool, const std::string& scaleMode,
                         const std::string& caps, const std::string& joints, double miterLimit) {
    // What was recorded so far is stroked in the old style. Flushing after the change would give
    // it the new one.
    flushLine();
    // NaN is how a caller turns the line off; 0 is a valid thickness and gives a hairline.
    if (std::isnan(thickness)) {
        m_State->line.reset();
    } else {
        LineStyle line;
        line.thickness = std::clamp(thickness, 0.0, 255.0);
        line.color = color & 0xFFFFFF;
        line.alpha = std::isnan(alpha) ? 1.0 : std::clamp(alpha, 0.0, 1.0);
        line.isScaled = scaleMode != "none";
        line.cap = caps == "none" ? CAIRO_LINE_CAP_BUTT : caps == "square" ? CAIRO_LINE_CAP_SQUARE : CAIRO_LINE_CAP_ROUND;
        line.join = joints == "miter"   ? CAIRO_LINE_JOIN_MITER
                    : joints == "bevel" ? CAIRO_LINE_JOIN_BEVEL
                                        : CAIRO_LINE_JOIN_ROUND;
        line.miterLimit = std::isnan(miterLimit) ? 3 : std::clamp(miterLimit, 1.0, 255.0);
        // The whole style is replaced, so a gradient set earlier by lineGradientStyle() is gone.
        m_State->line = line;
    }
    changed();
}

void Graphics::lineGradientStyle(const std::string& type, const std::vector<uint32_t>& colors,
                                 const std::vector<double>& alphas, const std::vector<double>& ratios,
                                 const std::optional<Matrix>& matrix, const std::string& spreadMethod,
                                 const std::string&, double focalPointRatio) {
    // The gradient only recolours a line that is already set; its thickness, caps and joints stay.
    // Without a line the call does nothing.
    if (!m_State->line)
        return;
    flushLine();
    m_State->line->gradient = makeGradient(type, colors, alphas, ratios, matrix, spreadMethod, focalPointRatio);
    changed();
}

// ---- paths ----------------------------------------------------------------------------------

void Graphics::appendSegment(const Segment& segment) {
    if (m_State->fill)
        m_State->fillPath.push_back(segment);
    if (m_State->line)
        m_State->linePath.push_back(segment);
}

void Graphics::moveTo(double x, double y) {
    appendSegment(Segment{Segment::Kind::Move, x, y});
    m_State->penX = m_State->subpathStartX = x;
    m_State->penY = m_State->subpathStartY = y;
    changed();
}

void Graphics::lineTo(double x, double y) {
    appendSegment(Segment{Segment::Kind::Line, x, y});
    m_State->penX = x;
    m_State->penY = y;
    changed();
}

void Graphics::curveTo(double controlX, double controlY, double anchorX, double anchorY) {
    appendSegment(Segment{Segment::Kind::Quad, controlX, controlY, anchorX, anchorY});
    m_State->penX = anchorX;
    m_State->penY = anchorY;
    changed();
}

void Graphics::cubicCurveTo(double controlX1, double controlY1, double controlX2, double controlY2,
                            double anchorX, double anchorY) {
    appendSegment(Segment{Segment::Kind::Cubic, controlX1, controlY1, controlX2, controlY2, anchorX, anchorY});
    m_State->penX = anchorX;
    m_State->penY = anchorY;
    changed();
}

// Does not call changed(), so the shape methods do that themselves after closing.
void Graphics::closeSubpath() {
    appendSegment(Segment{Segment::Kind::Close});
    m_State->penX = m_State->subpathStartX;
    m_State->penY = m_State->subpathStartY;
}

// The pen ends at (x, y), the corner where the outline began.
void Graphics::drawRect(double x, double y, double width, double height) {
    moveTo(x, y);
    lineTo(x + width, y);
    lineTo(x + width, y + height);
    lineTo(x, y + height);
    closeSubpath();
    changed();
}

void Graphics::drawRoundRect(double x, double y, double width, double height, double ellipseWidth,
                             double ellipseHeight) {
    if (std::isnan(ellipseHeight))
        ellipseHeight = ellipseWidth;
    // The ellipse sizes are full diameters, hence the halving. A radius stops at half the side, so
    // a width of 100 with an ellipse width of 150 gives 50 rather than 75, and opposite corners
    // cannot overlap.
    const double radiusX = std::clamp(std::isnan(ellipseWidth) ? 0.0 : ellipseWidth / 2, 0.0, std::abs(width) / 2);
    const double radiusY = std::clamp(ellipseHeight / 2, 0.0, std::abs(height) / 2);
    if (radiusX <= 0 || radiusY <= 0) {
        drawRect(x, y, width, height);
        return;
    }
    const double right = x + width;
    const double bottom = y + height;
    // Distance of a control point from its end of the arc, towards the corner. A radius of 10
    // gives about 5.52.
    const double kx = radiusX * kKappa;
    const double ky = radiusY * kKappa;
    // Starts on the top edge just past the left corner and goes right, down, left and up, one
    // straight edge and one corner at a time. Each piece begins where the last one left the pen.
    moveTo(x + radiusX, y);
    lineTo(right - radiusX, y);
    cubicCurveTo(right - radiusX + kx, y, right, y + radiusY - ky, right, y + radiusY);
    lineTo(right, bottom - radiusY);
    cubicCurveTo(right, bottom - radiusY + ky, right - radiusX + kx, bottom, right - radiusX, bottom);
    lineTo(x + radiusX, bottom);
    cubicCurveTo(x + radiusX - kx, bottom, x, bottom - radiusY + ky, x, bottom - radiusY);
    lineTo(x, y + radiusY);
    cubicCurveTo(x, y + radiusY - ky, x + radiusX - kx, y, x + radiusX, y);
    closeSubpath();
    changed();
}

void Graphics::drawCircle(double x, double y, double radius) {
    drawEllipse(x - radius, y - radius, radius * 2, radius * 2);
}

void Graphics::drawEllipse(double x, double y, double width, double height) {
    const double radiusX = width / 2;
    const double radiusY = height / 2;
    const double centerX = x + radiusX;
    const double centerY = y + radiusY;
    const double kx = radiusX * kKappa;
    const double ky = radiusY * kKappa;
    // Four quarter curves, starting and ending at the middle of the right side, which is also
    // where the pen is left.
    moveTo(centerX + radiusX, centerY);
    cubicCurveTo(centerX + radiusX, centerY + ky, centerX + kx, centerY + radiusY, centerX, centerY + radiusY);
    cubicCurveTo(centerX - kx, centerY + radiusY, centerX - radiusX, centerY + ky, centerX - radiusX, centerY);
    cubicCurveTo(centerX - radiusX, centerY - ky, centerX - kx, centerY - radiusY, centerX, centerY - radiusY);
    cubicCurveTo(centerX + kx, centerY - radiusY, centerX + radiusX, centerY - ky, centerX + radiusX, centerY);
    closeSubpath();
    changed();
}

// Drops open and finished drawing alike, along with the fill and line styles, and puts the pen
// back at (0, 0).
void Graphics::clear() {
    *m_State = State();
    changed();
}

// Takes over the source's open fill, line style and pen as well, so drawing can continue from
// where the source stood. The two are independent afterwards, except that bitmap fills share their
// bitmap.
void Graphics::copyFrom(const Graphics& source) {
    if (&source == this)
        return;
    *m_State = *source.m_State;
    changed();
}

// ---- flushing --------------------------------------------------------------------------------

void Graphics::flushLine() {
    // Turns the line path so far into an item and starts a new one. The style and the pen stay as
    // they are.
    State& state = *m_State;
    if (state.line && hasDrawable(state.linePath)) {
        Item stroke{std::nullopt, state.line, state.linePath};
        // Lines drawn inside an open fill go over that fill.
        if (state.fill)
            state.pendingStrokes.push_back(std::move(stroke));
        else
            state.items.push_back(std::move(stroke));
    }
    // Done even when nothing was stroked or no line is set, so that the next line path begins at
    // the pen.
    state.linePath = {Segment{Segment::Kind::Move, state.penX, state.penY}};
}

void Graphics::closeFill() {
    State& state = *m_State;
    // With no fill open there is still a line path to finish.
    if (!state.fill) {
        flushLine();
        return;
    }
    if (hasDrawable(state.fillPath)) {
        // The fill closes itself with a line back to the start, which the
        // current line style strokes too.
        if (state.line && (state.penX != state.subpathStartX || state.penY != state.subpathStartY) &&
            hasDrawable(state.linePath))
            state.linePath.push_back(Segment{Segment::Kind::Line, state.subpathStartX, state.subpathStartY});
        // The fill goes in before the strokes drawn over it, since later items cover earlier ones.
        state.items.push_back(Item{state.fill, std::nullopt, state.fillPath});
    }
    // Must come before the flushLine() below: with the fill still set, the last stroke would go to
    // pendingStrokes and wait there for another fill to close.
    state.fill.reset();
    state.fillPath.clear();
    // Strokes finished during the fill follow it in the order they were drawn; the one still open
    // comes last.
    for (Item& stroke : state.pendingStrokes)
        state.items.push_back(std::move(stroke));
    state.pendingStrokes.clear();
    flushLine();
}

// The returned reference points into the state, so it holds only until the next drawing call. With
// nothing open it is the item list itself and no copy is made.
const std::vector<Graphics::Item>& Graphics::finishedItems() const {
    const State& state = *m_State;
    const bool isOpen = state.fill || !state.pendingStrokes.empty() || (state.line && hasDrawable(state.linePath));
    if (!isOpen)
        return state.items;
    if (!state.isFinishedValid) {
        // What the drawing would be if it ended now, without ending it.
        Graphics copy(*m_Owner);
        *copy.m_State = state;
        // The copied cache of an earlier call is of no use to the temporary.
        copy.m_State->finished.clear();
        // closeFill() does not call changed(), so ending the temporary's drawing does not
        // invalidate the owner it shares with this object.
        copy.closeFill();
        state.finished = std::move(copy.m_State->items);
        state.isFinishedValid = true;
    }
    return state.finished;
}

// ---- what was drawn --------------------------------------------------------------------------

bool Graphics::isEmpty() const {
    // Styles and moves alone leave the drawing empty; it takes a segment in an open fill or line.
    return finishedItems().empty();
}

// Without strokes, line paths still count, but only by their centre lines.
std::optional<Rectangle> Graphics::bounds(bool includeStrokes) const {
    const State& state = *m_State;
    if (!state.isMeasuredValid[includeStrokes]) {
        state.measuredBounds[includeStrokes] = measureBounds(includeStrokes);
        state.isMeasuredValid[includeStrokes] = true;
    }
    return state.measuredBounds[includeStrokes];
}

std::optional<Rectangle> Graphics::measureBounds(bool includeStrokes) const {
    BoundsBox box;
    std::vector<double> xs;
    std::vector<double> ys;
    for (const Item& item : finishedItems()) {
        // Lines thinner than 1 are measured as 1 wide, so a hairline reaches 0.5 to each side and
        // a line of 10 reaches 5.
        const double halfWidth = includeStrokes && item.line ? std::max(item.line->thickness, 1.0) / 2 : 0;
        double currentX = 0;
        double currentY = 0;
        bool hasStarted = false;
        for (const Segment& segment : item.path) {
            xs.clear();
            ys.clear();
            switch (segment.kind) {
            case Segment::Kind::Move:
                currentX = segment.x1;
                currentY = segment.y1;
                // The point moved to is added only once a segment starts from it, so a stray move
                // does not stretch the box.
                hasStarted = false;
                continue;
            case Segment::Kind::Line:
                xs = {segment.x1};
                ys = {segment.y1};
                break;
            case Segment::Kind::Quad:
                xs = {segment.x2};
                ys = {segment.y2};
                addQuadExtreme(currentX, segment.x1, segment.x2, xs);
                addQuadExtreme(currentY, segment.y1, segment.y2, ys);
                break;
            case Segment::Kind::Cubic:
                // The control points stand in for the true extremes. A cubic curve stays within
                // the hull of its four points, so the box may be larger than the curve but not
                // smaller.
                xs = {segment.x1, segment.x2, segment.x3};
                ys = {segment.y1, segment.y2, segment.y3};
                break;
            case Segment::Kind::Close:
                continue;
            }
            if (!hasStarted) {
                box.addPoint(currentX - halfWidth, currentY - halfWidth);
                box.addPoint(currentX + halfWidth, currentY + halfWidth);
                hasStarted = true;
            }
            // Each axis is widened alone. The other coordinate is that of the previous point,
            // which is already in the box, so it adds nothing.
            for (double value : xs) {
                box.addPoint(value - halfWidth, currentY);
                box.addPoint(value + halfWidth, currentY);
            }
            for (double value : ys) {
                box.addPoint(currentX, value - halfWidth);
                box.addPoint(currentX, value + halfWidth);
            }
            currentX = xs.front();
            currentY = ys.front();
        }
    }
    if (!box.hasPoints)
        return std::nullopt;
    return box.toRectangle();
}

bool Graphics::hitTest(double x, double y) const {
    // A point away from everything drawn misses without building a path. The margin holds a
    // stroke's widest reach: a miter joint at cairo's default limit of 10 half widths.
    const State& state = *m_State;
    // Starts at 1 to leave some slack even when there are only fills. A line of thickness 4 gives
    // 1 + 5 * 4 = 21.
    if (state.hitMargin < 0) {
        double margin = 1;
        for (const Item& item : finishedItems()) {
            if (item.line)
                margin = std::max(margin, 1 + 5 * std::max(item.line->thickness, 1.0));
        }
        state.hitMargin = margin;
    }
    // Measured without strokes, because the margin already accounts for their reach.
    const std::optional<Rectangle> drawn = bounds(false);
    if (!drawn || x < drawn->x - state.hitMargin || y < drawn->y - state.hitMargin ||
        x > drawn->x + drawn->width + state.hitMargin || y > drawn->y + drawn->height + state.hitMargin)
        return false;
    cairo_t* cairo = scratchContext();
    // No save and restore around the test: saving takes a reference to the
    // surface and restoring drops it, per hit test. Every setting the test
    // reads is set here or before each use, and only tests use this context.
    cairo_identity_matrix(cairo);
    for (const Item& item : finishedItems()) {
        buildPath(cairo, item.path);
        // Only the shape counts, not the paint: a fill with alpha 0 is still hit. Under the
        // even-odd rule a hole made by a second outline inside the first is a miss.
        if (item.fill) {
            cairo_set_fill_rule(cairo, CAIRO_FILL_RULE_EVEN_ODD);
            if (cairo_in_fill(cairo, x, y))
                return true;
        } else if (item.line) {
            cairo_set_line_width(cairo, std::max(item.line->thickness, 1.0));
            cairo_set_line_cap(cairo, item.line->cap);
            cairo_set_line_join(cairo, item.line->join);
            if (cairo_in_stroke(cairo, x, y))
                return true;
        }
    }
    cairo_new_path(cairo);
    return false;
}

void Graphics::render(RenderContext& context) const {
    cairo_t* cairo = context.cairo;
    for (const Item& item : finishedItems()) {
        // Restores at the end of each round, including the early exits, so one item's matrix, clip
        // and source do not reach the next.
        CairoSaved saved(cairo);
        // The matrix is the same for all items, so if it cannot be set none of them can be drawn.
        if (!context.applyMatrix())
            return;
        buildPath(cairo, item.path);
        if (item.fill) {
            const FillStyle& fill = *item.fill;
            cairo_set_fill_rule(cairo, CAIRO_FILL_RULE_EVEN_ODD);
            if (fill.kind == FillStyle::Kind::Solid) {
                setSourceColor(cairo, fill.color, fill.alpha, context.colorTransform);
                cairo_fill(cairo);
            } else if (fill.kind == FillStyle::Kind::Gradient) {
                if (cairo_pattern_t* pattern = gradientPattern(fill.gradient, context.colorTransform)) {
                    cairo_set_source(cairo, pattern);
                    cairo_fill(cairo);
                    // The context holds its own reference to the source, so this gives up only the
                    // one received from gradientPattern().
                    cairo_pattern_destroy(pattern);
                }
            } else if (fill.bitmap && fill.bitmap->width() > 0 && isInvertible(fill.bitmapMatrix)) {
                CairoSurface surface(*fill.bitmap);
                cairo_pattern_t* pattern = cairo_pattern_create_for_surface(surface.surface);
                // Inverted for the same reason as the gradient's matrix: the fill's matrix places
                // the bitmap in the object, and Cairo asks for the way back.
                Matrix inverse = fill.bitmapMatrix;
                inverse.invert();
                const cairo_matrix_t patternMatrix = toCairoMatrix(inverse);
                cairo_pattern_set_matrix(pattern, &patternMatrix);
                cairo_pattern_set_extend(pattern, fill.isRepeated ? CAIRO_EXTEND_REPEAT : CAIRO_EXTEND_PAD);
                cairo_pattern_set_filter(pattern, fill.isSmooth ? CAIRO_FILTER_GOOD : CAIRO_FILTER_NEAREST);
                cairo_set_source(cairo, pattern);
                // cairo_fill() takes no alpha, so the path becomes the clip and the pattern is
                // painted through it with the colour transform's alpha multiplier.
                cairo_clip(cairo);
                cairo_paint_with_alpha(cairo, std::clamp(context.colorTransform.alphaMultiplier, 0.0, 1.0));
                cairo_pattern_destroy(pattern);
            }
            continue;
        }
        const LineStyle& line = *item.line;
        // Stays null for a plain colour, which tells the end of the loop that there is nothing to
        // release.
        cairo_pattern_t* pattern = nullptr;
        if (line.gradient) {
            pattern = gradientPattern(*line.gradient, context.colorTransform);
            if (!pattern)
                continue;
            cairo_set_source(cairo, pattern);
        } else {
            setSourceColor(cairo, line.color, line.alpha, context.colorTransform);
        }
        cairo_set_line_cap(cairo, line.cap);
        cairo_set_line_join(cairo, line.join);
        cairo_set_miter_limit(cairo, line.miterLimit);
        // The path is already in device space and the source was fixed to user space when it was
        // set. Resetting the matrix from here on therefore changes only the pen: an unscaled line
        // of 4 is 4 pixels wide at any zoom, while the shape and its gradient stay in place.
        if (line.thickness == 0 || !line.isScaled) {
            // Hairlines and unscaled lines keep their width in pixels.
            cairo_identity_matrix(cairo);
            cairo_set_line_width(cairo, line.thickness == 0 ? 1.0 : line.thickness);
        } else {
            cairo_set_line_width(cairo, line.thickness);
        }
        cairo_stroke(cairo);
        if (pattern)
            cairo_pattern_destroy(pattern);
    }
}

} // namespace rt

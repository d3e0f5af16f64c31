/*
 * Draws a display tree through cairo and keeps track of which parts of the stage have changed.
 * walk() goes over the tree, records each node's bounds in stage pixels and gathers the dirty
 * areas; drawing in Stage mode then relies on those records to skip what lies outside the clip
 * boxes. Plain nodes draw straight into the target, while nodes with filters, a mask or a special
 * blend mode are first drawn into a picture of their own by an inner renderer in Draw mode. On the
 * stage that picture is kept with the node and reused while its inputs stay the same.
 */
#include "rt/display/DisplayRenderer.h"

#include "rt/image/BitmapData.h"
#include "rt/lang/Num.h"
#include "rt/display/DisplayObjectContainer.h"
#include "rt/filters/BitmapFilter.h"

#include <algorithm>
#include <cmath>

namespace rt {

namespace {

// DEST_OUT and DEST_IN add no colour of their own: they keep what is already there where the group
// is transparent, or where it is opaque. Names that match none of the tests, "normal" and "layer"
// among them, are painted over.
cairo_operator_t blendOperator(const std::string& blendMode) {
    if (blendMode == "multiply")
        return CAIRO_OPERATOR_MULTIPLY;
    if (blendMode == "screen")
        return CAIRO_OPERATOR_SCREEN;
    if (blendMode == "add")
        return CAIRO_OPERATOR_ADD;
    if (blendMode == "lighten")
        return CAIRO_OPERATOR_LIGHTEN;
    if (blendMode == "darken")
        return CAIRO_OPERATOR_DARKEN;
    if (blendMode == "difference" || blendMode == "invert" || blendMode == "subtract")
        return CAIRO_OPERATOR_DIFFERENCE;
    if (blendMode == "overlay")
        return CAIRO_OPERATOR_OVERLAY;
    if (blendMode == "hardlight")
        return CAIRO_OPERATOR_HARD_LIGHT;
    if (blendMode == "erase")
        return CAIRO_OPERATOR_DEST_OUT;
    if (blendMode == "alpha")
        return CAIRO_OPERATOR_DEST_IN;
    return CAIRO_OPERATOR_OVER;
}

FilterMargins totalMargins(const DisplayObject& node) {
    FilterMargins total;
    for (const auto& filter : node.filters())
        total.add(filter->margins());
    return total;
}

// Group bounds are measured by accumulateBounds, which goes through the whole subtree at once, so
// descendants have to be brought up to date beforehand and not one by one during the walk.
void prepareSubtree(DisplayObject& node) {
    node.prepareForRender();
    if (auto* container = dynamic_cast<DisplayObjectContainer*>(&node)) {
        for (const auto& child : container->children())
            prepareSubtree(*child);
    }
}

// Every pixel through the colour transform.
void transformPixels(std::span<uint32_t> pixels, const ColorTransform& colorTransform) {
    // Neighbouring pixels are often equal, so the last result is kept and a run of one colour is
    // computed once. The pair starts out valid for pixel 0, so leading empty pixels need no
    // special case.
    uint32_t lastInput = 0;
    uint32_t lastOutput = colorTransform.transformPremultiplied(0);
    for (uint32_t& pixel : pixels) {
        if (pixel != lastInput) {
            lastInput = pixel;
            lastOutput = colorTransform.transformPremultiplied(pixel);
        }
        pixel = lastOutput;
    }
}

// A mask's drawing is its shape: fill alphas do not thin it.
const ColorTransform kMaskShape(1, 1, 1, 0, 0, 0, 0, 255);

} // namespace

// ---- small helpers ------------------------------------------------------------------------

PixelBox pixelBoxOf(const BoundsBox& box) {
    // A NaN or infinite edge has no meaningful pixel, so such a box is treated like one without
    // points.
    if (!box.hasPoints || !std::isfinite(box.minX) || !std::isfinite(box.minY) || !std::isfinite(box.maxX) ||
        !std::isfinite(box.maxY))
        return {};
    constexpr double kLimit = 1 << 24;
    PixelBox result;
    // Rounds outwards so that partly covered pixels count: 1.2 to 3.7 becomes 1 to 4. The clamp
    // comes before the cast because converting a double outside int's range is undefined.
    result.left = static_cast<int>(std::clamp(std::floor(box.minX), -kLimit, kLimit));
    result.top = static_cast<int>(std::clamp(std::floor(box.minY), -kLimit, kLimit));
    result.right = static_cast<int>(std::clamp(std::ceil(box.maxX), -kLimit, kLimit));
    result.bottom = static_cast<int>(std::clamp(std::ceil(box.maxY), -kLimit, kLimit));
    return result;
}

// Boxes that do not meet give crossed edges, for instance 0 to 4 and 6 to 9 give 6 to 4. Callers
// test isEmpty() before they size a buffer from the result.
PixelBox intersect(const PixelBox& first, const PixelBox& second) {
    return PixelBox{std::max(first.left, second.left), std::max(first.top, second.top),
                    std::min(first.right, second.right), std::min(first.bottom, second.bottom)};
}

cairo_matrix_t toCairoMatrix(const Matrix& matrix) {
    cairo_matrix_t result;
    cairo_matrix_init(&result, matrix.a, matrix.b, matrix.c, matrix.d, matrix.tx, matrix.ty);
    return result;
}

// Scales of 0.001 both ways give a determinant of 1e-6 and pass; a zero scale gives 0 and fails.
// Callers skip drawing on false, since nothing of such an object would cover any area.
bool isInvertible(const Matrix& matrix) {
    const double determinant = matrix.a * matrix.d - matrix.b * matrix.c;
    return std::isfinite(determinant) && std::abs(determinant) > 1e-12 && std::isfinite(matrix.tx) &&
           std::isfinite(matrix.ty);
}

// Cairo puts a context into a lasting error state when it is given a singular matrix, and later
// drawing on it is ignored. On false the context has not been touched and the caller must not
// draw.
bool RenderContext::applyMatrix() const {
    if (!isInvertible(matrix))
        return false;
    const cairo_matrix_t cairoMatrix = toCairoMatrix(matrix);
    cairo_set_matrix(cairo, &cairoMatrix);
    return true;
}

CairoSurface::CairoSurface(const BitmapData& bitmap)
    : CairoSurface(const_cast<uint32_t*>(bitmap.pixels().data()), bitmap.width(), bitmap.height()) {}

// Cairo works directly on the given pixels and neither copies nor frees them, so the buffer must
// outlive the drawing. Rows are packed at four bytes a pixel, and colours are premultiplied by
// alpha, as ARGB32 requires.
CairoSurface::CairoSurface(uint32_t* pixels, int width, int height)
    : surface(cairo_image_surface_create_for_data(reinterpret_cast<unsigned char*>(pixels), CAIRO_FORMAT_ARGB32,
                                                  width, height, width * 4)) {}

CairoSurface::~CairoSurface() {
    cairo_surface_destroy(surface);
}

void setSourceColor(cairo_t* cairo, uint32_t rgb, double alpha, const ColorTransform& colorTransform) {
    const auto channel = [](double value, double multiplier, double offset) {
        const double result = value * multiplier + offset;
        return result > 0 ? std::min(result, 255.0) / 255.0 : 0.0;
    };
    cairo_set_source_rgba(cairo, channel((rgb >> 16) & 0xFF, colorTransform.redMultiplier, colorTransform.redOffset),
                          channel((rgb >> 8) & 0xFF, colorTransform.greenMultiplier, colorTransform.greenOffset),
                          channel(rgb & 0xFF, colorTransform.blueMultiplier, colorTransform.blueOffset),
                          channel(alpha * 255, colorTransform.alphaMultiplier, colorTransform.alphaOffset));
}

// Picks the cheapest of three ways: draw directly, draw into a cairo group and fade it, or draw
// offscreen and transform the pixels. The callback must draw through the context it is handed,
// since its cairo target, matrix and colour transform may differ from the caller's.
void drawWithColorTransform(RenderContext& context, const BoundsBox& deviceBounds,
                            const std::function<void(RenderContext&)>& draw) {
    const ColorTransform& colorTransform = context.colorTransform;
    if (colorTransform.isIdentity()) {
        draw(context);
        return;
    }
    RenderContext inner = context;
    // The transform is applied to the finished result, so the inner drawing must not apply it a
    // second time.
    inner.colorTransform = ColorTransform();
    cairo_t* cairo = context.cairo;
    if (colorTransform.isAlphaOnly()) {
        if (!(colorTransform.alphaMultiplier > 0))
            return;
        // Fading the group as a whole keeps overlapping parts of the drawing from showing through
        // one another.
        cairo_push_group(cairo);
        draw(inner);
        cairo_pop_group_to_source(cairo);
        cairo_paint_with_alpha(cairo, std::min(colorTransform.alphaMultiplier, 1.0));
        return;
    }
    // Other transforms work on the pixels of the part that can show.
    CairoSaved saved(cairo);
    // With the identity matrix the clip extents come back in device pixels, the same units as
    // deviceBounds.
    cairo_identity_matrix(cairo);
    double clipLeft = 0;
    double clipTop = 0;
    double clipRight = 0;
    double clipBottom = 0;
    cairo_clip_extents(cairo, &clipLeft, &clipTop, &clipRight, &clipBottom);
    BoundsBox clipBox;
    clipBox.addPoint(clipLeft, clipTop);
    clipBox.addPoint(clipRight, clipBottom);
    const PixelBox area = intersect(pixelBoxOf(deviceBounds), pixelBoxOf(clipBox));
    if (area.isEmpty())
        return;
    std::vector<uint32_t> pixels(static_cast<size_t>(area.width()) * static_cast<size_t>(area.height()), 0);
    {
        CairoSurface surface(pixels.data(), area.width(), area.height());
        CairoContext offscreen(surface.surface);
        inner.cairo = offscreen.cairo;
        // Moves the area's top left corner to pixel (0, 0) of the offscreen buffer; the source
        // offset further down moves it back.
        inner.matrix.translate(-area.left, -area.top);
        draw(inner);
        // Cairo may hold back drawing, so it is flushed before the pixels are read and changed
        // directly.
        cairo_surface_flush(surface.surface);
    }
    transformPixels(pixels, colorTransform);
    CairoSurface surface(pixels.data(), area.width(), area.height());
    cairo_set_source_surface(cairo, surface.surface, area.left, area.top);
    cairo_paint(cairo);
}

void drawBitmapPixels(RenderContext& context, const BitmapData& bitmap, bool isSmoothing) {
    // The bitmap's corners through the matrix bound what it can touch, which limits the offscreen
    // buffer when a colour transform needs one.
    BoundsBox deviceBounds;
    deviceBounds.addRectangle(Rectangle(0, 0, bitmap.width(), bitmap.height()), context.matrix);
    drawWithColorTransform(context, deviceBounds, [&](RenderContext& inner) {
        CairoSaved saved(inner.cairo);
        if (!inner.applyMatrix())
            return;
        CairoSurface surface(bitmap);
        cairo_set_source_surface(inner.cairo, surface.surface, 0, 0);
        cairo_pattern_set_filter(cairo_get_source(inner.cairo),
                                 isSmoothing ? CAIRO_FILTER_GOOD : CAIRO_FILTER_NEAREST);
        // Pixels beyond the edge are not repeated into the blend.
        cairo_pattern_set_extend(cairo_get_source(inner.cairo), CAIRO_EXTEND_NONE);
        cairo_rectangle(inner.cairo, 0, 0, bitmap.width(), bitmap.height());
        cairo_fill(inner.cairo);
    });
}

// A mask without a parent is placed as if it stood beside the masked object, in that object's
// parent's space. The masked object must have a mask, as it is dereferenced at once.
Matrix maskToGlobal(const DisplayObject& masked) {
    const DisplayObject& mask = *masked.mask();
    if (mask.parent())
        return mask.concatenatedMatrix();
    Matrix result = mask.matrix();
    if (masked.parent())
        result.concat(masked.parent()->concatenatedMatrix());
    return result;
}

// An object without a mask is covered everywhere. A mask squashed to no area covers nothing, which
// also keeps invert() away from a singular matrix.
bool maskCoversStagePoint(const DisplayObject& masked, const Point& stagePoint) {
    if (!masked.mask())
        return true;
    Matrix inverse = maskToGlobal(masked);
    if (!isInvertible(inverse))
        return false;
    inverse.invert();
    const Point local = inverse.transformPoint(stagePoint);
    return masked.mask()->hitTestSubtree(local.x, local.y);
}

// ---- the renderer ------------------------------------------------------------------------

DisplayRenderer::DisplayRenderer(cairo_t* cairo, Mode mode, std::vector<BoundsBox> clipBoxes)
    : m_Cairo(cairo), m_Mode(mode), m_ClipBoxes(std::move(clipBoxes)) {
    // The union of the clip boxes bounds group pictures, while isCulled() tests the boxes singly.
    // With two boxes in opposite corners, a node between them lies inside the union but is still
    // culled.
    for (const BoundsBox& box : m_ClipBoxes)
        m_Limit.addBox(box);
}

// A node's own alpha or colour transform does not make it a group: those are passed down to the
// drawing and the children by renderContents.
bool DisplayRenderer::isGroup(const DisplayObject& node) {
    return !node.m_Filters.empty() || node.m_Mask || (node.m_BlendMode != "normal" && node.m_BlendMode != "auto");
}

bool DisplayRenderer::isCulled(const BoundsBox& bounds) const {
    // The recorded bounds are in stage pixels and mean nothing in an offscreen picture, so other
    // modes cull nothing. In Stage mode an empty list of clip boxes culls everything.
    if (m_Mode != Mode::Stage)
        return false;
    return std::none_of(m_ClipBoxes.begin(), m_ClipBoxes.end(),
                        [&](const BoundsBox& clip) { return clip.intersects(bounds); });
}

void DisplayRenderer::renderNode(DisplayObject& node, const Matrix& toDevice, const ColorTransform& colorTransform,
                                 bool isSource) {
    // A source is the node the drawing was asked for, such as a mask drawn for its coverage. It is
    // drawn even when hidden or used as a mask, and its own filters, blend mode and mask are left
    // out; its children still follow the usual rules.
    if (!isSource) {
        if (!node.m_IsVisible || node.m_MaskOwner)
            return;
        if (isGroup(node)) {
            renderGroup(node, toDevice, colorTransform);
            return;
        }
        if (isCulled(node.m_LastSubtreeBounds))
            return;
    }
    renderContents(node, toDevice, colorTransform, isSource);
}

void DisplayRenderer::renderContents(DisplayObject& node, const Matrix& toDevice,
                                     const ColorTransform& colorTransform, bool isSource) {
    if (!isInvertible(toDevice))
        return;
    // Only the own drawing is skipped here, not the children: a child may reach into a clip box
    // that its parent's drawing misses.
    if (isSource || !isCulled(node.m_LastOwnBounds)) {
        RenderContext context;
        context.cairo = m_Cairo;
        context.matrix = toDevice;
        context.colorTransform = colorTransform;
        context.isSmoothing = m_IsSmoothing;
        node.renderContent(context);
    }
    auto* container = dynamic_cast<DisplayObjectContainer*>(&node);
    if (!container)
        return;
    // Index order paints index 0 first, at the bottom. Matrix and colour are both joined child
    // first, then parent, so the parent's transform acts on the child's result.
    for (const auto& child : container->children()) {
        Matrix childToDevice = child->m_Matrix;
        childToDevice.concat(toDevice);
        ColorTransform childColor = child->m_ColorTransform;
        childColor.concat(colorTransform);
        renderNode(*child, childToDevice, childColor);
    }
}

BoundsBox DisplayRenderer::groupDeviceBounds(const DisplayObject& node, const Matrix& toDevice) {
    BoundsBox bounds;
    node.accumulateBounds(toDevice, true, bounds);
    // Returns before the margins are added, or an empty object would gain a box made of margins
    // alone.
    if (!bounds.hasPoints)
        return bounds;
    const FilterMargins margins = totalMargins(node);
    // Margins are in device pixels and are not scaled by the matrix: bounds from 10 to 50 with
    // margins of 4 and 6 become 6 to 56.
    bounds.minX -= margins.left;
    bounds.minY -= margins.top;
    bounds.maxX += margins.right;
    bounds.maxY += margins.bottom;
    return bounds;
}

void DisplayRenderer::renderGroup(DisplayObject& node, const Matrix& toDevice, const ColorTransform& colorTransform) {
    // Skipped when neither the alpha multiplier nor the offset can give a visible pixel. Written
    // as a negation so that NaN is skipped too.
    if (!isInvertible(toDevice) || !(colorTransform.alphaMultiplier > 0 || colorTransform.alphaOffset > 0))
        return;
    const BoundsBox bounds = groupDeviceBounds(node, toDevice);
    if (!bounds.hasPoints || isCulled(bounds))
        return;
    // Filters reach in from beyond what shows: render that far around it.
    const FilterMargins margins = totalMargins(node);
    PixelBox limit = pixelBoxOf(m_Limit);
    limit.left -= margins.left;
    limit.top -= margins.top;
    limit.right += margins.right;
    limit.bottom += margins.bottom;
    const PixelBox area = intersect(pixelBoxOf(bounds), limit);
    if (area.isEmpty())
        return;

    // Splits the translation into whole pixels and a fraction, which decides the antialiasing. For
    // tx = 10.25 and area.left = 8, the placement keeps 0.25 and offsetX is -2.
    const double wholeX = std::floor(toDevice.tx);
    const double wholeY = std::floor(toDevice.ty);
    Matrix placement = toDevice;
    placement.tx -= wholeX;
    placement.ty -= wholeY;
    const int offsetX = area.left - num::toIntClamped(wholeX);
    const int offsetY = area.top - num::toIntClamped(wholeY);
    Matrix maskMatrix;
    uint64_t maskRevision = 0;
    if (node.m_Mask) {
        // Undoing the node's global matrix and applying toDevice leads from global space to
        // wherever this renderer draws, which inside another group is not the stage. If the node
        // is at global 100 and drawn at 20, a mask at global 110 lands at 30.
        Matrix globalToDevice = node.concatenatedMatrix();
        globalToDevice.invert();
        globalToDevice.concat(toDevice);
        maskMatrix = maskToGlobal(node);
        maskMatrix.concat(globalToDevice);
        // The mask may live in another part of the tree, where its changes do not count in this
        // node's revision, so its own revision is compared as well.
        maskRevision = node.m_Mask->m_SubtreeRevision;
    }

    // Outside Stage mode a picture lives for this call only: the node's kept one belongs to its
    // place on the stage and would be overwritten by a drawing at another place or size.
    GroupCache scratch;
    GroupCache* picture = &scratch;
    if (m_Mode == Mode::Stage) {
        if (!node.m_GroupCache)
            node.m_GroupCache = std::make_unique<GroupCache>();
        picture = node.m_GroupCache.get();
        Matrix relativeMask = maskMatrix;
        relativeMask.tx -= wholeX;
        relativeMask.ty -= wholeY;
        // The colour transform and the blend mode are not compared here, because they are applied
        // to the finished picture when it is painted.
        const bool isCurrent = picture->revision == node.m_SubtreeRevision && picture->matrix == placement &&
                               picture->offsetX == offsetX && picture->offsetY == offsetY &&
                               picture->width == area.width() && picture->height == area.height() &&
                               picture->maskRevision == maskRevision && picture->maskMatrix == relativeMask;
        if (!isCurrent) {
            renderGroupPixels(node, toDevice, area, maskMatrix, *picture);
            picture->revision = node.m_SubtreeRevision;
            picture->matrix = placement;
            picture->offsetX = offsetX;
            picture->offsetY = offsetY;
            picture->maskRevision = maskRevision;
            picture->maskMatrix = relativeMask;
        }
    } else {
        renderGroupPixels(node, toDevice, area, maskMatrix, scratch);
    }

    CairoSaved saved(m_Cairo);
    // The picture is already in device pixels, so it is painted one to one at the area's corner.
    cairo_identity_matrix(m_Cairo);
    cairo_set_operator(m_Cairo, blendOperator(node.m_BlendMode));
    if (colorTransform.isAlphaOnly()) {
        CairoSurface surface(picture->pixels.data(), picture->width, picture->height);
        cairo_set_source_surface(m_Cairo, surface.surface, area.left, area.top);
        cairo_paint_with_alpha(m_Cairo, std::min(colorTransform.alphaMultiplier, 1.0));
        return;
    }
    // Works on a copy: the kept picture must stay untransformed, or the next frame would transform
    // it again.
    std::vector<uint32_t> transformed = picture->pixels;
    transformPixels(transformed, colorTransform);
    CairoSurface surface(transformed.data(), picture->width, picture->height);
    cairo_set_source_surface(m_Cairo, surface.surface, area.left, area.top);
    cairo_paint(m_Cairo);
}

void DisplayRenderer::renderGroupPixels(DisplayObject& node, const Matrix& toDevice, const PixelBox& area,
                                        const Matrix& maskMatrix, GroupCache& picture) {
    // The order is contents, filters, mask. The mask comes last, so it also cuts off whatever a
    // filter has drawn beyond the object.
    picture.width = area.right - area.left;
    picture.height = area.bottom - area.top;
    picture.pixels.assign(static_cast<size_t>(picture.width) * static_cast<size_t>(picture.height), 0);
    // The inner renderer is limited to the whole picture; groups nested in this one take their own
    // limit from it.
    BoundsBox whole;
    whole.addPoint(0, 0);
    whole.addPoint(picture.width, picture.height);
    {
        CairoSurface surface(picture.pixels.data(), picture.width, picture.height);
        CairoContext context(surface.surface);
        DisplayRenderer inner(context.cairo, Mode::Draw, {whole});
        inner.m_IsSmoothing = m_IsSmoothing;
        Matrix local = toDevice;
        local.translate(-area.left, -area.top);
        // The object's own colour transform applies after its filters.
        inner.renderContents(node, local, ColorTransform(), false);
        cairo_surface_flush(surface.surface);
    }
    // Filters run in list order on the same buffer, each one starting from the result of the one
    // before.
    for (const auto& filter : node.m_Filters)
        filter->apply(picture.pixels, picture.width, picture.height);
    if (!node.m_Mask)
        return;
    std::vector<uint32_t> coverage(picture.pixels.size(), 0);
    {
        CairoSurface surface(coverage.data(), picture.width, picture.height);
        CairoContext context(surface.surface);
        DisplayRenderer inner(context.cairo, Mode::Draw, {whole});
        Matrix local = maskMatrix;
        local.translate(-area.left, -area.top);
        node.m_Mask->prepareForRender();
        // Drawn as a source, because the mask has an owner and renderNode would otherwise skip it.
        inner.renderNode(*node.m_Mask, local, kMaskShape, true);
        cairo_surface_flush(surface.surface);
    }
    for (size_t i = 0; i < picture.pixels.size(); ++i) {
        // Only the coverage's alpha counts. The pixels are premultiplied, so all four channels are
        // scaled alike: 200 at coverage 128 gives (200 * 128 + 127) / 255 = 100, the 127 rounding
        // to nearest. Full coverage leaves the pixel alone.
        const uint32_t factor = coverage[i] >> 24;
        if (factor == 255)
            continue;
        const uint32_t pixel = picture.pixels[i];
        uint32_t scaled = 0;
        for (int shift = 0; shift < 32; shift += 8)
            scaled |= ((((pixel >> shift) & 0xFF) * factor + 127) / 255) << shift;
        picture.pixels[i] = scaled;
    }
}

// ---- the stage's bookkeeping ----------------------------------------------------------------

void DisplayRenderer::walk(DisplayObject& node, const Matrix& toStage, bool isParentDirty,
                           std::vector<BoundsBox>& dirtyAreas) {
    // A change of placement or look in a parent affects everything below it, so dirtiness is
    // passed down. The node's flag is used up here, once per walk.
    const bool isDirty = isParentDirty || node.m_IsRenderDirty;
    node.m_IsRenderDirty = false;
    if (!node.m_IsVisible || node.m_MaskOwner || !isInvertible(toStage)) {
        // The area the node has left must be repainted. Its bounds are cleared right after, so a
        // node that stays hidden reports this just once.
        if (node.m_LastSubtreeBounds.hasPoints)
            dirtyAreas.push_back(node.m_LastSubtreeBounds);
        node.m_LastOwnBounds = {};
        node.m_LastSubtreeBounds = {};
        return;
    }
    if (isGroup(node)) {
        prepareSubtree(node);
        const BoundsBox now = groupDeviceBounds(node, toStage);
        // A group is one picture and its children are not walked, so a change further down is
        // noticed through the subtree revision instead of their flags.
        if (isDirty || node.m_SubtreeRevision != node.m_WalkedRevision) {
            // Both the old and the new area are reported: a move from 0 to 10 over to 30 to 40 has
            // to clear the first and paint the second.
            if (node.m_LastSubtreeBounds.hasPoints)
                dirtyAreas.push_back(node.m_LastSubtreeBounds);
            if (now.hasPoints)
                dirtyAreas.push_back(now);
        }
        node.m_WalkedRevision = node.m_SubtreeRevision;
        node.m_LastOwnBounds = now;
        node.m_LastSubtreeBounds = now;
        return;
    }
    BoundsBox own;
    if (const std::optional<Rectangle> content = node.contentBounds(true))
        own.addRectangle(*content, toStage);
    // Reports the own drawing only; children add their own areas, so a change in a large container
    // need not repaint the gaps between them.
    if (isDirty) {
        if (node.m_LastOwnBounds.hasPoints)
            dirtyAreas.push_back(node.m_LastOwnBounds);
        if (own.hasPoints)
            dirtyAreas.push_back(own);
    }
    node.m_LastOwnBounds = own;
    BoundsBox subtree = own;
    if (auto* container = dynamic_cast<DisplayObjectContainer*>(&node)) {
        for (const auto& child : container->children()) {
            // Must come before the child's walk, which reads contentBounds(). Unless a node is a
            // group, walk() leaves preparing it to its caller.
            child->prepareForRender();
            Matrix childToStage = child->m_Matrix;
            childToStage.concat(toStage);
            walk(*child, childToStage, isDirty, dirtyAreas);
            // The walk just above has refreshed these bounds; a hidden child or a mask has had
            // them cleared.
            subtree.addBox(child->m_LastSubtreeBounds);
        }
    }
    node.m_WalkedRevision = node.m_SubtreeRevision;
    // Stored after the children are done, since renderNode skips the whole subtree when this box
    // misses the clip boxes.
    node.m_LastSubtreeBounds = subtree;
}

} // namespace rt

#pragma once

// The Cairo side of the native display list. Only .cpp files of src/rt
// include this header.

#include "rt/display/DisplayObject.h"
#include "rt/geom/ColorTransform.h"
#include "rt/geom/Matrix.h"

#include <cairo.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace rt {

class BitmapData;

// Where and how one display object draws: its space to device pixels, the
// colour transform still to apply to what it draws, and bitmap smoothing.
class RenderContext {
public:
    cairo_t* cairo = nullptr;
    Matrix matrix;
    ColorTransform colorTransform;
    bool isSmoothing = false;

    // Sets the Cairo transform to `matrix`; false (and nothing set) when the
    // matrix cannot be inverted, which Cairo would treat as a fatal error.
    bool applyMatrix() const;
};

// A surface over a bitmap's pixels (premultiplied ARGB is Cairo's own
// format). Reading through it sees later changes of the pixels.
struct CairoSurface {
    explicit CairoSurface(const BitmapData& bitmap);
    CairoSurface(uint32_t* pixels, int width, int height);
    ~CairoSurface();
    CairoSurface(const CairoSurface&) = delete;
    CairoSurface& operator=(const CairoSurface&) = delete;
    cairo_surface_t* surface = nullptr;
};

// A Cairo context and its save/restore, as one scope.
struct CairoContext {
    explicit CairoContext(cairo_surface_t* surface) : cairo(cairo_create(surface)) {}
    ~CairoContext() { cairo_destroy(cairo); }
    CairoContext(const CairoContext&) = delete;
    CairoContext& operator=(const CairoContext&) = delete;
    cairo_t* cairo;
};

struct CairoSaved {
    explicit CairoSaved(cairo_t* context) : cairo(context) { cairo_save(cairo); }
    ~CairoSaved() { cairo_restore(cairo); }
    CairoSaved(const CairoSaved&) = delete;
    CairoSaved& operator=(const CairoSaved&) = delete;
    cairo_t* cairo;
};

// Whole device pixels: left and top included, right and bottom excluded.
struct PixelBox {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
    int width() const { return right - left; }
    int height() const { return bottom - top; }
    bool isEmpty() const { return right <= left || bottom <= top; }
};

// The pixels a box touches (nothing for an empty box).
PixelBox pixelBoxOf(const BoundsBox& box);
PixelBox intersect(const PixelBox& first, const PixelBox& second);

// The filtered picture of an object drawn as a group (filters, a mask or a
// blend mode), kept while the object and its placement stay the same.
struct GroupCache {
    std::vector<uint32_t> pixels;
    int width = 0;
    int height = 0;
    // Where the picture's top-left sits, relative to the whole-pixel part of
    // the object's device translation.
    int offsetX = 0;
    int offsetY = 0;
    uint64_t revision = 0;
    uint64_t maskRevision = 0;
    Matrix matrix;
    Matrix maskMatrix;
};

// Draws display trees with Cairo. The stage renders with culling against
// the areas it redraws; BitmapData.draw renders everything.
class DisplayRenderer {
public:
    enum class Mode { Stage, Draw };

    // Stage mode culls against the clip boxes; both modes limit offscreen
    // work (groups) to the area the boxes span.
    DisplayRenderer(cairo_t* cairo, Mode mode, std::vector<BoundsBox> clipBoxes);
    // Filtered drawing of bitmaps (BitmapData.draw's smoothing).
    void setSmoothing(bool isSmoothing) { m_IsSmoothing = isSmoothing; }
    // The whole area groups may draw into (the stage: its pictures are kept
    // whole so that they can be reused whatever part is redrawn).
    void setLimit(const BoundsBox& limit) { m_Limit = limit; }

    // Draws the object and its subtree. `isSource`: the object is the source
    // of a BitmapData.draw, whose own placement, look and visibility do not apply.
    void renderNode(DisplayObject& node, const Matrix& toDevice, const ColorTransform& colorTransform,
                    bool isSource = false);

    // The stage's bookkeeping pass: stage bounds of what every visible object
    // draws, and the areas that changed since the last pass.
    static void walk(DisplayObject& node, const Matrix& toStage, bool isParentDirty,
                     std::vector<BoundsBox>& dirtyAreas);
    // What an object drawn as a group covers in device pixels (filters included).
    static BoundsBox groupDeviceBounds(const DisplayObject& node, const Matrix& toDevice);
    static bool isGroup(const DisplayObject& node);

private:
    // The own drawing and the children, without the object's group effects.
    void renderContents(DisplayObject& node, const Matrix& toDevice, const ColorTransform& colorTransform,
                        bool isSource);
    void renderGroup(DisplayObject& node, const Matrix& toDevice, const ColorTransform& colorTransform);
    void renderGroupPixels(DisplayObject& node, const Matrix& toDevice, const PixelBox& area,
                           const Matrix& maskMatrix, GroupCache& picture);
    bool isCulled(const BoundsBox& bounds) const;

    cairo_t* m_Cairo;
    Mode m_Mode;
    std::vector<BoundsBox> m_ClipBoxes;
    BoundsBox m_Limit;
    bool m_IsSmoothing = false;
};

// Runs `draw` so that the context's colour transform applies to what it
// draws: directly when there is none, through a group painted with alpha
// when only alpha changes, through the pixels otherwise. `deviceBounds`
// limits the area of the pixel path.
void drawWithColorTransform(RenderContext& context, const BoundsBox& deviceBounds,
                            const std::function<void(RenderContext&)>& draw);
// Draws a bitmap's pixels from (0, 0) to its size in the context's space,
// through the context's colour transform (Bitmap and BitmapData.draw).
void drawBitmapPixels(RenderContext& context, const BitmapData& bitmap, bool isSmoothing);
// A straight colour and alpha through a colour transform, as Cairo's source.
void setSourceColor(cairo_t* cairo, uint32_t rgb, double alpha, const ColorTransform& colorTransform);

// The mask's space to the global (topmost) space: its own place when it is on
// a display list, else it stands beside the object it masks.
Matrix maskToGlobal(const DisplayObject& masked);
bool maskCoversStagePoint(const DisplayObject& masked, const Point& stagePoint);

// Cairo's matrix type from ours.
cairo_matrix_t toCairoMatrix(const Matrix& matrix);
bool isInvertible(const Matrix& matrix);

} // namespace rt

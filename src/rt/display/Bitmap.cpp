/*
 * Reports a BitmapData's pixel rectangle for bounds and hit tests and draws its pixels. Changed
 * pixels are noticed in prepareForRender, which compares the data's version with the last one seen
 * and invalidates this object when they differ.
 */
#include "rt/display/Bitmap.h"

#include "rt/image/BitmapData.h"
#include "rt/display/DisplayRenderer.h"

namespace rt {

std::shared_ptr<Bitmap> Bitmap::create(std::shared_ptr<BitmapData> bitmapData, std::string pixelSnapping,
                                       bool smoothing) {
    return std::make_shared<Bitmap>(std::move(bitmapData), std::move(pixelSnapping), smoothing);
}

Bitmap::Bitmap(std::shared_ptr<BitmapData> bitmapData, std::string pixelSnapping, bool smoothing)
    : m_BitmapData(std::move(bitmapData)), m_PixelSnapping(std::move(pixelSnapping)), m_IsSmoothing(smoothing) {}

Bitmap::~Bitmap() = default;

void Bitmap::setBitmapData(std::shared_ptr<BitmapData> bitmapData) {
    m_BitmapData = std::move(bitmapData);
    invalidate();
}

void Bitmap::setSmoothing(bool isSmoothing) {
    if (isSmoothing == m_IsSmoothing)
        return;
    m_IsSmoothing = isSmoothing;
    invalidate();
}

std::string Bitmap::qualifiedClassName() const {
    return "flash.display::Bitmap";
}

std::optional<Rectangle> Bitmap::contentBounds(bool) const {
    // Width 0 counts as no content: such a bitmap adds nothing to bounds and cannot be hit.
    if (!m_BitmapData || m_BitmapData->width() == 0)
        return std::nullopt;
    return Rectangle(0, 0, m_BitmapData->width(), m_BitmapData->height());
}

// Tests the rectangle only, so a transparent pixel inside it is a hit too.
bool Bitmap::hitTestContent(double localX, double localY) const {
    const std::optional<Rectangle> bounds = contentBounds(false);
    return bounds && bounds->contains(localX, localY);
}

void Bitmap::prepareForRender() {
    if (m_BitmapData && m_BitmapData->version() != m_DrawnVersion) {
        // Remembered here so that one change of the pixels invalidates once, not at each later
        // call.
        m_DrawnVersion = m_BitmapData->version();
        invalidate();
    }
}

void Bitmap::renderContent(RenderContext& context) const {
    if (!m_BitmapData || m_BitmapData->width() == 0)
        return;
    // Either flag alone is enough for filtered drawing.
    drawBitmapPixels(context, *m_BitmapData, m_IsSmoothing || context.isSmoothing);
}

} // namespace rt

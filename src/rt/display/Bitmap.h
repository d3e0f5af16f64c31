#pragma once

#include "rt/display/DisplayObject.h"

#include <memory>
#include <string>

namespace rt {

class BitmapData;

// Shows a bitmap data's pixels with its top-left corner at the origin. Not
// interactive: a press on it goes to its container. Changes to the pixels
// show at the next frame.
class Bitmap : public DisplayObject {
public:
    static std::shared_ptr<Bitmap> create(std::shared_ptr<BitmapData> bitmapData = nullptr,
                                          std::string pixelSnapping = "auto", bool smoothing = false);
    explicit Bitmap(std::shared_ptr<BitmapData> bitmapData = nullptr, std::string pixelSnapping = "auto",
                    bool smoothing = false);
    ~Bitmap() override;

    const std::shared_ptr<BitmapData>& bitmapData() const { return m_BitmapData; }
    void setBitmapData(std::shared_ptr<BitmapData> bitmapData);
    // "auto", "always" or "never": kept; drawing snaps untransformed bitmaps to pixels anyway.
    const std::string& pixelSnapping() const { return m_PixelSnapping; }
    void setPixelSnapping(std::string pixelSnapping) { m_PixelSnapping = std::move(pixelSnapping); }
    // Filtered drawing when scaled or turned.
    bool smoothing() const { return m_IsSmoothing; }
    void setSmoothing(bool isSmoothing);

    std::string qualifiedClassName() const override;
    std::optional<Rectangle> contentBounds(bool includeStrokes) const override;
    bool hitTestContent(double localX, double localY) const override;
    void renderContent(RenderContext& context) const override;
    void prepareForRender() override;

private:
    std::shared_ptr<BitmapData> m_BitmapData;
    std::string m_PixelSnapping;
    bool m_IsSmoothing = false;
    uint64_t m_DrawnVersion = 0;
};

} // namespace rt

/*
 * Holds the settings of a drop shadow and leaves the pixel work to the implementation. Setters
 * only store values, so margins and apply see a change at their next call, and margins has to be
 * asked again after blur, quality, distance, angle or inner changes.
 */
#pragma once

#include "rt/filters/BitmapFilter.h"

namespace rt {

// A shadow of the object's shape, `distance` pixels away at `angle` degrees
// (45: down and to the right); hideObject leaves only the shadow.
class DropShadowFilter : public BitmapFilter {
public:
    // These defaults repeat those of the constructor and must be changed together with them.
    static std::shared_ptr<DropShadowFilter> create(double distance = 4, double angle = 45, uint32_t color = 0,
                                                    double alpha = 1, double blurX = 4, double blurY = 4,
                                                    double strength = 1, int quality = 1, bool inner = false,
                                                    bool knockout = false, bool hideObject = false);
    DropShadowFilter(double distance = 4, double angle = 45, uint32_t color = 0, double alpha = 1,
                     double blurX = 4, double blurY = 4, double strength = 1, int quality = 1, bool inner = false,
                     bool knockout = false, bool hideObject = false);

    double distance() const { return m_Distance; }
    void setDistance(double value) { m_Distance = value; }
    double angle() const { return m_Angle; }
    void setAngle(double value) { m_Angle = value; }
    uint32_t color() const { return m_Color; }
    // Drops the top byte, as the constructor does: 0xFF336699 is kept as 0x336699. Opacity comes
    // from alpha alone.
    void setColor(uint32_t value) { m_Color = value & 0xFFFFFF; }
    double alpha() const { return m_Alpha; }
    // Not limited here; the kernel holds it to 0..1 when drawing.
    void setAlpha(double value) { m_Alpha = value; }
    double blurX() const { return m_BlurX; }
    void setBlurX(double value) { m_BlurX = value; }
    double blurY() const { return m_BlurY; }
    void setBlurY(double value) { m_BlurY = value; }
    double strength() const { return m_Strength; }
    // The kernel caps this at 255; zero or less draws no shadow.
    void setStrength(double value) { m_Strength = value; }
    int quality() const { return m_Quality; }
    void setQuality(int value) { m_Quality = value; }
    bool inner() const { return m_IsInner; }
    void setInner(bool value) { m_IsInner = value; }
    bool knockout() const { return m_IsKnockout; }
    // For an outer shadow knockout wins over hideObject; for an inner one either flag gives the
    // same result.
    void setKnockout(bool value) { m_IsKnockout = value; }
    bool hideObject() const { return m_IsObjectHidden; }
    void setHideObject(bool value) { m_IsObjectHidden = value; }

    std::shared_ptr<BitmapFilter> clone() const override;
    FilterMargins margins() const override;
    void apply(std::span<uint32_t> pixels, int width, int height) const override;

private:
    // Bounds each axis separately, so a distant diagonal shadow can change direction once an axis
    // hits the limit.
    static constexpr int kMaxOffset = 4096;

    // The shadow's offset in whole pixels, within kMaxOffset either way.
    int offsetX() const;
    int offsetY() const;

    // A negative distance puts the shadow on the opposite side.
    double m_Distance = 4;
    double m_Angle = 45;
    // Holds 0xRRGGBB; the top byte is zero.
    uint32_t m_Color = 0;
    double m_Alpha = 1;
    double m_BlurX = 4;
    double m_BlurY = 4;
    double m_Strength = 1;
    int m_Quality = 1;
    bool m_IsInner = false;
    bool m_IsKnockout = false;
    bool m_IsObjectHidden = false;
};

} // namespace rt

/*
 * Stores the settings of a glow, which the implementation reads afresh whenever margins or apply
 * runs. A caller should therefore settle blur, quality and inner before asking for margins, then
 * apply without changing them.
 */
#pragma once

#include "rt/filters/BitmapFilter.h"

namespace rt {

// A glow of the object's outline in one colour: outside the shape, or inside
// it (inner); knockout leaves only the glow.
class GlowFilter : public BitmapFilter {
public:
    // The defaults appear here, in the constructor and on the fields; keep the three in step.
    static std::shared_ptr<GlowFilter> create(uint32_t color = 0xFF0000, double alpha = 1, double blurX = 6,
                                              double blurY = 6, double strength = 2, int quality = 1,
                                              bool inner = false, bool knockout = false);
    GlowFilter(uint32_t color = 0xFF0000, double alpha = 1, double blurX = 6, double blurY = 6,
               double strength = 2, int quality = 1, bool inner = false, bool knockout = false);

    uint32_t color() const { return m_Color; }
    // Any alpha byte is discarded, so 0x80FF0000 is kept as 0xFF0000.
    void setColor(uint32_t value) { m_Color = value & 0xFFFFFF; }
    double alpha() const { return m_Alpha; }
    void setAlpha(double value) { m_Alpha = value; }
    double blurX() const { return m_BlurX; }
    void setBlurX(double value) { m_BlurX = value; }
    double blurY() const { return m_BlurY; }
    void setBlurY(double value) { m_BlurY = value; }
    double strength() const { return m_Strength; }
    // Multiplies the blurred coverage, so values above 1 make a harder, fuller edge; the kernel
    // caps it at 255.
    void setStrength(double value) { m_Strength = value; }
    int quality() const { return m_Quality; }
    // Stored unchecked; the kernels run at most 15 passes.
    void setQuality(int value) { m_Quality = value; }
    bool inner() const { return m_IsInner; }
    // Turning this on makes margins return zero on every side.
    void setInner(bool value) { m_IsInner = value; }
    bool knockout() const { return m_IsKnockout; }
    void setKnockout(bool value) { m_IsKnockout = value; }

    std::shared_ptr<BitmapFilter> clone() const override;
    FilterMargins margins() const override;
    void apply(std::span<uint32_t> pixels, int width, int height) const override;

private:
    // Holds 0xRRGGBB with a zero top byte, kept so by the constructor and setColor.
    uint32_t m_Color = 0xFF0000;
    double m_Alpha = 1;
    double m_BlurX = 6;
    double m_BlurY = 6;
    double m_Strength = 2;
    int m_Quality = 1;
    bool m_IsInner = false;
    bool m_IsKnockout = false;
};

} // namespace rt

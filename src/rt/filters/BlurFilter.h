#pragma once

#include "rt/filters/BitmapFilter.h"

namespace rt {

// A box blur: blurX and blurY pixels wide (0 to 255), repeated `quality`
// times (1 to 15; 3 looks like a Gaussian).
class BlurFilter : public BitmapFilter {
public:
    static std::shared_ptr<BlurFilter> create(double blurX = 4, double blurY = 4, int quality = 1);
    BlurFilter(double blurX = 4, double blurY = 4, int quality = 1);

    double blurX() const { return m_BlurX; }
    void setBlurX(double value) { m_BlurX = value; }
    double blurY() const { return m_BlurY; }
    void setBlurY(double value) { m_BlurY = value; }
    int quality() const { return m_Quality; }
    void setQuality(int value) { m_Quality = value; }

    std::shared_ptr<BitmapFilter> clone() const override;
    FilterMargins margins() const override;
    void apply(std::span<uint32_t> pixels, int width, int height) const override;

private:
    double m_BlurX = 4;
    double m_BlurY = 4;
    int m_Quality = 1;
};

} // namespace rt

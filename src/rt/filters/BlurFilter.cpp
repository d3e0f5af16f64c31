/*
 * Passes three stored settings to the shared blur kernels, which limit them to their working
 * ranges. margins and apply read the same settings, so changing one between the two calls can
 * leave too little room.
 */
#include "rt/filters/BlurFilter.h"

#include "rt/filters/FilterKernels.h"

namespace rt {

std::shared_ptr<BlurFilter> BlurFilter::create(double blurX, double blurY, int quality) {
    return std::make_shared<BlurFilter>(blurX, blurY, quality);
}

BlurFilter::BlurFilter(double blurX, double blurY, int quality)
    : m_BlurX(blurX), m_BlurY(blurY), m_Quality(quality) {}

std::shared_ptr<BitmapFilter> BlurFilter::clone() const {
    return std::make_shared<BlurFilter>(*this);
}

FilterMargins BlurFilter::margins() const {
    // A blur of 4 at quality 3 reaches 2 * 3 = 6 pixels.
    const int reachX = filterkernels::blurReach(m_BlurX, m_Quality);
    const int reachY = filterkernels::blurReach(m_BlurY, m_Quality);
    return {reachX, reachY, reachX, reachY};
}

void BlurFilter::apply(std::span<uint32_t> pixels, int width, int height) const {
    filterkernels::blurPixels(pixels, width, height, m_BlurX, m_BlurY, m_Quality);
}

} // namespace rt

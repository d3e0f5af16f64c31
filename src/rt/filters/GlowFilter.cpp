/*
 * Hands the stored glow settings to the shared glow kernel and reports the room its blur needs.
 * Neither call changes the filter, so one instance can be applied to many buffers.
 */
#include "rt/filters/GlowFilter.h"

#include "rt/filters/FilterKernels.h"

namespace rt {

std::shared_ptr<GlowFilter> GlowFilter::create(uint32_t color, double alpha, double blurX, double blurY,
                                               double strength, int quality, bool inner, bool knockout) {
    return std::make_shared<GlowFilter>(color, alpha, blurX, blurY, strength, quality, inner, knockout);
}

// Keeps only the low 24 bits of the colour; the kernel limits the remaining values in use.
GlowFilter::GlowFilter(uint32_t color, double alpha, double blurX, double blurY, double strength, int quality,
                       bool inner, bool knockout)
    : m_Color(color & 0xFFFFFF), m_Alpha(alpha), m_BlurX(blurX), m_BlurY(blurY), m_Strength(strength),
      m_Quality(quality), m_IsInner(inner), m_IsKnockout(knockout) {}

std::shared_ptr<BitmapFilter> GlowFilter::clone() const {
    return std::make_shared<GlowFilter>(*this);
}

FilterMargins GlowFilter::margins() const {
    // Inner glows are scaled by the object's alpha and cannot spill outside it.
    if (m_IsInner)
        return {};
    const int reachX = filterkernels::blurReach(m_BlurX, m_Quality);
    const int reachY = filterkernels::blurReach(m_BlurY, m_Quality);
    // Blur 6 at quality 1 gives 3 pixels on each side.
    return {reachX, reachY, reachX, reachY};
}

void GlowFilter::apply(std::span<uint32_t> pixels, int width, int height) const {
    // Offsets and isObjectHidden keep their defaults, so the glow stays centred on the object.
    filterkernels::GlowOptions options;
    options.color = m_Color;
    options.alpha = m_Alpha;
    options.blurX = m_BlurX;
    options.blurY = m_BlurY;
    options.strength = m_Strength;
    options.quality = m_Quality;
    options.isInner = m_IsInner;
    options.isKnockout = m_IsKnockout;
    filterkernels::glow(pixels, width, height, options);
}

} // namespace rt

/*
 * Turns shadow settings into a call of the shared glow kernel. Distance and angle are reduced to a
 * whole-pixel offset, which margins uses to size the room and apply passes on to move the shadow.
 * Nothing is cached, so each call works from the settings as they are then.
 */
#include "rt/filters/DropShadowFilter.h"

#include "rt/lang/Num.h"
#include "rt/filters/FilterKernels.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace rt {

std::shared_ptr<DropShadowFilter> DropShadowFilter::create(double distance, double angle, uint32_t color,
                                                           double alpha, double blurX, double blurY,
                                                           double strength, int quality, bool inner,
                                                           bool knockout, bool hideObject) {
    return std::make_shared<DropShadowFilter>(distance, angle, color, alpha, blurX, blurY, strength, quality,
                                              inner, knockout, hideObject);
}

// Only the colour is reduced here, to its low 24 bits. The other values are stored as given, and
// the kernels limit alpha, strength, blur and quality when they use them.
DropShadowFilter::DropShadowFilter(double distance, double angle, uint32_t color, double alpha, double blurX,
                                   double blurY, double strength, int quality, bool inner, bool knockout,
                                   bool hideObject)
    : m_Distance(distance), m_Angle(angle), m_Color(color & 0xFFFFFF), m_Alpha(alpha), m_BlurX(blurX),
      m_BlurY(blurY), m_Strength(strength), m_Quality(quality), m_IsInner(inner), m_IsKnockout(knockout),
      m_IsObjectHidden(hideObject) {}

std::shared_ptr<BitmapFilter> DropShadowFilter::clone() const {
    return std::make_shared<DropShadowFilter>(*this);
}

// Far shadows are held within kMaxOffset so the margins they add stay allocatable.
int DropShadowFilter::offsetX() const {
    // Distance 4 at 45 degrees gives 2.83, which rounds to 3 pixels.
    return std::clamp(num::toIntClamped(std::round(std::cos(m_Angle * std::numbers::pi / 180) * m_Distance)),
                      -kMaxOffset, kMaxOffset);
}

// A positive result moves the shadow towards higher rows.
int DropShadowFilter::offsetY() const {
    return std::clamp(num::toIntClamped(std::round(std::sin(m_Angle * std::numbers::pi / 180) * m_Distance)),
                      -kMaxOffset, kMaxOffset);
}

FilterMargins DropShadowFilter::margins() const {
    // An inner shadow is scaled by the object's own alpha, so it adds nothing outside the shape.
    if (m_IsInner)
        return {};
    const int reachX = filterkernels::blurReach(m_BlurX, m_Quality);
    const int reachY = filterkernels::blurReach(m_BlurY, m_Quality);
    const int dx = offsetX();
    const int dy = offsetY();
    // The offset widens only the side the shadow moves towards; the opposite side keeps the full
    // blur reach. With a reach of 2 and an offset of 3 both ways, left and top are 2, right and
    // bottom 5.
    return {reachX + std::max(0, -dx), reachY + std::max(0, -dy), reachX + std::max(0, dx),
            reachY + std::max(0, dy)};
}

void DropShadowFilter::apply(std::span<uint32_t> pixels, int width, int height) const {
    filterkernels::GlowOptions options;
    options.color = m_Color;
    options.alpha = m_Alpha;
    options.blurX = m_BlurX;
    options.blurY = m_BlurY;
    options.strength = m_Strength;
    options.quality = m_Quality;
    options.isInner = m_IsInner;
    options.isKnockout = m_IsKnockout;
    options.isObjectHidden = m_IsObjectHidden;
    // The same helpers feed margins, so the shadow moves by exactly the offset that was allowed
    // for.
    options.offsetX = offsetX();
    options.offsetY = offsetY();
    filterkernels::glow(pixels, width, height, options);
}

} // namespace rt

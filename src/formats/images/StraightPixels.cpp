/*
 * Copies a bitmap's pixels, undoing the premultiplication where it has transparency, and sets up a
 * view on the copy.
 */
#include "formats/images/StraightPixels.h"

#include "rt/image/BitmapData.h"

namespace formats::images {

StraightPixels::StraightPixels(const rt::BitmapData& bitmap) {
    auto stored = bitmap.pixels();
    m_Pixels.resize(stored.size());
    for (size_t i = 0; i < stored.size(); ++i)
        m_Pixels[i] = bitmap.transparent() ? rt::BitmapData::unpremultiply(stored[i]) : stored[i];
    m_View.width = bitmap.width();
    m_View.height = bitmap.height();
    m_View.transparent = bitmap.transparent();
    // Taken after the resize, which may move the buffer.
    m_View.pixels = m_Pixels.data();
}

} // namespace formats::images

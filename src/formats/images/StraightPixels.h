#pragma once

#include "formats/images/BitmapView.h"

#include <cstdint>
#include <vector>

namespace rt {
class BitmapData;
}

namespace formats::images {

// Straight pixels of a runtime bitmap (which stores them premultiplied),
// kept alive together with a view on them.
class StraightPixels {
public:
    explicit StraightPixels(const rt::BitmapData& bitmap);
    const BitmapView& view() const { return m_View; }

private:
    std::vector<uint32_t> m_Pixels;
    BitmapView m_View;
};

} // namespace formats::images

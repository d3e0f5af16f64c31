#pragma once

#include <cstddef>
#include <cstdint>

namespace formats::images {

// What the image encoders read: straight (not premultiplied) 0xAARRGGBB
// pixels, row by row from the top-left. The view does not own the pixels.
struct BitmapView {
    int width = 0;
    int height = 0;
    // An opaque bitmap is encoded without its alpha channel.
    bool transparent = true;
    const uint32_t* pixels = nullptr;
    // Pixels from the start of one row to the start of the next; 0 means `width`.
    size_t stride = 0;

    size_t rowStride() const { return stride != 0 ? stride : static_cast<size_t>(width); }
    const uint32_t* row(int y) const { return pixels + static_cast<size_t>(y) * rowStride(); }
    // 0 outside the image.
    uint32_t getPixel32(int x, int y) const {
        if (x < 0 || y < 0 || x >= width || y >= height)
            return 0;
        return row(y)[x];
    }
};

} // namespace formats::images

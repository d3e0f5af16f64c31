#pragma once

#include "rt/Forward.h"

#include <cstdint>
#include <vector>

namespace rt {
class BitmapData;
}

namespace formats::images {

struct BitmapView;

// PNG files (ISO/IEC 15948): 8 bits per channel, truecolour with alpha, no
// interlacing, filter type 0 on every row, one zlib-compressed IDAT chunk.
class PNGEncoder {
public:
    // zlib's own default: a good balance of size and time for screenshots.
    static constexpr int kDefaultCompressionLevel = 6;

    PNGEncoder() = delete;

    // The complete file, position at its end. Pixels of an opaque bitmap get
    // alpha 0xFF. `compressionLevel` is zlib's 0..9.
    static rt::ByteArrayPtr encode(const BitmapView& img, int compressionLevel = kDefaultCompressionLevel);
    static rt::ByteArrayPtr encode(const rt::BitmapData& img,
                                   int compressionLevel = kDefaultCompressionLevel);

    // The filtered rows as they go into the compressor: per row a filter byte
    // 0, then R, G, B, A per pixel.
    static std::vector<uint8_t> imageData(const BitmapView& img);

private:
    // Writes `rowCount` filtered rows from `firstRow` on.
    static void filterRows(const BitmapView& img, int firstRow, int rowCount, uint8_t* out);
    // Appends one chunk: length, type, data, CRC-32 of type and data.
    static void writeChunk(std::vector<uint8_t>& png, uint32_t type, const uint8_t* data, size_t size);
};

} // namespace formats::images

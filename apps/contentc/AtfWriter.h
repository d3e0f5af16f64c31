#pragma once

#include <cstdint>
#include <vector>

namespace rt {
class BitmapData;
}

namespace contentc {

// Writes an atlas as ATF texture data the 2D framework uploads as it is: the
// older container header ("ATF", a 24-bit big-endian length of what follows
// the first six bytes, format code 5 (raw DXT5 blocks), log2 of width and
// height, one level), then the level's three length-prefixed blobs: the DXT5
// blocks and empty PVRTC and ETC1 blobs. Colours are straight (the framework
// treats ATF textures as not premultiplied).
class AtfWriter {
public:
    AtfWriter() = delete;

    // The bitmap's sides must be powers of two up to 4096.
    static std::vector<uint8_t> encode(const rt::BitmapData& bitmap);
    // The DXT5 blocks alone (4x4 texels each, rows of blocks from the
    // top-left), with endpoints at each block's extremes.
    static std::vector<uint8_t> encodeDxt5(const rt::BitmapData& bitmap);
};

} // namespace contentc

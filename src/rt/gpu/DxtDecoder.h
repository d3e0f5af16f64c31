#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace rt {

// Decodes DXT1 and DXT5 (S3TC) block data to RGBA bytes, for GPUs without
// the S3TC extension. Blocks are 4x4 pixels, row by row from the top-left;
// DXT1 honours its transparent colour (the three-colour mode).
class DxtDecoder {
public:
    DxtDecoder() = delete;

    // Bytes of block data for a width x height image.
    static std::size_t dxt1Size(int width, int height);
    static std::size_t dxt5Size(int width, int height);

    // width * height * 4 bytes, R, G, B, A per pixel, top row first. Returns
    // an empty vector when `blocks` is shorter than the image needs.
    static std::vector<uint8_t> decodeDxt1(std::span<const uint8_t> blocks, int width, int height);
    static std::vector<uint8_t> decodeDxt5(std::span<const uint8_t> blocks, int width, int height);
};

} // namespace rt

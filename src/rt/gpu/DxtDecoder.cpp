/*
 * Turns DXT1 and DXT5 blocks into RGBA bytes on the CPU. Both public decoders run through one
 * template that checks sizes, walks the 4x4 blocks and crops the edges; each supplies only a block
 * size and a function from block bytes to 16 texels. DXT5 reuses the DXT1 colour path and then
 * overwrites the alpha of each texel. Nothing is kept between calls.
 */
#include "rt/gpu/DxtDecoder.h"

#include <array>

namespace rt {

namespace {

using Rgba = std::array<uint8_t, 4>;

// Widens 5 and 6 bit channels to 8 bits by repeating their top bits at the bottom, so full scale
// stays full scale: red 31 gives 248 | 7 = 255, where a plain shift would stop at 248.
Rgba expand565(uint16_t color) {
    const uint32_t red = color >> 11 & 0x1F;
    const uint32_t green = color >> 5 & 0x3F;
    const uint32_t blue = color & 0x1F;
    return {static_cast<uint8_t>(red << 3 | red >> 2), static_cast<uint8_t>(green << 2 | green >> 4),
            static_cast<uint8_t>(blue << 3 | blue >> 2), 255};
}

// Weighted average rounded to nearest by adding half the total first: mix(100, 0, 2, 1) is (200 +
// 1) / 3 = 67, not 66. The weights must not both be zero.
uint8_t mix(uint8_t first, uint8_t second, uint32_t firstWeight, uint32_t secondWeight) {
    const uint32_t total = firstWeight + secondWeight;
    return static_cast<uint8_t>((first * firstWeight + second * secondWeight + total / 2) / total);
}

// The four colours of a colour block; `allowTransparent` is false inside DXT5,
// whose colour blocks always use four colours.
std::array<Rgba, 4> paletteOf(const uint8_t* block, bool allowTransparent) {
    const auto color0 = static_cast<uint16_t>(block[0] | block[1] << 8);
    const auto color1 = static_cast<uint16_t>(block[2] | block[3] << 8);
    const Rgba first = expand565(color0);
    const Rgba second = expand565(color1);
    std::array<Rgba, 4> palette{first, second, Rgba{}, Rgba{}};
    // The order of the two stored colours selects the mode, so equal colours also mean three
    // colours plus transparent black when transparency is allowed.
    const bool isFourColor = color0 > color1 || !allowTransparent;
    for (int channel = 0; channel < 3; ++channel) {
        if (isFourColor) {
            palette[2][channel] = mix(first[channel], second[channel], 2, 1);
            palette[3][channel] = mix(first[channel], second[channel], 1, 2);
        } else {
            palette[2][channel] = mix(first[channel], second[channel], 1, 1);
            palette[3][channel] = 0;
        }
    }
    palette[2][3] = 255;
    palette[3][3] = isFourColor ? 255 : 0;
    return palette;
}

// Partial blocks count as whole ones: 5x5 pixels need 2 * 2 = 4 blocks, and a 1x1 mip level still
// needs one.
std::size_t blockCount(int width, int height) {
    if (width <= 0 || height <= 0)
        return 0;
    return static_cast<std::size_t>((width + 3) / 4) * static_cast<std::size_t>((height + 3) / 4);
}

template <typename DecodeBlock>
std::vector<uint8_t> decodeBlocks(std::span<const uint8_t> blocks, int width, int height,
                                  std::size_t blockSize, DecodeBlock decodeBlock) {
    // Checking the size up front lets the loops read blocks without further bounds checks. Empty
    // dimensions also give an empty result.
    if (width <= 0 || height <= 0 || blocks.size() < blockCount(width, height) * blockSize)
        return {};
    std::vector<uint8_t> pixels(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
    const int blocksWide = (width + 3) / 4;
    const int blocksHigh = (height + 3) / 4;
    for (int blockY = 0; blockY < blocksHigh; ++blockY) {
        for (int blockX = 0; blockX < blocksWide; ++blockX) {
            const uint8_t* block =
                blocks.data() + (static_cast<std::size_t>(blockY) * blocksWide + blockX) * blockSize;
            std::array<Rgba, 16> texels = decodeBlock(block);
            for (int y = 0; y < 4; ++y) {
                const int row = blockY * 4 + y;
                // Blocks on the bottom and right edges may reach past the image; their extra
                // texels are dropped. At width 6 the second block supplies columns 4 and 5 only.
                if (row >= height)
                    break;
                for (int x = 0; x < 4; ++x) {
                    const int column = blockX * 4 + x;
                    if (column >= width)
                        break;
                    const std::size_t offset =
                        (static_cast<std::size_t>(row) * static_cast<std::size_t>(width) + column) * 4;
                    for (int channel = 0; channel < 4; ++channel)
                        pixels[offset + channel] = texels[y * 4 + x][channel];
                }
            }
        }
    }
    return pixels;
}

std::array<Rgba, 16> decodeColorBlock(const uint8_t* block, bool allowTransparent) {
    const std::array<Rgba, 4> palette = paletteOf(block, allowTransparent);
    // Two bits per texel, first texel in the lowest bits: texel 5 (row 1, column 1) uses bits 10
    // and 11.
    const uint32_t indices = static_cast<uint32_t>(block[4]) | static_cast<uint32_t>(block[5]) << 8 |
                             static_cast<uint32_t>(block[6]) << 16 | static_cast<uint32_t>(block[7]) << 24;
    std::array<Rgba, 16> texels{};
    for (int texel = 0; texel < 16; ++texel)
        texels[texel] = palette[indices >> (texel * 2) & 3];
    return texels;
}

} // namespace

std::size_t DxtDecoder::dxt1Size(int width, int height) {
    return blockCount(width, height) * 8;
}

std::size_t DxtDecoder::dxt5Size(int width, int height) {
    return blockCount(width, height) * 16;
}

std::vector<uint8_t> DxtDecoder::decodeDxt1(std::span<const uint8_t> blocks, int width, int height) {
    return decodeBlocks(blocks, width, height, 8,
                        [](const uint8_t* block) { return decodeColorBlock(block, true); });
}

std::vector<uint8_t> DxtDecoder::decodeDxt5(std::span<const uint8_t> blocks, int width, int height) {
    return decodeBlocks(blocks, width, height, 16, [](const uint8_t* block) {
        // The first 8 bytes hold alpha, the last 8 colour.
        std::array<Rgba, 16> texels = decodeColorBlock(block + 8, false);
        const uint8_t alpha0 = block[0];
        const uint8_t alpha1 = block[1];
        std::array<uint8_t, 8> alphas{alpha0, alpha1};
        // The order of the end points picks the ramp. With 255 and 0 there are six steps between,
        // the first being (255 * 6 + 3) / 7 = 219; otherwise four steps, plus fixed 0 and 255.
        if (alpha0 > alpha1) {
            for (uint32_t step = 1; step < 7; ++step)
                alphas[step + 1] = mix(alpha0, alpha1, 7 - step, step);
        } else {
            for (uint32_t step = 1; step < 5; ++step)
                alphas[step + 1] = mix(alpha0, alpha1, 5 - step, step);
            alphas[6] = 0;
            alphas[7] = 255;
        }
        // The 3-bit indices cross byte borders (texel 5 uses bits 15 to 17), so all 48 bits are
        // gathered into one integer first.
        uint64_t indices = 0;
        for (int byte = 0; byte < 6; ++byte)
            indices |= static_cast<uint64_t>(block[2 + byte]) << (8 * byte);
        for (int texel = 0; texel < 16; ++texel)
            texels[texel][3] = alphas[indices >> (texel * 3) & 7];
        return texels;
    });
}

} // namespace rt

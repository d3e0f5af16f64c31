/*
 * Packs a bitmap as a single-level ATF texture holding raw DXT5 data. The size is checked first,
 * then the picture is cut into 4x4 blocks of 16 bytes, an alpha half followed by a colour half,
 * and the result is wrapped in length-prefixed sections. Byte order differs between the layers:
 * values inside blocks are little-endian, while container lengths are big-endian.
 */
#include "contentc/AtfWriter.h"

#include "contentc/ContentError.h"

#include "rt/image/BitmapData.h"

#include <algorithm>
#include <array>
#include <bit>
#include <string>

namespace contentc {

namespace {

constexpr uint8_t kAtfRawDxt5Format = 5;

using AtfTexel = std::array<int, 4>; // red, green, blue, alpha

// Drops the low bits without rounding: (255, 128, 0) becomes 31, 32, 0, packed as 0xFC00.
uint16_t pack565(const AtfTexel& texel) {
    return static_cast<uint16_t>((texel[0] >> 3) << 11 | (texel[1] >> 2) << 5 | texel[2] >> 3);
}

// Copies the top bits into the freed low ones so the range ends stay exact: 31 becomes 248 | 7 =
// 255, where a plain shift would stop at 248.
AtfTexel expandAtf565(uint16_t color) {
    const int red = color >> 11 & 0x1F;
    const int green = color >> 5 & 0x3F;
    const int blue = color & 0x1F;
    return {red << 3 | red >> 2, green << 2 | green >> 4, blue << 3 | blue >> 2, 255};
}

// Adding half the total rounds to nearest: 100 and 101 weighted 1 and 2 give 303 / 3 = 101.
int mixAtf(int first, int second, int firstWeight, int secondWeight) {
    const int total = firstWeight + secondWeight;
    return (first * firstWeight + second * secondWeight + total / 2) / total;
}

void writeAlphaBlock(const std::array<AtfTexel, 16>& texels, std::vector<uint8_t>& out) {
    int high = 0;
    int low = 255;
    for (const AtfTexel& texel : texels) {
        high = std::max(high, texel[3]);
        low = std::min(low, texel[3]);
    }
    out.push_back(static_cast<uint8_t>(high));
    out.push_back(static_cast<uint8_t>(low));
    // With high > low the eight-value ramp from high to low; otherwise every
    // texel is index 0.
    std::array<int, 8> ramp{high, low};
    // Entries 0 and 1 are the endpoints and 2 to 7 step down from high to low, the order a DXT5
    // decoder expects. For 255 and 0, entry 2 is 1530 / 7 = 218.
    for (int step = 1; step <= 6; ++step)
        ramp[static_cast<size_t>(step) + 1] = ((7 - step) * high + step * low) / 7;
    uint64_t indices = 0;
    if (high > low) {
        for (size_t texel = 0; texel < 16; ++texel) {
            uint64_t best = 0;
            for (size_t index = 1; index < 8; ++index) {
                if (std::abs(ramp[index] - texels[texel][3]) < std::abs(ramp[best] - texels[texel][3]))
                    best = index;
            }
            // Three bits per texel, the first texel lowest, fill 48 bits, which are then written
            // as six bytes from the low end.
            indices |= best << (3 * texel);
        }
    }
    for (int byte = 0; byte < 6; ++byte)
        out.push_back(static_cast<uint8_t>(indices >> (8 * byte)));
}

void writeColorBlock(const std::array<AtfTexel, 16>& texels, std::vector<uint8_t>& out) {
    // Endpoints from the visible texels (all of them when none is visible).
    bool hasVisible = false;
    for (const AtfTexel& texel : texels)
        hasVisible = hasVisible || texel[3] > 0;
    AtfTexel lowest{255, 255, 255, 0};
    AtfTexel highest{0, 0, 0, 0};
    for (const AtfTexel& texel : texels) {
        // The colour of a fully transparent texel isn't seen, so letting it widen the range would
        // only cost precision for the visible ones.
        if (hasVisible && texel[3] == 0)
            continue;
        for (size_t channel = 0; channel < 3; ++channel) {
            lowest[channel] = std::min(lowest[channel], texel[channel]);
            highest[channel] = std::max(highest[channel], texel[channel]);
        }
    }
    uint16_t color0 = pack565(highest);
    uint16_t color1 = pack565(lowest);
    if (color0 < color1)
        std::swap(color0, color1);
    const AtfTexel first = expandAtf565(color0);
    const AtfTexel second = expandAtf565(color1);
    std::array<AtfTexel, 4> palette{first, second, AtfTexel{}, AtfTexel{}};
    for (size_t channel = 0; channel < 3; ++channel) {
        // Entries 2 and 3 lie one third and two thirds of the way from the first endpoint to the
        // second.
        palette[2][channel] = mixAtf(first[channel], second[channel], 2, 1);
        palette[3][channel] = mixAtf(first[channel], second[channel], 1, 2);
    }
    uint32_t indices = 0;
    // With equal endpoints all four entries are the same colour, so the indices can stay 0.
    if (color0 != color1) {
        for (size_t texel = 0; texel < 16; ++texel) {
            uint32_t best = 0;
            // A negative distance means nothing has been measured yet, so entry 0 is always
            // accepted first; on a tie the lower index stays.
            int bestDistance = -1;
            for (uint32_t index = 0; index < 4; ++index) {
                int distance = 0;
                for (size_t channel = 0; channel < 3; ++channel) {
                    const int difference = palette[index][channel] - texels[texel][channel];
                    distance += difference * difference;
                }
                if (bestDistance < 0 || distance < bestDistance) {
                    best = index;
                    bestDistance = distance;
                }
            }
            indices |= best << (2 * texel);
        }
    }
    out.push_back(static_cast<uint8_t>(color0));
    out.push_back(static_cast<uint8_t>(color0 >> 8));
    out.push_back(static_cast<uint8_t>(color1));
    out.push_back(static_cast<uint8_t>(color1 >> 8));
    for (int byte = 0; byte < 4; ++byte)
        out.push_back(static_cast<uint8_t>(indices >> (8 * byte)));
}

void putAtfLength(std::vector<uint8_t>& out, size_t length) {
    // Lengths have 24 bits, so 16777215 is the largest. A 4096x4096 atlas needs 1024 * 1024 * 16 =
    // 16777216 bytes and throws here although its sides are allowed; 4096x2048 fits.
    if (length >= (1u << 24))
        throw ContentError("an ATF atlas of " + std::to_string(length) +
                           " bytes is too large for its header");
    out.push_back(static_cast<uint8_t>(length >> 16));
    out.push_back(static_cast<uint8_t>(length >> 8));
    out.push_back(static_cast<uint8_t>(length));
}

} // namespace

std::vector<uint8_t> AtfWriter::encodeDxt5(const rt::BitmapData& bitmap) {
    std::vector<uint8_t> blocks;
    const int width = bitmap.width();
    const int height = bitmap.height();
    // Partial blocks count as whole ones: a 5x5 bitmap takes 2x2 blocks, or 64 bytes.
    blocks.reserve(static_cast<size_t>((width + 3) / 4) * static_cast<size_t>((height + 3) / 4) * 16);
    for (int blockY = 0; blockY < height; blockY += 4) {
        for (int blockX = 0; blockX < width; blockX += 4) {
            // Texels past the edge repeat the last row and column.
            std::array<AtfTexel, 16> texels{};
            for (int y = 0; y < 4; ++y) {
                for (int x = 0; x < 4; ++x) {
                    const uint32_t argb =
                        bitmap.getPixel32(std::min(width - 1, blockX + x), std::min(height - 1, blockY + y));
                    texels[static_cast<size_t>(y * 4 + x)] = {
                        static_cast<int>(argb >> 16 & 0xFF), static_cast<int>(argb >> 8 & 0xFF),
                        static_cast<int>(argb & 0xFF), static_cast<int>(argb >> 24)};
                }
            }
            // The alpha half must come before the colour half in each DXT5 block.
            writeAlphaBlock(texels, blocks);
            writeColorBlock(texels, blocks);
        }
    }
    return blocks;
}

std::vector<uint8_t> AtfWriter::encode(const rt::BitmapData& bitmap) {
    const auto width = static_cast<unsigned>(bitmap.width());
    const auto height = static_cast<unsigned>(bitmap.height());
    // Zero has no bit set, so an empty side is refused here as well.
    if (!std::has_single_bit(width) || !std::has_single_bit(height) || width > 4096 || height > 4096)
        throw ContentError("an ATF atlas must have power-of-two sides up to 4096, not " +
                           std::to_string(width) + "x" + std::to_string(height));
    const std::vector<uint8_t> blocks = encodeDxt5(bitmap);

    std::vector<uint8_t> body;
    body.push_back(kAtfRawDxt5Format);
    // Sides are stored as powers of two, so 1024 is written as 10. This is exact only because of
    // the check above.
    body.push_back(static_cast<uint8_t>(std::countr_zero(width)));
    body.push_back(static_cast<uint8_t>(std::countr_zero(height)));
    body.push_back(1); // one level: the runtime makes no mip levels of atlases
    putAtfLength(body, blocks.size());
    body.insert(body.end(), blocks.begin(), blocks.end());
    // The sections for the other two formats are still present, each as a zero length.
    putAtfLength(body, 0); // PVRTC
    putAtfLength(body, 0); // ETC1

    std::vector<uint8_t> atf{'A', 'T', 'F'};
    // Written once the body is complete, and counts only what follows it. A 64x64 atlas has 4096
    // block bytes, a body of 4109 and a file of 4115.
    putAtfLength(atf, body.size());
    atf.insert(atf.end(), body.begin(), body.end());
    return atf;
}

} // namespace contentc

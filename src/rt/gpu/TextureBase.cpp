/*
 * Turns pixel data into the byte layout of a texture's format and hands it to the context, one
 * level at a time. Bitmaps are converted into a temporary buffer, while raw bytes go through
 * unconverted once their count is checked. Callers supply the level number and its size, which are
 * not compared with the texture's own dimensions here. Both paths obtain the live context before
 * they look at the data.
 */
#include "rt/gpu/TextureBase.h"

#include "rt/image/BitmapData.h"
#include "rt/gpu/Context3D.h"
#include "rt/lang/Error.h"

#include <string>
#include <vector>

namespace rt {

namespace {

// Scales an 8-bit channel to `bits` bits, rounding.
uint32_t narrow(uint32_t value, uint32_t maximum) {
    // Adding 127, about half the divisor, rounds to nearest instead of down. With maximum 15, 128
    // becomes (1920 + 127) / 255 = 8, and 255 becomes 15.
    return (value * maximum + 127) / 255;
}

// The top-left width x height pixels of the bitmap in the format's layout.
// Written in place, a row at a time, with the format chosen once (the
// bytes appended pixel by pixel were most of the cost of an upload).
std::vector<uint8_t> convertPixels(const BitmapData& source, int width, int height,
                                   Context3DTextureFormat format) {
    // The loops below index without bounds checks and rely on uploadBitmapLevel having refused a
    // bitmap smaller than width x height.
    const std::span<const uint32_t> pixels = source.pixels();
    const auto columns = static_cast<std::size_t>(width);
    const auto rows = static_cast<std::size_t>(height);
    const auto stride = static_cast<std::size_t>(source.width());
    const auto size = static_cast<std::size_t>(bytesPerPixel(format));
    std::vector<uint8_t> bytes(columns * rows * size);
    uint8_t* out = bytes.data();
    for (std::size_t row = 0; row < rows; ++row) {
        // Steps by the bitmap's full width, not the level's, so pixels to the right of the wanted
        // area are skipped. The output has no such gaps, so out simply runs on from row to row.
        const uint32_t* in = pixels.data() + row * stride;
        switch (format) {
        case Context3DTextureFormat::Bgra:
            for (std::size_t column = 0; column < columns; ++column, out += 4) {
                // Pixels hold alpha in the top byte, then red, green and blue. 0xFF112233 is
                // written as 33 22 11 FF whatever the host's byte order.
                const uint32_t pixel = in[column];
                out[0] = static_cast<uint8_t>(pixel & 0xFF);
                out[1] = static_cast<uint8_t>((pixel >> 8) & 0xFF);
                out[2] = static_cast<uint8_t>((pixel >> 16) & 0xFF);
                out[3] = static_cast<uint8_t>(pixel >> 24);
            }
            break;
        case Context3DTextureFormat::BgraPacked4444:
            for (std::size_t column = 0; column < columns; ++column, out += 2) {
                const uint32_t pixel = in[column];
                // Four bits per channel with alpha on top: 0x80FF0000 narrows to 8, 15, 0, 0 and
                // packs to 0x8F00, stored low byte first as 00 8F.
                const uint32_t packed = narrow(pixel >> 24, 15) << 12 |
                                        narrow((pixel >> 16) & 0xFF, 15) << 8 |
                                        narrow((pixel >> 8) & 0xFF, 15) << 4 | narrow(pixel & 0xFF, 15);
                out[0] = static_cast<uint8_t>(packed & 0xFF);
                out[1] = static_cast<uint8_t>(packed >> 8);
            }
            break;
        case Context3DTextureFormat::BgrPacked565:
            for (std::size_t column = 0; column < columns; ++column, out += 2) {
                const uint32_t pixel = in[column];
                // Alpha is dropped and green gets the extra bit. 0xFFFF8000 narrows to 31, 32, 0
                // and packs to 0xFC00, stored as 00 FC.
                const uint32_t packed = narrow((pixel >> 16) & 0xFF, 31) << 11 |
                                        narrow((pixel >> 8) & 0xFF, 63) << 5 | narrow(pixel & 0xFF, 31);
                out[0] = static_cast<uint8_t>(packed & 0xFF);
                out[1] = static_cast<uint8_t>(packed >> 8);
            }
            break;
        case Context3DTextureFormat::Compressed:
        case Context3DTextureFormat::CompressedAlpha:
            // Refused before any conversion.
            break;
        }
    }
    return bytes;
}

std::size_t levelByteCount(Context3DTextureFormat format, int width, int height) {
    const auto pixels = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
    switch (format) {
    case Context3DTextureFormat::Compressed:
    case Context3DTextureFormat::CompressedAlpha: {
        // Blocks cover 4 x 4 pixels and partial ones count in full. A 6 x 5 level needs 2 x 2
        // blocks, 32 bytes at 8 per block or 64 at 16, and a 1 x 1 level still needs one block.
        const auto blocks =
            static_cast<std::size_t>((width + 3) / 4) * static_cast<std::size_t>((height + 3) / 4);
        return blocks * (format == Context3DTextureFormat::Compressed ? 8 : 16);
    }
    default:
        return pixels * static_cast<std::size_t>(bytesPerPixel(format));
    }
}

} // namespace

TextureBase::TextureBase(Context3D& context, Context3DResourceKind kind, int width, int height,
                         Context3DTextureFormat format, bool optimizeForRenderToTexture)
    : Context3DResource(context, kind), m_Width(width), m_Height(height), m_Format(format),
      m_IsRenderTarget(optimizeForRenderToTexture) {}

TextureBase::~TextureBase() = default;

void TextureBase::uploadBitmapLevel(const BitmapData& source, int level, int levelWidth, int levelHeight) {
    Context3D& context = liveContext("Texture");
    // Has to precede the conversion, which has no case that writes block formats and would return
    // bytes unrelated to the bitmap.
    if (isCompressed(m_Format))
        throw Error("Texture: bitmap data cannot go into a compressed texture", 3677);
    // A larger bitmap gives its top-left area: mip levels are drawn into one
    // canvas of the first level's size.
    if (source.width() < levelWidth || source.height() < levelHeight)
        throw ArgumentError("Texture: bitmap of " + std::to_string(source.width()) + " x " +
                                std::to_string(source.height()) + " is smaller than level " +
                                std::to_string(level) + " of " + std::to_string(levelWidth) + " x " +
                                std::to_string(levelHeight),
                            3678);
    const std::vector<uint8_t> bytes = convertPixels(source, levelWidth, levelHeight, m_Format);
    context.onUploadTexture(*this, level, levelWidth, levelHeight, bytes);
}

void TextureBase::uploadBytesLevel(std::span<const uint8_t> data, int level, int levelWidth,
                                   int levelHeight) {
    Context3D& context = liveContext("Texture");
    const std::size_t needed = levelByteCount(m_Format, levelWidth, levelHeight);
    if (data.size() < needed)
        throw RangeError("Texture: " + std::to_string(data.size()) + " bytes are too few for level " +
                             std::to_string(level) + " (" + std::to_string(needed) + " needed)",
                         3768);
    // Surplus bytes are allowed but cut off, so the context receives exactly one level's worth.
    context.onUploadTexture(*this, level, levelWidth, levelHeight, data.first(needed));
}

} // namespace rt

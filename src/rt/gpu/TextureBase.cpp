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
    return (value * maximum + 127) / 255;
}

// The top-left width x height pixels of the bitmap in the format's layout.
std::vector<uint8_t> convertPixels(const BitmapData& source, int width, int height,
                                   Context3DTextureFormat format) {
    const std::span<const uint32_t> pixels = source.pixels();
    std::vector<uint8_t> bytes;
    bytes.reserve(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) *
                  static_cast<std::size_t>(bytesPerPixel(format)));
    for (int row = 0; row < height; ++row) {
        for (int column = 0; column < width; ++column) {
            const uint32_t pixel =
                pixels[static_cast<std::size_t>(row) * static_cast<std::size_t>(source.width()) +
                       static_cast<std::size_t>(column)];
            const uint32_t alpha = pixel >> 24;
            const uint32_t red = (pixel >> 16) & 0xFF;
            const uint32_t green = (pixel >> 8) & 0xFF;
            const uint32_t blue = pixel & 0xFF;
            uint32_t packed = 0;
            switch (format) {
            case Context3DTextureFormat::Bgra:
                bytes.insert(bytes.end(), {static_cast<uint8_t>(blue), static_cast<uint8_t>(green),
                                           static_cast<uint8_t>(red), static_cast<uint8_t>(alpha)});
                continue;
            case Context3DTextureFormat::BgraPacked4444:
                packed = narrow(alpha, 15) << 12 | narrow(red, 15) << 8 | narrow(green, 15) << 4 |
                         narrow(blue, 15);
                break;
            case Context3DTextureFormat::BgrPacked565:
                packed = narrow(red, 31) << 11 | narrow(green, 63) << 5 | narrow(blue, 31);
                break;
            case Context3DTextureFormat::Compressed:
            case Context3DTextureFormat::CompressedAlpha:
                break;
            }
            bytes.push_back(static_cast<uint8_t>(packed & 0xFF));
            bytes.push_back(static_cast<uint8_t>(packed >> 8));
        }
    }
    return bytes;
}

std::size_t levelByteCount(Context3DTextureFormat format, int width, int height) {
    const auto pixels = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
    switch (format) {
    case Context3DTextureFormat::Compressed:
    case Context3DTextureFormat::CompressedAlpha: {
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
    context.onUploadTexture(*this, level, levelWidth, levelHeight, data.first(needed));
}

} // namespace rt

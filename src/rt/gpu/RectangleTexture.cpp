/*
 * Gives a single-level texture its pixels by passing each upload to TextureBase as level 0 at the
 * full width and height. Byte array input is first cut down to the part after its offset and then
 * takes the same path as plain bytes.
 */
#include "rt/gpu/RectangleTexture.h"

#include "rt/image/BitmapData.h"
#include "rt/amf/ByteArray.h"
#include "rt/lang/Error.h"

#include <string>

namespace rt {

RectangleTexture::RectangleTexture(Context3D& context, int width, int height, Context3DTextureFormat format,
                                   bool optimizeForRenderToTexture)
    : TextureBase(context, Context3DResourceKind::RectangleTexture, width, height, format,
                  optimizeForRenderToTexture) {}

RectangleTexture::~RectangleTexture() = default;

void RectangleTexture::uploadFromBitmapData(const BitmapData& source) {
    uploadBitmapLevel(source, 0, width(), height());
}

void RectangleTexture::uploadFromByteArray(const ByteArray& data, int byteArrayOffset) {
    // The sign is tested before the cast, which would turn -1 into 4294967295. An offset equal to
    // the length passes and yields an empty span.
    if (byteArrayOffset < 0 || static_cast<uint32_t>(byteArrayOffset) > data.length())
        throw RangeError("RectangleTexture: byte array offset " + std::to_string(byteArrayOffset) +
                             " is out of range",
                         3768);
    uploadFromBytes(
        std::span(data.data() + byteArrayOffset, data.length() - static_cast<uint32_t>(byteArrayOffset)));
}

void RectangleTexture::uploadFromBytes(std::span<const uint8_t> data) {
    uploadBytesLevel(data, 0, width(), height());
}

} // namespace rt

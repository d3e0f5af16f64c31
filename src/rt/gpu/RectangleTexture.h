#pragma once

#include "rt/gpu/TextureBase.h"

#include <cstdint>
#include <span>

namespace rt {

class BitmapData;
class ByteArray;

// The runtime's texture of any size without mip levels. Made by
// Context3D::createRectangleTexture.
class RectangleTexture : public TextureBase {
public:
    RectangleTexture(Context3D& context, int width, int height, Context3DTextureFormat format,
                     bool optimizeForRenderToTexture);
    ~RectangleTexture() override;

    // From the top-left area of a bitmap at least the texture's size.
    void uploadFromBitmapData(const BitmapData& source);
    // From bytes in the texture's format, from byteArrayOffset.
    void uploadFromByteArray(const ByteArray& data, int byteArrayOffset);
    void uploadFromBytes(std::span<const uint8_t> data);
};

} // namespace rt

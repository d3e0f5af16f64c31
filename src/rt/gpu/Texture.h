#pragma once

#include "rt/gpu/TextureBase.h"

#include <cstdint>
#include <span>

namespace rt {

class BitmapData;
class ByteArray;

// The runtime's power-of-two texture with mip levels. Made by
// Context3D::createTexture. Level n is max(1, width >> n) by max(1, height >> n).
class Texture : public TextureBase {
public:
    Texture(Context3D& context, int width, int height, Context3DTextureFormat format,
            bool optimizeForRenderToTexture, int streamingLevels);
    ~Texture() override;

    int streamingLevels() const { return m_StreamingLevels; }
    // Number of mip levels of a full chain down to 1 x 1.
    int levelCount() const;

    // Uploads one level from the top-left area of a bitmap at least that level's size.
    void uploadFromBitmapData(const BitmapData& source, int miplevel = 0);
    // Uploads one level from bytes in the texture's format, from byteArrayOffset.
    void uploadFromByteArray(const ByteArray& data, int byteArrayOffset, int miplevel = 0);
    void uploadFromBytes(std::span<const uint8_t> data, int miplevel = 0);

    // Uploads an ATF container (raw DXT1 or DXT5 blocks, as made by our
    // content tools) from byteArrayOffset: every level it holds. With async
    // the upload still happens now, and "textureReady" follows on the next
    // frame. Throws rt::Error when the data does not match the texture's size
    // or format, or uses an ATF encoding this runtime cannot read.
    void uploadCompressedTextureFromByteArray(const ByteArray& data, int byteArrayOffset, bool async = false);
    void uploadCompressedTexture(std::span<const uint8_t> atfData, bool async = false);

private:
    void checkLevel(int miplevel) const;

    int m_StreamingLevels = 0;
};

} // namespace rt

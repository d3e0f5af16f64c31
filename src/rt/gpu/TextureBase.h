#pragma once

#include "rt/gpu/Context3DResource.h"
#include "rt/gpu/Context3DTypes.h"
#include "rt/events/EventDispatcher.h"

#include <cstdint>
#include <span>

namespace rt {

class BitmapData;

// The runtime's base of GPU textures (Texture, RectangleTexture). A texture
// is an event dispatcher because an asynchronous upload announces itself with
// "textureReady".
class TextureBase : public EventDispatcher, public Context3DResource {
public:
    static constexpr const char* kTextureReady = "textureReady";

    ~TextureBase() override;

    int width() const { return m_Width; }
    int height() const { return m_Height; }
    Context3DTextureFormat format() const { return m_Format; }
    bool optimizeForRenderToTexture() const { return m_IsRenderTarget; }

    void dispose() { releaseResource(); }

protected:
    TextureBase(Context3D& context, Context3DResourceKind kind, int width, int height,
                Context3DTextureFormat format, bool optimizeForRenderToTexture);

    // Converts the top-left levelWidth x levelHeight of the bitmap's
    // premultiplied pixels to the texture's format and hands them to the
    // backend as level `level`. Throws rt::ArgumentError when the bitmap is
    // smaller than the level, rt::Error when the format is compressed.
    void uploadBitmapLevel(const BitmapData& source, int level, int levelWidth, int levelHeight);
    // Hands bytes already in the texture's layout to the backend; throws
    // rt::RangeError when too few are given.
    void uploadBytesLevel(std::span<const uint8_t> data, int level, int levelWidth, int levelHeight);

private:
    int m_Width = 0;
    int m_Height = 0;
    Context3DTextureFormat m_Format = Context3DTextureFormat::Bgra;
    bool m_IsRenderTarget = false;
};

} // namespace rt

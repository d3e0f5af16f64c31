/*
 * Sets the interface through which textures are requested from different sources, with the result
 * delivered to a callback and not returned. Callers should therefore put any work that needs the
 * texture inside the callback, and keep whatever it captures valid until it has run.
 */
#pragma once

#include "gpu2d/Forward.h"
#include "gpu2d/textures/Texture.h"
#include "rt/geom/Rectangle.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace rt {
// Names are enough for these types because they appear only inside shared_ptr; Rectangle is held
// by value in std::optional, so its full header is included above.
class Bitmap;
class BitmapData;
class ByteArray;
} // namespace rt

namespace reel::display {

// Makes GPU textures and hands each to a callback, which may run later than
// the request (see TextureGenerator).
class ITextureGenerator {
public:
    using Callback = std::function<void(const gpu2d::textures::TexturePtr& texture)>;

    virtual ~ITextureGenerator() = default;

    // The callback is taken by value so that an implementation can store it for later, whereas
    // fromTexture takes a reference because it never defers. Default arguments of a virtual method
    // follow the static type of the call, so an override that states other defaults behaves
    // differently when called directly.
    virtual void fromEmbeddedAsset(Callback onTextureCallback,
                                   gpu2d::textures::Texture::AssetClass assetClass, bool mipMapping = true,
                                   bool optimizeForRenderToTexture = false, double scale = 1,
                                   const std::string& format = "bgra") = 0;
    // Taking the shared_ptr by value lets a deferred request share ownership and keep the bitmap
    // alive after the caller drops its own pointer.
    virtual void fromBitmap(Callback onTextureCallback, std::shared_ptr<rt::Bitmap> bitmap,
                            bool generateMipMaps = true, bool optimizeForRenderToTexture = false,
                            double scale = 1, const std::string& format = "bgra") = 0;
    // The format comes by reference, and the default "bgra" is a temporary that ends with the
    // calling expression, so a deferred request has to hold its own copy of the string.
    virtual void fromBitmapData(Callback onTextureCallback, std::shared_ptr<rt::BitmapData> data,
                                bool generateMipMaps = true, bool optimizeForRenderToTexture = false,
                                double scale = 1, const std::string& format = "bgra") = 0;
    // The upload is always synchronous.
    virtual void fromAtfData(Callback onTextureCallback, std::shared_ptr<rt::ByteArray> data,
                             double scale = 1, bool useMipMaps = true) = 0;
    // color is 0xAARRGGBB.
    virtual void fromColor(Callback onTextureCallback, double width, double height,
                           uint32_t color = 0xFFFFFFFF, bool optimizeForRenderToTexture = false,
                           double scale = -1, const std::string& format = "bgra") = 0;
    // The texture is made without mip maps.
    virtual void empty(Callback onTextureCallback, double width, double height,
                       bool premultipliedAlpha = true, bool optimizeForRenderToTexture = false,
                       double scale = -1, const std::string& format = "bgra") = 0;
    // A region of a texture: never deferred, never rotated.
    virtual void fromTexture(const Callback& onTextureCallback, const gpu2d::textures::TexturePtr& texture,
                             const std::optional<rt::Rectangle>& region = std::nullopt,
                             const std::optional<rt::Rectangle>& frame = std::nullopt) = 0;
};

} // namespace reel::display

#pragma once

#include "gpu2d/Forward.h"
#include "rt/lang/Object.h"
#include "rt/geom/Rectangle.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace rt {
class Bitmap;
class BitmapData;
class ByteArray;
class TextureBase;
} // namespace rt

namespace gpu2d::textures {

// Every picture the framework draws comes from a texture. Texture is the
// abstract base with the factory; ConcreteTexture owns a GPU texture object,
// SubTexture shows a region of another texture.
//
// Sizes are in points; the scale says how many pixels make one point.
class Texture : public rt::Object {
public:
    // Called when an asynchronous ATF upload has finished.
    using OnReady = std::function<void(const std::shared_ptr<ConcreteTexture>& texture)>;
    // Makes a new instance of an embedded asset: a bitmap display object, a
    // bitmap data or an ATF byte array.
    using AssetClass = std::function<rt::ObjectPtr()>;

    ~Texture() override;

    virtual void dispose();
    // Maps the image texture coordinates of count vertices into the GPU
    // texture and moves the corners by the frame (sub-textures).
    virtual void adjustVertexData(utils::VertexData& vertexData, int32_t vertexID, int32_t count);
    // texCoords holds (u, v) pairs with stride extra values after each pair;
    // count -1 means as many pairs as fit.
    virtual void adjustTexCoords(std::vector<double>& texCoords, int32_t startIndex = 0, int32_t stride = 0,
                                 int32_t count = -1);

    // The logical image around the texture, or null.
    virtual const std::optional<rt::Rectangle>& frame() const;
    virtual bool repeat() const { return false; }
    virtual double width() const { return 0; }
    virtual double height() const { return 0; }
    virtual double nativeWidth() const { return 0; }
    virtual double nativeHeight() const { return 0; }
    virtual double scale() const { return 1.0; }
    // The GPU texture object drawn from.
    virtual std::shared_ptr<rt::TextureBase> base() const { return nullptr; }
    // The texture that owns the GPU object.
    virtual ConcreteTexture* root() const { return nullptr; }
    virtual std::string format() const { return "bgra"; }
    virtual bool mipMapping() const { return false; }
    virtual bool premultipliedAlpha() const { return false; }

    // ---- factory ----
    // A bitmap display object (its bitmap data), a bitmap data or an ATF byte
    // array, with the options (null: scale 1, no mipmaps, "bgra", no repeat).
    // Other kinds throw rt::ArgumentError "Unsupported 'data' type: <class>".
    static TexturePtr fromData(const rt::ObjectPtr& data, const TextureOptions* options = nullptr);
    // A fresh asset instance is made for restores, so only the class is kept.
    static TexturePtr fromEmbeddedAsset(const AssetClass& assetClass, bool mipMapping = true,
                                        bool optimizeForRenderToTexture = false, double scale = 1,
                                        const std::string& format = "bgra", bool repeat = false);
    // fromBitmapData of the bitmap's bitmap data (rt::TypeError without one).
    static TexturePtr fromBitmap(const std::shared_ptr<rt::Bitmap>& bitmap, bool generateMipMaps = true,
                                 bool optimizeForRenderToTexture = false, double scale = 1,
                                 const std::string& format = "bgra", bool repeat = false);
    // Premultiplied; restored after a context loss by uploading the same data again.
    static TexturePtr fromBitmapData(const std::shared_ptr<rt::BitmapData>& data, bool generateMipMaps = true,
                                     bool optimizeForRenderToTexture = false, double scale = 1,
                                     const std::string& format = "bgra", bool repeat = false);
    // Never premultiplied. With async (or an onReady callback) the upload completes later.
    static TexturePtr fromAtfData(const std::shared_ptr<rt::ByteArray>& data, double scale = 1,
                                  bool useMipMaps = true, bool async = false, OnReady onReady = nullptr,
                                  bool repeat = false);
    // color is 0xAARRGGBB.
    static TexturePtr fromColor(double width, double height, uint32_t color = 0xFFFFFFFF,
                                bool optimizeForRenderToTexture = false, double scale = -1,
                                const std::string& format = "bgra");
    // Transparent black; scale 0 or below means the content scale factor.
    static TexturePtr empty(double width, double height, bool premultipliedAlpha = true,
                            bool mipMapping = true, bool optimizeForRenderToTexture = false,
                            double scale = -1, const std::string& format = "bgra", bool repeat = false);
    // A region of another texture (not owned by the result).
    static std::shared_ptr<SubTexture> fromTexture(const TexturePtr& texture,
                                                   const std::optional<rt::Rectangle>& region = std::nullopt,
                                                   const std::optional<rt::Rectangle>& frame = std::nullopt,
                                                   bool rotated = false);

protected:
    // Abstract: only subclasses construct.
    Texture();
};

} // namespace gpu2d::textures

/*
 * Builds textures from bitmaps, ATF data, embedded assets, plain colours or nothing, and gives the
 * subclasses neutral defaults to override. Bitmaps and colours go through the empty texture
 * factory, which picks the kind and size of GPU texture, and are then filled through the root; ATF
 * data creates its GPU texture directly. Each path that creates a GPU texture also sets a restore
 * callback on the root, which refills it after a context loss. Such paths need a current context
 * and throw MissingContextError without one. A region of an existing texture needs neither a
 * context nor a callback of its own.
 */
#include "gpu2d/textures/Texture.h"

#include "gpu2d/core/Gpu2D.h"
#include "gpu2d/errors/MissingContextError.h"
#include "gpu2d/textures/AtfData.h"
#include "gpu2d/textures/ConcreteTexture.h"
#include "gpu2d/textures/SubTexture.h"
#include "gpu2d/textures/TextureOptions.h"
#include "gpu2d/utils/Color.h"
#include "gpu2d/utils/MathUtil.h"
#include "rt/amf/ByteArray.h"
#include "rt/app/Log.h"
#include "rt/display/Bitmap.h"
#include "rt/gpu/Context3D.h"
#include "rt/gpu/RectangleTexture.h"
#include "rt/gpu/Texture.h"
#include "rt/image/BitmapData.h"
#include "rt/lang/Error.h"
#include "rt/lang/Num.h"
#include "rt/lang/TypeName.h"

#include <typeinfo>

namespace gpu2d::textures {

namespace {

std::string qualifiedClassName(const rt::Object& object) {
    // typeid on a reference to a polymorphic object yields its dynamic type, so error messages
    // name the actual class and not rt::Object.
    return rt::demangledTypeName(typeid(object));
}

} // namespace

Texture::Texture() = default;
Texture::~Texture() = default;

void Texture::dispose() {}

// Leaves the vertices alone: without a region or a frame there is nothing to map. SubTexture
// overrides this and the coordinate version below.
void Texture::adjustVertexData(utils::VertexData&, int32_t, int32_t) {}

void Texture::adjustTexCoords(std::vector<double>&, int32_t, int32_t, int32_t) {}

const std::optional<rt::Rectangle>& Texture::frame() const {
    // The result is returned by reference, so the empty value has to outlive the call; one static
    // instance serves every texture without a frame.
    static const std::optional<rt::Rectangle> kNoFrame;
    return kNoFrame;
}

// ---- factory ------------------------------------------------------------------------

TexturePtr Texture::fromData(const rt::ObjectPtr& data, const TextureOptions* options) {
    // Lives until the function returns, because settings may refer to it.
    TextureOptions defaults(1.0, false, "bgra", false);
    const TextureOptions& settings = options ? *options : defaults;
    if (auto bitmap = std::dynamic_pointer_cast<rt::Bitmap>(data))
        return fromBitmap(bitmap, settings.mipMapping(), settings.optimizeForRenderToTexture(),
                          settings.scale(), settings.format(), settings.repeat());
    if (auto bitmapData = std::dynamic_pointer_cast<rt::BitmapData>(data))
        return fromBitmapData(bitmapData, settings.mipMapping(), settings.optimizeForRenderToTexture(),
                              settings.scale(), settings.format(), settings.repeat());
    // Async is passed as false here; the callback from the options is what can ask for a later
    // upload.
    if (auto bytes = std::dynamic_pointer_cast<rt::ByteArray>(data))
        return fromAtfData(bytes, settings.scale(), settings.mipMapping(), false, settings.onReady(),
                           settings.repeat());
    // A null pointer fails each cast above and also ends up here, reported as "null".
    throw rt::ArgumentError("Unsupported 'data' type: " +
                            (data ? qualifiedClassName(*data) : std::string("null")));
}

TexturePtr Texture::fromEmbeddedAsset(const AssetClass& assetClass, bool mipMapping,
                                      bool optimizeForRenderToTexture, double scale,
                                      const std::string& format, bool repeat) {
    // This first instance only fills the texture now; its type selects the branch, and the restore
    // callback calls the factory again for a new one.
    rt::ObjectPtr asset = assetClass();
    if (auto bitmap = std::dynamic_pointer_cast<rt::Bitmap>(asset)) {
        TexturePtr texture = fromBitmap(bitmap, mipMapping, false, scale, format, repeat);
        ConcreteTexture* root = texture->root();
        // Takes the place of the callback that fromBitmap set, which would hold on to the bitmap
        // data. The root is captured as a plain pointer since the callback belongs to that same
        // root; a shared pointer would make the texture keep itself alive. If the factory yields
        // another type on restore, nothing is uploaded.
        root->setOnRestore([root, assetClass] {
            if (auto fresh = std::dynamic_pointer_cast<rt::Bitmap>(assetClass()))
                root->uploadBitmap(*fresh);
        });
        return texture;
    }
    if (auto bitmapData = std::dynamic_pointer_cast<rt::BitmapData>(asset)) {
        // Render-target optimisation is not passed on for embedded bitmaps.
        TexturePtr texture = fromBitmapData(bitmapData, mipMapping, false, scale, format, repeat);
        ConcreteTexture* root = texture->root();
        root->setOnRestore([root, assetClass] {
            if (auto fresh = std::dynamic_pointer_cast<rt::BitmapData>(assetClass()))
                root->uploadBitmapData(*fresh);
        });
        return texture;
    }
    if (auto bytes = std::dynamic_pointer_cast<rt::ByteArray>(asset)) {
        TexturePtr texture = fromAtfData(bytes, scale, mipMapping, false, nullptr, repeat);
        ConcreteTexture* root = texture->root();
        // Replaces the callback from fromAtfData in the same way, so the byte array need not stay
        // in memory and its error report no longer applies to embedded assets.
        root->setOnRestore([root, assetClass] {
            if (auto fresh = std::dynamic_pointer_cast<rt::ByteArray>(assetClass()))
                root->uploadAtfData(*fresh, 0);
        });
        return texture;
    }
    throw rt::ArgumentError("Invalid asset type: " +
                            (asset ? qualifiedClassName(*asset) : std::string("null")));
}

TexturePtr Texture::fromBitmap(const std::shared_ptr<rt::Bitmap>& bitmap, bool generateMipMaps,
                               bool optimizeForRenderToTexture, double scale, const std::string& format,
                               bool repeat) {
    if (!bitmap)
        throw rt::TypeError("Texture: bitmap must not be null");
    return fromBitmapData(bitmap->bitmapData(), generateMipMaps, optimizeForRenderToTexture, scale, format,
                          repeat);
}

TexturePtr Texture::fromBitmapData(const std::shared_ptr<rt::BitmapData>& data, bool generateMipMaps,
                                   bool optimizeForRenderToTexture, double scale, const std::string& format,
                                   bool repeat) {
    if (!data)
        throw rt::TypeError("Texture: bitmap data must not be null");
    // Pixels become points here and are multiplied back in empty: a 200 pixel bitmap at scale 2 is
    // 100 points wide and gets 200 pixels again.
    TexturePtr texture = empty(data->width() / scale, data->height() / scale, true, generateMipMaps,
                               optimizeForRenderToTexture, scale, format, repeat);
    ConcreteTexture* root = texture->root();
    // Pixels go to the root because the result may be a sub-texture that shows just the used part
    // of a padded texture.
    root->uploadBitmapData(*data);
    // The restore keeps the bitmap alive for as long as the texture exists.
    root->setOnRestore([root, data] { root->uploadBitmapData(*data); });
    return texture;
}

TexturePtr Texture::fromAtfData(const std::shared_ptr<rt::ByteArray>& data, double scale, bool useMipMaps,
                                bool async, OnReady onReady, bool repeat) {
    std::shared_ptr<rt::Context3D> context = core::Gpu2D::currentContext();
    if (!context)
        throw errors::MissingContextError();

    AtfData atfData(data);
    // Remembered only for the report below: the byte array is shared with the caller, so a
    // position or length that differs at restore time shows it was changed meanwhile.
    const uint32_t oldDataPosition = data->position();
    const uint32_t oldDataLength = data->length();
    auto base = context->createTexture(atfData.width(), atfData.height(), atfData.format(), false, 0);
    // Mipmapping needs both the caller's wish and more than one texture in the data; a file with a
    // single level is treated as having none.
    auto texture = std::make_shared<ConcreteTexture>(
        base, atfData.format(), atfData.width(), atfData.height(), useMipMaps && atfData.numTextures() > 1,
        false, false, scale, repeat);
    texture->uploadAtfData(*data, 0, async, std::move(onReady));

    ConcreteTexture* root = texture.get();
    root->setOnRestore([root, data, oldDataPosition, oldDataLength] {
        // An upload error is caught and reported, not passed on to whoever runs the restore. The
        // ready callback isn't handed over again.
        try {
            root->uploadAtfData(*data, 0);
        } catch (const std::exception& error) {
            // The texture is cleared instead; the report lets us find such assets.
            const std::string message =
                "Could not restore texture position: " + std::to_string(data->position()) +
                " length: " + std::to_string(data->length()) +
                " oldPosition: " + std::to_string(oldDataPosition) +
                " oldLength: " + std::to_string(oldDataLength) + " e: " + error.what();
            core::Gpu2D::reportIssue(message);
        }
    });
    return texture;
}

TexturePtr Texture::fromColor(double width, double height, uint32_t color, bool optimizeForRenderToTexture,
                              double scale, const std::string& format) {
    TexturePtr texture = empty(width, height, true, false, optimizeForRenderToTexture, scale, format, false);
    // 0x80FF0000 splits into rgb 0xFF0000 and alpha 128 / 255, about 0.5.
    const uint32_t rgb = color & 0xFFFFFF;
    const double alpha = utils::Color::getAlpha(color) / 255.0;
    ConcreteTexture* root = texture->root();
    root->clear(rgb, alpha);
    // Needed because the callback set by empty would bring the texture back transparent instead of
    // in its colour.
    root->setOnRestore([root, rgb, alpha] { root->clear(rgb, alpha); });
    return texture;
}

TexturePtr Texture::empty(double width, double height, bool premultipliedAlpha, bool mipMapping,
                          bool optimizeForRenderToTexture, double scale, const std::string& format,
                          bool repeat) {
    if (scale <= 0)
        scale = core::Gpu2D::currentContentScaleFactor();
    std::shared_ptr<rt::Context3D> context = core::Gpu2D::currentContext();
    if (!context)
        throw errors::MissingContextError();

    const int32_t origWidth = rt::num::toInt32(width * scale);
    const int32_t origHeight = rt::num::toInt32(height * scale);
    const int32_t potWidth = utils::getNextPowerOfTwo(origWidth);
    const int32_t potHeight = utils::getNextPowerOfTwo(origHeight);
    const bool isPot = origWidth == potWidth && origHeight == potHeight;
    core::Gpu2D* current = core::Gpu2D::current();
    // Rectangle textures take any size but support neither mipmaps, repeat nor compressed formats,
    // and the baselineConstrained profile lacks them. Without a current instance the profile is
    // unknown, so the power-of-two path is taken.
    const bool useRectangleTexture = !mipMapping && !repeat && current &&
                                     current->profile() != "baselineConstrained" &&
                                     format.find("compressed") == std::string::npos;

    std::shared_ptr<rt::TextureBase> base;
    // 100 by 50 points at scale 2 are 200 by 100 pixels: a rectangle texture gets just that, the
    // other kind is padded to 256 by 128.
    int32_t actualWidth = potWidth;
    int32_t actualHeight = potHeight;
    if (useRectangleTexture) {
        actualWidth = origWidth;
        actualHeight = origHeight;
        base = context->createRectangleTexture(origWidth, origHeight, format, optimizeForRenderToTexture);
    } else {
        base = context->createTexture(potWidth, potHeight, format, optimizeForRenderToTexture, 0);
    }

    auto concreteTexture =
        std::make_shared<ConcreteTexture>(base, format, actualWidth, actualHeight, mipMapping,
                                          premultipliedAlpha, optimizeForRenderToTexture, scale, repeat);
    ConcreteTexture* root = concreteTexture.get();
    // A default that clears the texture; factories that fill it with content set their own
    // callback afterwards.
    concreteTexture->setOnRestore([root] { root->clear(); });

    if (isPot || useRectangleTexture)
        return concreteTexture;
    // Hides the padding behind a region of the requested size in points. The region owns its
    // parent, since the caller never sees the padded texture and could not dispose it otherwise.
    return std::make_shared<SubTexture>(concreteTexture, rt::Rectangle(0, 0, width, height), true);
}

std::shared_ptr<SubTexture> Texture::fromTexture(const TexturePtr& texture,
                                                 const std::optional<rt::Rectangle>& region,
                                                 const std::optional<rt::Rectangle>& frame, bool rotated) {
    // The result shares ownership of the parent, which keeps the object alive, but disposing the
    // region leaves the parent usable. A null texture throws rt::TypeError in the constructor.
    return std::make_shared<SubTexture>(texture, region, false, frame, rotated);
}

} // namespace gpu2d::textures

/*
 * Turns texture requests into calls to the Texture factories, at once while the application is
 * active and otherwise on its next activation. Each request method except fromTexture() packs its
 * arguments into a TextureConfig and passes it to request(), which stores it in the single slot
 * m_TextureConfig. proceedTextureUpload() then builds the texture, empties the slot and runs the
 * callback. A failure in either step leaves a request in the slot, so the slot also serves as the
 * retry state.
 */
#include "reel/display/TextureGenerator.h"

#include "gpu2d/textures/SubTexture.h"
#include "reel/display/NativeApplicationState.h"
#include "reel/display/TextureConfig.h"
#include "rt/amf/ByteArray.h"
#include "rt/app/Application.h"
#include "rt/display/Bitmap.h"
#include "rt/events/Event.h"
#include "rt/image/BitmapData.h"

#include <utility>

namespace reel::display {

using gpu2d::textures::Texture;

TextureGenerator::TextureGenerator()
    : m_Activation(rt::Application::instance(), rt::Event::kActivate,
                   rt::bind(this, &TextureGenerator::onAppActivation)) {}

// Defined here because the header only forward-declares TextureConfig, and destroying the
// unique_ptr needs the complete type.
TextureGenerator::~TextureGenerator() = default;

// ---- requests ----

void TextureGenerator::fromEmbeddedAsset(Callback onTextureCallback, Texture::AssetClass assetClass,
                                         bool mipMapping, bool optimizeForRenderToTexture, double scale,
                                         const std::string& format) {
    // There is no source object yet, so data stays null and the asset class is kept instead; it is
    // not handed to the factory until the upload, possibly much later.
    auto config =
        std::make_unique<TextureConfig>(TextureConfig::kEmbedded, nullptr, std::move(onTextureCallback));
    config->m_AssetClass = std::move(assetClass);
    config->m_GenerateMipMaps = mipMapping;
    config->m_OptimizeForRenderToTexture = optimizeForRenderToTexture;
    config->m_Scale = scale;
    config->m_Format = format;
    request(std::move(config));
}

void TextureGenerator::fromBitmap(Callback onTextureCallback, std::shared_ptr<rt::Bitmap> bitmap,
                                  bool generateMipMaps, bool optimizeForRenderToTexture, double scale,
                                  const std::string& format) {
    // Only the pointer is stored: the bitmap stays alive while the request waits, and the factory
    // gets it as it is at upload time.
    auto config = std::make_unique<TextureConfig>(TextureConfig::kBitmap, std::move(bitmap),
                                                  std::move(onTextureCallback));
    config->m_GenerateMipMaps = generateMipMaps;
    config->m_OptimizeForRenderToTexture = optimizeForRenderToTexture;
    config->m_Scale = scale;
    config->m_Format = format;
    request(std::move(config));
}

void TextureGenerator::fromBitmapData(Callback onTextureCallback, std::shared_ptr<rt::BitmapData> data,
                                      bool generateMipMaps, bool optimizeForRenderToTexture, double scale,
                                      const std::string& format) {
    auto config = std::make_unique<TextureConfig>(TextureConfig::kBitmapData, std::move(data),
                                                  std::move(onTextureCallback));
    config->m_GenerateMipMaps = generateMipMaps;
    config->m_OptimizeForRenderToTexture = optimizeForRenderToTexture;
    config->m_Scale = scale;
    config->m_Format = format;
    request(std::move(config));
}

void TextureGenerator::fromAtfData(Callback onTextureCallback, std::shared_ptr<rt::ByteArray> data,
                                   double scale, bool useMipMaps) {
    // ATF requests take no format or render-to-texture option, so those fields keep their defaults
    // and the kAtf case does not read them.
    auto config =
        std::make_unique<TextureConfig>(TextureConfig::kAtf, std::move(data), std::move(onTextureCallback));
    config->m_GenerateMipMaps = useMipMaps;
    config->m_Scale = scale;
    request(std::move(config));
}

void TextureGenerator::fromColor(Callback onTextureCallback, double width, double height, uint32_t color,
                                 bool optimizeForRenderToTexture, double scale, const std::string& format) {
    // Only the color and empty kinds set and read width and height; for the others they stay NaN.
    auto config =
        std::make_unique<TextureConfig>(TextureConfig::kColor, nullptr, std::move(onTextureCallback));
    config->m_Width = width;
    config->m_Height = height;
    config->m_Color = color;
    config->m_OptimizeForRenderToTexture = optimizeForRenderToTexture;
    config->m_Scale = scale;
    config->m_Format = format;
    request(std::move(config));
}

void TextureGenerator::empty(Callback onTextureCallback, double width, double height, bool premultipliedAlpha,
                             bool optimizeForRenderToTexture, double scale, const std::string& format) {
    auto config =
        std::make_unique<TextureConfig>(TextureConfig::kEmpty, nullptr, std::move(onTextureCallback));
    config->m_Width = width;
    config->m_Height = height;
    config->m_PremultipliedAlpha = premultipliedAlpha;
    config->m_OptimizeForRenderToTexture = optimizeForRenderToTexture;
    config->m_Scale = scale;
    config->m_Format = format;
    request(std::move(config));
}

// Bypasses the slot: the callback runs before this returns, whether or not the application is
// active, and this call itself leaves a pending request untouched.
void TextureGenerator::fromTexture(const Callback& onTextureCallback,
                                   const gpu2d::textures::TexturePtr& texture,
                                   const std::optional<rt::Rectangle>& region,
                                   const std::optional<rt::Rectangle>& frame) {
    onTextureCallback(Texture::fromTexture(texture, region, frame, false));
}

// m_TextureConfig is not cleared, so hasPendingRequest() can still be true afterwards.
void TextureGenerator::dispose() {
    m_Activation.reset();
}

// ---- carrying out ----

void TextureGenerator::request(std::unique_ptr<TextureConfig> config) {
    // Replacing the slot discards an unfinished request without running its callback: with A then
    // B requested while inactive, only B is uploaded on activation. The slot is filled before the
    // flag is checked because proceedTextureUpload() takes its input from there.
    m_TextureConfig = std::move(config);
    if (NativeApplicationState::instance().isActive())
        proceedTextureUpload();
}

void TextureGenerator::onAppActivation(rt::Event&) {
    if (m_TextureConfig)
        proceedTextureUpload();
}

void TextureGenerator::proceedTextureUpload() {
    // The slot keeps ownership while the factory runs, so if the factory throws, the request is
    // still there for the next activation.
    const TextureConfig& config = *m_TextureConfig;
    gpu2d::textures::TexturePtr texture;
    switch (config.type()) {
    case TextureConfig::kEmbedded:
        texture = Texture::fromEmbeddedAsset(config.m_AssetClass, config.m_GenerateMipMaps,
                                             config.m_OptimizeForRenderToTexture, config.m_Scale,
                                             config.m_Format, false);
        break;
    case TextureConfig::kBitmap:
        // The cast gives null if the data is null or of another type, and the factory then
        // receives that null.
        texture = Texture::fromBitmap(std::dynamic_pointer_cast<rt::Bitmap>(config.data()),
                                      config.m_GenerateMipMaps, config.m_OptimizeForRenderToTexture,
                                      config.m_Scale, config.m_Format, false);
        break;
    case TextureConfig::kBitmapData:
        texture = Texture::fromBitmapData(std::dynamic_pointer_cast<rt::BitmapData>(config.data()),
                                          config.m_GenerateMipMaps, config.m_OptimizeForRenderToTexture,
                                          config.m_Scale, config.m_Format, false);
        break;
    case TextureConfig::kAtf:
        texture = Texture::fromAtfData(std::dynamic_pointer_cast<rt::ByteArray>(config.data()),
                                       config.m_Scale, config.m_GenerateMipMaps, false, nullptr, false);
        break;
    case TextureConfig::kColor:
        texture = Texture::fromColor(config.m_Width, config.m_Height, config.m_Color,
                                     config.m_OptimizeForRenderToTexture, config.m_Scale, config.m_Format);
        break;
    case TextureConfig::kEmpty:
        texture = Texture::empty(config.m_Width, config.m_Height, config.m_PremultipliedAlpha, false,
                                 config.m_OptimizeForRenderToTexture, config.m_Scale, config.m_Format, false);
        break;
    default:
        // A kind with no case is dropped without running its callback.
        m_TextureConfig.reset();
        return;
    }
    // The callback may make a new request: keep this one until it returns,
    // and clear only what is still this request.
    std::unique_ptr<TextureConfig> running = std::move(m_TextureConfig);
    try {
        running->callback()(texture);
    } catch (...) {
        // A failed request goes back only into an empty slot. If A's callback leaves a request B
        // waiting and then throws, B stays and A is dropped; if B was already carried out, A
        // returns to wait for the next activation.
        if (!m_TextureConfig)
            m_TextureConfig = std::move(running);
        throw;
    }
}

} // namespace reel::display

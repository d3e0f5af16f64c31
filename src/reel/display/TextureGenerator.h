#pragma once

#include "reel/display/IDisposable.h"
#include "reel/display/ITextureGenerator.h"
#include "rt/events/ScopedListener.h"

#include <memory>

namespace rt {
class Event;
}

namespace reel::display {

class TextureConfig;

// Creates textures only while the application is active: a request made
// while it is active is carried out (and its callback run) before the request
// returns; one made while it is inactive waits for the next "activate" of
// rt::Application. A generator holds one request; a new one replaces it.
//
// Errors of the texture factory or the callback reach whoever caused the
// upload, and the request stays pending for the next activation.
class TextureGenerator final : public ITextureGenerator, public IDisposable {
public:
    static std::shared_ptr<TextureGenerator> create() { return std::make_shared<TextureGenerator>(); }
    TextureGenerator();
    ~TextureGenerator() override;

    void fromEmbeddedAsset(Callback onTextureCallback, gpu2d::textures::Texture::AssetClass assetClass,
                           bool mipMapping = true, bool optimizeForRenderToTexture = false, double scale = 1,
                           const std::string& format = "bgra") override;
    void fromBitmap(Callback onTextureCallback, std::shared_ptr<rt::Bitmap> bitmap,
                    bool generateMipMaps = true, bool optimizeForRenderToTexture = false, double scale = 1,
                    const std::string& format = "bgra") override;
    void fromBitmapData(Callback onTextureCallback, std::shared_ptr<rt::BitmapData> data,
                        bool generateMipMaps = true, bool optimizeForRenderToTexture = false,
                        double scale = 1, const std::string& format = "bgra") override;
    void fromAtfData(Callback onTextureCallback, std::shared_ptr<rt::ByteArray> data, double scale = 1,
                     bool useMipMaps = true) override;
    void fromColor(Callback onTextureCallback, double width, double height, uint32_t color = 0xFFFFFFFF,
                   bool optimizeForRenderToTexture = false, double scale = -1,
                   const std::string& format = "bgra") override;
    void empty(Callback onTextureCallback, double width, double height, bool premultipliedAlpha = true,
               bool optimizeForRenderToTexture = false, double scale = -1,
               const std::string& format = "bgra") override;
    void fromTexture(const Callback& onTextureCallback, const gpu2d::textures::TexturePtr& texture,
                     const std::optional<rt::Rectangle>& region = std::nullopt,
                     const std::optional<rt::Rectangle>& frame = std::nullopt) override;

    // Stops listening for activation; a pending request is then never carried out.
    void dispose() override;

    bool hasPendingRequest() const { return m_TextureConfig != nullptr; }
    bool isListening() const { return m_Activation.isActive(); }

protected:
    void onAppActivation(rt::Event& event);
    void proceedTextureUpload();

private:
    void request(std::unique_ptr<TextureConfig> config);

    std::unique_ptr<TextureConfig> m_TextureConfig;
    rt::ScopedListener m_Activation;
};

} // namespace reel::display

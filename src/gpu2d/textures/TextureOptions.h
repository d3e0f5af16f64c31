#pragma once

#include <functional>
#include <memory>
#include <string>

namespace gpu2d::textures {

class ConcreteTexture;

// Creation settings for Texture::fromData.
class TextureOptions {
public:
    // Called when an asynchronous ATF upload has finished.
    using OnReady = std::function<void(const std::shared_ptr<ConcreteTexture>& texture)>;

    // Stored unchanged (the constructor does not check the scale).
    explicit TextureOptions(double scale = 1.0, bool mipMapping = false, std::string format = "bgra",
                            bool repeat = false);

    TextureOptions clone() const;

    double scale() const { return mScale; }
    // A value of 0 or below (or NaN) stores the current content scale factor.
    void setScale(double value);
    const std::string& format() const { return mFormat; }
    void setFormat(std::string value) { mFormat = std::move(value); }
    bool mipMapping() const { return mMipMapping; }
    void setMipMapping(bool value) { mMipMapping = value; }
    bool optimizeForRenderToTexture() const { return mOptimizeForRenderToTexture; }
    void setOptimizeForRenderToTexture(bool value) { mOptimizeForRenderToTexture = value; }
    bool repeat() const { return mRepeat; }
    void setRepeat(bool value) { mRepeat = value; }
    const OnReady& onReady() const { return mOnReady; }
    void setOnReady(OnReady value) { mOnReady = std::move(value); }

private:
    double mScale;
    std::string mFormat;
    bool mMipMapping;
    bool mOptimizeForRenderToTexture = false;
    OnReady mOnReady;
    bool mRepeat = false;
};

} // namespace gpu2d::textures

#pragma once

#include "gpu2d/textures/Texture.h"
#include "rt/events/EventDispatcher.h"

#include <functional>
#include <memory>
#include <string>

namespace rt {
class Bitmap;
class Event;
} // namespace rt

namespace gpu2d::events {
class Event;
}

namespace gpu2d::textures {

// A texture that owns one GPU texture object (power-of-two or rectangle).
// It keeps its size, format and flags so that after a context loss it can
// recreate the object and refill it through its restore callback.
class ConcreteTexture : public Texture {
public:
    using OnRestore = std::function<void()>;

    // A scale of 0 or below becomes 1. Uploads nothing.
    ConcreteTexture(std::shared_ptr<rt::TextureBase> base, std::string format, int32_t width, int32_t height,
                    bool mipMapping, bool premultipliedAlpha, bool optimizedForRenderTexture = false,
                    double scale = 1, bool repeat = false);
    ~ConcreteTexture() override;

    void dispose() override;

    std::shared_ptr<rt::TextureBase> base() const override { return mBase; }
    ConcreteTexture* root() const override { return const_cast<ConcreteTexture*>(this); }
    std::string format() const override { return mFormat; }
    double width() const override { return mWidth / mScale; }
    double height() const override { return mHeight / mScale; }
    double nativeWidth() const override { return mWidth; }
    double nativeHeight() const override { return mHeight; }
    double scale() const override { return mScale; }
    bool mipMapping() const override { return mMipMapping; }
    bool premultipliedAlpha() const override { return mPremultipliedAlpha; }
    bool repeat() const override { return mRepeat; }

    // The bitmap's bitmap data, as uploadBitmapData; a bitmap without data
    // throws rt::TypeError.
    void uploadBitmap(const rt::Bitmap& bitmap);
    // Pads data of another size with transparent pixels; generates the mip
    // levels of a mip-mapped power-of-two texture.
    void uploadBitmapData(const rt::BitmapData& data);
    // Power-of-two textures only (rt::Error "This texture type does not
    // support ATF data" otherwise). Asynchronous with async or onReady; the
    // texture counts as filled at once.
    void uploadAtfData(const rt::ByteArray& data, uint32_t offset = 0, bool async = false,
                       OnReady onReady = nullptr);
    // Fills the whole texture with one colour (0xRRGGBB).
    void clear(uint32_t color = 0, double alpha = 0.0);
    // Framework-internal: a new GPU object of the same kind on the current context.
    void createBase();

    bool optimizedForRenderTexture() const { return mOptimizedForRenderTexture; }
    const OnRestore& onRestore() const { return mOnRestore; }
    // Kept only while lost contexts are handled (Gpu2D::handleLostContext).
    void setOnRestore(OnRestore value);

private:
    void onContextCreated(events::Event& event);
    void unregisterRestore();

    std::shared_ptr<rt::TextureBase> mBase;
    std::string mFormat;
    int32_t mWidth = 0;
    int32_t mHeight = 0;
    bool mMipMapping = false;
    bool mPremultipliedAlpha = false;
    bool mOptimizedForRenderTexture = false;
    double mScale = 1;
    bool mRepeat = false;
    OnRestore mOnRestore;
    bool mDataUploaded = false;

    // The framework instance whose "context3DCreate" restores this texture.
    core::Gpu2D* mRestoreSource = nullptr;
    rt::ListenerId mTextureReadyListener = rt::kNoListener;
};

} // namespace gpu2d::textures

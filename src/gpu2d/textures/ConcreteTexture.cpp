#include "gpu2d/textures/ConcreteTexture.h"

#include "gpu2d/core/Gpu2D.h"
#include "gpu2d/core/RenderSupport.h"
#include "gpu2d/errors/MissingContextError.h"
#include "gpu2d/events/Event.h"
#include "gpu2d/utils/Color.h"
#include "rt/amf/ByteArray.h"
#include "rt/display/Bitmap.h"
#include "rt/gpu/Context3D.h"
#include "rt/gpu/RectangleTexture.h"
#include "rt/gpu/Texture.h"
#include "rt/image/BitmapData.h"
#include "rt/lang/Error.h"
#include "rt/lang/Num.h"

#include <algorithm>

namespace gpu2d::textures {

namespace {

// Level `level` of a mip chain: the data scaled by 2^-level, each pixel the
// average of its block of premultiplied source pixels (smoothing). Pixels
// beyond the source count as transparent.
std::shared_ptr<rt::BitmapData> makeMipLevel(const rt::BitmapData& data, int level, int levelWidth,
                                             int levelHeight) {
    auto canvas = rt::BitmapData::create(levelWidth, levelHeight, true, 0);
    const int block = 1 << level;
    const double area = double(block) * double(block);
    std::span<const uint32_t> source = data.pixels();
    std::span<uint32_t> target = canvas->pixels();
    for (int y = 0; y < levelHeight; ++y) {
        for (int x = 0; x < levelWidth; ++x) {
            double sum[4] = {0, 0, 0, 0};
            const int endY = std::min(data.height(), (y + 1) * block);
            const int endX = std::min(data.width(), (x + 1) * block);
            for (int sy = y * block; sy < endY; ++sy) {
                for (int sx = x * block; sx < endX; ++sx) {
                    const uint32_t pixel = source[static_cast<size_t>(sy) * data.width() + sx];
                    sum[0] += (pixel >> 24) & 0xff;
                    sum[1] += (pixel >> 16) & 0xff;
                    sum[2] += (pixel >> 8) & 0xff;
                    sum[3] += pixel & 0xff;
                }
            }
            uint32_t result = 0;
            for (double channel : sum)
                result = (result << 8) | static_cast<uint32_t>(rt::num::toInt32(channel / area + 0.5) & 0xff);
            target[static_cast<size_t>(y) * levelWidth + x] = result;
        }
    }
    return canvas;
}

} // namespace

ConcreteTexture::ConcreteTexture(std::shared_ptr<rt::TextureBase> base, std::string format, int32_t width,
                                 int32_t height, bool mipMapping, bool premultipliedAlpha,
                                 bool optimizedForRenderTexture, double scale, bool repeat)
    : mBase(std::move(base)), mFormat(std::move(format)), mWidth(width), mHeight(height),
      mMipMapping(mipMapping), mPremultipliedAlpha(premultipliedAlpha),
      mOptimizedForRenderTexture(optimizedForRenderTexture), mScale(scale <= 0 ? 1.0 : scale),
      mRepeat(repeat) {}

ConcreteTexture::~ConcreteTexture() {
    unregisterRestore();
    if (mTextureReadyListener != rt::kNoListener && mBase)
        mBase->removeEventListener(mTextureReadyListener);
}

void ConcreteTexture::dispose() {
    if (mBase)
        mBase->dispose();
    setOnRestore(nullptr);
    Texture::dispose();
}

// ---- uploads ----------------------------------------------------------------------

void ConcreteTexture::uploadBitmap(const rt::Bitmap& bitmap) {
    if (!bitmap.bitmapData())
        throw rt::TypeError("ConcreteTexture: the bitmap has no bitmap data");
    uploadBitmapData(*bitmap.bitmapData());
}

void ConcreteTexture::uploadBitmapData(const rt::BitmapData& data) {
    // A power-of-two texture larger than its image gets a transparent border.
    std::shared_ptr<rt::BitmapData> padded;
    const rt::BitmapData* source = &data;
    if (data.width() != mWidth || data.height() != mHeight) {
        padded = rt::BitmapData::create(mWidth, mHeight, true, 0);
        const int copyWidth = std::min(mWidth, data.width());
        const int copyHeight = std::min(mHeight, data.height());
        for (int y = 0; y < copyHeight; ++y)
            std::copy_n(data.pixels().begin() + static_cast<ptrdiff_t>(y) * data.width(), copyWidth,
                        padded->pixels().begin() + static_cast<ptrdiff_t>(y) * mWidth);
        source = padded.get();
    }

    if (auto* potTexture = dynamic_cast<rt::Texture*>(mBase.get())) {
        potTexture->uploadFromBitmapData(*source, 0);
        if (mMipMapping && source->width() > 1 && source->height() > 1) {
            int currentWidth = source->width() >> 1;
            int currentHeight = source->height() >> 1;
            int level = 1;
            // A level whose one side has reached 0 is still uploaded (as 1 pixel)
            // while the other side is not 0.
            while (currentWidth >= 1 || currentHeight >= 1) {
                auto canvas =
                    makeMipLevel(*source, level, std::max(1, currentWidth), std::max(1, currentHeight));
                potTexture->uploadFromBitmapData(*canvas, level);
                ++level;
                currentWidth >>= 1;
                currentHeight >>= 1;
            }
        }
    } else if (auto* rectangleTexture = dynamic_cast<rt::RectangleTexture*>(mBase.get())) {
        rectangleTexture->uploadFromBitmapData(*source);
    }
    mDataUploaded = true;
}

void ConcreteTexture::uploadAtfData(const rt::ByteArray& data, uint32_t offset, bool async, OnReady onReady) {
    const bool isAsync = async || onReady != nullptr;
    auto* potTexture = dynamic_cast<rt::Texture*>(mBase.get());
    if (!potTexture)
        throw rt::Error("This texture type does not support ATF data");

    if (onReady) {
        if (mTextureReadyListener != rt::kNoListener)
            mBase->removeEventListener(mTextureReadyListener);
        std::weak_ptr<rt::Object> weakSelf = weak_from_this();
        ConcreteTexture* self = this;
        mTextureReadyListener =
            mBase->addEventListener(rt::TextureBase::kTextureReady, [weakSelf, self, onReady](rt::Event&) {
                auto keepAlive = weakSelf.lock();
                if (!keepAlive)
                    return;
                if (self->mTextureReadyListener != rt::kNoListener && self->mBase)
                    self->mBase->removeEventListener(self->mTextureReadyListener);
                self->mTextureReadyListener = rt::kNoListener;
                onReady(std::static_pointer_cast<ConcreteTexture>(keepAlive));
            });
    }

    potTexture->uploadCompressedTextureFromByteArray(data, static_cast<int>(offset), isAsync);
    mDataUploaded = true;
}

void ConcreteTexture::clear(uint32_t color, double alpha) {
    std::shared_ptr<rt::Context3D> context = core::Gpu2D::currentContext();
    if (!context)
        throw errors::MissingContextError();

    if (mPremultipliedAlpha && alpha < 1.0)
        color = utils::Color::rgb(rt::num::toInt32(utils::Color::getRed(color) * alpha),
                                  rt::num::toInt32(utils::Color::getGreen(color) * alpha),
                                  rt::num::toInt32(utils::Color::getBlue(color) * alpha));

    try {
        context->setRenderToTexture(mBase, false, 0, 0);
        core::RenderSupport::clear(color, alpha);
    } catch (const rt::Error&) {
        // A compressed texture cannot be a render target (or cleared) on
        // every platform; it then stays as it is.
    }
    context->setRenderToBackBuffer();
    mDataUploaded = true;
}

// ---- restoring ----------------------------------------------------------------------

void ConcreteTexture::createBase() {
    std::shared_ptr<rt::Context3D> context = core::Gpu2D::currentContext();
    if (!context)
        throw errors::MissingContextError();
    // The old object died with the old context; it is not released here.
    if (dynamic_cast<rt::Texture*>(mBase.get()))
        mBase = context->createTexture(mWidth, mHeight, mFormat, mOptimizedForRenderTexture, 0);
    else
        mBase = context->createRectangleTexture(mWidth, mHeight, mFormat, mOptimizedForRenderTexture);
    mDataUploaded = false;
}

void ConcreteTexture::setOnRestore(OnRestore value) {
    unregisterRestore();
    core::Gpu2D* current = core::Gpu2D::current();
    if (core::Gpu2D::handleLostContext() && value && current) {
        mOnRestore = std::move(value);
        current->addEventListener(events::Event::CONTEXT3D_CREATE,
                                  rt::bind(this, &ConcreteTexture::onContextCreated));
        mRestoreSource = current;
    } else {
        mOnRestore = nullptr;
    }
}

void ConcreteTexture::unregisterRestore() {
    if (mRestoreSource && core::Gpu2D::isAlive(mRestoreSource))
        mRestoreSource->removeEventListener(events::Event::CONTEXT3D_CREATE,
                                            rt::bind(this, &ConcreteTexture::onContextCreated));
    mRestoreSource = nullptr;
}

void ConcreteTexture::onContextCreated(events::Event&) {
    createBase();
    if (mOnRestore)
        mOnRestore();
    // A restore that wrote nothing leaves transparent black, not garbage.
    if (!mDataUploaded)
        clear(0, 0.0);
}

} // namespace gpu2d::textures

#pragma once

#include "rt/lang/Object.h"

#include <memory>
#include <string>

namespace rt {
class Bitmap;
class BitmapData;
class Loader;
} // namespace rt

namespace reel::executor::load {

// A decoded image and the loader that holds it, until unload.
class LoadedImage final : public rt::Object {
public:
    static std::shared_ptr<LoadedImage> create(std::shared_ptr<rt::Loader> loader);
    explicit LoadedImage(std::shared_ptr<rt::Loader> loader);
    ~LoadedImage() override;

    // The loader's content as a bitmap; null when it is none or after unload.
    std::shared_ptr<rt::Bitmap> bitmap() const;
    // The bitmap's pixels. Throws rt::TypeError when there is no bitmap.
    std::shared_ptr<rt::BitmapData> bitmapData() const;
    // Stops a load still pending, then empties the loader.
    void unload();

    std::string toString() const override { return "[object LoadedImage]"; }

private:
    std::shared_ptr<rt::Loader> m_Loader;
};

} // namespace reel::executor::load

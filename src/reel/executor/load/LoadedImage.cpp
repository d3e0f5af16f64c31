/*
 * Keeps a loader alive and asks it for its content on each request, holding no bitmap of its own
 * that could outlast an unload.
 */
#include "reel/executor/load/LoadedImage.h"

#include "rt/display/Bitmap.h"
#include "rt/display/Loader.h"
#include "rt/lang/Error.h"

namespace reel::executor::load {

std::shared_ptr<LoadedImage> LoadedImage::create(std::shared_ptr<rt::Loader> loader) {
    return std::make_shared<LoadedImage>(std::move(loader));
}

LoadedImage::LoadedImage(std::shared_ptr<rt::Loader> loader) : m_Loader(std::move(loader)) {}

LoadedImage::~LoadedImage() = default;

std::shared_ptr<rt::Bitmap> LoadedImage::bitmap() const {
    // The cast also gives null for content that is not a bitmap.
    return std::dynamic_pointer_cast<rt::Bitmap>(m_Loader->content());
}

std::shared_ptr<rt::BitmapData> LoadedImage::bitmapData() const {
    auto image = bitmap();
    if (!image)
        throw rt::TypeError("Error #1009: Cannot access a property or method of a null object reference.",
                            1009);
    return image->bitmapData();
}

void LoadedImage::unload() {
    // A throw from close must not keep the unload below from running.
    try {
        m_Loader->close();
    } catch (const std::exception&) {
        // Nothing was loading; emptying the loader is all that is left.
    }
    m_Loader->unload();
}

} // namespace reel::executor::load

/*
 * Reports a finished load as the loader wrapped in a LoadedImage, in place of its bare content.
 */
#include "reel/executor/load/ImageLoader.h"

#include "reel/executor/load/LoadedImage.h"

namespace reel::executor::load {

void ImageLoader::handleSuccess(const Executor::Callback& onSuccess,
                                const std::shared_ptr<rt::Loader>& loader) {
    onSuccess(rt::Value(LoadedImage::create(loader)));
}

} // namespace reel::executor::load

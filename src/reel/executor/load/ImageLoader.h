#pragma once

#include "reel/executor/load/BaseLoader.h"

#include <memory>

namespace reel::executor::load {

// Loads images: the future succeeds with a LoadedImage.
class ImageLoader final : public BaseLoader {
public:
    static std::shared_ptr<ImageLoader> create() { return std::make_shared<ImageLoader>(); }

protected:
    void handleSuccess(const Executor::Callback& onSuccess,
                       const std::shared_ptr<rt::Loader>& loader) override;
};

} // namespace reel::executor::load

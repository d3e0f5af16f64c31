#pragma once

#include "reel/executor/Executor.h"

#include <functional>
#include <memory>

namespace rt {
class ByteArray;
class Loader;
struct LoaderContext;
} // namespace rt

namespace reel::executor::load {

// Loads content through the runtime's loader as a task of an executor, so the
// caller gets a future and the executor bounds how many loads run at once.
// Without an executor each load gets one of its own. The future succeeds with
// the loaded content (see handleSuccess) or fails with the "ioError" event.
class BaseLoader : public std::enable_shared_from_this<BaseLoader> {
public:
    // Starts the load on a fresh loader with the load settings.
    using LoadStep = std::function<void(rt::Loader& loader, const rt::LoaderContext& context)>;
    // Makes the bytes of an embedded asset.
    using AssetFactory = std::function<std::shared_ptr<rt::ByteArray>()>;

    static std::shared_ptr<BaseLoader> create();
    BaseLoader();
    virtual ~BaseLoader();

    std::shared_ptr<Future> loadFromBytes(std::shared_ptr<rt::ByteArray> bytes,
                                          std::shared_ptr<Executor> exec = nullptr);
    std::shared_ptr<Future> loadFromClass(AssetFactory makeAsset, std::shared_ptr<Executor> exec = nullptr);

protected:
    // Reports ready content: here the loader's content.
    virtual void handleSuccess(const Executor::Callback& onSuccess,
                               const std::shared_ptr<rt::Loader>& loader);
    std::shared_ptr<Future> submitLoader(std::shared_ptr<Executor> exec, LoadStep loadExecer);
};

} // namespace reel::executor::load

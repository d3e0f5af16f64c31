/*
 * Runs a loader operation as an executor task and turns its init or ioError event into the
 * future's outcome. Both public loads wrap their source in a LoadStep for submitLoader, which
 * creates the loader, attaches both listeners and only then runs the step. The listeners share one
 * PendingLoad, and on success the loader goes through the virtual handleSuccess, where a subclass
 * chooses the value to report.
 */
#include "reel/executor/load/BaseLoader.h"

#include "rt/amf/ByteArray.h"
#include "rt/display/Loader.h"
#include "rt/display/LoaderInfo.h"
#include "rt/events/Event.h"

namespace reel::executor::load {

namespace {

// A load in flight holds its loader through the loader's own listeners; the
// first outcome removes them, which ends that cycle.
struct PendingLoad {
    std::shared_ptr<rt::Loader> loader;
    // Filled in late: the listener captures this struct before its own id exists.
    rt::ListenerId initId = rt::kNoListener;
    rt::ListenerId ioErrorId = rt::kNoListener;

    std::shared_ptr<rt::Loader> finish() {
        // Leaves the member empty, so this may run only once per load. The local keeps the loader
        // alive while its listeners are removed.
        std::shared_ptr<rt::Loader> finished = std::move(loader);
        finished->contentLoaderInfo()->removeEventListener(initId);
        finished->contentLoaderInfo()->removeEventListener(ioErrorId);
        return finished;
    }
};

} // namespace

std::shared_ptr<BaseLoader> BaseLoader::create() {
    return std::make_shared<BaseLoader>();
}

BaseLoader::BaseLoader() = default;

BaseLoader::~BaseLoader() = default;

std::shared_ptr<Future> BaseLoader::loadFromBytes(std::shared_ptr<rt::ByteArray> bytes,
                                                  std::shared_ptr<Executor> exec) {
    return submitLoader(std::move(exec),
                        [bytes = std::move(bytes)](rt::Loader& loader, const rt::LoaderContext& context) {
                            loader.loadBytes(*bytes, context);
                        });
}

std::shared_ptr<Future> BaseLoader::loadFromClass(AssetFactory makeAsset, std::shared_ptr<Executor> exec) {
    return submitLoader(std::move(exec), [makeAsset = std::move(makeAsset)](
                                             rt::Loader& loader, const rt::LoaderContext& context) {
        // The factory runs when the executor starts the task, so a waiting load has not made its
        // bytes yet.
        loader.loadBytes(*makeAsset(), context);
    });
}

void BaseLoader::handleSuccess(const Executor::Callback& onSuccess,
                               const std::shared_ptr<rt::Loader>& loader) {
    onSuccess(rt::Value(loader->content()));
}

std::shared_ptr<Future> BaseLoader::submitLoader(std::shared_ptr<Executor> exec, LoadStep loadExecer) {
    if (!exec)
        exec = Executor::create();
    // Loaded bytes are data: they never get to run code.
    const rt::LoaderContext context{false};
    // The task holds this object, so the caller may drop it after submitting.
    auto self = shared_from_this();
    return exec->submit([self, context, loadExecer = std::move(loadExecer)](
                            const Executor::Callback& onSuccess, const Executor::Callback& onFailure) {
        auto pending = std::make_shared<PendingLoad>();
        pending->loader = rt::Loader::create();
        const std::shared_ptr<rt::LoaderInfo>& info = pending->loader->contentLoaderInfo();
        pending->initId = info->addEventListener(rt::Event::kInit, [self, pending, onSuccess](rt::Event&) {
            // Removing the listeners releases this lambda's captures: keep them.
            auto owner = self;
            auto succeed = onSuccess;
            auto keep = pending;
            owner->handleSuccess(succeed, keep->finish());
        });
        pending->ioErrorId =
            info->addEventListener(rt::Event::kIoError, [pending, onFailure](rt::Event& event) {
                auto fail = onFailure;
                auto keep = pending;
                keep->finish();
                fail(rt::Value(event.clone()));
            });
        // Started last, so an event raised during the call still finds its listener.
        loadExecer(*pending->loader, context);
    });
}

} // namespace reel::executor::load

/*
 * Lets a test decide when and how each file load of the model cache ends. The fixture's
 * constructor gives ModelManager a ScriptedModelLoaders, which stores the callbacks of every load
 * in place of reading a file. The test then picks a request by its index and finishes it with
 * deliverArt or fail, or calls the stored callbacks itself. SetUp starts the GPU context before
 * the manager, and the destructor resets the manager and restores the earlier model services.
 */
#pragma once

// The model cache on a recording GPU context, with its file loads scripted:
// each load is recorded, and a test delivers art or a failure when it wants.

#include "engine/objects/Model.h"
#include "engine/objects/ModelServices.h"
#include "engine/objects/vo/ModelSourceVO.h"
#include "gpu2d/Gpu2DFixture.h"
#include "managers/assets/ModelManager.h"
#include "managers/assets/ModelManagerLoaders.h"
#include "managers/assets/ModelManagerServices.h"
#include "rt/display/MovieClip.h"
#include "rt/events/Event.h"
#include "rt/lang/Object.h"

#include <memory>
#include <string>
#include <vector>

namespace vex::test {

class ScriptedModelLoaders final : public managers::ModelManagerLoaders {
public:
    // The clip is set only by loadClip and is null for the other two loads, so deliverArt works
    // for clip requests only.
    struct Request {
        std::string urlStr;
        OnComplete onComplete;
        OnError onError;
        std::shared_ptr<rt::MovieClip> clip;
    };

    int32_t loadAtf(const std::string& urlStr, OnComplete onComplete, OnError onError) override {
        requests.push_back({urlStr, std::move(onComplete), std::move(onError), nullptr});
        // The key is the list's length after the push, so key 1 belongs to requests[0]. Reel loads
        // count in the same list, so no two loads share a key.
        return static_cast<int32_t>(requests.size());
    }
    // Only noted: the request stays in the list and its callbacks can still be called, which lets
    // a test deliver after a cancel.
    void unloadAtf(int32_t cancelKey) override { unloadedKeys.push_back(cancelKey); }
    int32_t loadReel(const std::string& urlStr, OnComplete onComplete, OnError onError) override {
        requests.push_back({urlStr, std::move(onComplete), std::move(onError), nullptr});
        return static_cast<int32_t>(requests.size());
    }
    std::shared_ptr<reel::display::Library> getLibrary(int32_t) override { return nullptr; }
    void unloadReel(int32_t assetId) override { unloadedKeys.push_back(assetId); }
    void uncreate(const std::shared_ptr<reel::display::Movie>&) override {}
    std::shared_ptr<rt::MovieClip> loadClip(const std::string& urlStr, OnComplete onComplete,
                                            OnError onError) override {
        auto clip = rt::MovieClip::create();
        requests.push_back({urlStr, std::move(onComplete), std::move(onError), clip});
        // The caller gets an empty placeholder at once; deliverArt fills this same clip later.
        return clip;
    }
    void unloadClip(const std::shared_ptr<rt::MovieClip>& clip) override { unloadedClips.push_back(clip); }

    // As the movie-clip cache delivers: the art becomes the placeholder's child.
    void deliverArt(std::size_t request, const std::shared_ptr<rt::DisplayObject>& art) {
        Request& each = requests.at(request);
        // The child is added before the callback, so the receiver already finds the art inside the
        // placeholder. An index beyond the list throws from at().
        each.clip->addChild(art);
        each.onComplete(art);
    }
    void fail(std::size_t request) {
        // Works for every kind of load, since each request carries an error callback.
        rt::Event event("ioError");
        requests.at(request).onError(event);
    }

    // Entries are never removed, so an index stays valid after its load has finished.
    std::vector<Request> requests;
    std::vector<int32_t> unloadedKeys;
    std::vector<std::shared_ptr<rt::MovieClip>> unloadedClips;
};

class ModelManagerFixture : public gpu2d::test::Gpu2DFixture {
protected:
    // The models reach this cache as in the game.
    ModelManagerFixture()
        : previousModelServices(
              engine::ModelServices::install(std::make_shared<managers::ModelManagerServices>())) {
        // The reset comes first so that the scripted loaders are set on a clean manager, before
        // init runs in SetUp.
        managers::ModelManager::reset();
        managers::ModelManager::setLoaders(loaders);
    }
    ~ModelManagerFixture() override {
        managers::ModelManager::reset();
        engine::ModelServices::install(previousModelServices);
    }

    void SetUp() override {
        startGpu2D();
        managers::ModelManager::init();
    }

    static rt::Value options(std::initializer_list<std::pair<std::string, rt::Value>> entries) {
        auto object = rt::Object::create();
        for (const auto& [key, value] : entries)
            object->set(key, value);
        return rt::Value(object);
    }

    static double scaleOf(const engine::Model& model, const char* axis) {
        return model.serializeScaleParams().get(axis).toNumber();
    }

    static std::shared_ptr<managers::vo::ModelSourceVO> sourceOf(const std::string& path) {
        const auto& sources = managers::ModelManager::sourceArray();
        auto found = sources.find(path);
        // A path the cache does not know gives null, so a test can check that a source is absent.
        return found == sources.end() ? nullptr : found->second;
    }

    std::shared_ptr<engine::ModelServices> previousModelServices;
    std::shared_ptr<ScriptedModelLoaders> loaders = std::make_shared<ScriptedModelLoaders>();
};

} // namespace vex::test

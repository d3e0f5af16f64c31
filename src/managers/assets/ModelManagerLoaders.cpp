/*
 * Passes load and unload requests on to three static asset caches and wraps plain callbacks in the
 * LoadArgumentsVO form those caches take. A load returns the handle (cancel key, asset id or
 * placeholder clip) that the matching unload needs, so the caller has to keep it. The class holds
 * no fields of its own; what is loaded is known to the caches alone.
 */
#include "managers/assets/ModelManagerLoaders.h"

#include "engine/objects/vo/LoadArgumentsVO.h"
#include "managers/assets/AssetManager.h"
#include "managers/assets/MovieClipAssetManager.h"
#include "managers/assets/ReelAssetManager.h"
#include "reel/display/Library.h"
#include "reel/display/Movie.h"
#include "rt/amf/ByteArray.h"
#include "rt/display/MovieClip.h"
#include "rt/events/Event.h"

namespace managers {

namespace {

// The running game's caches.
class ModelManagerAssetCaches final : public ModelManagerLoaders {
public:
    int32_t loadAtf(const std::string& urlStr, OnComplete onComplete, OnError onError) override {
        // ATF bytes come through the first callback of the arguments, already typed as a byte
        // array, so assetArguments is not used here.
        auto args = loader::LoadArgumentsVO::create(
            [onComplete](const rt::ByteArrayPtr& bytes, const std::vector<rt::Value>&) { onComplete(bytes); },
            [onError](rt::Event& event) { onError(event); });
        return AssetManager::loadAsset(urlStr, args);
    }

    void unloadAtf(int32_t cancelKey) override { AssetManager::unload(cancelKey); }

    int32_t loadReel(const std::string& urlStr, OnComplete onComplete, OnError onError) override {
        return ReelAssetManager::load(urlStr, assetArguments(std::move(onComplete), std::move(onError)));
    }

    std::shared_ptr<reel::display::Library> getLibrary(int32_t assetId) override {
        return ReelAssetManager::getLibrary(assetId);
    }

    void unloadReel(int32_t assetId) override { ReelAssetManager::unload(assetId); }

    void uncreate(const std::shared_ptr<reel::display::Movie>& movie) override {
        ReelAssetManager::uncreate(movie);
    }

    std::shared_ptr<rt::MovieClip> loadClip(const std::string& urlStr, OnComplete onComplete,
                                            OnError onError) override {
        return MovieClipAssetManager::load(urlStr, assetArguments(std::move(onComplete), std::move(onError)));
    }

    void unloadClip(const std::shared_ptr<rt::MovieClip>& clip) override {
        MovieClipAssetManager::unload(clip);
    }

private:
    // Shared by loadReel and loadClip. The first callback stays empty because their result is an
    // object, which arrives through m_OnAssetComplete; the extra values passed with it are
    // dropped.
    static std::shared_ptr<loader::LoadArgumentsVO> assetArguments(OnComplete onComplete, OnError onError) {
        auto args = loader::LoadArgumentsVO::create({}, [onError](rt::Event& event) { onError(event); });
        args->m_OnAssetComplete = [onComplete](const rt::ObjectPtr& asset, const std::vector<rt::Value>&) {
            onComplete(asset);
        };
        return args;
    }
};

} // namespace

ModelManagerLoaders::~ModelManagerLoaders() = default;

std::shared_ptr<ModelManagerLoaders> ModelManagerLoaders::createDefault() {
    // Each call makes a new object, but with no fields in it all of them work on the same caches.
    return std::make_shared<ModelManagerAssetCaches>();
}

} // namespace managers

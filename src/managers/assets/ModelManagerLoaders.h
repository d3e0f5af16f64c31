#pragma once

#include "rt/Forward.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace rt {
class Event;
class MovieClip;
} // namespace rt

namespace reel::display {
class Library;
class Movie;
} // namespace reel::display

namespace managers {

// The three roads by which the model cache gets a source's file: the asset
// loader for ATF bytes, the animation-library cache for archives and the
// movie-clip cache for everything else. The default form calls those
// caches; tests install a scripted one.
//
// Completions and errors arrive later, from the caches' own delivery, never
// inside the call that starts the load.
class ModelManagerLoaders {
public:
    // The delivered asset: the ATF bytes, the built library or the decoded art.
    using OnComplete = std::function<void(const rt::ObjectPtr& asset)>;
    using OnError = std::function<void(rt::Event& event)>;

    virtual ~ModelManagerLoaders();

    // The asset loader's cancel key.
    virtual int32_t loadAtf(const std::string& urlStr, OnComplete onComplete, OnError onError) = 0;
    virtual void unloadAtf(int32_t cancelKey) = 0;

    // The animation-library cache's asset id.
    virtual int32_t loadReel(const std::string& urlStr, OnComplete onComplete, OnError onError) = 0;
    // Null while the library is not built or the id is not live.
    virtual std::shared_ptr<reel::display::Library> getLibrary(int32_t assetId) = 0;
    virtual void unloadReel(int32_t assetId) = 0;
    // Gives back a movie made from one of the cache's libraries.
    virtual void uncreate(const std::shared_ptr<reel::display::Movie>& movie) = 0;

    // The movie-clip cache's placeholder, whose first child becomes the art.
    virtual std::shared_ptr<rt::MovieClip> loadClip(const std::string& urlStr, OnComplete onComplete,
                                                    OnError onError) = 0;
    virtual void unloadClip(const std::shared_ptr<rt::MovieClip>& clip) = 0;

    // The asset caches of the running game.
    static std::shared_ptr<ModelManagerLoaders> createDefault();
};

} // namespace managers

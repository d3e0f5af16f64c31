#pragma once

// The display models, loaders, creature clips and creatures on a recording
// GPU context: animation libraries come from the real caches over a fake
// content delivery network (compiled fixtures or the bundled creature
// library), still art and ATF bytes from a script that delivers when a
// test says so.

#include "engine/iso/Iso.h"
#include "engine/objects/GameObj.h"
#include "engine/objects/MobyClip.h"
#include "engine/objects/Model.h"
#include "engine/objects/ModelServices.h"
#include "managers/AssetCacheFixture.h"
#include "managers/assets/ModelManager.h"
#include "managers/assets/ModelManagerLoaders.h"
#include "managers/assets/ModelManagerServices.h"
#include "reel/display/Movie.h"
#include "rt/amf/ByteArray.h"
#include "rt/display/MovieClip.h"
#include "rt/events/Event.h"
#include "rt/lang/Object.h"

#include <fstream>
#include <initializer_list>
#include <iterator>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace vex::test {

class CreatureArtLoaders final : public managers::ModelManagerLoaders {
public:
    struct Request {
        std::string urlStr;
        OnComplete onComplete;
        OnError onError;
        std::shared_ptr<rt::MovieClip> clip;
    };

    int32_t loadAtf(const std::string& urlStr, OnComplete onComplete, OnError onError) override {
        requests.push_back({urlStr, std::move(onComplete), std::move(onError), nullptr});
        return static_cast<int32_t>(requests.size());
    }
    void unloadAtf(int32_t) override {}
    int32_t loadReel(const std::string& urlStr, OnComplete onComplete, OnError onError) override {
        return real->loadReel(urlStr, std::move(onComplete), std::move(onError));
    }
    std::shared_ptr<reel::display::Library> getLibrary(int32_t assetId) override {
        return real->getLibrary(assetId);
    }
    void unloadReel(int32_t assetId) override { real->unloadReel(assetId); }
    void uncreate(const std::shared_ptr<reel::display::Movie>& movie) override { real->uncreate(movie); }
    std::shared_ptr<rt::MovieClip> loadClip(const std::string& urlStr, OnComplete onComplete,
                                            OnError onError) override {
        auto clip = rt::MovieClip::create();
        requests.push_back({urlStr, std::move(onComplete), std::move(onError), clip});
        return clip;
    }
    void unloadClip(const std::shared_ptr<rt::MovieClip>&) override {}

    // As the movie-clip cache delivers: the art becomes the placeholder's child.
    void deliverArt(std::size_t request, const std::shared_ptr<rt::DisplayObject>& art) {
        Request& each = requests.at(request);
        each.clip->addChild(art);
        each.onComplete(art);
    }
    void deliverBytes(std::size_t request, const std::string& bytes) {
        requests.at(request).onComplete(rt::ByteArray::create(std::vector<uint8_t>(bytes.begin(), bytes.end())));
    }
    void fail(std::size_t request) {
        rt::Event event("ioError");
        requests.at(request).onError(event);
    }

    std::shared_ptr<managers::ModelManagerLoaders> real = createDefault();
    std::vector<Request> requests;
};

class CreatureArtFixture : public AssetCacheFixture {
protected:
    void SetUp() override {
        AssetCacheFixture::SetUp();
        startGpu2D();
        engine::Iso::reset();
        engine::GameObj::reset();
        engine::MobyClip::reset();
        // The models reach this cache as in the game.
        previousModelServices =
            engine::ModelServices::install(std::make_shared<managers::ModelManagerServices>());
        managers::ModelManager::reset();
        managers::ModelManager::setLoaders(loaders);
        managers::ModelManager::init();
    }
    void TearDown() override {
        engine::MobyClip::reset();
        managers::ModelManager::reset();
        engine::ModelServices::install(std::move(previousModelServices));
        engine::Iso::reset();
        AssetCacheFixture::TearDown();
    }

    // One frame of the game as far as art goes: the asset caches, then the
    // model cache's queues.
    void artFrame() {
        frame();
        managers::ModelManager::handleCallbacks(34);
    }
    template <typename Predicate> bool artFramesUntil(Predicate done, int limit = 60) {
        for (int count = 0; count < limit && !done(); ++count)
            artFrame();
        return done();
    }
    // A loaded model of an animation library served from a compiled fixture.
    std::shared_ptr<engine::Model> reelModel(const std::string& path, std::string_view fixture,
                                             const std::string& movie, const rt::Value& params = rt::Value::null()) {
        serve(path, reelArchive(fixture));
        auto model = managers::ModelManager::getModel(path, movie, params);
        EXPECT_TRUE(artFramesUntil([&model] { return model->getIsLoaded(); })) << path << " " << movie;
        return model;
    }
    // A still model of vector art whose queued load has run.
    std::shared_ptr<engine::Model> stillModel(const std::string& path, const std::shared_ptr<rt::DisplayObject>& art,
                                              const rt::Value& params = rt::Value::null()) {
        const std::size_t before = loaders->requests.size();
        auto model = managers::ModelManager::getModel(path, "", params);
        if (loaders->requests.size() > before)
            loaders->deliverArt(before, art);
        managers::ModelManager::handleCallbacks(0);
        return model;
    }
    // Plays the unwrapped movie one frame at a time.
    static void advanceFrames(const std::shared_ptr<reel::display::Movie>& movie, int frames) {
        for (int count = 0; count < frames; ++count)
            movie->advanceTime(1.0 / 30.0);
    }
    static std::string testFile(const std::string& relative) {
        std::ifstream input(testDataFolder() / relative, std::ios::binary);
        EXPECT_TRUE(input.good()) << "no test file " << relative;
        return {std::istreambuf_iterator<char>(input), std::istreambuf_iterator<char>()};
    }
    static rt::Value options(std::initializer_list<std::pair<std::string, rt::Value>> entries) {
        auto object = rt::Object::create();
        for (const auto& [key, value] : entries)
            object->set(key, value);
        return rt::Value(object);
    }

    std::shared_ptr<engine::ModelServices> previousModelServices;
    std::shared_ptr<CreatureArtLoaders> loaders = std::make_shared<CreatureArtLoaders>();
};

} // namespace vex::test

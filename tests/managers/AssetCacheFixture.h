#pragma once

// The asset caches' tests: a framework instance on a recording GPU context
// (animation libraries upload atlases), a manual clock, a fake content
// delivery network that every fetch reaches (the package folder is empty),
// captured log lines, and every asset manager reset around each test.

#include "engine/app/Globals.h"
#include "gpu2d/Gpu2DFixture.h"
#include "managers/assets/AssetManager.h"
#include "managers/assets/MovieClipAssetManager.h"
#include "managers/assets/ReelAssetManager.h"
#include "rt/amf/ByteArray.h"
#include "rt/app/Config.h"
#include "rt/app/Log.h"
#include "rt/display/Loader.h"
#include "rt/net/FakeHttpTransport.h"
#include "support/TempDir.h"
#include "support/TestData.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

namespace vex::test {

class AssetCacheFixture : public gpu2d::test::Gpu2DFixture {
protected:
    static constexpr const char* kCdn = "http://cdn.test/";

    void SetUp() override {
        rt::Config& config = rt::Config::instance();
        config.reset();
        config.set("storageDir", storage.path().string());
        config.set("contentDir", content.path().string());
        config.set("cdnUrl", kCdn);
        rt::Log::reset();
        rt::Log::setConsoleOutput(false);
        rt::Log::setSink([this](rt::LogLevel, std::string_view channel, std::string_view message) {
            logLines.push_back(std::string(channel) + ": " + std::string(message));
        });
        fake = rt::FakeHttpTransport::install();
        game::Globals::reset();
        game::Globals::loadSettings();
        resetAssetManagers();
    }

    void TearDown() override {
        resetAssetManagers();
        rt::setHttpTransport(nullptr);
        game::Globals::reset();
        rt::Log::reset();
        rt::Config::instance().reset();
    }

    static void resetAssetManagers() {
        managers::AssetManager::reset();
        managers::ReelAssetManager::reset();
        managers::MovieClipAssetManager::reset();
        rt::Loader::setClipDecoder(nullptr);
    }

    // The download URL of a relative path.
    static std::string cdnUrl(std::string_view path) {
        return std::string(kCdn) + "assets/" + std::string(path);
    }
    void serve(std::string_view path, std::string body, int delayFrames = 0) {
        fake->reply(cdnUrl(path), rt::FakeHttpReply::ok(std::move(body)).delayed(delayFrames));
    }
    int requestsFor(std::string_view path) const {
        int count = 0;
        for (const rt::HttpRequest& request : fake->requests())
            count += request.url == cdnUrl(path) ? 1 : 0;
        return count;
    }

    // One frame of the game: the platform's events, then the asset loader's
    // update with the caches' steps.
    void frame() {
        runFrame(34);
        managers::AssetManager::update(34, managers::AssetManager::kUpdateFlagNone);
    }
    // Frames until `done` holds, at most `limit`; false when it never did.
    template <typename Predicate> bool framesUntil(Predicate done, int limit = 60) {
        for (int count = 0; count < limit && !done(); ++count)
            frame();
        return done();
    }

    // The bytes of the archive compiled from tests/data/reel/<name>.
    static std::string reelArchive(std::string_view name) {
        std::ifstream input(reelFixture(name), std::ios::binary);
        EXPECT_TRUE(input.good()) << "no fixture " << name;
        return {std::istreambuf_iterator<char>(input), std::istreambuf_iterator<char>()};
    }

    static rt::ByteArrayPtr reelBytes(std::string_view name) {
        const std::string archive = reelArchive(name);
        return rt::ByteArray::create(std::vector<uint8_t>(archive.begin(), archive.end()));
    }

    int countLog(std::string_view part) const {
        int count = 0;
        for (const std::string& line : logLines)
            count += line.find(part) != std::string::npos ? 1 : 0;
        return count;
    }

    TempDir storage;
    TempDir content;
    std::shared_ptr<rt::FakeHttpTransport> fake;
    std::vector<std::string> logLines;
};

} // namespace vex::test

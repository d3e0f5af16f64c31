/*
 * Carries out one library load, driven by events. load() starts the zip reader; onFileLoaded sorts
 * the entries as they come, and onZipLoadingComplete decodes the description and starts the
 * atlases of the texture group that suits the scale. Each atlas ends in textureStep, which
 * registers its image creators and counts down m_PngCount; the last one shuts down m_PngLoaders,
 * whose terminated signal leads to onPngLoadingComplete, where the movies are checked and the
 * future succeeds. Errors thrown by the handlers fail the future. Callbacks hold the Loader
 * weakly, so the in-flight set keeps it alive meanwhile.
 */
#include "reel/display/Loader.h"

#include "formats/json/JSON.h"
#include "formats/zip/Zip.h"
#include "formats/zip/ZipFile.h"
#include "gpu2d/core/Gpu2D.h"
#include "gpu2d/textures/SubTexture.h"
#include "gpu2d/textures/Texture.h"
#include "reel/display/CreatorFactory.h"
#include "reel/display/ImageCreator.h"
#include "reel/display/LibraryImpl.h"
#include "reel/display/LibraryLoader.h"
#include "reel/display/MovieCreator.h"
#include "reel/display/NativeApplicationState.h"
#include "reel/display/TextureGenerator.h"
#include "reel/executor/Executor.h"
#include "reel/executor/FutureTask.h"
#include "reel/executor/TaskError.h"
#include "reel/executor/load/ImageLoader.h"
#include "reel/executor/load/LoadedImage.h"
#include "reel/mold/AMF.h"
#include "reel/mold/AtlasMold.h"
#include "reel/mold/AtlasTextureMold.h"
#include "reel/mold/LibraryMold.h"
#include "reel/mold/MovieMold.h"
#include "reel/mold/TextureGroupMold.h"
#include "rt/amf/ByteArray.h"
#include "rt/app/Application.h"
#include "rt/app/Log.h"
#include "rt/events/Event.h"
#include "rt/image/BitmapData.h"
#include "rt/lang/Error.h"
#include "rt/lang/Num.h"
#include "rt/net/URLRequest.h"
#include "signals/Connection.h"
#include "signals/Signal.h"
#include "signals/SignalView.h"

#include <cmath>
#include <exception>
#include <memory>
#include <mutex>
#include <unordered_set>
#include <utility>

namespace reel::display {

using executor::FutureTask;

namespace {

constexpr const char* kLoaderLogChannel = "reel";

bool loaderNameEndsWith(const std::string& name, std::string_view suffix) {
    return name.size() >= suffix.size() &&
           name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0;
}

std::string loaderText(const rt::ByteArray& bytes) {
    return rt::ByteArray::textFromUtf8(bytes.data(), bytes.length());
}

rt::Value loaderEntryPayload(const std::string& name, const std::shared_ptr<rt::ByteArray>& bytes) {
    auto payload = rt::Object::create();
    payload->set("name", name);
    payload->set("bytes", rt::Value(bytes));
    return rt::Value(payload);
}

} // namespace

Loader::Loader(ToLoad toLoad, std::shared_ptr<LibraryLoader> libLoader, std::string name)
    : m_Name(std::move(name)), m_ToLoad(std::move(toLoad)), m_LibLoader(std::move(libLoader)),
      m_PngLoaders(executor::Executor::create(1)) {
    // The activity tracker must exist before the first texture generator.
    NativeApplicationState::instance();
    mold::AMF::registerClassAliases();
    // The scale is fixed here for the whole load. A setting of 0 or less, or NaN, fails the test
    // and the context's own factor is used.
    const double requested = m_LibLoader->scaleFactor();
    m_ScaleFactor = requested > 0 ? requested : gpu2d::core::Gpu2D::currentContentScaleFactor();
}

Loader::~Loader() = default;

namespace {

// The loads in flight, each kept alive here while it waits for events and let
// go once complete. Never destroyed: a load may still be in flight when the
// process ends, and it is then still held, not a cycle of its own.
std::mutex& loaderInFlightMutex() {
    static auto* mutex = new std::mutex();
    return *mutex;
}
std::unordered_set<std::shared_ptr<Loader>>& loaderInFlight() {
    static auto* loads = new std::unordered_set<std::shared_ptr<Loader>>();
    return *loads;
}

} // namespace

// ---- start ----

void Loader::load(const std::shared_ptr<FutureTask>& future) {
    m_Future = future;
    {
        const std::lock_guard lock(loaderInFlightMutex());
        loaderInFlight().insert(shared_from_this());
    }
    std::weak_ptr<Loader> weak = weak_from_this();
    future->completed()->connect([weak] {
        if (auto self = weak.lock())
            self->releaseWhenComplete();
    });

    m_Zip = formats::zip::Zip::create("utf-8");
    // The handlers report a bad archive by throwing; monitoredCallback turns that into a failure
    // of the future.
    auto listen = [&](const char* type, void (Loader::*handler)(rt::Event&)) {
        m_Zip->addEventListener(type, future->monitoredCallback([weak, handler](rt::Event& event) {
            if (auto self = weak.lock())
                ((*self).*handler)(event);
        }));
    };
    listen(rt::Event::kComplete, &Loader::onZipLoadingComplete);
    std::weak_ptr<FutureTask> weakFuture = future;
    // Here the event itself is the failure, so it needs no handler. It is cloned because the
    // failure value outlives the dispatch.
    auto failDirectly = [weakFuture](rt::Event& event) {
        if (auto task = weakFuture.lock())
            task->fail(rt::Value(event.clone()));
    };
    m_Zip->addEventListener(rt::Event::kIoError, failDirectly);
    m_Zip->addEventListener("parseError", failDirectly);
    listen("fileLoaded", &Loader::onFileLoaded);
    listen(rt::Event::kProgress, &Loader::onProgress);

    // The reader may be dropped while it dispatches; hold it for the call.
    std::shared_ptr<formats::zip::Zip> zip = m_Zip;
    if (const auto* url = std::get_if<std::string>(&m_ToLoad))
        zip->load(rt::URLRequest(*url));
    else
        zip->loadBytes(*std::get<std::shared_ptr<rt::ByteArray>>(m_ToLoad));
}

void Loader::releaseWhenComplete() {
    // Completion may come from deep inside the reader or a texture callback:
    // let go of the reader and of this load on a later frame.
    std::shared_ptr<Loader> self = shared_from_this();
    {
        const std::lock_guard lock(loaderInFlightMutex());
        // The set may hold the last strong reference, so self is taken before the entry goes;
        // otherwise this object could be destroyed in the middle of its own method.
        loaderInFlight().erase(self);
    }
    // The empty lambda exists for its captures, which are freed when the callback is dropped.
    // m_Zip is already null if releaseReader has run.
    rt::Application::instance().callLater(0, [self = std::move(self), zip = std::move(m_Zip)] {});
}

// ---- entries ----

void Loader::onProgress(rt::Event& event) {
    m_LibLoader->urlLoadProgressedSignal().emit(rt::Value(event.clone()));
}

void Loader::onFileLoaded(rt::Event&) {
    // Entries are taken off the reader as they arrive, so it holds none.
    formats::zip::ZipFilePtr file = m_Zip->removeFileAt(m_Zip->getFileCount() - 1);
    if (!file)
        return;
    const std::string name = file->filename();
    std::shared_ptr<rt::ByteArray> content = file->content();
    if (name == LibraryLoader::kLibraryLocation) {
        m_JsonLibContent = content;
    } else if (name == LibraryLoader::kLibraryLocationAmf) {
        m_AmfLibContent = content;
    } else if (loaderNameEndsWith(name, kPng)) {
        // "ui.png" gives the key "ui", the form loadAtlas looks up. A "ui.atf" in the same archive
        // shares the key, and the later entry replaces both bytes and format.
        const std::string key = name.substr(0, name.size() - 4);
        m_AtlasBytesFormat[key] = "png";
        m_AtlasBytes[key] = content;
    } else if (loaderNameEndsWith(name, kAtf)) {
        const std::string key = name.substr(0, name.size() - 4);
        m_AtlasBytesFormat[key] = "atf";
        m_AtlasBytes[key] = content;
        // Listeners get the same array that is uploaded later and then cleared by textureStep, so
        // one that needs the data afterwards must copy it.
        m_LibLoader->atfAtlasLoadedSignal().emit(loaderEntryPayload(key, content));
    } else if (name == LibraryLoader::kVersionLocation) {
        // The match is exact: "2" passes, while "2" followed by a line break, or an entry without
        // content, is refused.
        const std::string version = content ? loaderText(*content) : std::string();
        if (version != LibraryLoader::kVersion)
            throw rt::Error("Zip is version " + version + " but the code needs " +
                            std::string(LibraryLoader::kVersion));
        m_VersionChecked = true;
    } else if (name == LibraryLoader::kMd5Location) {
        // The export's digest is not checked.
    } else {
        m_LibLoader->fileLoadedSignal().emit(loaderEntryPayload(name, content));
    }
}

// ---- end of the archive ----

void Loader::onZipLoadingComplete(rt::Event&) {
    // AMF wins when the archive has both descriptions; JSON is read only if there is no AMF entry.
    if (m_AmfLibContent) {
        try {
            m_AmfLibContent->setPosition(0);
            m_Lib = mold::AMF::readLibrary(*m_AmfLibContent);
            m_LibLoader->libraryMoldLoadedSignal().emit(rt::Value(m_Lib));
        } catch (const std::exception& error) {
            rt::Log::debug(kLoaderLogChannel,
                           "Loader " + m_Name + ": library.amf unreadable: " + error.what());
        }
    } else if (m_JsonLibContent) {
        const rt::Value json = formats::json::JSON::decode(loaderText(*m_JsonLibContent));
        m_Lib = mold::LibraryMold::fromJSON(json);
        m_LibLoader->libraryMoldLoadedSignal().emit(rt::Value(m_Lib));
    }
    m_JsonLibContent.reset();
    m_AmfLibContent.reset();
    releaseReader();

    // Entries may arrive in any order, so what is absent can be judged only at the end. A failed
    // AMF read also stops here if it left m_Lib unset.
    if (!m_Lib)
        throw rt::Error("library.json and library.amf absent from zip");
    if (!m_VersionChecked)
        throw rt::Error("version missing from zip");

    std::weak_ptr<Loader> weak = weak_from_this();
    // Connected before the atlases are started and before the shortcut below, because
    // finaliseTextureUploads may be called straight away and the end of its shutdown must not be
    // missed.
    m_PngLoaders->terminated()->connect(m_Future->monitoredCallback([weak] {
        if (auto self = weak.lock())
            self->onPngLoadingComplete();
    }));

    std::shared_ptr<mold::TextureGroupMold> group =
        m_Lib->bestTextureGroupForScaleFactor(rt::num::toInt32(m_ScaleFactor));
    if (!group || group->m_Atlases.empty()) {
        // Nothing to upload: the library is made of its movies alone.
        finaliseTextureUploads();
        return;
    }
    // The full count is set before the first atlas starts: counted up one by one, an atlas that
    // finished at once would bring it back to 0 and end the load early. ATF atlases count as well.
    m_PngCount = static_cast<uint32_t>(group->m_Atlases.size());
    for (const auto& atlas : group->m_Atlases)
        loadAtlas(atlas);
}

// The reader may still be dispatching its complete event, so it is dropped in a later callback. A
// second call finds m_Zip null and does nothing.
void Loader::releaseReader() {
    if (m_Zip)
        rt::Application::instance().callLater(0, [zip = std::move(m_Zip)] {});
}

// ---- atlases ----

void Loader::loadAtlas(const std::shared_ptr<mold::AtlasMold>& atlas) {
    // Cutting at the last dot gives the key used by onFileLoaded: "ui.v2.png" becomes "ui.v2". The
    // shortened name is stored back in the mold.
    std::string file = atlas->m_File;
    if (const size_t dot = file.rfind('.'); dot != std::string::npos)
        file.resize(dot);
    atlas->m_File = file;

    auto format = m_AtlasBytesFormat.find(file);
    m_Lib->m_TextureFormat = format != m_AtlasBytesFormat.end() ? format->second : std::string();
    if (format != m_AtlasBytesFormat.end())
        m_AtlasBytesFormat.erase(format);
    auto found = m_AtlasBytes.find(file);
    if (found == m_AtlasBytes.end())
        throw rt::Error("Expected an atlas '" + file + "', but it wasn't in the zip");
    // Taking the bytes out leaves in the map just those of atlases not in use, which
    // finaliseTextureUploads clears.
    std::shared_ptr<rt::ByteArray> bytes = std::move(found->second);
    m_AtlasBytes.erase(found);
    bytes->setPosition(0);
    const int32_t scale = atlas->scaleFactor();
    std::weak_ptr<Loader> weak = weak_from_this();

    if (m_Lib->m_TextureFormat == "atf") {
        auto generator = TextureGenerator::create();
        m_Generators.push_back(generator);
        // m_Generators owns the generator; the callback holds it weakly, since a strong capture
        // could make the generator keep itself alive.
        std::weak_ptr<TextureGenerator> weakGenerator = generator;
        generator->fromAtfData(
            [weak, atlas, bytes, weakGenerator](const gpu2d::textures::TexturePtr& texture) {
                if (auto self = weak.lock())
                    self->textureStep(texture, atlas, bytes, nullptr, weakGenerator.lock());
            },
            bytes, scale, m_LibLoader->generateMipMaps());
        return;
    }

    // Made only when a PNG atlas needs it: a description may say "atf" for
    // an archive whose atlases are PNG files.
    if (!m_ImageLoader)
        m_ImageLoader = executor::load::ImageLoader::create();
    std::shared_ptr<executor::Future> decode = m_ImageLoader->loadFromBytes(bytes, m_PngLoaders);
    decode->failed()->connect([weak](const rt::Value& error) {
        if (auto self = weak.lock())
            self->onPngLoadingFailed(error);
    });
    decode->succeeded()->connect([weak, atlas, bytes, scale](const rt::Value& result) {
        auto self = weak.lock();
        if (!self)
            return;
        auto image = result.as<executor::load::LoadedImage>();
        // This slot runs from the decode future's signal, outside the monitoring of the zip
        // listeners, so a throw from a signal listener or the upload has to be caught here to fail
        // the load.
        self->m_Future->monitor([&] {
            auto payload = rt::Object::create();
            payload->set("atlas", rt::Value(atlas));
            payload->set("image", rt::Value(image));
            // Emitted before the upload, while the bitmap still has its pixels; textureStep may
            // dispose of it.
            self->m_LibLoader->pngAtlasLoadedSignal().emit(rt::Value(payload));
            auto generator = TextureGenerator::create();
            self->m_Generators.push_back(generator);
            std::weak_ptr<TextureGenerator> weakGenerator = generator;
            generator->fromBitmapData(
                [weak, atlas, bytes, image, weakGenerator](const gpu2d::textures::TexturePtr& texture) {
                    if (auto loader = weak.lock())
                        loader->textureStep(texture, atlas, bytes, image, weakGenerator.lock());
                },
                image->bitmapData(), self->m_LibLoader->generateMipMaps(), false, scale);
        });
    });
}

// Runs once a texture is ready, for ATF and PNG atlases alike, with a null image for ATF. The
// order matters: the image creators are made first, then the source data is freed, and the count
// goes down last because reaching 0 may complete the load.
void Loader::textureStep(const gpu2d::textures::TexturePtr& texture,
                         const std::shared_ptr<mold::AtlasMold>& atlas,
                         const std::shared_ptr<rt::ByteArray>& bytes,
                         const std::shared_ptr<executor::load::LoadedImage>& image,
                         const std::shared_ptr<TextureGenerator>& generator) {
    // A bad atlas fails the load; the rest of the step still runs so that
    // the bytes go and the load can end.
    if (!m_Future->isComplete())
        m_Future->monitor([&] { baseTextureLoaded(texture, *atlas); });
    if (image && image->bitmap() && !gpu2d::core::Gpu2D::handleLostContext())
        image->bitmapData()->dispose();
    bytes->clear();
    // Each generator stops listening for activation once its texture exists.
    if (generator)
        generator->dispose();
    // m_PngCount is unsigned, so the first test stops it wrapping below 0. With three atlases it
    // goes 3, 2, 1, 0 and finalises once.
    if (m_PngCount > 0 && --m_PngCount == 0)
        finaliseTextureUploads();
}

void Loader::baseTextureLoaded(const gpu2d::textures::TexturePtr& texture, const mold::AtlasMold& atlas) {
    m_BaseTextures.push_back(texture);
    CreatorFactory& factory = *m_LibLoader->creatorFactory();
    factory.consumingAtlasMold(atlas);
    const double scale = atlas.scaleFactor();
    // Textures are measured in points, the molds in atlas pixels.
    const double atlasWidth = texture->width() * scale;
    // At scale 2 a texture 512 points wide counts as 1024 pixels, so a region at x 1000 with width
    // 30 ends at 1030 and is refused below. The tests are negated because a comparison with NaN is
    // false, which then leads to the throw.
    const double atlasHeight = texture->height() * scale;
    for (const auto& textureMold : atlas.m_Textures) {
        const rt::Rectangle& pixels = textureMold->m_Bounds;
        // The archive is outside input: a region beyond the atlas (or NaN) is refused.
        if (!(pixels.x >= 0 && pixels.y >= 0 && pixels.width >= 0 && pixels.height >= 0 &&
              pixels.right() <= atlasWidth && pixels.bottom() <= atlasHeight))
            throw rt::Error("Texture '" + textureMold->m_Symbol + "' lies outside its atlas '" +
                            atlas.m_File + "'");
        // An empty region would fail only when the image is made.
        if (!(pixels.width > 0 && pixels.height > 0))
            throw rt::Error("Texture '" + textureMold->m_Symbol + "' has no size");
        // bounds and origin are copies, so the mold stays in pixels. At scale 2 a region at 100,40
        // of 60 by 20 becomes 50,20 of 30 by 10.
        rt::Rectangle bounds = pixels;
        rt::Point origin = textureMold->m_Origin;
        if (scale != 1) {
            bounds = rt::Rectangle(bounds.x / scale, bounds.y / scale, bounds.width / scale,
                                   bounds.height / scale);
            origin = rt::Point(origin.x / scale, origin.y / scale);
        }
        // Assignment replaces an earlier creator of the same symbol; movies enter this map later
        // and replace an image whose symbol equals their id.
        m_Creators[textureMold->m_Symbol] =
            factory.createImageCreator(*textureMold, gpu2d::textures::Texture::fromTexture(texture, bounds),
                                       origin, textureMold->m_Symbol);
    }
}

void Loader::finaliseTextureUploads() {
    // The atlases of the other texture groups are not needed.
    for (auto& [key, bytes] : m_AtlasBytes)
        bytes->clear();
    m_AtlasBytes.clear();
    // An orderly shutdown, needed even if nothing was decoded: the terminated signal is what leads
    // on to onPngLoadingComplete.
    m_PngLoaders->shutdown();
}

// The checks come before the movie creators are made, so a library that fails one never reaches
// the caller. The depth is taken after the cycle check, because a cycle has no finite depth. With
// the default limit a depth of 256 is accepted and 257 refused.
void Loader::onPngLoadingComplete() {
    // One id for two movies: the movie made by that id need not be the one
    // the cycle walk looked at.
    if (const std::string repeated = m_Lib->findRepeatedMovieId(); !repeated.empty())
        throw rt::Error("Movie id '" + repeated + "' is given to more than one movie");
    // A movie that shows itself would build itself without end when made.
    if (const std::vector<std::string> cycle = m_Lib->findMovieCycle(); !cycle.empty())
        throw rt::Error("Movie '" + cycle.front() + "' shows itself through " +
                        mold::LibraryMold::describeCycle(cycle));
    // Each movie shown is made one call deeper: a long enough chain would
    // overflow the stack.
    if (const size_t depth = m_Lib->movieDepth(); depth > m_LibLoader->maxMovieDepth())
        throw rt::Error("Movies show movies " + std::to_string(depth) + " deep, more than " +
                        std::to_string(m_LibLoader->maxMovieDepth()));
    CreatorFactory& factory = *m_LibLoader->creatorFactory();
    for (const auto& movie : m_Lib->m_Movies) {
        movie->fillLabels();
        m_Creators[movie->m_Id] = factory.createMovieCreator(movie, m_Lib->m_FrameRate);
    }
    // The library now owns the base textures and releases them in its dispose. Success completes
    // the future, which in turn triggers releaseWhenComplete.
    m_Future->succeed(rt::Value(LibraryImpl::create(m_BaseTextures, m_Creators)));
}

void Loader::onPngLoadingFailed(const rt::Value& error) {
    if (m_Future->isComplete())
        return;
    // The future fails before the executor is stopped, so whatever the stop sets off finds the
    // load already decided.
    m_Future->fail(error);
    m_PngLoaders->shutdownNow();
}

} // namespace reel::display

/*
 * Collects the settings and signals for loading libraries and starts each load as an executor
 * task. loadBytes and loadURL wrap their source in a new Loader, and submit hands it to the
 * executor and returns the future. The Loader shares ownership of this object, so even the
 * temporary one made by loadBytesOn lasts as long as its load. Settings are read at different
 * moments of a load, so set them before starting one.
 */
#include "reel/display/LibraryLoader.h"

#include "formats/zip/ZipErrorEvent.h"
#include "reel/display/CreatorFactoryImpl.h"
#include "reel/display/Loader.h"
#include "reel/executor/Executor.h"
#include "reel/executor/Future.h"
#include "reel/executor/FutureTask.h"
#include "reel/executor/TaskError.h"
#include "reel/mold/LibraryMold.h"
#include "rt/amf/ByteArray.h"
#include "rt/events/ErrorEvent.h"
#include "signals/Signal.h"

#include <utility>

namespace reel::display {

using executor::Executor;
using executor::Future;
using executor::FutureTask;

std::shared_ptr<Future> LibraryLoader::loadBytesOn(std::shared_ptr<rt::ByteArray> bytes,
                                                   std::shared_ptr<Executor> executor, double scaleFactor,
                                                   const std::string& name) {
    auto loader = create();
    loader->setExecutor(std::move(executor)).setScaleFactor(scaleFactor);
    return loader->loadBytes(std::move(bytes), name);
}

std::shared_ptr<Future> LibraryLoader::loadURLOn(const std::string& url, std::shared_ptr<Executor> executor,
                                                 double scaleFactor) {
    auto loader = create();
    loader->setExecutor(std::move(executor)).setScaleFactor(scaleFactor);
    return loader->loadURL(url);
}

// Failures come as an error or as a cloned event (see Loader::load), so the types are tried in
// turn; a value matching none gives its toString().
std::string LibraryLoader::failureText(const rt::Value& failure) {
    if (auto error = failure.as<executor::TaskError>())
        return error->message();
    if (auto event = failure.as<rt::ErrorEvent>())
        return event->text();
    if (auto event = failure.as<formats::zip::ZipErrorEvent>())
        return event->text();
    return failure.toString();
}

// The signals exist from construction on, so listeners can connect before the first load and the
// accessors for Loader can dereference them unchecked.
LibraryLoader::LibraryLoader()
    : m_UrlLoadProgressed(signals::Signal::create()), m_FileLoaded(signals::Signal::create()),
      m_LibraryMoldLoaded(signals::Signal::create()), m_AtfAtlasLoaded(signals::Signal::create()),
      m_PngAtlasLoaded(signals::Signal::create()) {}

LibraryLoader::~LibraryLoader() = default;

std::shared_ptr<signals::SignalView> LibraryLoader::urlLoadProgressed() const {
    return m_UrlLoadProgressed;
}

std::shared_ptr<signals::SignalView> LibraryLoader::fileLoaded() const {
    return m_FileLoaded;
}

std::shared_ptr<signals::SignalView> LibraryLoader::libraryMoldLoaded() const {
    return m_LibraryMoldLoaded;
}

std::shared_ptr<signals::SignalView> LibraryLoader::atfAtlasLoaded() const {
    return m_AtfAtlasLoaded;
}

std::shared_ptr<signals::SignalView> LibraryLoader::pngAtlasLoaded() const {
    return m_PngAtlasLoaded;
}

LibraryLoader& LibraryLoader::setExecutor(std::shared_ptr<Executor> executor) {
    m_Executor = std::move(executor);
    return *this;
}

LibraryLoader& LibraryLoader::setScaleFactor(double scaleFactor) {
    // Loader copies this in its constructor, which runs inside loadBytes or loadURL, so a change
    // affects later loads only.
    m_ScaleFactor = scaleFactor;
    return *this;
}

// The header repeats the number instead of including the mold's header; the build stops here if
// the two drift apart.
static_assert(mold::LibraryMold::kDefaultMaxMovieDepth == 256,
              "LibraryLoader's default depth follows the mold's");

LibraryLoader& LibraryLoader::setMaxMovieDepth(size_t maxMovieDepth) {
    // Read near the end of a load, so a change also reaches loads already running.
    m_MaxMovieDepth = maxMovieDepth;
    return *this;
}

LibraryLoader& LibraryLoader::setGenerateMipMaps(bool generateMipMaps) {
    m_GenerateMipMaps = generateMipMaps;
    return *this;
}

LibraryLoader& LibraryLoader::setCreatorFactory(std::shared_ptr<CreatorFactory> factory) {
    m_CreatorFactory = std::move(factory);
    return *this;
}

const std::shared_ptr<CreatorFactory>& LibraryLoader::creatorFactory() {
    // Loader asks for the factory once per atlas and again for the movies, so the same instance
    // must come back each time.
    if (!m_CreatorFactory)
        m_CreatorFactory = std::make_shared<CreatorFactoryImpl>();
    return m_CreatorFactory;
}

std::shared_ptr<Future> LibraryLoader::loadBytes(std::shared_ptr<rt::ByteArray> bytes,
                                                 const std::string& name) {
    // shared_from_this throws std::bad_weak_ptr unless a shared_ptr owns this object, as it does
    // after create().
    return submit(std::make_shared<Loader>(std::move(bytes), shared_from_this(), name));
}

std::shared_ptr<Future> LibraryLoader::loadURL(const std::string& url) {
    return submit(std::make_shared<Loader>(url, shared_from_this(), url));
}

std::shared_ptr<Future> LibraryLoader::submit(const std::shared_ptr<Loader>& loader) {
    // The lambda's copy keeps the Loader alive until the task runs; Loader::load then registers
    // itself as in flight.
    std::shared_ptr<Executor> executor = m_Executor ? m_Executor : Executor::create(1);
    return executor->submit(Executor::TaskFunction(
        [loader](const std::shared_ptr<FutureTask>& future) { loader->load(future); }));
}

} // namespace reel::display

#pragma once

#include "reel/Forward.h"
#include "rt/lang/Value.h"
#include "signals/Forward.h"

#include <memory>
#include <string>
#include <string_view>

namespace rt {
class ByteArray;
}

namespace reel::display {

class CreatorFactory;

// Loads animation library archives (bytes or a URL) into Library objects
// whose atlas textures are on the GPU. Each load is one Loader run as a task
// of an executor; the returned future succeeds with the Library or fails with
// the first failure (see failureText). Loads of one LibraryLoader share its
// settings, signals, creator factory and executor.
class LibraryLoader final : public std::enable_shared_from_this<LibraryLoader> {
public:
    static constexpr std::string_view kLibraryLocation = "library.json";
    static constexpr std::string_view kLibraryLocationAmf = "library.amf";
    static constexpr std::string_view kMd5Location = "md5";
    static constexpr std::string_view kVersionLocation = "version";
    static constexpr std::string_view kVersion = "2";

    // A new loader with the executor and scale factor, then its loadBytes
    // (or loadURL): how the game's asset code starts every load.
    static std::shared_ptr<executor::Future>
    loadBytesOn(std::shared_ptr<rt::ByteArray> bytes, std::shared_ptr<executor::Executor> executor = nullptr,
                double scaleFactor = -1, const std::string& name = "");
    static std::shared_ptr<executor::Future> loadURLOn(const std::string& url,
                                                       std::shared_ptr<executor::Executor> executor = nullptr,
                                                       double scaleFactor = -1);
    // The text of a failure value: an error's message or an error event's text.
    static std::string failureText(const rt::Value& failure);

    static std::shared_ptr<LibraryLoader> create() { return std::make_shared<LibraryLoader>(); }
    LibraryLoader();
    ~LibraryLoader();

    // Progress events of URL loads.
    std::shared_ptr<signals::SignalView> urlLoadProgressed() const;
    // {"name", "bytes"} of each entry that is no part of the format.
    std::shared_ptr<signals::SignalView> fileLoaded() const;
    // The LibraryMold once read.
    std::shared_ptr<signals::SignalView> libraryMoldLoaded() const;
    // {"name": atlas key, "bytes"} of each ".atf" entry as it arrives.
    std::shared_ptr<signals::SignalView> atfAtlasLoaded() const;
    // {"atlas": AtlasMold, "image": LoadedImage} of each decoded PNG atlas.
    std::shared_ptr<signals::SignalView> pngAtlasLoaded() const;

    // Null: a new executor of one slot per load.
    LibraryLoader& setExecutor(std::shared_ptr<executor::Executor> executor);
    // 0 or less: the framework's content scale factor, read when a load starts.
    LibraryLoader& setScaleFactor(double scaleFactor);
    double scaleFactor() const { return m_ScaleFactor; }
    // The deepest chain of movies showing movies a library may hold; a
    // deeper one is refused at load (see LibraryMold::movieDepth).
    LibraryLoader& setMaxMovieDepth(size_t maxMovieDepth);
    size_t maxMovieDepth() const { return m_MaxMovieDepth; }
    LibraryLoader& setGenerateMipMaps(bool generateMipMaps);
    bool generateMipMaps() const { return m_GenerateMipMaps; }
    LibraryLoader& setCreatorFactory(std::shared_ptr<CreatorFactory> factory);
    // A CreatorFactoryImpl, made on first request, unless one was set.
    const std::shared_ptr<CreatorFactory>& creatorFactory();

    // The task starts on a later tick of the executor, so listeners connected
    // to the future right after the call see every outcome.
    std::shared_ptr<executor::Future> loadBytes(std::shared_ptr<rt::ByteArray> bytes,
                                                const std::string& name = "");
    std::shared_ptr<executor::Future> loadURL(const std::string& url);

    // ---- for Loader ----
    signals::Signal& urlLoadProgressedSignal() { return *m_UrlLoadProgressed; }
    signals::Signal& fileLoadedSignal() { return *m_FileLoaded; }
    signals::Signal& libraryMoldLoadedSignal() { return *m_LibraryMoldLoaded; }
    signals::Signal& atfAtlasLoadedSignal() { return *m_AtfAtlasLoaded; }
    signals::Signal& pngAtlasLoadedSignal() { return *m_PngAtlasLoaded; }

private:
    std::shared_ptr<executor::Future> submit(const std::shared_ptr<class Loader>& loader);

    std::shared_ptr<signals::Signal> m_UrlLoadProgressed;
    std::shared_ptr<signals::Signal> m_FileLoaded;
    std::shared_ptr<signals::Signal> m_LibraryMoldLoaded;
    std::shared_ptr<signals::Signal> m_AtfAtlasLoaded;
    std::shared_ptr<signals::Signal> m_PngAtlasLoaded;
    std::shared_ptr<executor::Executor> m_Executor;
    double m_ScaleFactor = -1;
    bool m_GenerateMipMaps = false;
    // LibraryMold::kDefaultMaxMovieDepth (checked where the mold is known).
    size_t m_MaxMovieDepth = 256;
    std::shared_ptr<CreatorFactory> m_CreatorFactory;
};

} // namespace reel::display

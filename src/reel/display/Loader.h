#pragma once

#include "gpu2d/Forward.h"
#include "reel/Forward.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <variant>
#include <vector>

namespace formats::zip {
class Zip;
}
namespace rt {
class ByteArray;
class Event;
} // namespace rt

namespace reel::display {

class LibraryLoader;
class SymbolCreator;
class TextureGenerator;

// One load of an animation library archive, run as an executor task by
// LibraryLoader. It reads the ZIP entries as they come (taking each off the
// reader), reads the description (the AMF form in preference to the JSON
// one) and checks the version at the end of the archive, then creates the
// atlases of the texture group for its scale factor: PNG atlases decode one
// at a time on an executor of its own, ATF ones upload as they are, each
// through a TextureGenerator (so uploads wait while the application is
// inactive). Every atlas texture becomes an image creator, every movie a
// movie creator, and the future succeeds with a LibraryImpl of them.
//
// Failures, in their exact texts:
//   "Zip is version <text> but the code needs 2"
//   "library.json and library.amf absent from zip" (also for an unreadable AMF form)
//   "version missing from zip"
//   "Expected an atlas '<key>', but it wasn't in the zip"
//   "Texture '<symbol>' lies outside its atlas '<key>'"
// and the ZIP reader's, the JSON reader's and the image loader's own.
class Loader final : public std::enable_shared_from_this<Loader> {
public:
    using ToLoad = std::variant<std::string, std::shared_ptr<rt::ByteArray>>;

    static constexpr const char* kPng = ".png";
    static constexpr const char* kAtf = ".atf";

    // The settings of libLoader are taken now.
    Loader(ToLoad toLoad, std::shared_ptr<LibraryLoader> libLoader, std::string name = "");
    ~Loader();

    // The task body.
    void load(const std::shared_ptr<executor::FutureTask>& future);

    double scaleFactor() const { return m_ScaleFactor; }

protected:
    void onProgress(rt::Event& event);
    void onFileLoaded(rt::Event& event);
    void onZipLoadingComplete(rt::Event& event);
    void loadAtlas(const std::shared_ptr<mold::AtlasMold>& atlas);
    void baseTextureLoaded(const gpu2d::textures::TexturePtr& texture, const mold::AtlasMold& atlas);
    void finaliseTextureUploads();
    void onPngLoadingComplete();
    void onPngLoadingFailed(const rt::Value& error);

private:
    // Runs after the texture of an atlas exists.
    void textureStep(const gpu2d::textures::TexturePtr& texture,
                     const std::shared_ptr<mold::AtlasMold>& atlas,
                     const std::shared_ptr<rt::ByteArray>& bytes,
                     const std::shared_ptr<executor::load::LoadedImage>& image,
                     const std::shared_ptr<TextureGenerator>& generator);
    void releaseReader();
    void releaseWhenComplete();

    uint32_t m_PngCount = 0;
    std::string m_Name;
    ToLoad m_ToLoad;
    double m_ScaleFactor = 1;
    std::shared_ptr<LibraryLoader> m_LibLoader;
    std::shared_ptr<executor::FutureTask> m_Future;
    bool m_VersionChecked = false;
    std::shared_ptr<formats::zip::Zip> m_Zip;
    std::shared_ptr<mold::LibraryMold> m_Lib;
    std::shared_ptr<rt::ByteArray> m_JsonLibContent;
    std::shared_ptr<rt::ByteArray> m_AmfLibContent;
    std::map<std::string, std::string> m_AtlasBytesFormat;
    std::vector<gpu2d::textures::TexturePtr> m_BaseTextures;
    std::map<std::string, std::shared_ptr<SymbolCreator>, std::less<>> m_Creators;
    std::map<std::string, std::shared_ptr<rt::ByteArray>> m_AtlasBytes;
    std::shared_ptr<executor::Executor> m_PngLoaders;
    // Made when the first PNG atlas needs it.
    std::shared_ptr<executor::load::ImageLoader> m_ImageLoader;
    // Kept (disposed) until the load ends: a generator must outlive its callback.
    std::vector<std::shared_ptr<TextureGenerator>> m_Generators;
};

} // namespace reel::display

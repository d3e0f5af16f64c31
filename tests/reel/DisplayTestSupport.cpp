/*
 * Builds the in-memory inputs of the display tests: movie molds from JSON text, a library of plain
 * quads and movies, ZIP archives and PNG bytes. The results fit together: molds from movieMoldOf
 * go into quadLibrary, while bytes from bytesOfText and pngOf become the entries given to zipOf.
 */
#include "DisplayTestSupport.h"

#include "MoldTestSupport.h"
#include "formats/zip/Zip.h"
#include "gpu2d/display/Quad.h"
#include "reel/display/MovieCreator.h"
#include "reel/display/SymbolCreator.h"
#include "reel/mold/MovieMold.h"
#include "rt/amf/ByteArray.h"
#include "rt/image/BitmapData.h"
#include "rt/image/PngWriter.h"

#include <stdexcept>

namespace reel::test {

namespace {

// Plays the part of an image symbol without needing a texture. Each create call makes a new quad,
// so two instances of one symbol share no state, and the quad carries the symbol's name.
class QuadCreator final : public display::SymbolCreator {
public:
    explicit QuadCreator(std::string name) : m_Name(std::move(name)) {}
    gpu2d::display::DisplayObjectPtr create(display::Library&) override {
        auto quad = std::make_shared<gpu2d::display::Quad>(10, 10);
        quad->setName(m_Name);
        return quad;
    }

private:
    std::string m_Name;
};

} // namespace

std::shared_ptr<mold::MovieMold> movieMoldOf(std::string_view json) {
    auto movie = mold::MovieMold::fromJSON(parseJson(json));
    movie->fillLabels();
    return movie;
}

std::shared_ptr<display::LibraryImpl> quadLibrary(const std::vector<std::string>& quadSymbols,
                                                  const std::vector<std::shared_ptr<mold::MovieMold>>& movies,
                                                  double frameRate) {
    display::LibraryImpl::Creators creators;
    for (const auto& name : quadSymbols)
        creators[name] = std::make_shared<QuadCreator>(name);
    // Movies are entered after the quads, so a mold whose id equals a quad name replaces that
    // quad's creator.
    for (const auto& movie : movies)
        creators[movie->m_Id] = std::make_shared<display::MovieCreator>(movie, frameRate);
    return display::LibraryImpl::create({}, std::move(creators));
}

std::shared_ptr<rt::ByteArray> zipOf(const std::vector<std::pair<std::string, std::vector<uint8_t>>>& entries,
                                     bool deflate) {
    auto zip = formats::zip::Zip::create();
    for (const auto& [name, bytes] : entries) {
        rt::ByteArray content(bytes);
        zip->addFile(name, &content, deflate);
    }
    auto archive = rt::ByteArray::create();
    zip->serialize(archive.get());
    // Puts the position back to the start, so that a reader begins at the first byte and not
    // behind the data just written.
    archive->setPosition(0);
    return archive;
}

std::vector<uint8_t> bytesOfText(std::string_view text) {
    return std::vector<uint8_t>(text.begin(), text.end());
}

std::vector<uint8_t> pngOf(int width, int height, int clearWidth, int clearHeight) {
    auto bitmap = rt::BitmapData::create(width, height, true, 0xFF336699);
    // Clears from the top left corner: sizes 8 and 8 clear x and y from 0 to 7. With the default
    // sizes of 0 the loops don't run and the picture stays opaque.
    for (int y = 0; y < clearHeight; ++y)
        for (int x = 0; x < clearWidth; ++x)
            bitmap->setPixel32(x, y, 0);
    const rt::PngWriter::EncodeResult encoded = rt::PngWriter::encode(*bitmap);
    if (!encoded.ok())
        throw std::runtime_error("png encode failed");
    return encoded.bytes;
}

} // namespace reel::test

/*
 * Keeps the symbol creators by name and makes display objects from them on demand. createMovie and
 * createImage both go through createDisplayObject and then check what kind of object came out,
 * while the symbol lists and getImageTexture look at the creator's type without making anything.
 * After dispose has emptied the library, these calls throw, because each checks m_IsDisposed
 * before it touches the creators.
 */
#include "reel/display/LibraryImpl.h"

#include "gpu2d/display/Image.h"
#include "gpu2d/textures/Texture.h"
#include "reel/display/ImageCreator.h"
#include "reel/display/Movie.h"
#include "reel/display/MovieCreator.h"
#include "reel/display/SymbolCreator.h"
#include "rt/lang/Error.h"

#include <utility>

namespace reel::display {

std::shared_ptr<LibraryImpl> LibraryImpl::create(std::vector<gpu2d::textures::TexturePtr> baseTextures,
                                                 Creators creators) {
    return std::make_shared<LibraryImpl>(std::move(baseTextures), std::move(creators));
}

LibraryImpl::LibraryImpl(std::vector<gpu2d::textures::TexturePtr> baseTextures, Creators creators)
    : m_Creators(std::move(creators)), m_BaseTextures(std::move(baseTextures)) {}

LibraryImpl::~LibraryImpl() = default;

std::shared_ptr<Movie> LibraryImpl::createMovie(const std::string& symbol) {
    gpu2d::display::DisplayObjectPtr object = createDisplayObject(symbol);
    auto movie = std::dynamic_pointer_cast<Movie>(object);
    if (!movie)
        throw rt::TypeError(
            "Error #1034: Type Coercion failed: cannot convert " + symbol + " to reel.display.Movie.", 1034);
    return movie;
}

std::shared_ptr<gpu2d::display::Image> LibraryImpl::createImage(const std::string& symbol) {
    gpu2d::display::DisplayObjectPtr object = createDisplayObject(symbol);
    if (std::dynamic_pointer_cast<Movie>(object))
        throw rt::Error(symbol + " is not an Image");
    return std::dynamic_pointer_cast<gpu2d::display::Image>(object);
}

gpu2d::textures::TexturePtr LibraryImpl::getImageTexture(const std::string& symbol) const {
    checkNotDisposed();
    auto* creator = dynamic_cast<ImageCreator*>(requireSymbolCreator(symbol).get());
    if (!creator)
        throw rt::Error(symbol + " is not an Image");
    return creator->m_Texture;
}

std::vector<std::string> LibraryImpl::movieSymbols() const {
    checkNotDisposed();
    std::vector<std::string> names;
    // The map is ordered by name, which gives the sorted list the interface promises.
    for (const auto& [name, creator] : m_Creators)
        if (dynamic_cast<MovieCreator*>(creator.get()))
            names.push_back(name);
    return names;
}

std::vector<std::string> LibraryImpl::imageSymbols() const {
    checkNotDisposed();
    std::vector<std::string> names;
    for (const auto& [name, creator] : m_Creators)
        if (dynamic_cast<ImageCreator*>(creator.get()))
            names.push_back(name);
    return names;
}

gpu2d::display::DisplayObjectPtr LibraryImpl::createDisplayObject(const std::string& name) {
    checkNotDisposed();
    // The library passes itself on so that a creator can request further symbols, as Layer does
    // for its keyframes.
    return requireSymbolCreator(name)->create(*this);
}

void LibraryImpl::dispose() {
    // A second dispose throws as well. Images made earlier still refer to regions of the textures
    // released here.
    checkNotDisposed();
    for (const auto& texture : m_BaseTextures)
        texture->dispose();
    m_BaseTextures.clear();
    m_Creators.clear();
    m_IsDisposed = true;
}

const std::shared_ptr<SymbolCreator>& LibraryImpl::requireSymbolCreator(const std::string& name) const {
    auto found = m_Creators.find(name);
    // A null creator counts as a missing name, so callers may dereference the result. The returned
    // reference points into m_Creators and dies when dispose clears it.
    if (found == m_Creators.end() || !found->second)
        throw rt::Error("No such id '" + name + "'");
    return found->second;
}

void LibraryImpl::checkNotDisposed() const {
    if (m_IsDisposed)
        throw rt::Error("This Library has been disposed");
}

} // namespace reel::display

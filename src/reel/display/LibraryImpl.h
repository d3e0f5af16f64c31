#pragma once

#include "reel/display/Library.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace reel::display {

class SymbolCreator;

// The library a loader delivers: the creators by symbol name, and the atlas
// base textures, which it owns (symbol textures are regions of them).
class LibraryImpl final : public Library {
public:
    using Creators = std::map<std::string, std::shared_ptr<SymbolCreator>, std::less<>>;

    static std::shared_ptr<LibraryImpl> create(std::vector<gpu2d::textures::TexturePtr> baseTextures,
                                               Creators creators);
    LibraryImpl(std::vector<gpu2d::textures::TexturePtr> baseTextures, Creators creators);
    ~LibraryImpl() override;

    std::shared_ptr<Movie> createMovie(const std::string& symbol) override;
    std::shared_ptr<gpu2d::display::Image> createImage(const std::string& symbol) override;
    gpu2d::textures::TexturePtr getImageTexture(const std::string& symbol) const override;
    std::vector<std::string> movieSymbols() const override;
    std::vector<std::string> imageSymbols() const override;
    gpu2d::display::DisplayObjectPtr createDisplayObject(const std::string& name) override;
    void dispose() override;

    const std::vector<gpu2d::textures::TexturePtr>& baseTextures() const { return m_BaseTextures; }

protected:
    // Throws rt::Error "No such id '<name>'".
    const std::shared_ptr<SymbolCreator>& requireSymbolCreator(const std::string& name) const;
    // Throws rt::Error "This Library has been disposed".
    void checkNotDisposed() const;

private:
    Creators m_Creators;
    std::vector<gpu2d::textures::TexturePtr> m_BaseTextures;
    bool m_IsDisposed = false;
};

} // namespace reel::display

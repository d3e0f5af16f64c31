#pragma once

#include "gpu2d/Forward.h"
#include "rt/lang/Object.h"

#include <memory>
#include <string>
#include <vector>

namespace reel::display {

class Movie;

// A loaded animation library: hands out new display objects by symbol name.
// Broken contracts (an unknown name, the wrong kind of symbol, use after
// dispose) throw rt::Error.
class Library : public rt::Object {
public:
    // Sorted by name.
    virtual std::vector<std::string> movieSymbols() const = 0;
    virtual std::vector<std::string> imageSymbols() const = 0;
    // Throws rt::TypeError for a symbol that is no movie.
    virtual std::shared_ptr<Movie> createMovie(const std::string& symbol) = 0;
    // Throws rt::Error "<symbol> is not an Image" for a movie symbol.
    virtual std::shared_ptr<gpu2d::display::Image> createImage(const std::string& symbol) = 0;
    virtual gpu2d::textures::TexturePtr getImageTexture(const std::string& symbol) const = 0;
    // A new, independent object on every call.
    virtual gpu2d::display::DisplayObjectPtr createDisplayObject(const std::string& name) = 0;
    // Releases the atlas textures; every later call throws.
    virtual void dispose() = 0;

    std::string toString() const override { return "[object Library]"; }
};

} // namespace reel::display

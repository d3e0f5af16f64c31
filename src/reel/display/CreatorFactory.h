#pragma once

#include "gpu2d/Forward.h"
#include "reel/Forward.h"
#include "rt/geom/Point.h"

#include <memory>
#include <string>

namespace reel::display {

class ImageCreator;
class MovieCreator;

// How a library loader turns molds into symbol creators. The loader calls
// consumingAtlasMold once per atlas before that atlas's createImageCreator
// calls, and createMovieCreator once per movie after its labels are filled.
class CreatorFactory {
public:
    virtual ~CreatorFactory() = default;
    // texture is cut from the uploaded atlas; origin is in points.
    virtual std::shared_ptr<ImageCreator> createImageCreator(const mold::AtlasTextureMold& mold,
                                                             gpu2d::textures::TexturePtr texture,
                                                             const rt::Point& origin,
                                                             const std::string& symbol) = 0;
    virtual std::shared_ptr<MovieCreator> createMovieCreator(std::shared_ptr<mold::MovieMold> mold,
                                                             double frameRate) = 0;
    virtual void consumingAtlasMold(const mold::AtlasMold& mold) = 0;
};

} // namespace reel::display

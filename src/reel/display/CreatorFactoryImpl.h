#pragma once

#include "reel/display/CreatorFactory.h"

namespace reel::display {

// The loader's default factory: plain image and movie creators.
class CreatorFactoryImpl : public CreatorFactory {
public:
    std::shared_ptr<ImageCreator> createImageCreator(const mold::AtlasTextureMold& mold,
                                                     gpu2d::textures::TexturePtr texture,
                                                     const rt::Point& origin,
                                                     const std::string& symbol) override;
    std::shared_ptr<MovieCreator> createMovieCreator(std::shared_ptr<mold::MovieMold> mold,
                                                     double frameRate) override;
    // Nothing to do here.
    void consumingAtlasMold(const mold::AtlasMold& mold) override;
};

} // namespace reel::display

/*
 * Builds the standard image and movie creators as fresh shared objects, one per call, and keeps no
 * state between calls.
 */
#include "reel/display/CreatorFactoryImpl.h"

#include "reel/display/ImageCreator.h"
#include "reel/display/MovieCreator.h"
#include "reel/mold/AtlasTextureMold.h"

#include <utility>

namespace reel::display {

std::shared_ptr<ImageCreator> CreatorFactoryImpl::createImageCreator(const mold::AtlasTextureMold& mold,
                                                                     gpu2d::textures::TexturePtr texture,
                                                                     const rt::Point& origin,
                                                                     const std::string& symbol) {
    // The alpha mask is the one thing read from the mold; the texture arrives by value and is
    // moved on, while the origin and symbol are passed on as given.
    return std::make_shared<ImageCreator>(std::move(texture), origin, symbol, mold.m_AlphaMask);
}

std::shared_ptr<MovieCreator> CreatorFactoryImpl::createMovieCreator(std::shared_ptr<mold::MovieMold> mold,
                                                                     double frameRate) {
    return std::make_shared<MovieCreator>(std::move(mold), frameRate);
}

// The override has to exist even with an empty body, because the base declares it pure virtual and
// the class could not be instantiated without it.
void CreatorFactoryImpl::consumingAtlasMold(const mold::AtlasMold&) {}

} // namespace reel::display

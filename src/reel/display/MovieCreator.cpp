/*
 * Builds a Movie from the stored mold and frame rate on each create call, passing the caller's
 * library through to Movie::create.
 */
#include "reel/display/MovieCreator.h"

#include "reel/display/Movie.h"
#include "reel/mold/MovieMold.h"

#include <utility>

namespace reel::display {

MovieCreator::MovieCreator(std::shared_ptr<mold::MovieMold> mold, double frameRate)
    : m_Mold(std::move(mold)), m_FrameRate(frameRate) {}

gpu2d::display::DisplayObjectPtr MovieCreator::create(Library& library) {
    return Movie::create(m_Mold, m_FrameRate, library);
}

} // namespace reel::display

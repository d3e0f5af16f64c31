#pragma once

#include "reel/Forward.h"
#include "reel/display/SymbolCreator.h"

#include <memory>

namespace reel::display {

// A movie symbol: its mold (labels filled) and the library's frame rate.
class MovieCreator : public SymbolCreator {
public:
    MovieCreator(std::shared_ptr<mold::MovieMold> mold, double frameRate);

    gpu2d::display::DisplayObjectPtr create(Library& library) override;

    std::shared_ptr<mold::MovieMold> m_Mold;
    // Frames per second.
    double m_FrameRate;
};

} // namespace reel::display

#pragma once

#include "gpu2d/Forward.h"

namespace reel::display {

class Library;

// Makes the display object of one symbol of a library.
class SymbolCreator {
public:
    virtual ~SymbolCreator() = default;
    virtual gpu2d::display::DisplayObjectPtr create(Library& library) = 0;
};

} // namespace reel::display

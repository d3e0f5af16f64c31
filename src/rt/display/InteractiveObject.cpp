/*
 * Supplies the runtime class name that an interactive object reports by default.
 */
#include "rt/display/InteractiveObject.h"

namespace rt {

std::string InteractiveObject::qualifiedClassName() const {
    return "flash.display::InteractiveObject";
}

} // namespace rt

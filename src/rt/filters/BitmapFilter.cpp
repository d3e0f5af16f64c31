/*
 * Gives the abstract filter base its one out-of-line definition, the destructor.
 */
#include "rt/filters/BitmapFilter.h"

namespace rt {

BitmapFilter::~BitmapFilter() = default;

} // namespace rt

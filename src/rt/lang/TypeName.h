#pragma once

#include <string>
#include <typeinfo>

namespace rt {

// The C++ name of a type as written in source ("gpu2d::display::Quad"), for
// messages and class names; the mangled name where demangling fails.
std::string demangledTypeName(const std::type_info& type);

} // namespace rt

/*
 * Asks the C++ ABI for the readable name and copies it out, since the returned buffer is malloc'd
 * and must be freed.
 */
#include "rt/lang/TypeName.h"

#include <cstdlib>
#include <cxxabi.h>
#include <memory>

namespace rt {

std::string demangledTypeName(const std::type_info& type) {
    int status = 0;
    std::unique_ptr<char, decltype(&std::free)> name(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status),
                                                     &std::free);
    return status == 0 && name ? std::string(name.get()) : std::string(type.name());
}

} // namespace rt

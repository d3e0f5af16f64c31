/*
 * Reports skipped delegate calls to the log, as a warning when the target object is gone and as an
 * error when the argument type does not fit.
 */
#include "rt/Delegate.h"

#include "rt/Log.h"

#include <cstdlib>
#include <cxxabi.h>
#include <memory>
#include <string>

namespace rt::detail {

namespace {

std::string readableName(const std::type_info& type) {
    int status = 0;
    // The demangler allocates its result with malloc, so free has to release it. On failure the
    // raw type name is used instead.
    std::unique_ptr<char, decltype(&std::free)> name(
        abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), &std::free);
    return status == 0 && name ? std::string(name.get()) : std::string(type.name());
}

} // namespace

void reportDeadDelegateCall(const std::type_info& objectType) {
    Log::warning("Delegate", "skipped a call to a member of a destroyed " + readableName(objectType));
}

void reportDelegateArgumentMismatch(const std::type_info& expected, const std::type_info& actual) {
    Log::error("Delegate", "skipped a call: the handler takes " + readableName(expected) + " but got " +
                               readableName(actual));
}

} // namespace rt::detail

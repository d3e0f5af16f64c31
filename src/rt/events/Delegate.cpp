/*
 * Logs the calls a delegate skips: a warning for a dead bound object, an error for an argument of
 * the wrong type. Both return normally and leave the result to the caller.
 */
#include "rt/events/Delegate.h"

#include "rt/app/Log.h"
#include "rt/lang/TypeName.h"

#include <string>

namespace rt::detail {

void reportDeadDelegateCall(const std::type_info& objectType) {
    Log::warning("Delegate", "skipped a call to a member of a destroyed " + demangledTypeName(objectType));
}

void reportDelegateArgumentMismatch(const std::type_info& expected, const std::type_info& actual) {
    Log::error("Delegate", "skipped a call: the handler takes " + demangledTypeName(expected) + " but got " +
                               demangledTypeName(actual));
}

} // namespace rt::detail

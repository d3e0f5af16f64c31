/*
 * Fits an argument list to a function's declared length, then calls it.
 */
#include "gpu2d/utils/Execute.h"

#include "rt/lang/Object.h"

namespace gpu2d::utils {

rt::Value execute(const std::shared_ptr<rt::Function>& func, std::vector<rt::Value> args) {
    if (!func)
        return rt::Value();
    // A negative length counts as zero.
    size_t declared = func->length() > 0 ? static_cast<size_t>(func->length()) : 0;
    args.resize(declared, rt::Value::null());
    return func->call(args);
}

} // namespace gpu2d::utils

/*
 * Fills numbered placeholders with one full pass over the text per argument.
 */
#include "gpu2d/utils/FormatString.h"

namespace gpu2d::utils {

std::string formatString(std::string_view format, const std::vector<rt::Value>& args) {
    std::string result(format);
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string placeholder = "{" + std::to_string(i) + "}";
        const std::string text = args[i].toString();
        std::string next;
        size_t start = 0;
        for (size_t found = result.find(placeholder); found != std::string::npos;
             found = result.find(placeholder, start)) {
            // The pass reads result and builds next, so inserted text is not searched again for
            // the same placeholder: an argument "{0}" for {0} cannot loop.
            next.append(result, start, found - start);
            next += text;
            start = found + placeholder.size();
        }
        next.append(result, start, std::string::npos);
        result = std::move(next);
    }
    return result;
}

} // namespace gpu2d::utils

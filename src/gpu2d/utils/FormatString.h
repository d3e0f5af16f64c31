#pragma once

#include "rt/lang/Value.h"

#include <string>
#include <string_view>
#include <vector>

namespace gpu2d::utils {

// Replaces {0}, {1}, ... by the text forms of the arguments, in index order,
// each in the result of the previous replacement (so an argument that itself
// contains "{1}" is filled by the next one). Placeholders without an argument stay.
std::string formatString(std::string_view format, const std::vector<rt::Value>& args);

template <typename... Args> std::string formatString(std::string_view format, const Args&... args) {
    return formatString(format, std::vector<rt::Value>{rt::Value(args)...});
}

} // namespace gpu2d::utils

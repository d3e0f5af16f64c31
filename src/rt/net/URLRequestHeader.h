#pragma once

#include <string>

namespace rt {

// One header line of a request or a response.
struct URLRequestHeader {
    std::string name;
    std::string value;

    bool operator==(const URLRequestHeader&) const = default;
};

} // namespace rt

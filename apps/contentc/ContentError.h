#pragma once

#include <stdexcept>
#include <string>

namespace contentc {

// A fault in the content sources or the files read: its text names the file,
// the key and what is wrong. The tool reports it and exits non-zero.
class ContentError : public std::runtime_error {
public:
    explicit ContentError(const std::string& message) : std::runtime_error(message) {}
};

} // namespace contentc

#pragma once

#include <string>
#include <string_view>

namespace reel::mold {

// File-name operations of the library format (texts as UTF-8).
class Files {
public:
    Files() = delete;

    // "" without a "."; else the text after the last ".", cut before a "?"
    // that is not its first character, in lower case: "A.PNG?x" gives "png".
    static std::string getDotSuffix(std::string_view filename);
    // The text before the last "."; the whole text without one.
    static std::string stripDotSuffix(std::string_view filename);
    // The text after the last separator; the whole text without one.
    static std::string stripPath(std::string_view filename, std::string_view separator = "/");
    static std::string stripPathAndDotSuffix(std::string_view filename, std::string_view separator = "/");
};

} // namespace reel::mold

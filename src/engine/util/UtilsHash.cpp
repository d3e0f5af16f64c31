/*
 * Adds a numeric tmp tag to file names as a query parameter, and finds or strips such tags again.
 * One adder draws a new number on each call, while the other keeps its first tag in a static
 * string and reuses it for the rest of the run.
 */
#include "engine/util/Utils.h"

#include "engine/util/MathUtils.h"
#include "rt/lang/Num.h"

#include <cmath>

namespace engine {

namespace {

// A number from 1 to 100000 for a "tmp=" tag.
std::string randomTag() {
    // A random value of 0.25 gives 25000 and so the tag tmp=25001. Adding 1 keeps zero out.
    const int32_t n = rt::num::toInt32(std::floor(MathUtils::random() * 100000)) + 1;
    return "tmp=" + std::to_string(n);
}

char separatorFor(std::string_view filename) {
    // A name that already has a query takes an ampersand, so the tag joins it instead of opening a
    // second one.
    return filename.find('?') == std::string_view::npos ? '?' : '&';
}

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

} // namespace

std::string Utils::s_WorldBuilderHashStr;

std::string Utils::addFilenameHash(std::string_view filename) {
    return std::string(filename) + separatorFor(filename) + randomTag();
}

std::string Utils::addWorldBuilderHash(std::string_view filename) {
    if (s_WorldBuilderHashStr.empty())
        s_WorldBuilderHashStr = randomTag();
    return std::string(filename) + separatorFor(filename) + s_WorldBuilderHashStr;
}

bool Utils::hasFilenameHash(std::string_view filename) {
    return filename.find("?tmp=") != std::string_view::npos ||
           filename.find("&tmp=") != std::string_view::npos;
}

std::string Utils::removeFilenameHash(std::string_view inputFilename) {
    // Every "[?&]tmp=[0-9]+": the separator goes with the tag.
    std::string result;
    result.reserve(inputFilename.size());
    size_t i = 0;
    while (i < inputFilename.size()) {
        const char c = inputFilename[i];
        if ((c == '?' || c == '&') && inputFilename.substr(i + 1, 4) == "tmp=") {
            size_t end = i + 5;
            while (end < inputFilename.size() && isDigit(inputFilename[end]))
                ++end;
            // At least one digit is required; tmp= without a number stays in the name. With v=2
            // followed by an ampersand and tmp=17, just v=2 is left of the query.
            if (end > i + 5) {
                i = end;
                continue;
            }
        }
        result.push_back(c);
        ++i;
    }
    return result;
}

} // namespace engine

#include "reel/mold/Files.h"

namespace reel::mold {

std::string Files::getDotSuffix(std::string_view filename) {
    size_t dot = filename.rfind('.');
    if (dot == std::string_view::npos)
        return {};
    std::string_view suffix = filename.substr(dot + 1);
    // A "?" right after the dot is kept: only a query after some suffix is cut.
    if (size_t query = suffix.find('?'); query != std::string_view::npos && query > 0)
        suffix = suffix.substr(0, query);
    std::string lower(suffix);
    // Suffixes are ASCII; other characters stay as they are.
    for (char& c : lower)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return lower;
}

std::string Files::stripDotSuffix(std::string_view filename) {
    size_t dot = filename.rfind('.');
    return std::string(dot == std::string_view::npos ? filename : filename.substr(0, dot));
}

std::string Files::stripPath(std::string_view filename, std::string_view separator) {
    size_t position = filename.rfind(separator);
    if (position == std::string_view::npos)
        return std::string(filename);
    return std::string(filename.substr(position + separator.size()));
}

std::string Files::stripPathAndDotSuffix(std::string_view filename, std::string_view separator) {
    return stripDotSuffix(stripPath(filename, separator));
}

} // namespace reel::mold

#pragma once

#include "reel/display/LibraryImpl.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace rt {
class ByteArray;
}
namespace reel::mold {
class MovieMold;
}

namespace reel::test {

// A movie mold read from JSON text ({"id", "layers"}), labels filled.
std::shared_ptr<mold::MovieMold> movieMoldOf(std::string_view json);

// A library without textures: every name in quadSymbols makes a 10 x 10
// quad, every movie mold a movie at the frame rate.
std::shared_ptr<display::LibraryImpl> quadLibrary(const std::vector<std::string>& quadSymbols,
                                                  const std::vector<std::shared_ptr<mold::MovieMold>>& movies,
                                                  double frameRate = 10);

// A ZIP archive of the entries, in order, stored or deflated.
std::shared_ptr<rt::ByteArray> zipOf(const std::vector<std::pair<std::string, std::vector<uint8_t>>>& entries,
                                     bool deflate = true);
std::vector<uint8_t> bytesOfText(std::string_view text);
// A PNG of the size, opaque except for the transparent rectangle.
std::vector<uint8_t> pngOf(int width, int height, int clearWidth = 0, int clearHeight = 0);

} // namespace reel::test

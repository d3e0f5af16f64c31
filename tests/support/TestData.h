#pragma once

#include <filesystem>
#include <string_view>

namespace vex::test {

// tests/data of the source tree. CTest says where through VEX_TEST_DATA; a
// test program run by hand looks for the nearest tests/data at or above its
// working folder (the checkout, or a build folder inside it).
std::filesystem::path testDataFolder();

// The archive compiled at build time from the animation-library fixture
// tests/data/reel/<name>/ (the target reel_fixtures makes them).
std::filesystem::path reelFixture(std::string_view name);

// The bundled fonts (content/fonts beside tests/).
std::filesystem::path bundledFontFolder();

} // namespace vex::test

#pragma once

#include <filesystem>

namespace vex::test {

// tests/data of the source tree. CTest says where through VEX_TEST_DATA; a
// test program run by hand looks for the nearest tests/data at or above its
// working folder (the checkout, or a build folder inside it).
std::filesystem::path testDataFolder();

// The bundled fonts (content/fonts beside tests/).
std::filesystem::path bundledFontFolder();

} // namespace vex::test

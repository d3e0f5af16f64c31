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

// The art library compiled at build time from tests/data/art/<name>/, and
// one of its loose clips (the target art_fixtures makes them).
std::filesystem::path artFixture(std::string_view name);
std::filesystem::path artClipFixture(std::string_view name, std::string_view clip);

// The bundled fonts (content/fonts beside tests/).
std::filesystem::path bundledFontFolder();

// The bundled content (content/ beside tests/).
std::filesystem::path bundledContentFolder();

} // namespace vex::test

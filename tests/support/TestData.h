#pragma once

#include <filesystem>
#include <string_view>

namespace vex::test {

// tests/data of the source tree: VEX_TEST_DATA when set, else the folder the
// build was configured with, so a test program runs from any folder. A
// missing folder ends the program with one line naming it.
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

/*
 * Builds the paths under which tests find their data. The fixture archives and clips hang off
 * folders fixed at compile time, while the bundled content is reached from testDataFolder(), so
 * overriding that folder moves the content paths with it.
 */
#include "TestData.h"

#include "support/ArtFixtureFolder.h"
#include "support/ReelFixtureFolder.h"
#include "support/TestDataFolder.h"

#include <cstdio>
#include <cstdlib>
#include <string>

namespace vex::test {

std::filesystem::path testDataFolder() {
    // Chosen and checked on the first call alone; later changes to the variable have no effect.
    static const std::filesystem::path folder = [] {
        const char* given = std::getenv("VEX_TEST_DATA");
        // A variable set to an empty string counts as unset.
        std::filesystem::path chosen = given && *given ? given : VEX_TEST_DATA_FOLDER;
        std::error_code error;
        if (!std::filesystem::is_directory(chosen, error)) {
            // Every test after this one would fail its set-up on a missing file;
            // one line says why instead.
            std::fprintf(stderr, "VEX_TEST_DATA: no test data folder %s\n", chosen.string().c_str());
            // _Exit does not promise to flush open streams, so the message is flushed first.
            std::fflush(stderr);
            std::_Exit(1);
        }
        return chosen;
    }();
    return folder;
}

std::filesystem::path reelFixture(std::string_view name) {
    return std::filesystem::path(VEX_REEL_FIXTURE_FOLDER) / (std::string(name) + ".zip");
}

std::filesystem::path artFixture(std::string_view name) {
    return std::filesystem::path(VEX_ART_FIXTURE_FOLDER) / (std::string(name) + ".zip");
}

std::filesystem::path artClipFixture(std::string_view name, std::string_view clip) {
    return std::filesystem::path(VEX_ART_FIXTURE_FOLDER) / std::string(name) / "art" / "clips" /
           (std::string(clip) + ".clip");
}

std::filesystem::path bundledFontFolder() {
    // Two levels up from tests/data is the root. The dots are resolved in the text alone, without
    // following symbolic links.
    return (testDataFolder() / ".." / ".." / "content" / "fonts").lexically_normal();
}

std::filesystem::path bundledContentFolder() {
    return (testDataFolder() / ".." / ".." / "content").lexically_normal();
}

} // namespace vex::test

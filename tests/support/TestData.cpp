#include "TestData.h"

#include "support/ArtFixtureFolder.h"
#include "support/ReelFixtureFolder.h"

#include <cstdlib>
#include <string>

namespace vex::test {

std::filesystem::path testDataFolder() {
    if (const char* data = std::getenv("VEX_TEST_DATA"))
        return data;
    std::error_code error;
    for (std::filesystem::path folder = std::filesystem::current_path(error); !folder.empty();
         folder = folder.parent_path()) {
        if (std::filesystem::is_directory(folder / "tests" / "data", error))
            return folder / "tests" / "data";
        if (folder == folder.parent_path())
            break;
    }
    return "tests/data";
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
    return (testDataFolder() / ".." / ".." / "content" / "fonts").lexically_normal();
}

std::filesystem::path bundledContentFolder() {
    return (testDataFolder() / ".." / ".." / "content").lexically_normal();
}

} // namespace vex::test

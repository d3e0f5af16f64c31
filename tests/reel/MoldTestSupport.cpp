/*
 * Parses JSON text into runtime values and loads fixture files whole, throwing when one cannot be
 * opened.
 */
#include "MoldTestSupport.h"

#include "formats/json/JSON.h"
#include "support/TestData.h"

#include <fstream>
#include <sstream>
#include <stdexcept>

namespace reel::test {

rt::Value parseJson(std::string_view text) {
    return formats::json::JSON::decode(text);
}

std::string readFixture(std::string_view name) {
    const auto path = vex::test::testDataFolder() / "reel" / std::string(name);
    // Binary mode keeps the file's line endings as they are on every platform.
    std::ifstream input(path, std::ios::binary);
    if (!input)
        throw std::runtime_error("no fixture " + path.string());
    std::ostringstream text;
    text << input.rdbuf();
    return text.str();
}

} // namespace reel::test

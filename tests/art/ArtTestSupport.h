#pragma once

// The art tests: the compiled fixtures loaded into the art library, the
// frame loop of movie clips, and captured log lines.

#include "art/ArtLibrary.h"
#include "rt/app/Log.h"
#include "rt/display/MovieClip.h"
#include "support/TestData.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace vex::test {

inline std::vector<uint8_t> artFixtureBytes(std::string_view name) {
    std::ifstream input(artFixture(name), std::ios::binary);
    EXPECT_TRUE(input.good()) << "no art fixture " << name;
    return {std::istreambuf_iterator<char>(input), std::istreambuf_iterator<char>()};
}

class ArtLibraryFixture : public ::testing::Test {
protected:
    void SetUp() override {
        art::ArtLibrary::reset();
        rt::Log::reset();
        rt::Log::setConsoleOutput(false);
        // The debug log's lines are debug-level lines.
        rt::Log::setLevel(rt::LogLevel::Debug);
        rt::Log::setSink([this](rt::LogLevel, std::string_view channel, std::string_view message) {
            logLines.push_back(std::string(channel) + ": " + std::string(message));
        });
    }
    void TearDown() override {
        art::ArtLibrary::reset();
        rt::Log::reset();
    }

    void loadFixture(std::string_view name) {
        ASSERT_TRUE(art::ArtLibrary::load(artFixtureBytes(name), std::string(name)));
    }

    // One frame of the movie clips: the playheads move, then the entered frames' scripts run.
    static void frame() {
        rt::MovieClip::advanceAll();
        rt::MovieClip::runPendingScripts();
    }
    static void frames(int count) {
        for (int index = 0; index < count; ++index)
            frame();
    }

    std::vector<std::string> logLines;
};

} // namespace vex::test

/*
 * Gives each test a fresh runtime, lets it put named art symbols on that runtime's stage, and
 * counts captured log lines to show what came of the input.
 */
#pragma once

// HUD input tests: the compiled "hud_test" art over a headless input runtime,
// with the log captured.

#include "art/ArtLibrary.h"
#include "art/SymbolInstance.h"
#include "art/ArtTestSupport.h"
#include "game/hud/HudElement.h"
#include "rt/display/Sprite.h"
#include "support/HudTestRuntime.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <string_view>

namespace vex::test {

class HudInputFixture : public ArtLibraryFixture {
protected:
    void SetUp() override {
        ArtLibraryFixture::SetUp();
        loadFixture("hud_test");
        m_Runtime = std::make_unique<HudTestRuntime>();
    }
    void TearDown() override {
        // The runtime, with its stage, goes before the base fixture is torn down, the reverse of
        // the order in SetUp.
        m_Runtime.reset();
        ArtLibraryFixture::TearDown();
    }

    // A new instance of the symbol on the stage at the position.
    std::shared_ptr<rt::DisplayObject> place(std::string_view symbol, double x = 0, double y = 0,
                                             std::string_view name = {}) {
        auto instance = art::ArtLibrary::create(symbol);
        // A failed create is reported without ending the test here, since gtest's fatal asserts
        // need a void function; the caller gets null and has to check it.
        EXPECT_TRUE(instance) << symbol;
        if (!instance)
            return nullptr;
        instance->setName(std::string(name.empty() ? symbol : name));
        instance->setX(x);
        instance->setY(y);
        m_Runtime->stage().addChild(instance);
        return instance;
    }

    // Counts lines that contain the text, so two hits within one line count once.
    int loggedCount(std::string_view text) const {
        return static_cast<int>(std::count_if(logLines.begin(), logLines.end(), [&](const std::string& line) {
            return line.find(text) != std::string::npos;
        }));
    }

    HudTestRuntime& runtime() { return *m_Runtime; }

    std::unique_ptr<HudTestRuntime> m_Runtime;
};

} // namespace vex::test

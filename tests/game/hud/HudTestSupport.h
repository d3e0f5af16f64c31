/*
 * Builds the ground the HUD tests stand on: a watchable model, and a fixture that gives each test
 * fresh HUD state. Tests put the model into the HUD variables, make elements, let the managers
 * resolve and redraw, and then look at texts, call counts or captured log lines. The managers,
 * services and stage pointer are process-wide, so TearDown undoes what SetUp installed.
 */
#pragma once

// The HUD tests: the compiled "hud_test" art, a stage, recording services,
// captured log lines, and a clean HUD state before and after each test.

#include "art/ArtLibrary.h"
#include "art/SymbolInstance.h"
#include "engine/app/Globals.h"
#include "art/ArtTestSupport.h"
#include "game/hud/HudElement.h"
#include "game/hud/HudElementFactory.h"
#include "game/hud/HudManager.h"
#include "game/hud/HudServices.h"
#include "game/hud/HudVariableManager.h"
#include "gpu2d/events/Event.h"
#include "gpu2d/events/EventDispatcher.h"
#include "rt/lang/ClassRegistry.h"
#include "rt/platform/NativeStage.h"
#include "support/FakeHudServices.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace vex::test {

// A model the bindings can watch: a 2D-framework dispatcher whose values are
// dynamic members, plus one declared reader.
class HudTestModel : public gpu2d::events::EventDispatcher {
    RT_DECLARE_CLASS(HudTestModel)
public:
    int32_t getXpTowardNextLevel() const {
        // Counted so that a test can prove a path lookup called the reader exactly once; the count
        // is mutable because the reader is const.
        ++m_ReaderCalls;
        return 42;
    }
    void dispatch(std::string_view type) {
        gpu2d::events::Event event{std::string(type)};
        dispatchEvent(event);
    }
    mutable int m_ReaderCalls = 0;
};

inline const rt::ClassInfo& HudTestModel::staticClassInfo() {
    static const rt::ClassInfo& info = rt::detail::buildClassInfo<HudTestModel, rt::Object>(
        "com.vexmoor.test", "HudTestModel", [](rt::ClassBuilder<HudTestModel>& c) {
            // Lets tests add members at run time with set(), such as level, which then resolve by
            // name like declared ones.
            c.dynamic();
            c.reader("getXpTowardNextLevel", &HudTestModel::getXpTowardNextLevel);
            // Found when a path names a member that the instance itself lacks.
            c.staticMember("kStaticFallback", [] { return rt::Value("from the class"); });
        });
    return info;
}

class HudFixture : public ArtLibraryFixture {
protected:
    void SetUp() override {
        ArtLibraryFixture::SetUp();
        loadFixture("hud_test");
        m_Stage = rt::NativeStage::create(1024, 768);
        game::Globals::nativeStage = m_Stage.get();
        m_Services = std::make_shared<FakeHudServices>();
        game::hud::HudServices::install(m_Services);
        game::hud::HudManager::reset();
        game::hud::HudVariableManager::reset();
        game::hud::HudElementFactory::reset();
    }
    void TearDown() override {
        game::hud::HudManager::reset();
        game::hud::HudVariableManager::reset();
        game::hud::HudServices::install(nullptr);
        // Globals holds a raw pointer, so it is cleared before the stage it points to is released.
        game::Globals::nativeStage = nullptr;
        m_Stage.reset();
        ArtLibraryFixture::TearDown();
    }

    // A root element over a new instance of the symbol, named after it, on the stage.
    std::shared_ptr<game::hud::HudElement> rootOver(std::string_view symbol) {
        auto instance = art::ArtLibrary::create(symbol);
        // EXPECT with an explicit return, since gtest's ASSERT macros only work in functions
        // returning void; callers get null for an unknown symbol.
        EXPECT_TRUE(instance) << symbol;
        if (!instance)
            return nullptr;
        instance->setName(std::string(symbol));
        m_Stage->addChild(instance);
        return game::hud::HudElement::create<game::hud::HudElement>(instance, nullptr);
    }

    bool logged(std::string_view text) const {
        return std::any_of(logLines.begin(), logLines.end(),
                           [&](const std::string& line) { return line.find(text) != std::string::npos; });
    }
    int loggedCount(std::string_view text) const {
        // Counts matching lines, not occurrences: a line holding the text twice adds one.
        return static_cast<int>(std::count_if(logLines.begin(), logLines.end(), [&](const std::string& line) {
            return line.find(text) != std::string::npos;
        }));
    }

    std::shared_ptr<rt::NativeStage> m_Stage;
    std::shared_ptr<FakeHudServices> m_Services;
};

} // namespace vex::test

#pragma once

// Dialogs against the stand-in server on loopback: the restartable client of
// PlayerRestartFixture over the bundled art, on a 1024x768 stage with the
// display's three layers, and the player's way of pressing a button.

#ifdef VEX_HAVE_STANDIN

#include "art/ArtTestSupport.h"
#include "game/player/PlayerStandinFixture.h"

#include "art/ArtLibrary.h"
#include "engine/display/NativeDisplay.h"
#include "game/hud/HudManager.h"
#include "game/hud/HudVariableManager.h"
#include "game/hud/buttons/ButtonElement.h"
#include "rt/display/Sprite.h"
#include "rt/platform/NativeStage.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace vex::test {

class HudStandinFixture : public PlayerRestartFixture {
protected:
    void SetUp() override {
        PlayerRestartFixture::SetUp();
        if (HasFatalFailure())
            return;
        art::ArtLibrary::reset();
        ASSERT_TRUE(art::ArtLibrary::load(artFixtureBytes("bundled"), "bundled"));
        m_Stage = rt::NativeStage::create(1024, 768);
        engine::NativeDisplay::reset();
        m_Display = engine::NativeDisplay::create();
        for (const char* name : {"hud", "dialogs", "loadingUi"})
            m_Display->addLayer(rt::Sprite::create(), name);
        m_Stage->addChild(m_Display);
    }
    void TearDown() override {
        engine::NativeDisplay::reset();
        m_Display.reset();
        game::Globals::nativeStage = nullptr;
        m_Stage.reset();
        art::ArtLibrary::reset();
        PlayerRestartFixture::TearDown();
    }

    // The stage is the game's, at the art's scale.
    void putOnStage() {
        game::Globals::nativeStage = m_Stage.get();
        game::Globals::setGlobalStageScale(1024, 768);
    }
    // A client started and loaded from the server, its HUD values ready.
    game::Player::PlayerPtr startOnStage() {
        auto player = startClient();
        putOnStage();
        game::hud::HudVariableManager::init();
        return player;
    }
    void frames(int count = 8) {
        for (int frame = 0; frame < count; ++frame) {
            m_Stage->runFrameEvents();
            game::hud::HudManager::update();
        }
    }
    // Frames for the art to settle, then a tap at the button through the input manager.
    void press(const std::shared_ptr<game::hud::ButtonElement>& button) {
        ASSERT_TRUE(button);
        frames();
        game::hud::ButtonElement::resetClickLock();
        clock->advance(1000);
        ASSERT_EQ(button->pressAsPlayer(), game::hud::ButtonElement::PlayerPress::Pressed);
        game::hud::HudManager::update();
    }
    // Requests of that service the server was handed since its start or the last clear.
    int sent(const std::string& service) {
        int count = 0;
        for (const auto& request : serverLog())
            count += request.contains("service") && request["service"] == service ? 1 : 0;
        return count;
    }

    std::shared_ptr<rt::NativeStage> m_Stage;
    std::shared_ptr<engine::NativeDisplay> m_Display;
};

} // namespace vex::test

#endif // VEX_HAVE_STANDIN

#pragma once

// Dialog tests: the compiled "hud_test" art over the headless input runtime,
// a native display with its "hud", "dialogs" and "loadingUi" layers on the
// stage, the dialog manager reaching the recording HUD services, and the
// manager, the curtain and the waits emptied before and after.

#include "engine/display/NativeDisplay.h"
#include "game/hud/HudInputSupport.h"
#include "game/hud/HudManager.h"
#include "game/hud/HudServices.h"
#include "game/hud/dialog/Dialog.h"
#include "managers/ui/DialogManager.h"
#include "rt/display/Sprite.h"
#include "rt/events/Event.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace vex::test {

// A plain dialog over any symbol of the test art, with flags of the test's choosing.
class TestDialog : public game::hud::dialog::Dialog {
public:
    TestDialog(std::string_view symbol, uint32_t flags, std::string label)
        : Dialog(createArt(symbol), nullptr), m_Flags(flags), m_Label(std::move(label)) {}
    std::string dialogClassName() const override { return m_Label; }
    int m_Gained = 0;
    int m_Lost = 0;
    const uint32_t m_Flags;
    const std::string m_Label;

protected:
    void setDialogFlags() override { m_DialogFlag = m_Flags; }
    void onGainedActive() override { ++m_Gained; }
    void onLostActive() override { ++m_Lost; }
};

class DialogFixture : public HudInputFixture {
protected:
    void SetUp() override {
        HudInputFixture::SetUp();
        engine::NativeDisplay::reset();
        managers::DialogManager::reset();
        m_Display = engine::NativeDisplay::create();
        for (const char* name : {"hud", "dialogs", "loadingUi"}) {
            auto layer = rt::Sprite::create();
            m_Display->addLayer(layer, name);
        }
        runtime().stage().addChild(m_Display);
        game::hud::HudServices::installDialogServices();
    }
    void TearDown() override {
        managers::DialogManager::reset();
        game::hud::HudManager::reset();
        managers::DialogServices::install(nullptr);
        engine::NativeDisplay::reset();
        m_Display.reset();
        HudInputFixture::TearDown();
    }

    std::shared_ptr<TestDialog> make(uint32_t flags, std::string label,
                                     std::string_view symbol = "PlainDialogTestMC") {
        return game::hud::HudElement::create<TestDialog>(symbol, flags, std::move(label));
    }

    std::shared_ptr<rt::DisplayObjectContainer> layer() { return managers::DialogManager::dialogLayer(); }

    // The dialog layer bottom to top: labels, "backdrop" for the shared one.
    std::string layerText() {
        std::string text;
        auto dialogs = layer();
        for (int index = 0; index < dialogs->numChildren(); ++index) {
            const auto& child = dialogs->getChildAt(index);
            auto* owner = managers::DialogManager::getDialogByDisplayObject(child.get());
            std::string name = owner ? owner->dialogClassName() : std::string("backdrop");
            if (owner && managers::DialogManager::isActive(owner))
                name += "*";
            text += (text.empty() ? "" : " ") + name;
        }
        return text.empty() ? "-" : text;
    }

    FakeHudServices& services() { return runtime().hudServices(); }

    std::shared_ptr<engine::NativeDisplay> m_Display;
};

} // namespace vex::test

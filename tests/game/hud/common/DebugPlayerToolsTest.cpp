// The developer tools for player identities: the list of the device's
// identities, a row's select and delete, and the ten-key pad; made by the
// art-name table only in a debug build.

#ifdef VEX_HAVE_STANDIN

#include "game/hud/DialogTestSupport.h"

#include "art/ArtLibrary.h"
#include "art/SymbolInstance.h"
#include "engine/app/Globals.h"
#include "game/hud/HudManager.h"
#include "game/hud/buttons/NumPad.h"
#include "game/hud/common/DebugPlayerTools.h"
#include "game/hud/common/HudText.h"
#include "managers/platform/PlatformManager.h"
#include "managers/session/SessionServices.h"
#include "rt/app/Config.h"
#include "rt/events/KeyboardEvent.h"
#include "rt/events/MouseEvent.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <memory>
#include <string>

namespace vex::test {

namespace {

using game::hud::DebugPlayerSelectorInfoLight;
using game::hud::DebugPlayerVerticalContainer;
using game::hud::HudElement;
using game::hud::NumPad;
using managers::PlatformManager;

// Fixture for the identity list and the number pad. Both hang under one holder element, and the
// identities come from the static list in PlatformManager, so a test fills that list before it
// calls list().
class DebugPlayerToolsTest : public DialogFixture {
protected:
    void SetUp() override {
        DialogFixture::SetUp();
        loadFixture("bundled");
        // Must be set before any row is made, since the art-name table picks the debug classes by
        // it.
        rt::Config::instance().set("debugBuild", "true");
        // Deleting an identity writes the userGuid file; this sends it to the test's own temporary
        // directory.
        rt::Config::instance().set("storageDir", m_Storage.path().string());
        PlatformManager::s_Uuids.clear();
        game::Globals::s_Environment = game::Globals::kEnvironmentDevel;
        m_Holder = HudElement::create<HudElement>(rt::Sprite::create(), nullptr);
    }
    void TearDown() override {
        // The list and the pad were created with the holder as parent but not added to its
        // children here, so they are cleaned up by hand, and before the holder.
        if (m_List)
            m_List->cleanup();
        if (m_Pad)
            m_Pad->cleanup();
        m_Holder->cleanup();
        PlatformManager::s_Uuids.clear();
        // A player picked from the debug list marks the session a debug
        // runtime, which silences every later test's statistics.
        managers::SessionServices::install(nullptr);
        game::Globals::reset();
        // The configuration is a singleton that outlives the test, so both keys are taken out
        // again.
        rt::Config::instance().unset("debugBuild");
        rt::Config::instance().unset("storageDir");
        DialogFixture::TearDown();
    }

    // The debug, trace and spoofing flags keep their defaults; a test that needs them sets them on
    // the result.
    static managers::vo::UuidPlayerIdPair pair(const std::string& uuid, uint32_t environment, double id) {
        managers::vo::UuidPlayerIdPair made(uuid);
        made.m_Environment = environment;
        made.m_PlayerId = id;
        made.m_PlayerName = "name " + uuid;
        return made;
    }
    std::shared_ptr<DebugPlayerVerticalContainer> list() {
        auto art = art::ArtLibrary::create("ListTestMC");
        m_List = HudElement::create<DebugPlayerVerticalContainer>(art, m_Holder.get());
        // Builds the first rows from the identities present now; later ones need
        // updatePlayerButtons().
        m_List->initVariables();
        return m_List;
    }
    // Picks the rows out of the list's children by type, in child order. The returned pointers
    // keep a row alive even after the list has dropped it.
    std::vector<std::shared_ptr<DebugPlayerSelectorInfoLight>> rows() const {
        std::vector<std::shared_ptr<DebugPlayerSelectorInfoLight>> found;
        for (const auto& child : m_List->children()) {
            if (auto row = std::dynamic_pointer_cast<DebugPlayerSelectorInfoLight>(child))
                found.push_back(row);
        }
        return found;
    }
    std::shared_ptr<NumPad> pad() {
        m_Pad = HudElement::create<NumPad>(art::ArtLibrary::create("NumPadMC"), m_Holder.get());
        m_Pad->initVariables();
        return m_Pad;
    }
    // Sends the key to the native stage, where the pad listens while it is shown, so no focus or
    // pad pointer is needed.
    static void key(uint32_t code) {
        rt::KeyboardEvent event(rt::KeyboardEvent::kKeyDown, true, false, 0, code);
        game::Globals::nativeStage->dispatchEvent(event);
    }

    TempDir m_Storage;
    std::shared_ptr<HudElement> m_Holder;
    std::shared_ptr<DebugPlayerVerticalContainer> m_List;
    std::shared_ptr<NumPad> m_Pad;
};

TEST_F(DebugPlayerToolsTest, RowsForTheCurrentEnvironmentOnlyAddedIncrementally) {
    // B belongs to another environment than the one set in SetUp, so it gets no row.
    PlatformManager::s_Uuids = {pair("A", 0, 41), pair("B", 1, 42), pair("C", 0, 43)};
    list();
    auto made = rows();
    ASSERT_EQ(made.size(), 2U);
    const double height = made[0]->getDisplay()->height();
    EXPECT_EQ(made[0]->getDisplay()->name(), "debugPlayerSelectorInfoLightMC0");
    // The name ends in the index within the identity list, not the row number: C is entry 2 but
    // the second row. The position below counts rows, so B leaves no gap.
    EXPECT_EQ(made[1]->getDisplay()->name(), "debugPlayerSelectorInfoLightMC2");
    EXPECT_DOUBLE_EQ(made[0]->getDisplay()->y(), 0);
    EXPECT_DOUBLE_EQ(made[1]->getDisplay()->y(), height + 20);
    // The row reads its identity.
    EXPECT_EQ(made[1]->getValue("playerSelect$playerId").toString(), "43");

    // Entries already examined are not looked at again, even when they change.
    PlatformManager::s_Uuids[1].m_Environment = 0;
    // D is entry 3 and becomes the third row, at 2 * (height + 20). B now matches the environment
    // but was already passed over.
    PlatformManager::s_Uuids.push_back(pair("D", 0, 44));
    m_List->updatePlayerButtons();
    made = rows();
    ASSERT_EQ(made.size(), 3U);
    EXPECT_EQ(made[2]->getDisplay()->name(), "debugPlayerSelectorInfoLightMC3");
    EXPECT_DOUBLE_EQ(made[2]->getDisplay()->y(), 2 * (height + 20));
    // The two counters differ: three rows shown, four entries examined, B being the one without a
    // row.
    EXPECT_EQ(m_List->rowsShown(), 3);
    EXPECT_EQ(m_List->uuidsExamined(), 4);

    m_List->resetList();
    EXPECT_TRUE(rows().empty());
    EXPECT_TRUE(m_List->scrollObjects().empty());
}

TEST_F(DebugPlayerToolsTest, ATapSelectsTheIdentityWithItsFlagsAndDeleteForgetsIt) {
    auto spoofing = pair("A", 0, 41);
    spoofing.m_Debug = true;
    spoofing.m_IsSpoofing = true;
    // The flags are combined as bits: debug and spoofing together give 5, tracing alone gives 2,
    // so they do not overlap.
    EXPECT_EQ(DebugPlayerSelectorInfoLight::selectFlags(spoofing), 5U);
    auto traced = pair("B", 0, 42);
    traced.m_TraceEnabled = true;
    EXPECT_EQ(DebugPlayerSelectorInfoLight::selectFlags(traced), 2U);

    PlatformManager::s_Uuids = {spoofing, traced};
    list();
    auto made = rows();
    ASSERT_EQ(made.size(), 2U);
    rt::MouseEvent click(rt::MouseEvent::kClick);
    // Calls the handler directly, so the test does not depend on where the row lies on the stage.
    made[0]->onPlayerSelectClick(click);
    EXPECT_EQ(game::Globals::playerID, 41);
    EXPECT_TRUE(game::Globals::isSpoofing());

    ASSERT_TRUE(made[1]->deleteButton());
    made[1]->deleteElement(click);
    // The delete stops the event, so the same tap does not travel on to handlers further up.
    EXPECT_TRUE(click.isPropagationStopped());
    ASSERT_EQ(PlatformManager::s_Uuids.size(), 1U);
    EXPECT_EQ(PlatformManager::s_Uuids[0].m_Uuid, "A");
    std::ifstream stream(m_Storage.file("userGuid"));
    const std::string written{std::istreambuf_iterator<char>(stream), std::istreambuf_iterator<char>()};
    // The quotes are part of the search: the name "name A" also holds the letter, but only the
    // bare uuid matches "A" with both quotes.
    EXPECT_NE(written.find("\"A\""), std::string::npos) << written;
    EXPECT_EQ(written.find("\"B\""), std::string::npos) << written;
    // The row outlives its identity, so its button is switched off and a further tap has nothing
    // to act on.
    EXPECT_FALSE(made[1]->m_ButtonEnabled);
    // Its row stays until the list is rebuilt.
    EXPECT_EQ(rows().size(), 2U);
}

TEST_F(DebugPlayerToolsTest, OutsideADebugBuildTheRowsArePlainElements) {
    rt::Config::instance().set("debugBuild", "false");
    auto row = art::ArtLibrary::create("DebugPlayerSelectorInfoLightMC");
    // The class is chosen when the display is checked, so changing the setting between two calls
    // is enough to get both kinds.
    game::hud::HudManager::checkDisplay(row, m_Holder.get(), false);
    auto element = m_Holder->getChildElementByDisplay(row.get());
    ASSERT_TRUE(element);
    EXPECT_FALSE(std::dynamic_pointer_cast<DebugPlayerSelectorInfoLight>(element));
    rt::Config::instance().set("debugBuild", "true");
    // A new art instance, because the first one already has its plain element under the holder.
    auto debugRow = art::ArtLibrary::create("DebugPlayerSelectorInfoLightMC");
    game::hud::HudManager::checkDisplay(debugRow, m_Holder.get(), false);
    EXPECT_TRUE(std::dynamic_pointer_cast<DebugPlayerSelectorInfoLight>(
        m_Holder->getChildElementByDisplay(debugRow.get())));
}

TEST_F(DebugPlayerToolsTest, ThePadTakesTenDigitsAsASixtyFourBitNumber) {
    auto numPad = pad();
    EXPECT_FALSE(numPad->getDisplay()->visible());
    EXPECT_EQ(numPad->getId(), 0);
    numPad->toggleVisibility();
    ASSERT_TRUE(numPad->getDisplay()->visible());
    // Eleven digits are sent and the last, 7, is dropped because the pad is full at ten. Keypad
    // codes run from 96 for 0 to 105 for 9.
    for (uint32_t digit : {9u, 8u, 7u, 6u, 5u, 4u, 3u, 2u, 1u, 0u, 7u})
        key(96 + digit);
    EXPECT_EQ(numPad->digits(), "9876543210");
    // Above 4294967295, so the number would not fit in 32 bits.
    EXPECT_EQ(numPad->getId(), 9876543210LL);
    // Backspace takes off the last digit.
    key(8);
    EXPECT_EQ(numPad->digits(), "987654321");
    int spoofs = 0;
    key(13); // no spoof function: nothing
    // Enter calls the function with no mouse event, so it adds 1; a call with an event would add
    // 10 and show up in the count.
    numPad->setSpoofFunction([&spoofs](rt::MouseEvent* event) { spoofs += event ? 10 : 1; });
    key(13);
    EXPECT_EQ(spoofs, 1);
    // Hiding the pad clears what was typed, so it opens empty the next time.
    numPad->toggleVisibility();
    EXPECT_EQ(numPad->digits(), "");
    EXPECT_EQ(numPad->getId(), 0);
    key(97); // hidden: the keys are not heard
    EXPECT_EQ(numPad->digits(), "");
    // Hiding also takes the listener off the stage, which is why the key above had no effect.
    EXPECT_FALSE(game::Globals::nativeStage->hasEventListener(rt::KeyboardEvent::kKeyDown));
}

} // namespace

} // namespace vex::test

#endif

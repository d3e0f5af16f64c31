// A store item bought with a tap on its button, against the stand-in server
// on loopback: a new player's price paid and reward granted once, both kept
// across a restart, and the same item bought again after it.

#ifdef VEX_HAVE_STANDIN

#include "art/ArtTestSupport.h"
#include "game/player/PlayerStandinFixture.h"

#include "art/ArtLibrary.h"
#include "art/SymbolInstance.h"
#include "game/hud/HudElement.h"
#include "game/hud/HudManager.h"
#include "game/hud/HudServices.h"
#include "game/hud/HudVariableManager.h"
#include "game/hud/buttons/ButtonElement.h"
#include "game/hud/store/StoreItemButton.h"
#include "game/session/PlayfieldBindings.h"
#include "managers/loot/LootManager.h"
#include "managers/store/StoreManager.h"
#include "managers/store/vo/StoreItemVO.h"
#include "managers/ui/DialogManager.h"
#include "rt/display/Sprite.h"
#include "rt/platform/NativeStage.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

using game::hud::HudVariableManager;
using game::hud::StoreItemButton;

// Bundled item that the test expects to cost 100 lunar and to give 25 dust on each purchase.
constexpr int32_t kDustPackItem = 2601;

// Puts the real store button on a stage inside a client that can be restarted against the server.
// SetUp loads the art and installs the loot services, itemButton binds and draws one button, and
// buyWithATap presses it and waits for the server's answer. The stage outlives a client restart,
// while the button has to be dropped before the restart and built again after it.
class StoreItemButtonStandinTest : public vex::test::PlayerRestartFixture {
protected:
    void SetUp() override {
        PlayerRestartFixture::SetUp();
        // A fatal assertion in the base SetUp returns only from that function, so it has to be
        // checked here before the art and the stage are set up.
        if (HasFatalFailure())
            return;
        art::ArtLibrary::reset();
        ASSERT_TRUE(art::ArtLibrary::load(vex::test::artFixtureBytes("bundled"), "bundled"));
        game::hud::HudServices::install(nullptr);
        // Rewards reach the player through the loot manager's handlers, as in the game.
        m_PreviousServices = game::PlayerServices::install(std::make_shared<game::PlayfieldPlayerServices>());
        m_Stage = rt::NativeStage::create(1024, 768);
        game::Globals::nativeStage = m_Stage.get();
    }
    void TearDown() override {
        dropButton();
        managers::DialogManager::reset();
        game::hud::HudManager::reset();
        HudVariableManager::reset();
        // The global is a raw pointer into m_Stage, so it is cleared before the stage is released.
        game::Globals::nativeStage = nullptr;
        m_Stage.reset();
        art::ArtLibrary::reset();
        managers::LootManager::reset();
        game::PlayerServices::install(std::move(m_PreviousServices));
        PlayerRestartFixture::TearDown();
    }

    // The item's button on the stage, bound as its store list binds it, first drawn.
    std::shared_ptr<StoreItemButton> itemButton(int32_t itemId) {
        dropButton();
        // A restarted client has its stage again.
        game::Globals::nativeStage = m_Stage.get();
        game::hud::HudManager::reset();
        HudVariableManager::reset();
        HudVariableManager::init();
        const auto item = managers::StoreManager::getItemById(itemId);
        EXPECT_TRUE(item) << itemId;
        // The key is the path of display names down to the button, "R" then "it", plus the
        // variable's name. It has to be filled before the element is created over that sprite.
        HudVariableManager::addToHash("R.it.storeItem", rt::Value(item));
        auto instance = art::ArtLibrary::create("StoreItemButtonMC");
        instance->setName("it");
        auto sprite = rt::Sprite::create();
        sprite->setName("R");
        sprite->addChild(instance);
        m_Stage->addChild(sprite);
        m_Root = game::hud::HudElement::create<game::hud::HudElement>(sprite, nullptr);
        game::hud::HudManager::update();
        return m_Root->children().empty() ? nullptr
                                          : std::dynamic_pointer_cast<StoreItemButton>(m_Root->children()[0]);
    }
    // Cleans the element up while its sprite is still attached, then takes the sprite off the
    // stage. Without a root it does nothing, so itemButton and TearDown can call it at any time.
    void dropButton() {
        if (m_Root) {
            m_Root->cleanup();
            if (auto* parent = m_Root->getDisplay()->parent())
                parent->removeChild(m_Root->getDisplay());
        }
        m_Root.reset();
    }
    // A tap at the button and the purchase carried to the server.
    void buyWithATap(int32_t itemId) {
        auto button = itemButton(itemId);
        ASSERT_TRUE(button);
        ASSERT_TRUE(button->m_ButtonEnabled);
        // Well past the buttons' lock against double presses.
        clock->advance(1000);
        game::hud::ButtonElement::resetClickLock();
        EXPECT_EQ(button->pressAsPlayer(), game::hud::ButtonElement::PlayerPress::Pressed);
        managers::TransactionManager::flush();
        // The balances are compared only after the server has answered. The assertion leaves just
        // this helper, which is why the test wraps its calls in ASSERT_NO_FATAL_FAILURE.
        ASSERT_TRUE(pumpUntil([] { return managers::TransactionManager::isLastCallComplete(); })) << allLog();
    }

    std::shared_ptr<rt::NativeStage> m_Stage;
    std::shared_ptr<game::hud::HudElement> m_Root;
    std::shared_ptr<game::PlayerServices> m_PreviousServices;
};

// Starting from 500 lunar and 10 dust, the first tap leaves 400 and 35, the restart must read back
// 400 and 35, the second tap leaves 300 and 60, and the last restart reads 300 and 60.
TEST_F(StoreItemButtonStandinTest, ATapPaysOnceGrantsOnceAndBothOutliveARestart) {
    auto player = startClient();
    ASSERT_TRUE(player && player->m_PlayerDataLoaded);
    // The handler belongs to this player object, so the client started after the restart registers
    // its own before it buys.
    player->registerLootHandler();
    const int32_t lunar = player->getGameVar("currency");
    const int32_t dust = player->getDust();
    ASSERT_GE(lunar, 200) << "a new player can pay twice";

    ASSERT_NO_FATAL_FAILURE(buyWithATap(kDustPackItem));
    EXPECT_EQ(player->getGameVar("currency"), lunar - 100);
    EXPECT_EQ(player->getDust(), dust + 25);
    ASSERT_NO_FATAL_FAILURE(saveOnTimer());
    dropButton();

    resetClient();
    player = startClient();
    ASSERT_TRUE(player && player->m_PlayerDataLoaded);
    player->registerLootHandler();
    // The exact value catches both errors: a lost payment would read the starting amount, and a
    // repeated one 200 less.
    EXPECT_EQ(player->getGameVar("currency"), lunar - 100) << "paid once";
    EXPECT_EQ(player->getDust(), dust + 25) << "granted once";

    ASSERT_NO_FATAL_FAILURE(buyWithATap(kDustPackItem));
    EXPECT_EQ(player->getGameVar("currency"), lunar - 200);
    EXPECT_EQ(player->getDust(), dust + 50);
    ASSERT_NO_FATAL_FAILURE(saveOnTimer());
    dropButton();

    resetClient();
    player = startClient();
    ASSERT_TRUE(player && player->m_PlayerDataLoaded);
    EXPECT_EQ(player->getGameVar("currency"), lunar - 200);
    EXPECT_EQ(player->getDust(), dust + 50);
}

} // namespace

#endif // VEX_HAVE_STANDIN

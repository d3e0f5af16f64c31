// The store item button over a home world of its own: a tile the world has
// no room for answers "placement refused", and the button tells of the
// island's limit for habitats and quantum boosters and of nothing else.

#include "engine/PlayfieldInteractionFixture.h"

#include "art/ArtLibrary.h"
#include "art/SymbolInstance.h"
#include "engine/app/Globals.h"
#include "engine/app/LocalizationManager.h"
#include "engine/defs/loot/RewardTag.h"
#include "engine/defs/vo/CostVO.h"
#include "art/ArtTestSupport.h"
#include "game/hud/HudCreationManager.h"
#include "game/hud/HudElement.h"
#include "game/hud/HudManager.h"
#include "game/hud/HudServices.h"
#include "game/hud/HudVariableManager.h"
#include "game/hud/buttons/ButtonElement.h"
#include "game/hud/dialog/InfoDialog.h"
#include "game/hud/store/StoreItemButton.h"
#include "managers/buildings/BuildingManager.h"
#include "managers/events/EventPlayer.h"
#include "managers/session/GlobalDataManager.h"
#include "managers/store/StoreManager.h"
#include "managers/store/vo/StoreItemVO.h"
#include "managers/ui/DialogManager.h"
#include "rt/display/Sprite.h"
#include "rt/lang/Vector.h"
#include "rt/platform/NativeStage.h"
#include "support/FakeEventPlayer.h"
#include "support/FakeHudServices.h"
#include "support/ManualClock.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

using engine::RewardTag;
using engine::vo::CostVO;
using game::hud::HudVariableManager;
using game::hud::StoreItemButton;
using managers::vo::StoreItemVO;

// A player with lunar coins and nothing else.
class StoreItemPlacementPlayer final : public vex::test::FakeEventPlayer {
public:
    // The lunar balance comes back for the currency type alone. Any other cost type gets -1, which
    // is below any price of zero or more.
    int32_t getCurrencyByCostType(uint32_t type) const override {
        return type == CostVO::kCostTypeCurrency ? m_Lunar : -1;
    }
    int32_t getGameVarByCostType(uint32_t type) const override { return getCurrencyByCostType(type); }
    // Far above the price of 10 that tapToBuy() asks, so a refusal cannot come from a lack of
    // coins. tapToBuy() checks for the same 1000 after the tap.
    int32_t m_Lunar = 1000;
};

// Each test starts from managers, art and stage set up anew, and tapToBuy() then builds one store
// button, taps it and hands back the dialogs that were recorded.
class StoreItemPlacementTest : public engine::test::PlayfieldInteractionFixture {
protected:
    void SetUp() override {
        // The clock is set first, so the base fixture's own set-up already runs at time 10000.
        m_Clock->setTime(10000);
        PlayfieldInteractionFixture::SetUp();
        // The store button asks the buildings manager what a tile's building is.
        auto tags = rt::VectorObject::create(managers::vo::BuildingTagVO::kAlias);
        // The type strings are the same keys under which the test files its placed buildings in
        // m_Interaction->buildings.
        for (const auto& [id, type] : std::map<int32_t, std::string>{{1, "habitat"}, {2, "quantum lunar booster"}}) {
            auto tag = buildingTagVO(type);
            tag->id = id;
            tags->push(rt::Value(tag));
        }
        // The tags have to be stored before init(), so that they are there when the manager
        // starts.
        managers::GlobalDataManager::setData(managers::BuildingManager::kDataKeyTags, rt::Value(tags));
        managers::BuildingManager::reset();
        managers::BuildingManager::init();
        // Tiles take their tags from m_Interaction, while the button asks BuildingManager, so both
        // sources are set up here.
        engine::Tile::setBuildingTagLookup([this](int32_t id) { return m_Interaction->getTag(id); });
        m_Player = std::make_shared<StoreItemPlacementPlayer>();
        // install() hands back the player that was there before, and TearDown() puts it back.
        m_PreviousPlayer = managers::EventPlayer::install(m_Player);
        managers::StoreManager::reset();

        art::ArtLibrary::reset();
        // If the art does not load, the test body is skipped but TearDown() still runs, which is
        // why it checks m_Root for null.
        ASSERT_TRUE(art::ArtLibrary::load(vex::test::artFixtureBytes("bundled"), "bundled"));
        m_Stage = rt::NativeStage::create(1024, 768);
        // The global is a plain pointer and m_Stage owns the stage, so TearDown() clears the
        // global before it releases the stage.
        game::Globals::nativeStage = m_Stage.get();
        game::hud::HudServices::install(std::make_shared<vex::test::FakeHudServices>());
        game::hud::HudManager::reset();
        HudVariableManager::reset();
        HudVariableManager::init();
        // An info dialog is noted as "InfoDialog title/text" and any other dialog by its class
        // name alone. The test compares whole strings, so this format and its expectations must
        // change together.
        game::hud::HudCreationManager::setHandOverObserver([this](const game::hud::dialog::Dialog& dialog, bool) {
            const auto* info = dynamic_cast<const game::hud::dialog::InfoDialog*>(&dialog);
            m_Dialogs.push_back(dialog.dialogClassName() +
                                (info ? " " + info->infoTitle() + "/" + info->infoText() : std::string()));
        });
    }
    // The button goes first, while the stage, the art and the managers it was built on still
    // stand. The base fixture goes last.
    void TearDown() override {
        if (m_Root)
            m_Root->cleanup();
        m_Root.reset();
        // The observer captures this fixture, so it is taken off before the fixture goes away.
        game::hud::HudCreationManager::setHandOverObserver(nullptr);
        managers::DialogManager::reset();
        game::hud::HudManager::reset();
        HudVariableManager::reset();
        game::hud::HudServices::install(nullptr);
        game::Globals::nativeStage = nullptr;
        m_Stage.reset();
        art::ArtLibrary::reset();
        managers::StoreManager::reset();
        managers::BuildingManager::reset();
        managers::EventPlayer::install(m_PreviousPlayer);
        PlayfieldInteractionFixture::TearDown();
    }

    // Taps the button of a 10 lunar item granting the tile and gives the dialogs it opened.
    std::vector<std::string> tapToBuy(int32_t tile) {
        // A test taps several times, and each button is built under the same names "R" and "it".
        // The previous one is cleaned up before its successor appears.
        if (m_Root)
            m_Root->cleanup();
        m_Root.reset();
        auto item = std::make_shared<StoreItemVO>();
        // Adding the tile gives each tile tapped in a test an item id of its own.
        item->id = 2620 + tile;
        item->m_Limit = -1;
        auto rewards = rt::VectorObject::create(RewardTag::kAlias);
        auto reward = std::make_shared<RewardTag>();
        reward->m_Type = RewardTag::kRewardTypeTile;
        reward->setId(tile);
        reward->setValue(1);
        rewards->push(rt::Value(reward));
        item->m_Rewards = rt::Value(rewards);
        auto costs = rt::VectorObject::create(CostVO::kAlias);
        costs->push(rt::Value(std::make_shared<CostVO>(CostVO::kCostTypeCurrency, 10)));
        item->m_Costs = rt::Value(costs);
        // The key is the path of the names given below: sprite "R", instance "it", then the
        // variable. It is filled before the element is created, so the item is already there when
        // the button is built.
        HudVariableManager::addToHash("R.it.storeItem", rt::Value(item));
        auto instance = art::ArtLibrary::create("StoreItemButtonMC");
        instance->setName("it");
        auto sprite = rt::Sprite::create();
        sprite->setName("R");
        sprite->addChild(instance);
        m_Stage->addChild(sprite);
        m_Root = game::hud::HudElement::create<game::hud::HudElement>(sprite, nullptr);
        game::hud::HudManager::update();
        // No child at all and a first child of another class both end as null.
        auto button = m_Root->children().empty()
                          ? nullptr
                          : std::dynamic_pointer_cast<StoreItemButton>(m_Root->children()[0]);
        // A fatal ASSERT cannot be used in a function that returns a value, so the check is an
        // EXPECT followed by an early return.
        EXPECT_TRUE(button);
        if (!button)
            return {};
        // Whatever was recorded while the button was being built is dropped, so the result holds
        // only what the tap opened.
        m_Dialogs.clear();
        // Time moves on and the click lock is lifted, so that an earlier tap in the same test
        // cannot hold this one back.
        m_Clock->advance(1000);
        game::hud::ButtonElement::resetClickLock();
        EXPECT_EQ(button->pressAsPlayer(), game::hud::ButtonElement::PlayerPress::Pressed);
        EXPECT_FALSE(m_Playfield->isPlacementInProgress()) << "nothing to put down";
        EXPECT_EQ(m_Player->m_Lunar, 1000) << "nothing paid";
        return m_Dialogs;
    }

    vex::test::ManualClock::Installed m_Clock;
    std::shared_ptr<StoreItemPlacementPlayer> m_Player;
    std::shared_ptr<managers::EventPlayer> m_PreviousPlayer;
    std::shared_ptr<rt::NativeStage> m_Stage;
    std::shared_ptr<game::hud::HudElement> m_Root;
    std::vector<std::string> m_Dialogs;
};

TEST_F(StoreItemPlacementTest, ARefusedPlacementTellsOfTheIslandsLimitForHabitatsAndBoostersOnly) {
    const auto home = island(3, 3);
    ASSERT_TRUE(home);
    // The island holds three habitats and one quantum booster at most.
    m_Interaction->buildings["habitat"] = {place(kHabitat, 1, 1), place(kHabitat, 3, 1), place(kHabitat, 1, 3)};
    m_Interaction->buildings["quantum lunar booster"] = {place(kBooster, 3, 3)};
    const std::string failed = managers::LocalizationManager::msg("Purchase Failed");
    // Comparing the whole list also proves that exactly one dialog opened.
    EXPECT_EQ(tapToBuy(kHabitat), std::vector<std::string>{"InfoDialog " + failed + "/" +
                                                          managers::LocalizationManager::msg("Max Habitats Per Island")});
    EXPECT_EQ(tapToBuy(kBooster), std::vector<std::string>{"InfoDialog " + failed + "/" +
                                                          managers::LocalizationManager::msg("Max Quantums Per Island")});
    // Without an island of the player's any tile is refused; another building's refusal tells nothing.
    m_Playfield->m_PlayerIslands.clear();
    // The tap itself still has to count as pressed, with nothing paid. Only the list of dialogs is
    // empty.
    EXPECT_EQ(tapToBuy(kShop), std::vector<std::string>{});
}

} // namespace

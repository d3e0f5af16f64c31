// The laboratory's item slot, the talisman recipe list and the price label
// over the bundled content and art: a level-5 player with a laboratory at
// upgrade 1 and 150 dust.

#ifdef VEX_HAVE_STANDIN

#include "game/GameServicesScope.h"
#include "game/player/PlayerFixture.h"

#include "art/ArtLibrary.h"
#include "art/SymbolInstance.h"
#include "engine/app/LocalizationManager.h"
#include "engine/creatures/ElementManager.h"
#include "engine/creatures/MonsterManager.h"
#include "engine/creatures/MonsterRarityManager.h"
#include "engine/creatures/TalismanManager.h"
#include "engine/creatures/TalismanRecipeTag.h"
#include "engine/creatures/vo/MonsterRarityTagVO.h"
#include "engine/creatures/vo/MonsterSkillVO.h"
#include "engine/defs/Defs.h"
#include "engine/defs/Macro.h"
#include "engine/defs/loot/LootTag.h"
#include "engine/defs/vo/BuildingItemVO.h"
#include "engine/defs/vo/CostVO.h"
#include "engine/defs/vo/CraftableUpgradeVO.h"
#include "engine/display/NativeDisplay.h"
#include "engine/iso/IsoVec.h"
#include "engine/objects/GameObj.h"
#include "engine/objects/ModelServices.h"
#include "engine/playfield/PlayfieldServices.h"
#include "engine/records/BuildingAppointmentDataVO.h"
#include "engine/records/BuildingDataVO.h"
#include "engine/tiles/Tile.h"
#include "engine/tiles/TileTag.h"
#include "art/ArtTestSupport.h"
#include "game/hud/HudCreationManager.h"
#include "game/hud/HudManager.h"
#include "game/hud/HudServices.h"
#include "game/hud/HudVariableManager.h"
#include "game/hud/buttons/ButtonElement.h"
#include "game/hud/common/CostElement.h"
#include "game/hud/dialog/InfoDialog.h"
#include "game/hud/laboratory/LaboratoryConfirmations.h"
#include "game/hud/laboratory/CraftingItemDialogButton.h"
#include "game/hud/main/TargetTileValues.h"
#include "game/hud/talismans/RecipeScrollCollection.h"
#include "game/hud/talismans/RecipeScrollCollectionObject.h"
#include "game/session/GameInstall.h"
#include "game/session/PlayfieldBindings.h"
#include "generated/io2/ItemSaveData.h"
#include "generated/io2/PlayerSaveData.h"
#include "managers/assets/ModelManagerServices.h"
#include "managers/assets/UIManager.h"
#include "managers/buildings/BuildingManager.h"
#include "managers/loot/LootManager.h"
#include "managers/session/RegisterClassAliases.h"
#include "managers/session/TimeManager.h"
#include "managers/ui/DialogManager.h"
#include "rt/display/DisplayObjectContainer.h"
#include "rt/display/InteractiveObject.h"
#include "rt/display/MovieClip.h"
#include "rt/display/Sprite.h"
#include "rt/events/Event.h"
#include "rt/events/EventDispatcher.h"
#include "rt/lang/Array.h"
#include "rt/lang/Object.h"
#include "rt/lang/Vector.h"
#include "rt/text/TextField.h"
#include "support/BundledContent.h"
#include "support/HudTestRuntime.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

using BM = managers::BuildingManager;
using game::hud::CraftingItemDialogButton;
using game::hud::HudCreationManager;
using game::hud::HudElement;
using game::hud::HudManager;
using game::hud::HudVariableManager;
using managers::DialogManager;
using managers::LocalizationManager;

// Puts HUD widgets on an offscreen stage, taps them as a player would and checks what they show,
// which dialogs they queue and what the managers then hold. The base fixture installs content,
// managers, services and one laboratory tile in a fixed order and takes them down roughly in
// reverse, since much of that state is global. A test prepares levels or jobs first, then builds
// the widget: the helpers publish its inputs in the HUD variable hash under the path "R.w", create
// the element tree over the art and run a HUD update. Later changes reach a standing widget
// through a redraw or a timer tick. The derived recipe fixture reuses the same setup for the
// scroll list.
constexpr int32_t kLabTile = 311;
// This is exactly what item 1002 needs (1) and one short of what item 1003 needs (2), so the same
// laboratory shows both an open and a locked slot at item level 0.
constexpr int32_t kLabUpgrade = 1;
// Within what a player without a forge holds (the forge definition's first capacity, 200).
constexpr int32_t kStartDust = 150;

// The game's playfield without the job timers over tiles, which want a GPU.
class LabPlayfieldServices final : public game::GamePlayfieldServices {
public:
    // Naming the engine class in the call turns off virtual dispatch, so it goes straight to the
    // engine's version and past anything GamePlayfieldServices does for a build timer.
    std::shared_ptr<engine::TileWidget> createBuildTimer(
        const std::shared_ptr<engine::Tile>& tile,
        const std::shared_ptr<game::tracked::BuildingAppointmentDataVO>& job) override {
        return engine::PlayfieldServices::createBuildTimer(tile, job);
    }
};

// The laboratory tile stays in the fixture, and tests change its upgrade or book jobs on it
// directly. Static managers carry state from test to test unless it is reset, so whatever SetUp
// installs needs its counterpart in TearDown.
class LaboratoryWidgetsTest : public vex::test::PlayerFixture {
protected:
    // The order matters: stage and art come first, then the content table, then the managers, then
    // the player, the services and last the tile that needs them all. A failed ASSERT here skips
    // the test body, but TearDown still runs.
    void SetUp() override {
        PlayerFixture::SetUp();
        m_Runtime = std::make_unique<vex::test::HudTestRuntime>();
        art::ArtLibrary::reset();
        ASSERT_TRUE(art::ArtLibrary::load(vex::test::artFixtureBytes("bundled"), "bundled"));
        engine::NativeDisplay::reset();
        m_Display = engine::NativeDisplay::create();
        // The layers are created by name before any test can queue a dialog or build a widget.
        for (const char* name : {"hud", "dialogs", "loadingUi"})
            m_Display->addLayer(rt::Sprite::create(), name);
        m_Runtime->stage().addChild(m_Display);
        DialogManager::reset();

        managers::RegisterClassAliases::registerClassAliases();
        vex::test::loadContentTable();
        game::Macro::init();
        LocalizationManager::init();
        managers::MonsterRarityManager::init();
        managers::ElementManager::init();
        managers::MonsterManager::init();
        managers::TalismanManager::init();
        managers::LootManager::reset();
        managers::LootManager::init();
        managers::TimeManager::init();
        managers::TimeManager::postInit();
        engine::TileTag::init();
        engine::GameObj::initLevelUIDs();
        // install hands back a services object, which is kept so that TearDown can put it in place
        // again.
        m_Models = engine::ModelServices::install(std::make_shared<managers::ModelManagerServices>());
        BM::reset();
        BM::init();
        m_Player = makeMainPlayer();
        m_Player->m_PlayerSaveData->setDust(kStartDust);
        m_Services = std::make_unique<vex::test::GameServicesScope>();
        game::installGameServices();
        game::hud::HudServices::installDialogServices();
        // Installed after installGameServices so that this playfield, without the GPU timers, is
        // the one in force when the tile is created below.
        auto playfield = std::make_shared<LabPlayfieldServices>();
        playfield->setCurLevel(5);
        m_Playfield = engine::PlayfieldServices::install(playfield);
        HudCreationManager::reset();
        m_Lab = m_Player->newBuildTableTile(engine::TileTag::getTagByID(kLabTile), engine::GameObj::getNewBuildUID(),
                                            std::make_shared<engine::IsoVec>(2, 3, 0));
        // The tile gets its building record here, and the next line writes the upgrade into that
        // record, so the two cannot change places.
        BM::createBuildingDataFromTile(m_Lab);
        m_Lab->buildingData()->setUpgrade(kLabUpgrade);
    }
    // The widget tree goes first, while the managers and the timer it may be listening to still
    // stand. The installed services are then put back in the reverse order of their installation:
    // playfield, services scope, models.
    void TearDown() override {
        // A test that builds no widget, or a SetUp that stopped early, leaves this null.
        if (m_Root)
            m_Root->cleanup();
        m_Root.reset();
        DialogManager::reset();
        HudCreationManager::reset();
        engine::PlayfieldServices::install(std::move(m_Playfield));
        m_Services.reset();
        engine::ModelServices::install(std::move(m_Models));
        m_Lab.reset();
        m_Player.reset();
        BM::reset();
        managers::LootManager::reset();
        LocalizationManager::reset();
        engine::Tile::reset();
        engine::GameObj::initLevelUIDs();
        engine::Defs::current().reset();
        managers::GlobalDataManager::reset();
        engine::NativeDisplay::reset();
        m_Display.reset();
        m_Runtime.reset();
        art::ArtLibrary::reset();
        PlayerFixture::TearDown();
    }

    // The lookup goes through the building's definition and not through the player, so the result
    // says what the laboratory offers, not what is owned. Repeated calls give the same object,
    // which the pointer comparisons with a dialog's item rely on; a test that edits the item
    // therefore edits the shared definition.
    std::shared_ptr<managers::vo::BuildingItemVO> labItem(int32_t lootId) const {
        return BM::getBuildingItemFromLootId(BM::getTag(m_Lab->getBuildingTag()->id), lootId);
    }
    // Writes the item's level into the player's data, where it stays for the rest of the test. Set
    // it before calling slot, or call redraw afterwards.
    void setLevel(int32_t lootId, int32_t level) { m_Player->createItemUpgradeData(lootId, level); }

    // The slot symbol "w" inside a root sprite "R" on the stage, bound to the laboratory and the item.
    std::shared_ptr<CraftingItemDialogButton> slot(const std::shared_ptr<managers::vo::BuildingItemVO>& item,
                                                   bool withTile = true) {
        // Successive widgets in one test use the same names and hash paths, so the earlier tree is
        // cleaned up before the next one takes them over.
        if (m_Root)
            m_Root->cleanup();
        auto holder = rt::Sprite::create();
        holder->setName("R");
        auto widget = art::ArtLibrary::create("CraftingItemDialogButtonMC");
        EXPECT_TRUE(widget);
        widget->setName("w");
        holder->addChild(widget);
        m_Runtime->stage().addChild(holder);
        // The key is the path of display names, "R" then "w", then the variable. Both values must
        // be in the hash before the element is created, or the first draw would find nothing under
        // them. A null value stands for a missing tile or item.
        HudVariableManager::addToHash("R.w.tile",
                                      withTile ? game::hud::TileValue::wrap(m_Lab) : rt::Value::null());
        HudVariableManager::addToHash("R.w.buildingItem", item ? rt::Value(item) : rt::Value::null());
        // The root is a plain element over the holder; creating it is what builds the typed child
        // for the "w" symbol, fetched below by its class. m_Root keeps the tree alive after the
        // helper returns.
        m_Root = HudElement::create<HudElement>(holder, nullptr);
        HudManager::update();
        auto element = m_Root->getChildElement<CraftingItemDialogButton>();
        EXPECT_TRUE(element);
        return element;
    }
    // Asks the element to draw again and then runs the HUD update, for tests that change the game
    // state behind a widget already built.
    static void redraw(HudElement& element) {
        element.updateDisplay();
        HudManager::update();
    }

    // Walks a dotted path of display names down from the element's own display. For
    // "upgradeItemButton.star0" the first dot is at 17, so the first name is characters 0 to 16
    // and the next search starts at 18; no further dot is found, "star0" is looked up and the loop
    // ends. A missing name, or a step into something that is no container, gives null.
    static rt::DisplayObject* child(const HudElement& owner, std::string_view path) {
        rt::DisplayObject* display = owner.getDisplay().get();
        size_t start = 0;
        while (display && start <= path.size()) {
            const size_t dot = path.find('.', start);
            const std::string name(path.substr(start, dot == std::string_view::npos ? path.npos : dot - start));
            auto* container = dynamic_cast<rt::DisplayObjectContainer*>(display);
            display = container ? container->getChildByName(name).get() : nullptr;
            if (dot == std::string_view::npos)
                break;
            start = dot + 1;
        }
        return display;
    }
    static std::string text(const HudElement& owner, std::string_view path) {
        auto* field = dynamic_cast<rt::TextField*>(child(owner, path));
        return field ? field->text() : "<none>";
    }
    // False means hidden or not there at all. A test that expects false is strongest when the same
    // path is also seen as true elsewhere.
    static bool visible(const HudElement& owner, std::string_view path) {
        auto* display = child(owner, path);
        return display && display->visible();
    }
    static std::string frameOf(const HudElement& owner, std::string_view path) {
        auto* clip = dynamic_cast<rt::MovieClip*>(child(owner, path));
        return clip ? clip->currentLabel() : "<none>";
    }
    // A press and release at the middle of the child, as the player taps it.
    void tap(const HudElement& owner, std::string_view path) {
        // Several taps may follow each other within one test with no real time between them, so
        // the click lock is cleared before each.
        game::hud::ButtonElement::resetClickLock();
        auto* display = child(owner, path);
        ASSERT_TRUE(display) << path;
        // The bounds are taken in stage coordinates because the runtime taps the stage, not the
        // child. Whatever lies at that point receives the press, so a covered or disabled button
        // behaves as it would for the player.
        const auto bounds = display->getBounds(&m_Runtime->stage());
        m_Runtime->tap(bounds.x + bounds.width / 2, bounds.y + bounds.height / 2);
    }
    // Gives the class names in queue order. Tests compare the whole list, so an extra dialog fails
    // them just as a missing one does.
    static std::vector<std::string> queued() {
        std::vector<std::string> names;
        for (const auto& dialog : DialogManager::queueSnapshot())
            names.push_back(dialog->dialogClassName());
        return names;
    }
    // A press of a dialog's button as the player's.
    static void press(const std::shared_ptr<game::hud::ButtonElement>& button) {
        ASSERT_TRUE(button);
        HudManager::update();
        game::hud::ButtonElement::resetClickLock();
        EXPECT_EQ(game::hud::ButtonElement::playerPressWord(button->pressAsPlayer()), std::string("pressed"));
    }
    // Builds the expected text from the same message table the widgets use, with one argument
    // handed over in an array, so the tests do not depend on the wording.
    static std::string msgWith(std::string_view tag, const std::string& argument) {
        auto arguments = rt::Array::create();
        arguments->push(rt::Value(argument));
        return LocalizationManager::msg(tag, rt::Value(arguments));
    }
    // Moves the clock before sending the tick, because a listener computes its remaining time when
    // the tick arrives. The event is dispatched by hand, so no test waits for real time.
    static void secondPasses() {
        managers::TimeManager::setServerTime(managers::TimeManager::getServerTime() + 1);
        rt::Event tick("timer");
        managers::TimeManager::secondTimer()->dispatchEvent(tick);
        HudManager::update();
    }

    std::unique_ptr<vex::test::HudTestRuntime> m_Runtime;
    // Shared with the engine's static display, so both the static and this pointer are released in
    // TearDown.
    std::shared_ptr<engine::NativeDisplay> m_Display;
    game::Player::PlayerPtr m_Player;
    // Holds what install returned in SetUp, not the services in use during the test; m_Playfield
    // works the same way.
    std::shared_ptr<engine::ModelServices> m_Models;
    std::shared_ptr<engine::PlayfieldServices> m_Playfield;
    std::unique_ptr<vex::test::GameServicesScope> m_Services;
    std::shared_ptr<engine::Tile> m_Lab;
    std::shared_ptr<HudElement> m_Root;
};

// Pins the content the other tests build on: at item level 0 the three items need laboratory
// upgrades 0, 1 and 2. A name or description equal to its own tag would mean that no translation
// was found.
TEST_F(LaboratoryWidgetsTest, TheBundledItemsNeedTheirLaboratoryLevels) {
    for (const auto& [lootId, required] : std::vector<std::pair<int32_t, int32_t>>{{1001, 0}, {1002, 1}, {1003, 2}}) {
        const auto item = labItem(lootId);
        ASSERT_TRUE(item) << lootId;
        EXPECT_EQ(item->getRequiredUpgrade(0), required) << lootId;
        const auto loot = managers::LootManager::getTagById(lootId);
        ASSERT_TRUE(loot) << lootId;
        EXPECT_EQ(loot->invenType, "battle");
        EXPECT_NE(loot->localizedName(), loot->nameTag) << "an English name";
        EXPECT_FALSE(loot->description.empty());
        EXPECT_NE(loot->description, loot->descTag) << "an English description";
    }
}

// With the laboratory at 1, item 1003 needs 2 and is locked, while 1002 needs 1 and is open. Once
// 1003 has level 1 it is open too, although the laboratory has not changed.
TEST_F(LaboratoryWidgetsTest, ASlotIsLockedOnlyAtLevelZeroBelowTheLaboratoryLevelItNeeds) {
    struct Case {
        int32_t lootId;
        int32_t level;
        bool locked;
    };
    // The level 0 case of 1003 must come before its level 1 case, because the level set in the
    // loop remains in the player's data.
    for (const Case& c : {Case{1003, 0, true}, Case{1002, 0, false}, Case{1003, 1, false}}) {
        if (c.level > 0)
            setLevel(c.lootId, c.level);
        const auto widget = slot(labItem(c.lootId));
        ASSERT_TRUE(widget);
        SCOPED_TRACE(std::to_string(c.lootId) + " at level " + std::to_string(c.level));
        EXPECT_TRUE(widget->getDisplay()->visible());
        EXPECT_EQ(visible(*widget, "labRequirement"), c.locked);
        EXPECT_EQ(visible(*widget, "grayOut"), c.locked);
        EXPECT_EQ(widget->isCraftable(), !c.locked);
        EXPECT_EQ(text(*widget, "itemName"), managers::LootManager::getTagById(c.lootId)->localizedName());
        if (c.locked) {
            // The required upgrade counts from zero and the label from one, so a requirement of 2
            // is printed as 3.
            EXPECT_EQ(text(*widget, "labRequirement"), msgWith("level_require_for_slot", "3"));
            // Guards against both sides of the comparison above being the same message with the
            // number left out.
            EXPECT_NE(text(*widget, "labRequirement").find('3'), std::string::npos);
        }
    }
}

// The same button on an open slot asks to craft instead, so a locked slot must end in a plain
// InfoDialog with no way to buy.
TEST_F(LaboratoryWidgetsTest, ALockedSlotsInfoButtonOpensTheDescription) {
    const auto widget = slot(labItem(1003));
    tap(*widget, "infoButton");
    const auto loot = managers::LootManager::getTagById(1003);
    ASSERT_EQ(queued(), std::vector<std::string>{"InfoDialog"});
    auto* info = DialogManager::getDialogByType<game::hud::dialog::InfoDialog>();
    ASSERT_TRUE(info);
    EXPECT_EQ(info->infoTitle(), loot->localizedName());
    EXPECT_EQ(info->infoText(), LocalizationManager::msg(loot->description));
}

// Takes away one input at a time: the tile, the item, and the loot definition behind an item id
// that the content does not have.
TEST_F(LaboratoryWidgetsTest, WithoutTileItemOrLootDefinitionTheSlotIsHidden) {
    EXPECT_FALSE(slot(labItem(1001), false)->getDisplay()->visible()) << "no tile";
    EXPECT_FALSE(slot(nullptr)->getDisplay()->visible()) << "no item";
    auto unknown = std::make_shared<managers::vo::BuildingItemVO>();
    unknown->setItemId(987654);
    const auto widget = slot(unknown);
    EXPECT_FALSE(widget->getDisplay()->visible()) << "no loot definition";
    // The hidden slot must still answer with a price: this item has neither loot definition nor
    // upgrade list, and the answer is "0".
    EXPECT_EQ(widget->itemPrice(), "0");
}

// A level lights one star more than its number: level 0 lights the first, level 1 the first two.
// Level 2 is the last, where the button shows the maximum text and a tap explains this instead of
// asking for a price.
TEST_F(LaboratoryWidgetsTest, StarsFollowTheItemLevelAndTheLastLevelSaysSo) {
    struct Case {
        int32_t level;
        std::vector<std::string> stars;
    };
    for (const Case& c : {Case{0, {"star", "none", "none"}}, Case{1, {"star", "star", "none"}}}) {
        setLevel(1001, c.level);
        const auto widget = slot(labItem(1001));
        for (size_t index = 0; index < c.stars.size(); ++index)
            EXPECT_EQ(frameOf(*widget, "upgradeItemButton.star" + std::to_string(index)), c.stars[index])
                << "level " << c.level << " star " << index;
    }
    setLevel(1001, 2);
    // A laboratory below the last level's requirement disables the button, so it stands at 2 here.
    m_Lab->buildingData()->setUpgrade(2);
    const auto widget = slot(labItem(1001));
    EXPECT_EQ(text(*widget, "upgradeItemButton.upgradeText"), LocalizationManager::msg("laborartory_max_upgrade"));
    EXPECT_NE(LocalizationManager::msg("laborartory_max_upgrade"), "laborartory_max_upgrade");
    tap(*widget, "upgradeItemButton");
    ASSERT_EQ(queued(), std::vector<std::string>{"InfoDialog"});
    auto* info = DialogManager::getDialogByType<game::hud::dialog::InfoDialog>();
    EXPECT_EQ(info->infoTitle(), LocalizationManager::msg("infodialog_20_title"));
    EXPECT_EQ(info->infoText(), LocalizationManager::msg("infodialog_28_info"));
    EXPECT_NE(info->infoTitle(), "infodialog_20_title");
}

// An item that is no battle item has no upgrade entries: no star is touched.
TEST_F(LaboratoryWidgetsTest, ANonBattleItemTouchesNoStar) {
    // The item borrows the upgrade list of 1001, so the slot has prices to work with, but its id
    // leads to a loot tag without battle upgrade info. That missing info is then the one thing
    // that keeps the stars untouched.
    auto rune = std::make_shared<managers::vo::BuildingItemVO>();
    rune->m_CraftableUpgrades = labItem(1001)->m_CraftableUpgrades;
    rune->setItemId(7);
    ASSERT_TRUE(managers::LootManager::getTagById(7));
    ASSERT_TRUE(managers::LootManager::getTagById(7)->battleUpgradeInfo.isNullish());
    const auto widget = slot(rune);
    // The clips are parked on a known frame by hand. Level 1 would light the first two stars of a
    // battle item, so a redraw that touched them would show.
    for (int index = 0; index < 4; ++index)
        dynamic_cast<rt::MovieClip*>(child(*widget, "upgradeItemButton.star" + std::to_string(index)))
            ->gotoAndStop("none");
    setLevel(7, 1);
    redraw(*widget);
    EXPECT_TRUE(widget->getDisplay()->visible());
    for (int index = 0; index < 4; ++index)
        EXPECT_EQ(frameOf(*widget, "upgradeItemButton.star" + std::to_string(index)), "none") << index;
}

TEST_F(LaboratoryWidgetsTest, AnUpgradeCountsDownEverySecondAndTheSlotIsReadyWhenItEnds) {
    const auto item = labItem(1002);
    // Passing kAnswerTrue stands in for the player's consent, so the job is booked without a
    // dialog.
    BM::beginUpgradingItemConfirmation(m_Lab, item, nullptr, BM::kAnswerTrue);
    const auto job = BM::getUpgradeItemAppointmentById(m_Lab, 1002);
    ASSERT_TRUE(job);
    // The clock counts seconds: 1500 before the finish is 25 times 60, shown as "25m 00s". One
    // tick later 1499 remain, which is 24 times 60 plus 59.
    managers::TimeManager::setServerTime(job->getFinishTime() - 1500);
    const auto widget = slot(item);
    EXPECT_EQ(text(*widget, "upgradeTimeRemaining"), "25m 00s");
    // Worked out anew at each call, so the check after the tick compares with the price at the
    // later time and not with a stored one.
    const auto stargems = [&] {
        return std::to_string(BM::getStargemCostForSpeedUpAppointment(m_Lab, 6, job->getSlot()));
    };
    EXPECT_EQ(text(*widget, "speedUpUpgradeButton.upgradeCost"), stargems());
    EXPECT_TRUE(visible(*widget, "grayOut"));
    EXPECT_TRUE(visible(*widget, "speedUpUpgradeButton"));
    EXPECT_FALSE(visible(*widget, "upgradeItemButton"));
    EXPECT_TRUE(widget->isListeningToTimer());
    redraw(*widget);
    EXPECT_TRUE(widget->isListeningToTimer()) << "one listener, however often it redraws";

    secondPasses();
    EXPECT_EQ(text(*widget, "upgradeTimeRemaining"), "24m 59s");
    EXPECT_EQ(text(*widget, "speedUpUpgradeButton.upgradeCost"), stargems());

    // The job is ended in the manager without telling the widget. The tick that follows lets the
    // slot notice, drop its timer listener and swap the finish button for the upgrade button.
    BM::completeAppointment(m_Lab, 6, job->getSlot());
    ASSERT_FALSE(BM::getUpgradeItemAppointmentById(m_Lab, 1002));
    secondPasses();
    EXPECT_FALSE(widget->isListeningToTimer());
    EXPECT_FALSE(visible(*widget, "grayOut"));
    EXPECT_TRUE(visible(*widget, "upgradeItemButton"));
    EXPECT_FALSE(visible(*widget, "speedUpUpgradeButton"));
}

TEST_F(LaboratoryWidgetsTest, TheUpgradeButtonWaitsForACraftAndForTheLaboratoryLevel) {
    // Builds a fresh slot for each question, so the answer reflects the levels and jobs at that
    // moment. A missing button also counts as not enabled; the first expectation, which must be
    // true, shows that the path is right.
    const auto enabled = [&](int32_t lootId) {
        const auto widget = slot(labItem(lootId));
        auto* button = dynamic_cast<rt::InteractiveObject*>(child(*widget, "upgradeItemButton"));
        return button && button->mouseEnabled();
    };
    EXPECT_TRUE(enabled(1001));
    // 1002 at level 1 needs the laboratory at 2.
    setLevel(1002, 1);
    EXPECT_FALSE(enabled(1002));
    // The craft is booked for the same item that was enabled above, so the running job is what
    // turns its button off.
    BM::beginCraftingItemConfirmation(m_Lab, labItem(1001), nullptr, 0, BM::kAnswerTrue);
    ASSERT_TRUE(BM::getCraftItemAppointmentById(m_Lab, 1001));
    EXPECT_FALSE(enabled(1001));
}

// Follows one craft from the tap to the booked job. Dust is taken when the dialog is accepted: 150
// less 10 leaves 140, and a second tap must change neither the queue nor that sum.
TEST_F(LaboratoryWidgetsTest, ACraftAsksInTheCurrencyOfItsPriceAndBooksOneJobWhenConfirmed) {
    const auto widget = slot(labItem(1001));
    EXPECT_EQ(widget->itemPrice(), "10");
    tap(*widget, "buyItemButton");
    ASSERT_EQ(queued(), std::vector<std::string>{"ConfirmationDialogCraftItem"});
    auto* dialog = DialogManager::getDialogByType<game::hud::dialog::ConfirmationDialogCraftItem>();
    ASSERT_TRUE(dialog);
    EXPECT_EQ(dialog->infoTitle(), managers::LootManager::getTagById(1001)->localizedName());
    // The laboratory's prices are cosmic dust, not lunar coins.
    EXPECT_EQ(dialog->infoText(), "10 " + LocalizationManager::msg("cosmicdust"));
    EXPECT_NE(LocalizationManager::msg("cosmicdust"), "cosmicdust");
    EXPECT_EQ(game::hud::TileValue::unwrap(dialog->m_TargetTile), m_Lab);
    EXPECT_EQ(dialog->buildingItem(), labItem(1001));
    EXPECT_EQ(dialog->lootTag(), managers::LootManager::getTagById(1001));
    EXPECT_EQ(dialog->upgradeLevel(), 0);
    EXPECT_TRUE(dialog->m_CallBackDialog.isNullish()) << "no dialog above the slot";

    press(dialog->acceptButton());
    ASSERT_TRUE(BM::getCraftItemAppointmentById(m_Lab, 1001));
    EXPECT_EQ(m_Player->getGameVar("dust"), kStartDust - 10);

    // Empties the queue, so a dialog found after the next tap could only come from that tap.
    DialogManager::reset();
    tap(*widget, "buyItemButton");
    EXPECT_TRUE(queued().empty()) << "a craft of the item is already booked";
    EXPECT_EQ(m_Player->getGameVar("dust"), kStartDust - 10);
}

TEST_F(LaboratoryWidgetsTest, ACraftPriceListWithoutCostsAsksForZero) {
    const auto item = labItem(1001);
    const auto upgrades = item->m_CraftableUpgrades.as<rt::VectorObject>();
    ASSERT_TRUE(upgrades && !upgrades->items().empty());
    const auto first = upgrades->items().front().as<engine::vo::CraftableUpgradeVO>();
    ASSERT_TRUE(first);
    // Replaces the first entry's price with an empty cost list, before the slot is built and reads
    // it. The item is the shared definition, so the change lasts until the managers are reset in
    // TearDown.
    first->m_BuildCost = rt::Value(rt::VectorObject::create(engine::vo::CostVO::kAlias));
    const auto widget = slot(item);
    EXPECT_EQ(widget->itemPrice(), "0");
    EXPECT_EQ(text(*widget, "buyItemButton.info$itemPrice"), "0");
    tap(*widget, "buyItemButton");
    ASSERT_EQ(queued(), std::vector<std::string>{"ConfirmationDialogCraftItem"});
    // With no cost there is no currency to name, so the text is the bare number, unlike "10"
    // followed by the dust's name for a priced craft.
    EXPECT_EQ(DialogManager::getDialogByType<game::hud::dialog::ConfirmationDialogCraftItem>()->infoText(), "0");
}

TEST_F(LaboratoryWidgetsTest, TheInfoButtonOfACraftableSlotAsksToCraft) {
    const auto widget = slot(labItem(1001));
    tap(*widget, "infoButton");
    EXPECT_EQ(queued(), std::vector<std::string>{"ConfirmationDialogCraftItem"});
}

// Runs an upgrade from its question to its early finish. Accepting costs 20 dust, so 130 remain,
// and the finish is then priced in star gems from the booked job.
TEST_F(LaboratoryWidgetsTest, AnUpgradeAndAFinishAskWithTheirPrices) {
    const auto item = labItem(1001);
    auto widget = slot(item);
    tap(*widget, "upgradeItemButton");
    ASSERT_EQ(queued(), std::vector<std::string>{"ConfirmationDialogUpgradeItem"});
    auto* upgrade = DialogManager::getDialogByType<game::hud::dialog::ConfirmationDialogUpgradeItem>();
    ASSERT_TRUE(upgrade);
    EXPECT_EQ(upgrade->infoText(), msgWith("laboratory_upgrade_potion", "20"));
    EXPECT_EQ(upgrade->endSoundId(), managers::UIManager::getDefaultButtonSound());
    EXPECT_EQ(upgrade->buildingItem(), item);

    press(upgrade->acceptButton());
    const auto job = BM::getUpgradeItemAppointmentById(m_Lab, 1001);
    ASSERT_TRUE(job);
    EXPECT_EQ(m_Player->getGameVar("dust"), kStartDust - 20);
    DialogManager::reset();
    // The slot was drawn before the job existed; without this redraw it would still offer the
    // upgrade button instead of the finish button.
    redraw(*widget);
    tap(*widget, "speedUpUpgradeButton");
    ASSERT_EQ(queued(), std::vector<std::string>{"ConfirmationDialogSpeedUpItemUpgrade"});
    auto* finish = DialogManager::getDialogByType<game::hud::dialog::ConfirmationDialogSpeedUpItemUpgrade>();
    ASSERT_TRUE(finish);
    // The opener's title is not shown: the star-gem consent titles itself.
    EXPECT_EQ(finish->infoTitle(), LocalizationManager::msg("infodialog_26_title"));
    // The clock has not been moved since the dialog opened, so the manager's price for the job can
    // be compared with the one the dialog holds.
    const int32_t price = BM::getStargemCostForSpeedUpAppointment(m_Lab, 6, job->getSlot());
    EXPECT_EQ(finish->starGemValue(), price);
    EXPECT_EQ(finish->infoText(), msgWith("laboratory_finish_upgrade", std::to_string(price)));
    EXPECT_EQ(finish->buildingItem(), item);
}

// One currency shows the lunar icon, the second the star gem, and a challenge token neither, so a
// cost of another kind must not fall back to one of the two icons.
TEST_F(LaboratoryWidgetsTest, TheCostLabelShowsTheIconOfItsCurrency) {
    struct Case {
        uint32_t type;
        bool lunar;
        bool starGem;
    };
    for (const Case& c : {Case{engine::vo::CostVO::kCostTypeCurrency, true, false},
                          Case{engine::vo::CostVO::kCostTypeCurrency2, false, true},
                          Case{engine::vo::CostVO::kCostTypeChallengeToken, false, false}}) {
        if (m_Root)
            m_Root->cleanup();
        auto holder = rt::Sprite::create();
        holder->setName("R");
        auto widget = art::ArtLibrary::create("CostMC");
        ASSERT_TRUE(widget);
        widget->setName("w");
        holder->addChild(widget);
        m_Runtime->stage().addChild(holder);
        HudVariableManager::addToHash("R.w.cost", rt::Value(std::make_shared<engine::vo::CostVO>(c.type, 5)));
        m_Root = HudElement::create<HudElement>(holder, nullptr);
        HudManager::update();
        const auto element = m_Root->getChildElement<game::hud::CostElement>();
        ASSERT_TRUE(element);
        EXPECT_EQ(visible(*element, "lunar"), c.lunar) << c.type;
        EXPECT_EQ(visible(*element, "starGem"), c.starGem) << c.type;
    }
}

class RecipeListTest : public LaboratoryWidgetsTest {
protected:
    // Looks up ids 1 to 6 and keeps an unknown one as null in its place, so the size alone proves
    // nothing; the filter test also checks each entry.
    std::vector<std::shared_ptr<engine::TalismanRecipeTag>> recipes() const {
        std::vector<std::shared_ptr<engine::TalismanRecipeTag>> all;
        for (int32_t id = 1; id <= 6; ++id)
            all.push_back(managers::TalismanManager::getRecipeTag(id));
        return all;
    }
    // The list over the six recipes; with a filter, rebuilt once more under it as its owner does.
    std::shared_ptr<game::hud::RecipeScrollCollection> list(std::optional<uint32_t> filter) {
        if (m_Root)
            m_Root->cleanup();
        auto holder = rt::Sprite::create();
        holder->setName("R");
        auto widget = art::ArtLibrary::create("RecipeScrollCollectionMC");
        EXPECT_TRUE(widget);
        widget->setName("w");
        holder->addChild(widget);
        m_Runtime->stage().addChild(holder);
        auto vector = rt::VectorObject::create(engine::TalismanRecipeTag::kAlias);
        for (const auto& recipe : recipes())
            vector->push(rt::Value(recipe));
        HudVariableManager::addToHash("R.w.centerSelectList", rt::Value(vector));
        m_Root = HudElement::create<HudElement>(holder, nullptr);
        HudManager::update();
        auto element = m_Root->getChildElement<game::hud::RecipeScrollCollection>();
        EXPECT_TRUE(element);
        if (element && filter) {
            // The filter has to be set before resetList, which rebuilds the entries under it.
            element->setFilters(*filter);
            element->resetList();
            HudManager::update();
        }
        return element;
    }
    // An entry of another class or without a recipe is listed as -1 instead of being skipped, so
    // it breaks the comparison with the expected ids.
    static std::vector<int32_t> listed(const game::hud::RecipeScrollCollection& recipeList) {
        std::vector<int32_t> ids;
        for (const auto& entry : recipeList.selectableObjects()) {
            auto object = std::dynamic_pointer_cast<game::hud::RecipeScrollCollectionObject>(entry);
            ids.push_back(object && object->targetRecipe() ? object->targetRecipe()->id : -1);
        }
        return ids;
    }
};

// Filter 0 and filter 64 both leave the six recipes in id order, while 4 leaves recipe 3 alone.
TEST_F(RecipeListTest, TheRarityFilterAdmitsItsRecipes) {
    ASSERT_EQ(recipes().size(), 6u);
    for (const auto& recipe : recipes())
        ASSERT_TRUE(recipe);
    struct Case {
        uint32_t filter;
        std::vector<int32_t> ids;
    };
    for (const Case& c : {Case{0, {1, 2, 3, 4, 5, 6}}, Case{4, {3}}, Case{64, {1, 2, 3, 4, 5, 6}}}) {
        const auto recipeList = list(c.filter);
        ASSERT_TRUE(recipeList);
        EXPECT_EQ(listed(*recipeList), c.ids) << "filter " << c.filter;
    }
}

TEST_F(RecipeListTest, EntriesNameTheirRecipeAndFollowTheSelection) {
    const auto recipeList = list(0);
    ASSERT_TRUE(recipeList);
    const auto& entries = recipeList->selectableObjects();
    ASSERT_EQ(entries.size(), 6u);
    for (size_t index = 0; index < entries.size(); ++index) {
        auto entry = std::dynamic_pointer_cast<game::hud::RecipeScrollCollectionObject>(entries[index]);
        ASSERT_TRUE(entry);
        const auto& recipe = entry->targetRecipe();
        EXPECT_EQ(entry->getTalismanName(), recipe->recipeName());
        EXPECT_EQ(entry->getTalismanRarity(), managers::MonsterRarityManager::getRarity(rt::Value(recipe->m_Rarity))->m_Name);
        EXPECT_EQ(entry->getTalismanSkill(), managers::MonsterManager::getSkill(recipe->m_SkillId)->name());
        EXPECT_FALSE(entry->getTalismanSkill().empty());
        // The entry in the centre is the selected one. It alone shows the "selected" frame and is
        // enabled; the others are deselected and disabled. A newly built list starts with its
        // first entry there.
        const bool centred = entry == recipeList->getSelectedObject();
        EXPECT_EQ(frameOf(*entry, "selectionBackground"), centred ? "selected" : "deselected") << index;
        EXPECT_EQ(entry->isDisabled(), !centred);
    }
    EXPECT_EQ(recipeList->getSelectedObject(), entries.front());

    // An entry that was never given a recipe must answer with empty strings and not reach through
    // a null recipe.
    auto empty = HudElement::create<game::hud::RecipeScrollCollectionObject>(
        art::ArtLibrary::create("TalismanRecipeScollCollectionObjectMC"), nullptr);
    EXPECT_EQ(empty->getTalismanName(), "");
    EXPECT_EQ(empty->getTalismanRarity(), "");
    EXPECT_EQ(empty->getTalismanSkill(), "");
}

TEST_F(RecipeListTest, ARecipeOwnedButUnseenIsMarkedNewOnceAndSeen) {
    const auto recipe = managers::TalismanManager::getRecipeTag(3);
    // The status is written to the shared recipe tag, so both lists built below read and change
    // the same value.
    recipe->m_ProgressStatus = managers::TalismanManager::kStatusOwnedButNotSeen;
    // Finds the entry by the identity of its recipe tag. A recipe that is not listed is reported
    // as a failure, because a plain false would look like an entry without the marker.
    const auto marker = [&](const game::hud::RecipeScrollCollection& recipeList) {
        for (const auto& entry : recipeList.selectableObjects()) {
            auto object = std::dynamic_pointer_cast<game::hud::RecipeScrollCollectionObject>(entry);
            if (object && object->targetRecipe() == recipe)
                return visible(*object, "newObject");
        }
        ADD_FAILURE() << "recipe 3 not listed";
        return false;
    };
    // Built without a filter on purpose: the first build shows the marker and also marks the
    // recipe as seen, so the second build that a filter causes would already have lost it.
    EXPECT_TRUE(marker(*list(std::nullopt)));
    EXPECT_NE(recipe->m_ProgressStatus, managers::TalismanManager::kStatusOwnedButNotSeen) << "marked seen";
    EXPECT_FALSE(marker(*list(std::nullopt))) << "the next build";
}

} // namespace

#endif

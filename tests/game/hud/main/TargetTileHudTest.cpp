// The selected tile's action bar over the bundled art: its buttons by
// building and job, their costs, the name label, the layout and the slide.

#include "game/hud/main/TargetTileHudFixture.h"

namespace {

using namespace vex::test::targettile;

// Places a tile, selects it and compares the action bar that results with fixed lists, measures
// and log entries. Flags on m_Hud, bookings on the tile and the player's currency are the input,
// so a test sets them before select, which shows the bar built from them. Later changes go through
// updateDisplay, which only queues a rebuild, and HudManager::update, which carries it out, while
// frames moves the slide on. A bar ends at once through cleanupHard, or slides out first after
// cleanup and activateSlideDownAnimation. Where a test shows several bars, each is cleaned up
// before the next select.
class TargetTileHudTest : public TargetTileHudFixture {};

// Runs a table through place, prepare, select and compare. The comparison covers order and repeats
// as well as presence, so a habitat has to list PetButtonMC three times, and a new button must be
// entered at its exact place in the row.
TEST_F(TargetTileHudTest, ButtonsByBuildingAndJob) {
    struct Case {
        const char* what;
        int32_t building;
        int32_t upgrade;
        // Runs after the tile is placed and before it is selected, because the buttons are chosen
        // from the flags and bookings found at that point. A nullptr gives an empty function,
        // which the loop tests for before calling.
        std::function<void(const std::shared_ptr<engine::Tile>&)> prepare;
        std::vector<std::string> symbols;
    };
    const std::vector<Case> cases = {
        {"breeding idle", kTargetTileBreeder, 0, nullptr, {"InfoButtonMC", "StartBreedingButtonMC"}},
        {"breeding busy",
         kTargetTileBreeder,
         0,
         [this](const auto& tile) { book(tile, BM::kAppointmentTypeBreed, 0, 600); },
         {"InfoButtonMC", "FinishBreedingButtonMC", "CancelBreedButtonMC"}},
        {"habitat",
         kTargetTileHabitat,
         0,
         nullptr,
         {"InfoButtonMC", "PetButtonMC", "PetButtonMC", "PetButtonMC", "UpgradeButtonMC",
          "CollectLunarButtonMC"}},
        {"habitat upgrading",
         kTargetTileHabitat,
         0,
         [this](const auto& tile) { book(tile, BM::kAppointmentTypeUpgrade, 0, 50); },
         {"InfoButtonMC", "PetButtonMC", "PetButtonMC", "PetButtonMC", "FinishUpgradeButtonMC",
          "CancelUpgradeButtonMC", "CollectLunarButtonMC"}},
        {"comm tower broken", kTargetTileTower, 0, nullptr, {"InfoButtonMC", "UpgradeButtonMC"}},
        {"comm tower repaired, in an alliance, registration open, a member",
         kTargetTileTower,
         1,
         [this](const auto&) {
             m_Hud->m_InAlliance = true;
             // An open registration adds no button for a member who cannot manage challenges.
             // Compared with the next case, this list gains only AllianceSendMessageButtonMC, and
             // that comes from the flag set below.
             m_Hud->m_ChallengeStatus = TargetTileHud::kChallengeStatusRegistrationOpen;
             m_Hud->m_CanSendAllianceMessage = true;
         },
         {"InfoButtonMC", "AllianceButtonMC", "ChallengeShopButtonMC", "AllianceSendMessageButtonMC"}},
        {"comm tower repaired, messages not allowed",
         kTargetTileTower,
         1,
         [this](const auto&) { m_Hud->m_InAlliance = true; },
         {"InfoButtonMC", "AllianceButtonMC", "ChallengeShopButtonMC"}},
        {"comm tower registered, a manager",
         kTargetTileTower,
         1,
         [this](const auto&) {
             m_Hud->m_InAlliance = true;
             // The right to manage together with the registered status brings both challenge
             // buttons. The message button is absent, since m_CanSendAllianceMessage stays false
             // here.
             m_Hud->m_CanManageChallenges = true;
             m_Hud->m_ChallengeStatus = TargetTileHud::kChallengeStatusRegistered;
         },
         {"InfoButtonMC", "AllianceButtonMC", "ChallengeShopButtonMC", "AllianceChallengeButtonMC",
          "AllianceChallengeDeregisterButtonMC"}},
        {"quantum booster idle", kTargetTileQuantum, 0, nullptr, {"InfoButtonMC", "SuperChargeButtonMC"}},
        {"quantum booster upgrading",
         kTargetTileQuantum,
         0,
         [this](const auto& tile) { book(tile, BM::kAppointmentTypeUpgrade, 0, 50); },
         {"InfoButtonMC"}},
        {"quantum booster boosting",
         kTargetTileQuantum,
         0,
         [this](const auto& tile) { book(tile, BM::kAppointmentTypeQuantumLunarBoost, 0, 3600); },
         {"InfoButtonMC"}},
        {"forge idle",
         kTargetTileForge,
         0,
         nullptr,
         {"InfoButtonMC", "CraftTalismansButtonMC", "TalismanEquipButtonMC", "TalismanModifyButtonMC",
          "UpgradeButtonMC"}},
        {"forge crafting a recipe",
         kTargetTileForge,
         0,
         [this](const auto& tile) { book(tile, BM::kAppointmentTypeCraftRecipe, 0, 600); },
         {"InfoButtonMC", "finishRecipeButtonMC", "TalismanEquipButtonMC", "TalismanModifyButtonMC",
          "UpgradeButtonMC"}},
        {"forge upgrading",
         kTargetTileForge,
         0,
         [this](const auto& tile) { book(tile, BM::kAppointmentTypeUpgrade, 0, 50); },
         {"InfoButtonMC", "FinishUpgradeButtonMC", "CancelUpgradeButtonMC"}},
        {"laboratory upgrading",
         kTargetTileLab,
         0,
         [this](const auto& tile) { book(tile, BM::kAppointmentTypeUpgrade, 0, 1000); },
         {"InfoButtonMC", "FinishUpgradeButtonMC", "CancelUpgradeButtonMC"}},
        {"laboratory idle",
         kTargetTileLab,
         0,
         nullptr,
         {"InfoButtonMC", "CraftItemsButtonMC", "UpgradeButtonMC"}},
        {"cryo", kTargetTileCryo, 0, nullptr, {"InfoButtonMC", "ManagePetsButtonMC"}},
        {"under construction",
         kTargetTileDust,
         0,
         [this](const auto& tile) { book(tile, BM::kAppointmentTypeConstruction, 0, 60); },
         {"FinishNowButtonMC"}},
    };
    for (const Case& c : cases) {
        // The cases share one m_Hud, so whatever a tower case switched on is cleared first.
        // Otherwise the message flag, for one, would carry over into the case where messages are
        // not allowed and add a button there.
        m_Hud->m_InAlliance = false;
        m_Hud->m_ChallengeStatus = 0;
        m_Hud->m_CanManageChallenges = false;
        m_Hud->m_CanSendAllianceMessage = false;
        auto tile = placeBuilding(c.building, c.upgrade);
        if (c.prepare)
            c.prepare(tile);
        select(tile);
        // EXPECT lets the remaining rows run after a mismatch, and c.what names the row that
        // failed.
        EXPECT_EQ(symbols(), c.symbols) << c.what;
        m_Bar->cleanupHard();
        m_Bar.reset();
    }
}

// Shows the same tile twice, changing only the cost type of its store item. Type 1 yields the sell
// button and type 2 yields none, while the name label appears both times.
TEST_F(TargetTileHudTest, ADecorationIsSoldOnlyForLunar) {
    auto tile = m_Player->newBuildTableTile(engine::TileTag::getTagByID(kTargetTileFountain),
                                            engine::GameObj::getNewBuildUID(),
                                            std::make_shared<engine::IsoVec>(0, 0, 0));
    m_Hud->m_StoreItemsByLuid[tile->luid()] = rt::Value(rt::Object::create());
    m_Hud->m_StoreItemCostType = 1;
    select(tile);
    EXPECT_EQ(symbols(), std::vector<std::string>{"SellTileButtonMC"});
    EXPECT_EQ(label(), "Fountain");
    m_Bar->cleanupHard();

    m_Hud->m_StoreItemCostType = 2;
    select(tile);
    EXPECT_TRUE(symbols().empty()) << "priced in star gems";
    // No button: the label alone is measured, plus the empty bar's height.
    EXPECT_TRUE(m_Bar->m_StartButtonPositionsY.empty());
    EXPECT_EQ(m_Bar->getUnbiasedHeight(), TargetTileHud::kNoButtonDefaultHeight);
    // Having no buttons does not skip the animation: the bar still starts in the slide-in state.
    EXPECT_EQ(m_Bar->m_AnimationState, TargetTileHud::kAnimationStateIn);
    EXPECT_EQ(label(), "Fountain");
}

// Measures the bar straight after its build, before a frame has run. That is why the alphas are 0
// and the buttons still stand away from their resting places.
TEST_F(TargetTileHudTest, LayoutOfTwoButtonsAtScaleOne) {
    ASSERT_TRUE(art::ArtLibrary::load(vex::test::artFixtureBytes("tile_bar"), "tile_bar"));
    auto& bar = select(placeBuilding(kTargetTileBreeder));
    ASSERT_EQ(symbols(), (std::vector<std::string>{"InfoButtonMC", "StartBreedingButtonMC"}));
    // These are the resting places, unlike the x values on the buttons themselves: the first
    // button travels from 55 to 0 and the second from 45 to 90. At 100 wide, the second then ends
    // at 190, the width of the row.
    EXPECT_EQ(bar.m_StartButtonPositionsX, (std::vector<double>{0, 90}));
    EXPECT_EQ(bar.m_AllButtons[0]->x(), 55);
    EXPECT_EQ(bar.m_AllButtons[1]->x(), 45);
    for (const auto& button : bar.m_AllButtons) {
        EXPECT_EQ(button->y(), 165);
        EXPECT_EQ(button->alpha(), 0);
    }
    // In spite of the matching name, this list holds where the vertical slide begins, not where it
    // rests. The buttons settle at y = 0, and 165 is the goal again when they slide out.
    EXPECT_EQ(bar.m_StartButtonPositionsY, (std::vector<double>{165, 165}));
    // The row is 190 wide and 60 high before the label is added.
    EXPECT_EQ(bar.getUnbiasedWidth(), 190);
    EXPECT_EQ(bar.getUnbiasedHeight(), 60 + 25);
    const auto& label = *bar.m_NameIdentifier;
    // The negative factor places the label above the row, at a distance that grows with its own
    // height.
    EXPECT_DOUBLE_EQ(label.y(), label.height() * -1.5);
    auto field =
        std::dynamic_pointer_cast<rt::TextField>(bar.m_NameIdentifier->getChildByName("buildingname"));
    ASSERT_TRUE(field);
    EXPECT_EQ(label.alpha(), 0);
    EXPECT_DOUBLE_EQ(field->width(), field->textWidth() + 5);
    EXPECT_EQ(bar.m_UnbiasedWidth, 190);
    // Centred on the stage, at its bottom.
    EXPECT_EQ(bar.getDisplay()->x(), 512 - 95);
    // The height used here includes the label's 25, so the display sits at 768 - 85 = 683. Across,
    // half the width is taken from the middle of the stage: 512 - 95 = 417.
    EXPECT_EQ(bar.getDisplay()->y(), 768 - 85);
}

TEST_F(TargetTileHudTest, AtAnotherScaleTheRowIsShiftedAndMeasuredScaled) {
    ASSERT_TRUE(art::ArtLibrary::load(vex::test::artFixtureBytes("tile_bar"), "tile_bar"));
    game::Globals::s_GlobalScale = 1.5;
    auto& bar = select(placeBuilding(kTargetTileBreeder));
    // shift = trunc((100 x 1.5 - 100) x 2 children x 0.5) = 50; the label comes later.
    EXPECT_EQ(bar.m_StartButtonPositionsX, (std::vector<double>{50, 140}));
    // The positions keep their spacing of 90 in unscaled units, as the display itself is enlarged.
    EXPECT_EQ(bar.getDisplay()->scaleX(), 1.5);
    // The result includes the scale in spite of the method's name: 190 x 1.5 = 285. At scale 1 the
    // difference would not show.
    EXPECT_EQ(bar.getUnbiasedWidth(), 190 * 1.5);
}

TEST_F(TargetTileHudTest, SlideIn) {
    auto& bar = select(placeBuilding(kTargetTileBreeder));
    const auto& first = *bar.m_AllButtons[0];
    // Each frame closes 1 - 2^-t of the remaining distance, with t counted from 0. The first frame
    // therefore moves nothing, the second halves 165 to 82.5, the third leaves a quarter of that,
    // 20.625, and the fourth an eighth, 2.578125.
    const std::vector<double> ys = {165, 82.5, 20.625, 2.578125};
    for (int frame = 1; frame <= 10; ++frame) {
        frames(1);
        if (frame <= 4)
            EXPECT_DOUBLE_EQ(first.y(), ys[static_cast<size_t>(frame - 1)]) << frame;
        // The fade is shorter than the movement: it gains 0.125 a frame and is full at frame 8,
        // while the buttons move on until frame 10.
        EXPECT_DOUBLE_EQ(first.alpha(), std::min(1.0, 0.125 * frame)) << frame;
        EXPECT_DOUBLE_EQ(bar.m_NameIdentifier->alpha(), std::min(1.0, 0.125 * frame)) << frame;
    }
    // The exponents 0 to 9 add up to 45, so about 165 x 2^-45, or 5e-12, is left after ten frames.
    // Hence the tolerance instead of a comparison with zero.
    EXPECT_LT(std::abs(first.y()), 1e-9);
    for (size_t i = 0; i < bar.m_AllButtons.size(); ++i)
        EXPECT_NEAR(bar.m_AllButtons[i]->x(), bar.m_StartButtonPositionsX[i], 1e-9);
    // A finished slide resets its counter and drops its frame listener, which lets the redraw
    // below start from the beginning.
    EXPECT_EQ(bar.m_CurrentFrameCount, 0);
    EXPECT_FALSE(bar.getDisplay()->hasEventListener(rt::Event::kEnterFrame));

    // A redraw before the bar leaves rebuilds it and starts again.
    const auto before = bar.m_AllButtons[0];
    bar.updateDisplay();
    game::hud::HudManager::update();
    EXPECT_NE(bar.m_AllButtons[0], before);
    EXPECT_EQ(bar.m_AllButtons[0]->y(), 165);
    EXPECT_TRUE(bar.getDisplay()->hasEventListener(rt::Event::kEnterFrame));
}

TEST_F(TargetTileHudTest, SlideOutAfterFourFramesIn) {
    auto& bar = select(placeBuilding(kTargetTileBreeder));
    int finished = 0;
    // The cast selects addEventListener as the dispatcher base declares it. The handler counts
    // calls, so the test can tell one event from a repeated one.
    static_cast<rt::EventDispatcher&>(bar).addEventListener(TargetTileHud::kFinishedTileSlideOut,
                                                            [&](rt::Event&) { ++finished; });
    frames(4);
    // The arithmetic below relies on exactly four frames having run, hence ASSERT.
    ASSERT_EQ(bar.m_CurrentFrameCount, 4);
    bar.cleanup();
    bar.activateSlideDownAnimation();
    // A redraw queued now builds nothing.
    bar.updateDisplay();
    game::hud::HudManager::update();
    ASSERT_EQ(bar.m_AllButtons.size(), 2u);
    // This copy keeps the button readable after the bar has emptied m_AllButtons.
    const auto button = bar.m_AllButtons[0];
    double y = button->y();
    // The way out is eased over 8 steps and takes up at t = 4 here, which leaves four frames. From
    // 2.578125 the first of them covers 1 - 2^-5 = 0.96875 of the distance to 165 and reaches
    // about 159.92.
    for (int t = 4; t < 8; ++t) {
        EXPECT_EQ(finished, 0) << t;
        frames(1);
        y = y + (165 - y) * (1 - std::pow(2, -10.0 * t / 8));
        // The frame at t = 7 is left out, because it also ends the slide and empties the bar.
        if (t < 7)
            EXPECT_DOUBLE_EQ(button->y(), y) << t;
    }
    EXPECT_EQ(finished, 1);
    EXPECT_TRUE(bar.m_AllButtons.empty());
    EXPECT_EQ(bar.getDisplayAsContainer()->numChildren(), 0);
    EXPECT_TRUE(game::hud::HudVariableManager::getHashValue(bar.getHudElementName("tile", "")).isNull());
    // Further frames must not raise the finishing event a second time.
    frames(3);
    EXPECT_EQ(finished, 1);
}

// The finishing event has to come from within cleanupHard itself: the slide in is only two frames
// old, and no frame runs between the call and the check.
TEST_F(TargetTileHudTest, HardRemovalEndsAtOnce) {
    auto& bar = select(placeBuilding(kTargetTileBreeder));
    int finished = 0;
    static_cast<rt::EventDispatcher&>(bar).addEventListener(TargetTileHud::kFinishedTileSlideOut,
                                                            [&](rt::Event&) { ++finished; });
    frames(2);
    bar.cleanupHard();
    EXPECT_EQ(finished, 1);
    EXPECT_TRUE(bar.isCleanedUp());
    EXPECT_FALSE(bar.getDisplay()->hasEventListener(rt::Event::kEnterFrame));
}

// With no buttons there is nothing to slide, yet the finishing event must still arrive, or a
// listener that waits for it would never go on. It is expected exactly once, even when more frames
// follow.
TEST_F(TargetTileHudTest, ABarDeselectedBeforeItsFirstBuildEndsOnTheNextFrame) {
    // Passing false keeps the bar in the state before its first build, so that the deselection can
    // come first.
    auto& bar = select(placeBuilding(kTargetTileBreeder), false);
    int finished = 0;
    static_cast<rt::EventDispatcher&>(bar).addEventListener(TargetTileHud::kFinishedTileSlideOut,
                                                            [&](rt::Event&) { ++finished; });
    bar.cleanup();
    bar.activateSlideDownAnimation();
    game::hud::HudManager::update();
    EXPECT_TRUE(bar.m_AllButtons.empty()) << "no build after the deselection";
    frames(1);
    EXPECT_EQ(finished, 1);
    EXPECT_FALSE(bar.getDisplay()->hasEventListener(rt::Event::kEnterFrame));
    frames(2);
    EXPECT_EQ(finished, 1);
}

TEST_F(TargetTileHudTest, Labels) {
    m_Hud->m_ChallengeStatus = 0;
    const auto cryo = placeBuilding(kTargetTileCryo);
    // Fills slots 0 to 2, which gives the 3 in the expected "[3/5 Stored]".
    for (int32_t slot = 0; slot < 3; ++slot)
        book(cryo, BM::kAppointmentTypeFreeze, slot, 100);
    struct Case {
        const char* what;
        std::shared_ptr<engine::Tile> tile;
        std::string label;
    };
    // What stands in brackets depends on the building. A laboratory shows its upgrade plus one, so
    // 1 reads as Level 2. A habitat shows a rarity, and the brackets stay even when that is empty.
    // The breeder and the repaired tower have none.
    const std::vector<Case> cases = {
        {"habitat at level 1", placeBuilding(kTargetTileHabitat, 1), "Habitat [uncommon]"},
        {"habitat at a level of no rarity", placeBuilding(kTargetTileHabitat, 5), "Habitat []"},
        {"broken comm tower", placeBuilding(kTargetTileTower, 0), "tower [Broken]"},
        {"repaired comm tower", placeBuilding(kTargetTileTower, 1), "tower"},
        {"breeder", placeBuilding(kTargetTileBreeder), "breeder"},
        {"cryo with 3 of 5", cryo, "cryo [3/5 Stored]"},
        {"laboratory at level 1", placeBuilding(kTargetTileLab, 1), "lab [Level 2]"},
    };
    for (const Case& c : cases) {
        select(c.tile);
        EXPECT_EQ(label(), c.label) << c.what;
        m_Bar->cleanupHard();
        m_Bar.reset();
    }
}

TEST_F(TargetTileHudTest, TheLabelsBoxIsCentredOnTheBarAndInsideTheStage) {
    struct Shape {
        int width, height;
        double scale;
    };
    const std::vector<Shape> shapes = {{1024, 768, 1}, {1136, 640, 1136.0 / 1363.2}, {768, 1024, 0.75}};
    const std::vector<std::pair<const char*, std::shared_ptr<engine::Tile>>> tiles = {
        {"short name", placeBuilding(kTargetTileBreeder)},
        {"long name", placeBuilding(kTargetTileHabitat, 1)},
    };
    for (const Shape& shape : shapes) {
        // This stage lives for one pass of the loop, while the global holds a bare pointer to it.
        // Adding m_RootSprite moves the sprite over from the stage that held it before.
        auto stage = rt::NativeStage::create(shape.width, shape.height);
        stage->addChild(m_RootSprite);
        game::Globals::nativeStage = stage.get();
        game::Globals::s_GlobalScale = shape.scale;
        for (const auto& [what, tile] : tiles) {
            SCOPED_TRACE(std::string(what) + " at " + std::to_string(shape.width));
            auto& bar = select(tile);
            // Bounds taken in the stage's coordinates include the global scale, so they can be
            // compared with the stage's width directly.
            const rt::Rectangle box = bar.m_NameIdentifier->getBounds(stage.get());
            // The row is centred on the stage (LayoutOfTwoButtonsAtScaleOne), the box on the row.
            EXPECT_NEAR(box.x + box.width * 0.5, shape.width * 0.5, 1);
            EXPECT_GE(box.x, 0);
            EXPECT_LE(box.right(), shape.width);
            m_Bar->cleanupHard();
            m_Bar.reset();
        }
    }
    // Puts the sprite and the global back on the fixture's stage. Without this the global would
    // point to a stage that was destroyed with the loop.
    m_Stage->addChild(m_RootSprite);
    game::Globals::nativeStage = m_Stage.get();
}

// Slot 1 has a booking and slots 0 and 2 have none, yet the three buttons must look alike and
// carry the same single variable.
TEST_F(TargetTileHudTest, HabitatSlotsShowTheirCreatures) {
    auto habitat = placeBuilding(kTargetTileHabitat);
    // A slot booked for a creature that is not there shows as an empty slot.
    book(habitat, BM::kAppointmentTypeFarm, 1, 100);
    auto& bar = select(habitat);
    ASSERT_EQ(bar.m_PetButtons.size(), 3u);
    for (size_t slot = 0; slot < 3; ++slot) {
        const auto& button = *bar.m_PetButtons[slot];
        EXPECT_TRUE(shown(button, "isReady")) << slot;
        EXPECT_FALSE(shown(button, "canEvolve")) << slot;
        EXPECT_FALSE(shown(button, "talismanIcon")) << slot;
        const auto vars = bar.variablesOf(bar.m_PetButtons[slot]);
        EXPECT_EQ(vars, std::vector<std::string>{"appointment"}) << slot;
    }
    EXPECT_NE(
        std::find(m_Hud->m_Calls.begin(), m_Hud->m_Calls.end(), "addTutorialTarget habitat beast slot 1"),
        m_Hud->m_Calls.end());
}

TEST_F(TargetTileHudTest, CostsInTheRedFormatWhenUnaffordable) {
    auto breeder = placeBuilding(kTargetTileBreeder);
    book(breeder, BM::kAppointmentTypeBreed, 0, 600);
    const int32_t price = BM::getStargemCostForSpeedUpAppointment(breeder, BM::kAppointmentTypeDefault,
                                                                  BM::kAppointmentSlotScheduled);
    // A price of zero would leave nothing to show and would make price - 1 a negative holding.
    ASSERT_GT(price, 0);
    // Tests both sides of the limit: one gem short turns the cost to the warning colour, while
    // holding exactly the price counts as enough.
    for (const auto& [held, red] : std::vector<std::pair<int32_t, bool>>{{price - 1, true}, {price, false}}) {
        m_Player->setCurrency2(held);
        auto& bar = select(breeder);
        ASSERT_TRUE(bar.m_FinishBreedingButton);
        auto field = std::dynamic_pointer_cast<rt::TextField>(
            bar.m_FinishBreedingButton->getChildByName("cost$value"));
        ASSERT_TRUE(field);
        EXPECT_EQ(field->text(), std::to_string(price)) << held << ": the bound cost, never the placeholder";
        EXPECT_EQ(colourOf(*bar.m_FinishBreedingButton, "cost$value") ==
                      TargetTileHud::kInsufficientFundsColor,
                  red)
            << held;
        bar.cleanupHard();
        m_Bar.reset();
    }
}

TEST_F(TargetTileHudTest, UpgradeIconsFollowTheCostType) {
    struct Case {
        int32_t building;
        std::vector<std::string> shownIcons;
    };
    for (const Case& c : std::vector<Case>{{kTargetTileDust, {"dust"}}, {kTargetTileHabitat, {"lunar"}}}) {
        // With no money in hand the icons still have to follow the kind of cost, not what the
        // player can afford.
        m_Player->setCurrency(0);
        auto& bar = select(placeBuilding(c.building));
        ASSERT_TRUE(bar.m_UpgradeButton);
        for (const char* icon : {"lunar", "gem", "dust"}) {
            const bool expected =
                std::find(c.shownIcons.begin(), c.shownIcons.end(), icon) != c.shownIcons.end();
            // Each icon exists in three numbered copies, such as lunar0, lunar1 and lunar2, and
            // the copies must be shown or hidden together.
            for (int i = 0; i < 3; ++i)
                EXPECT_EQ(shown(*bar.m_UpgradeButton, icon + std::to_string(i)), expected)
                    << c.building << icon;
        }
        bar.cleanupHard();
        m_Bar.reset();
    }
    // At upgrade 0 the tower is broken, so the same upgrade button has to read "Repair".
    auto& tower = select(placeBuilding(kTargetTileTower));
    auto text =
        std::dynamic_pointer_cast<rt::TextField>(tower.m_UpgradeButton->getChildByName("upgradeText"));
    ASSERT_TRUE(text);
    EXPECT_EQ(text->text(), "Repair");
}

// The bar listens to the shared second timer while it is shown. The listener must be gone after
// the clean-up, or the timer would go on calling for a bar that has left the screen.
TEST_F(TargetTileHudTest, TheLunarButtonFollowsTheHarvestEachSecond) {
    auto& bar = select(placeBuilding(kTargetTileHabitat));
    const auto button = elementOf(bar.m_CollectLunarButton);
    ASSERT_TRUE(button);
    // The text is reached through the button's HUD element, not through the clip's children as in
    // the cost tests.
    const auto text =
        std::dynamic_pointer_cast<game::hud::HudText>(button->getChildElementByName("collectionMoney"));
    ASSERT_TRUE(text);
    EXPECT_FALSE(button->m_ButtonEnabled) << "nothing to collect";
    EXPECT_EQ(text->getText(), "0");
    EXPECT_TRUE(managers::TimeManager::secondTimer()->hasEventListener(rt::Event::kTimer));
    bar.cleanupHard();
    m_Bar.reset();
    EXPECT_FALSE(managers::TimeManager::secondTimer()->hasEventListener(rt::Event::kTimer));
}

TEST_F(TargetTileHudTest, WiringAndCleanUp) {
    // Blocks cancelling before the bar is built. The button still appears and has a click
    // function, but it must be disabled.
    m_Hud->m_CanCancelBreeding = false;
    auto breeder = placeBuilding(kTargetTileBreeder);
    book(breeder, BM::kAppointmentTypeBreed, 0, 600);
    auto& bar = select(breeder);
    for (const auto& clip : bar.m_AllButtons) {
        const auto button = elementOf(clip);
        ASSERT_TRUE(button) << clip->qualifiedClassName();
        EXPECT_TRUE(button->getClickFunction()) << clip->qualifiedClassName();
        rt::MouseEvent click{"click"};
        // Calls the function directly, so the disabled cancel button's handler runs as well.
        button->getClickFunction()(click);
    }
    EXPECT_FALSE(elementOf(bar.m_CancelBreedButton)->m_ButtonEnabled) << "the tutorial gate";
    EXPECT_TRUE(elementOf(bar.m_FinishBreedingButton)->m_ButtonEnabled);
    EXPECT_EQ(bar.variablesOf(bar.m_FinishBreedingButton), std::vector<std::string>{"cost"});
    // The key is made from the button's name and kept, so the same entry can be looked up before
    // and after the clean-up.
    const std::string costKey = bar.getHudElementName("cost", bar.m_FinishBreedingButton->name());
    EXPECT_FALSE(game::hud::HudVariableManager::getHashValue(costKey).isNull());

    // Empties the log so that the removals found below can only come from cleanupHard.
    m_Hud->m_Calls.clear();
    bar.cleanupHard();
    EXPECT_TRUE(game::hud::HudVariableManager::getHashValue(costKey).isNull());
    EXPECT_TRUE(bar.variablesOf(bar.m_FinishBreedingButton).empty());
    EXPECT_NE(
        std::find(m_Hud->m_Calls.begin(), m_Hud->m_Calls.end(), "removeTutorialTarget speed up breeding"),
        m_Hud->m_Calls.end());
    EXPECT_NE(
        std::find(m_Hud->m_Calls.begin(), m_Hud->m_Calls.end(), "removeTutorialTarget breed button null"),
        m_Hud->m_Calls.end());
}

TEST_F(TargetTileHudTest, TheTileIsAVariableTheButtonsRead) {
    auto habitat = placeBuilding(kTargetTileHabitat);
    auto& bar = select(habitat);
    EXPECT_EQ(bar.getTile(), habitat);
    const auto upgrade = elementOf(bar.m_UpgradeButton);
    ASSERT_TRUE(upgrade);
    EXPECT_EQ(game::hud::TileValue::unwrap(upgrade->getValue("tile")), habitat);
    // The child's name spells out the binding: the variable tile, its getUpgradeCost, then the
    // value. Renaming the clip in the art would therefore cut the field off from its number.
    auto cost = std::dynamic_pointer_cast<rt::TextField>(
        bar.m_UpgradeButton->getChildByName("tile$getUpgradeCost$value"));
    ASSERT_TRUE(cost);
    EXPECT_EQ(cost->text(), "100");
    // A bar cannot be left without a tile; null is refused with an exception.
    EXPECT_THROW(bar.setTile(nullptr), rt::ArgumentError);
}

TEST_F(TargetTileHudTest, OnlyACommTowerRebuildsWhenTheAllianceChanges) {
    for (const auto& [building, rebuilds] :
         std::vector<std::pair<int32_t, bool>>{{kTargetTileTower, true}, {kTargetTileBreeder, false}}) {
        // The tower is placed repaired, at upgrade 1, since the alliance buttons belong to that
        // state.
        auto& bar = select(placeBuilding(building, building == kTargetTileTower ? 1 : 0));
        // Ten frames complete the slide in, so the event reaches a bar at rest.
        frames(10);
        // The kept pointer stops the old clip's address from being used again, so a different
        // address means a rebuild and an equal one means that none took place.
        const auto before = bar.m_AllButtons.front();
        game::CustomEvent refreshed{"EVENT_ALLIANCE_REFRESH_COMPLETE", rt::Value(-1)};
        m_Player->dispatchEvent(refreshed);
        // The event at most queues a rebuild, and this call carries it out. Without it the tower
        // would seem unchanged as well.
        game::hud::HudManager::update();
        EXPECT_EQ(bar.m_AllButtons.front() != before, rebuilds) << building;
        bar.cleanupHard();
        m_Bar.reset();
    }
}

// Compares one egg button without a job and with a queued one. The idle button has no variables at
// all, while the queued one carries three, in the order listed.
TEST_F(TargetTileHudTest, AnEggButtonShowsItsJob) {
    auto incubator = placeBuilding(kTargetTileIncubator);
    auto& idle = select(incubator);
    ASSERT_EQ(symbols(), (std::vector<std::string>{"InfoButtonMC", "EggButtonMC"}));
    EXPECT_FALSE(shown(*idle.m_EggButtons[0], "speedUpGem"));
    EXPECT_FALSE(shown(*idle.m_EggButtons[0], "finishText"));
    EXPECT_TRUE(idle.variablesOf(idle.m_EggButtons[0]).empty());
    idle.cleanupHard();

    // Booked to start in a minute: queued.
    book(incubator, BM::kAppointmentTypeIncubate, 0, 600, 60);
    auto& queued = select(incubator);
    ASSERT_EQ(queued.m_EggButtons.size(), 1u);
    // Copied so that its variables can still be queried after cleanupHard has emptied
    // m_EggButtons.
    const auto egg = queued.m_EggButtons[0];
    EXPECT_EQ(queued.variablesOf(egg), (std::vector<std::string>{"appointment", "loot", "cost"}));
    EXPECT_TRUE(shown(*egg, "readyText"));
    auto ready = std::dynamic_pointer_cast<rt::TextField>(egg->getChildByName("readyText"));
    ASSERT_TRUE(ready);
    // The field keeps a line break as a carriage return.
    EXPECT_EQ(ready->text(), "\rQueued");
    // The tutorial name counts from one: the egg booked in slot 0 is registered as slot 1.
    EXPECT_NE(
        std::find(m_Hud->m_Calls.begin(), m_Hud->m_Calls.end(), "addTutorialTarget incubator egg slot 1"),
        m_Hud->m_Calls.end());
    queued.cleanupHard();
    EXPECT_TRUE(queued.m_EggButtons.empty());
    EXPECT_TRUE(queued.variablesOf(egg).empty());
}

} // namespace

// The home world's main HUD over the bundled art: the anchors, the bars'
// collapse without dust, the selected tile and its bar, the backdrop, the
// chat window and the cancel-placement button.

#include "game/hud/main/TargetTileHudFixture.h"

#include "art/SymbolInstance.h"
#include "engine/display/NativeDisplay.h"
#include "game/hud/chat/ChatWindow.h"
#include "game/hud/chat/GlobalChatPanel.h"
#include "game/hud/main/DustBar.h"
#include "game/hud/main/FuelBar.h"
#include "game/hud/main/MainHud.h"
#include "game/hud/main/StargemBar.h"
#include "game/session/MainHudBindings.h"
#include "game/session/PlayfieldBindings.h"
#include "generated/io2/PlayerSaveData.h"
#include "managers/ui/DialogManager.h"
#include "rt/display/Shape.h"
#include "support/ManualClock.h"

#include <cmath>

namespace {

using game::hud::MainHud;
using namespace vex::test::targettile;

// A dialog the manager can hold: it closes by announcing its close.
class MainHudTestDialog : public managers::ManagedDialog {
public:
    // Returns a reference to the shared pointer, so the sprite has to be a member and not
    // something made during the call.
    const std::shared_ptr<rt::DisplayObject>& dialogDisplay() const override { return m_Display; }
    bool doesDialogHaveFlag(uint32_t) const override { return false; }
    void onAndroidBackButton() override {}
    // Only announces the close and gives nothing up, so a test can push the same dialog object
    // again afterwards.
    void close() override {
        rt::Event closed(std::string(managers::DialogManager::kEventTypeClose));
        m_Events->dispatchEvent(closed);
    }
    void updateDialogDisplay() override {}
    rt::EventDispatcher& dialogEvents() override { return *m_Events; }
    std::string dialogClassName() const override { return "MainHudTestDialog"; }

private:
    std::shared_ptr<rt::DisplayObject> m_Display = rt::Sprite::create();
    std::shared_ptr<rt::EventDispatcher> m_Events = std::make_shared<rt::EventDispatcher>();
};

class MainHudTest : public TargetTileHudFixture {
protected:
    // The base fixture goes first because the stage used below comes from it. The dialog manager
    // and native display are shared by the whole program, so both are reset before this test's
    // display and its dialogs layer are set up.
    void SetUp() override {
        TargetTileHudFixture::SetUp();
        managers::DialogManager::reset();
        engine::NativeDisplay::reset();
        m_Display = engine::NativeDisplay::create();
        m_Display->addLayer(rt::Sprite::create(), "dialogs");
        m_Stage->addChild(m_Display);
    }
    // Takes things down in reverse: the HUD is cleaned up while the managers and the stage still
    // exist, and the base fixture goes last. m_Main is null in tests that never call make, such as
    // the anchor tests.
    void TearDown() override {
        if (m_Main)
            m_Main->cleanup();
        m_Main.reset();
        managers::DialogManager::reset();
        engine::NativeDisplay::reset();
        m_Display.reset();
        TargetTileHudFixture::TearDown();
    }
    // Creates the HUD and puts it on the stage so that frame events reach it. The currency bars
    // are not found yet at this point; that takes a first HudManager::update, which the tests call
    // themselves.
    MainHud& make() {
        m_Main = HudElement::create<MainHud>();
        m_Stage->addChild(m_Main->getDisplay());
        return *m_Main;
    }
    // Usable only after make, since it goes through m_Main.
    rt::MovieClip& art() { return *m_Main->getDisplayAsMainHud(); }
    // The slide of a soft clear runs its frames to the end.
    void slideOut() {
        for (int i = 0; i < 40; ++i)
            m_Stage->runFrameEvents();
    }

    std::shared_ptr<MainHud> m_Main;
    std::shared_ptr<engine::NativeDisplay> m_Display;
};

TEST_F(MainHudTest, AnchorsFollowTheStage) {
    struct Child {
        const char* name;
        const char* symbol;
        double x, y;
    };
    // The child holds the position in the art, and the outer x and y hold the position expected
    // once the stage's size and scale are applied.
    struct Case {
        int width, height;
        double scale;
        Child child;
        double x, y;
    };
    // Each name has its own anchoring. At scale 2 the coin bar goes from 900, 10 to 1800, 20, the
    // shield scales x but keeps y at 33, and an unknown name keeps x and scales y. At scale 0.8333
    // the cancel button stays centred: 568 + (462 - 512) * 0.8333 = 526.33, while the attack
    // button keeps x at 20 and takes y to 700 * 0.8333 = 583.33.
    const std::vector<Case> cases = {
        {2048, 1536, 2, {"coinbar", "CoinBarMC", 900, 10}, 1800, 20},
        {2048, 1536, 2, {"shopBtn", "ShopButtonMC", 900, 700}, 1800, 1400},
        {2048, 1536, 2, {"shield", "ShieldTimerMC", 400, 33}, 800, 33},
        {2048, 1536, 2, {"anyOther", "Sprite", 7, 33}, 7, 66},
        {1136, 640, 1136.0 / 1363.2, {"cancel", "CancelPlacementButtonMC", 462, 650}, 526.33, 541.67},
        {1136, 640, 1136.0 / 1363.2, {"attackBtn", "AttackButtonMC", 20, 700}, 20, 583.33},
        {1136, 640, 1136.0 / 1363.2, {"fullChatWindow", "Sprite", 20, 300}, 20, 250},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.child.name);
        auto stage = rt::NativeStage::create(c.width, c.height);
        game::Globals::nativeStage = stage.get();
        game::Globals::s_GlobalScale = c.scale;
        auto art = rt::MovieClip::create();
        auto child = rt::Sprite::create();
        // The child is a plain sprite in each case, so its name is all that tells the anchoring
        // which rule to use.
        child->setName(c.child.name);
        child->setX(c.child.x);
        child->setY(c.child.y);
        art->addChild(child);
        MainHud::constrainChildrenToStage(art.get());
        EXPECT_NEAR(child->x(), c.x, 0.01);
        EXPECT_NEAR(child->y(), c.y, 0.01);
        EXPECT_NEAR(child->scaleX(), c.scale, 1e-9);
    }
    // The global still points at the last case's stage, which was destroyed with its loop pass, so
    // the fixture's stage goes back before anything else reads it. The call with null art has to
    // return without touching anything.
    game::Globals::nativeStage = m_Stage.get();
    MainHud::constrainChildrenToStage(nullptr);
}

TEST_F(MainHudTest, EachBackingStaysUnderItsButtonsAtEveryStageShape) {
    struct Shape {
        int width, height;
        double scale;
    };
    const std::vector<Shape> shapes = {
        {1024, 768, 1}, {1136, 640, 1136.0 / 1363.2}, {2048, 1536, 2}, {768, 1024, 0.75}};
    for (const Shape& shape : shapes) {
        SCOPED_TRACE(std::to_string(shape.width) + "x" + std::to_string(shape.height));
        auto stage = rt::NativeStage::create(shape.width, shape.height);
        game::Globals::nativeStage = stage.get();
        game::Globals::s_GlobalScale = shape.scale;
        // New art for each shape, because constraining moves and scales the children in place.
        auto art = std::dynamic_pointer_cast<rt::MovieClip>(art::ArtLibrary::create("MainHudMC"));
        ASSERT_TRUE(art);
        // The backings are the art's own shapes; the buttons whose middles they hold at the design size.
        std::vector<std::pair<rt::DisplayObject*, std::vector<rt::DisplayObject*>>> backings;
        // Middles are taken in the art's own coordinates, the same space as the backing's bounds,
        // so the two can be compared directly.
        const auto middle = [&](const rt::DisplayObject& child) {
            const rt::Rectangle bounds = child.getBounds(art.get());
            return rt::Point(bounds.x + bounds.width * 0.5, bounds.y + bounds.height * 0.5);
        };
        for (int i = 0; i < art->numChildren(); ++i) {
            auto* backing = dynamic_cast<rt::Shape*>(art->getChildAt(i).get());
            if (!backing)
                continue;
            std::vector<rt::DisplayObject*> buttons;
            for (int j = 0; j < art->numChildren(); ++j) {
                rt::DisplayObject* child = art->getChildAt(j).get();
                // Buttons are matched to a backing before the layout runs. The pairs then stay
                // fixed, and the check afterwards asks whether each button's middle is still
                // inside the same backing.
                if (child != backing && backing->getBounds(art.get()).containsPoint(middle(*child)))
                    buttons.push_back(child);
            }
            backings.emplace_back(backing, buttons);
        }
        ASSERT_EQ(backings.size(), 2u) << "the currency bars' and the Attack and Options buttons'";
        MainHud::constrainChildrenToStage(art.get());
        for (const auto& [backing, buttons] : backings) {
            // Without this an empty list would pass, as the loop over the buttons would check
            // nothing.
            EXPECT_GE(buttons.size(), 2u);
            const rt::Rectangle under = backing->getBounds(art.get());
            // Half a unit of slack on the left, right and bottom edges; the top edge is not
            // checked.
            EXPECT_GE(under.x, -0.5);
            EXPECT_LE(under.right(), shape.width + 0.5);
            EXPECT_LE(under.bottom(), shape.height + 0.5);
            for (const rt::DisplayObject* button : buttons)
                EXPECT_TRUE(under.containsPoint(middle(*button))) << button->name();
        }
    }
    game::Globals::nativeStage = m_Stage.get();
}

TEST_F(MainHudTest, TheChatWindowsRightEdgeMeetsTheChatButtons) {
    game::Globals::s_GlobalScale = 1;
    auto art = rt::MovieClip::create();
    auto button = art::ArtLibrary::create("ChatButtonOnlyMC");
    auto window = art::ArtLibrary::create("ChatWindowDialogMC");
    ASSERT_TRUE(button && window);
    button->setName("chatWindowBtn");
    window->setName("fullChatWindow");
    button->setX(30);
    // The window is added ahead of the button, so its edge has to come out right although the
    // button follows it in the child list. The expected x is 30 plus the button's width minus the
    // window's width.
    art->addChild(window);
    art->addChild(button);
    MainHud::constrainChildrenToStage(art.get());
    EXPECT_NEAR(window->x() + window->width(), button->x() + button->width(), 1e-9);
}

TEST_F(MainHudTest, ConstructionHidesCancelAndClosesTheChatWindow) {
    auto& hud = make();
    EXPECT_EQ(hud.getDisplay()->name(), "mainHud");
    EXPECT_FALSE(hud.cancelPlacementButtonIsVisible());
    ASSERT_TRUE(hud.m_ChatWindowDisplay);
    // A closed chat window is taken out of the display list but still held by the HUD, so opening
    // it needs no new one.
    EXPECT_EQ(hud.m_ChatWindowDisplay->parent(), nullptr);
    EXPECT_FALSE(hud.isChatWindowOpen());
    hud.openChatWindow();
    EXPECT_TRUE(hud.isChatWindowOpen());
    ASSERT_TRUE(hud.m_PromoButton);
    EXPECT_FALSE(hud.m_PromoButton->getDisplay()->visible());
    hud.switchPromoButton(true);
    EXPECT_TRUE(hud.m_PromoButton->getDisplay()->visible());
    // checkPromos decides afresh and overrides the switch made just before; here that hides the
    // button again.
    hud.checkPromos();
    EXPECT_FALSE(hud.m_PromoButton->getDisplay()->visible());
    hud.showCancelPlacementButton();
    EXPECT_TRUE(hud.cancelPlacementButtonIsVisible());
    hud.hideCancelPlacementButton();
    EXPECT_FALSE(hud.cancelPlacementButtonIsVisible());
    EXPECT_TRUE(hud.m_AchievementsButton && hud.m_ShopButton && hud.m_AttackButton && hud.m_ChatButton);
}

TEST_F(MainHudTest, TheBarsCollapseWithoutDustAndComeBack) {
    auto& hud = make();
    ASSERT_FALSE(hud.m_FuelBar);
    game::hud::HudManager::update();
    ASSERT_TRUE(hud.m_FuelBar && hud.m_DustBar && hud.m_StargemsBar && hud.m_CoinBar);
    // The bars move by the dust bar's height cut to a whole number, so a height of 40.8 would
    // shift them by 40. The truncated value is what the checks below must add.
    const double h = std::trunc(hud.m_DustBar->getDisplay()->height());
    ASSERT_GT(h, 0);
    // The first redraw only found the bars: dust not seen yet, collapsed.
    EXPECT_TRUE(hud.m_ShowWithoutDust);
    EXPECT_FALSE(hud.m_DustBar->getDisplay()->visible());
    // Recorded while collapsed, so these are the upper positions; with dust shown each bar sits h
    // lower.
    const double fuelUp = hud.m_FuelBar->getDisplay()->y();
    const double gemsUp = hud.m_StargemsBar->getDisplay()->y();
    // The data has not loaded: dust shown.
    m_Player->m_PlayerDataLoaded = false;
    hud.updateDisplay();
    game::hud::HudManager::update();
    EXPECT_FALSE(hud.m_ShowWithoutDust);
    EXPECT_TRUE(hud.m_DustBar->getDisplay()->visible());
    EXPECT_DOUBLE_EQ(hud.m_FuelBar->getDisplay()->y(), fuelUp + h);
    EXPECT_DOUBLE_EQ(hud.m_StargemsBar->getDisplay()->y(), gemsUp + h);
    // Loaded: -1 dust collapses once, a later value restores once.
    m_Player->m_PlayerDataLoaded = true;
    // Changes only the save data, so the redraw has to notice the new dust value by itself. Both
    // calls are needed: one on the HUD, then the manager's update.
    const auto redrawWithDust = [&](double dust) {
        m_Player->m_PlayerSaveData->setDust(dust);
        hud.updateDisplay();
        game::hud::HudManager::update();
    };
    redrawWithDust(5);
    EXPECT_DOUBLE_EQ(hud.m_FuelBar->getDisplay()->y(), fuelUp + h);
    redrawWithDust(-1);
    // The repeat must not move the bars a second time: fuel goes from fuelUp + h to fuelUp and
    // stays there, not to fuelUp - h. The 7 and 8 below check the same on the way down.
    redrawWithDust(-1);
    EXPECT_DOUBLE_EQ(hud.m_FuelBar->getDisplay()->y(), fuelUp);
    EXPECT_DOUBLE_EQ(hud.m_StargemsBar->getDisplay()->y(), gemsUp);
    EXPECT_FALSE(hud.m_DustBar->getDisplay()->visible());
    redrawWithDust(7);
    redrawWithDust(8);
    EXPECT_DOUBLE_EQ(hud.m_FuelBar->getDisplay()->y(), fuelUp + h);
    EXPECT_TRUE(hud.m_DustBar->getDisplay()->visible());
}

TEST_F(MainHudTest, ASixSlotHabitatsBarLeavesTheHudsButtonsUncovered) {
    auto& hud = make();
    game::hud::HudManager::update();
    hud.targetTile(placeBuilding(kTargetTileHabitat, 1));
    ASSERT_TRUE(hud.m_TileHud);
    game::hud::HudManager::update();
    // Here the frames let the new bar finish sliding in, so that its resting place is measured.
    slideOut();
    const auto& bar = *hud.m_TileHud;
    ASSERT_GE(bar.m_AllButtons.size(), 8u) << "six slots and their neighbours";
    rt::Rectangle row;
    for (const auto& button : bar.m_AllButtons) {
        const rt::Rectangle area = button->getBounds(m_Stage.get());
        // The first button replaces the empty rectangle instead of being joined to it, so the
        // row's bounds come from the buttons alone.
        row = row.isEmpty() ? area : row.unionWith(area);
    }
    EXPECT_NEAR(row.x + row.width * 0.5, 512, 2) << "still centred";
    for (const char* name : {"attackBtn", "optionsBtn", "shopBtn", "friendsBtn", "leaderboardBtn"}) {
        const auto button = art().getChildByName(name);
        ASSERT_TRUE(button) << name;
        // A hidden button cannot be covered, so it is left out of the overlap check.
        if (!button->visible())
            continue;
        const rt::Rectangle area = button->getBounds(m_Stage.get());
        EXPECT_FALSE(area.intersects(row)) << name << " under the bar";
    }
}

TEST_F(MainHudTest, SelectionToggleAndAnotherTileWhileTheBarSlides) {
    auto& hud = make();
    game::hud::HudManager::update();
    const auto a = placeBuilding(kTargetTileBreeder);
    const auto b = placeBuilding(kTargetTileHabitat);
    hud.targetTile(a);
    ASSERT_TRUE(hud.m_TileHud);
    // Holding a second reference keeps the first bar alive after the HUD lets it go, so that its
    // display can still be examined.
    const auto barA = hud.m_TileHud;
    EXPECT_EQ(barA->getTile(), a);
    EXPECT_EQ(barA->getDisplay()->parent(), &art());
    hud.targetTile(a);
    EXPECT_EQ(hud.m_TileHud, barA) << "selecting the selected tile does nothing";
    // Toggling the selected tile drops the selection at once, but the bar stays in m_TileHud until
    // its slide has ended.
    hud.toggleTargetTile(a);
    EXPECT_FALSE(hud.hasTargetTile());
    EXPECT_EQ(hud.m_TileHud, barA) << "sliding out";
    // A new selection during the slide does not wait for it: the old bar leaves the art
    // immediately and the new one takes its place.
    hud.targetTile(b);
    ASSERT_TRUE(hud.m_TileHud);
    EXPECT_NE(hud.m_TileHud, barA);
    EXPECT_EQ(hud.m_TileHud->getTile(), b);
    EXPECT_EQ(barA->getDisplay()->parent(), nullptr);
    // The soft clear needs frames to finish; only after the slide is m_TileHud empty.
    hud.clearTargetTile();
    slideOut();
    EXPECT_FALSE(hud.m_TileHud);
    EXPECT_FALSE(hud.hasTargetTile());
}

TEST_F(MainHudTest, DialogsHoldTheBarBackAndBringItWithTheLastClose) {
    auto& hud = make();
    game::hud::HudManager::update();
    const auto tile = placeBuilding(kTargetTileBreeder);
    hud.targetTile(tile);
    ASSERT_TRUE(hud.m_TileHud);
    auto dialog = std::make_shared<MainHudTestDialog>();
    managers::DialogManager::pushDialog(dialog);
    ASSERT_TRUE(managers::DialogManager::hasDialog());
    // Active: no bar, the tile kept, the buttons off, the backdrop is the manager's.
    EXPECT_FALSE(hud.m_TileHud);
    EXPECT_EQ(hud.m_Tile, tile);
    EXPECT_FALSE(hud.m_ShopButton->m_ButtonEnabled);
    managers::DialogManager::closeActive();
    EXPECT_FALSE(managers::DialogManager::hasDialog());
    ASSERT_TRUE(hud.m_TileHud);
    EXPECT_EQ(hud.m_TileHud->getTile(), tile);
    EXPECT_TRUE(hud.m_ShopButton->m_ButtonEnabled);
    // A tile chosen while a dialog is open gets its bar at the close.
    hud.clearTargetTileHard(true);
    managers::DialogManager::pushDialog(dialog);
    // With a dialog open, the tile is remembered but no bar is built; the bar is made when the
    // last dialog closes.
    hud.targetTile(tile);
    EXPECT_EQ(hud.m_Tile, tile);
    EXPECT_FALSE(hud.m_TileHud);
    managers::DialogManager::closeActive();
    EXPECT_TRUE(hud.m_TileHud);
}

TEST_F(MainHudTest, TheChatOpensForANamedPlayerAndSlidesShutOnADialogAndOnBack) {
    // The slides follow the clock, so the test installs one it can move by hand. settle moves it
    // past the slide, runs a frame and then updates the HUD, after which the window is expected to
    // be fully open or closed.
    vex::test::ManualClock::Installed clock;
    // The player's name is global, so it is saved here and put back at the end for the tests that
    // follow.
    const std::string name = game::Globals::playerName;
    auto& hud = make();
    game::hud::HudManager::update();
    ASSERT_TRUE(hud.m_ChatWindow && hud.m_ChatButton);
    auto& chat = *hud.m_ChatWindow;
    using Slide = game::hud::ChatWindow::Slide;
    const auto settle = [&] {
        clock->advance(1000);
        m_Stage->runFrameEvents();
        game::hud::HudManager::update();
    };
    // Without a name the name comes first.
    game::Globals::playerName = "Z";
    game::hud::ButtonElement::resetClickLock();
    hud.m_ChatButton->trigger();
    EXPECT_FALSE(hud.isChatWindowOpen());
    EXPECT_TRUE(managers::DialogManager::hasDialog());
    managers::DialogManager::closeAll();
    game::hud::HudManager::update();
    game::Globals::playerName = "Zo";
    // The button was triggered a moment ago, so the click lock is reset again to let the second
    // trigger through.
    game::hud::ButtonElement::resetClickLock();
    hud.m_ChatButton->trigger();
    EXPECT_TRUE(hud.isChatWindowOpen());
    EXPECT_EQ(chat.slide(), Slide::SlidingIn);
    settle();
    ASSERT_EQ(chat.slide(), Slide::Open);
    ASSERT_TRUE(chat.globalChatPanel());
    chat.setActivePanel(game::hud::ChatWindow::kChatPanelGlobal);
    EXPECT_TRUE(chat.globalChatPanel()->isEnabled());

    // Kept open, a dialog shows over it.
    game::hud::ChatWindow::keepExtended(true);
    auto dialog = std::make_shared<MainHudTestDialog>();
    managers::DialogManager::pushDialog(dialog);
    EXPECT_EQ(chat.slide(), Slide::Open);
    EXPECT_TRUE(chat.globalChatPanel()->isEnabled());
    managers::DialogManager::closeActive();
    // The setting is static and would outlast this test. Once it is off, the same dialog makes the
    // window slide out.
    game::hud::ChatWindow::keepExtended(false);
    managers::DialogManager::pushDialog(dialog);
    EXPECT_EQ(chat.slide(), Slide::SlidingOut);
    // The global panel is disabled as soon as the slide starts, not when the window has gone.
    EXPECT_FALSE(chat.globalChatPanel()->isEnabled());
    settle();
    EXPECT_FALSE(hud.isChatWindowOpen());
    managers::DialogManager::closeActive();

    hud.openChatWindow();
    settle();
    ASSERT_EQ(chat.slide(), Slide::Open);
    // Back starts the slide and does not close the window at once; it counts as closed only after
    // settle.
    hud.onAndroidBackButton();
    EXPECT_EQ(chat.slide(), Slide::SlidingOut);
    settle();
    EXPECT_FALSE(hud.isChatWindowOpen());
    game::Globals::playerName = name;
    game::hud::ChatWindow::reset();
}

TEST_F(MainHudTest, TheBackdropCoversTheHudButNotTheCoinBar) {
    auto& hud = make();
    game::hud::HudManager::update();
    const int before = art().numChildren();
    hud.addMainHudBackdrop();
    hud.addMainHudBackdrop();
    ASSERT_EQ(art().numChildren(), before + 1);
    // The cover goes in just below the top child. If the art had 20 children, the cover lands at
    // index 19 and pushes the coin bar up to 20, which keeps the coin bar above it. Adding it
    // twice still adds one child.
    EXPECT_EQ(art().getChildAt(before - 1).get(), hud.m_HomeworldCover.get());
    EXPECT_EQ(art().getChildAt(before)->qualifiedClassName(), "CoinBarMC");
    EXPECT_EQ(hud.m_HomeworldCover->name(), "HomeWorld Cover");
    hud.removeMainHudBackdrop();
    hud.removeMainHudBackdrop();
    EXPECT_EQ(art().numChildren(), before);
    EXPECT_EQ(hud.m_HomeworldCover->parent(), nullptr);
    hud.disableMainHud();
    EXPECT_TRUE(hud.m_ShowMainHudBackdrop);
    EXPECT_FALSE(hud.m_AttackButton->m_ButtonEnabled);
    hud.enableMainHud();
    EXPECT_FALSE(hud.m_ShowMainHudBackdrop);
    EXPECT_TRUE(hud.m_AttackButton->m_ButtonEnabled);
}

} // namespace

namespace {

TEST_F(MainHudTest, TheSessionsServicesReachTheSessionsMainHud) {
    const auto display = game::createSessionMainHud();
    // A plain pointer to the HUD the session holds. It must not be used after resetSessionMainHud,
    // so the checks after that call ask the session and the services instead.
    game::hud::MainHud* hud = game::sessionMainHud();
    ASSERT_TRUE(display && hud);
    EXPECT_EQ(display.get(), hud->getDisplay().get());
    game::hud::HudManager::update();
    const auto tile = placeBuilding(kTargetTileBreeder);
    game::GameEconomyServices economy;
    game::GamePlayfieldServices playfield;
    game::PlayfieldPlayerServices player;
    EXPECT_TRUE(player.hasMainHud());
    economy.targetTile(tile);
    EXPECT_EQ(hud->m_Tile, tile);
    ASSERT_TRUE(hud->m_TileHud);
    // With false the bar goes at once, without a slide, while the tile stays selected. The soft
    // clear that follows is what drops the tile.
    playfield.clearTargetTileHard(false);
    EXPECT_EQ(hud->m_Tile, tile);
    EXPECT_FALSE(hud->m_TileHud);
    economy.clearTargetTile();
    EXPECT_FALSE(hud->hasTargetTile());
    player.mainHudTargetTile(tile);
    EXPECT_EQ(hud->m_Tile, tile);
    playfield.showCancelPlacementButton();
    EXPECT_TRUE(hud->cancelPlacementButtonIsVisible());
    playfield.hideCancelPlacementButton();
    EXPECT_FALSE(hud->cancelPlacementButtonIsVisible());
    game::resetSessionMainHud();
    EXPECT_FALSE(game::sessionMainHud());
    EXPECT_FALSE(player.hasMainHud());
    // With no session HUD left, the service has nothing to forward to and must simply return; the
    // test passes if this call does not crash.
    economy.targetTile(tile);
}

} // namespace

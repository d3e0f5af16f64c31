// The factory's loading-screen host and level-up splash, and the loading
// screens themselves: splash by stage size, layout, progress, tips and the
// redraw walk, over the bundled art and a manual clock.

#ifdef VEX_HAVE_STANDIN

#include "game/hud/DialogTestSupport.h"

#include "engine/app/Globals.h"
#include "engine/app/LocalizationManager.h"
#include "art/SymbolInstance.h"
#include "game/hud/HudCreationManager.h"
#include "game/hud/buttons/ToggleButtons.h"
#include "game/hud/dialog/GameOptionsDialog.h"
#include "game/hud/dialog/pending/PendingStoreDialogs.h"
#include "game/hud/store/LevelUpDialog.h"
#include "game/hud/main/LoadingScreen.h"
#include "game/session/PlayfieldBindings.h"
#include "managers/session/GlobalDataManager.h"
#include "managers/session/InitManager.h"
#include "managers/session/TimeManager.h"
#include "managers/ui/TipsManager.h"
#include "managers/ui/vo/GameplayTipVO.h"
#include "rt/display/Bitmap.h"
#include "rt/events/Event.h"
#include "rt/image/BitmapData.h"
#include "rt/geom/Rectangle.h"
#include "rt/text/TextField.h"
#include "support/BundledContent.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace vex::test {

namespace {

using game::hud::HudCreationManager;
using game::hud::main::FirstTimePlayerInitialLoadingScreen;
using game::hud::main::LoadingScreen;
using managers::TimeManager;
using managers::TipsManager;

// The fixture for the host, splash and loading-screen tests. It supplies the bundled art and
// texts, a server clock that starts at a known second and an overlay sprite for the level-up
// splash to attach to.
class HudScreensTest : public DialogFixture {
protected:
    void SetUp() override {
        DialogFixture::SetUp();
        loadFixture("bundled");
        loadContentTable();
        managers::LocalizationManager::init();
        // These managers hold static state that outlives a test, so they are cleared here as well
        // as in TearDown; a screen, tip list or start-up step left by an earlier test would change
        // the results.
        HudCreationManager::reset();
        LoadingScreen::reset();
        TipsManager::reset();
        managers::InitManager::reset();
        TimeManager::reset();
        TimeManager::init();
        // Set after init, so that the splash test can expect an exact trigger time counted from
        // 100000.
        TimeManager::setServerTime(100000);
        m_Overlay = rt::Sprite::create();
        // The global is a raw pointer and m_Overlay is the owner. TearDown clears the global while
        // the sprite is still alive, so it never dangles between tests.
        game::Globals::nativeOverlay = m_Overlay.get();
    }
    void TearDown() override {
        HudCreationManager::reset();
        LoadingScreen::reset();
        TipsManager::reset();
        managers::InitManager::reset();
        TimeManager::reset();
        game::Globals::nativeOverlay = nullptr;
        managers::DialogManager::reset();
        managers::LocalizationManager::reset();
        managers::GlobalDataManager::reset();
        DialogFixture::TearDown();
    }

    std::shared_ptr<rt::DisplayObjectContainer> loadingLayer() {
        return m_Display->resolveClip(rt::Value(std::string("loadingUi")));
    }
    // Started tips of category 9 ("tip 0", ...) and one of category 8.
    static void tips(int firstTime) {
        // With firstTime at 0 the list holds just the general tip, which is how tests get a
        // started service that has nothing for a first-time player. The general tip's id of 100
        // stays apart from the others, which count up from 1.
        TipsManager::init();
        std::vector<TipsManager::TipPtr> list;
        for (int index = 0; index < firstTime; ++index) {
            auto tip = std::make_shared<managers::vo::GameplayTipVO>();
            tip->id = index + 1;
            tip->m_Category = TipsManager::kCategoryFirstTime;
            tip->tipText = "tip " + std::to_string(index);
            list.push_back(tip);
        }
        auto general = std::make_shared<managers::vo::GameplayTipVO>();
        general->id = 100;
        general->m_Category = TipsManager::kCategoryLoadingScreens;
        general->tipText = "general";
        list.push_back(general);
        TipsManager::setTips(list);
    }
    // `done` of `total` start-up steps complete.
    static void startupSteps(int done, int total) {
        for (int index = 0; index < total; ++index) {
            // Captured by value, so each step keeps its own fixed answer after the loop has moved
            // on. With (1, 2), step0 reports complete and step1 never does.
            const bool complete = index < done;
            managers::InitManager::registerFunction(
                "step" + std::to_string(index), [] {}, [complete] { return complete; });
        }
        managers::InitManager::start([] {});
        // One timer event is passed to update by hand after start, so the steps are polled without
        // waiting for a real timer.
        rt::Event tick(rt::Event::kTimer);
        managers::InitManager::update(tick);
    }
    // Only dispatches the timer event. The tests move the clock themselves with wait, so that they
    // choose which tick finds the splash old enough.
    void secondTick() {
        rt::Event tick(rt::Event::kTimer);
        TimeManager::secondTimer()->dispatchEvent(tick);
    }
    void tapStage() { runtime().tap(5, 5); }
    // The host keeps the splash object after taking it off the overlay and reuses it, so a
    // non-null display is not enough; its parent tells whether it is up.
    bool splashShown() const {
        const auto& splash = HudCreationManager::levelUpDisplay();
        return splash && splash->parent() == m_Overlay.get();
    }

    std::shared_ptr<rt::Sprite> m_Overlay;
};

// ---- host ----

TEST_F(HudScreensTest, TheHostKeepsOneScreenAndPutsItAtTheBottomOfTheLayer) {
    EXPECT_TRUE(HudCreationManager::isLoadingScreenDone());
    HudCreationManager::hideLoadingScreen(); // none yet: nothing happens
    HudCreationManager::dismissLoadingScreen();

    HudCreationManager::showLoadingScreen(false);
    auto first = HudCreationManager::loadingScreen();
    ASSERT_TRUE(first);
    // The flag matters only when a screen is made. One already exists, so asking for the
    // first-time kind returns the same general screen.
    HudCreationManager::showLoadingScreen(true);
    EXPECT_EQ(HudCreationManager::loadingScreen(), first);
    EXPECT_FALSE(std::dynamic_pointer_cast<FirstTimePlayerInitialLoadingScreen>(first));
    EXPECT_EQ(first->getDisplay()->name(), "loadingHud");

    // Hiding takes the display off the layer but keeps the screen, so the next show brings back
    // the same object. Dismissing, further down, also closes it and lets it go.
    HudCreationManager::hideLoadingScreen();
    EXPECT_FALSE(first->getDisplay()->parent());
    // Without another child in the layer, index 0 would prove nothing about the screen being put
    // at the bottom.
    loadingLayer()->addChild(rt::Sprite::create());
    HudCreationManager::showLoadingScreen(true);
    EXPECT_EQ(HudCreationManager::loadingScreen(), first);
    EXPECT_EQ(loadingLayer()->getChildIndex(first->getDisplay().get()), 0);
    EXPECT_TRUE(HudCreationManager::isLoadingScreenDone());

    HudCreationManager::dismissLoadingScreen();
    EXPECT_FALSE(HudCreationManager::loadingScreen());
    EXPECT_TRUE(first->isClosed());
    EXPECT_FALSE(first->getDisplay()->parent());
    HudCreationManager::dismissLoadingScreen();

    // With the earlier screen dismissed a new one is made, and this time the flag picks the
    // first-time kind.
    HudCreationManager::showLoadingScreen(true);
    EXPECT_TRUE(
        std::dynamic_pointer_cast<FirstTimePlayerInitialLoadingScreen>(HudCreationManager::loadingScreen()));
    EXPECT_FALSE(HudCreationManager::isLoadingScreenDone()); // tips not started
}

// ---- level-up splash ----

TEST_F(HudScreensTest, TheSplashGoesAtATapAfterOneSecondOrTheTickAfterThree) {
    // The server time is whole seconds: show it 0.6 s into a second, so half
    // a second later is still the same second.
    runtime().wait(600);
    HudCreationManager::showPlayerLevelUpSplash();
    ASSERT_TRUE(splashShown());
    // The numbers fit a clock rounded to the nearest second. At 0.6 s it reads 100001, and at 1.1
    // s it still reads 100001, so the first tap is ignored. At 1.7 s it reads 100002, one second
    // on, and the second tap closes the splash.
    EXPECT_EQ(HudCreationManager::levelTriggerTime(), 100001);
    runtime().wait(500);
    tapStage();
    EXPECT_TRUE(splashShown());
    runtime().wait(600);
    tapStage();
    EXPECT_FALSE(splashShown());
    // Closing has to remove both the stage and the timer listener, because the stage and the timer
    // live on after the splash. The same is checked again for the close by timer.
    EXPECT_FALSE(game::Globals::nativeStage->hasEventListener("click"));
    EXPECT_FALSE(TimeManager::secondTimer()->hasEventListener("timer"));

    // A copy of the pointer, to show that the second showing reuses the display made for the
    // first.
    const auto made = HudCreationManager::levelUpDisplay();
    HudCreationManager::showPlayerLevelUpSplash();
    EXPECT_EQ(HudCreationManager::levelUpDisplay(), made);
    runtime().wait(2000);
    // Had this call restarted the time, the last tick would find the splash one second old and
    // leave it up. Counted from the first show, the ticks come at two and three seconds, and the
    // second one closes it.
    HudCreationManager::showPlayerLevelUpSplash(); // while shown: the time stays
    secondTick();
    EXPECT_TRUE(splashShown());
    runtime().wait(1000);
    secondTick();
    EXPECT_FALSE(splashShown());
    EXPECT_FALSE(game::Globals::nativeStage->hasEventListener("click"));
    EXPECT_FALSE(TimeManager::secondTimer()->hasEventListener("timer"));
}

TEST_F(HudScreensTest, TheSplashIsCentredScaledAndLocalised) {
    HudCreationManager::showPlayerLevelUpSplash();
    const auto& splash = HudCreationManager::levelUpDisplay();
    ASSERT_TRUE(splash);
    // On the 1024 by 768 stage the centre is at 512 and 384, and half the splash's own size is
    // taken off each.
    EXPECT_NEAR(splash->x(), 1024 * 0.5 - splash->width() * 0.5, 0.01);
    EXPECT_NEAR(splash->y(), 768 * 0.5 - splash->height() * 0.5, 0.01);
    auto field = std::dynamic_pointer_cast<rt::TextField>(splash->getChildByName("nonsense"));
    ASSERT_TRUE(field);
    EXPECT_EQ(field->text(), "Level Up!");
}

// Every text field under `root` that shows a text key as it is.
void collectShownKeys(const rt::DisplayObjectContainer& root, std::vector<std::string>& keys) {
    for (int index = 0; index < root.numChildren(); ++index) {
        const auto& child = root.getChildAt(index);
        // A lookup that is not undefined means that the shown text is itself a key, so it was
        // never translated. The entry is kept as name=text, which lets a failure point at the
        // field.
        if (const auto* field = dynamic_cast<const rt::TextField*>(child.get())) {
            // Keys are filed lower case: a shown word like "Options" is not one.
            if (!field->text().empty() &&
                !managers::LocalizationManager::messages()->lookup(rt::Value(field->text())).isUndefined())
                keys.push_back(child->name() + "=" + field->text());
        } else if (const auto* nested = dynamic_cast<const rt::DisplayObjectContainer*>(child.get())) {
            // Nested containers add to the same list, so one call covers the whole tree. Children
            // that are neither text fields nor containers are passed over.
            collectShownKeys(*nested, keys);
        }
    }
}

// The windows content/tools/window_art.py draws, each as the game shows it: a
// dialog builds its elements (its texts localise themselves), the level-up
// splash is the bare art with only its "nonsense" field localised by the game.
TEST_F(HudScreensTest, NoDrawnWindowShowsATextKeyInAnyLanguage) {
    struct Case {
        const char* symbol;
        bool isSplash;
    };
    const Case cases[] = {{"PlayerLevelUpMC", true},
                          {"GameOptionsDialogMC", false},
                          {"RateMyAppDialogMC", false},
                          {"SetPlayerNameDialogMC", false},
                          {"ConfirmationDialogPreTrainToMaxMC", false},
                          {"EvolveInventoryMC", false},
                          {"NewPetDialogMC", false},
                          {"EnterReferralCodeDialogMC", false},
                          {"ConfirmSellPetDialogMC", false}};
    for (int32_t language = 0; language < 7; ++language) {
        managers::LocalizationManager::setLanguage(language);
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.symbol) + " language " + std::to_string(language));
            std::vector<std::string> keys;
            if (c.isSplash) {
                // The host would reuse a splash it already has, so it is reset to have one built
                // under the current language.
                HudCreationManager::reset();
                HudCreationManager::showPlayerLevelUpSplash();
                const auto& splash = HudCreationManager::levelUpDisplay();
                // An empty window would yield no keys and pass without testing anything, so the
                // art must have children first.
                ASSERT_TRUE(splash && splash->numChildren() > 0);
                collectShownKeys(*splash, keys);
                HudCreationManager::reset();
            } else {
                // A new dialog is made for each language, since its elements fill in their texts
                // as they are built; it is closed before the next one is made.
                auto dialog = make(0, c.symbol, c.symbol);
                ASSERT_TRUE(dialog->getDisplayAsContainer()->numChildren() > 0);
                collectShownKeys(*dialog->getDisplayAsContainer(), keys);
                dialog->close();
            }
            EXPECT_TRUE(keys.empty()) << ::testing::PrintToString(keys);
        }
    }
    // Called without an argument, so the last language of the loop is not left selected.
    managers::LocalizationManager::setLanguage();
}

// The options window as the bundled art draws it: each switch captioned by
// what it switches, showing its state, and no two things shown on one spot.
TEST_F(HudScreensTest, TheOptionsWindowCaptionsItsSwitchesAndNothingOverlaps) {
    // Set before the dialog is built, so that the music switch starts as off while the sound
    // switch starts as on. The two states differ, which would expose a mix-up between them.
    services().m_MutedMusic = true;
    auto dialog = HudCreationManager::gameOptionsDialog();
    ASSERT_TRUE(dialog->musicButton() && dialog->soundEffectsButton());
    const auto* window = dialog->getDisplayAsContainer();
    // Something seen in the window: a label for failure messages and its bounds in the window's
    // coordinates.
    struct Shown {
        std::string what;
        rt::Rectangle box;
    };
    std::vector<Shown> shown;
    std::vector<std::string> texts;
    for (int index = 0; index < window->numChildren(); ++index) {
        const auto& child = window->getChildAt(index);
        if (!child->visible())
            continue;
        if (const auto* field = dynamic_cast<const rt::TextField*>(child.get())) {
            // An empty field shows nothing, so its box may lie over something else without
            // counting as an overlap.
            if (field->text().empty())
                continue;
            texts.push_back(field->text());
            // All bounds are taken relative to the window, which makes boxes from different
            // children comparable.
            shown.push_back({field->text(), child->getBounds(window)});
        } else if (const auto* symbol = dynamic_cast<const art::SymbolInstance*>(child.get());
                   symbol && symbol->symbolName() != "ModalSizeMC") {
            // A symbol counts as one box, whatever it contains. ModalSizeMC is left out by the
            // condition above, so its area is not compared with the others.
            shown.push_back({child->name() + ":" + symbol->symbolName(), child->getBounds(window)});
        }
    }
    for (size_t a = 0; a < shown.size(); ++a) {
        // Starting at a + 1 compares each pair once and never a box with itself.
        for (size_t b = a + 1; b < shown.size(); ++b)
            EXPECT_FALSE(shown[a].box.intersects(shown[b].box)) << shown[a].what << " and " << shown[b].what;
    }
    for (const char* key : {"options_music", "options_sound_effects"})
        EXPECT_NE(std::find(texts.begin(), texts.end(), managers::LocalizationManager::msg(key)), texts.end())
            << key << " in " << ::testing::PrintToString(texts);
    // Returns a telling string when the button has no toggleText field, so the comparison fails
    // with the cause instead of dereferencing null.
    const auto state = [](const std::shared_ptr<game::hud::ToggleOnOffButton>& button) {
        auto field = std::dynamic_pointer_cast<rt::TextField>(
            button->getDisplayAsContainer()->getChildByName("toggleText"));
        return field ? field->text() : std::string("no toggleText");
    };
    EXPECT_EQ(state(dialog->musicButton()), managers::LocalizationManager::msg("toggle_off"));
    EXPECT_EQ(state(dialog->soundEffectsButton()), managers::LocalizationManager::msg("toggle_on"));
    // Triggers the button directly, without a tap, and the caption must follow the new state at
    // once.
    dialog->musicButton()->trigger();
    EXPECT_EQ(state(dialog->musicButton()), managers::LocalizationManager::msg("toggle_on"));
    dialog->close();
}

TEST_F(HudScreensTest, AnActiveLevelUpDialogTakesTheSplashAway) {
    HudCreationManager::showPlayerLevelUpSplash();
    // A dialog that lets nothing else show keeps the level-up waiting.
    auto front = make(game::hud::dialog::Dialog::kDialogFlagOnlyShowThisOne, "front");
    managers::DialogManager::pushDialog(front);
    auto blocked = HudCreationManager::levelUpDialog();
    ASSERT_TRUE(blocked);
    // A dialog that is waiting behind another must not remove the splash; only one that is active
    // does, as the second half shows.
    ASSERT_FALSE(blocked->isActive());
    EXPECT_TRUE(splashShown());
    // The waiting dialog is closed first, while the front one still holds it back, so the next
    // part starts with neither of them open.
    blocked->close();
    front->close();

    auto dialog = HudCreationManager::levelUpDialog();
    ASSERT_TRUE(dialog->isActive());
    EXPECT_FALSE(splashShown());
    EXPECT_FALSE(TimeManager::secondTimer()->hasEventListener("timer"));
    dialog->close();
}

TEST_F(HudScreensTest, ThePlayersLevelUpReachesTheSplashAndItsDialog) {
    // Calls the services the player uses, while splashShown reads the host, so the test fails if
    // either call does not get through. The dialog opened here is left to TearDown, which resets
    // the dialog manager.
    game::PlayfieldPlayerServices services;
    services.showPlayerLevelUpSplash();
    EXPECT_TRUE(splashShown());
    services.levelUpDialog();
    EXPECT_FALSE(splashShown());
}

// ---- loading screens ----

TEST_F(HudScreensTest, TheSplashFitsTheStage) {
    // The stage size, the width of the picture that should be chosen for it, and where and how
    // large that picture should be shown.
    struct Case {
        int width, height;
        int pictureWidth;
        double x, shownWidth, shownHeight;
    };
    // The shown height equals the stage height in each case. At 960 by 640 the 1136 picture is
    // centred, (960 - 1136) / 2 = -88, and loses 88 at either side. At 2048 by 1536 the 1024
    // picture is doubled.
    for (const Case& c : {Case{960, 640, 1136, -88, 1136, 640}, Case{1136, 640, 1136, 0, 1136, 640},
                          Case{1024, 768, 1024, 0, 1024, 768}, Case{2048, 1536, 1024, 0, 2048, 1536}}) {
        SCOPED_TRACE(c.width);
        // The splash is shared between screens, so without this reset the picture chosen for the
        // previous stage size would be used again.
        LoadingScreen::reset();
        game::Globals::nativeStage->resize(c.width, c.height);
        auto screen = game::hud::HudElement::create<LoadingScreen>(nullptr);
        const auto& splash = LoadingScreen::splash();
        ASSERT_TRUE(splash && splash->bitmapData());
        EXPECT_EQ(LoadingScreen::splashName(), "splash" + std::to_string(c.pictureWidth));
        EXPECT_EQ(splash->bitmapData()->width(), c.pictureWidth);
        EXPECT_DOUBLE_EQ(splash->x(), c.x);
        EXPECT_DOUBLE_EQ(splash->width(), c.shownWidth);
        EXPECT_DOUBLE_EQ(splash->height(), c.shownHeight);
        EXPECT_EQ(screen->getDisplayAsContainer()->getChildIndex(splash.get()), 0);
        screen->close();
    }
}

TEST_F(HudScreensTest, ASecondScreenReusesTheSplashAndLaysOutTheBarTipAndBackdrop) {
    game::Globals::s_GlobalScale = 0.5;
    auto first = game::hud::HudElement::create<LoadingScreen>(nullptr);
    // A copy of the pointer, so the later comparison is with the first screen's splash and not
    // with whatever is current.
    const auto splash = LoadingScreen::splash();
    auto second = game::hud::HudElement::create<LoadingScreen>(nullptr);
    EXPECT_EQ(LoadingScreen::splash(), splash);
    // A display object has one parent at a time, so finding the splash in the second screen means
    // it has moved there from the first, again behind the rest of the art.
    EXPECT_EQ(second->getDisplayAsContainer()->getChildIndex(splash.get()), 0);

    auto* art = second->getDisplayAsContainer();
    auto bar = art->getChildByName("gameLoad");
    auto tip = art->getChildByName("loadingTip");
    auto bg = art->getChildByName("bg");
    ASSERT_TRUE(bar && tip && bg);
    EXPECT_DOUBLE_EQ(bar->scaleX(), 0.5);
    EXPECT_DOUBLE_EQ(bar->scaleY(), 0.5);
    // Centred on half of 1024, with its lower edge 5 above the bottom of the 768 high stage. The
    // width and height used are those after scaling.
    EXPECT_NEAR(bar->x(), 512 - bar->width() / 2, 1e-6);
    EXPECT_NEAR(bar->y(), 768 - bar->height() - 5, 1e-6);
    EXPECT_DOUBLE_EQ(tip->scaleX(), 0.5);
    // Unlike the bar and the backdrop, the tip gets no half-width correction: its own x is put on
    // the centre line. Tip and backdrop both end where the bar begins, so their heights hang on
    // the bar's position.
    EXPECT_DOUBLE_EQ(tip->x(), 512);
    EXPECT_NEAR(tip->y(), bar->y() - tip->height(), 1e-6);
    EXPECT_NEAR(bg->x(), 512 - bg->width() / 2, 1e-6);
    EXPECT_NEAR(bg->y(), bar->y() - bg->height(), 1e-6);
    first->close();
    second->close();
}

TEST_F(HudScreensTest, ProgressSharesTheStartupAndTheLevelLoad) {
    auto screen = game::hud::HudElement::create<LoadingScreen>(nullptr);
    EXPECT_EQ(screen->getProgressMax(), 100);
    startupSteps(1, 2);
    // Start-up is worth 30 of the 100: one of two steps gives 30 * 1 / 2 = 15.
    EXPECT_DOUBLE_EQ(screen->getProgress(), 15);
    // With the first field true, the level load fills the other 70 on top of start-up: 15 + 70 * 1
    // / 2 = 50. With it false, the load has the whole bar and start-up is not counted: 100 * 3 / 4
    // = 75.
    LoadingScreen::setGameProgressSource([] { return LoadingScreen::GameProgress{true, 1, 2}; });
    EXPECT_DOUBLE_EQ(screen->getProgress(), 50);
    LoadingScreen::setGameProgressSource([] { return LoadingScreen::GameProgress{false, 3, 4}; });
    EXPECT_DOUBLE_EQ(screen->getProgress(), 75);
    // The bar reads the screen's bindings.
    EXPECT_DOUBLE_EQ(screen->getValue("loadingScreen$getProgress").toNumber(), 75);
    screen->close();
}

TEST_F(HudScreensTest, TheGeneralScreenTakesOneLoadingTipOnceTheServiceHasStarted) {
    auto screen = game::hud::HudElement::create<LoadingScreen>(nullptr);
    EXPECT_EQ(screen->tip(), "");
    tips(0);
    EXPECT_EQ(screen->tip(), "general");
    // Emptying the list must not change the line, which proves that the screen keeps the tip it
    // took and does not ask again.
    TipsManager::setTips({});
    EXPECT_EQ(screen->tip(), "general");
    screen->close();
}

TEST_F(HudScreensTest, WhileTheSessionStartReconnectsEveryScreensTipLineSaysSo) {
    const std::string reconnecting = managers::LocalizationManager::msg("reconnecting_info");
    // An unknown key comes back as the key itself, so without this check the comparisons below
    // could pass on an untranslated text.
    ASSERT_NE(reconnecting, "reconnecting_info") << "a built-in text, there before the data file";
    auto screen = game::hud::HudElement::create<LoadingScreen>(nullptr);
    auto first = game::hud::HudElement::create<game::hud::main::FirstTimePlayerInitialLoadingScreen>();
    tips(0);
    // The flag belongs to the class, so one call changes the line of both open screens. It covers
    // the tip without replacing it: once cleared, the general tip is back.
    LoadingScreen::setReconnecting(true);
    EXPECT_EQ(screen->tip(), reconnecting);
    EXPECT_EQ(first->tip(), reconnecting);
    LoadingScreen::setReconnecting(false);
    EXPECT_EQ(screen->tip(), "general");
    screen->close();
    first->close();
}

TEST_F(HudScreensTest, FirstTimeTipsChangeEveryFourThousandMilliseconds) {
    tips(3);
    auto screen = game::hud::HudElement::create<FirstTimePlayerInitialLoadingScreen>();
    std::vector<std::pair<std::string, double>> changes;
    // Starts empty, so frames before the first tip are not recorded as a change.
    std::string last;
    // 400 frames of 33 ms are 13200 ms. The third tip comes after about 8100 ms, which leaves more
    // than 4000 ms in which a fourth change would show up; there is none, so the last tip stays.
    for (int frame = 0; frame < 400; ++frame) {
        runtime().runFrame();
        if (screen->tip() != last) {
            last = screen->tip();
            changes.emplace_back(last, runtime().now());
        }
    }
    ASSERT_EQ(changes.size(), 3U);
    EXPECT_EQ(changes[0].first, "tip 0");
    EXPECT_EQ(changes[1].first, "tip 1");
    EXPECT_EQ(changes[2].first, "tip 2");
    // The first frame at or past 4000 ms after the previous tip (33 ms frames).
    EXPECT_EQ(changes[1].second - changes[0].second, 4026);
    EXPECT_EQ(changes[2].second - changes[1].second, 4026);
    EXPECT_TRUE(screen->isDone());
    screen->close();
}

TEST_F(HudScreensTest, WithoutFirstTimeTipsTheTipStaysNullAndTheScreenIsDone) {
    auto screen = game::hud::HudElement::create<FirstTimePlayerInitialLoadingScreen>();
    runtime().runFrame();
    EXPECT_FALSE(screen->isDone()); // the service has not started
    tips(0);
    runtime().runFrame();
    // The service now runs but has only the general tip, which this kind of screen does not take.
    // The number stays at -1, and with nothing to wait for the screen counts as done.
    EXPECT_EQ(screen->tipNumber(), -1);
    EXPECT_EQ(screen->tip(), "");
    EXPECT_TRUE(screen->isDone());
    screen->close();
}

// The walk: a parent before its children, the last child visited first.
class LoadingScreenWalkProbe : public game::hud::HudElement {
public:
    // Keeps a reference to the caller's vector, so that vector has to be alive whenever the probe
    // is redrawn.
    LoadingScreenWalkProbe(DisplayPtr display, HudElement* parent, std::vector<std::string>& order)
        : HudElement(std::move(display), parent), m_Order(order) {}

protected:
    // Records the name in place of any drawing, so the list shows the order in which the walk
    // reached the probes.
    void updateDisplayInternal() override { m_Order.push_back(getDisplay()->name()); }

private:
    std::vector<std::string>& m_Order;
};

TEST_F(HudScreensTest, TheRedrawWalkTakesAParentFirstAndItsLastChildFirst) {
    auto screen = game::hud::HudElement::create<LoadingScreen>(nullptr);
    std::vector<std::string> order;
    auto named = [&](const std::string& name, game::hud::HudElement* parent) {
        auto sprite = rt::Sprite::create();
        sprite->setName(name);
        return std::make_shared<LoadingScreenWalkProbe>(sprite, parent, order);
    };
    auto a = named("a", screen.get());
    auto b = named("b", screen.get());
    auto a1 = named("a1", a.get());
    auto a2 = named("a2", a.get());
    // Passing the parent at creation does not replace this call: the walk goes through the added
    // children, and the order of adding decides the order of visits.
    a->addChildElement(a1);
    a->addChildElement(a2);
    screen->addChildElement(a);
    screen->addChildElement(b);
    screen->frameUpdateDisplayRecursive();
    // Since b was added after a, it comes first; then a, and under it a2 before a1. The screen's
    // own elements are not probes, so they leave no names here.
    EXPECT_EQ(order, (std::vector<std::string>{"b", "a", "a2", "a1"}));
    screen->close();
}

} // namespace

} // namespace vex::test

#endif

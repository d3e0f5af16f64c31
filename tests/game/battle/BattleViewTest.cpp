// The battle view: its layers, the entity graphics, the start through fade
// and countdown, the per-frame update and the presentation of the battle's
// events, read through the view's trace lines and its display lists.

#include "game/GameServicesScope.h"
#include "game/battle/BattlePicturesFixture.h"

#include "contentc/ReelCompiler.h"
#include "engine/creatures/Pet.h"
#include "engine/defs/vo/FilenameTagVO.h"
#include "engine/objects/DisposableImage.h"
#include "engine/objects/Model.h"
#include "engine/playfield/PlayfieldServices.h"
#include "game/battle/Battle.h"
#include "game/battle/BattleAttackInfo.h"
#include "game/battle/BattleCharge.h"
#include "game/battle/BattleEvent.h"
#include "game/battle/BattleMonsterHud.h"
#include "game/battle/BattleRecordData.h"
#include "game/battle/BattleReplay.h"
#include "game/battle/BattleServices.h"
#include "game/battle/BattleStatChange.h"
#include "game/battle/BattleView.h"
#include "game/battle/BattleViewInput.h"
#include "game/battle/BattleViewReplay.h"
#include "game/battle/PlayerBattle.h"
#include "game/battle/StartBattleOptionsVO.h"
#include "game/battle/TimeActiveSimulation.h"
#include "game/hud/HudServices.h"
#include "game/player/PlayerServices.h"
#include "game/session/Game.h"
#include "game/session/GameInstall.h"
#include "game/session/GameServices.h"
#include "gpu2d/animation/Juggler.h"
#include "gpu2d/display/Quad.h"
#include "gpu2d/display/Stage.h"
#include "gpu2d/events/ITouchProcessor.h"
#include "gpu2d/events/TouchPhase.h"
#include "gpu2d/text/TextField.h"
#include "managers/assets/ModelManager.h"
#include "managers/buildings/EconomyServices.h"
#include "managers/challenge/ChallengeServices.h"
#include "managers/combat/CampaignView.h"
#include "managers/loot/LootManager.h"
#include "managers/platform/SocialGameServices.h"
#include "managers/session/SessionServices.h"
#include "managers/ui/DialogManager.h"
#include "managers/ui/InputManager.h"
#include "rt/NativeDisplaySupport.h"
#include "rt/events/EventDispatcher.h"
#include "rt/platform/NativeStage.h"
#include "support/FakeBattleServices.h"
#include "support/ManualClock.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using game::battle::BattleEvent;
using game::battle::BattleView;

// An open dialog as the dialog manager sees one.
class ReplayOpenDialog : public managers::ManagedDialog {
public:
    // The display and the event dispatcher are handed out by reference, so both are members that
    // live as long as the dialog does.
    const std::shared_ptr<rt::DisplayObject>& dialogDisplay() const override { return m_Display; }
    bool doesDialogHaveFlag(uint32_t) const override { return false; }
    void onAndroidBackButton() override {}
    void close() override {}
    void updateDialogDisplay() override {}
    rt::EventDispatcher& dialogEvents() override { return *m_Events; }
    std::string dialogClassName() const override { return "ReplayOpenDialog"; }

private:
    std::shared_ptr<rt::DisplayObject> m_Display = rt::Sprite::create();
    std::shared_ptr<rt::EventDispatcher> m_Events = std::make_shared<rt::EventDispatcher>();
};

// A simulation whose clocks and end a test sets.
class StageSimulation : public game::battle::TimeActiveSimulation {
public:
    // The pause is a plain flag, so a test can switch it between two view updates without touching
    // the rest of the simulation.
    bool isBattlePaused() const override { return paused; }
    bool paused = false;
};

// The view traces its work as text, and the tests count and compare those lines. They pile up in
// one list, so a test that repeats a scenario clears the list before each pass.
class BattleViewTest : public vex::test::BattlePicturesFixture {
protected:
    void SetUp() override {
        BattlePicturesFixture::SetUp();
        // The hooks are static and capture this fixture, so TearDown has to unset them before the
        // fixture goes away.
        BattleView::s_Trace = [this](const std::string& line) { lines.push_back(line); };
        // The hook reads the member on each call, so a test may change lowMemory after the view
        // has been made.
        BattleView::s_IsLowMemory = [this] { return lowMemory; };
    }
    void TearDown() override {
        // The view goes first, while its trace hook and the base fixture's stage and loaders are
        // still in place. A test that has already reset the view skips this step.
        if (view)
            view->destroy();
        view.reset();
        BattleView::s_Trace = nullptr;
        BattleView::s_IsLowMemory = nullptr;
        BattleView::s_CreateBurst = nullptr;
        BattlePicturesFixture::TearDown();
    }

    // The view is made before the beasts are added, so it has to pick them up from the running
    // simulation. The numbers given to beast are side and position: the player shows in the trace
    // as 1:0 and the enemy as 2:4.
    void makeView() {
        simulation = std::make_shared<StageSimulation>();
        view = std::make_shared<BattleView>(simulation, nullptr);
        player = beast(1, 0);
        enemy = beast(2, 4);
        player->elementId = elementNamed("flame");
        enemy->elementId = elementNamed("flame");
        simulation->addEntity(player);
        simulation->addEntity(enemy);
    }

    // A null attacker is allowed and leaves the info without one, which is how the tests stand for
    // damage over time.
    std::shared_ptr<game::battle::BattleAttackInfo> hit(vex::test::PictureBeast* attacker,
                                                        vex::test::PictureBeast* defender, double damage) {
        auto info = std::make_shared<game::battle::BattleAttackInfo>(simulation.get());
        if (attacker)
            info->setAttacker(attacker);
        info->setDefender(defender);
        info->setDamage(damage);
        return info;
    }

    // Only the event is sent. No attack runs in the simulation, so a test sees just what the view
    // makes of the damage it was told about.
    void dispatchDamage(const std::shared_ptr<game::battle::BattleAttackInfo>& info) {
        BattleEvent event(BattleEvent::kTakeDamage);
        event.m_AttackInfo = info;
        simulation->dispatchEvent(event);
    }

    std::vector<std::string> linesStartingWith(const std::string& prefix) const {
        std::vector<std::string> found;
        for (const std::string& line : lines) {
            // Searching backwards from position 0 can only match at the very start, so this is a
            // prefix test and not a search through the whole line.
            if (line.rfind(prefix, 0) == 0)
                found.push_back(line);
        }
        return found;
    }

    // The replay scene of a short battle recorded headless, shown on the
    // fixture's stage with its view (and exit button).
    std::shared_ptr<game::battle::BattleReplay> replayOnStage() {
        // Without a stage the live battle runs with no view. The stage is set again before the
        // replay is created, and it stays set on return, so the calling test has to clear it.
        game::Globals::stage = nullptr;
        auto live = std::make_shared<game::battle::PlayerBattle>(nullptr);
        live->setBattleStyle(game::battle::PlayerBattle::kBattleStyleAuto);
        // A fixed seed makes the battle, and so the recording, come out the same on every run.
        live->simulation().setSeed(7);
        live->addMonsters({beast(1, 0)->getMonster()}, game::battle::Battle::kSidePlayer);
        live->addMonsters({beast(2, 4)->getMonster()}, game::battle::Battle::kSideEnemy);
        // The frame limit turns a battle that does not end into a failed expectation below instead
        // of a hanging test.
        for (int32_t frame = 0; frame < 20000 && !live->simulation().isBattleEnded(); ++frame)
            live->update();
        EXPECT_TRUE(live->simulation().isBattleEnded());
        // The record is turned to text before the live battle is destroyed, and the replay is
        // built from that text alone, so the text format is exercised in both directions.
        const std::string text = game::battle::BattleRecordData::toString(*live->getRecord());
        live->destroy();
        game::Globals::stage = gpu->stage().get();
        std::string reason;
        auto replay = game::battle::BattleReplay::create(game::battle::BattleRecordData::toRecord(text),
                                                         nullptr, reason);
        // The fatal ASSERT macros need a function returning void. This one returns a pointer, so
        // it records a failure and goes on, and the callers assert that the replay and its view
        // exist.
        EXPECT_TRUE(replay) << reason;
        if (replay)
            gpu->stage()->addChild(replay->sprite());
        return replay;
    }

    // Press and release carry the same touch id, and each is processed in its own pass, so the
    // button meets them as two separate steps.
    void tapAt(double x, double y) {
        gpu->touchProcessor()->enqueue(1, gpu2d::events::TouchPhase::BEGAN, x, y);
        gpu->touchProcessor()->advanceTime(0);
        gpu->touchProcessor()->enqueue(1, gpu2d::events::TouchPhase::ENDED, x, y);
        gpu->touchProcessor()->advanceTime(0);
    }

    std::shared_ptr<StageSimulation> simulation;
    std::shared_ptr<BattleView> view;
    std::shared_ptr<vex::test::PictureBeast> player;
    std::shared_ptr<vex::test::PictureBeast> enemy;
    std::vector<std::string> lines;
    // Read through the low memory hook, and false unless a test sets it.
    bool lowMemory = false;
    // As a member, this scope is in place before SetUp runs and remains until after TearDown.
    vex::test::BattleServicesScope services;
};

TEST_F(BattleViewTest, EightLayersUnderAnOpaqueCoverAndGraphicsFortyBelowTheirCells) {
    makeView();
    ASSERT_EQ(view->numChildren(), 8);
    // Child order is drawing order, back to front. The black overlay must be the last child, or
    // some layer would show through while the battle is still covered.
    const gpu2d::display::DisplayObject* order[] = {
        view->backgroundLayer().get(), view->monstersLayer().get(), view->effectsLayer().get(),
        view->hudLayer().get(),        view->namesLayer().get(),    view->touchableHudLayer().get(),
        view->itemsLayer().get(),      view->blackOverlay().get()};
    for (int32_t index = 0; index < 8; ++index)
        EXPECT_EQ(view->getChildAt(index).get(), order[index]) << index;
    // Bars and other passive parts must not catch touches meant for the beasts beneath them.
    // Controls that need touches go on the separate touchable layer.
    EXPECT_FALSE(view->hudLayer()->touchable());
    EXPECT_TRUE(view->touchableHudLayer()->touchable());
    EXPECT_DOUBLE_EQ(view->overlayAlpha(), 1);
    EXPECT_EQ(view->state(), BattleView::State::Covered);

    // The expected points belong to a stage of 1024 by 768: 102.4 is a tenth of the width and
    // 716.8 is seven tenths. Both heights already include the forty points of the test's name.
    const rt::Point playerPoint = view->getMonsterPosition(*player);
    EXPECT_DOUBLE_EQ(playerPoint.x, 102.4);
    EXPECT_DOUBLE_EQ(playerPoint.y, 140);
    const rt::Point enemyPoint = view->getMonsterPosition(*enemy);
    EXPECT_NEAR(enemyPoint.x, 716.8, 1e-9);
    EXPECT_NEAR(enemyPoint.y, 378.08, 1e-9);
    ASSERT_TRUE(view->getEntityGraphic(enemy.get()));
    EXPECT_DOUBLE_EQ(view->getEntityGraphic(enemy.get())->scaleX(), -1) << "side 2 is mirrored";
    ASSERT_TRUE(view->getMonsterHud(player.get()));
    EXPECT_NEAR(view->getMonsterHud(player.get())->y(), 165, 1e-9);
    // The first point lies 30 above the beast's own position at height 140 and hits it. The second
    // lies 80 below and finds nobody, which gives a null result.
    EXPECT_EQ(view->getEntityAtScreenPosition(110, 110), player.get());
    EXPECT_EQ(view->getEntityAtScreenPosition(110, 220), nullptr);
}

TEST_F(BattleViewTest, TheFadeTakesHalfASecondOnTheMainJugglerThenTheBattleStarts) {
    makeView();
    // An update alone must not lift the cover; only startBattle begins the fade.
    view->update();
    EXPECT_DOUBLE_EQ(view->overlayAlpha(), 1) << "covered until startBattle";
    view->startBattle();
    EXPECT_EQ(view->state(), BattleView::State::Fading);
    // The fade is driven by the juggler and not by the view's update. Two steps of 0.25 make up
    // the half second, and the value in between is only bounded, so the shape of the curve is left
    // open.
    gpu->juggler().advanceTime(0.25);
    EXPECT_GT(view->overlayAlpha(), 0);
    EXPECT_LT(view->overlayAlpha(), 1);
    // The simulation has to wait for the fade to finish, or the first moments of the battle would
    // pass behind the cover.
    EXPECT_FALSE(simulation->isBattleStarted());
    gpu->juggler().advanceTime(0.25);
    EXPECT_DOUBLE_EQ(view->overlayAlpha(), 0);
    // The countdown's art has not arrived: nothing to wait for.
    EXPECT_TRUE(simulation->isBattleStarted());
    EXPECT_EQ(view->state(), BattleView::State::Running);
}

TEST_F(BattleViewTest, TheCountdownRunsAtBattleSpeedAndIsHeardOnlyAtSpeedOne) {
    // The archive is compiled from the bundled reel folder during the test and has to be served
    // before the view is made, since the view asks for it by that address.
    const std::vector<uint8_t> archive =
        contentc::ReelCompiler::compile(vex::test::bundledContentFolder() / "reel" / "battle_countdown");
    // Building the string from a pair of iterators keeps zero bytes, which a binary archive may
    // contain.
    serve("reel/battle_countdown.zip", std::string(archive.begin(), archive.end()));
    for (const int32_t speed : {1, 2}) {
        lines.clear();
        makeView();
        ASSERT_TRUE(view->countdown());
        // The art must have arrived before startBattle. With no art the countdown is skipped and
        // the battle starts straight after the fade, as the previous test shows.
        ASSERT_TRUE(artFramesUntil([this] { return view->countdown()->getIsLoaded(); }));
        simulation->setBattleSpeed(speed);
        view->startBattle();
        gpu->juggler().advanceTime(0.5);
        ASSERT_EQ(view->state(), BattleView::State::Countdown) << speed;
        EXPECT_EQ(view->countdown()->parent(), view.get());
        // Centred on the stage: the art's registration point is its middle,
        // 180 points across shown at 1.2.
        const rt::Rectangle bounds = view->countdown()->getBounds(view.get());
        EXPECT_NEAR(bounds.width, 216, 1) << speed;
        EXPECT_NEAR(bounds.height, 216, 1) << speed;
        EXPECT_NEAR(bounds.x + bounds.width / 2, BattleView::stageWidth() * 0.5, 1) << speed;
        EXPECT_NEAR(bounds.y + bounds.height / 2, BattleView::stageHeight() * 0.5, 1) << speed;
        // At speed 1 exactly one sound line is expected and at speed 2 none, although the
        // countdown itself is shown in both cases.
        EXPECT_EQ(linesStartingWith("sound battle_countdown").size(), speed == 1 ? 1u : 0u) << speed;
        int32_t updates = 0;
        // The limit of 200 updates is far above the 45 expected, so it only matters when the
        // countdown does not end.
        while (!simulation->isBattleStarted() && updates < 200) {
            view->update();
            ++updates;
        }
        EXPECT_TRUE(simulation->isBattleStarted());
        EXPECT_EQ(view->countdown()->parent(), nullptr);
        // 45 frames of 1/30 s on a clock that runs speed x 33.3 ms an update.
        EXPECT_NEAR(updates, 45.0 / speed, 2) << speed;
        // The next pass replaces both the simulation and the view, and TearDown only destroys the
        // last view, so this one is taken down here.
        view->destroy();
        view.reset();
    }
}

TEST_F(BattleViewTest, TextsOfOneBeastStartEighteenTicksApartAndDamageIsRoundedHalfUp) {
    makeView();
    // No clock advances between the four events, so each start time differs from this one only by
    // the spacing the view adds.
    const int32_t start = simulation->getContinuousTime();
    // The first text starts at once, the second 18 ticks later and the third 36 later, because all
    // three belong to the same beast. 42.5 is shown as 43 and 10.4 as 10, while the trace keeps
    // the unrounded damage.
    dispatchDamage(hit(enemy.get(), player.get(), 42.5));
    dispatchDamage(hit(enemy.get(), player.get(), 10));
    dispatchDamage(hit(enemy.get(), player.get(), 10.4));
    dispatchDamage(hit(player.get(), enemy.get(), 3));
    const auto texts = linesStartingWith("text ");
    ASSERT_EQ(texts.size(), 4u);
    EXPECT_EQ(texts[0], "text 1:0 \"-43\" start " + std::to_string(start) + " damage 42.5");
    EXPECT_EQ(texts[1], "text 1:0 \"-10\" start " + std::to_string(start + 18) + " damage 10");
    EXPECT_EQ(texts[2], "text 1:0 \"-10\" start " + std::to_string(start + 36) + " damage 10.4");
    EXPECT_EQ(texts[3], "text 2:4 \"-3\" start " + std::to_string(start) + " damage 3")
        << "beasts are independent";
    EXPECT_EQ(view->statChanges().size(), 4u);
}

TEST_F(BattleViewTest, TheImpactIsSizedByTheShareOfHealthAndDamageOverTimeHasNone) {
    makeView();
    struct Case {
        double damage;
        bool low;
        bool withAttacker;
        const char* effect;
    };
    // The values 50 and 51 sit on either side of the line between medium and large. The same 51
    // falls back to medium on a low memory device, and the damage of 80 without an attacker gets
    // no effect in spite of its size.
    const Case cases[] = {{50, false, true, "medium"},
                          {20, false, true, "small"},
                          {51, false, true, "large"},
                          {51, true, true, "medium"},
                          {80, false, false, "none"}};
    for (const Case& each : cases) {
        // Clearing the trace lets each case expect exactly one hit line and one text line of its
        // own.
        lines.clear();
        lowMemory = each.low;
        dispatchDamage(hit(each.withAttacker ? enemy.get() : nullptr, player.get(), each.damage));
        const auto hits = linesStartingWith("hit ");
        ASSERT_EQ(hits.size(), 1u) << each.damage;
        // The line is cut to the length of the expected beginning, so whatever the trace adds
        // after the effect's name does not matter.
        EXPECT_EQ(hits[0].substr(0, std::string("hit 1:0 effect ").size() + std::string(each.effect).size()),
                  std::string("hit 1:0 effect ") + each.effect)
            << each.damage << " low " << each.low;
        EXPECT_EQ(linesStartingWith("text ").size(), 1u) << "the number shows in every case";
        // The shake is expected in every case, also for the damage that has no impact effect.
        EXPECT_EQ(view->getEntityGraphic(player.get())->m_EndShakeTime,
                  simulation->getContinuousTime() + BattleView::kShakeFrameTime);
    }
}

TEST_F(BattleViewTest, AHealShowsHealthAndAKnockOutHidesTheBar) {
    makeView();
    // A heal names its beast and amount on the event itself, while damage carries both in the
    // attack info.
    BattleEvent heal(BattleEvent::kTakeHeal);
    heal.m_TargetEntity = player;
    heal.m_Heal = 0;
    simulation->dispatchEvent(heal);
    EXPECT_TRUE(linesStartingWith("text ").empty()) << "a heal of 0 shows nothing";
    heal.m_Heal = 25;
    simulation->dispatchEvent(heal);
    const auto texts = linesStartingWith("text ");
    ASSERT_EQ(texts.size(), 1u);
    // The word comes from the localization in use, so the expectation does not depend on the
    // language. Only the beginning is compared, since the trace line goes on with the start time.
    EXPECT_EQ(texts[0].rfind("text 1:0 \"+25 " + managers::LocalizationManager::msg("HEALTH") + "\"", 0), 0u)
        << texts[0];

    BattleEvent ko(BattleEvent::kKillMonster);
    ko.m_TargetEntity = enemy;
    simulation->dispatchEvent(ko);
    // The bar is hidden and not removed: the same lookup must still find it, and the revive below
    // makes it visible again.
    EXPECT_FALSE(view->getMonsterHud(enemy.get())->visible());
    EXPECT_EQ(linesStartingWith("ko ").size(), 1u);
    EXPECT_EQ(linesStartingWith("sound battle_attack_kill").size(), 1u);
    BattleEvent revive(BattleEvent::kReviveMonster);
    revive.m_TargetEntity = enemy;
    simulation->dispatchEvent(revive);
    EXPECT_TRUE(view->getMonsterHud(enemy.get())->visible());
}

TEST_F(BattleViewTest, AChargeFlyingAtTheEndFadesWithoutAHitAndPausedChargesStandStill) {
    makeView();
    simulation->startBattle();
    auto info = hit(player.get(), enemy.get(), 5);
    // An arrival 100 ahead of the battle clock keeps the charge in flight while the pause and the
    // end of the battle are tried on it.
    info->m_AttackTime = simulation->getBattleTime() + 100;
    BattleEvent start(BattleEvent::kStartAttack);
    start.m_AttackInfo = info;
    simulation->dispatchEvent(start);
    ASSERT_EQ(view->charges().size(), 1u);
    EXPECT_EQ(linesStartingWith("charge 1:0 -> 2:4").size(), 1u);
    EXPECT_EQ(linesStartingWith("sound ").size(), 1u) << "the element's sound or the plain one";

    // A paused battle must leave the charge fully opaque. The fade is only measured afterwards,
    // once the battle has ended.
    simulation->paused = true;
    view->update();
    EXPECT_DOUBLE_EQ(view->charges()[0]->alpha(), 1);
    simulation->paused = false;
    simulation->endBattle();
    int32_t frames = 0;
    while (!view->charges().empty() && frames < 100) {
        view->update();
        ++frames;
    }
    // The fade is counted in view updates: about 26 of them, with one to spare on either side,
    // until the view drops the charge.
    EXPECT_GE(frames, 25);
    EXPECT_LE(frames, 27);
    EXPECT_TRUE(linesStartingWith("sound battle_attack_hit").empty());
}

TEST_F(BattleViewTest, RestartCoversTheScreenLiftsTheHudAndLeavesNoCharge) {
    makeView();
    simulation->startBattle();
    auto info = hit(player.get(), enemy.get(), 5);
    info->m_AttackTime = simulation->getBattleTime() + 100;
    BattleEvent start(BattleEvent::kStartAttack);
    start.m_AttackInfo = info;
    simulation->dispatchEvent(start);
    dispatchDamage(hit(enemy.get(), player.get(), 5));
    // Only the event is dispatched, so this checks the view's answer to the end: the bars move
    // below the fighters and one dance line is traced.
    BattleEvent ended(BattleEvent::kBattleEnded);
    simulation->dispatchEvent(ended);
    EXPECT_LT(view->getChildIndex(view->hudLayer().get()), view->getChildIndex(view->monstersLayer().get()))
        << "at the end the bars go below the fighters";
    EXPECT_EQ(linesStartingWith("dance ").size(), 1u);

    // At this point the view holds a flying charge, a damage text and a lowered bar layer, so the
    // checks that follow would fail if restart left any of them behind.
    view->restart();
    EXPECT_TRUE(view->charges().empty());
    EXPECT_TRUE(view->statChanges().empty());
    EXPECT_DOUBLE_EQ(view->overlayAlpha(), 1);
    EXPECT_GT(view->getChildIndex(view->hudLayer().get()), view->getChildIndex(view->effectsLayer().get()));
    ASSERT_TRUE(view->getEntityGraphic(player.get())) << "fresh graphics";
}

TEST_F(BattleViewTest, AFrozenReadyBeastGetsNoMarkerUntilThawed) {
    makeView();
    simulation->startBattle();
    // An attack time of -1 makes the beast ready at the next update, which adds one marker and
    // plays one sound.
    player->setAttackTime(-1);
    view->update();
    EXPECT_EQ(view->readyTextCount(), 1u);
    EXPECT_EQ(linesStartingWith("ready 0 on").size(), 1u);
    EXPECT_EQ(linesStartingWith("sound battle_attack_ready").size(), 1u);
    // A beast that has chosen its target no longer waits for the player, so the next update takes
    // the marker away.
    player->target = enemy.get();
    view->update();
    EXPECT_EQ(view->readyTextCount(), 0u) << "a beast with a target waits for nothing";
    EXPECT_EQ(linesStartingWith("ready 0 off").size(), 1u);
}

TEST_F(BattleViewTest, NothingMovesWhileTheApplicationIsAway) {
    makeView();
    simulation->startBattle();
    player->setAttackTime(-1);
    // The beast is ready before the application goes inactive, so the missing marker can only come
    // from the update being held back. The second update shows that the ready state was not lost.
    services.fake().m_IsActive = false;
    view->update();
    EXPECT_EQ(view->readyTextCount(), 0u);
    services.fake().m_IsActive = true;
    view->update();
    EXPECT_EQ(view->readyTextCount(), 1u);
}

// The buttons are pictures of native art: their words must be in the
// player's language before the art becomes pixels.
TEST_F(BattleViewTest, TheHudButtonsAreDrawnWithTheirWordsNotTheirKeys) {
    const struct {
        const char* symbol;
        const char* words;
    } cases[] = {{BattleView::kSpeedOneSymbol, "x1"},
                 {BattleView::kSpeedTwoSymbol, "x2"},
                 {BattleView::kSpeedFourSymbol, "x4"},
                 {game::battle::BattleViewInput::kSpeedPausedSymbol, "II"}};
    for (const auto& entry : cases) {
        const auto button = BattleView::createSymbolButton(entry.symbol);
        ASSERT_EQ(button->numChildren(), 1) << entry.symbol;
        // The button must hold a drawn picture, and that picture reports the texts it was drawn
        // with. A key left untranslated would appear in this list instead of the words.
        const auto* picture = dynamic_cast<const engine::DisposableImage*>(button->getChildAt(0).get());
        ASSERT_TRUE(picture) << entry.symbol;
        EXPECT_EQ(picture->drawnTexts(), std::vector<std::string>{entry.words}) << entry.symbol;
    }
    // An unknown symbol still gives a button, only an empty one, so the caller does not get a null
    // pointer.
    EXPECT_EQ(BattleView::createSymbolButton("NoSuchSymbolMC")->numChildren(), 0);
}

TEST_F(BattleViewTest, TheReplaysExitButtonSitsCentredAboveTheBottomAndEndsTheBattle) {
    simulation = std::make_shared<StageSimulation>();
    auto replayView = std::make_shared<game::battle::BattleViewReplay>(simulation, nullptr);
    // Handing the view to the fixture lets TearDown destroy it.
    view = replayView;
    const auto& button = replayView->exitButton();
    ASSERT_TRUE(button);
    // Half of the 1024 wide layout is 512, measured at the button's middle so that its width does
    // not matter. Its own position lies 85 above the bottom, at 683.
    EXPECT_NEAR(button->x() + button->width() / 2, 512, 1e-6);
    EXPECT_NEAR(button->y(), 768 - 85, 1e-6);
    EXPECT_EQ(button->parent(), replayView->touchableHudLayer().get());
    simulation->startBattle();
    replayView->onAndroidBackButton();
    EXPECT_TRUE(simulation->isBattleEnded());
}

TEST_F(BattleViewTest, TheExitTapEndsTheReplayUnlessADialogIsOpenAndTheSceneStaysTwoSeconds) {
    // Time stands still unless the test moves it, so the wait after the end can be checked to the
    // millisecond.
    vex::test::ManualClock::Installed clock;
    for (const bool dialogOpen : {true, false}) {
        const auto replay = replayOnStage();
        ASSERT_TRUE(replay && replay->replayView());
        const auto& button = replay->replayView()->exitButton();
        ASSERT_GT(button->width(), 0);
        if (dialogOpen) {
            // With a dialog open the tap must not reach the battle. This case runs first, and the
            // dialog manager is reset at the end of the pass, so the second pass starts without
            // one.
            managers::DialogManager::pushDialog(std::make_shared<ReplayOpenDialog>());
            ASSERT_TRUE(managers::DialogManager::hasDialog());
        }
        tapAt(button->x() + button->width() / 2, button->y() + button->height() / 2);
        EXPECT_EQ(replay->simulation().isBattleEnded(), !dialogOpen) << dialogOpen;
        // The wait starts at the first poll after the end; the tap itself does not cut it short.
        EXPECT_FALSE(replay->isFinished()) << dialogOpen;
        // The scene is still unfinished when exactly the full wait has passed and is finished one
        // millisecond later. The poll just before this line matters, because it is what starts the
        // wait.
        clock->advance(game::battle::Battle::kFinishTimerMs);
        EXPECT_FALSE(replay->isFinished()) << dialogOpen;
        clock->advance(1);
        EXPECT_EQ(replay->isFinished(), !dialogOpen) << dialogOpen;
        managers::DialogManager::reset();
        replay->sprite()->removeFromParent(false);
        replay->destroy();
    }
    game::Globals::stage = nullptr;
}

TEST_F(BattleViewTest, EscapeFinishesTheReplayAtTheNextPollThroughTheInstalledServices) {
    // This scope covers the installation that follows and hides the fixture's member of the same
    // name for the length of this test.
    const vex::test::GameServicesScope services;
    game::installGameServices();
    game::hud::HudServices::installDialogServices();
    managers::InputManager::init();
    const auto replay = replayOnStage();
    ASSERT_TRUE(replay && replay->replayView());
    const auto session = game::Game::create();
    // The key handling reaches the replay through the session's current battle, which is why the
    // dialog services can report a replay view from here on.
    session->m_Battle = replay;
    EXPECT_TRUE(game::hud::HudServices::get().hasReplayView());
    EXPECT_FALSE(replay->isFinished());
    // The key enters at the native stage and travels through the input manager, so init must have
    // run before it.
    nativeStage->injectKey("keyDown", 0, managers::InputManager::kKeyCodeEscape);
    EXPECT_TRUE(replay->simulation().isBattleEnded());
    // Unlike a tap on the exit button, Escape leaves no wait: the very next poll reports the
    // replay as finished.
    EXPECT_TRUE(replay->isFinished());

    // The session lets go of the replay before the scene is taken off the stage and destroyed. The
    // shared managers are reset last, so that nothing of this test reaches the next one.
    session->m_Battle.reset();
    replay->sprite()->removeFromParent(false);
    replay->destroy();
    game::Game::reset();
    managers::InputManager::reset();
    managers::LootManager::reset();
    game::Globals::stage = nullptr;
}

TEST_F(BattleViewTest, TheBackgroundIsFittedToTheStageFromItsBounds) {
    struct Case {
        int32_t width;
        int32_t height;
        double scale;
    };
    // The view takes its layout from the stage it is shown on.
    game::Globals::stage = gpu->stage().get();
    // The stage's size is kept so that it can be put back once both cases have run.
    const auto width = gpu->stage()->stageWidth();
    const auto height = gpu->stage()->stageHeight();
    // With scale 2, art whose bounds begin at 30 and 20 is placed at -60 and -40. Its top left
    // corner then lands on the stage's origin, since 30 times 2 minus 60 is 0.
    for (const Case& each : {Case{1024, 768, 1}, Case{2048, 1536, 2}}) {
        gpu->stage()->setStageWidth(each.width);
        gpu->stage()->setStageHeight(each.height);
        auto options = std::make_shared<game::battle::StartBattleOptionsVO>();
        options->m_BackgroundFilenameTagVO = std::make_shared<engine::vo::FilenameTagVO>();
        // Each case uses its own file name, so the second one asks for its art anew and does not
        // find the first one's.
        options->m_BackgroundFilenameTagVO->_filename = "art/fitted" + std::to_string(each.width) + ".swf";
        simulation = std::make_shared<StageSimulation>();
        // The search below starts at this count, so only requests made by this view are
        // considered, and other art it asks for is passed over.
        const std::size_t before = loaders->requests.size();
        view = std::make_shared<BattleView>(simulation, options.get());
        ASSERT_TRUE(view->background());
        EXPECT_EQ(view->backgroundLayer()->numChildren(), 0) << "nothing until the art arrives";
        std::size_t request = before;
        while (request < loaders->requests.size() &&
               loaders->requests[request].urlStr.find("fitted") == std::string::npos)
            ++request;
        ASSERT_LT(request, loaders->requests.size());
        loaders->deliverArt(request, vex::test::filledRect(30, 20, 400, 300));
        // The background is added when the model manager hands out its callbacks, so this must run
        // before the layer is checked.
        managers::ModelManager::handleCallbacks(0);
        ASSERT_EQ(view->backgroundLayer()->numChildren(), 1) << each.width;
        const auto& model = view->background();
        EXPECT_DOUBLE_EQ(model->x(), -30 * each.scale) << each.width;
        EXPECT_DOUBLE_EQ(model->y(), -20 * each.scale) << each.width;
        EXPECT_DOUBLE_EQ(model->dynamicScaleX(), each.scale) << each.width;
        EXPECT_DOUBLE_EQ(model->dynamicScaleY(), each.scale) << each.width;
        view->destroy();
        view.reset();
    }
    gpu->stage()->setStageWidth(width);
    gpu->stage()->setStageHeight(height);
    game::Globals::stage = nullptr;
    // The layout is static and shared by all views, so the size that the fixed coordinates of
    // other tests rely on is put back.
    BattleView::setLayoutFromStage(1024, 768);
}

TEST_F(BattleViewTest, OnAStageTheSceneHoldsItsViewWaitsForEveryModelAndRegistersTheFonts) {
    game::Globals::stage = gpu->stage().get();
    // Scrolling texts and cooldowns look their bitmap fonts up by name, so all three names must be
    // registered once this has run.
    game::battle::Battle::init();
    for (const char* name : {"itemcooldownfont", "battlescroll", "battlescrollc"})
        EXPECT_TRUE(gpu2d::text::TextField::getBitmapFont(name)) << name;
    auto scene = std::make_shared<game::battle::PlayerBattle>(nullptr);
    ASSERT_TRUE(scene->view());
    EXPECT_EQ(scene->sprite()->getChildAt(0), scene->view());
    scene->addMonsters({beast(1, 0)->getMonster()}, game::battle::Battle::kSidePlayer);
    ASSERT_TRUE(scene->view()->getEntityGraphic(scene->getEntity(1, 0)));
    EXPECT_FALSE(scene->effectModels().empty()) << "the fighter's attack art is kept loaded";
    // No art is delivered in this test. This confirms that models are still pending, without which
    // the checks after the update would prove nothing.
    ASSERT_FALSE(managers::ModelManager::allLoaded()) << "the art has not arrived";
    // An update with models pending must neither count the scene as loaded nor start the fade.
    scene->update();
    EXPECT_FALSE(scene->isLoaded());
    EXPECT_EQ(scene->view()->state(), BattleView::State::Covered);
    scene->destroy();
    game::Globals::stage = nullptr;
}

TEST_F(BattleViewTest, OnALowMemoryDeviceOnlyTheMediumImpactIsPooled) {
    game::Globals::stage = gpu->stage().get();
    for (const bool low : {true, false}) {
        // The setting has to be in place before the monster is added, because that is when its
        // impact effects are pooled.
        lowMemory = low;
        auto scene = std::make_shared<game::battle::PlayerBattle>(nullptr);
        scene->addMonsters({beast(1, 0)->getMonster()}, game::battle::Battle::kSidePlayer);
        const auto* fighter = scene->getMonster(1, 0);
        ASSERT_TRUE(fighter);
        // The pool is counted by file, so each of the fighter's three impact effects can be
        // checked on its own.
        const auto pooled = [](const std::string& file) {
            return managers::ModelManager::getPoolSize(BattleView::kPoolEffects, file, "idle");
        };
        // Medium is pooled on both kinds of device, which matches the impact test, where a large
        // hit on a low memory device is shown as medium.
        EXPECT_EQ(pooled(fighter->getAttackImpactMediumEffect()), 3) << low;
        EXPECT_EQ(pooled(fighter->getAttackImpactLargeEffect()), low ? 0 : 3) << low;
        EXPECT_EQ(pooled(fighter->getAttackImpactSmallEffect()), low ? 0 : 3) << low;
        // The name is copied because the fighter belongs to the scene and must not be used once
        // the scene is destroyed.
        const std::string medium = fighter->getAttackImpactMediumEffect();
        scene->destroy();
        EXPECT_EQ(pooled(medium), 0) << "the pool goes with the scene";
    }
    game::Globals::stage = nullptr;
}

} // namespace

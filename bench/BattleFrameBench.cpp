// One frame of a battle as the session runs it: BM_BattleFrame steps a
// six-against-six player battle of the bundled content (recording, no view)
// once, restarting it when it ends; the goal is under 1 ms of CPU a frame.
// BM_SessionBattleFrame is the session's whole update in the battle mode on
// the default services; the goal is under 50 us. BM_BattleHudFrame is the
// view's per-frame work on the battle's pictures of a six-against-six battle
// (12 bars, 12 view entities, 20 floating texts, 6 charges, 6 ready markers),
// made on a recording GPU context from the bundled art library with models
// that never load; drawing is the framework's and not counted. The goal is
// under 40 us. BM_BattleViewFrame is a frame of the battle on screen without
// drawing: a six-against-six scene with its view, items and chests, started
// through the view's fade and stepped (simulation, then view) on the
// recording context. BM_BattleViewFrameRecording is that frame drawn on the
// recording context (Gpu2D::render); its goal, under 0.5 ms, is counted with
// the context's call lines off (/0; /1 keeps them, as tests do).
// BM_BattleViewFrameMesa is the whole frame (the step, then Gpu2D::nextFrame)
// on OpenGL ES in a headless window (SDL_VIDEODRIVER=offscreen; Mesa where
// there is no GPU); the goal is under 2 ms of CPU on the frame's thread (the
// CPU column). It runs last: it makes the class-wide pictures again on its
// own context. BM_DragMove is one touch move during a beast drag in the
// player's battle (the input view, a beast with a five-cell shape, its marks
// and line), delivered through the stage's touch processor; the goal is under
// 20 us. BM_DoubleTapOrder is one tap on an enemy that makes a double tap:
// every beast of the player's side retargets and shows its stem; under 30 us.
// BM_ElementDimmer builds the second tutorial's three-hole veil (the element
// chart, the followed beast and the enemy: three hole images and up to ten
// quads); under 0.3 ms. BM_TutorialThreeStep is one frame of the third
// tutorial's script while it holds for the first tap (/0 with the view and
// the simulation idle, the goal: under 5 us; /1 with the view's update).
// BM_BattleFightersAnimating is BM_BattleViewFrame's frame with the main
// juggler's step of a 33 ms frame: /0 with the fighters' art never arriving,
// /1 with their idle clips (creature-sized vector art of 12 frames, baked at
// the load) playing; the difference, the twelve animations, has the goal
// under 0.2 ms.
//
//   cmake -S . -B build/rel -G Ninja -DCMAKE_BUILD_TYPE=Release -DVEX_BUILD_BENCH=ON
//   cmake --build build/rel --target bench_runner && build/rel/bench/bench_runner --program=BattleFrameBench

#include "BenchContent.h"
#include "art/ArtLibrary.h"
#include "contentc/ArtCompiler.h"
#include "contentc/ContentTool.h"
#include "contentc/DataCompiler.h"
#include "contentc/SourceNotation.h"
#include "engine/app/Globals.h"
#include "engine/app/LocalizationManager.h"
#include "engine/creatures/Monster.h"
#include "engine/display/Gpu2DUtils.h"
#include "engine/objects/Model.h"
#include "game/battle/Battle.h"
#include "game/battle/BattleAttackInfo.h"
#include "game/battle/BattleAttackLine.h"
#include "game/battle/BattleCharge.h"
#include "game/battle/BattleElementWheel.h"
#include "game/battle/BattleGrid.h"
#include "game/battle/BattleItem.h"
#include "game/battle/BattleMonster.h"
#include "game/battle/BattleMonsterHud.h"
#include "game/battle/BattleReadyText.h"
#include "game/battle/BattleStatChange.h"
#include "game/battle/BattleServices.h"
#include "game/battle/BattleTutorial.h"
#include "game/battle/BattleView.h"
#include "game/battle/BattleViewInput.h"
#include "game/battle/PlayerBattle.h"
#include "game/battle/PlayerControlledSimulation.h"
#include "game/battle/TimeActiveSimulation.h"
#include "game/battle/ViewEntity.h"
#include "game/session/Game.h"
#include "gpu2d/animation/Juggler.h"
#include "gpu2d/core/Gpu2D.h"
#include "gpu2d/display/Sprite.h"
#include "gpu2d/events/ITouchProcessor.h"
#include "gpu2d/events/TouchPhase.h"
#include "managers/assets/ModelManager.h"
#include "managers/assets/ModelManagerLoaders.h"
#include "managers/assets/UIManager.h"
#include "managers/session/DefsStartupSteps.h"
#include "managers/session/EngineBindings.h"
#include "managers/session/GlobalDataManager.h"
#include "managers/session/TimeManager.h"
#include "rt/amf/ByteArray.h"
#include "rt/app/Application.h"
#include "rt/app/Log.h"
#include "rt/display/Graphics.h"
#include "rt/display/MovieClip.h"
#include "rt/display/Shape.h"
#include "rt/geom/Matrix.h"
#include "rt/gpu/RecordingContext3D.h"
#include "rt/lang/Array.h"
#include "rt/lang/Object.h"
#include "rt/platform/NativeStage.h"
#include "rt/platform/Window.h"

#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

#include <cmath>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace {

void loadBattleFrameBenchContent() {
    static const bool s_IsLoaded = [] {
        vex::bench::loadBundledDefinitions(VEX_CONTENT_DIR);
        game::battle::Battle::init();
        return true;
    }();
    (void)s_IsLoaded;
}

game::battle::Battle::MonsterList battleFrameBenchLineup(const std::string& name) {
    const std::string path = std::string(VEX_BATTLE_LINEUPS) + "/" + name;
    std::ifstream file(path);
    const std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    const rt::Value lineup =
        contentc::SourceNotation::toValue(contentc::SourceNotation::parse(text, path), path);
    auto options = rt::Object::create();
    options->set("noAnims", rt::Value(true));
    game::battle::Battle::MonsterList monsters;
    const auto array = lineup.as<rt::Array>();
    for (size_t position = 0; array && position < array->items().size(); ++position) {
        const rt::Value& entry = array->items()[position];
        monsters.push_back(entry.isNullish() ? nullptr
                                             : engine::Monster::objectConstructor(entry, rt::Value(options)));
    }
    return monsters;
}

std::shared_ptr<game::battle::PlayerBattle> newBattleFrameBenchBattle() {
    loadBattleFrameBenchContent();
    auto battle = std::make_shared<game::battle::PlayerBattle>(nullptr);
    battle->simulation().setSeed(5);
    battle->addMonsters(battleFrameBenchLineup("six-player.json"), game::battle::BattleGrid::kSidePlayer);
    battle->addMonsters(battleFrameBenchLineup("six-enemy.json"), game::battle::BattleGrid::kSideEnemy);
    battle->setDifficulty(75);
    // Nobody gives orders here: the player's side fights by itself.
    battle->setBattleStyle(game::battle::PlayerBattle::kBattleStyleAuto);
    return battle;
}

void BM_BattleFrame(benchmark::State& state) {
    const auto battle = newBattleFrameBenchBattle();
    battle->update();
    for (auto _ : state) {
        if (battle->simulation().isBattleEnded())
            battle->restart();
        battle->update();
    }
    battle->destroy();
}
BENCHMARK(BM_BattleFrame);

void BM_SessionBattleFrame(benchmark::State& state) {
    managers::TimeManager::init();
    const auto battle = newBattleFrameBenchBattle();
    const auto session = game::Game::create();
    session->m_Battle = battle;
    game::Game::setGameMode(game::Game::GAME_MODE_BATTLE);
    for (auto _ : state) {
        if (battle->simulation().isBattleEnded())
            battle->restart();
        session->update();
    }
    session->m_Battle.reset();
    battle->destroy();
    game::Game::reset();
}
BENCHMARK(BM_SessionBattleFrame);

// A creature-sized idle clip of 12 frames: a body that breathes and a head that nods.
std::shared_ptr<rt::MovieClip> battleBenchIdleClip() {
    std::vector<rt::MovieClip::Frame> frames;
    for (int index = 0; index < 12; ++index) {
        const double swing = std::sin(index * 3.14159265 / 6);
        rt::MovieClip::Placement body;
        body.key = "body";
        body.create = [] {
            auto shape = rt::Shape::create();
            shape->graphics().beginFill(0x4FA84A);
            shape->graphics().drawEllipse(-50, -90, 100, 90);
            shape->graphics().endFill();
            return shape;
        };
        body.matrix = rt::Matrix(1 + 0.03 * swing, 0, 0, 1 - 0.03 * swing, 0, 0);
        rt::MovieClip::Placement head;
        head.key = "head";
        head.create = [] {
            auto shape = rt::Shape::create();
            shape->graphics().beginFill(0xA6E07A);
            shape->graphics().drawCircle(0, 0, 28);
            shape->graphics().endFill();
            return shape;
        };
        head.matrix = rt::Matrix(1, 0, 0, 1, 30, -100 + 4 * swing);
        frames.push_back({{body, head}, {}, {}});
    }
    return rt::MovieClip::create(std::move(frames));
}

// Art that never arrives: the pictures show only what the art library draws;
// while s_DeliverClips is set, creature clips (".anim") arrive at deliverClips.
class BattleHudBenchLoaders final : public managers::ModelManagerLoaders {
public:
    static inline bool s_DeliverClips = false;
    static void deliverClips() {
        std::vector<std::pair<std::shared_ptr<rt::MovieClip>, OnComplete>> pending = std::move(s_Pending);
        s_Pending.clear();
        for (auto& [clip, onComplete] : pending) {
            auto art = battleBenchIdleClip();
            clip->addChild(art);
            onComplete(art);
        }
    }

    int32_t loadAtf(const std::string&, OnComplete, OnError) override { return ++m_Keys; }
    void unloadAtf(int32_t) override {}
    int32_t loadReel(const std::string&, OnComplete, OnError) override { return ++m_Keys; }
    std::shared_ptr<reel::display::Library> getLibrary(int32_t) override { return nullptr; }
    void unloadReel(int32_t) override {}
    void uncreate(const std::shared_ptr<reel::display::Movie>&) override {}
    std::shared_ptr<rt::MovieClip> loadClip(const std::string& url, OnComplete onComplete, OnError) override {
        auto clip = rt::MovieClip::create();
        if (s_DeliverClips && url.ends_with(".anim"))
            s_Pending.emplace_back(clip, std::move(onComplete));
        return clip;
    }
    void unloadClip(const std::shared_ptr<rt::MovieClip>&) override {}

private:
    int32_t m_Keys = 0;
    static inline std::vector<std::pair<std::shared_ptr<rt::MovieClip>, OnComplete>> s_Pending;
};

// The pictures of one started six-against-six battle on a recording GPU context.
struct BattleHudBenchScene {
    std::shared_ptr<rt::NativeStage> nativeStage;
    std::shared_ptr<gpu2d::core::Gpu2D> gpu;
    std::shared_ptr<game::battle::PlayerBattle> battle;
    std::vector<std::shared_ptr<game::battle::BattleMonsterHud>> bars;
    std::vector<std::shared_ptr<game::battle::ViewEntity>> graphics;
    std::vector<std::shared_ptr<game::battle::BattleStatChange>> texts;
    std::vector<std::shared_ptr<game::battle::BattleAttackInfo>> attacks;
    std::vector<std::shared_ptr<game::battle::BattleCharge>> charges;
    std::vector<std::shared_ptr<game::battle::BattleReadyText>> markers;
    // The pictures above, on the root. Every battle's destroy releases the
    // bars' class-wide textures, so these bars are not drawn once a battle
    // has come and gone.
    std::shared_ptr<gpu2d::display::Sprite> layer;

    bool isReady() const { return gpu && gpu->contextValid(); }
};

BattleHudBenchScene& battleHudBenchScene() {
    static BattleHudBenchScene s_Scene = [] {
        BattleHudBenchScene scene;
        scene.battle = newBattleFrameBenchBattle();
        gpu2d::core::Gpu2D::setHandleLostContext(false);
        scene.nativeStage = rt::NativeStage::create(1024, 768, rt::RecordingContext3D::factory());
        scene.gpu = gpu2d::core::Gpu2D::create(
            gpu2d::core::Gpu2D::RootClass::of<gpu2d::display::Sprite>("[class Sprite]"), scene.nativeStage,
            std::nullopt, nullptr, "auto", std::string("baseline"));
        for (int frame = 0; frame < 100 && !scene.gpu->contextValid(); ++frame)
            rt::Application::instance().runFrame();
        if (!scene.gpu->contextValid())
            return scene;
        engine::Gpu2DUtils::gpu2d = scene.gpu.get();
        game::Globals::nativeStage = scene.nativeStage.get();
        game::Globals::setGlobalStageScale(1024, 768);
        game::battle::BattleView::setLayoutFromStage(1024, 768);
        managers::UIManager::init();
        managers::ModelManager::reset();
        managers::ModelManager::setLoaders(std::make_shared<BattleHudBenchLoaders>());
        managers::ModelManager::init();
        const std::vector<uint8_t> library =
            contentc::ArtCompiler::compile(std::string(VEX_CONTENT_DIR) + "/art");
        (void)art::ArtLibrary::load(library, "bundled");
        // The battle's fonts need the context: registered now, not with the content.
        game::Globals::stage = scene.gpu->stage().get();
        game::battle::Battle::init();
        game::Globals::stage = nullptr;
        game::battle::TimeActiveSimulation& simulation = scene.battle->simulation();
        simulation.startBattle();
        scene.layer = std::make_shared<gpu2d::display::Sprite>();
        static_cast<gpu2d::display::Sprite&>(*scene.gpu->root()).addChild(scene.layer);
        auto& root = *scene.layer;
        for (const int32_t side :
             {game::battle::BattleGrid::kSidePlayer, game::battle::BattleGrid::kSideEnemy}) {
            for (const auto& entity : simulation.getEntities(side)) {
                auto beast = std::dynamic_pointer_cast<game::battle::BattleMonster>(entity);
                if (!beast)
                    continue;
                const rt::Point place =
                    game::battle::BattleView::getScreenPosition(side, beast->getPosition());
                auto graphic = std::make_shared<game::battle::ViewEntity>(beast);
                graphic->setX(place.x);
                graphic->setY(place.y + 40);
                root.addChild(graphic);
                scene.graphics.push_back(graphic);
                auto bar = std::make_shared<game::battle::BattleMonsterHud>(beast);
                bar->setX(place.x - bar->width() / 2);
                bar->setY(place.y + 65);
                root.addChild(bar);
                scene.bars.push_back(bar);
                if (side == game::battle::BattleGrid::kSidePlayer) {
                    game::battle::BattleReadyText::poolAnims();
                    auto marker = std::make_shared<game::battle::BattleReadyText>();
                    marker->setX(place.x);
                    marker->setY(place.y - 60);
                    root.addChild(marker);
                    scene.markers.push_back(marker);
                    auto attack = std::make_shared<game::battle::BattleAttackInfo>(&simulation);
                    attack->setAttacker(beast.get());
                    attack->m_AttackTime = 5;
                    auto charge = std::make_shared<game::battle::BattleCharge>(attack);
                    charge->setX(place.x);
                    charge->setY(place.y);
                    charge->setLength(600);
                    root.addChild(charge);
                    scene.attacks.push_back(attack);
                    scene.charges.push_back(charge);
                }
            }
        }
        for (int index = 0; index < 20; ++index) {
            auto text =
                std::make_shared<game::battle::BattleStatChange>("-" + std::to_string(10 + index), "");
            text->setX(100 + 40 * index);
            text->setY(400);
            text->setStartTime(index * 2);
            root.addChild(text);
            scene.texts.push_back(text);
        }
        return scene;
    }();
    return s_Scene;
}

void BM_BattleHudFrame(benchmark::State& state) {
    BattleHudBenchScene& scene = battleHudBenchScene();
    if (!scene.isReady()) {
        state.SkipWithError("no GPU context");
        return;
    }
    int32_t time = 0;
    for (auto _ : state) {
        ++time;
        for (const auto& bar : scene.bars)
            bar->updateBar(time);
        for (const auto& graphic : scene.graphics)
            graphic->update(time, time);
        for (const auto& text : scene.texts) {
            if (text->isComplete(time)) {
                text->setStartTime(time);
                text->setAlpha(1);
                text->setY(400);
            }
            text->update(time);
        }
        for (size_t index = 0; index < scene.charges.size(); ++index) {
            // Each charge flies again once landed: a new attack every ten ticks.
            if (scene.charges[index]->attackDone(time))
                scene.attacks[index]->m_AttackTime = time + 10;
            scene.charges[index]->update(time);
        }
        for (const auto& marker : scene.markers)
            marker->update();
    }
}
BENCHMARK(BM_BattleHudFrame);

// The six-against-six scene with its view, items and chests on a picture
// stage, started through the view's fade, stepped once a benchmark iteration
// (simulation, then view) and restarted when it ends; `draw` follows each step.
template <typename Draw>
void runBattleViewBenchFrames(benchmark::State& state, gpu2d::core::Gpu2D& gpu, Draw draw) {
    game::Globals::stage = gpu.stage().get();
    auto simulation = std::make_shared<game::battle::PlayerControlledSimulation>();
    simulation->setPlayerAutoAttack(true);
    simulation->setSeed(5);
    auto scene = std::make_shared<game::battle::Battle>(
        simulation, std::make_shared<game::battle::BattleView>(simulation, nullptr));
    scene->addMonsters(battleFrameBenchLineup("six-player.json"), game::battle::BattleGrid::kSidePlayer);
    scene->addMonsters(battleFrameBenchLineup("six-enemy.json"), game::battle::BattleGrid::kSideEnemy);
    scene->setLunarTreasure(game::battle::BattleGrid::kSideEnemy, 1000, 31);
    for (const int32_t id : {503, 504, 505}) {
        if (auto item = game::battle::BattleItem::itemFromItemInfo(id, 1))
            scene->addBattleItem(item);
    }
    auto& root = static_cast<gpu2d::display::Sprite&>(*gpu.root());
    root.addChild(scene->sprite());
    // The art never arrives here: the scene starts without waiting for it.
    scene->startBattle();
    gpu.juggler().advanceTime(1);
    for (auto _ : state) {
        if (simulation->isBattleEnded()) {
            scene->restart();
            gpu.juggler().advanceTime(1);
        }
        scene->updateBattle();
        draw();
    }
    scene->sprite()->removeFromParent(false);
    scene->destroy();
    game::Globals::stage = nullptr;
}

void BM_BattleViewFrame(benchmark::State& state) {
    BattleHudBenchScene& pictures = battleHudBenchScene();
    if (!pictures.isReady()) {
        state.SkipWithError("no GPU context");
        return;
    }
    runBattleViewBenchFrames(state, *pictures.gpu, [] {});
}
BENCHMARK(BM_BattleViewFrame);

// Twelve fighters on the stage whose idle clips arrive (1) or never do (0);
// each iteration is the scene's step and the main juggler's 33 ms. A battle
// that ends restarts outside the timing, with the clips' art kept by models
// held for the run, as a game keeps a battle's art across a retry.
void BM_BattleFightersAnimating(benchmark::State& state) {
    BattleHudBenchScene& pictures = battleHudBenchScene();
    if (!pictures.isReady()) {
        state.SkipWithError("no GPU context");
        return;
    }
    gpu2d::core::Gpu2D& gpu = *pictures.gpu;
    const bool animated = state.range(0) != 0;
    // A cache of its own: the pictures' scene asked for these files before, on loaders that never deliver.
    managers::ModelManager::reset();
    managers::ModelManager::setLoaders(std::make_shared<BattleHudBenchLoaders>());
    managers::ModelManager::init();
    BattleHudBenchLoaders::s_DeliverClips = animated;
    game::Globals::stage = gpu.stage().get();
    auto simulation = std::make_shared<game::battle::PlayerControlledSimulation>();
    simulation->setPlayerAutoAttack(true);
    simulation->setSeed(5);
    auto scene = std::make_shared<game::battle::Battle>(
        simulation, std::make_shared<game::battle::BattleView>(simulation, nullptr));
    scene->addMonsters(battleFrameBenchLineup("six-player.json"), game::battle::BattleGrid::kSidePlayer);
    scene->addMonsters(battleFrameBenchLineup("six-enemy.json"), game::battle::BattleGrid::kSideEnemy);
    auto& root = static_cast<gpu2d::display::Sprite&>(*gpu.root());
    root.addChild(scene->sprite());
    std::vector<std::shared_ptr<engine::Model>> kept;
    for (const auto& entity : simulation->getEntities(0)) {
        if (auto beast = std::dynamic_pointer_cast<game::battle::BattleMonster>(entity))
            kept.push_back(managers::ModelManager::getModel(beast->getFilename(), "idle"));
    }
    BattleHudBenchLoaders::deliverClips();
    for (int step = 0; step < 10 && managers::ModelManager::handleCallbacks(0); ++step) {
    }
    int animating = 0;
    for (const auto& model : kept)
        animating += model && model->getIsAnimated() ? 1 : 0;
    scene->startBattle();
    gpu.juggler().advanceTime(1);
    for (auto _ : state) {
        if (simulation->isBattleEnded()) {
            state.PauseTiming();
            scene->restart();
            BattleHudBenchLoaders::deliverClips();
            for (int step = 0; step < 10 && managers::ModelManager::handleCallbacks(0); ++step) {
            }
            gpu.juggler().advanceTime(1);
            state.ResumeTiming();
        }
        scene->updateBattle();
        gpu.juggler().advanceTime(0.033);
    }
    state.counters["animating"] = animating;
    scene->sprite()->removeFromParent(false);
    scene->destroy();
    for (const auto& model : kept) {
        if (model)
            model->dispose();
    }
    BattleHudBenchLoaders::s_DeliverClips = false;
    managers::ModelManager::reset();
    managers::ModelManager::setLoaders(std::make_shared<BattleHudBenchLoaders>());
    managers::ModelManager::init();
    game::Globals::stage = nullptr;
}
BENCHMARK(BM_BattleFightersAnimating)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

void BM_BattleViewFrameRecording(benchmark::State& state) {
    BattleHudBenchScene& pictures = battleHudBenchScene();
    if (!pictures.isReady()) {
        state.SkipWithError("no GPU context");
        return;
    }
    gpu2d::core::Gpu2D& gpu = *pictures.gpu;
    // Only the battle is drawn (see BattleHudBenchScene::layer).
    pictures.layer->removeFromParent(false);
    // The recording context keeps every call, draw and upload; a frame's
    // records are dropped after it, as a test would, so they do not pile up.
    const auto recording = std::dynamic_pointer_cast<rt::RecordingContext3D>(gpu.context());
    if (recording)
        recording->setRecordsCalls(state.range(0) != 0);
    runBattleViewBenchFrames(state, gpu, [&gpu, &recording] {
        gpu.render();
        if (recording)
            recording->clearRecords();
    });
    if (recording)
        recording->setRecordsCalls(true);
    static_cast<gpu2d::display::Sprite&>(*gpu.root()).addChild(pictures.layer);
}
// Argument: 1 with the context's call lines, 0 without (what the goal counts).
BENCHMARK(BM_BattleViewFrameRecording)->Arg(0)->Arg(1);

// A started player battle with its input view on the pictures' stage: the
// shapes line-up (a cross at 1:0) against the six enemies.
std::shared_ptr<game::battle::PlayerBattle> newBattleInputBenchScene(BattleHudBenchScene& pictures) {
    game::Globals::stage = pictures.gpu->stage().get();
    auto scene = std::make_shared<game::battle::PlayerBattle>(nullptr);
    scene->simulation().setSeed(5);
    scene->addMonsters(battleFrameBenchLineup("shapes-player.json"), game::battle::BattleGrid::kSidePlayer);
    scene->addMonsters(battleFrameBenchLineup("six-enemy.json"), game::battle::BattleGrid::kSideEnemy);
    auto& root = static_cast<gpu2d::display::Sprite&>(*pictures.gpu->root());
    root.addChild(scene->sprite());
    scene->startBattle();
    pictures.gpu->juggler().advanceTime(1);
    scene->updateBattle();
    return scene;
}

void endBattleInputBenchScene(const std::shared_ptr<game::battle::PlayerBattle>& scene) {
    scene->sprite()->removeFromParent(false);
    scene->destroy();
    game::Globals::stage = nullptr;
}

void battleInputBenchTouch(gpu2d::events::ITouchProcessor& touches, const char* phase,
                           const rt::Point& point) {
    touches.enqueue(1, phase, point.x, point.y);
    touches.advanceTime(0);
}

void BM_DragMove(benchmark::State& state) {
    BattleHudBenchScene& pictures = battleHudBenchScene();
    if (!pictures.isReady() || !pictures.gpu->touchProcessor()) {
        state.SkipWithError("no GPU context");
        return;
    }
    const auto scene = newBattleInputBenchScene(pictures);
    auto& touches = *pictures.gpu->touchProcessor();
    using game::battle::BattleView;
    battleInputBenchTouch(touches, gpu2d::events::TouchPhase::BEGAN, BattleView::getScreenPosition(1, 0));
    if (!scene->inputView() || !scene->inputView()->isDragging()) {
        state.SkipWithError("no beast drag");
        endBattleInputBenchScene(scene);
        return;
    }
    const rt::Point aims[] = {BattleView::getScreenPosition(2, 4), BattleView::getScreenPosition(2, 3)};
    size_t next = 0;
    for (auto _ : state) {
        battleInputBenchTouch(touches, gpu2d::events::TouchPhase::MOVED, aims[next]);
        next = 1 - next;
    }
    battleInputBenchTouch(touches, gpu2d::events::TouchPhase::ENDED, aims[next]);
    endBattleInputBenchScene(scene);
}
BENCHMARK(BM_DragMove);

void BM_DoubleTapOrder(benchmark::State& state) {
    BattleHudBenchScene& pictures = battleHudBenchScene();
    if (!pictures.isReady() || !pictures.gpu->touchProcessor()) {
        state.SkipWithError("no GPU context");
        return;
    }
    const auto scene = newBattleInputBenchScene(pictures);
    auto& touches = *pictures.gpu->touchProcessor();
    const rt::Point enemy = game::battle::BattleView::getScreenPosition(2, 4);
    // The first tap; every later one falls within the double-tap window.
    battleInputBenchTouch(touches, gpu2d::events::TouchPhase::BEGAN, enemy);
    battleInputBenchTouch(touches, gpu2d::events::TouchPhase::ENDED, enemy);
    for (auto _ : state) {
        battleInputBenchTouch(touches, gpu2d::events::TouchPhase::BEGAN, enemy);
        battleInputBenchTouch(touches, gpu2d::events::TouchPhase::ENDED, enemy);
    }
    endBattleInputBenchScene(scene);
}
BENCHMARK(BM_DoubleTapOrder);

// A started tutorial battle of the six line-ups on the pictures' stage, its
// followed beast chosen (null when the battle did not start).
template <typename Tutorial>
std::shared_ptr<Tutorial> newBattleTutorialBenchScene(BattleHudBenchScene& pictures) {
    game::Globals::stage = pictures.gpu->stage().get();
    auto scene = std::make_shared<Tutorial>(nullptr);
    scene->simulation().setSeed(5);
    scene->addMonsters(battleFrameBenchLineup("six-player.json"), game::battle::BattleGrid::kSidePlayer);
    scene->addMonsters(battleFrameBenchLineup("six-enemy.json"), game::battle::BattleGrid::kSideEnemy);
    static_cast<gpu2d::display::Sprite&>(*pictures.gpu->root()).addChild(scene->sprite());
    scene->startBattle();
    pictures.gpu->juggler().advanceTime(1);
    for (int frame = 0; frame < 3 && !scene->playerMonster(); ++frame)
        scene->updateBattle();
    return scene;
}

void BM_ElementDimmer(benchmark::State& state) {
    BattleHudBenchScene& pictures = battleHudBenchScene();
    if (!pictures.isReady()) {
        state.SkipWithError("no GPU context");
        return;
    }
    const auto scene = newBattleTutorialBenchScene<game::battle::BattleTutorialTwo>(pictures);
    if (!scene->playerMonster() || !scene->elementSpotlightTexture()) {
        state.SkipWithError("the tutorial did not start");
        endBattleInputBenchScene(scene);
        return;
    }
    int64_t children = 0;
    for (auto _ : state) {
        const auto veil = scene->createElementDimmer();
        children = veil->numChildren();
        veil->dispose();
    }
    state.counters["children"] = static_cast<double>(children);
    endBattleInputBenchScene(scene);
}
BENCHMARK(BM_ElementDimmer)->Unit(benchmark::kMicrosecond);

// The application in the background: the simulation runs no tick and the view does nothing.
class BattleFrameBenchInactive final : public game::battle::BattleServices {
public:
    bool isAppActive() override { return false; }
};

void BM_TutorialThreeStep(benchmark::State& state) {
    BattleHudBenchScene& pictures = battleHudBenchScene();
    if (!pictures.isReady()) {
        state.SkipWithError("no GPU context");
        return;
    }
    const auto scene = newBattleTutorialBenchScene<game::battle::BattleTutorialThree>(pictures);
    if (!scene->playerMonster() || scene->targetPhase() != 0) {
        state.SkipWithError("the tutorial did not start");
        endBattleInputBenchScene(scene);
        return;
    }
    // Phase 0 holds until a tap gives the beast a target: the same step every frame.
    std::shared_ptr<game::battle::BattleServices> previous;
    if (state.range(0) == 0)
        previous = game::battle::BattleServices::install(std::make_shared<BattleFrameBenchInactive>());
    for (auto _ : state)
        scene->updateBattle();
    if (state.range(0) == 0)
        game::battle::BattleServices::install(previous);
    endBattleInputBenchScene(scene);
}
// Argument 0: the script's step alone (view and simulation idle, what the goal counts); 1: with the view's
// update.
BENCHMARK(BM_TutorialThreeStep)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// The battle's pictures on OpenGL ES in a headless window (SDL's offscreen
// driver; Mesa's software renderer where there is no GPU). The class-wide
// pictures (bars, texts, lines, fonts, pools) hold textures of the context
// they were made on, so they are made again here: this runs after every
// benchmark on the recording context.
struct BattleMesaBenchScene {
    std::shared_ptr<rt::Window> window;
    std::shared_ptr<rt::NativeStage> nativeStage;
    std::shared_ptr<gpu2d::core::Gpu2D> gpu;
    std::string error;
};

BattleMesaBenchScene& battleMesaBenchScene() {
    static BattleMesaBenchScene s_Scene = [] {
        BattleMesaBenchScene scene;
        loadBattleFrameBenchContent();
        rt::WindowOptions options;
        options.width = 1024;
        options.height = 768;
        options.isHeadless = true;
        rt::Window::CreateResult created = rt::Window::create(options);
        if (!created.window) {
            scene.error = "no window: " + created.error;
            return scene;
        }
        scene.window = created.window;
        // Lost contexts are not handled here either (settable only before the first Gpu2D).
        if (!gpu2d::core::Gpu2D::current())
            gpu2d::core::Gpu2D::setHandleLostContext(false);
        scene.nativeStage = rt::NativeStage::create(1024, 768, scene.window->contextFactory());
        scene.gpu = gpu2d::core::Gpu2D::create(
            gpu2d::core::Gpu2D::RootClass::of<gpu2d::display::Sprite>("[class Sprite]"), scene.nativeStage,
            std::nullopt, nullptr, "auto", std::string("baseline"));
        for (int frame = 0; frame < 100 && !scene.gpu->contextValid(); ++frame)
            rt::Application::instance().runFrame();
        if (!scene.gpu->contextValid()) {
            scene.error = "no GPU context: " + scene.gpu->fatalErrorMessage();
            return scene;
        }
        scene.gpu->makeCurrent();
        game::battle::BattleMonsterHud::destroy();
        game::battle::BattleStatChange::resetForTests();
        game::battle::BattleAttackLine::destroy();
        game::battle::BattleElementWheel::resetForTests();
        game::battle::BattleReadyText::destroyPool();
        engine::Gpu2DUtils::gpu2d = scene.gpu.get();
        game::Globals::nativeStage = scene.nativeStage.get();
        game::Globals::stage = scene.gpu->stage().get();
        game::Globals::setGlobalStageScale(1024, 768);
        game::battle::BattleView::setLayoutFromStage(1024, 768);
        managers::UIManager::reset();
        managers::UIManager::init();
        managers::ModelManager::reset();
        managers::ModelManager::setLoaders(std::make_shared<BattleHudBenchLoaders>());
        managers::ModelManager::init();
        if (!art::ArtLibrary::has("CancelButtonMC")) {
            const std::vector<uint8_t> library =
                contentc::ArtCompiler::compile(std::string(VEX_CONTENT_DIR) + "/art");
            (void)art::ArtLibrary::load(library, "bundled");
        }
        // The three battle fonts, now on this context.
        game::battle::Battle::init();
        game::Globals::stage = nullptr;
        return scene;
    }();
    return s_Scene;
}

void BM_BattleViewFrameMesa(benchmark::State& state) {
    BattleMesaBenchScene& pictures = battleMesaBenchScene();
    if (!pictures.gpu || !pictures.gpu->contextValid()) {
        state.SkipWithError(pictures.error.c_str());
        return;
    }
    gpu2d::core::Gpu2D& gpu = *pictures.gpu;
    // The whole frame as the application runs it: the step, then the
    // framework's frame (touches, stage, juggler, clear, draw, present).
    runBattleViewBenchFrames(state, gpu, [&gpu] { gpu.nextFrame(); });
}
BENCHMARK(BM_BattleViewFrameMesa);

// ---- the first tutorial battle ----
//
// BM_TwoBeastVeil: the veil with the followed beast's and its enemy's holes
// over the six-against-six lineups, built and released (aim: under 0.2 ms).
// BM_SpotlightTexture: the soft hole's 220-pixel texture at scale 1, drawn
// and uploaded (aim: under 5 ms). BM_TutorialOneStep: the first tutorial's
// frame step while it holds for the first order (the veil and finger kept, no
// simulation step; aim: under 5 us).

// The first tutorial over the lineups on the pictures' context, started and
// holding for the player's first order.
std::shared_ptr<game::battle::BattleTutorialOne> newTutorialBenchBattle(gpu2d::core::Gpu2D& gpu) {
    game::Globals::stage = gpu.stage().get();
    auto battle = std::make_shared<game::battle::BattleTutorialOne>(nullptr);
    battle->simulation().setSeed(5);
    battle->addMonsters(battleFrameBenchLineup("six-player.json"), game::battle::BattleGrid::kSidePlayer);
    battle->addMonsters(battleFrameBenchLineup("six-enemy.json"), game::battle::BattleGrid::kSideEnemy);
    battle->simulation().startBattle();
    battle->updateBattle();
    return battle;
}

void endTutorialBenchBattle(const std::shared_ptr<game::battle::BattleTutorialOne>& battle) {
    battle->destroy();
    game::Globals::stage = nullptr;
}

void BM_TwoBeastVeil(benchmark::State& state) {
    BattleHudBenchScene& pictures = battleHudBenchScene();
    if (!pictures.isReady()) {
        state.SkipWithError("no GPU context");
        return;
    }
    const auto battle = newTutorialBenchBattle(*pictures.gpu);
    if (!battle->playerMonster()) {
        state.SkipWithError("the tutorial follows no beast");
        endTutorialBenchBattle(battle);
        return;
    }
    for (auto _ : state)
        benchmark::DoNotOptimize(battle->createTwoBeastDim());
    endTutorialBenchBattle(battle);
}
BENCHMARK(BM_TwoBeastVeil)->Unit(benchmark::kMicrosecond);

void BM_SpotlightTexture(benchmark::State& state) {
    BattleHudBenchScene& pictures = battleHudBenchScene();
    if (!pictures.isReady()) {
        state.SkipWithError("no GPU context");
        return;
    }
    const int32_t size = game::battle::BattleTutorial::spotlightSizeFor(1);
    for (auto _ : state)
        benchmark::DoNotOptimize(game::battle::BattleTutorial::makeSpotlightTexture(size));
}
BENCHMARK(BM_SpotlightTexture)->Unit(benchmark::kMillisecond);

void BM_TutorialOneStep(benchmark::State& state) {
    BattleHudBenchScene& pictures = battleHudBenchScene();
    if (!pictures.isReady()) {
        state.SkipWithError("no GPU context");
        return;
    }
    const auto battle = newTutorialBenchBattle(*pictures.gpu);
    for (auto _ : state)
        battle->updateBattle();
    if (!battle->isDimmed() || battle->simulation().getBattleTime() != 0)
        state.SkipWithError("the tutorial did not hold for the first order");
    endTutorialBenchBattle(battle);
}
BENCHMARK(BM_TutorialOneStep);

} // namespace

BENCHMARK_MAIN();

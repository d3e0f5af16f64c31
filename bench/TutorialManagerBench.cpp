// The tutorial arrow's per-frame work. Goals: one frame's placement for a
// building target (its game object's screen point and size, the anchor, the
// offsets) under 5 us; choosing among ten registered targets under 10 us.

#include "engine/app/Globals.h"
#include "engine/playfield/Playfield.h"
#include "engine/tiles/Tile.h"
#include "engine/tiles/TileTag.h"
#include "gpu2d/display/Quad.h"
#include "managers/events/EventManager.h"
#include "managers/events/TutorialManager.h"
#include "managers/events/vo/GameConditionVO.h"
#include "managers/events/vo/TutorialSetTag.h"
#include "managers/events/vo/TutorialTag.h"
#include "managers/events/vo/TutorialTarget.h"
#include "managers/session/EngineBindings.h"
#include "managers/session/GlobalDataManager.h"
#include "managers/session/RegisterClassAliases.h"
#include "rt/amf/ByteArray.h"
#include "rt/app/Log.h"
#include "rt/display/Sprite.h"
#include "rt/lang/Object.h"
#include "rt/lang/Vector.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using managers::TutorialManager;

// The id ties two places together: tutorialBenchRun defines a building tag under it, and
// BM_UpdatePlayfieldTarget looks that tag up for its tile.
constexpr int32_t kTutorialBenchHouse = 40;

// Tutorial 1 of a one-tutorial set, running (its end waits for level 99), with these targets.
void tutorialBenchRun(const std::vector<std::string>& names) {
    // The manager's state is static and outlives a benchmark, so the tutorial of an earlier one is
    // dropped first.
    TutorialManager::reset();
    auto tags = rt::VectorObject::create("com.vexmoor.engine.TileTag");
    auto house = engine::TileTag::newTileTag(engine::TileTag::ITEM_TYPE_BUILDING, kTutorialBenchHouse);
    house->name = "bench_house";
    house->xTiles = 3;
    house->yTiles = 3;
    tags->push(house);
    auto tutorial = std::make_shared<managers::vo::TutorialTag>();
    tutorial->id = 1;
    tutorial->m_Targets = rt::VectorObject::create(managers::vo::TutorialTarget::kAlias);
    // The targets keep the order of `names`, which decides how far a scan has to go. They differ
    // in name alone: direction and offsets are the same for all.
    for (const std::string& name : names) {
        auto target = std::make_shared<managers::vo::TutorialTarget>();
        target->m_Target = name;
        target->m_Direction = "bottom center";
        target->m_OffsetX = 2;
        target->m_OffsetY = -4;
        tutorial->m_Targets->push(target);
    }
    auto end = rt::VectorObject::create(managers::vo::GameConditionVO::kAlias);
    auto condition = std::make_shared<managers::vo::GameConditionVO>();
    condition->m_Type = managers::EventManager::kConditionPlayerLevel;
    condition->m_Count = 99;
    end->push(condition);
    tutorial->m_EndConditions = end;
    auto tutorials = rt::VectorObject::create(managers::vo::TutorialTag::kAlias);
    tutorials->push(tutorial);
    auto set = std::make_shared<managers::vo::TutorialSetTag>();
    set->m_Id = 1;
    // The set refers to its tutorial by id, so this 1 must equal the tutorial's id above.
    set->m_Tutorials = rt::Vector<int32_t>::create({1});
    auto sets = rt::VectorObject::create(managers::vo::TutorialSetTag::kAlias);
    sets->push(set);
    auto table = rt::Object::create();
    table->set("TileTag.allTags", tags);
    table->set(std::string(TutorialManager::kDataKeyTags), tutorials);
    table->set(std::string(TutorialManager::kDataKeySetTags), sets);
    rt::ByteArray bytes;
    // The definitions go through the serialised form, as game data does, instead of being handed
    // over directly. The position has to return to 0 after writing, or the read would start at the
    // end of the data.
    bytes.writeObject(rt::Value(table));
    bytes.setPosition(0u);
    managers::GlobalDataManager::readByteArray(bytes);
    // The order matters: the table must be read before the two init calls can find their
    // definitions in it, and the load is reported complete once both are done.
    engine::TileTag::init();
    TutorialManager::init();
    TutorialManager::onGameLoadComplete();
}

// The guard makes this a one-time step for the process. It has to come before tutorialBenchRun,
// which writes and reads objects by the class aliases registered here.
void tutorialBenchSetUp() {
    static bool s_Done = false;
    if (s_Done)
        return;
    s_Done = true;
    rt::Log::setConsoleOutput(false);
    managers::bindEngineServices();
    managers::RegisterClassAliases::registerClassAliases();
    game::Globals::s_GlobalScale = 1;
}

void BM_UpdatePlayfieldTarget(benchmark::State& state) {
    tutorialBenchSetUp();
    // The tutorial's one target must carry the name under which the model is registered below, or
    // the arrow would have nothing to point at.
    tutorialBenchRun({"starting habitat"});
    engine::Playfield::reset();
    const auto playfield = engine::Playfield::create();
    auto tile = std::make_shared<engine::Tile>();
    tile->setTag(engine::TileTag::getTagByID(kTutorialBenchHouse));
    tile->pos.setFromScalars(4, 5, 0);
    tile->setLuid(24);
    // The quad gives the building a size of 120 by 90, so there is something to measure when the
    // arrow is placed.
    auto quad = std::make_shared<gpu2d::display::Quad>(120, 90);
    tile->setMainModel(quad);
    tile->addToModelDictionary();
    playfield->addTile(tile, 1);
    // Registering the target is also what makes the manager choose it: nothing else runs between
    // this call and the check that an arrow and its target exist.
    TutorialManager::addTarget(TutorialManager::kTargetStartingHabitat,
                               std::static_pointer_cast<gpu2d::display::DisplayObject>(tile->model()));
    if (!TutorialManager::activeArrow() || !TutorialManager::activeArrowTarget()) {
        state.SkipWithError("the arrow chose no target");
        return;
    }
    for (auto _ : state) {
        TutorialManager::update();
        benchmark::DoNotOptimize(TutorialManager::activeArrow()->x());
    }
    // Tested once after the loop, so the check costs no measured time. Missing bounds would mean
    // the placement had been skipped and the figure was too good.
    if (!TutorialManager::arrowBounds())
        state.SkipWithError("the building had no bounds");
    TutorialManager::reset();
    engine::Playfield::reset();
}
BENCHMARK(BM_UpdatePlayfieldTarget);

void BM_CheckArrowDisplay(benchmark::State& state) {
    tutorialBenchSetUp();
    // The first name is the one that gets an object, so a scan from the end passes nine targets
    // without one before it succeeds: the longest successful search among ten.
    const std::vector<std::string> names = {"close dialog",       "confirm button",     "spaceship pet",
                                            "spaceship confirm",  "breed button",       "battle now button",
                                            "auto battle button", "train beast button", "cancel confirmation",
                                            "create party button"};
    tutorialBenchRun(names);
    // Holds the sprite for the whole loop, so the target stays alive while the manager is asked
    // about it.
    std::vector<std::shared_ptr<rt::Sprite>> objects;
    // Only the first entry has an object: the scan walks all ten from the last.
    for (size_t i = 0; i < 1; ++i) {
        objects.push_back(rt::Sprite::create());
        TutorialManager::addTarget(names[i], std::static_pointer_cast<rt::DisplayObject>(objects.back()));
    }
    for (auto _ : state) {
        // Nothing changes between iterations, so this measures choosing the same target again, not
        // switching to a new one.
        TutorialManager::checkArrowDisplay();
        benchmark::DoNotOptimize(TutorialManager::activeArrow());
    }
    TutorialManager::reset();
}
BENCHMARK(BM_CheckArrowDisplay);

} // namespace

BENCHMARK_MAIN();

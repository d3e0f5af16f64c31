#pragma once

// The battle's pictures on a recording GPU context: the bundled content's
// definitions and interface images, the bundled art library, the bundled
// ready-marker library served by a fake content delivery network, still art
// delivered when a test says so, a 1024 x 768 battle layout at scale 1, and
// every class-wide picture state put back after each test.

#include "art/ArtLibrary.h"
#include "contentc/ReelCompiler.h"
#include "engine/app/Globals.h"
#include "engine/app/LocalizationManager.h"
#include "engine/creatures/ElementManager.h"
#include "engine/creatures/Monster.h"
#include "engine/defs/Defs.h"
#include "engine/display/Gpu2DUtils.h"
#include "art/ArtTestSupport.h"
#include "game/battle/BattleAttackLine.h"
#include "game/battle/BattleElementWheel.h"
#include "game/battle/BattleMonster.h"
#include "game/battle/BattleMonsterHud.h"
#include "game/battle/BattleStatChange.h"
#include "game/battle/BattleView.h"
#include "game/battle/ViewEntity.h"
#include "engine/CreatureArtFixture.h"
#include "managers/assets/UIManager.h"
#include "managers/session/DefsStartupSteps.h"
#include "managers/session/EngineBindings.h"
#include "managers/session/GlobalDataManager.h"
#include "rt/lang/Object.h"
#include "support/BundledContent.h"
#include "support/TestData.h"
#include "managers/ManagerTestSupport.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace vex::test {

// A beast whose numbers a test sets; everything else is the bundled creature's.
class PictureBeast : public game::battle::BattleMonster {
public:
    explicit PictureBeast(std::shared_ptr<engine::Monster> monster) : BattleMonster(std::move(monster)) {}

    double getHealth() const override { return health; }
    int32_t getMaxHealth() const override { return maxHealth; }
    int32_t getSpeed() const override { return speed; }
    int32_t getElementId() const override { return elementId; }
    std::string getFilename() const override { return filename; }
    uint32_t getStatusColor() const override { return statusColor; }
    std::optional<std::string> getStatusEffect() const override { return statusEffect; }
    std::optional<std::string> getNegativeEffectIcon(int32_t) const override { return negativeIcon; }
    game::battle::IBattleTarget* getTarget() const override { return target; }
    void setIsActive(bool active) { setActive(active); }

    double health = 100;
    int32_t maxHealth = 100;
    int32_t speed = 24;
    int32_t elementId = -1;
    std::string filename = "art/beast.swf";
    uint32_t statusColor = 0xFFFFFF;
    std::optional<std::string> statusEffect;
    std::optional<std::string> negativeIcon;
    game::battle::IBattleTarget* target = nullptr;
};

class BattlePicturesFixture : public CreatureArtFixture {
protected:
    void SetUp() override {
        CreatureArtFixture::SetUp();
        managers::bindEngineServices();
        loadContentTable();
        managers::LocalizationManager::init();
        for (const managers::DefsStartupSteps::Step& step : managers::DefsStartupSteps::steps())
            step.init();
        managers::UIManager::init();
        art::ArtLibrary::reset();
        ASSERT_TRUE(art::ArtLibrary::load(artFixtureBytes("bundled"), "bundled"));
        const std::vector<uint8_t> archive =
            contentc::ReelCompiler::compile(bundledContentFolder() / "reel" / "battle_ready");
        serve("reel/battle_ready.zip", std::string(archive.begin(), archive.end()));
        game::Globals::nativeStage = nativeStage.get();
        game::Globals::s_GlobalScale = 1;
        engine::Gpu2DUtils::gpu2d = gpu.get();
        game::battle::BattleView::setLayoutFromStage(1024, 768);
    }

    void TearDown() override {
        game::battle::ViewEntity::setRandomSource(nullptr);
        game::battle::BattleMonsterHud::resetForTests();
        game::battle::BattleAttackLine::destroy();
        game::battle::BattleElementWheel::resetForTests();
        game::battle::BattleStatChange::resetForTests();
        game::battle::BattleView::resetForTests();
        engine::Gpu2DUtils::gpu2d = nullptr;
        game::Globals::nativeStage = nullptr;
        art::ArtLibrary::reset();
        managers::UIManager::reset();
        engine::Defs::current().reset();
        managers::LocalizationManager::reset();
        managers::GlobalDataManager::reset();
        // The start-up steps also started managers the definitions do not hold.
        vex::test::resetStartupStepManagers();
        CreatureArtFixture::TearDown();
    }

    // A beast of the bundled content (tag 239) with the numbers a test sets.
    static std::shared_ptr<PictureBeast> beast(int32_t side = 1, int32_t position = 0,
                                               int32_t evolutionStage = 1) {
        auto data = rt::Object::create();
        data->set("tagId", rt::Value(239));
        data->set("level", rt::Value(18));
        data->set("evolutionStage", rt::Value(evolutionStage));
        auto options = rt::Object::create();
        options->set("noAnims", rt::Value(true));
        auto result = std::make_shared<PictureBeast>(
            engine::Monster::objectConstructor(rt::Value(data), rt::Value(options)));
        result->setSide(side);
        result->setPosition(position);
        return result;
    }

    // The id of the bundled element with a name, -1 when none.
    static int32_t elementNamed(std::string_view name) { return managers::ElementManager::nameToId(name); }
};

} // namespace vex::test

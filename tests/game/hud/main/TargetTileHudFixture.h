/*
 * Loads a small economy with buildings, rarities and texts, then puts an empty HUD root on a stage
 * where a test can attach an action bar. A test places a building, calls select(), which creates
 * the bar and normally runs the update pass that builds it, and then reads buttons, labels and
 * colours through the helpers. Data is loaded before any HUD part is made, since the bar draws on
 * both. Stage, services, managers and art are reached through global state, so TearDown releases
 * them again, starting with the bar and the root element.
 */
#pragma once

// The action bar's tests: a player with the bar's buildings, English texts,
// the bundled art on a 1024 x 768 stage and recording HUD services.

#include "managers/EconomyFixture.h"

#include "art/ArtLibrary.h"
#include "engine/app/Globals.h"
#include "engine/creatures/MonsterRarityManager.h"
#include "engine/creatures/vo/MonsterRarityTagVO.h"
#include "engine/events/CustomEvent.h"
#include "art/ArtTestSupport.h"
#include "game/hud/HudElementFactory.h"
#include "game/hud/HudManager.h"
#include "game/hud/HudVariableManager.h"
#include "game/hud/buttons/ButtonElement.h"
#include "game/hud/common/HudText.h"
#include "game/hud/main/TargetTileHud.h"
#include "game/hud/main/TargetTileValues.h"
#include "managers/ui/DialogManager.h"
#include "rt/display/MovieClip.h"
#include "rt/display/Sprite.h"
#include "rt/events/Event.h"
#include "rt/events/MouseEvent.h"
#include "rt/lang/Error.h"
#include "rt/platform/NativeStage.h"
#include "rt/text/TextField.h"
#include "support/FakeHudServices.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace vex::test::targettile {

using game::hud::ButtonElement;
using game::hud::HudElement;
using game::hud::TargetTileHud;
using vex::test::FakeHudServices;

// The bar's buildings: tile definitions 1000 + id. The habitat has three
// slots and a lunar upgrade; the dust collector's upgrade costs dust; the
// comm tower's level 0 is broken; the quantum booster and forge can upgrade.
inline constexpr const char* kTargetTileCatalogue = R"JSON([
 {"id": 10, "name": "incubator", "type": "incubation", "upgrades": {"$vector": "com.vexmoor.managers.vo.BuildingUpgradeVO", "items": [
   {"name": "i1", "m_Capacity": 1}]}},
 {"id": 11, "name": "breeder", "type": "breeding", "upgrades": {"$vector": "com.vexmoor.managers.vo.BuildingUpgradeVO", "items": [
   {"name": "b1", "m_Capacity": 1}]}},
 {"id": 12, "name": "habitat", "type": "habitat", "upgrades": {"$vector": "com.vexmoor.managers.vo.BuildingUpgradeVO", "items": [
   {"name": "h1", "m_Capacity": 3, "m_UpgradeTime": {"$class": "com.vexmoor.engine.vo.TimeLengthVO", "m_Seconds": 50},
    "costs": {"$vector": "com.vexmoor.engine.vo.CostVO", "items": [{"m_Type": 1, "svValue": 100}]}},
   {"name": "h2", "m_Capacity": 6}]}},
 {"id": 13, "name": "lab", "type": "laboratory", "upgrades": {"$vector": "com.vexmoor.managers.vo.BuildingUpgradeVO", "items": [
   {"name": "l1", "m_UpgradeTime": {"$class": "com.vexmoor.engine.vo.TimeLengthVO", "m_Seconds": 1000}}, {"name": "l2"}]}},
 {"id": 16, "name": "cryo", "type": "cryo", "upgrades": {"$vector": "com.vexmoor.managers.vo.BuildingUpgradeVO", "items": [
   {"name": "y1", "m_Capacity": 5}]}},
 {"id": 17, "name": "dust", "type": "cosmic dust collector",
  "m_ConstructionTime": {"$class": "com.vexmoor.engine.vo.TimeLengthVO", "m_Seconds": 60}, "upgrades": {"$vector": "com.vexmoor.managers.vo.BuildingUpgradeVO", "items": [
   {"name": "d1", "costs": {"$vector": "com.vexmoor.engine.vo.CostVO", "items": [{"m_Type": 12, "svValue": 50}]}}, {"name": "d2"}]}},
 {"id": 18, "name": "quantum", "type": "quantum lunar booster", "upgrades": {"$vector": "com.vexmoor.managers.vo.BuildingUpgradeVO", "items": [
   {"name": "q1"}, {"name": "q2"}]}},
 {"id": 412, "name": "tower", "type": "comm tower", "upgrades": {"$vector": "com.vexmoor.managers.vo.BuildingUpgradeVO", "items": [
   {"name": "t1"}, {"name": "t2"}]}},
 {"id": 5, "name": "forge", "type": "cosmic forge", "upgrades": {"$vector": "com.vexmoor.managers.vo.BuildingUpgradeVO", "items": [
   {"name": "g1", "m_Capacity": 1}, {"name": "g2", "m_Capacity": 2}]}}
])JSON";

// Building ids as written in the catalogue above. The tile definition belonging to one of them is
// found at 1000 + id, so the two must not be mixed up; a change here needs the same change in the
// JSON.
constexpr int32_t kTargetTileIncubator = 10;
constexpr int32_t kTargetTileBreeder = 11;
constexpr int32_t kTargetTileHabitat = 12;
constexpr int32_t kTargetTileLab = 13;
constexpr int32_t kTargetTileCryo = 16;
constexpr int32_t kTargetTileDust = 17;
constexpr int32_t kTargetTileQuantum = 18;
constexpr int32_t kTargetTileTower = 412;
constexpr int32_t kTargetTileForge = 5;
// Not a building and not in the catalogue: SetUp adds it as a tile definition under this very id,
// without the 1000.
constexpr int32_t kTargetTileFountain = 77;

// Owns the stage, the fake services, the root element and the current bar. A derived fixture calls
// this SetUp before its own steps and this TearDown after them, because its objects live on the
// stage created here.
class TargetTileHudFixture : public vex::test::EconomyFixture {
protected:
    void SetUp() override {
        EconomyFixture::SetUp();
        // The hooks and tuning entries are put in place before loadCatalogue(), which makes use of
        // them while it loads.
        m_MoreData = [](rt::Object& table) {
            auto vector = rt::VectorObject::create(managers::vo::MonsterRarityTagVO::kAlias);
            const char* names[] = {"common", "uncommon", "rare"};
            // Ids start at 1 and the names at index 0, so id 3 becomes "rare".
            for (int32_t id = 1; id <= 3; ++id) {
                auto rarity = std::make_shared<managers::vo::MonsterRarityTagVO>();
                rarity->m_Id = id;
                rarity->m_Name = names[id - 1];
                vector->push(rt::Value(rarity));
            }
            table.set(managers::MonsterRarityManager::kDataKey, rt::Value(vector));
            auto fountain = engine::TileTag::newTileTag(engine::TileTag::ITEM_TYPE_MISC, kTargetTileFountain);
            fountain->name = "Fountain";
            // Appends to the tile definitions already in the table instead of setting the key,
            // which would lose the buildings.
            table.get(engine::TileTag::kDataKey).as<rt::VectorObject>()->push(rt::Value(fountain));
        };
        m_MoreCatalogues = [] { managers::MonsterRarityManager::init(); };
        // Half the cost comes back on cancelling, so 100 gives 50; the entry below pays a quarter
        // on selling, so 250 gives 62.
        m_MoreTuning.push_back({"CancelUpgradeReduction", {0.5}});
        m_MoreTuning.push_back({"percentSellValue", {0.25}});
        loadCatalogue(kTargetTileCatalogue);
        // Looks up definition 1012, which exists once the catalogue is loaded, and gives it a
        // readable name for the label.
        engine::TileTag::getTagByID(1000 + kTargetTileHabitat)->name = "Habitat";
        for (const auto& [tag, text] :
             std::vector<std::pair<std::string, std::string>>{{"building_level", "Level %1"},
                                                              {"comm_tower_broken", "Broken"},
                                                              {"comm_tower_repair", "Repair"},
                                                              {"cryo_capacity", "%1 Stored"},
                                                              {"Queued", "Queued"}}) {
            // A message is an array with one text per language: the first slot gets the English
            // text, and the loop pads the other six with empty strings to make seven.
            auto entry = rt::Array::create();
            entry->push(rt::Value(text));
            for (int language = 1; language < 7; ++language)
                entry->push(rt::Value(""));
            managers::LocalizationManager::messages()->set(
                managers::LocalizationManager::getCleanArrayKey(tag), rt::Value(entry));
        }
        art::ArtLibrary::reset();
        ASSERT_TRUE(art::ArtLibrary::load(vex::test::artFixtureBytes("bundled"), "bundled"));
        m_Stage = rt::NativeStage::create(1024, 768);
        // A plain pointer that does not keep the stage alive; m_Stage is the owner, and TearDown
        // clears this before releasing it.
        game::Globals::nativeStage = m_Stage.get();
        game::Globals::s_GlobalScale = 1;
        m_Hud = std::make_shared<FakeHudServices>();
        game::hud::HudServices::install(m_Hud);
        // Static state left by an earlier test is dropped before the first element is created
        // below.
        game::hud::HudManager::reset();
        game::hud::HudVariableManager::reset();
        game::hud::HudElementFactory::reset();
        managers::TimeManager::init();
        game::hud::HudVariableManager::init();
        m_RootSprite = rt::Sprite::create();
        m_RootSprite->setName("R");
        m_Stage->addChild(m_RootSprite);
        // Has no parent element; bars made by select() hang under it, in the element tree as well
        // as on its sprite.
        m_Root = HudElement::create<HudElement>(m_RootSprite, nullptr);
    }
    void TearDown() override {
        // The bar may be null, as in tests that use a main HUD or have already released it. It
        // goes before its parent, the root.
        if (m_Bar)
            m_Bar->cleanup();
        m_Bar.reset();
        m_Root->cleanup();
        m_Root.reset();
        managers::DialogManager::reset();
        game::hud::HudManager::reset();
        game::hud::HudVariableManager::reset();
        game::hud::HudServices::install(nullptr);
        // Cleared while the stage still exists, so the global pointer never points at a destroyed
        // one.
        game::Globals::nativeStage = nullptr;
        // Not a number stands for unset: code that uses the scale without setting it gets a
        // visibly wrong result and not the 1 of this test.
        game::Globals::s_GlobalScale = std::numeric_limits<double>::quiet_NaN();
        m_Stage.reset();
        art::ArtLibrary::reset();
        EconomyFixture::TearDown();
    }

    // A bar for the tile under the root, built by the next update pass (run here).
    TargetTileHud& select(const std::shared_ptr<engine::Tile>& tile, bool flush = true) {
        // Replaces the bar held so far without cleaning it up, so a caller that selects several
        // tiles in turn has to clean up and reset m_Bar in between. The reference returned stays
        // good until then.
        m_Bar = HudElement::create<TargetTileHud>(m_Root.get());
        m_RootSprite->addChild(m_Bar->getDisplay());
        m_Bar->setTile(tile);
        // With flush set to false the bar exists but has not had its update pass, for callers that
        // want to run that themselves.
        if (flush)
            game::hud::HudManager::update();
        return *m_Bar;
    }
    // The art symbols of the bar's buttons, in order.
    std::vector<std::string> symbols() const {
        std::vector<std::string> names;
        for (const auto& button : m_Bar->m_AllButtons)
            names.push_back(button->qualifiedClassName());
        return names;
    }
    // Finds the element behind a clip of the bar. Gives null if the clip has no element there or
    // one that is not a button.
    std::shared_ptr<ButtonElement> elementOf(const TargetTileHud::ClipPtr& clip) const {
        return std::dynamic_pointer_cast<ButtonElement>(m_Bar->getChildElementByDisplay(clip.get()));
    }
    std::string label() const {
        auto field =
            std::dynamic_pointer_cast<rt::TextField>(m_Bar->m_NameIdentifier->getChildByName("buildingname"));
        // An empty string can mean a missing field as well as an empty label.
        return field ? field->text() : std::string();
    }
    // Books a job of `seconds` in the slot, started now (or later).
    BM::JobPtr book(const std::shared_ptr<engine::Tile>& tile, uint32_t type, int32_t slot, double seconds,
                    double startIn = 0) {
        // Fetches the slot's existing record and schedules it. If there is no such slot, the test
        // fails with type and slot named, and null is returned. With seconds 600 and startIn 30
        // the job starts in 30 seconds and runs for 600 from there.
        auto job = BM::getAppointmentData(tile, type, slot);
        EXPECT_TRUE(job) << "no slot " << type << " " << slot;
        if (job)
            job->schedule(now() + startIn, seconds);
        return job;
    }
    void frames(int count) {
        for (int i = 0; i < count; ++i)
            m_Stage->runFrameEvents();
    }
    // Reads the format of the first character. No value comes back when the button is not a
    // container, has no text field of that name, or the format carries no colour.
    static std::optional<uint32_t> colourOf(const rt::DisplayObject& button, std::string_view child) {
        auto container = dynamic_cast<const rt::DisplayObjectContainer*>(&button);
        auto field =
            container ? std::dynamic_pointer_cast<rt::TextField>(container->getChildByName(child)) : nullptr;
        return field ? field->getTextFormat(0, 1).color : std::nullopt;
    }
    // False for a missing child as well as for a hidden one. It asks the child alone and does not
    // look at whether the button around it is visible.
    static bool shown(const rt::DisplayObject& button, std::string_view child) {
        auto container = dynamic_cast<const rt::DisplayObjectContainer*>(&button);
        auto found = container ? container->getChildByName(child) : nullptr;
        return found && found->visible();
    }

    std::shared_ptr<rt::NativeStage> m_Stage;
    std::shared_ptr<FakeHudServices> m_Hud;
    std::shared_ptr<rt::Sprite> m_RootSprite;
    std::shared_ptr<HudElement> m_Root;
    // The bar made by the last select(); null before that and after a test has released it.
    std::shared_ptr<TargetTileHud> m_Bar;
};

} // namespace vex::test::targettile

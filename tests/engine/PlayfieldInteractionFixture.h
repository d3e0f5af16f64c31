/*
 * Extends the base playfield with services that record calls and answer lookups from maps a test
 * can fill, plus helpers that put tiles on the field. SetUp first runs the base set-up, then
 * installs its own services and creates the playfield again, so tests should read m_Interaction
 * and not m_Services. Building tags are looked up through that same object, which ties the order
 * of TearDown to it.
 */
#pragma once

#include "engine/PlayfieldFixture.h"
#include "engine/defs/vo/BuildingTagVO.h"
#include "engine/iso/Iso.h"
#include "engine/playfield/Playfield.h"
#include "engine/playfield/PlayfieldInput.h"
#include "engine/tiles/Tile.h"
#include "engine/tiles/TileTag.h"
#include "gpu2d/display/Quad.h"
#include "gpu2d/display/Sprite.h"
#include "rt/lang/Object.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace engine::test {

// The neighbours of touch, placement and selection, recorded.
class InteractionServices : public vex::test::FakePlayfieldServices {
public:
    // Stands still until a test changes it, so timed behaviour can be stepped exactly.
    double timeSecs = 0;
    int32_t tileClicks = 0;
    std::map<std::string, std::vector<std::shared_ptr<Tile>>> buildings;
    std::map<int32_t, std::shared_ptr<managers::vo::BuildingTagVO>> buildingTags;
    std::vector<std::shared_ptr<gpu2d::display::DisplayObject>> pendingClones;
    // Entry i belongs to the clone at index i of pendingClones. A test finishes a deferred load by
    // calling it.
    std::vector<ModelCallback> pendingCloneCallbacks;
    bool deferClones = false;

    double getTimeInSecs() override { return timeSecs; }
    int32_t handleTileClicks(const PlayfieldInputEvent&) override {
        ++tileClicks;
        return 0;
    }
    std::shared_ptr<std::vector<std::shared_ptr<Tile>>> getBuildingTiles(std::string_view type) override {
        auto found = buildings.find(std::string(type));
        // An unknown type and a known type with an empty list both give null, so a caller never
        // receives an empty vector from here.
        if (found == buildings.end() || found->second.empty())
            return nullptr;
        // Hands out a copy of the list, so a caller that edits it leaves the map unchanged. The
        // tiles themselves are shared.
        return std::make_shared<std::vector<std::shared_ptr<Tile>>>(found->second);
    }
    std::shared_ptr<managers::vo::BuildingTagVO> getTag(int32_t id) override {
        auto found = buildingTags.find(id);
        return found == buildingTags.end() ? nullptr : found->second;
    }
    // These overrides append to one list, so a test can check the order of calls as well as their
    // presence.
    void moveTargetTile() override { calls.push_back("moveTargetTile"); }
    void clearTargetTile() override { calls.push_back("clearTargetTile"); }
    void clearTargetTileHard(bool) override { calls.push_back("clearTargetTileHard"); }
    void showCancelPlacementButton() override { calls.push_back("showCancelPlacementButton"); }
    void hideCancelPlacementButton() override { calls.push_back("hideCancelPlacementButton"); }
    void playSoundById(int32_t id) override { calls.push_back("playSoundById " + std::to_string(id)); }
    // A placement sound therefore shows up in calls as "playSoundById 7", while any other name
    // resolves to -1.
    int32_t getSoundId(std::string_view name) override { return name == "building_placed" ? 7 : -1; }
    void cloneModel(const std::shared_ptr<gpu2d::display::DisplayObject>& model, ModelCallback onLoaded) override {
        if (!deferClones) {
            PlayfieldServices::cloneModel(model, std::move(onLoaded));
            return;
        }
        // The deferred clone is a plain 40 by 40 quad whatever the model was. onLoaded is stored
        // and not run here, which leaves the caller in its loading state until the test acts.
        auto clone = std::make_shared<gpu2d::display::Quad>(40, 40);
        pendingClones.push_back(clone);
        pendingCloneCallbacks.push_back(std::move(onLoaded));
    }
};

// A playfield on recording neighbours with floors, buildings and islands.
class PlayfieldInteractionFixture : public PlayfieldFixture {
protected:
    static constexpr int32_t kFloor = 1;
    static constexpr int32_t kTree = 1040;
    static constexpr int32_t kIsland = 20;
    static constexpr int32_t kHabitat = 300;
    static constexpr int32_t kBooster = 301;
    static constexpr int32_t kShop = 302;
    static constexpr int32_t kRamp = 9;

    void SetUp() override {
        auto habitat = tileTag(kHabitat, TileTag::ITEM_TYPE_BUILDING, 1, 2);
        // Set before setUpPlayfield, which writes the tags out to bytes; the ids match the keys of
        // buildingTags below.
        habitat->buildingID = 1;
        auto booster = tileTag(kBooster, TileTag::ITEM_TYPE_BUILDING, 1, 1);
        booster->buildingID = 2;
        auto shop = tileTag(kShop, TileTag::ITEM_TYPE_BUILDING, 1, 1);
        // The last tag has no constant of its own: it is a pickup with id 1001, from kFloor +
        // 1000. The island covers 4 by 4 tiles and the habitat 2 by 2; the others keep the default
        // size of 1.
        setUpPlayfield({tileTag(kFloor, 0, 4), tileTag(kTree, TileTag::ITEM_TYPE_NATURAL, 1),
                        tileTag(kIsland, 0, 4, 4), habitat, booster, shop, tileTag(kRamp, TileTag::ITEM_TYPE_LRAMP, 2),
                        tileTag(kFloor + 1000, TileTag::ITEM_TYPE_PICKUP, 0)});
        m_Interaction = std::make_shared<InteractionServices>();
        PlayfieldServices::install(m_Interaction);
        // The base set-up created its playfield while m_Services was installed, so it is discarded
        // and a new one is made under m_Interaction.
        Playfield::reset();
        PlayfieldInputManager::reset();
        m_Playfield = Playfield::create();
        m_Interaction->buildingTags[1] = buildingTagVO("habitat");
        m_Interaction->buildingTags[2] = buildingTagVO("quantum lunar booster");
        // The lambda reaches m_Interaction through this fixture, so TearDown clears the lookup
        // before it releases m_Interaction. In the other order a late lookup would go through a
        // null pointer.
        Tile::setBuildingTagLookup([this](int32_t id) { return m_Interaction->getTag(id); });
    }

    void TearDown() override {
        Tile::setBuildingTagLookup(nullptr);
        Playfield::setPlacementClock(nullptr);
        PlayfieldInputManager::reset();
        m_Interaction.reset();
        PlayfieldFixture::TearDown();
    }

    static std::shared_ptr<managers::vo::BuildingTagVO> buildingTagVO(std::string type) {
        auto vo = std::make_shared<managers::vo::BuildingTagVO>();
        vo->type = std::move(type);
        return vo;
    }

    // A tile added to the playfield; with a size, its main model holds a quad
    // of that size standing on its cell (the quad's offset is the art's
    // registration, so it scales with the model).
    std::shared_ptr<Tile> place(int32_t id, double x, double y, int32_t layer = Playfield::LAYER_FOREGROUND,
                                double w = 0, double h = 0) {
        auto t = std::make_shared<Tile>();
        t->setRot(0); // placed as level tiles are (a fresh tile faces 1)
        t->setTag(TileTag::getTagByID(id));
        t->pos.setFromScalars(x, y, 0);
        // Counts up from 1 within a test, so no two placed tiles share a luid.
        t->setLuid(++m_Luid);
        // With the default width of 0 no art is made and h is ignored.
        if (w > 0) {
            auto art = std::make_shared<gpu2d::display::Sprite>();
            auto quad = std::make_shared<gpu2d::display::Quad>(w, h);
            // For w = 40 and h = 60 the quad spans x from -20 to 20 and y from -60 to 0, which
            // puts its bottom centre on the sprite's origin.
            quad->setX(-w / 2);
            quad->setY(-h);
            art->addChild(quad);
            t->setMainModel(art);
        }
        t->addToModelDictionary();
        m_Playfield->addTile(t, layer);
        t->igRender(0);
        // Attaches the model to its layer just when nothing has given it a parent yet, so a model
        // already on display keeps its place.
        if (t->model() && !t->model()->parent())
            m_Playfield->layerClips[static_cast<size_t>(layer)]->addChild(t->model());
        return t;
    }

    std::shared_ptr<Tile> island(double x, double y) {
        auto t = place(kIsland, x, y, Playfield::LAYER_BACKGROUND);
        // The key is a raw pointer, and the shared pointer stored beside it keeps the tile alive
        // for as long as the entry exists.
        m_Playfield->m_PlayerIslands[t.get()] = t;
        return t;
    }

    static rt::Value opts(std::initializer_list<std::pair<const char*, rt::Value>> members) {
        return options(members);
    }

    // Takes the argument count first so that a long lambda can come last in the call;
    // Function::create expects them the other way round.
    static std::shared_ptr<rt::Function> fn(int length, std::function<rt::Value(const std::vector<rt::Value>&)> body) {
        return rt::Function::create(std::move(body), length);
    }

    std::shared_ptr<InteractionServices> m_Interaction;
    int32_t m_Luid = 0;
};

} // namespace engine::test

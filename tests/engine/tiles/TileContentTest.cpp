// The bundled tile definitions as a tile reads them: the crystallizer's level,
// working, overlay and construction art at rotations 0 and 1 with its hover
// art on demand, the gate's and the switch's animations, the locked
// expansion's working look, and their texts.
#if VEX_HAVE_STANDIN

#include "engine/app/LocalizationManager.h"
#include "engine/defs/Defs.h"
#include "engine/defs/vo/FilenameTagVO.h"
#include "engine/tiles/Tile.h"
#include "engine/tiles/TileTag.h"
#include "managers/session/EngineBindings.h"
#include "managers/session/GlobalDataManager.h"
#include "rt/lang/Array.h"
#include "support/BundledContent.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <utility>

namespace {

class TileContentTest : public ::testing::Test {
protected:
    void SetUp() override {
        managers::bindEngineServices();
        vex::test::loadContentTable();
        managers::LocalizationManager::init();
        engine::vo::FilenameTagVO::init();
        engine::TileTag::init();
    }
    void TearDown() override {
        managers::LocalizationManager::reset();
        engine::Defs::current().reset();
        managers::GlobalDataManager::reset();
    }

    // A tile of the bundled definition with its entries described (no art is served here).
    static std::shared_ptr<engine::Tile> loaded(int32_t id) {
        auto tile = std::make_shared<engine::Tile>();
        tile->setTag(engine::TileTag::getTagByID(id));
        tile->load();
        return tile;
    }
};

TEST_F(TileContentTest, TheCrystallizerNamesItsArtPerLevelKindAndRotation) {
    auto tile = loaded(310);
    ASSERT_NE(tile->tag(), nullptr);
    EXPECT_EQ(tile->tag()->buildingID, 9);
    struct Case {
        int32_t level, kind;
        const char* upgrade;
        const char* overlay;
    };
    // Overlay and construction art exist for level 0 only; a level past the
    // last reads as the last.
    for (const Case& c : {Case{0, 0, "idle0", "overlay0"}, {1, 0, "idle1", ""}, {2, 2, "idle1", ""},
                          {0, 2, "idle0", "construct0"}, {0, 1, "working", "overlay0"}, {5, 0, "", ""}}) {
        EXPECT_EQ(tile->getUpgradeAnimationName(c.level, c.kind), c.upgrade) << c.level << " " << c.kind;
        EXPECT_EQ(tile->getOverlayAnimationName(c.level, c.kind), c.overlay) << c.level << " " << c.kind;
    }
    for (const char* anim : {"hover", "unhover"})
        EXPECT_TRUE(tile->hasAnim(anim)) << anim;
    std::set<int32_t> rotations;
    std::set<std::string> onDemand;
    for (const auto& entry : tile->deferredLoadInfo()) {
        rotations.insert(entry.m_Rot);
        if (entry.m_OnDemand)
            onDemand.insert(entry.m_AnimationName);
    }
    EXPECT_EQ(rotations, (std::set<int32_t>{0, 1}));
    EXPECT_EQ(onDemand, std::set<std::string>{"hover"});
}

TEST_F(TileContentTest, TheGateAndTheSwitchHaveTheirAnimations) {
    auto gate = loaded(12);
    for (const char* anim : {"opening", "open", "closing", "close"})
        EXPECT_TRUE(gate->hasAnim(anim)) << anim;
    auto pad = loaded(13);
    EXPECT_TRUE(pad->hasAnim("trigger1") && pad->hasAnim("trigger2"));
}

TEST_F(TileContentTest, TheLockedExpansionFloorLooksWorking) {
    auto island = loaded(21);
    island->setModelAsGreyscale(true);
    EXPECT_EQ(island->curAnimName, "working");
}

TEST_F(TileContentTest, TheTileTextsAreThere) {
    using managers::LocalizationManager;
    auto level = rt::Array::create();
    level->push(rt::Value("3"));
    EXPECT_EQ(LocalizationManager::msg("building_level", rt::Value(level)), "Level 3");
    EXPECT_EQ(LocalizationManager::msg("Click to finish now"), "Click to finish now");
    // The catalogue localises the tile names as it loads.
    const std::pair<int32_t, const char*> names[] = {
        {310, "Crystallizer"}, {12, "Crystal Gate"}, {13, "Floor Switch"}, {14, "Teleport Pad"}};
    for (const auto& [id, name] : names)
        EXPECT_EQ(engine::TileTag::getTagByID(id)->name, name) << id;
}

} // namespace

#endif

// The whole tile on a playfield with recording neighbours: state and modes,
// gates and switches, loading and choosing art, geometry, overlays and
// actions.

#include "engine/PlayfieldFixture.h"
#include "engine/defs/vo/BuildingTagVO.h"
#include "engine/defs/vo/BuildingUpgradeVO.h"
#include "engine/defs/vo/CostVO.h"
#include "engine/defs/vo/FilenameTagVO.h"
#include "engine/defs/vo/TileUpgradeVO.h"
#include "engine/iso/Iso.h"
#include "engine/objects/Model.h"
#include "engine/playfield/Playfield.h"
#include "engine/playfield/vo/LevelGameDataVO.h"
#include "engine/tiles/Tile.h"
#include "engine/tiles/TileTag.h"
#include "gpu2d/display/Quad.h"
#include "rt/display/MovieClip.h"
#include "rt/lang/Num.h"
#include "rt/lang/Vector.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace engine {
namespace {

// One art file in short form. Rotation 0 and immediate loading are the defaults, so a test can
// give just a name and an animation.
struct TileTestFile {
    std::string name;
    std::string anim;
    int32_t rot = 0;
    bool onDemand = false;
};

std::shared_ptr<vo::FilenameTagVO> tileTestFile(const TileTestFile& spec) {
    auto file = std::make_shared<vo::FilenameTagVO>();
    file->_filename = spec.name;
    file->animName = spec.anim;
    file->rot = spec.rot;
    file->m_OnDemand = spec.onDemand;
    return file;
}

rt::Value tileTestFiles(std::initializer_list<TileTestFile> specs) {
    auto list = rt::VectorObject::create(vo::FilenameTagVO::kAlias);
    for (const auto& spec : specs)
        list->push(rt::Value(tileTestFile(spec)));
    return rt::Value(list);
}

// Gives the tests a playfield whose services record the calls tiles make, along with a clock and a
// level that the tests can set.
class TileTest : public test::PlayfieldFixture {
protected:
    void SetUp() override {
        setUpPlayfield({tileTag(1, TileTag::ITEM_TYPE_FLOOR, 4)});
        // Tile and Iso hold static state, so it is cleared on both sides of a test.
        Tile::reset();
        Iso::setScale(1);
        // Tests move this clock by hand, so switch timing does not depend on real time.
        m_Services->clockMs = 1000;
        m_Services->curLevel = 3;
    }
    void TearDown() override {
        Tile::reset();
        Iso::reset();
        PlayfieldFixture::TearDown();
    }

    // Tiles from here share luid 7, which the saved-state test relies on; a test that needs
    // several distinct tiles has to set other luids.
    std::shared_ptr<Tile> tile(std::shared_ptr<TileTag> tag = nullptr) {
        auto t = std::make_shared<Tile>();
        t->setLuid(7);
        t->setTag(tag ? tag : tileTag(50, TileTag::ITEM_TYPE_NATURAL, 1));
        return t;
    }
    // A tile of art files, loaded, each requested model finished loading.
    std::shared_ptr<Tile> loadedTile(std::initializer_list<TileTestFile> files, double modelWidth = 10) {
        auto tag = tileTag(60, TileTag::ITEM_TYPE_NATURAL, 1);
        tag->filenames = tileTestFiles(files);
        auto t = tile(tag);
        t->load();
        finishLoads(*t, modelWidth);
        return t;
    }
    // Plays the part of the loader: gives each waiting model some content, marks it loaded and
    // tells the tile. Null entries are files whose model has not been requested yet.
    void finishLoads(Tile& t, double modelWidth = 10) {
        // The waiting models are gathered first, so onModelLoaded may change the tile's model list
        // without disturbing the loop.
        std::vector<std::shared_ptr<Model>> pending;
        for (const auto& m : *t.models())
            if (m && !m->getIsLoaded())
                pending.push_back(m);
        for (const auto& m : pending) {
            // The quad gives the model its measurable width, which decides the depth adjustment in
            // the large-art test.
            m->addChild(std::make_shared<gpu2d::display::Quad>(modelWidth, 10, 0xFFFFFF));
            // Set before the callback, so the tile sees a finished model, and a second finishLoads
            // passes over it.
            m->m_IsLoaded = true;
            t.onModelLoaded(m);
        }
    }
    // Matches whole entries: "sound gate" does not count "sound switch_gate".
    int32_t count(std::string_view call) const {
        return static_cast<int32_t>(std::count(m_Services->tileCalls.begin(), m_Services->tileCalls.end(), call));
    }
    bool logged(std::string_view line) const {
        return std::find(m_Lines.begin(), m_Lines.end(), line) != m_Lines.end();
    }
};

// ---- rotation, state and modes ---------------------------------------------------------------------

TEST_F(TileTest, RotationStepsAndFlips) {
    EXPECT_EQ(Tile().rot(), 1);
    struct Case {
        int32_t from;
        void (Tile::*op)();
        int32_t to;
    };
    // rotate steps down and wraps from 0 to 3, unrotate steps up and wraps from 3 to 0. Out of
    // range, rotate brings 7 back to 3, while flip leaves 5 as it is.
    const Case cases[] = {{0, &Tile::rotate, 3}, {3, &Tile::rotate, 2}, {7, &Tile::rotate, 3},
                          {3, &Tile::unrotate, 0}, {1, &Tile::flip, 2},  {5, &Tile::flip, 5}};
    for (const Case& c : cases) {
        auto t = tile();
        // Written to the field directly, which lets a case start from a rotation outside 0 to 3.
        t->_rot = c.from;
        (t.get()->*c.op)();
        EXPECT_EQ(t->rot(), c.to) << "from " << c.from;
    }
}

// The saved entry {7, 3} matches the tile's luid 7 and the fixture's current level 3. With it
// present the tile comes up in state 0 although initState asks for 1.
TEST_F(TileTest, SavedStateBeatsTheInitialState) {
    for (bool saved : {false, true}) {
        auto t = tile();
        t->tileGameData()->initState = 1;
        m_Services->savedStates.clear();
        if (saved)
            m_Services->savedStates.insert({7, 3});
        t->init();
        EXPECT_EQ(t->state, saved ? 0 : 1) << saved;
    }
}

// A fresh tile is already in the default mode, so setting that mode again must not refresh the
// building info; a real change does so once.
TEST_F(TileTest, PlayfieldModeToTheSameModeStaysSilent) {
    auto t = tile();
    t->setPlayfieldMode(Tile::kPlayfieldModeDefault);
    EXPECT_EQ(count("updateBuildingInfo"), 0);
    t->setPlayfieldMode(Tile::kPlayfieldModeChoosable);
    EXPECT_EQ(count("updateBuildingInfo"), 1);
}

TEST_F(TileTest, MovingModeLeavesTheRecordAlone) {
    auto t = tile();
    t->setPlayfieldMode(Tile::kPlayfieldModeMoving);
    // While moving, the fraction is kept and 4.7 is not snapped to a cell. The -1 passed last
    // leaves the rotation at the initial 1.
    t->setPosition(4.7, 5.2, 0, -1);
    EXPECT_EQ(t->rot(), 1);
    EXPECT_DOUBLE_EQ(t->pos.x, 4.7);
}

// ---- gates ----------------------------------------------------------------------------------------

TEST_F(TileTest, GateOpensThroughItsTransitionOrStraightToRest) {
    struct Case {
        bool hasOpening;
        int32_t subState;
        std::string anim;
    };
    // With an "opening" animation the gate passes through sub-state 1; without one it goes
    // straight to 2, the open rest state.
    for (const Case& c : {Case{true, 1, "opening"}, Case{false, 2, "open"}}) {
        auto t = c.hasOpening ? loadedTile({{"o.png", "opening"}, {"p.png", "open"}, {"c.png", "close"}})
                              : loadedTile({{"p.png", "open"}, {"c.png", "close"}});
        t->tileGameData()->action = "gate";
        // Drops what loading recorded, so the count below belongs to setState alone.
        m_Services->tileCalls.clear();
        t->setState(Tile::STATE_OPEN, rt::Value::null());
        EXPECT_EQ(t->subState, c.subState);
        EXPECT_EQ(t->curAnimName, c.anim);
        // Collision, inactivity and the event do not wait for the transition: they hold in
        // sub-state 1 just as in 2.
        EXPECT_EQ(t->collision, GameObj::COLL_TYPE_NONE);
        EXPECT_TRUE(t->inactive);
        EXPECT_EQ(count("EVENT_GATE_OPEN"), 1);
    }
}

// Items and counts are read in pairs. Item 5 has count 0 and is dropped, the second pair is unset,
// and the third gives the one cost, 2 of item 12.
TEST_F(TileTest, GateCostsFromItemPairs) {
    auto t = tile();
    auto gd = t->tileGameData();
    gd->action = "gate";
    gd->gateItem = 5;
    gd->gateItemCount = 0;
    gd->gateItem3 = 12;
    gd->gateItemCount3 = 2;
    const auto costs = t->getGateCost();
    ASSERT_EQ(costs.size(), 1u);
    EXPECT_EQ(costs[0]->m_Type, vo::CostVO::kCostTypeItem);
    EXPECT_EQ(costs[0]->itemID, 12);
    EXPECT_EQ(costs[0]->value(), 2);

    auto bare = tile();
    bare->tileGameData()->action = "gate";
    // With no cost to pay, the list is empty and the gate offers no click action.
    EXPECT_TRUE(bare->getGateCost().empty());
    EXPECT_FALSE(bare->hasClickAction());
}

TEST_F(TileTest, GateTriedAndCleanedUpCannotBeOpenedLater) {
    auto gate = tile();
    gate->tileGameData()->action = "gate";
    gate->tileGameData()->gateItem = 3;
    gate->tileGameData()->gateItemCount = 1;
    // The attempt leaves the gate in the shared tile context, where a later openGate called on
    // another tile would find it.
    gate->doAction();
    EXPECT_EQ(Tile::context().gateTile.lock(), gate);
    // The test still holds the gate, so the weak pointer would not expire by itself; cleanup has
    // to clear it.
    gate->cleanup();
    auto other = tile();
    other->openGate();
    EXPECT_EQ(count("sound gate"), 0);
    EXPECT_EQ(gate->state, Tile::STATE_CLOSED);
}

// ---- switches -------------------------------------------------------------------------------------

TEST_F(TileTest, SwitchesFlipByTriggerTimeAndLockout) {
    struct Step {
        double advanceMs;
        bool trigger;
        int32_t state;
    };
    struct Case {
        const char* what;
        std::string oneTimeUse;
        double deactivateTime;
        double lockout;
        std::vector<Step> steps;
    };
    // Times in the two middle columns are seconds, steps are milliseconds. The timed switch goes
    // on, is still on after 4 s and off after 6 s, past its 5. With a lock-out of 2 s, a trigger
    // after 1 s changes nothing and one after 2.5 s turns the switch off.
    const Case cases[] = {
        {"one-time", "true", 0, 0, {{0, true, 1}, {100, true, 1}, {100, false, 1}}},
        {"normal toggles", "false", 0, 0, {{0, true, 1}, {100, true, 0}}},
        {"timed", "false", 5, 0, {{0, true, 1}, {4000, false, 1}, {2000, false, 0}}},
        {"lock-out", "false", 0, 2, {{0, true, 1}, {1000, true, 1}, {1500, true, 0}}},
    };
    for (const Case& c : cases) {
        auto t = tile();
        auto gd = t->tileGameData();
        gd->action = "switch";
        gd->oneTimeUse = c.oneTimeUse;
        gd->deactivateTime = c.deactivateTime;
        gd->lockoutTimeInSecs = c.lockout;
        // The cases share one fixture, so each puts the clock back to the same start.
        m_Services->clockMs = 1000;
        int32_t i = 0;
        for (const Step& step : c.steps) {
            m_Services->clockMs += step.advanceMs;
            if (step.trigger)
                t->trigger();
            // Runs on steps without a trigger too, since that is how a timed switch turns itself
            // off.
            t->update();
            EXPECT_EQ(t->state, step.state) << c.what << " step " << i++;
        }
    }
}

TEST_F(TileTest, OneTimeSwitchThatIsOnKeepsItsTrigger) {
    auto t = tile();
    t->tileGameData()->action = "switch";
    t->tileGameData()->oneTimeUse = "true";
    t->trigger();
    t->update();
    t->trigger();
    t->update();
    // The second trigger stays set because the switch is already on, yet the event and the sound
    // do not repeat in later updates.
    EXPECT_TRUE(t->isTriggered());
    EXPECT_EQ(count("EVENT_TILE_SWITCH_ACTIVATED"), 1);
    EXPECT_EQ(count("sound switch_gate"), 1);
}

// A switch triggers the group it names, so groups that point at each other could keep flipping for
// good. One use must flip each reached switch once and then come to rest.
TEST_F(TileTest, SwitchesWhoseGroupsNameEachOtherFlipOncePerCause) {
    struct Case {
        const char* what;
        std::vector<std::string> groups; // each switch's action group
        int32_t flips;                   // per player use
    };
    // Entry i is the group that switch i acts on, and the switches themselves belong to "a", "b"
    // and "c" in order. In the pair, a flips b, and b's answer does not flip a again: 2 flips. The
    // chain ends at b, whose group is empty.
    const Case cases[] = {
        {"each other", {"b", "a"}, 2},
        {"itself", {"a"}, 1},
        {"a ring of three", {"b", "c", "a"}, 3},
        {"a chain", {"b", ""}, 2},
    };
    for (const Case& c : cases) {
        m_Services->tileCalls.clear();
        std::vector<std::shared_ptr<Tile>> switches;
        for (size_t i = 0; i < c.groups.size(); ++i) {
            auto t = tile();
            // Replaces the shared luid 7, so the switches can be told apart.
            t->setLuid(static_cast<int32_t>(500 + i));
            t->group = rt::Value(std::string(1, static_cast<char>('a' + i)));
            t->tileGameData()->action = "switch";
            t->tileGameData()->actionGroup = c.groups[i];
            m_Playfield->addTile(t, Playfield::LAYER_FOREGROUND);
            switches.push_back(t);
        }
        for (int32_t use = 1; use <= 2; ++use) {
            switches[0]->trigger();
            // Six frames are more than the longest ring of three needs, so a flip that went round
            // again would show up in the count.
            for (int32_t frame = 0; frame < 6; ++frame) {
                for (const auto& t : switches)
                    t->update();
            }
            // The calls are not cleared between uses, so the total grows: a ring of three gives 3
            // after the first use and 6 after the second.
            EXPECT_EQ(count("sound switch_gate"), c.flips * use) << c.what;
            // A trigger left over would flip a switch in the next use without a cause.
            for (const auto& t : switches)
                EXPECT_FALSE(t->isTriggered()) << c.what;
        }
        // The next case uses the same group names, so these switches must leave the playfield
        // first.
        for (const auto& t : switches)
            m_Playfield->removeTile(t);
    }
}

TEST_F(TileTest, PressureSwitchStaysOffAndSaysItsStubOnce) {
    auto t = tile();
    t->tileGameData()->action = "switch";
    t->tileGameData()->switchType = "pressure";
    // Three updates bring the log line once, so the message is not repeated on every frame.
    for (int i = 0; i < 3; ++i)
        t->update();
    EXPECT_EQ(t->state, 0);
    EXPECT_FALSE(t->hasClickAction());
    EXPECT_EQ(std::count(m_Lines.begin(), m_Lines.end(), "Tile.isPlayerStandingOnMe STUB"), 1);
}

// ---- loading and art ------------------------------------------------------------------------------

TEST_F(TileTest, OnDemandFileWaitsUntilItsAnimationIsPlayed) {
    auto tag = tileTag(60, TileTag::ITEM_TYPE_NATURAL, 1);
    // The middle file is on demand, and the last shares its animation with the first but has
    // another rotation.
    tag->filenames = tileTestFiles({{"a.png", "idle"}, {"b.png", "hover", 0, true}, {"c.png", "idle", 1}});
    auto t = tile(tag);
    const int32_t before = m_Playfield->getNumTilesLoading();
    t->load();
    ASSERT_EQ(t->models()->size(), 3u);
    EXPECT_NE((*t->models())[0], nullptr);
    // The on-demand file keeps an empty slot, so indexes in models() still match the order of the
    // files.
    EXPECT_EQ((*t->models())[1], nullptr);
    EXPECT_NE((*t->models())[2], nullptr);
    // The tile waits for two models, but the playfield counts loading tiles, not models, and goes
    // up by one.
    EXPECT_EQ(t->pendingModelLoads(), 2);
    EXPECT_EQ(m_Playfield->getNumTilesLoading(), before + 1);

    finishLoads(*t);
    EXPECT_EQ(m_Playfield->getNumTilesLoading(), before);
    // A new tile has rotation 1, while the hover art exists for rotation 0.
    t->setRot(0);
    t->playAnim("hover");
    ASSERT_NE((*t->models())[1], nullptr);
    // Playing the animation requests the model, but the old art stays the main model until the new
    // one has loaded, so the tile does not go blank.
    EXPECT_NE(t->getMainModel(), (*t->models())[1]);
    finishLoads(*t);
    EXPECT_EQ(t->getMainModel(), (*t->models())[1]);
    t->playAnim("idle");
    // Leaving the animation releases the on-demand model; its slot is empty again and the next
    // play has to load it anew.
    EXPECT_EQ((*t->models())[1], nullptr);
}

TEST_F(TileTest, SecondLoadRebuildsItsEntries) {
    auto t = loadedTile({{"a.png", "idle"}, {"b.png", "working"}});
    t->unload();
    t->load();
    // Two entries, not four: the second load replaces those of the first instead of adding to
    // them.
    EXPECT_EQ(t->deferredLoadInfo().size(), 2u);
    EXPECT_EQ(t->animNameArray(), (std::vector<std::string>{"idle", "working"}));
}

TEST_F(TileTest, MissingRotationMirrorsAnother) {
    struct Case {
        int32_t rot;
        double signX;
        double signY;
    };
    // There is art for rotation 0 alone. Rotation 3 mirrors it in x and rotation 1 in y, both by
    // scale sign on the same model.
    for (const Case& c : {Case{3, -1, 1}, Case{1, 1, -1}, Case{0, 1, 1}}) {
        auto t = loadedTile({{"a.png", "idle", 0}});
        t->setRot(c.rot);
        EXPECT_EQ(t->signScaleX, c.signX) << c.rot;
        EXPECT_EQ(t->signScaleY, c.signY) << c.rot;
        EXPECT_EQ(t->getMainModel(), (*t->models())[0]);
    }
}

TEST_F(TileTest, LargeArtSortsForwardOncePerTile) {
    // A width of 150 raises the depth adjustment by 1 and 145 does not. After a reload it must
    // still be 1, not 2, so the raise does not add up.
    for (const auto& [width, raise] : {std::pair{150.0, 1}, std::pair{145.0, 0}}) {
        auto t = loadedTile({{"a.png", "idle"}}, width);
        EXPECT_EQ(t->depthAdj, raise) << width;
        t->unload();
        t->load();
        finishLoads(*t, width);
        EXPECT_EQ(t->depthAdj, raise) << width << " after a second load";
    }
}

TEST_F(TileTest, BuildingAnimationNamesFallBack) {
    auto tag = tileTag(61, TileTag::ITEM_TYPE_BUILDING, 1);
    auto upgrades = rt::VectorObject::create(vo::TileUpgradeVO::kAlias);
    for (const char* anim : {"idle0", "idle1", "idle2"}) {
        auto upgrade = std::make_shared<vo::TileUpgradeVO>();
        upgrade->filenames = tileTestFiles({{std::string(anim) + ".png", anim}});
        upgrades->push(rt::Value(upgrade));
    }
    tag->upgrades = rt::Value(upgrades);
    auto t = tile(tag);
    t->load();
    EXPECT_EQ(t->getUpgradeAnimationName(2, 2), "idle1");
    EXPECT_EQ(t->getUpgradeAnimationName(2, 1), "");
    // Three upgrades cover levels 0 to 2. Level 9 falls back to the last one's animation and logs
    // an error, so the tile still has something to show.
    EXPECT_EQ(t->getUpgradeAnimationName(9, 0), "idle2");
    EXPECT_EQ(m_Errors.back(), "Tile tag_61 not configured for upgrade level 9");
}

TEST_F(TileTest, NameOfEmptyIsBuiltFromDefinitionAndCell) {
    auto tag = tileTag(12, 4, 1);
    auto t = tile(tag);
    t->pos.setFromScalars(3, 7, 0);
    t->setName("");
    // The parts are the item type 4, the definition id 12, and the cell with x = 3 as column and y
    // = 7 as row.
    EXPECT_EQ(t->name.toString(), "tile_t4_i12_c3_r7");
}

// ---- geometry -------------------------------------------------------------------------------------

TEST_F(TileTest, HitTestBeyondHalfACellIsFalse) {
    auto t = loadedTile({{"a.png", "idle"}});
    t->renderAt(5, 5, 0, 0);
    // 0.7 of a cell from the tile's centre at x = 5, past the half cell that still counts as a
    // hit. The point is turned into whole screen coordinates, which is what hitTest takes.
    const IsoVec beyond(5.7, 5, 0);
    EXPECT_FALSE(t->hitTest(rt::num::toInt32(Iso::getX(beyond)), rt::num::toInt32(Iso::getY(beyond))));
}

TEST_F(TileTest, SortPositionsAndSizes) {
    auto wall = tileTag(70, TileTag::ITEM_TYPE_LWALL, 1);
    wall->depthPush = -2;
    auto t = tile(wall);
    const IsoVec sorted = t->getAdjustedTileSortPos(IsoVec(5, 5, 0), rt::Value::null());
    EXPECT_TRUE(sorted.equals(IsoVec(-1, -1, 0)));

    auto one = tile();
    one->pos.setFromScalars(2.5, -2.5, 0);
    // Halves round upward, towards positive infinity: 2.5 becomes 3 and -2.5 becomes -2. Rounding
    // away from zero would give -3 and put the tile in another cell.
    EXPECT_TRUE(one->getPosGrid(options({{"flattenZ", false}}))[0].equals(IsoVec(3, -2, 0)));

    auto wide = tileTag(71, TileTag::ITEM_TYPE_NATURAL, 1, 1);
    wide->xTiles = 3;
    wide->yTiles = 2;
    auto w = tile(wide);
    // Rotation 3 swaps the 3 by 2 footprint and reports 2, but rotation 1 keeps 3, so an odd
    // rotation alone does not mean a swap.
    for (const auto& [rot, xTiles] : {std::pair{0, 3}, std::pair{1, 3}, std::pair{2, 3}, std::pair{3, 2}}) {
        w->_rot = rot;
        EXPECT_EQ(w->xTiles(), xTiles) << rot;
    }
}

// ---- overlays -------------------------------------------------------------------------------------

TEST_F(TileTest, TwoIconsAtZoomOneAreCentred) {
    auto t = tile();
    t->setInfosByFilename({"a.png", "b.png"}, false);
    ASSERT_EQ(t->infoModels().size(), 2u);
    // The two centres are 80 apart, evenly on either side of 0.
    EXPECT_EQ(t->infoModels()[0]->x(), -40);
    EXPECT_EQ(t->infoModels()[1]->x(), 40);
    const auto icon = t->infoModels()[0]->serializeScaleParams();
    const auto back = t->infoBkgds()[0]->serializeScaleParams();
    // The icon is 0.8 of its background's width: 0.8 * 64 = 51.2. That is not exact in binary,
    // hence the tolerant comparison.
    EXPECT_DOUBLE_EQ(icon.asObject()->get("targetWidth").toNumber(), 51.2);
    EXPECT_EQ(back.asObject()->get("targetWidth").toNumber(), 64);
    EXPECT_EQ(back.asObject()->get("targetHeight").toNumber(), 96);
}

TEST_F(TileTest, InfoHandlerRegisteredOnlyFromNoneToSome) {
    auto t = tile();
    t->setInfosByFilename({"a.png", "b.png"}, false);
    // Naming a.png again with true leaves the two entries as they are and registers no second
    // handler.
    t->setInfosByFilename({"a.png"}, true);
    EXPECT_EQ(t->infoBkgds().size(), 2u);
    t->setInfosByFilename({}, false);
    t->setInfosByFilename({"b.png"}, false);
    // Compares the whole call list, so an extra registration fails as surely as a missing one.
    // Emptying the list removes the handler, and filling it again registers it afresh.
    EXPECT_EQ(m_Services->tileCalls, (std::vector<std::string>{"registerHandler TileInfo", "removeHandler",
                                                               "registerHandler TileInfo"}));
}

TEST_F(TileTest, InfoTipHasOneImageRemovedWithIt) {
    auto t = tile();
    m_Playfield->addTile(t, Playfield::LAYER_FOREGROUND);
    const int32_t before = m_Playfield->hudLayer->numChildren();
    t->setSmallInfo(nullptr, rt::Value::null());
    // Rendering repeats while the tip is up, so the image must be created once and reused; three
    // frames add one child to the HUD layer, which clearInfo takes away.
    for (int i = 0; i < 3; ++i)
        t->igRender(0);
    EXPECT_EQ(m_Playfield->hudLayer->numChildren(), before + 1);
    t->clearInfo();
    EXPECT_EQ(m_Playfield->hudLayer->numChildren(), before);
}

// ---- actions and building data --------------------------------------------------------------------

TEST_F(TileTest, DebugMarkWithoutLabel) {
    auto t = tile();
    t->tileGameData()->action = "debug";
    t->tileGameData()->debugOption = "gc";
    t->doAction();
    // No label was set, so the mark carries the placeholder text, and the action still counts as
    // one use.
    EXPECT_EQ(count("mark Tile invoked gc:  (no label)"), 1);
    EXPECT_EQ(count("interaction use"), 1);
}

TEST_F(TileTest, RespawnInSeconds) {
    // Here the hours are set on the tile itself. 0.5 becomes 1800 seconds, and -1 stays -1.
    for (const auto& [hours, secs] : {std::pair{0.5, 1800.0}, std::pair{-1.0, -1.0}}) {
        auto t = tile();
        t->respawn = hours;
        EXPECT_EQ(t->respawnInSecs(), secs);
    }
}

TEST_F(TileTest, CapacityPastTheLastLevelIsTheLast) {
    auto building = std::make_shared<managers::vo::BuildingTagVO>();
    building->id = 3;
    building->type = "breeding";
    auto upgrades = rt::VectorObject::create("com.vexmoor.managers.vo.BuildingUpgradeVO");
    for (int32_t capacity : {2, 4, 6}) {
        auto upgrade = std::make_shared<managers::vo::BuildingUpgradeVO>();
        upgrade->m_Capacity = capacity;
        upgrades->push(rt::Value(upgrade));
    }
    building->upgrades = rt::Value(upgrades);
    Tile::setBuildingTagLookup([building](int32_t id) { return id == 3 ? building : nullptr; });
    auto tag = tileTag(80, TileTag::ITEM_TYPE_BUILDING, 1);
    // Ties the definition to the building that the lookup above returns for id 3.
    tag->buildingID = 3;
    auto t = tile(tag);
    // No building data is attached; an explicit level needs just the building definition. Level 7
    // is past the three upgrades and takes the last capacity, 6.
    EXPECT_EQ(t->getCapacity(7), 6);
    // The same "breeding" building at the same level gives 0 beasts, so the two capacities are not
    // interchangeable.
    EXPECT_EQ(t->getBeastCapacity(7), 0);
}

} // namespace
} // namespace engine

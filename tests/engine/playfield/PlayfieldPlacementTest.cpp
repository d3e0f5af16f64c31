/*
 * Drives a Playfield through the choice of a cell for a building and through the interactive
 * placement itself. The rule tests mostly start with calcValidBuildingPlacementIslands, which
 * stores a set of islands that later validity checks and nearest-cell searches obey until it is
 * recalculated or reset; a null set means no such restriction. The placement tests pass callbacks
 * as options, move placementScreenPosition, call updatePlacement so that cell, preview and
 * validity follow, and then complete or cancel. The inherited fixture supplies the playfield and
 * an interaction object that lists buildings by type and records calls.
 */
#include "engine/PlayfieldInteractionFixture.h"
#include "engine/iso/Iso.h"
#include "engine/playfield/Playfield.h"
#include "engine/playfield/PlayfieldGridFootprint.h"
#include "engine/playfield/PlayfieldInput.h"
#include "engine/playfield/vo/LevelGameDataVO.h"
#include "engine/tiles/Tile.h"
#include "engine/tiles/TileTag.h"
#include "game/session/PlayfieldBindings.h"
#include "gpu2d/animation/Tween.h"
#include "gpu2d/display/Quad.h"
#include "gpu2d/display/Sprite.h"
#include "rt/lang/Error.h"
#include "rt/lang/Num.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace engine {
namespace {

// Fixture for the placement rules. Tests of the limits per island both place a building and list
// it in m_Interaction->buildings under its type name; keep the two in step when changing a case.
class PlayfieldPlacementRulesTest : public test::PlayfieldInteractionFixture {
protected:
    // Island A covers columns and rows 0..3, island B columns 4..7, rows 0..3.
    void twoIslands() {
        // An island is anchored at its highest column and row and is four cells wide each way, so
        // these two touch at columns 3 and 4 without overlapping.
        m_A = island(3, 3);
        m_B = island(7, 3);
    }
    const TileTag& tag(int32_t id) { return *TileTag::getTagByID(id); }
    bool valid(int32_t id, double x, double y, const Playfield::TileList* ignored = nullptr) {
        return m_Playfield->validBuildingPlacement(tag(id), IsoVec(x, y, 0), ignored);
    }
    // The search takes whole screen pixels, so the cell is projected to the screen and truncated
    // first. The result is dereferenced, which makes this helper fit for searches that end in a
    // cell or a fallback, not for those that return null.
    IsoVec nearestFrom(int32_t id, double x, double y) {
        const rt::Point p = m_Playfield->getScreenCoordsFromIso(IsoVec(x, y, 0));
        auto found = m_Playfield->nearestValidBuildingPlacement(tag(id), rt::num::toInt32(p.x), rt::num::toInt32(p.y));
        return *found;
    }
    std::shared_ptr<Tile> m_A;
    std::shared_ptr<Tile> m_B;
};

TEST_F(PlayfieldPlacementRulesTest, AFourthHabitatIsRefusedButOneOfTheThreeMovesWithinItsIsland) {
    twoIslands();
    auto h1 = place(kHabitat, 1, 1);
    auto h2 = place(kHabitat, 3, 1);
    auto h3 = place(kHabitat, 1, 3);
    m_Interaction->buildings["habitat"] = {h1, h2, h3};

    // Island A already has its three habitats, so (3, 3) is refused although no tile stands there.
    // Island B has none and accepts one.
    m_Playfield->calcValidBuildingPlacementIslands(tag(kHabitat), nullptr);
    EXPECT_FALSE(valid(kHabitat, 3, 3));
    EXPECT_TRUE(valid(kHabitat, 7, 3));

    // Naming h1 as the tile being moved takes it out of the count, 3 - 1 = 2, so island A accepts
    // it again. The ignore list below is a separate matter: it concerns the cells that h1 covers,
    // not the limit.
    m_Playfield->calcValidBuildingPlacementIslands(tag(kHabitat), h1);
    const Playfield::TileList ignored = {h1};
    EXPECT_TRUE(valid(kHabitat, 3, 3, &ignored));
    // Its own old cells do not block it, another habitat's do.
    EXPECT_TRUE(valid(kHabitat, 1, 1, &ignored));
    EXPECT_FALSE(valid(kHabitat, 3, 1, &ignored));
}

TEST_F(PlayfieldPlacementRulesTest, PerIslandLimitsByBuildingType) {
    twoIslands();
    m_Playfield->calcValidBuildingPlacementIslands(tag(kHabitat), nullptr);
    // Without habitats every unlocked island takes one.
    EXPECT_TRUE(valid(kHabitat, 3, 3));
    EXPECT_TRUE(valid(kHabitat, 7, 3));

    auto booster = place(kBooster, 0, 0);
    m_Interaction->buildings["quantum lunar booster"] = {booster};
    // A single booster fills its island, where habitats may number three. The one at (0, 0) stands
    // on island A, so B stays open.
    m_Playfield->calcValidBuildingPlacementIslands(tag(kBooster), nullptr);
    EXPECT_FALSE(valid(kBooster, 3, 3));
    EXPECT_TRUE(valid(kBooster, 6, 2));
    // A building of no limited type counts nothing.
    m_Playfield->calcValidBuildingPlacementIslands(tag(kShop), nullptr);
    EXPECT_TRUE(valid(kShop, 3, 3));
    // Off every island is never valid while the set is in force.
    EXPECT_FALSE(valid(kShop, 9, 9));
}

TEST_F(PlayfieldPlacementRulesTest, ALockedFloorBlocksUntilItsExpansionIsUnlocked) {
    twoIslands();
    m_B->tileGameData()->storeItemId = 5;
    m_B->setPlayfieldMode(Tile::kPlayfieldModeLocked);
    // Checked first with no island set in force, which shows that the locked floor blocks by
    // itself, and then again with a calculated set.
    EXPECT_FALSE(valid(kShop, 6, 2));
    m_Playfield->calcValidBuildingPlacementIslands(tag(kShop), nullptr);
    EXPECT_FALSE(valid(kShop, 6, 2));
    // The id has to equal the island's storeItemId: 4 leaves it locked, 5 opens it. The set is
    // calculated again afterwards because the stored one dates from when the island was locked.
    m_Playfield->unlockTiles(4);
    EXPECT_EQ(m_B->getPlayfieldMode(), Tile::kPlayfieldModeLocked);
    m_Playfield->unlockTiles(5);
    EXPECT_EQ(m_B->getPlayfieldMode(), Tile::kPlayfieldModeDefault);
    m_Playfield->calcValidBuildingPlacementIslands(tag(kShop), nullptr);
    EXPECT_TRUE(valid(kShop, 6, 2));
}

TEST_F(PlayfieldPlacementRulesTest, IgnoredTilesNeverBlockAndRemovedIslandsNeverCount) {
    twoIslands();
    auto tree = place(kTree, 5, 1);
    const Playfield::TileList ignored = {tree};
    // The same cell is asked twice, and the ignore list alone turns the answer from refused to
    // valid.
    EXPECT_FALSE(valid(kShop, 5, 1));
    EXPECT_TRUE(valid(kShop, 5, 1, &ignored));

    m_Playfield->calcValidBuildingPlacementIslands(tag(kShop), nullptr);
    // The island goes after the set was calculated, so this covers a set that still dates from
    // before the removal. canBuyTile remains Ok because island B has room.
    m_Playfield->removeTile(m_A);
    EXPECT_FALSE(valid(kShop, 2, 2));
    EXPECT_EQ(m_Playfield->canBuyTile(tag(kShop)), Playfield::kPlayfieldCanBuyTileStatusOk);
}

TEST_F(PlayfieldPlacementRulesTest, TheNearestCellFollowsTheRingOrder) {
    m_A = island(3, 3);
    // A valid start is returned as it is.
    EXPECT_TRUE(nearestFrom(kShop, 2, 2).equals(IsoVec(2, 2, 0)));
    struct Case {
        std::vector<std::pair<int, int>> trees;
        IsoVec expected;
    };
    // Each case plants a tree on the answer of the case before, which forces the search on to the
    // next cell of the first ring. The four straight neighbours are tried before any corner. No
    // island set is calculated, so floor and trees decide alone.
    const Case cases[] = {
        {{{2, 2}}, IsoVec(2, 1, 0)},                                   // (0, -1) first
        {{{2, 2}, {2, 1}}, IsoVec(2, 3, 0)},                           // then (0, +1)
        {{{2, 2}, {2, 1}, {2, 3}}, IsoVec(1, 2, 0)},                   // then (-1, 0)
        {{{2, 2}, {2, 1}, {2, 3}, {1, 2}}, IsoVec(3, 2, 0)},           // then (+1, 0)
        {{{2, 2}, {2, 1}, {2, 3}, {1, 2}, {3, 2}}, IsoVec(3, 1, 0)},   // then the corner (+1, -1)
    };
    for (const Case& c : cases) {
        std::vector<std::shared_ptr<Tile>> trees;
        for (const auto& [x, y] : c.trees)
            trees.push_back(place(kTree, x, y));
        EXPECT_TRUE(nearestFrom(kShop, 2, 2).equals(c.expected)) << c.trees.size() << " trees";
        // The trees must go before the next case, which plants its own full list from the start.
        for (const auto& t : trees)
            m_Playfield->removeTile(t);
    }
}

TEST_F(PlayfieldPlacementRulesTest, WithoutAValidCellTheFirstIslandCentreOrTheStart) {
    m_A = island(3, 3);
    // No valid island at all: 49 rings, then the start.
    m_Playfield->calcValidBuildingPlacementIslands(tag(kShop), nullptr);
    // The start lies 97 columns from the island, farther than the rings reach. The fallback is the
    // island's centre, 3 - 4 / 2 = 1 on both axes. Once the set is reset there is no island to
    // fall back on, and the start itself comes back.
    auto far = nearestFrom(kShop, 100, 100);
    EXPECT_TRUE(far.equals(IsoVec(1, 1, 0)));
    m_Playfield->resetValidBuildingPlacementIslands();
    EXPECT_TRUE(nearestFrom(kShop, 100, 100).equals(IsoVec(100, 100, 0)));

    // The clock is read before each ring: at 5 ms a read, ring 25 never runs.
    double now = 0;
    int32_t reads = 0;
    // This clock returns 5, 10, 15 and so on, so the time depends on the number of reads alone and
    // the test does not vary with the speed of the machine.
    Playfield::setPlacementClock([&] {
        ++reads;
        return now += 5;
    });
    m_Playfield->calcValidBuildingPlacementIslands(tag(kShop), nullptr);
    EXPECT_TRUE(nearestFrom(kShop, 100, 100).equals(IsoVec(1, 1, 0)));
    // One read marks the start and one comes before each ring. Ahead of ring 24 the elapsed time
    // is 24 * 5 = 120 ms and the search goes on; ahead of ring 25 it is 125 ms and the search
    // stops.
    EXPECT_EQ(reads, 1 + 25);
}

TEST_F(PlayfieldPlacementRulesTest, OnlyTheCurrentRegionsIslandsTakeBuildings) {
    // Island A in region 0, island B in region 1; the level loads in region 0.
    struct Case {
        double x;
        double y;
        bool isValid;
    };
    auto a = place(kIsland, 3, 3, Playfield::LAYER_BACKGROUND);
    auto b = place(kIsland, 7, 3, Playfield::LAYER_BACKGROUND);
    // The regions and curRegion must be set before onPlayfieldLoaded0, which gathers the player's
    // islands. Just the island of region 0 gets in, so the set calculated from them refuses (6, 2)
    // although there is floor under it.
    a->region = 0;
    b->region = 1;
    m_Playfield->curRegion = 0;
    m_Playfield->onPlayfieldLoaded0();
    EXPECT_EQ(m_Playfield->m_PlayerIslands.size(), 1u);
    m_Playfield->calcValidBuildingPlacementIslands(tag(kShop), nullptr);
    for (const Case& c : {Case{3, 3, true}, Case{6, 2, false}})
        EXPECT_EQ(valid(kShop, c.x, c.y), c.isValid) << c.x;
}

TEST_F(PlayfieldPlacementRulesTest, TheFallbackIslandIsTheFirstInTheLevelsOrder) {
    // Islands at columns 3, 7, 11 and 15, then the layer's order reversed: the
    // island at column 15 comes first, whatever the addresses.
    for (double x : {3.0, 7.0, 11.0, 15.0})
        island(x, 3);
    // Reversing the list makes its order differ from the order of placing. The island at column 15
    // covers columns 12 to 15, so its centre is 15 - 2 = 13, with row 3 - 2 = 1.
    auto& background = *m_Playfield->layerTiles[Playfield::LAYER_BACKGROUND];
    std::reverse(background.begin(), background.end());
    m_Playfield->calcValidBuildingPlacementIslands(tag(kShop), nullptr);
    EXPECT_TRUE(nearestFrom(kShop, 100, 100).equals(IsoVec(13, 1, 0)));
}

TEST_F(PlayfieldPlacementRulesTest, CanBuyTileWhenAnIslandHasRoomAndResetsTheIslandsEitherWay) {
    twoIslands();
    auto b1 = place(kBooster, 0, 0);
    m_Interaction->buildings["quantum lunar booster"] = {b1};
    // Island B has no booster yet, so one can still be bought. The island set must be null again
    // after the call, whatever the answer, or it would go on restricting later placements.
    EXPECT_EQ(m_Playfield->canBuyTile(tag(kBooster)), Playfield::kPlayfieldCanBuyTileStatusOk);
    EXPECT_EQ(m_Playfield->m_ValidBuildingPlacementIslands, nullptr);
    auto b2 = place(kBooster, 4, 0);
    m_Interaction->buildings["quantum lunar booster"] = {b1, b2};
    EXPECT_EQ(m_Playfield->canBuyTile(tag(kBooster)), Playfield::kPlayfieldCanBuyTileStatusMaxTilesPerIsland);
    EXPECT_EQ(m_Playfield->m_ValidBuildingPlacementIslands, nullptr);
    // The tile passed in selects the island and the name selects the type: b1 leads to the booster
    // on A, b2 to the one on B, and no habitat is listed for either.
    EXPECT_EQ(m_Playfield->getBuildingOnIsland(*b1, "quantum lunar booster"), b1);
    EXPECT_EQ(m_Playfield->getBuildingOnIsland(*b2, "quantum lunar booster"), b2);
    EXPECT_EQ(m_Playfield->getBuildingOnIsland(*b2, "habitat"), nullptr);
}

TEST_F(PlayfieldPlacementRulesTest, ThePlayersPlacementSearchIsTheCurrentPlayfields) {
    twoIslands();
    m_Interaction->buildings["habitat"] = {place(kHabitat, 1, 1), place(kHabitat, 3, 1), place(kHabitat, 1, 3)};
    ASSERT_EQ(Playfield::getInstance(), m_Playfield);
    game::PlayfieldPlayerServices player;
    const auto habitat = TileTag::getTagByID(kHabitat);
    const rt::Point p = m_Playfield->getScreenCoordsFromIso(IsoVec(3, 3, 0));
    // The player service is given no playfield and works on the current instance, hence the
    // assertion above. The set is calculated again before the direct search, so both searches
    // start from the same state and must agree.
    player.calcValidBuildingPlacementIslands(habitat);
    const auto viaPlayer =
        player.nearestValidBuildingPlacement(habitat, rt::num::toInt32(p.x), rt::num::toInt32(p.y));
    m_Playfield->calcValidBuildingPlacementIslands(*habitat, nullptr);
    const auto direct =
        m_Playfield->nearestValidBuildingPlacement(*habitat, rt::num::toInt32(p.x), rt::num::toInt32(p.y));
    ASSERT_TRUE(viaPlayer && direct);
    EXPECT_TRUE(viaPlayer->equals(*direct));
    // Island A holds three habitats already.
    EXPECT_FALSE(viaPlayer->equals(IsoVec(3, 3, 0)));
    // A null tag gives a null result instead of a fallback cell.
    EXPECT_EQ(player.nearestValidBuildingPlacement(nullptr, 0, 0), nullptr);
}

// ---- placement ---------------------------------------------------------------------------------

class PlayfieldPlacementTest : public test::PlayfieldInteractionFixture {
protected:
    std::shared_ptr<gpu2d::display::DisplayObject> child(std::string_view name) {
        return m_Playfield->placementGui->getChildByName(name);
    }
    // Extras are set last, so a test can replace the default model or the start cell (2, 2) by
    // passing the same key.
    rt::Value previewOptions(std::initializer_list<std::pair<const char*, rt::Value>> extra) {
        auto options = rt::Object::create();
        options->set("model", rt::Value(std::make_shared<gpu2d::display::Quad>(40, 40)));
        options->set("startPos", rt::Value(std::make_shared<IsoVec>(2, 2, 0)));
        for (const auto& [key, value] : extra)
            options->set(key, value);
        return rt::Value(options);
    }
    // The length is the parameter count that the playfield goes by when it calls a callback; a
    // count it does not support would leave the callback uncalled.
    std::shared_ptr<rt::Function> noop(int length = 2) {
        return fn(length, [](const std::vector<rt::Value>&) { return rt::Value(); });
    }
};

TEST_F(PlayfieldPlacementTest, TheEndingFollowsTheCancelCallback) {
    // The cancel callback decides how the placement ends: with one, the ok and cancel buttons
    // show; without one, a click ends it and both stay hidden. Starting again while a placement
    // runs replaces it.
    m_Playfield->startPlacement(noop(), previewOptions({{"cancelCallback", rt::Value(noop(0))}}));
    ASSERT_TRUE(m_Playfield->isPlacementInProgress());
    EXPECT_EQ(m_Playfield->placementEndOn, Playfield::kPlacementEndOnButtons);
    EXPECT_TRUE(child("placementGui.ok")->visible());
    EXPECT_TRUE(child("placementGui.cancel")->visible());
    EXPECT_FALSE(child("placementGui.move")->visible());

    m_Playfield->startPlacement(noop(), previewOptions({}));
    EXPECT_EQ(m_Playfield->placementEndOn, Playfield::kPlacementEndOnClick);
    EXPECT_FALSE(child("placementGui.ok")->visible());
    EXPECT_FALSE(child("placementGui.cancel")->visible());
    // A null completion only cancels.
    m_Playfield->startPlacement(nullptr, previewOptions({}));
    EXPECT_FALSE(m_Playfield->isPlacementInProgress());
}

TEST_F(PlayfieldPlacementTest, ADragWithinOneCellCallsNoHoverAndMovesNoTween) {
    int hovers = 0, validations = 0;
    auto hover = fn(2, [&](const std::vector<rt::Value>&) { ++hovers; return rt::Value(); });
    auto validate = fn(2, [&](const std::vector<rt::Value>&) { ++validations; return rt::Value(true); });
    m_Playfield->startPlacement(noop(), previewOptions({{"hoverCallback", rt::Value(hover)},
                                                        {"validateCallback", rt::Value(validate)}}));
    // Starting already hovers once for the start cell, so the later counts build on 1.
    EXPECT_EQ(hovers, 1);
    const double gx = m_Playfield->placementGui->x();
    const double gy = m_Playfield->placementGui->y();
    const int before = validations;
    // Two pixels across and one down stay within the cell. Validation runs on each update all the
    // same, while hover and the movement of the GUI wait for a change of cell.
    m_Playfield->placementScreenPosition.setTo(m_Playfield->placementScreenPosition.x + 2,
                                               m_Playfield->placementScreenPosition.y + 1);
    m_Playfield->updatePlacement();
    EXPECT_EQ(hovers, 1);
    EXPECT_GT(validations, before);
    EXPECT_LT(m_Playfield->placementGuiTween->totalTime(), 0.01);
    EXPECT_EQ(m_Playfield->placementGui->x(), gx);
    EXPECT_EQ(m_Playfield->placementGui->y(), gy);
    // A new cell hovers and tweens there over 0.1 s.
    m_Playfield->placementScreenPosition.setTo(m_Playfield->placementScreenPosition.x + Iso::getTileWidth(),
                                               m_Playfield->placementScreenPosition.y);
    m_Playfield->updatePlacement();
    EXPECT_EQ(hovers, 2);
    EXPECT_DOUBLE_EQ(m_Playfield->placementGuiTween->totalTime(), 0.1);
}

TEST_F(PlayfieldPlacementTest, CallbacksAreCalledByTheirParameterCount) {
    struct Case {
        int length;
        size_t expectedArgs;
        bool valid;
    };
    // A callback with one parameter gets one argument, and one with two also gets the cell as its
    // second. With three parameters it is not called at all, and a validator that cannot be called
    // makes the placement invalid.
    for (const Case c : {Case{1, 1, true}, Case{2, 2, true}, Case{3, 0, false}}) {
        std::vector<size_t> validateArgs, completeArgs;
        int cancels = 0;
        auto validate = fn(c.length, [&](const std::vector<rt::Value>& a) {
            validateArgs.push_back(a.size());
            return rt::Value(true);
        });
        auto complete = fn(c.length, [&](const std::vector<rt::Value>& a) {
            completeArgs.push_back(a.size());
            if (a.size() == 2)
                EXPECT_TRUE(a[1].as<IsoVec>()->equals(IsoVec(2, 2, 0)));
            return rt::Value();
        });
        auto cancel = fn(0, [&](const std::vector<rt::Value>&) { ++cancels; return rt::Value(); });
        m_Playfield->startPlacement(complete, previewOptions({{"validateCallback", rt::Value(validate)},
                                                              {"cancelCallback", rt::Value(cancel)}}));
        EXPECT_EQ(m_Playfield->isPlacementValid(), c.valid) << c.length;
        // Completing an invalid placement ends it as a cancel, so the case with three parameters
        // counts one cancel and no completion. Either way the placement is over afterwards.
        m_Playfield->completePlacement();
        EXPECT_FALSE(m_Playfield->isPlacementInProgress());
        if (c.valid) {
            ASSERT_EQ(completeArgs.size(), 1u);
            EXPECT_EQ(completeArgs[0], c.expectedArgs);
            EXPECT_EQ(validateArgs.back(), c.expectedArgs);
            EXPECT_EQ(cancels, 0);
        } else {
            EXPECT_TRUE(validateArgs.empty());
            EXPECT_TRUE(completeArgs.empty());
            EXPECT_EQ(cancels, 1);
        }
    }
}

TEST_F(PlayfieldPlacementTest, AStartPosOfAnotherTypeIsAnError) {
    auto options = rt::Object::create();
    // The value is a plain object where an IsoVec is expected; startPlacement throws instead of
    // falling back to a default cell.
    options->set("startPos", rt::Value(rt::Object::create()));
    EXPECT_THROW(m_Playfield->startPlacement(noop(), rt::Value(options)), rt::Error);
}

TEST_F(PlayfieldPlacementTest, APreviewArrivingAfterItsPlacementEndedIsDropped) {
    // Deferring the clones lets the test deliver each preview when it chooses. A placement does
    // not count as in progress until its preview has arrived.
    m_Interaction->deferClones = true;
    int completes = 0;
    auto complete = fn(1, [&](const std::vector<rt::Value>&) { ++completes; return rt::Value(); });
    m_Playfield->startPlacement(complete, previewOptions({}));
    m_Playfield->cancelPlacement();
    m_Playfield->startPlacement(complete, previewOptions({}));
    ASSERT_EQ(m_Interaction->pendingCloneCallbacks.size(), 2u);
    // This preview belongs to the cancelled placement. It must not be taken for the one the second
    // placement is waiting for, so the model stays null until the second callback runs.
    m_Interaction->pendingCloneCallbacks[0](m_Interaction->pendingClones[0]);
    EXPECT_FALSE(m_Playfield->isPlacementInProgress());
    EXPECT_EQ(m_Playfield->placementModel, nullptr);
    m_Interaction->pendingCloneCallbacks[1](m_Interaction->pendingClones[1]);
    EXPECT_TRUE(m_Playfield->isPlacementInProgress());
    EXPECT_EQ(m_Playfield->placementModel, m_Interaction->pendingClones[1]);
    m_Playfield->completePlacement();
    EXPECT_EQ(completes, 1);
}

TEST_F(PlayfieldPlacementTest, MovingATileCancelsBackOrCompletesElsewhere) {
    island(3, 3);
    auto shop = place(kShop, 1, 1, Playfield::LAYER_FOREGROUND, 40, 40);
    // Starting a move lifts the tile to the drag layer, puts it in moving mode and calculates the
    // island set for it. Both endings below have to undo all three.
    m_Playfield->startMoveTile(shop, Playfield::kPlacementEndOnClick);
    EXPECT_EQ(shop->layer, Playfield::LAYER_DRAG);
    EXPECT_EQ(shop->getPlayfieldMode(), Tile::kPlayfieldModeMoving);
    EXPECT_NE(m_Playfield->m_ValidBuildingPlacementIslands, nullptr);
    EXPECT_TRUE(m_Playfield->placementIsMobile);
    // The tile is taken to another cell before the cancel, so its return to (1, 1) is a real
    // restore and not just a tile that stayed put.
    m_Playfield->placementScreenPosition = Iso::getScreenCoords(IsoVec(3, 2, 0));
    m_Playfield->updatePlacement();
    m_Playfield->cancelPlacement();
    EXPECT_TRUE(shop->pos.equals(IsoVec(1, 1, 0)));
    EXPECT_EQ(shop->layer, Playfield::LAYER_FOREGROUND);
    EXPECT_EQ(shop->getPlayfieldMode(), Tile::kPlayfieldModeDefault);
    EXPECT_EQ(m_Playfield->m_ValidBuildingPlacementIslands, nullptr);

    m_Playfield->startMoveTile(shop, Playfield::kPlacementEndOnClick);
    m_Playfield->placementScreenPosition = Iso::getScreenCoords(IsoVec(3, 2, 0));
    m_Playfield->updatePlacement();
    // Completing keeps the new cell (3, 2) but still returns the tile to the foreground and clears
    // the set. The sound is looked for anywhere in the recorded calls, so other calls around it do
    // not matter.
    m_Playfield->completePlacement();
    EXPECT_TRUE(shop->pos.equals(IsoVec(3, 2, 0)));
    EXPECT_EQ(shop->layer, Playfield::LAYER_FOREGROUND);
    EXPECT_EQ(m_Playfield->m_ValidBuildingPlacementIslands, nullptr);
    EXPECT_NE(std::find(m_Interaction->calls.begin(), m_Interaction->calls.end(), "playSoundById 7"),
              m_Interaction->calls.end());
}

TEST_F(PlayfieldPlacementTest, ALevelLoadDuringAMoveDoesNotPutTheOldTileBack) {
    island(3, 3);
    auto shop = place(kShop, 1, 1, Playfield::LAYER_FOREGROUND, 40, 40);
    m_Playfield->startMoveTile(shop, Playfield::kPlacementEndOnClick);
    // Loading ends the move, but the restore that a normal cancel makes would put the shop into
    // the new level. The layers and the lookup by luid must both come up empty; the test's own
    // pointer keeps the shop alive for that lookup.
    m_Playfield->loadLevel("next");
    EXPECT_FALSE(m_Playfield->isPlacementInProgress());
    for (const auto& tiles : m_Playfield->layerTiles)
        EXPECT_TRUE(tiles->empty());
    EXPECT_EQ(m_Playfield->getTileByLuid(shop->luid()), nullptr);
    EXPECT_EQ(m_Playfield->m_ValidBuildingPlacementIslands, nullptr);
}

TEST_F(PlayfieldPlacementTest, AHighlightShowsMoveOnlyForAMovableTileAndNeverDrags) {
    island(3, 3);
    auto shop = place(kShop, 1, 1, Playfield::LAYER_FOREGROUND, 40, 40);
    auto floor = place(kFloor, 2, 2, Playfield::LAYER_FOREGROUND, 40, 20);
    // A highlight uses the same placement GUI as a move but leaves the tile on its layer and is
    // not mobile. The shop can be moved and gets the move button; the floor cannot and does not.
    m_Playfield->startHighlightTile(shop, Playfield::kPlacementEndOnClick);
    EXPECT_TRUE(child("placementGui.move")->visible());
    EXPECT_FALSE(m_Playfield->placementIsMobile);
    EXPECT_EQ(shop->layer, Playfield::LAYER_FOREGROUND);
    // Highlighting another tile needs no end call in between: the new highlight takes over, and
    // one endHighlightTile closes it.
    m_Playfield->startHighlightTile(floor, Playfield::kPlacementEndOnClick);
    EXPECT_FALSE(child("placementGui.move")->visible());
    EXPECT_FALSE(m_Playfield->placementIsMobile);
    m_Playfield->endHighlightTile();
    EXPECT_FALSE(m_Playfield->isPlacementInProgress());
}

TEST_F(PlayfieldPlacementTest, TheFootprintShowsValidity) {
    // Validity depends on the column alone: the start cell (2, 2) fails because 2 > 2 is false,
    // and (4, 2) passes. The validator reads the cell from its second argument, so it has to be
    // declared with two parameters.
    auto validate = fn(2, [](const std::vector<rt::Value>& a) {
        return rt::Value(a[1].as<IsoVec>()->x > 2);
    });
    m_Playfield->startPlacement(noop(), previewOptions({{"validateCallback", rt::Value(validate)},
                                                        {"cancelCallback", rt::Value(noop(0))},
                                                        {"xTiles", 3}, {"yTiles", 2}}));
    EXPECT_EQ(m_Playfield->placementGridFootprint->xTiles(), 3);
    EXPECT_EQ(m_Playfield->placementGridFootprint->yTiles(), 2);
    EXPECT_FALSE(m_Playfield->placementGridFootprint->valid());
    // While the cell is invalid the ok button carries a filter, which is taken off again once the
    // cell is valid. The cancel callback above is what brings the button into play.
    EXPECT_NE(child("placementGui.ok")->filter(), nullptr);
    m_Playfield->placementScreenPosition = Iso::getScreenCoords(IsoVec(4, 2, 0));
    m_Playfield->updatePlacement();
    EXPECT_TRUE(m_Playfield->placementGridFootprint->valid());
    EXPECT_EQ(child("placementGui.ok")->filter(), nullptr);
}

} // namespace
} // namespace engine

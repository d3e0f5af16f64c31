// Pets shown on their habitat: the cells a figure may stand on, the figures
// kept in step with the pets, their drawing order, and the hops.
#include "engine/PlayfieldFixture.h"
#include "engine/creatures/CreaturePlayer.h"
#include "engine/creatures/Monster.h"
#include "engine/creatures/MonsterTag.h"
#include "engine/creatures/Pet.h"
#include "engine/iso/Iso.h"
#include "engine/iso/IsoVec.h"
#include "engine/objects/GameObj.h"
#include "engine/objects/Model.h"
#include "engine/tiles/Tile.h"
#include "engine/tiles/TileDeco.h"
#include "engine/tiles/TileDecoPet.h"
#include "engine/tiles/TileTag.h"
#include "engine/util/MathUtils.h"
#include "engine/util/Rand.h"
#include "gpu2d/animation/Tween.h"
#include "gpu2d/display/Sprite.h"
#include "gpu2d/events/EventDispatcher.h"
#include "managers/assets/ModelManager.h"
#include "managers/assets/ModelManagerLoaders.h"
#include "managers/assets/UIManager.h"
#include "managers/buildings/EconomyServices.h"
#include "managers/session/TimeManager.h"
#include "rt/app/Clock.h"
#include "rt/display/MovieClip.h"
#include "rt/events/Event.h"
#include "rt/events/EventDispatcher.h"
#include "rt/lang/Object.h"
#include "support/ManualClock.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace engine {
namespace {

// Tag id of the four by four floor tile that SetUp registers. Its cells run from 0 down to -3 on
// both axes, so the cells inside the border are those at -1 and -2.
constexpr int32_t kDecoHabitat = 40;

// Art requests that never complete: the figures' models stay unloaded.
class HabitatSilentLoaders final : public managers::ModelManagerLoaders {
public:
    int32_t loadAtf(const std::string&, OnComplete, OnError) override { return 1; }
    void unloadAtf(int32_t) override {}
    int32_t loadReel(const std::string&, OnComplete, OnError) override { return 1; }
    std::shared_ptr<reel::display::Library> getLibrary(int32_t) override { return nullptr; }
    void unloadReel(int32_t) override {}
    void uncreate(const std::shared_ptr<reel::display::Movie>&) override {}
    // Unlike getLibrary, this hands back a real but empty clip. Neither callback is called here
    // either.
    std::shared_ptr<rt::MovieClip> loadClip(const std::string&, OnComplete, OnError) override {
        return rt::MovieClip::create();
    }
    void unloadClip(const std::shared_ptr<rt::MovieClip>&) override {}
};

// The local player: its pets, and the events it dispatches.
class HabitatPlayer final : public gpu2d::events::EventDispatcher, public managers::CreaturePlayer {
public:
    // Returns the list itself, so a test changes what the player owns by editing petList directly.
    const std::vector<PetPtr>& pets() const override { return petList; }
    int32_t getNumPetsInParty(int32_t) const override { return 0; }
    PetPtr getPartyPetByPartyIndex(int32_t, int32_t) const override { return nullptr; }
    // Holds strong references to the pets. Being on this list is separate from being shown on the
    // tile: a pet that is listed but not shown still counts when a figure works out whether its
    // pet is the only one.
    std::vector<PetPtr> petList;
};

rt::Value habitatNoArt() {
    auto options = rt::Object::create();
    options->set("noAnims", true);
    return rt::Value(options);
}

// Gives each test one habitat tile, a player whose pets the test controls, a clock that moves only
// when told to, and scripted random numbers. With time and chance both fixed, the hops can be
// checked to the millisecond.
class TileDecoTest : public test::PlayfieldFixture {
protected:
    void SetUp() override {
        auto habitat = tileTag(kDecoHabitat, TileTag::ITEM_TYPE_FLOOR, GameObj::COLL_TYPE_FLOOR, 4);
        setUpPlayfield({habitat});
        m_Clock->setTime(50000);
        // Installed before a test shows its first pet, so that art requested for a figure ends in
        // the silent loaders.
        managers::ModelManager::setLoaders(std::make_shared<HabitatSilentLoaders>());
        managers::TimeManager::init();
        // The art's image list is the UI manager's: none loaded here.
        managers::UIManager::reset();
        TileDecoPet::reset();
        // The call returns the source that was active before, which TearDown puts back. The lambda
        // holds a pointer to this fixture, so it must not stay installed after the test.
        m_PreviousRandom = MathUtils::setRandomSource([this]() { return nextRandom(); });
        m_Player = std::make_shared<HabitatPlayer>();
        managers::CreaturePlayer::install(m_Player);
        m_Tile = std::make_shared<Tile>();
        m_Tile->setTag(TileTag::getTagByID(kDecoHabitat));
    }
    void TearDown() override {
        // The figures go first, while the player and the timer they listen to are still in place;
        // the services are taken down after them.
        m_Tile->cleanupDecos();
        m_Tile.reset();
        managers::CreaturePlayer::install(nullptr);
        m_Player.reset();
        MathUtils::setRandomSource(m_PreviousRandom);
        TileDecoPet::reset();
        managers::TimeManager::reset();
        managers::ModelManager::reset();
        managers::ModelManager::setLoaders(nullptr);
        PlayfieldFixture::TearDown();
    }
    // Scripted draws first, then the standing value.
    double nextRandom() {
        if (!m_Draws.empty()) {
            const double value = m_Draws.front();
            m_Draws.erase(m_Draws.begin());
            return value;
        }
        // The standing value is 0 unless a test changes it, and a roll passes when it is at most
        // the chance. By default, therefore, a figure that may roll also hops.
        return m_Random;
    }
    // Also enters the pet in the player's list, but does not show it; that takes a call to show().
    std::shared_ptr<Pet> pet(int32_t level = 3) {
        auto p = std::make_shared<Pet>(std::make_shared<MonsterTag>(), level, habitatNoArt(), 7);
        m_Player->petList.push_back(p);
        return p;
    }
    // Passes the full set of pets to be shown, not an addition to it: show({b}) after show({a, b})
    // removes the figure of a, and show({}) clears the tile.
    void show(const std::vector<std::shared_ptr<Pet>>& pets) {
        std::vector<std::shared_ptr<GameObj>> objects(pets.begin(), pets.end());
        m_Tile->setDecoGameObjs(objects);
    }
    // Throws when there is no decoration at the index, and gives null when the decoration is not a
    // pet's figure.
    std::shared_ptr<TileDecoPet> figure(std::size_t index) const {
        return std::dynamic_pointer_cast<TileDecoPet>(m_Tile->decos().at(index));
    }
    // Turns a position into whole numbers, so that cells can be kept in a set and compared
    // exactly.
    static std::pair<int32_t, int32_t> cell(const IsoVec& v) {
        return {static_cast<int32_t>(v.x), static_cast<int32_t>(v.y)};
    }

    vex::test::ManualClock::Installed m_Clock;
    std::shared_ptr<Tile> m_Tile;
    std::shared_ptr<HabitatPlayer> m_Player;
    MathUtils::RandomSource m_PreviousRandom;
    // Draws are used up from the front, one per random number asked for, so their order must match
    // the order in which the code under test asks.
    std::vector<double> m_Draws;
    double m_Random = 0;
};

using HabitatCells = std::set<std::pair<int32_t, int32_t>>;
const HabitatCells kHabitatInnerCells = {{-1, -1}, {-1, -2}, {-2, -1}, {-2, -2}};

TEST_F(TileDecoTest, AFourByFourHabitatHandsOutItsFourInnerCellsOnceEach) {
    // A holder without a game object is enough, as a reservation only needs some decoration to
    // hold the cell.
    auto owner = std::make_shared<TileDeco>(m_Tile, nullptr);
    const TileDeco& holder = *owner;
    HabitatCells handedOut;
    for (double draw : {0.9, 0.1, 0.5, 0.3}) {
        m_Random = draw;
        auto position = m_Tile->reserveRandomDecoPosition(holder);
        ASSERT_TRUE(position);
        EXPECT_EQ(position->z, 0);
        handedOut.insert(cell(*position));
    }
    // Four calls that fill a set of four cells cannot have repeated one, so this checks both the
    // choice of cells and that each is given once.
    EXPECT_EQ(handedOut, kHabitatInnerCells);
    // Full: nothing to give rather than the first of an empty list.
    EXPECT_FALSE(m_Tile->reserveRandomDecoPosition(holder));
    m_Tile->unreserveDecoPosition(IsoVec(-2, -1, 0));
    auto again = m_Tile->reserveDecoPosition(holder, -2, -1);
    ASSERT_TRUE(again);
    EXPECT_EQ(cell(*again), std::make_pair(-2, -1));
}

TEST_F(TileDecoTest, BorderAndOutsideCellsAreNoPositions) {
    auto owner = std::make_shared<TileDeco>(m_Tile, nullptr);
    const TileDeco& holder = *owner;
    // These cover both border sides, with 0 on one and -3 on the other, and one cell outside the
    // tile. The holder has nothing reserved yet, so each refusal is due to the cell itself.
    for (const auto& [x, y] : std::vector<std::pair<int32_t, int32_t>>{{0, 0}, {-3, -1}, {-1, 0}, {-1, -3}, {1, 1}})
        EXPECT_FALSE(m_Tile->reserveDecoPosition(holder, x, y)) << x << "," << y;
    ASSERT_TRUE(m_Tile->reserveDecoPosition(holder, -1, -1));
    EXPECT_FALSE(m_Tile->reserveDecoPosition(holder, -1, -1)) << "held by the same decoration";
}

TEST_F(TileDecoTest, TheSamePetsTwiceKeepTheirFigures) {
    auto a = pet();
    auto b = pet();
    show({a, b});
    ASSERT_EQ(m_Tile->decos().size(), 2u);
    // A copy of the list taken before the second call. Comparing it afterwards compares pointers,
    // so figures rebuilt for the same pets would fail even though they look alike.
    const auto first = m_Tile->decos();
    show({a, b});
    EXPECT_EQ(m_Tile->decos(), first);
    EXPECT_EQ(first[0]->gameObj(), a);
    EXPECT_EQ(first[1]->gameObj(), b);
}

TEST_F(TileDecoTest, TheEconomysDefaultGivesAHabitatsPetsToItsFigures) {
    auto a = pet();
    auto b = pet();
    // One entry per slot, empty slots as null.
    managers::EconomyServices::get().setHabitatPets(m_Tile, {a, nullptr, b});
    // The null in the middle makes no figure and leaves no gap: b sits in slot 2 of the habitat
    // but has figure 1.
    ASSERT_EQ(m_Tile->decos().size(), 2u);
    EXPECT_EQ(m_Tile->decos()[0]->gameObj(), a);
    EXPECT_EQ(m_Tile->decos()[1]->gameObj(), b);
}

TEST_F(TileDecoTest, APetThatLeavesTakesOnlyItsFigureAndFreesItsCell) {
    auto a = pet();
    auto b = pet();
    show({a, b});
    const auto leaving = figure(0);
    // Both cells are copied out before the change, because a figure that leaves gives up its
    // position and the indices shift: b's figure moves from 1 to 0.
    const IsoVec freed = *leaving->posOnTile();
    const IsoVec kept = *figure(1)->posOnTile();
    show({b});
    ASSERT_EQ(m_Tile->decos().size(), 1u);
    EXPECT_EQ(m_Tile->decos()[0]->gameObj(), b);
    EXPECT_EQ(m_Tile->decoAtPosition(cell(freed).first, cell(freed).second), nullptr);
    EXPECT_EQ(m_Tile->decoAtPosition(cell(kept).first, cell(kept).second), figure(0).get());
    // Without a frame loop the fade-out ends at once and the figure is cleaned up.
    EXPECT_EQ(leaving->gameObj(), nullptr);
}

TEST_F(TileDecoTest, AMonsterThatIsNoPetGetsNoFigure) {
    // A plain Monster is a game object the tile accepts in the list, but it is passed over without
    // an error.
    auto beast = std::make_shared<Monster>(std::make_shared<MonsterTag>(), 1, habitatNoArt());
    m_Tile->setDecoGameObjs({beast});
    EXPECT_TRUE(m_Tile->decos().empty());
}

TEST_F(TileDecoTest, FiguresAreDrawnFromTheSmallestScreenYUp) {
    show({pet(), pet(), pet(), pet()});
    m_Tile->sortDecos();
    const auto& overlays = m_Tile->overlayContainer();
    ASSERT_TRUE(overlays);
    ASSERT_EQ(overlays->numChildren(), 4);
    // Equal values pass, since two cells can lie at the same height on the screen.
    for (int32_t i = 1; i < 4; ++i)
        EXPECT_LE(overlays->getChildAt(i - 1)->y(), overlays->getChildAt(i)->y());
}

TEST_F(TileDecoTest, TheOnlyPetHopsAtOnceAndCalmsDownRollByRoll) {
    auto only = pet();
    show({only});
    auto f = figure(0);
    ASSERT_EQ(f->moveAggroCount(), 10);
    // Count before the roll -> share of the normal hop time.
    const std::vector<std::pair<int32_t, double>> expected = {
        {10, 0.5}, {9, 0.5}, {8, 0.5}, {7, 0.5}, {6, 0.5}, {5, 0.6}, {4, 0.75}, {3, 1.0}, {2, 1.0}, {1, 1.0}};
    double chance = 1.0;
    for (const auto& [count, share] : expected) {
        const IsoVec before = *f->posOnTile();
        f->attemptMove();
        EXPECT_FALSE(f->posOnTile()->equals(before)) << "count " << count;
        EXPECT_NEAR(f->moveTimeSeconds(), TileDecoPet::kMoveTimeSeconds[0] * share, 1e-12) << "count " << count;
        // Each successful roll multiplies the chance by 0.9, so it stands at 0.9 after the first
        // hop and 0.729 after the third. The standing draw of 0 passes all ten.
        chance *= 0.9;
        EXPECT_EQ(f->moveAggroCount(), count - 1);
        EXPECT_NEAR(f->moveAggroChance(), chance, 1e-12);
        // Lets the hop finish. A figure on the move does not roll, so the next attempt would do
        // nothing.
        m_Clock->advance(5000);
    }
    // Liveliness spent: back to the stage's own chance, which a draw of 0.5 misses.
    m_Random = 0.5;
    const IsoVec settled = *f->posOnTile();
    f->attemptMove();
    EXPECT_TRUE(f->posOnTile()->equals(settled));
}

TEST_F(TileDecoTest, AFailedRollChangesNeitherCountNorChance) {
    show({pet()});
    auto f = figure(0);
    // The first attempt meets a chance of 1.0, so 0.95 passes and the count drops to 9. That
    // leaves a chance of 0.9, which the same draw then misses.
    m_Random = 0.95;
    f->attemptMove();
    EXPECT_EQ(f->moveAggroCount(), 9);
    // Without this wait the second attempt would be turned away because the figure is still
    // moving, and would say nothing about a failed roll.
    m_Clock->advance(5000);
    f->attemptMove();
    EXPECT_EQ(f->moveAggroCount(), 9);
    EXPECT_NEAR(f->moveAggroChance(), 0.9, 1e-12);
}

TEST_F(TileDecoTest, ALevelOnePetAmongSeveralIsLivelyForSevenChecks) {
    struct Case {
        int32_t level;
        int32_t count;
    };
    for (const Case& c : {Case{1, 7}, Case{2, 0}}) {
        m_Player->petList.clear();
        // This pet is never shown. It is there so that the player owns two, as the only pet would
        // start at a count of 10 whatever its level.
        pet(5);
        auto subject = pet(c.level);
        show({subject});
        EXPECT_EQ(figure(0)->moveAggroCount(), c.count) << "level " << c.level;
        show({});
    }
}

TEST_F(TileDecoTest, AHopScheduledAheadIsDrawnAtTheOldCellUntilItStarts) {
    show({pet()});
    auto f = figure(0);
    // The roll, seven shuffle draws, then the start 700 ms ahead.
    m_Draws = {0, 0, 0, 0, 0, 0, 0, 0, 0.7};
    f->attemptMove();
    ASSERT_TRUE(f->prevPosOnTile());
    const IsoVec& from = *f->prevPosOnTile();
    const IsoVec& to = *f->posOnTile();
    // The way back from the new cell to the old one in screen pixels, cut to whole numbers as the
    // figure's own offset is.
    const double offX = std::trunc(Iso::screenX(from.x - to.x, from.y - to.y, 0));
    const double offY = std::trunc(Iso::screenY(from.x - to.x, from.y - to.y, 0));
    EXPECT_EQ(f->moveStartTimeMs(), rt::getTimer() + 700);
    // The figure already holds its new cell, and the pivot shifts the picture back to the old one.
    // Code that asks for the position therefore sees the target of the hop from the moment it is
    // decided.
    EXPECT_DOUBLE_EQ(f->pivotX(), -offX);
    EXPECT_DOUBLE_EQ(f->pivotY(), -offY);
    // The tween takes its delay in seconds, so 700 ms becomes 0.7. The total time checked next is
    // the slide alone, without the wait.
    EXPECT_NEAR(f->moveTween()->delay(), 0.7, 1e-9);
    EXPECT_NEAR(f->moveTween()->totalTime(), f->moveTimeSeconds(), 1e-9);
    // Still before the start: drawn where it was.
    m_Clock->advance(600);
    f->igRender();
    EXPECT_DOUBLE_EQ(f->pivotX(), -offX);
    // Half way through the slide: half the offset to go.
    m_Clock->advance(100 + f->moveTimeSeconds() * 500);
    f->igRender();
    EXPECT_DOUBLE_EQ(f->pivotX(), -std::trunc(offX * 0.5));
    EXPECT_DOUBLE_EQ(f->pivotY(), -std::trunc(offY * 0.5));
}

// A habitat dropped while its figure is in the middle of a hop, without the
// tile's clean-up (a test's or a screen's tile simply released): the slide
// tween reaches the figure only weakly, so the figure, its pet and its
// models go with the tile.
TEST_F(TileDecoTest, AFigureDroppedInTheMiddleOfAHopIsFreed) {
    // A tile of its own and not m_Tile, since TearDown cleans up that one's decorations and this
    // test is about a tile that never gets that.
    auto tile = std::make_shared<Tile>();
    tile->setTag(TileTag::getTagByID(kDecoHabitat));
    auto subject = pet();
    tile->setDecoGameObjs({subject});
    std::weak_ptr<TileDeco> weakFigure = tile->decos().at(0);
    auto f = std::dynamic_pointer_cast<TileDecoPet>(weakFigure.lock());
    ASSERT_TRUE(f);
    // The last draw sets the start 200 ms ahead. Advancing by 400 ms then lands 200 ms into a
    // slide of 562.5 ms, well before its end.
    m_Draws = {0, 0, 0, 0, 0, 0, 0, 0, 0.2};
    f->attemptMove();
    ASSERT_TRUE(f->isMoving());
    ASSERT_TRUE(f->moveTween()->target());
    m_Clock->advance(400);
    f->igRender();
    std::weak_ptr<Pet> weakPet = subject;
    // Every strong reference the test knows of has to go: the figure, the pet, the player's list
    // and the tile. One left behind would keep an object alive and fail the checks for the wrong
    // reason.
    f.reset();
    subject.reset();
    m_Player->petList.clear();
    tile.reset();
    EXPECT_TRUE(weakFigure.expired()) << "the figure keeps itself alive through its slide";
    EXPECT_TRUE(weakPet.expired());
}

TEST_F(TileDecoTest, AnIncubatingPetHidesAtTheNextSwapAndReturnsAfterIt) {
    auto p = pet();
    show({p});
    auto f = figure(0);
    EXPECT_TRUE(f->visible());
    p->setInIncubation(true);
    // Changing the flag does not touch the figure by itself; visibility is worked out again only
    // when the player's swap event arrives.
    EXPECT_TRUE(f->visible());
    m_Player->dispatchEventWith("EVENT_SWAP_INVENTORY_CRITTER");
    EXPECT_FALSE(f->visible());
    p->setInIncubation(false);
    m_Player->dispatchEventWith("EVENT_SWAP_INVENTORY_CRITTER");
    EXPECT_TRUE(f->visible());
}

TEST_F(TileDecoTest, AFifthPetOnAFullHabitatStaysHiddenAndStill) {
    show({pet(), pet(), pet(), pet(), pet()});
    ASSERT_EQ(m_Tile->decos().size(), 5u);
    auto fifth = figure(4);
    // A pet without a free cell still gets a figure, but one with no position. Code that walks the
    // decorations has to check posOnTile() before using it.
    EXPECT_FALSE(fifth->posOnTile());
    EXPECT_FALSE(fifth->visible());
    fifth->attemptMove();
    EXPECT_FALSE(fifth->posOnTile());
    m_Player->dispatchEventWith("EVENT_SWAP_INVENTORY_CRITTER");
    // The swap event makes other figures visible again, but having no cell outweighs it.
    EXPECT_FALSE(fifth->visible());
    // Leaving frees nothing that another figure holds.
    m_Tile->setDecoGameObjs({figure(0)->gameObj(), figure(1)->gameObj(), figure(2)->gameObj(),
                             figure(3)->gameObj()});
    // The fifth pet has been removed by now, and all four inner cells must still have their
    // holders.
    for (const auto& [x, y] : kHabitatInnerCells)
        EXPECT_NE(m_Tile->decoAtPosition(x, y), nullptr) << x << "," << y;
}

TEST_F(TileDecoTest, TheSecondTimerChecksForAHop) {
    show({pet()});
    auto f = figure(0);
    const IsoVec before = *f->posOnTile();
    rt::Event tick(rt::Event::kTimer);
    // The test sends the tick itself, so a check happens exactly when it says. The draw of 0 makes
    // that check a hop.
    managers::TimeManager::secondTimer()->dispatchEvent(tick);
    EXPECT_FALSE(f->posOnTile()->equals(before));
    EXPECT_TRUE(f->isMoving());
    // Gone from the tile: the timer no longer moves it.
    show({});
    // Long enough for the hop to be over, so a figure that stays put cannot be explained by one
    // still moving.
    m_Clock->advance(5000);
    managers::TimeManager::secondTimer()->dispatchEvent(tick);
    EXPECT_FALSE(f->posOnTile());
}

// A calm pet of each evolution stage under a seeded random source, checked
// once a second for ten minutes: a check rolls once; the figure hops exactly
// on the checks whose roll is within its stage's chance (6.25 %, 3.375 %,
// 1.75 %), starts within the second and takes its stage's time (1.125, 2.25,
// 3 s), during which no check rolls.
TEST_F(TileDecoTest, SeededChecksHopOnTheRollsWithinTheStagesChanceForTheStagesTime) {
    rt::Event tick(rt::Event::kTimer);
    for (int32_t stage = 0; stage < 3; ++stage) {
        m_Player->petList.clear();
        // Owned but not shown, like the second pet in the liveliness test. With it and a level
        // above 1, the subject starts calm and its stage's own chance applies from the first
        // check.
        pet(5);
        auto subject = pet(5);
        subject->setEvolutionStage(stage);
        // A fixed seed per stage, 189 to 191, makes the run repeat exactly.
        Rand seeded(189 + static_cast<uint32_t>(stage), Rand::kRandSeedInitializeSpin);
        std::vector<double> drawn;
        // Records each number handed out. The first one in a check is the roll; a hop asks for
        // more to choose its cell and its start.
        MathUtils::setRandomSource([&seeded, &drawn]() {
            drawn.push_back(seeded.random());
            return drawn.back();
        });
        show({subject});
        auto f = figure(0);
        ASSERT_EQ(f->moveAggroCount(), 0) << "no raised liveliness";
        const double chance = TileDecoPet::kMoveChance[static_cast<std::size_t>(stage)];
        const double hopTime = TileDecoPet::kMoveTimeSeconds[static_cast<std::size_t>(stage)];
        int32_t hops = 0, rolls = 0, expectedHops = 0;
        for (int32_t check = 0; check < 600; ++check) {
            m_Clock->advance(1000);
            // Empties the record before each check, so that front() is this check's roll and an
            // empty list means that none was made.
            drawn.clear();
            const IsoVec before = *f->posOnTile();
            // Read before the tick, because a hop decided in this check would already make the
            // figure count as moving.
            const bool busy = f->isMoving();
            managers::TimeManager::secondTimer()->dispatchEvent(tick);
            const bool hopped = !f->posOnTile()->equals(before);
            if (busy) {
                EXPECT_TRUE(drawn.empty()) << "stage " << stage << " check " << check;
                EXPECT_FALSE(hopped) << "stage " << stage << " check " << check;
                continue;
            }
            ASSERT_FALSE(drawn.empty()) << "stage " << stage << " check " << check;
            ++rolls;
            // A roll equal to the chance still counts as a hop, so the comparison has to include
            // it.
            const bool due = drawn.front() <= chance;
            expectedHops += due ? 1 : 0;
            EXPECT_EQ(hopped, due) << "stage " << stage << " check " << check << " roll " << drawn.front();
            if (!hopped)
                continue;
            ++hops;
            EXPECT_DOUBLE_EQ(f->moveTimeSeconds(), hopTime) << "stage " << stage;
            EXPECT_GE(f->moveStartTimeMs(), rt::getTimer());
            EXPECT_LT(f->moveStartTimeMs(), rt::getTimer() + 1000);
            EXPECT_TRUE(f->isMoving());
        }
        EXPECT_EQ(hops, expectedHops) << "stage " << stage;
        // Ten minutes of a calm pet: a few hops, about as many as its chance gives.
        EXPECT_GT(hops, 0) << "stage " << stage;
        // The margin is about four standard deviations plus one. With 500 rolls at 6.25 %, 31.25
        // hops are expected and up to about 23.4 more or fewer are accepted.
        EXPECT_NEAR(hops, rolls * chance, 4 * std::sqrt(rolls * chance) + 1) << "stage " << stage;
        show({});
        // The recording source refers to seeded and drawn, which end with this round of the loop,
        // so it is replaced before they do.
        MathUtils::setRandomSource([this]() { return nextRandom(); });
    }
}

TEST_F(TileDecoTest, CachingTheArtBeforeTheImageListIsLoadedIsAnError) {
    // SetUp has reset the UI manager, so no image list exists. The call reports that through the
    // error log and leaves the cache empty; it does not throw.
    TileDecoPet::cacheModels();
    EXPECT_TRUE(TileDecoPet::cachedModels().empty());
    EXPECT_NE(std::find(m_Errors.begin(), m_Errors.end(), "UIManager not inited prior to TileDecoPet.cacheModels()!"),
              m_Errors.end());
}

} // namespace
} // namespace engine

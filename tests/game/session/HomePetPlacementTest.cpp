// A pet placed on the home playfield through the game's services: from loot,
// and by the habitat taps of the economy's tile selection.
#include "engine/creatures/MonsterTag.h"
#include "engine/creatures/Pet.h"
#include "engine/playfield/Playfield.h"
#include "engine/PlayfieldFixture.h"
#include "engine/PlayfieldInteractionFixture.h"
#include "game/session/PlayfieldBindings.h"
#include "managers/buildings/EconomyServices.h"
#include "rt/lang/Object.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

namespace engine {
namespace {

class HomePetPlacementTest : public test::PlayfieldFixture {
protected:
    void SetUp() override { setUpPlayfield({}); }
    // Each call builds a new pet with a blank tag, so two pets in one test are told apart by their
    // pointers alone.
    std::shared_ptr<Pet> lootPet() {
        auto options = rt::Object::create();
        options->set("noAnims", true);
        return std::make_shared<Pet>(std::make_shared<MonsterTag>(), 1, rt::Value(options), 7);
    }
    bool onPlayfield(const std::shared_ptr<Pet>& pet) const {
        // Compares pointers, so another pet with equal data on the playfield is not taken for this
        // one.
        return std::find(m_Playfield->gameplayObjects.begin(), m_Playfield->gameplayObjects.end(), pet) !=
               m_Playfield->gameplayObjects.end();
    }
    game::PlayfieldPlayerServices m_PlayerServices;
};

TEST_F(HomePetPlacementTest, APetIsPlacedOnlyWhileTheHomeWorldIsShown) {
    auto away = lootPet();
    m_Services->home = false;
    EXPECT_FALSE(m_PlayerServices.addPetToHomePlayfield(away, 3, 4));
    EXPECT_FALSE(onPlayfield(away));

    auto home = lootPet();
    // The height is set before placing to show that placement writes only the column and row: (3,
    // 4) arrives from the call while z keeps its 2.
    home->pos.z = 2;
    m_Services->home = true;
    EXPECT_TRUE(m_PlayerServices.addPetToHomePlayfield(home, 3, 4));
    EXPECT_TRUE(onPlayfield(home));
    EXPECT_TRUE(home->pos.equals(IsoVec(3, 4, 2)));
}

TEST_F(HomePetPlacementTest, WithoutAPlayfieldThePetStaysInTheCollection) {
    m_Services->home = true;
    // Both the fixture's own pointer and the class's current playfield are dropped. The home flag
    // stays true, so the refusal can only come from the missing playfield.
    m_Playfield.reset();
    Playfield::reset();
    EXPECT_FALSE(m_PlayerServices.addPetToHomePlayfield(lootPet(), 3, 4));
}

// The economy's selection runs on the current playfield: validate rates its
// tiles, a tap completes or is refused, the cancel button cancels.
class HomeTileSelectTest : public test::PlayfieldInteractionFixture {
protected:
    bool start(bool withCancel = true) {
        // The call goes through the base class reference, the way a caller that knows only
        // EconomyServices reaches the game's implementation.
        managers::EconomyServices& economy = m_Economy;
        return economy.startTileSelect(
            [this](const std::shared_ptr<Tile>& tile) {
                // Records the tile before rating it, so m_Rated also holds the rejected ones. The
                // rating compares with the members at call time, so the tiles must be placed and
                // assigned before start() runs.
                m_Rated.push_back(tile);
                return tile == m_Habitat ? Playfield::kTileSelectValid
                       : tile == m_Full  ? Playfield::kTileSelectInvalidButPossible
                                         : Playfield::kTileSelectInvalid;
            },
            [this](const std::shared_ptr<Tile>& tile) { m_Completed.push_back(tile); },
            withCancel ? std::function<void()>([this] { ++m_Cancelled; }) : nullptr,
            [this](const std::shared_ptr<Tile>& tile) { m_Invalid.push_back(tile); }, Playfield::LAYER_FOREGROUND,
            rt::Value::null());
    }
    game::GameEconomyServices m_Economy;
    std::shared_ptr<Tile> m_Habitat, m_Full, m_Shop;
    std::vector<std::shared_ptr<Tile>> m_Rated, m_Completed, m_Invalid;
    // A count and not a flag, so a cancel callback that ran twice would show.
    int m_Cancelled = 0;
};

TEST_F(HomeTileSelectTest, TheTapsOfTheEconomysSelectionReachItsCallbacks) {
    m_Habitat = place(kHabitat, 1, 1, Playfield::LAYER_FOREGROUND, 40, 40);
    m_Full = place(kHabitat, 4, 1, Playfield::LAYER_FOREGROUND, 40, 40);
    m_Shop = place(kShop, 7, 1, Playfield::LAYER_FOREGROUND, 40, 40);
    ASSERT_TRUE(start());
    EXPECT_TRUE(m_Playfield->isTileSelectInProgress());
    std::vector<std::shared_ptr<Tile>> rated = m_Rated;
    // Both lists are sorted by pointer because the order in which tiles are rated is not part of
    // the test. Equality still demands that each placed tile was rated exactly once.
    std::sort(rated.begin(), rated.end());
    std::vector<std::shared_ptr<Tile>> placed{m_Habitat, m_Full, m_Shop};
    std::sort(placed.begin(), placed.end());
    EXPECT_EQ(rated, placed);
    // The valid and the refused tile carry arrows; the shop is not offered.
    EXPECT_EQ(m_Playfield->tileSelectOptions, (Playfield::TileList{m_Habitat, m_Full}));

    // A tap on a tile rated possible but invalid reports to the invalid callback and leaves the
    // selection running, so the next tap can complete it without a new start.
    m_Playfield->attemptTileSelect(m_Full);
    EXPECT_EQ(m_Invalid, std::vector<std::shared_ptr<Tile>>{m_Full});
    EXPECT_TRUE(m_Completed.empty());
    EXPECT_TRUE(m_Playfield->isTileSelectInProgress());
    m_Playfield->attemptTileSelect(m_Habitat);
    EXPECT_EQ(m_Completed, std::vector<std::shared_ptr<Tile>>{m_Habitat});
    EXPECT_FALSE(m_Playfield->isTileSelectInProgress());
    // Completing ends the selection without running the cancel callback; the two endings exclude
    // each other.
    EXPECT_EQ(m_Cancelled, 0);

    ASSERT_TRUE(start());
    m_Playfield->cancelTileSelect();
    EXPECT_EQ(m_Cancelled, 1);
    EXPECT_FALSE(m_Playfield->isTileSelectInProgress());
    // Without a cancel callback a cancel ends the selection quietly.
    ASSERT_TRUE(start(false));
    m_Playfield->cancelTileSelect();
    // The counters carry over from the earlier selections: the one cancel is the previous one, and
    // the one completed tile is still the habitat's.
    EXPECT_EQ(m_Cancelled, 1);
    EXPECT_EQ(m_Completed.size(), 1u);

    // Without a playfield no selection starts.
    m_Playfield.reset();
    Playfield::reset();
    // The earlier starts filled this list; emptied here, it proves that the refused start never
    // called the validator.
    m_Rated.clear();
    EXPECT_FALSE(start());
    EXPECT_TRUE(m_Rated.empty());
}

} // namespace
} // namespace engine

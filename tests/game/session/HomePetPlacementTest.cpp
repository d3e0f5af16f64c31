// A pet from loot placed on the home playfield through the game's player services.
#include "engine/creatures/MonsterTag.h"
#include "engine/creatures/Pet.h"
#include "engine/playfield/Playfield.h"
#include "engine/PlayfieldFixture.h"
#include "game/session/PlayfieldBindings.h"
#include "rt/lang/Object.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

namespace engine {
namespace {

class HomePetPlacementTest : public test::PlayfieldFixture {
protected:
    void SetUp() override { setUpPlayfield({}); }
    std::shared_ptr<Pet> lootPet() {
        auto options = rt::Object::create();
        options->set("noAnims", true);
        return std::make_shared<Pet>(std::make_shared<MonsterTag>(), 1, rt::Value(options), 7);
    }
    bool onPlayfield(const std::shared_ptr<Pet>& pet) const {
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
    home->pos.z = 2;
    m_Services->home = true;
    EXPECT_TRUE(m_PlayerServices.addPetToHomePlayfield(home, 3, 4));
    EXPECT_TRUE(onPlayfield(home));
    EXPECT_TRUE(home->pos.equals(IsoVec(3, 4, 2)));
}

TEST_F(HomePetPlacementTest, WithoutAPlayfieldThePetStaysInTheCollection) {
    m_Services->home = true;
    m_Playfield.reset();
    Playfield::reset();
    EXPECT_FALSE(m_PlayerServices.addPetToHomePlayfield(lootPet(), 3, 4));
}

} // namespace
} // namespace engine

// A creature as a HUD value: one value per creature while referenced, the
// creature handed back, the readers the art binds, and the pet rows of the
// redraw table listening on the pet's own dispatcher.

#include "game/hud/HudTestSupport.h"

#include "engine/creatures/Monster.h"
#include "engine/creatures/MonsterTag.h"
#include "engine/creatures/Pet.h"
#include "game/hud/MonsterBinding.h"
#include "game/hud/common/HudText.h"
#include "rt/display/Sprite.h"
#include "rt/text/TextField.h"

#include <gtest/gtest.h>

namespace {

using game::hud::HudElement;
using game::hud::HudManager;
using game::hud::HudText;
using game::hud::HudVariableManager;
using game::hud::MonsterBinding;

// Makes creatures without any catalogue: each call builds its own species tag and puts a new Pet
// or Monster around it.
class MonsterBindingTest : public vex::test::HudFixture {
protected:
    static std::shared_ptr<engine::MonsterTag> species(int32_t id, const char* name) {
        auto tag = std::make_shared<engine::MonsterTag>();
        tag->id = id;
        tag->name = name;
        // The same for every species made here; the getElementId case below expects this 2.
        tag->elementId = 2;
        return tag;
    }
    static std::shared_ptr<engine::Pet> makePet(int32_t level = 3) {
        return std::make_shared<engine::Pet>(species(7, "Frostling"), level, rt::Value::null());
    }
    static std::shared_ptr<engine::Monster> makeMonster(int32_t level = 4) {
        return std::make_shared<engine::Monster>(species(8, "Cinderpup"), level, rt::Value::null());
    }
};

TEST_F(MonsterBindingTest, OneValuePerCreatureWhileReferenced) {
    const auto pet = makePet();
    // Same species, name and level as pet, so only identity can tell the two apart.
    const auto other = makePet();
    const rt::Value first = MonsterBinding::of(pet);
    // Two bindings of one creature are equal; of two creatures, not.
    EXPECT_TRUE(first == MonsterBinding::of(pet));
    EXPECT_FALSE(first == MonsterBinding::of(other));
    EXPECT_TRUE(*first.as<MonsterBinding>() == *MonsterBinding::of(pet).as<MonsterBinding>());
    EXPECT_TRUE(MonsterBinding::of(nullptr).isNull());
    // The binding of other was a temporary and died with its statement, so only the one held by
    // first is left.
    EXPECT_EQ(MonsterBinding::liveCount(), 1u);

    // The creature back, as a monster and as a pet.
    EXPECT_EQ(MonsterBinding::monster(first), pet);
    EXPECT_EQ(MonsterBinding::pet(first), pet);
    const auto wild = makeMonster();
    const rt::Value wildValue = MonsterBinding::of(wild);
    EXPECT_EQ(MonsterBinding::monster(wildValue), wild);
    // A plain monster is still a creature, but asking for it as a pet gives null instead of a
    // wrong cast.
    EXPECT_EQ(MonsterBinding::pet(wildValue), nullptr);
    // Any other value stands for no creature.
    for (const rt::Value& value : {rt::Value::null(), rt::Value(3), rt::Value("pet"),
                                   rt::Value(std::make_shared<vex::test::HudTestModel>())}) {
        // A null, a number, a string and an unrelated object go through the same calls as a
        // creature and must come back as null.
        EXPECT_EQ(MonsterBinding::monster(value), nullptr) << value.toString();
        EXPECT_EQ(MonsterBinding::pet(value), nullptr) << value.toString();
    }
}

TEST_F(MonsterBindingTest, ALaterValueOfAReleasedCreatureIsNew) {
    const auto pet = makePet();
    {
        // The block's end destroys the only value, so the count drops to zero even though the pet
        // itself lives on: the table does not keep bindings alive.
        const rt::Value held = MonsterBinding::of(pet);
        EXPECT_EQ(MonsterBinding::liveCount(), 1u);
    }
    // Released: the table keeps nothing of it, and the next value is a fresh one.
    EXPECT_EQ(MonsterBinding::liveCount(), 0u);
    const rt::Value again = MonsterBinding::of(pet);
    EXPECT_EQ(MonsterBinding::pet(again), pet);
    EXPECT_EQ(MonsterBinding::liveCount(), 1u);
}

TEST_F(MonsterBindingTest, TheArtReadsTheDeclaredReaders) {
    const auto pet = makePet(3);
    // Raised above 0 so that pet$echelon giving 2 and wild$echelon giving 0 show that the reader
    // asks the creature.
    pet->setEchelon(2);
    const auto wild = makeMonster(4);
    HudVariableManager::addToHash("pet", MonsterBinding::of(pet));
    HudVariableManager::addToHash("wild", MonsterBinding::of(wild));
    struct Case {
        const char* path;
        rt::Value expected;
    };
    // A path may step through a second object, as pet$tag$name does. getIndex and the production
    // readers still answer for a plain monster, with kNoIndex and 0.
    const Case cases[] = {
        {"pet$petName", rt::Value("Frostling")},
        {"pet$level", rt::Value(3)},
        {"pet$getElementId", rt::Value(2)},
        {"pet$getIndex", rt::Value(engine::Pet::kNoIndex)},
        {"pet$evolution", rt::Value(0)},
        {"pet$echelon", rt::Value(2)},
        {"pet$tag$name", rt::Value("Frostling")},
        {"wild$petName", rt::Value("Cinderpup")},
        {"wild$level", rt::Value(4)},
        {"wild$getIndex", rt::Value(engine::Pet::kNoIndex)},
        {"wild$lunarProductionPerHour", rt::Value(0)},
        {"wild$lunarProductionBoostPerHour", rt::Value(0)},
        {"wild$echelon", rt::Value(0)},
        // Only declared readers: the creature's other members are not reachable.
        {"pet$incLevel", rt::Value::null()},
        {"pet$deleteFromOwner", rt::Value::null()},
    };
    for (const Case& c : cases)
        EXPECT_TRUE(HudVariableManager::getValue(c.path) == c.expected)
            << c.path << " = " << HudVariableManager::getValue(c.path).toString();
    // Looking up pet$incLevel must not have run anything on the pet: its level is still the 3 it
    // was made with.
    EXPECT_EQ(pet->level(), 3) << "reading never levels";
    // Without the rarity catalogue the rarity has no name.
    EXPECT_TRUE(HudVariableManager::getValue("pet$getRarityName") == rt::Value("none"));
}

TEST_F(MonsterBindingTest, PetRowsListenOnThePetsOwnDispatcher) {
    const auto pet = makePet();
    auto sprite = rt::Sprite::create();
    sprite->setName("R");
    auto root = HudElement::create<HudElement>(sprite, nullptr);
    // Bound before initVariables, because the value in scope at that moment decides which
    // dispatcher the text listens on. The text sits below R, so its path pet$echelon resolves
    // through this key.
    HudVariableManager::addToHash("R.pet", MonsterBinding::of(pet));
    auto field = rt::TextField::create();
    field->setName("pet$echelon");
    auto text = HudElement::create<HudText>(field, root.get());
    root->addChildElement(text);
    text->initVariables();
    HudManager::update();
    EXPECT_EQ(text->getText(), "0");
    EXPECT_TRUE(HudVariableManager::hasEventListener(pet->events(), "petEchelonChanged", text.get()));
    EXPECT_EQ(HudVariableManager::watchedObjectCount(), 1u);

    // The change travels as petEchelonChanged from the pet to the text, which update then redraws
    // from 0 to 3.
    pet->setEchelon(3);
    HudManager::update();
    EXPECT_EQ(text->getText(), "3");

    text->cleanup();
    EXPECT_EQ(HudVariableManager::watchedObjectCount(), 0u);
    // With no text left, nothing may stay registered on the pet, which can live longer than the
    // HUD element.
    EXPECT_FALSE(pet->events().hasEventListener("petEchelonChanged"));
    root->cleanup();
}

TEST_F(MonsterBindingTest, OtherCreaturesAndOtherValuesAreNotWatched) {
    const auto wild = makeMonster();
    auto sprite = rt::Sprite::create();
    sprite->setName("R");
    auto root = HudElement::create<HudElement>(sprite, nullptr);
    // The first value is a creature that is no pet, the second an object that is no creature;
    // neither gives the text anything to listen on.
    for (const rt::Value& value :
         {MonsterBinding::of(wild), rt::Value(std::make_shared<vex::test::HudTestModel>())}) {
        // Replaces the value of the round before, while the texts stay under root until its
        // cleanup.
        HudVariableManager::addToHash("R.pet", value);
        auto field = rt::TextField::create();
        field->setName("pet$echelon");
        auto text = HudElement::create<HudText>(field, root.get());
        root->addChildElement(text);
        text->initVariables();
        EXPECT_EQ(HudVariableManager::watchedObjectCount(), 0u) << value.toString();
    }
    root->cleanup();
}

TEST_F(MonsterBindingTest, ASpeciesNamesItsInterfacePictureOrNone) {
    // No skin stages in the catalogue: no picture, and the redraw goes on.
    HudVariableManager::addToHash("monsterTag", rt::Value(species(9, "Bare")));
    EXPECT_TRUE(HudVariableManager::getValue("monsterTag$getHudFilename") == rt::Value(""));
}

} // namespace

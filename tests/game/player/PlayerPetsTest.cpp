/*
 * Follows pets through their life with a player: creation, loading, lookup, party use, deletion
 * and sale. Tests add pets with addPet and then compare several views of the same change: the live
 * list pets(), the records in m_PlayerSaveData, the party slots, the events heard by
 * listenPlayerPets and the service calls logged in m_Services->m_Calls. The main player and any
 * other player are treated differently, so many tests set up both. An index of -1 stands for a pet
 * without an index, or for a counter that has handed none out.
 */
#include "game/player/PlayerPetsFixture.h"

#include "engine/events/CustomEvent.h"
#include "engine/iso/IsoVec.h"
#include "engine/records/DDLArray.h"
#include "engine/records/DDLRegistry.h"
#include "game/player/PlayerPetsImageCache.h"
#include "game/session/PlayfieldBindings.h"
#include "generated/io2/PetSaveData.h"
#include "generated/io2/PlayerSaveData.h"
#include "managers/assets/vo/PreloadedPetImagesVO.h"

#include <algorithm>
#include <limits>

namespace {

using game::Player;
using PetPtr = Player::PetPtr;

class PlayerPetsTest : public vex::test::PlayerPetsFixture {
protected:
    // Passes null or empty for the optional arguments. An unknown monsterId yields null, so a test
    // that dereferences the result needs an id from the catalogue.
    static PetPtr addPet(Player& player, int32_t monsterId, int32_t level) {
        return player.newPetById(monsterId, level, rt::Value::null(), "", rt::Value::null());
    }

    // The ids of the CustomEvents of a type heard on the player.
    static std::shared_ptr<std::vector<int32_t>> listenPlayerPets(Player& player, std::string_view type) {
        // The list is shared with the listener, which holds its own reference, so an event that
        // comes after the test dropped its copy still has somewhere to write. The cast is to a
        // reference and throws if the event is not a CustomEvent.
        auto ids = std::make_shared<std::vector<int32_t>>();
        player.addEventListener(type, [ids](gpu2d::events::Event& event) {
            ids->push_back(dynamic_cast<game::CustomEvent&>(event).id);
        });
        return ids;
    }

    // Compares whole lines, call name and arguments together, so a name alone does not match a
    // call that was logged with arguments.
    bool called(std::string_view line) const {
        const auto& calls = m_Services->m_Calls;
        return std::find(calls.begin(), calls.end(), line) != calls.end();
    }
};

TEST_F(PlayerPetsTest, IndicesStartAtZeroAndAreNeverReused) {
    auto main = makePetsMainPlayer();
    EXPECT_EQ(addPet(*main, kRareId, 1)->getIndex(), 0);
    auto second = addPet(*main, kRareId, 1);
    EXPECT_EQ(second->getIndex(), 1);
    // Index 1 is freed here, yet the next pet gets 2: the counter does not go back, so an old
    // reference to index 1 cannot come to mean another pet.
    ASSERT_TRUE(main->deletePet(second));
    EXPECT_EQ(addPet(*main, kRareId, 1)->getIndex(), 2);
    // The update can only raise the counter: 1 is below the current 2 and is ignored, 5 is taken.
    main->updateMaxPetIndex(1);
    EXPECT_EQ(main->getMaxPetIndex(), 2);
    main->updateMaxPetIndex(5);
    EXPECT_EQ(main->getMaxPetIndex(), 5);

    // Without a save record nothing is handed out or stored.
    Player unloaded;
    EXPECT_EQ(unloaded.newPetIndex(), -1);
    unloaded.updateMaxPetIndex(3);
    EXPECT_EQ(unloaded.getMaxPetIndex(), -1);
}

TEST_F(PlayerPetsTest, NewPetTakesOnlyTheLevelAndTheDefinition) {
    auto main = makePetsMainPlayer();
    auto options = rt::Object::create();
    options->set("noAnims", true);
    // Evolved twice to stage 2, so that a copied stage would be noticed in the new pet.
    engine::Monster monster(managers::MonsterManager::getTagByID(kRareId), 12, rt::Value(options));
    monster.doEvolution();
    monster.doEvolution();
    ASSERT_EQ(monster.getEvolutionStage(), 2);

    auto pet = main->newPet(monster, "Rex", rt::Value::null());
    ASSERT_TRUE(pet);
    // Level 12 is kept although the first stage of this beast has a limit of 10: the new pet
    // starts at stage 0 without having its level cut.
    EXPECT_EQ(pet->level(), 12);
    EXPECT_EQ(pet->getEvolutionStage(), 0);
    EXPECT_EQ(pet->tag()->id, kRareId);
    ASSERT_EQ(main->pets().size(), 1u);
    EXPECT_EQ(main->pets()[0], pet);
    const auto& saved = main->m_PlayerSaveData->m_Pets;
    ASSERT_EQ(saved->length(), 1);
    // List and pet must give the same record, so that what the pet later writes ends up in the
    // player's save.
    EXPECT_EQ(saved->recordAt<io2::PetSaveData>(0), pet->getSaveData());
    EXPECT_EQ(pet->getSaveData()->getTagId(), kRareId);
    EXPECT_EQ(pet->getSaveData()->getEvolutionStage(), 0);
}

TEST_F(PlayerPetsTest, AnotherPlayersNewPetIsAnnouncedToTheMainPlayerAndKeepsNoIndex) {
    auto main = makePetsMainPlayer();
    auto other = makeOtherPlayer(7);
    auto heardByMain = listenPlayerPets(*main, Player::EVENT_NEW_PET);
    auto heardByOther = listenPlayerPets(*other, Player::EVENT_NEW_PET);
    // Empties the queue of changes made while setting up the players, so the check at the end sees
    // just what the new pet caused.
    engine::DDLRegistry::collectDirtyEnvelopes();

    auto pet = addPet(*other, kUncommonId, 3);
    ASSERT_TRUE(pet);
    EXPECT_EQ(pet->getIndex(), -1);
    EXPECT_EQ(pet->getOwnerId(), 7);
    // The event carries the definition's id, not the pet's index, and it is heard on the main
    // player although the pet belongs to player 7.
    EXPECT_EQ(*heardByMain, std::vector<int32_t>{kUncommonId});
    EXPECT_TRUE(heardByOther->empty());
    // The main player's counter is not used up by another player's pet.
    EXPECT_EQ(main->getMaxPetIndex(), -1);
    // Another player's records never queue saves.
    EXPECT_TRUE(engine::DDLRegistry::dirtyObjects().empty());
}

TEST_F(PlayerPetsTest, UnknownDefinitionMakesNothing) {
    auto main = makePetsMainPlayer();
    // A position is passed on purpose: had a pet been made, it would have been placed and the call
    // logged, while the log must stay empty.
    const engine::IsoVec position(3, 4, 0);
    EXPECT_EQ(addPet(*main, 9999, 5), nullptr);
    main->addPetFromLoot(9999, 5, &position);
    EXPECT_EQ(main->debugNewPetById(9999, 5, rt::Value::null(), "", rt::Value::null()), nullptr);
    EXPECT_TRUE(main->pets().empty());
    // A failed creation does not use up an index either.
    EXPECT_EQ(main->getMaxPetIndex(), -1);
    EXPECT_TRUE(m_Services->m_Calls.empty());
}

TEST_F(PlayerPetsTest, LootPetIsPlacedOnlyWhenAPositionIsGiven) {
    auto main = makePetsMainPlayer();
    const engine::IsoVec position(3.5, 4, 9);
    main->addPetFromLoot(kRareId, 5, &position);
    main->addPetFromLoot(kRareId, 5, nullptr);
    EXPECT_EQ(main->pets().size(), 2u);
    // One call for two pets: the one without a position joins the collection but is not placed.
    // The logged line shows 3 where the service received 3.5, which is why the exact value is
    // checked separately.
    EXPECT_EQ(m_Services->m_Calls, std::vector<std::string>{"addPetToHomePlayfield 3 4"});
    EXPECT_EQ(m_Services->m_PlayfieldX, 3.5);
}

TEST_F(PlayerPetsTest, DebugPetGoesIntoTheFifthSlotOfTheDefaultParty) {
    auto main = makePetsMainPlayer();
    // Takes index 0, so the debug pet gets index 1 and the slot checks cannot pass on a plain
    // zero.
    addPet(*main, kRareId, 1);
    auto pet = main->debugNewPetById(kRareId, 5, rt::Value::null(), "", rt::Value::null());
    ASSERT_TRUE(pet);
    EXPECT_TRUE(called("findHomesForWaywardPets"));
    EXPECT_EQ(main->m_PartyPetIds[0][4], pet->getIndex());
    EXPECT_EQ(main->m_PlayerSaveData->m_Party->getAt(4).toInt32(), pet->getIndex());
}

// What a pet asks of the main player as its owner: the evolution's
// tutorial step, and the HUD's error dialog for a refused name.
TEST_F(PlayerPetsTest, AnEvolutionMarksItsTutorialStepAndARefusedNameShowsTheError) {
    auto main = makePetsMainPlayer();
    auto pet = addPet(*main, kRareId, 1);
    // Drops the calls made while the pet was created, leaving those of the evolution.
    m_Services->m_Calls.clear();
    main->onPetEvolved(pet->getIndex());
    EXPECT_TRUE(called("setTutorialDialogViewed 462"));
    // Checked before the name is refused, which ties the dialog to the second step and not to the
    // evolution.
    EXPECT_FALSE(called("errorDialog " + managers::LocalizationManager::msg("name_edit_error")));
    // A null result counts as a refusal.
    pet->onSetPetNameComplete(nullptr);
    EXPECT_TRUE(called("errorDialog " + managers::LocalizationManager::msg("name_edit_error")));
}

TEST_F(PlayerPetsTest, DeletingEmptiesTheFirstSlotPerPartyAndDestroysTheRecord) {
    auto main = makePetsMainPlayer();
    auto pet = addPet(*main, kRareId, 1);
    auto kept = addPet(*main, kRareId, 1);
    main->setPartySlot(1, pet->getIndex(), Player::kPartyIdDefault);
    main->setPartySlot(3, pet->getIndex(), Player::kPartyIdChallenge);
    // The same pet twice in one party: only the first slot is emptied.
    main->m_PartyPetIds[1][0] = pet->getIndex();
    main->m_PartyPetIds[1][2] = pet->getIndex();
    auto removed = listenPlayerPets(*main, Player::EVENT_REMOVE_PET);
    // Kept from before the deletion, since the pet lets go of its record and getSaveData returns
    // null afterwards.
    const auto record = pet->getSaveData();

    ASSERT_TRUE(main->deletePet(pet));
    // The parties are rows 0 (default), 1 (alliance challenge) and 2 (challenge). Each one is
    // searched, and for the default party the saved copy and its length must follow.
    EXPECT_EQ(main->m_PartyPetIds[0][1], -1);
    EXPECT_EQ(main->m_PlayerSaveData->m_Party->getAt(1).toInt32(), -1);
    EXPECT_EQ(main->m_PlayerSaveData->getPartyLength(), 0);
    EXPECT_EQ(main->m_PartyPetIds[2][3], -1);
    EXPECT_EQ(main->m_PartyPetIds[1][0], -1);
    EXPECT_EQ(main->m_PartyPetIds[1][2], pet->getIndex());
    EXPECT_EQ(main->pets(), std::vector<PetPtr>{kept});
    EXPECT_EQ(main->m_PlayerSaveData->m_Pets->length(), 1);
    EXPECT_TRUE(record->getIsDeleted());
    EXPECT_EQ(pet->getSaveData(), nullptr);
    EXPECT_TRUE(called("cancelAppointmentsUsingPet 0"));
    // The removal event carries -1, so a listener cannot tell from its id which pet has gone.
    EXPECT_EQ(*removed, std::vector<int32_t>{-1});

    // Gone: a second delete changes nothing.
    EXPECT_FALSE(main->deletePet(pet));
    EXPECT_EQ(removed->size(), 1u);
}

TEST_F(PlayerPetsTest, DeletingWhileAnotherPlayersLevelIsShownLeavesJobsAlone) {
    auto main = makePetsMainPlayer();
    auto pet = addPet(*main, kRareId, 1);
    // With another player's level on show the deletion still succeeds, but no appointments are
    // cancelled.
    m_Services->m_CurLevelOwnerIsPlayer = false;
    ASSERT_TRUE(main->deletePet(pet));
    EXPECT_TRUE(m_Services->m_Calls.empty());
}

TEST_F(PlayerPetsTest, AnotherPlayersPetIsNotDeleted) {
    auto main = makePetsMainPlayer();
    auto other = makeOtherPlayer(7);
    auto pet = addPet(*other, kRareId, 1);
    auto removed = listenPlayerPets(*main, Player::EVENT_REMOVE_PET);
    // The pet is not in the main player's list, so the call returns false before record, list or
    // listeners are touched.
    EXPECT_FALSE(main->deletePet(pet));
    EXPECT_EQ(other->pets(), std::vector<PetPtr>{pet});
    EXPECT_TRUE(pet->getSaveData());
    EXPECT_TRUE(removed->empty());
}

// The art cache exists only after the first preload; deleting a pet before
// that must work (it used to reach a cache that was not there).
TEST_F(PlayerPetsTest, DeletingBeforeTheArtIsPreloadedAndAfter) {
    auto main = makePetsMainPlayer();
    auto early = addPet(*main, kRareId, 1);
    // The point of the first half: the fixture has reset the cache, so this deletion runs without
    // one.
    ASSERT_EQ(Player::s_CachedPetImages, nullptr);
    EXPECT_TRUE(main->deletePet(early));

    auto first = addPet(*main, kRareId, 1);
    auto second = addPet(*main, kStarterId, 1);
    Player::preloadPetImages();
    ASSERT_TRUE(Player::s_CachedPetImages);
    // Two entries, for the pets alive at the preload; the one deleted earlier has none.
    EXPECT_EQ(Player::s_CachedPetImages->m_Images.size(), 2u);
    const auto images = Player::s_CachedPetImages->find(first);
    ASSERT_TRUE(images);
    // Taken out before the deletion, because the cache entry can no longer be found afterwards.
    const auto portrait = images->m_PetHudImagePortrait;
    // The fake network does not answer, so the clips stay pending until something releases them.
    // That makes the change after the deletion attributable to it.
    EXPECT_TRUE(managers::MovieClipAssetManager::isPending(portrait));
    EXPECT_TRUE(managers::MovieClipAssetManager::isPending(images->m_PetHudImageFullBody));

    // Deleting releases the pet's clips.
    EXPECT_TRUE(main->deletePet(first));
    EXPECT_FALSE(Player::s_CachedPetImages->find(first));
    EXPECT_FALSE(managers::MovieClipAssetManager::isPending(portrait));
    // The other pet's entry must survive.
    EXPECT_TRUE(Player::s_CachedPetImages->find(second));
}

TEST_F(PlayerPetsTest, SellingPaysTheRarityPriceWhateverTheLevelAndOneRune) {
    auto main = makePetsMainPlayer();
    auto young = addPet(*main, kRareId, 1);
    auto old = addPet(*main, kRareId, 40);
    const double before = main->m_PlayerSaveData->getCurrency();
    ASSERT_TRUE(main->sellPet(young));
    // Rare has rarity id 3, so each sale pays 50 x 3 = 150, for level 1 as for level 40, and both
    // together 300.
    EXPECT_EQ(main->m_PlayerSaveData->getCurrency(), before + 150);
    ASSERT_TRUE(main->sellPet(old));
    EXPECT_EQ(main->m_PlayerSaveData->getCurrency(), before + 300);
    EXPECT_TRUE(main->pets().empty());
    // The same line twice, once per sale: the rune does not depend on the level either.
    EXPECT_EQ(
        std::count(m_Services->m_Calls.begin(), m_Services->m_Calls.end(), "giveEvoRune 1 3 1 sell pet"), 2);
}

// A pet that is not the main player's used to be paid for and kept by its
// owner: now nothing is paid and nothing changes.
TEST_F(PlayerPetsTest, SellingAPetThatIsNotTheMainPlayersPaysNothing) {
    auto main = makePetsMainPlayer();
    auto other = makeOtherPlayer(7);
    auto pet = addPet(*other, kRareId, 1);
    const double before = main->m_PlayerSaveData->getCurrency();
    // Two ways to fail: the seller is not the main player, or the main player does not own the
    // pet. Each leaves one line in the log, hence the two at the end.
    EXPECT_FALSE(other->sellPet(pet));
    EXPECT_FALSE(main->sellPet(pet));
    EXPECT_EQ(main->m_PlayerSaveData->getCurrency(), before);
    EXPECT_EQ(other->pets(), std::vector<PetPtr>{pet});
    EXPECT_TRUE(m_Services->m_Calls.empty());
    EXPECT_EQ(logLinesWith("nothing sold").size(), 2u);
}

TEST_F(PlayerPetsTest, Lookups) {
    auto main = makePetsMainPlayer();
    auto low = addPet(*main, kRareId, 5);
    auto high = addPet(*main, kRareId, 10);
    addPet(*main, kUncommonId, 20);
    // Indices follow the order of adding, so index 1 is the second pet.
    EXPECT_EQ(main->getPetByPetIndex(1), high);
    EXPECT_EQ(main->getPetByPetIndex(-1), nullptr);
    EXPECT_EQ(main->getPetByPetIndex(99), nullptr);
    EXPECT_EQ(main->getPetCount(kRareId), 2);
    // The second argument narrows the count by level: the level 10 pet counts, the level 5 one
    // does not.
    EXPECT_EQ(main->getPetCount(kRareId, 10), 1);
    EXPECT_EQ(main->getPetCount(kStarterId), 0);
    EXPECT_TRUE(main->isPlayerPet(low.get()));
    // Same definition and level but a separate object: ownership goes by the pet itself, not by
    // equal values.
    engine::Pet copy(low->tag(), low->level(), rt::Value::null());
    EXPECT_FALSE(main->isPlayerPet(&copy));
}

// The index lookups keep positions aside (a flat table for small indices, a
// map for the rest); whatever happened to the list, they answer as a walk of it.
TEST_F(PlayerPetsTest, LookupsByIndexFollowLoadsAddsAndRemovals) {
    auto main = makePetsMainPlayer();
    io2::PlayerSaveData& record = *main->m_PlayerSaveData;
    record.setFirstTimePlayer(false);
    // Small indices, and some far past any table bound for five pets.
    for (int32_t index : {3, 0, 5000000, 17, 2000000000}) {
        // Handing over record.m_Pets is what attaches the new record to the player's saved list;
        // the load below then finds five.
        auto saved = io2::PetSaveData::create(std::nullopt, record.m_Pets);
        saved->setTagId(kRareId);
        saved->setIndex(index);
    }
    main->loadPlayerHandler();
    ASSERT_EQ(main->pets().size(), 5u);

    // Indices that no loaded pet has, several right beside a real one, such as 16 and 18 around
    // 17, plus -1 and the largest value.
    std::vector<int32_t> asked = {
        -1, 1, 2, 4, 16, 18, 4999999, 1999999999, std::numeric_limits<int32_t>::max()};
    const auto expectWalk = [&](const char* step) {
        SCOPED_TRACE(step);
        // The list of questions grows with each step, so indices of pets removed later are asked
        // again and must then give null.
        for (const auto& pet : main->pets())
            asked.push_back(pet->getIndex());
        for (const int32_t index : asked) {
            const auto& pets = main->pets();
            const auto found = std::find_if(pets.begin(), pets.end(),
                                            [index](const PetPtr& pet) { return pet->getIndex() == index; });
            // The plain search through the list is the reference; both lookups have to agree with
            // it, for missing pets too.
            const PetPtr walked = found == pets.end() ? nullptr : *found;
            EXPECT_EQ(main->getPetByPetIndex(index), walked) << index;
            EXPECT_EQ(main->peekPetByPetIndex(index), walked.get()) << index;
        }
    };
    expectWalk("loaded");
    addPet(*main, kRareId, 1);
    addPet(*main, kRareId, 1);
    expectWalk("two added");
    // Removals shift every later pet down: the front, a far index, the last.
    ASSERT_TRUE(main->deletePet(PetPtr(main->pets().front())));
    expectWalk("the first removed");
    ASSERT_TRUE(main->deletePet(main->getPetByPetIndex(5000000)));
    // Copied for the same reason as the first one.
    ASSERT_TRUE(main->deletePet(PetPtr(main->pets().back())));
    expectWalk("a far one and the last removed");
    addPet(*main, kRareId, 1);
    expectWalk("one more added");
}

// The economy's view of the main player is made once per player, not once per
// question (a collection asks it per habitat).
TEST_F(PlayerPetsTest, TheEconomysMainPlayerIsOneWrapperPerPlayer) {
    game::GameEconomyServices economy;
    auto first = makePetsMainPlayer();
    // Held until the end of the test, so a later wrapper cannot be given the same address and pass
    // for this one.
    const auto wrapper = economy.mainPlayer();
    ASSERT_TRUE(wrapper);
    EXPECT_EQ(economy.mainPlayer(), wrapper);
    // Compares addresses: the wrapper exposes the player's own list, not a copy, so later
    // additions show through it.
    EXPECT_EQ(&wrapper->pets(), &first->pets());
    // Another player in the main player's place (one main player per test).
    auto second = makeOtherPlayer(77);
    game::Player::setPlayer(second);
    const auto next = economy.mainPlayer();
    ASSERT_TRUE(next);
    EXPECT_NE(next, wrapper);
    EXPECT_EQ(&next->pets(), &second->pets());
    // Without a main player there is no wrapper, even though one was handed out before.
    game::Player::setPlayer(nullptr);
    EXPECT_EQ(economy.mainPlayer(), nullptr);
    // Puts the original player back, which also shows that the view follows a return to an earlier
    // player.
    game::Player::setPlayer(first);
    EXPECT_EQ(&economy.mainPlayer()->pets(), &first->pets());
}

TEST_F(PlayerPetsTest, HighestLevelPetPrefersTheEarlierOnATie) {
    auto main = makePetsMainPlayer();
    // An empty collection gives null with either flag.
    EXPECT_EQ(main->getHighestLevelPet(false), nullptr);
    EXPECT_EQ(main->getHighestLevelPet(true), nullptr);
    addPet(*main, kRareId, 5);
    auto first = addPet(*main, kRareId, 9);
    auto second = addPet(*main, kUncommonId, 9);
    auto inParty = addPet(*main, kRareId, 7);
    main->setPartySlot(0, inParty->getIndex(), Player::kPartyIdDefault);
    main->setPartySlot(1, second->getIndex(), Player::kPartyIdDefault);
    // Levels are 5, 9, 9 and 7 in order of adding; of the two nines the earlier wins.
    EXPECT_EQ(main->getHighestLevelPet(false), first);
    // With true the search is limited to the party, levels 7 and 9, so the other level 9 pet does
    // not count.
    EXPECT_EQ(main->getHighestLevelPet(true), second);
}

TEST_F(PlayerPetsTest, StarterPetFallsBackToTheFirstPetExceptForItsType) {
    auto main = makePetsMainPlayer();
    // Without pets the pet is null and the texts are empty strings, so callers get no failure for
    // a new player.
    EXPECT_EQ(main->getStarterPet(false), nullptr);
    EXPECT_EQ(main->starterPetName(), "");
    EXPECT_EQ(main->starterPetStrongAgainstType(), "");

    auto first = addPet(*main, kRareId, 5);
    addPet(*main, kUncommonId, 5);
    // The flag demands the real starter and turns off the fallback to the first pet.
    EXPECT_EQ(main->getStarterPet(true), nullptr);
    EXPECT_EQ(main->getStarterPet(false), first);
    EXPECT_EQ(main->starterPetName(), first->petName());
    // The expected text has the form of a message key ending in the element of the first pet,
    // which is aquatic.
    EXPECT_EQ(main->starterPetStrongAgainstType(), "monster_type_strengths_aquatic");
    // Without a starter the type is drawn from the six starter elements.
    engine::MathUtils::setRandomSource([] { return 0.99; });
    EXPECT_EQ(main->starterPetType(), "lightning");
    engine::MathUtils::setRandomSource([] { return 0.0; });
    EXPECT_EQ(main->starterPetType(), "flame");

    // Added last and still found: the starter is recognised by its definition, not by its place in
    // the list, and it now takes precedence over the fallback for type and name.
    auto starter = addPet(*main, kStarterId, 1);
    EXPECT_EQ(main->getStarterPet(true), starter);
    EXPECT_EQ(main->starterPetType(), "flame");
    EXPECT_EQ(main->starterPetName(), starter->petName());
}

} // namespace

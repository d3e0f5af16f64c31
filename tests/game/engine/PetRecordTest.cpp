// A pet of a player built from its save record: what it reads, the pet
// index the local player hands out, and the saved building states and
// talisman written back.

#include "game/managers/CreatureCatalogueFixture.h"

#include "engine/DDLArray.h"
#include "engine/DDLRegistry.h"
#include "engine/Pet.h"
#include "engine/vo/MonsterEvoVO.h"
#include "game/Globals.h"
#include "game/Macro.h"
#include "game/MacroValVO.h"
#include "game/tracked/TalismanDataVO.h"
#include "generated/io2/Io2Global.h"
#include "generated/io2/PetSaveData.h"
#include "generated/io2/PlayerSaveData.h"
#include "generated/io2/TalismanSaveData.h"
#include "managers/CreaturePlayer.h"
#include "managers/TalismanPlayer.h"
#include "rt/lang/Error.h"

#include <gtest/gtest.h>

#include <memory>
#include <utility>
#include <vector>

namespace {

// Owner id of the pets under test. SetUp() puts it in Globals::playerID, so a pet built with 77
// and one built with kLocalPlayerOwner both belong to the local player.
constexpr int32_t kPetRecordLocalPlayer = 77;

// The local player's pet numbering, recorded.
class PetRecordPlayer final : public managers::CreaturePlayer {
public:
    const std::vector<PetPtr>& pets() const override { return m_Pets; }
    int32_t getNumPetsInParty(int32_t) const override { return 0; }
    PetPtr getPartyPetByPartyIndex(int32_t, int32_t) const override { return nullptr; }
    // Goes through updateMaxPetIndex(), so an index handed out here also shows up in m_Raised.
    // From the starting 10 the first call records 11 and returns it.
    int32_t newPetIndex() override {
        updateMaxPetIndex(m_MaxPetIndex + 1);
        return m_MaxPetIndex;
    }
    // Records each call, even one that raises nothing, while the maximum never falls: after 25, a
    // call with 11 is listed but leaves 25.
    void updateMaxPetIndex(int32_t index) override {
        m_Raised.push_back(index);
        m_MaxPetIndex = std::max(m_MaxPetIndex, index);
    }

    std::vector<PetPtr> m_Pets;
    int32_t m_MaxPetIndex = 10;
    std::vector<int32_t> m_Raised;
};

// Keeps the talismans it is asked to delete, so a test can check that removeTalisman() passed on
// the very object that was equipped.
class PetRecordTalismans final : public managers::TalismanPlayer {
public:
    void deleteTalismanDataByData(const std::shared_ptr<game::tracked::TalismanDataVO>& talisman) override {
        m_Deleted.push_back(talisman);
    }
    std::vector<std::shared_ptr<game::tracked::TalismanDataVO>> m_Deleted;
};

// Loads a small catalogue with one creature, id 11, and puts the two recording players above in
// place of the installed managers. Pets built in a test reach them through the managers' install
// points, not through a parameter.
class PetRecordTest : public vex::test::CreatureCatalogueTest {
protected:
    void SetUp() override {
        CreatureCatalogueTest::SetUp();
        engine::DDLRegistry::reset();
        io2::Io2Global::init();
        game::Globals::playerID = kPetRecordLocalPlayer;
        // install() returns the manager that was there before; TearDown() puts it back so that
        // later tests don't meet these fakes.
        m_PreviousPlayer = managers::CreaturePlayer::install(m_Player);
        m_PreviousTalismans = managers::TalismanPlayer::install(m_Talismans);
        auto threeStages = makeCreature(11, 3, 1, {10, 20, 100});
        threeStages->m_Skins->push(1011);
        // Second in the skin list, so skin id 1012 is expected to read back as skin index 1.
        threeStages->m_Skins->push(1012);
        // The pet value's tuning: no scaling, so the value floors at 1.
        auto macros = rt::Array::create();
        int32_t macroId = 1;
        for (const auto& [name, value] :
             {std::pair{"petValueMultiplier", 0.0}, std::pair{"petValueBase", 100.0}}) {
            auto macro = std::make_shared<game::MacroValVO>();
            macro->id = macroId++;
            macro->name = name;
            // A macro's value is nested: an array whose first element is a vector of doubles, here
            // holding a single number.
            macro->valArr = rt::Value(rt::Array::create({rt::Value(rt::Vector<double>::create({value}))}));
            macros->push(rt::Value(macro));
        }
        auto table = rt::Object::create();
        table->set(game::Macro::kDataKey, rt::Value(macros));
        loadCreatures({threeStages}, table);
        // Follows loadCreatures(), because the macros travel in the same table as the creature.
        game::Macro::init();
        // The parent of the records the tests make: pets are created under its m_Pets and
        // talismans under its m_Talismans.
        m_Root = io2::PlayerSaveData::create("77", nullptr);
    }
    void TearDown() override {
        managers::TalismanPlayer::install(m_PreviousTalismans);
        managers::CreaturePlayer::install(m_PreviousPlayer);
        game::Globals::playerID = -1;
        engine::DDLRegistry::reset();
        CreatureCatalogueTest::TearDown();
    }

    // Makes a level 14 record under m_Root. An index of -1 stands for a pet not numbered yet, and
    // a tagId other than 11 names a creature the catalogue doesn't hold.
    std::shared_ptr<io2::PetSaveData> savedPet(int32_t index, int32_t tagId = 11) {
        auto record = io2::PetSaveData::create(std::nullopt, m_Root->m_Pets);
        record->setTagId(tagId);
        record->setLevel(14);
        record->setIndex(index);
        return record;
    }

    std::shared_ptr<PetRecordPlayer> m_Player = std::make_shared<PetRecordPlayer>();
    std::shared_ptr<PetRecordTalismans> m_Talismans = std::make_shared<PetRecordTalismans>();
    std::shared_ptr<managers::CreaturePlayer> m_PreviousPlayer;
    std::shared_ptr<managers::TalismanPlayer> m_PreviousTalismans;
    std::shared_ptr<io2::PlayerSaveData> m_Root;
};

TEST_F(PetRecordTest, ReadsItsRecord) {
    auto record = savedPet(3);
    record->setEvolutionStage(1);
    record->m_EvolutionSkillOptions->setAt(0, rt::Value("b"));
    record->setSkinId(1012);
    record->setTrainingXp(40);
    record->setInCryo(true);
    record->setName("Fluff");

    // The fields are set before the pet is built, so the checks below cover what the constructor
    // and the getters take from the record.
    const engine::Pet pet(record, kPetRecordLocalPlayer, rt::Value::null());
    EXPECT_EQ(pet.tag()->id, 11);
    EXPECT_EQ(pet.level(), 14);
    EXPECT_EQ(pet.getEvolutionStage(), 1);
    EXPECT_EQ(pet.evolutionSkillOptions().front(), "b");
    EXPECT_EQ(pet.skinIndex(), 1);
    EXPECT_EQ(pet.trainingXp(), 40);
    EXPECT_TRUE(pet.inCryo());
    EXPECT_FALSE(pet.inBreeding());
    EXPECT_EQ(pet.petName(), "Fluff");
    // The pet holds this same record, not a copy, which is why the later setName() on the record
    // changes what petName() returns.
    EXPECT_EQ(pet.getSaveData(), record);
    // Unnamed, it goes by its stage's name.
    record->setName("?");
    // A saved name of "?" counts as no name. The record's evolution stage is 1, so the name comes
    // from entry 1 of the creature's m_Evos.
    EXPECT_EQ(pet.petName(), pet.tag()->m_Evos->items()[1].as<engine::vo::MonsterEvoVO>()->m_Name);
    EXPECT_FALSE(pet.petName().empty());
}

// Owner -1 is the local player. Its new pets take the next index; a loaded
// pet keeps its own and raises the player's highest to it. Another player's
// pet changes nothing.
TEST_F(PetRecordTest, TheLocalPlayerNumbersItsPets) {
    const engine::Pet fresh(savedPet(-1), engine::Pet::kLocalPlayerOwner, rt::Value::null());
    EXPECT_EQ(fresh.getOwnerId(), kPetRecordLocalPlayer);
    EXPECT_EQ(fresh.getIndex(), 11);
    // The new index has to reach the record too; otherwise the pet would be saved still carrying
    // -1.
    EXPECT_EQ(fresh.getSaveData()->getIndex(), 11);

    const engine::Pet loaded(savedPet(25), kPetRecordLocalPlayer, rt::Value::null());
    EXPECT_EQ(loaded.getIndex(), 25);
    // The previous pet left the maximum at 11, so loading index 25 lifts it to 25 and the next new
    // pet would get 26.
    EXPECT_EQ(m_Player->m_MaxPetIndex, 25);

    // Drops the calls made by the two local pets, so the empty list checked below speaks for the
    // visitor alone.
    m_Player->m_Raised.clear();
    const engine::Pet visitor(savedPet(-1), 5, rt::Value::null());
    EXPECT_EQ(visitor.getOwnerId(), 5);
    EXPECT_EQ(visitor.getIndex(), -1);
    EXPECT_EQ(visitor.getSaveData()->getIndex(), -1);
    EXPECT_TRUE(m_Player->m_Raised.empty());
}

TEST_F(PetRecordTest, ValueAndSellPrice) {
    // savedPet() sets level 14, so the levels add 14 x 25 = 350 and the whole comes to 1 + 350 +
    // 100 = 451. The multiplier of 0 from SetUp() is what brings the first term down to its floor
    // of 1.
    const engine::Pet pet(savedPet(3), kPetRecordLocalPlayer, rt::Value::null());
    // max(0, 1) + 14 levels x 25 + the base 100.
    EXPECT_EQ(pet.calcPetValue(), 451);
    // The rare price of the fixture's rarities.
    EXPECT_EQ(pet.calcSellValue(), 150);
}

// Creature 999 is not in the loaded catalogue. The constructor throws, so no pet exists without
// its tag.
TEST_F(PetRecordTest, ARecordOfAnUnknownDefinitionMakesNoPet) {
    EXPECT_THROW(engine::Pet(savedPet(2, 999), kPetRecordLocalPlayer, rt::Value::null()), rt::TypeError);
}

// The setters are called on the pet and the results read from the record, which shows that the
// state lands in the save data.
TEST_F(PetRecordTest, SavedStatesAndTheTalismanWriteThrough) {
    auto record = savedPet(4);
    engine::Pet pet(record, kPetRecordLocalPlayer, rt::Value::null());
    pet.setInBreeding(true);
    pet.setInFusion(true);
    pet.setInIncubation(true);
    pet.setInCryo(true);
    pet.setInFusionAsFeeder(true);
    EXPECT_TRUE(record->getInBreeding() && record->getInFusion() && record->getInIncubation() &&
                record->getInCryo());
    // Writing the value is not enough: the setter must also mark the field as modified in the
    // record.
    EXPECT_TRUE(record->isFieldModified(io2::PetSaveData::kModifiedBitInBreeding));
    pet.setInCryo(false);
    EXPECT_FALSE(record->getInCryo());

    auto talismanRecord = io2::TalismanSaveData::create(std::nullopt, m_Root->m_Talismans);
    talismanRecord->setIndex(6);
    auto talisman = std::make_shared<game::tracked::TalismanDataVO>(talismanRecord);
    pet.equipTalisman(talisman);
    // The record refers to the talisman by its index, 6, and not by the object. With none equipped
    // it holds -1.
    EXPECT_EQ(record->getEquipedTalisman(), 6);
    // Removing clears three places: the pet's pointer, the index in the record, and the talisman
    // itself, which is handed to the TalismanPlayer for deletion.
    pet.removeTalisman();
    EXPECT_EQ(pet.getEquipedTalisman(), nullptr);
    EXPECT_EQ(record->getEquipedTalisman(), -1);
    ASSERT_EQ(m_Talismans->m_Deleted.size(), 1u);
    EXPECT_EQ(m_Talismans->m_Deleted[0], talisman);

    pet.cleanup();
    EXPECT_EQ(pet.getSaveData(), nullptr);
    // After cleanup() the pet has no record, so a setter must do nothing instead of failing. The
    // record itself lives on in the test and keeps the true written earlier.
    EXPECT_NO_THROW(pet.setInBreeding(false));
    EXPECT_TRUE(record->getInBreeding());
}

} // namespace

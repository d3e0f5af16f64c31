// A pet of a player built from its save record: what it reads, the pet
// index the local player hands out, and what it writes back and announces:
// experience and levels, training, evolution, skill options, echelon,
// crystals, fusion, talisman, building states, guards, value and name; what
// it sends to the server and the name error its owner shows.

#include "managers/CreatureCatalogueFixture.h"

#include "engine/app/Globals.h"
#include "engine/app/LocalizationManager.h"
#include "engine/creatures/CreaturePlayer.h"
#include "engine/creatures/Pet.h"
#include "engine/creatures/PetServerServices.h"
#include "engine/creatures/TalismanPlayer.h"
#include "engine/creatures/vo/MonsterEvoVO.h"
#include "engine/defs/Macro.h"
#include "engine/defs/MacroValVO.h"
#include "engine/playfield/PlayfieldServices.h"
#include "engine/records/CrystalDataVO.h"
#include "engine/records/DDLArray.h"
#include "engine/records/DDLRegistry.h"
#include "engine/records/TalismanDataVO.h"
#include "generated/io2/Io2Global.h"
#include "generated/io2/MonsterStatsSaveData.h"
#include "generated/io2/PetSaveData.h"
#include "generated/io2/PlayerSaveData.h"
#include "generated/io2/TalismanSaveData.h"
#include "gpu2d/events/Event.h"
#include "gpu2d/events/EventDispatcher.h"
#include "rt/app/Log.h"
#include "rt/lang/Array.h"
#include "rt/lang/Error.h"
#include "rt/lang/Object.h"
#include "support/FakeCreaturePlayer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

// Both this id and Pet::kLocalPlayerOwner count as the local player once SetUp has put 77 into
// Globals::playerID. Any other owner, such as the 5 in the numbering test, makes a pet of somebody
// else.
constexpr int32_t kPetRecordLocalPlayer = 77;

// The local player as a pet's owner: its pet numbering, talismans,
// currency and evolution items, and what pets ask of it, recorded.
class PetRecordPlayer final : public managers::CreaturePlayer {
public:
    // The type and the pet's index are joined into one line, so one vector comparison checks
    // content, number and order of the events together.
    void dispatchPetEvent(std::string_view type, int32_t petIndex) override {
        m_Events.push_back(std::string(type) + " " + std::to_string(petIndex));
    }
    // The argument is the rarity's place in the order, not its id: a pet of rarity id 3 is
    // recorded here as 2.
    void addToTotalPetsReachedMaxLevel(int32_t rarityOrder) override { m_ReachedMaxLevel.push_back(rarityOrder); }
    // Matches on the talisman's own index, not on its position in the list, and gives null when no
    // talisman carries it.
    std::shared_ptr<game::tracked::TalismanDataVO> getTalismanByIndex(int32_t index) const override {
        for (const auto& talisman : m_TalismanList)
            if (talisman->getIndex() == index)
                return talisman;
        return nullptr;
    }
    int32_t currency() const override { return m_Currency; }
    // Asking for an item the map lacks inserts it with a count of 0. Tests that compare the whole
    // map would see such an entry.
    int32_t getEvoItemCount(int32_t itemId) override { return m_EvoItems[itemId]; }
    // Used-up items stay in the map with a count of 0, which is why the evolution test expects {7,
    // 0} and {9, 0} instead of missing entries.
    void decEvoItemCount(int32_t itemId, int32_t amount) override { m_EvoItems[itemId] -= amount; }
    // Payment succeeds whatever the balance, which may go below zero. A test that cares about
    // affordability has to set m_Currency itself.
    bool payPetCost(int32_t amount, std::string_view reason) override {
        m_Currency -= amount;
        m_Paid.push_back(std::string(reason) + " " + std::to_string(amount));
        return true;
    }
    void onPetEvolved(int32_t petIndex) override { m_Evolved.push_back(petIndex); }
    // A fatal error gets a suffix, so a test that expects the bare text also proves that the
    // dialog was not fatal.
    void errorDialog(std::string_view text, bool fatal) override {
        m_Errors.push_back(std::string(text) + (fatal ? " fatal" : ""));
    }

    std::vector<std::string> m_Events;
    std::vector<int32_t> m_ReachedMaxLevel;
    std::vector<std::shared_ptr<game::tracked::TalismanDataVO>> m_TalismanList;
    int32_t m_Currency = 0;
    std::map<int32_t, int32_t> m_EvoItems;
    std::vector<std::string> m_Paid;
    std::vector<int32_t> m_Evolved;
    std::vector<std::string> m_Errors;

    const std::vector<PetPtr>& pets() const override { return m_Pets; }
    int32_t getNumPetsInParty(int32_t) const override { return 0; }
    PetPtr getPartyPetByPartyIndex(int32_t, int32_t) const override { return nullptr; }
    // Goes through updateMaxPetIndex, so handing out a number is recorded in m_Raised as well:
    // from 10 it asks for 11, stores it and returns it.
    int32_t newPetIndex() override {
        updateMaxPetIndex(m_MaxPetIndex + 1);
        return m_MaxPetIndex;
    }
    // Every call is recorded, even one with a lower index that leaves the maximum as it was. An
    // empty m_Raised therefore means that no pet touched the numbering at all.
    void updateMaxPetIndex(int32_t index) override {
        m_Raised.push_back(index);
        m_MaxPetIndex = std::max(m_MaxPetIndex, index);
    }

    std::vector<PetPtr> m_Pets;
    // The first new pet gets 11. Starting above zero keeps a number that was handed out apart from
    // a default.
    int32_t m_MaxPetIndex = 10;
    std::vector<int32_t> m_Raised;
};

class PetRecordTalismans final : public managers::TalismanPlayer {
public:
    // Keeps the pointer itself, so a test can check that the very talisman it equipped was given
    // up, not an equal one.
    void deleteTalismanDataByData(const std::shared_ptr<game::tracked::TalismanDataVO>& talisman) override {
        m_Deleted.push_back(talisman);
    }
    std::vector<std::shared_ptr<game::tracked::TalismanDataVO>> m_Deleted;
};

// What pets send to the server, recorded; replies are the test's to give.
class PetRecordServer final : public engine::PetServerServices {
public:
    void statsEvent(std::string_view name, const rt::ObjectPtr& params) override {
        m_Events.emplace_back(std::string(name), params);
    }
    // The line is the service name followed by each parameter after a space, as in
    // "getFilteredName Nova". The reply at a position in m_Replies belongs to the line at the same
    // position in m_Queued, and nothing runs until the test calls it.
    void queueTransaction(std::string_view serviceName, Reply onReply,
                          const std::vector<rt::Value>& params) override {
        std::string line(serviceName);
        for (const rt::Value& param : params)
            line += " " + param.toString();
        m_Queued.push_back(line);
        m_Replies.push_back(std::move(onReply));
    }
    // Counts only. A flush does not answer the queued calls, so a rename stays pending after it.
    void flushTransactions() override { ++m_Flushes; }

    std::vector<std::pair<std::string, rt::ObjectPtr>> m_Events;
    std::vector<std::string> m_Queued;
    std::vector<Reply> m_Replies;
    int32_t m_Flushes = 0;
};

// The session's current level, as the playfield services answer it.
class PetRecordPlayfield final : public engine::PlayfieldServices {
public:
    // This 9 has to come back as "planet_ID" in the xp event.
    int32_t getCurLevel() override { return 9; }
};

// The reply entry of "getFilteredName": [info, {"success", "name"}].
rt::ArrayPtr petRecordNameReply(bool success, const std::string& name) {
    auto result = rt::Object::create();
    result->set("success", rt::Value(success));
    result->set("name", rt::Value(name));
    auto reply = rt::Array::create();
    // The info entry is null, but it must be there to put the result object at index 1.
    reply->push(rt::Value::null());
    reply->push(rt::Value(result));
    return reply;
}

class PetRecordTest : public vex::test::CreatureCatalogueTest {
protected:
    // Both install calls return the player that was there before, and TearDown hands it back. The
    // registry reset and Io2Global::init come before the first save record is created, which is
    // m_Root at the end.
    void SetUp() override {
        CreatureCatalogueTest::SetUp();
        engine::DDLRegistry::reset();
        io2::Io2Global::init();
        game::Globals::playerID = kPetRecordLocalPlayer;
        m_PreviousPlayer = managers::CreaturePlayer::install(m_Player);
        m_PreviousTalismans = managers::TalismanPlayer::install(m_Talismans);
        // The second argument is the rarity id and the list holds the top level of each stage.
        // Stage 0 ends at level 10, where the evolution test stops its pet.
        auto threeStages = makeCreature(11, 3, 1, {10, 20, 100});
        threeStages->m_Skins->push(1011);
        threeStages->m_Skins->push(1012);
        // Leaving stage 0 takes items 7, 7 and 9.
        threeStages->m_Evos->items()[0].as<engine::vo::MonsterEvoVO>()->m_RequiredLootIds =
            rt::Vector<int32_t>::create({7, 7, 9});
        // No attack, defense or speed: with its health cancelled, a pet of nothing.
        auto nothing = makeCreature(18, 1, 2);
        // The first coefficient is attack and the last is health, so this species has health only.
        // The value test then takes that health away through the fusion record.
        nothing->statCoeffs->items() = {0, 0, 0, 100};
        std::vector<std::shared_ptr<engine::MonsterTag>> species = {threeStages, nothing};
        // Attack only, at rarity ids 1, 5 and 6.
        for (int32_t rarity : {1, 5, 6}) {
            // The tag ids become 21, 25 and 26, and the value test finds these species again as 20
            // plus the rarity id.
            auto attacker = makeCreature(20 + rarity, rarity, 3);
            attacker->statCoeffs->items() = {100, 0, 0, 100};
            species.push_back(attacker);
        }
        auto table = rt::Object::create();
        // Several expected numbers below come from these rows: the 100 added to a pet's value, the
        // cap of 10 crystals at echelon 0, the factor 1.5 and the extra 20 for production at the
        // top level, and the 8 health from a fusion. A multiplier of 1 leaves the pet value
        // unscaled.
        addMacros(table, {{"petValueMultiplier", {{1}}},
                          {"petValueBase", {{100}}},
                          {"crystalEnhancementMaxPerEchelon", {{10}, {20}}},
                          {"beastMaxLevelBonus", {{1.5, 0, 20}}},
                          {"fusionStatBonus", {{0.1, 0.125}, {0.1, 0.125}, {0.1, 0.125}}},
                          {"fusionHealthBonus", {{4, 8}, {4, 8}, {4, 8}}},
                          {"fusionCostMinutesByRarity", {{1}, {1}, {1}}}});
        loadCreatures(species, table);
        startMacros();
        // Parent of the pet and talisman records that the tests create in its m_Pets and
        // m_Talismans.
        m_Root = io2::PlayerSaveData::create("77", nullptr);
    }
    // Undoes SetUp from the inside out: the players first, then the id and the registry, and the
    // base fixture last. The installed players are global, so leaving them would carry this test's
    // recorders into the next one.
    void TearDown() override {
        managers::TalismanPlayer::install(m_PreviousTalismans);
        managers::CreaturePlayer::install(m_PreviousPlayer);
        game::Globals::playerID = -1;
        engine::DDLRegistry::reset();
        CreatureCatalogueTest::TearDown();
    }

    // Each call makes a separate record under m_Root. Level 14 lies above the top of stage 0, so
    // tests about stages or levels set their own. An index of -1 stands for a pet that has no
    // number yet.
    std::shared_ptr<io2::PetSaveData> savedPet(int32_t index, int32_t tagId = 11) {
        auto record = io2::PetSaveData::create(std::nullopt, m_Root->m_Pets);
        record->setTagId(tagId);
        record->setLevel(14);
        record->setIndex(index);
        return record;
    }

    // The test framework builds a new fixture object for each test, so the recorders start empty
    // and the highest index starts at 10 again.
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
    // 1012 is the second skin added to the species in SetUp, so the pet must report skin index 1.
    record->setSkinId(1012);
    record->setTrainingXp(40);
    record->setInCryo(true);
    record->setName("Fluff");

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
    // The pet holds on to the record it was given instead of a copy. Many checks below rely on
    // this when they change the pet and then read the record.
    EXPECT_EQ(pet.getSaveData(), record);
    // Unnamed, it goes by its stage's name.
    for (const char* unnamed : {"?", ""}) {
        // The name is changed on the record after the pet was built, and the const pet follows. It
        // reads the name from the record at each call and does not keep it from construction.
        record->setName(unnamed);
        EXPECT_EQ(pet.petName(), pet.tag()->m_Evos->items()[1].as<engine::vo::MonsterEvoVO>()->m_Name);
        EXPECT_FALSE(pet.petName().empty());
    }
}

// Owner -1 is the local player. Its new pets take the next index; a loaded
// pet keeps its own and raises the player's highest to it. Another player's
// pet changes nothing.
TEST_F(PetRecordTest, TheLocalPlayerNumbersItsPets) {
    // The record comes with -1, so the pet asks the player for a number, gets 10 + 1 = 11 and
    // writes it into the record too.
    const engine::Pet fresh(savedPet(-1), engine::Pet::kLocalPlayerOwner, rt::Value::null());
    EXPECT_EQ(fresh.getOwnerId(), kPetRecordLocalPlayer);
    EXPECT_EQ(fresh.getIndex(), 11);
    EXPECT_EQ(fresh.getSaveData()->getIndex(), 11);

    // 25 is above the current highest of 11, so the maximum follows. Without that, a later new pet
    // could get a number that a loaded one already uses.
    const engine::Pet loaded(savedPet(25), kPetRecordLocalPlayer, rt::Value::null());
    EXPECT_EQ(loaded.getIndex(), 25);
    EXPECT_EQ(m_Player->m_MaxPetIndex, 25);

    // The two pets above have left entries here. Clearing them makes the last check speak of the
    // visitor alone.
    m_Player->m_Raised.clear();
    const engine::Pet visitor(savedPet(-1), 5, rt::Value::null());
    EXPECT_EQ(visitor.getOwnerId(), 5);
    EXPECT_EQ(visitor.getIndex(), -1);
    EXPECT_EQ(visitor.getSaveData()->getIndex(), -1);
    EXPECT_TRUE(m_Player->m_Raised.empty());
}

TEST_F(PetRecordTest, ValueProductionAndSellPrice) {
    // Four stats of 0 (health cancelled by the fusion record) at level 1:
    // the value floors at 1, plus 25 a level and the base.
    auto record = savedPet(3, 18);
    record->setLevel(1);
    // Minus 60 brings the only stat this species has down to 0 at level 1, so the floor of 1 in
    // the value is what gets tested.
    record->m_StatIncFromFusion->setMaxHealth(-60);
    const engine::Pet nothing(record, kPetRecordLocalPlayer, rt::Value::null());
    EXPECT_EQ(nothing.maxHealth(), 0);
    EXPECT_EQ(nothing.calcPetValue(), 1 + 25 + 100);
    // The sale price is not the pet value: 50 here against a value of 126.
    EXPECT_EQ(nothing.calcSellValue(), 50);

    // Attack 52 alone at level 1: 52 x 0.25 x the rarity's multiplier.
    struct Rarity {
        int32_t rarityId;
        double multiplier;
    };
    // Ids 5 and 6 share the multiplier 25, so a table that stops growing at the fifth rarity is
    // expected.
    for (const Rarity& test : {Rarity{1, 1.1}, Rarity{5, 25}, Rarity{6, 25}}) {
        auto attacker = savedPet(4, 20 + test.rarityId);
        attacker->setLevel(1);
        const engine::Pet pet(attacker, kPetRecordLocalPlayer, rt::Value::null());
        EXPECT_EQ(pet.attack(), 52);
        // The health (by rarity) counts too.
        const double sum = 52 + pet.maxHealth();
        // The fraction is cut off once, after everything has been added. With a health of 60, for
        // example, rarity 1 gives 112 x 0.25 x 1.1 = 30.8, and with 125 added that is 155.8, so
        // 155.
        EXPECT_EQ(pet.calcPetValue(), static_cast<int32_t>(std::max(sum * 0.25 * test.multiplier, 1.0) + 25 + 100))
            << test.rarityId;
    }

    // At 24 the species' production; at 25 with the top-level bonus.
    auto producer = savedPet(5);
    // One level below the top, so that the single setLevel below crosses the border where the
    // bonus starts.
    producer->setLevel(24);
    engine::Pet pet(producer, kPetRecordLocalPlayer, rt::Value::null());
    const int32_t base = pet.tag()->calcLunarProductionPerHourForLevel(24);
    EXPECT_EQ(pet.lunarProductionPerHour(), base);
    pet.setLevel(25);
    const int32_t top = pet.tag()->calcLunarProductionPerHourForLevel(25);
    // The extra 20 is added after the factor, and the sum is cut to a whole number. A base of 101
    // would give 20 + 151.5 = 171.
    EXPECT_EQ(pet.lunarProductionPerHour(), static_cast<int32_t>(20 + top * 1.5));
    // Integer division, so the minutes round down: 200 an hour would be 3 a minute.
    EXPECT_EQ(pet.lunarProductionPerMinute(), pet.lunarProductionPerHour() / 60);
    EXPECT_EQ(pet.calcSellValue(), 150);

    // The boost: nothing outside a quantum building, the building's perk inside one.
    EXPECT_EQ(pet.lunarProductionBoostPerHour(), 0);
    // Answers 0.25 for whichever pet asks, in place of a real building. The optional return type
    // leaves room for a pet that has no multiplier.
    struct PassiveSlot : engine::PetQuantumServices {
        std::optional<double> passiveBoostMultiplier(const engine::Pet&) override { return 0.25; }
    };
    engine::PetQuantumServices::install(std::make_shared<PassiveSlot>());
    EXPECT_EQ(pet.lunarProductionBoostPerHour(), static_cast<int32_t>(pet.lunarProductionPerHour() * 0.25));
    // The service is global. Taking it out again keeps it from later tests and shows that the
    // boost is worked out at each call, not stored in the pet.
    engine::PetQuantumServices::install(nullptr);
    EXPECT_EQ(pet.lunarProductionBoostPerHour(), 0);
}

TEST_F(PetRecordTest, TrainingRaisesALevelAndAnnouncesIt) {
    auto record = savedPet(3);
    record->setLevel(3);
    engine::Pet pet(record, kPetRecordLocalPlayer, rt::Value::null());
    std::vector<std::string> petEvents;
    // One shared list for the three events keeps the order in which they arrive, which three
    // counters would lose.
    for (std::string_view type : {engine::Pet::PET_XP_CHANGED, engine::Pet::PET_LEVEL_CHANGED,
                                  engine::Pet::PET_ATTACK_CHANGED})
        pet.events().addEventListener(type, [&petEvents](gpu2d::events::Event& event) {
            petEvents.push_back(event.type());
        });
    // The can... methods return a status code, and 0 means that nothing stands in the way.
    EXPECT_EQ(pet.canTrain(), 0);
    // One training gives just the points that level 3 needs, so the pet moves to 4 with none left
    // over.
    pet.train();
    EXPECT_EQ(pet.level(), 4);
    EXPECT_EQ(pet.trainingXp(), 0);
    EXPECT_EQ(record->getLevel(), 4);
    EXPECT_EQ(record->getTrainingXp(), 0);
    // The 3 in both lines is the pet's index from savedPet(3), not the level it had before.
    EXPECT_EQ(m_Player->m_Events, (std::vector<std::string>{"EVENT_PET_LEVEL_UP 3", "kEventPetXpUp 3"}));
    // Attack is announced before the level and the points come last, so a listener to the level
    // event can already have seen the changed stat.
    EXPECT_EQ(petEvents, (std::vector<std::string>{"petAttackChanged", "petLevelChanged", "petXpChanged"}));

    // Two levels at once, the rest kept.
    pet.setLevel(3);
    // Two levels cost 8 points together, so 9 points carry the pet from level 3 to 5 and leave 1.
    pet.setXP(9, "test");
    EXPECT_EQ(pet.level(), 5);
    EXPECT_EQ(pet.trainingXp(), 1);
    EXPECT_EQ(pet.xpForNextLevel(), 24 - 1);
    EXPECT_EQ(pet.xpPercentage(), (1.0 - 20) / 4);
}

TEST_F(PetRecordTest, TheStageTopWaitsForTheEvolution) {
    auto record = savedPet(6);
    record->setLevel(10);
    engine::Pet pet(record, kPetRecordLocalPlayer, rt::Value::null());
    // More money than the evolution costs, so that only the points and the items can hold it back.
    m_Player->m_Currency = 1000000;
    // The items are complete from the start, yet canEvolve is false until the training below has
    // filled the level's points. Being at the stage's last level is not enough.
    m_Player->m_EvoItems = {{7, 2}, {9, 1}};
    EXPECT_EQ(pet.canTrain(), 0);
    EXPECT_FALSE(pet.mustEvolve());
    EXPECT_FALSE(pet.canEvolve());
    // At the top of a stage the points are stored and the level stays. These 4 points are spent
    // later, when the evolution opens level 11.
    pet.train();
    EXPECT_EQ(pet.level(), 10);
    EXPECT_EQ(pet.trainingXp(), 4);
    EXPECT_EQ(pet.canTrain(), engine::Pet::kPetStatusMustEvolve);
    EXPECT_TRUE(pet.mustEvolve());
    EXPECT_TRUE(pet.canEvolveWithoutRunes());
    // Two of item 7 and one of item 9.
    m_Player->m_EvoItems = {{7, 1}, {9, 5}};
    // Five of item 9 do not make up for the missing second item 7. A required id that is listed
    // twice has to be owned twice.
    EXPECT_FALSE(pet.canEvolve());
    // Item 8 is not among the requirements. It is there to show that the evolution leaves other
    // items alone.
    m_Player->m_EvoItems = {{7, 2}, {9, 1}, {8, 4}};
    ASSERT_TRUE(pet.canEvolve());
    // Read before doEvolution, because the pet is in another stage afterwards and the cost could
    // no longer be compared with what was paid.
    const int32_t cost = pet.calcEvolutionCost();
    pet.doEvolution();
    EXPECT_EQ(m_Player->m_EvoItems, (std::map<int32_t, int32_t>{{7, 0}, {8, 4}, {9, 0}}));
    EXPECT_EQ(m_Player->m_Paid, (std::vector<std::string>{"pet training " + std::to_string(cost)}));
    EXPECT_EQ(m_Player->m_Evolved, (std::vector<int32_t>{6}));
    EXPECT_EQ(pet.getEvolutionStage(), 1);
    EXPECT_EQ(record->getEvolutionStage(), 1);
    // The stored points become the new stage's first level.
    EXPECT_EQ(pet.level(), 11);
    EXPECT_EQ(pet.trainingXp(), 0);
    EXPECT_EQ(pet.canTrain(), 0);
}

TEST_F(PetRecordTest, TheTopLevelIsCountedOnce) {
    auto record = savedPet(7);
    record->setLevel(24);
    // The last stage runs to 100, so what stops this pet at 25 is the general top level and not
    // the end of its stage.
    record->setEvolutionStage(2);
    engine::Pet pet(record, kPetRecordLocalPlayer, rt::Value::null());
    pet.setTrainingXp(7);
    EXPECT_EQ(pet.level(), 25);
    // Points beyond the last level are not saved: the record goes to 0, while the pet itself
    // reports 4 at the top level.
    EXPECT_EQ(record->getTrainingXp(), 0);
    EXPECT_EQ(pet.trainingXp(), 4);
    EXPECT_EQ(pet.xpForNextLevel(), 100);
    EXPECT_EQ(pet.canTrain(), engine::Pet::kPetStatusMaxLevel);
    // The fixture's rarity id 3 stands third in the order.
    EXPECT_EQ(m_Player->m_ReachedMaxLevel, (std::vector<int32_t>{2}));
    // Drops the events from reaching level 25, so that an empty list afterwards shows that
    // incLevel stayed silent.
    m_Player->m_Events.clear();
    // At the top this changes nothing: no level, no event and no second entry in the count of pets
    // that reached it.
    pet.incLevel();
    EXPECT_EQ(pet.level(), 25);
    EXPECT_EQ(m_Player->m_ReachedMaxLevel.size(), 1u);
    EXPECT_TRUE(m_Player->m_Events.empty());
}

TEST_F(PetRecordTest, GrowthIsWrittenToTheRecord) {
    auto record = savedPet(8);
    engine::Pet pet(record, kPetRecordLocalPlayer, rt::Value::null());
    int32_t skillEvents = 0;
    pet.events().addEventListener(engine::Pet::PET_SKILLS_CHANGED,
                                  [&skillEvents](gpu2d::events::Event&) { ++skillEvents; });
    pet.setEvolutionSkillOption(0, "a");
    EXPECT_EQ(record->m_EvolutionSkillOptions->getAt(0).toString(), "a");
    EXPECT_EQ(skillEvents, 1);
    // Choosing the option that is already set must not announce a change, so the counter stays at
    // 1.
    pet.setEvolutionSkillOption(0, "a");
    EXPECT_EQ(skillEvents, 1);

    // Crystals raise attack and defense; the campaign boost goes the same way.
    game::tracked::CrystalDataVO crystal;
    crystal.m_Attack = 6;
    crystal.m_Defense = 4;
    pet.fuseCrystal(crystal);
    pet.addCampaignStatBoost(3);
    // The boost of 3 is shared out, not given to both stats: 6 + 1 = 7 for attack and 4 + 2 = 6
    // for defense.
    EXPECT_EQ(record->m_StatIncFromCrystals->getAttack(), 7);
    EXPECT_EQ(record->m_StatIncFromCrystals->getDefense(), 6);
    // One crystal and one campaign boost were applied, but the enhancement count goes up by one
    // only.
    EXPECT_EQ(record->getCrystalEnhancement(), 1);
    pet.setSkinId(1012);
    EXPECT_EQ(record->getSkinId(), 1012);
    EXPECT_EQ(pet.skinIndex(), 1);

    // A fusion raises the base's echelon and increments and consumes the feeder.
    auto feederRecord = savedPet(9);
    // 25 is the top level, while the base stays at 14.
    feederRecord->setLevel(25);
    engine::Pet feeder(feederRecord, kPetRecordLocalPlayer, rt::Value::null());
    ASSERT_TRUE(feeder.canFuseAsFeederTo(&pet));
    // A base that is breeding is refused. The state is cleared again before the fusion, which
    // needs a pet that is free.
    pet.setInBreeding(true);
    EXPECT_FALSE(pet.canFuseAsBase());
    pet.setInBreeding(false);
    // The base comes first and the feeder second. The base's record takes the results checked
    // below.
    engine::Monster::fuse(pet, feeder);
    EXPECT_EQ(record->getEchelon(), 1);
    // The crystal count starts again with the new echelon, and the increments the crystals gave
    // stay in their own part of the record.
    EXPECT_EQ(record->getCrystalEnhancement(), 0);
    EXPECT_EQ(record->m_StatIncFromFusion->getMaxHealth(), 8);
    EXPECT_GT(record->m_StatIncFromFusion->getAttack(), 0);

    // Rebuilt from its record, the pet reads all of it back.
    const engine::Pet again(record, kPetRecordLocalPlayer, rt::Value::null());
    // Compared with the living pet instead of fixed numbers: a stat that a change kept only in
    // memory and did not save would differ here.
    EXPECT_EQ(again.attack(), pet.attack());
    EXPECT_EQ(again.defense(), pet.defense());
    EXPECT_EQ(again.maxHealth(), pet.maxHealth());
    EXPECT_EQ(again.getEchelon(), 1);
    EXPECT_EQ(again.getEvolutionSkillOption(0), "a");
}

TEST_F(PetRecordTest, GuardsAnswerTheFirstReason) {
    auto record = savedPet(10);
    engine::Pet pet(record, kPetRecordLocalPlayer, rt::Value::null());
    // The fixture's rarities allow no breeding.
    EXPECT_EQ(pet.canBreed(), engine::Pet::kPetStatusCantBreed);
    // Cryo and breeding are both set, so each guard has to choose, and the checks below pin down
    // which reason it gives first.
    pet.setInCryo(true);
    pet.setInBreeding(true);
    EXPECT_EQ(pet.canBreed(), engine::Pet::kPetStatusInCryo);
    EXPECT_EQ(pet.canHarvest(), engine::Pet::kPetStatusInCryo);
    // Cryo holds here too, but selling names the breeding. The later 0 from canSell, with cryo
    // still on, shows that cryo does not stop a sale.
    EXPECT_EQ(pet.canSell(), engine::Pet::kPetStatusInBreeding);
    // 10 is the cap for echelon 0 in the macros. Breeding is still reported first, and the full
    // crystal count shows only once breeding has ended.
    pet.incCrystalEnhancement(10);
    EXPECT_EQ(pet.canFuseCrystal(), engine::Pet::kPetStatusInBreeding);
    pet.setInBreeding(false);
    EXPECT_EQ(pet.canFuseCrystal(), engine::Pet::kPetStatusMaxCrystals);
    EXPECT_EQ(pet.canSell(), 0);
    EXPECT_EQ(pet.canTrain(), engine::Pet::kPetStatusInCryo);
    pet.setInIncubation(true);
    EXPECT_EQ(pet.canCrystallize(), engine::Pet::kPetStatusInIncubation);
    // Neither cryo nor incubation, which both still hold, keeps a pet from being moved.
    EXPECT_EQ(pet.canMove(), 0);

    // Setting a state to what it holds writes nothing.
    auto quiet = savedPet(11);
    quiet->clearModifiedBits();
    engine::Pet still(quiet, kPetRecordLocalPlayer, rt::Value::null());
    // Cleared again after the pet was built, so that a bit set during construction cannot be taken
    // for a write by setInCryo.
    quiet->clearModifiedBits();
    still.setInCryo(false);
    EXPECT_FALSE(quiet->isFieldModified(io2::PetSaveData::kModifiedBitInCryo));
}

TEST_F(PetRecordTest, ARecordOfAnUnknownDefinitionMakesNoPet) {
    // Id 999 is in no loaded species. The record itself can be created, and it is the pet's
    // constructor that throws.
    EXPECT_THROW(engine::Pet(savedPet(2, 999), kPetRecordLocalPlayer, rt::Value::null()), rt::TypeError);
}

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
    // The modified bit matters as well as the value, since it is how the record knows that the
    // field was changed.
    EXPECT_TRUE(record->isFieldModified(io2::PetSaveData::kModifiedBitInBreeding));
    pet.setInCryo(false);
    EXPECT_FALSE(record->getInCryo());

    auto talismanRecord = io2::TalismanSaveData::create(std::nullopt, m_Root->m_Talismans);
    talismanRecord->setIndex(6);
    auto talisman = std::make_shared<game::tracked::TalismanDataVO>(talismanRecord);
    // The pet's record holds only the index 6. getTalismanByIndex can turn that back into this
    // object only if it is in the player's list.
    m_Player->m_TalismanList.push_back(talisman);
    pet.equipTalisman(talisman);
    EXPECT_EQ(pet.getEquipedTalisman(), talisman);
    EXPECT_FALSE(pet.canEquipTalisman());
    EXPECT_EQ(record->getEquipedTalisman(), 6);
    // Removing does not return the talisman to the player: the record goes to -1, the mark for
    // none, and the talisman is handed to TalismanPlayer for deletion.
    pet.removeTalisman();
    EXPECT_EQ(pet.getEquipedTalisman(), nullptr);
    EXPECT_EQ(record->getEquipedTalisman(), -1);
    ASSERT_EQ(m_Talismans->m_Deleted.size(), 1u);
    EXPECT_EQ(m_Talismans->m_Deleted[0], talisman);

    // After this the pet has no record. Setters may still be called, but they no longer reach the
    // old record, which keeps its true.
    pet.cleanup();
    EXPECT_EQ(pet.getSaveData(), nullptr);
    EXPECT_NO_THROW(pet.setInBreeding(false));
    EXPECT_TRUE(record->getInBreeding());
}

TEST_F(PetRecordTest, ServerCallsGoThroughTheInstalledServicesAndTheOwnerShowsTheNameError) {
    auto server = std::make_shared<PetRecordServer>();
    auto previousServer = engine::PetServerServices::install(server);
    auto previousPlayfield = engine::PlayfieldServices::install(std::make_shared<PetRecordPlayfield>());
    auto record = savedPet(3);
    record->setLevel(3);
    record->setName("Old");
    engine::Pet pet(record, kPetRecordLocalPlayer, rt::Value::null());

    // The xp event carries the source, the species, the level, the change,
    // the balance before and the session's current level.
    pet.setXP(2, "test");
    ASSERT_EQ(server->m_Events.size(), 1u);
    EXPECT_EQ(server->m_Events[0].first, "xp_monster_gain");
    // A reference into the recorder's vector. Another statsEvent could move its elements, so it is
    // used only before the next recorded event.
    const rt::ObjectPtr& params = server->m_Events[0].second;
    ASSERT_TRUE(params);
    EXPECT_EQ(params->get("xp_source").toString(), "test");
    EXPECT_EQ(params->get("monster_ID").toNumber(), 11);
    EXPECT_EQ(params->get("monster_level").toNumber(), 3);
    EXPECT_EQ(params->get("xp_monster_gain_amount").toNumber(), 2);
    EXPECT_EQ(params->get("xp_monster_sbal").toNumber(), 0);
    EXPECT_EQ(params->get("planet_ID").toNumber(), 9);
    EXPECT_EQ(params->get("feature_id").toNumber(), -1);

    // A new name is queued and sent at once; a refusal keeps the name and
    // the owner shows the error, an acceptance stores the filtered name.
    std::vector<std::string> petEvents;
    // Two attempts, one refused and one accepted, make two of these events. A listener must read
    // the name again and not take the event as proof of a new one.
    pet.events().addEventListener(engine::Pet::PET_NAME_CHANGED, [&petEvents](gpu2d::events::Event& event) {
        petEvents.push_back(event.type());
    });
    pet.setPetName("Nova");
    EXPECT_EQ(server->m_Queued, std::vector<std::string>{"getFilteredName Nova"});
    EXPECT_EQ(server->m_Flushes, 1);
    // Stops the test here if no reply was stored, because the next step indexes the list.
    ASSERT_EQ(server->m_Replies.size(), 1u);
    server->m_Replies[0](petRecordNameReply(false, "Nova"));
    EXPECT_EQ(record->getName(), "Old");
    EXPECT_EQ(m_Player->m_Errors,
              std::vector<std::string>{managers::LocalizationManager::msg("name_edit_error")});
    // The typed spaces do not reach the record, which ends up with exactly the name given in the
    // reply.
    pet.setPetName("  Nova ");
    ASSERT_EQ(server->m_Replies.size(), 2u);
    server->m_Replies[1](petRecordNameReply(true, "Nova"));
    EXPECT_EQ(record->getName(), "Nova");
    EXPECT_EQ(m_Player->m_Errors.size(), 1u);
    EXPECT_EQ(petEvents, (std::vector<std::string>{"petNameChanged", "petNameChanged"}));

    engine::PlayfieldServices::install(std::move(previousPlayfield));
    engine::PetServerServices::install(std::move(previousServer));
}

// Unbound, nothing is sent and each call is logged; an owner that shows no
// dialogs logs the error, and so does a pet without any player.
TEST_F(PetRecordTest, WithoutServicesNothingIsSentAndTheCallsAreLogged) {
    auto previousServer = engine::PetServerServices::install(nullptr);
    std::vector<std::string> lines;
    // The sink keeps each entry as "channel: message" and drops the level. It writes into the
    // local vector, so it must be replaced before that vector goes away.
    auto previousSink =
        rt::Log::setSink([&lines](rt::LogLevel, std::string_view channel, std::string_view message) {
            lines.push_back(std::string(channel) + ": " + std::string(message));
        });
    auto record = savedPet(3);
    record->setName("Old");
    engine::Pet pet(record, kPetRecordLocalPlayer, rt::Value::null());
    pet.setXP(2, "test");
    pet.setPetName("Nova");
    // Without a server no reply arrives, so the name the user asked for is never stored.
    EXPECT_EQ(record->getName(), "Old");
    const std::string error = managers::LocalizationManager::msg("name_edit_error");
    // Takes the place of the recording player with one whose errorDialog only logs, which gives
    // the "not shown" line.
    managers::CreaturePlayer::install(
        std::make_shared<vex::test::FakeCreaturePlayer>(std::vector<managers::CreaturePlayer::PetPtr>()));
    pet.onSetPetNameComplete(petRecordNameReply(false, "Nova"));
    managers::CreaturePlayer::install(nullptr);
    // A null reply is handled like a refusal. With no player installed, the pet logs the error
    // itself.
    pet.onSetPetNameComplete(nullptr);
    // The sink goes back before the checks, so the lines are complete and nothing more is added
    // while they are counted.
    rt::Log::setSink(std::move(previousSink));
    engine::PetServerServices::install(std::move(previousServer));

    for (const std::string& expected :
         {std::string("PetServerServices: statsEvent xp_monster_gain: not sent"),
          std::string("PetServerServices: queueTransaction getFilteredName: not sent"),
          std::string("PetServerServices: flushTransactions"),
          "CreaturePlayer: errorDialog " + error + ": not shown",
          "Pet: errorDialog " + error + ": no player"})
        EXPECT_EQ(std::count(lines.begin(), lines.end(), expected), 1) << expected;
    EXPECT_EQ(record->getName(), "Old");
}

} // namespace

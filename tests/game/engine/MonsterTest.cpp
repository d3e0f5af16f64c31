// The beast built from a definition: stats by level and boosts, evolution,
// skill options, skin, art options, stored form; and the player's pet.

#include "game/managers/CreatureCatalogueFixture.h"

#include "engine/Monster.h"
#include "engine/MonsterTag.h"
#include "engine/Pet.h"
#include "managers/MonsterManager.h"
#include "managers/vo/SpawnInfoVO.h"
#include "rt/lang/Error.h"
#include "rt/lang/Object.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using engine::Monster;

rt::Value monsterTestOptions(bool waitForAnims, bool noAnims) {
    auto options = rt::Object::create();
    options->set("waitForAnims", rt::Value(waitForAnims));
    options->set("noAnims", rt::Value(noAnims));
    return rt::Value(options);
}

} // namespace

class MonsterTest : public vex::test::CreatureCatalogueTest {
protected:
    void SetUp() override {
        CreatureCatalogueTest::SetUp();
        auto threeStages = makeCreature(11, 1, 1, {10, 20, 100});
        threeStages->m_Skills->push(7);
        threeStages->m_Skins->push(1011);
        threeStages->m_Skins->push(1012);
        loadCreatures({threeStages, makeCreature(12, 6, 2), makeCreature(13, 1, 3)});
    }

    static std::shared_ptr<Monster> make(int32_t id, int32_t level) {
        return std::make_shared<Monster>(managers::MonsterManager::getTagById(id), level, rt::Value::null());
    }
};

TEST_F(MonsterTest, StatsFollowLevelRarityAndBoosts) {
    const auto levelOne = make(11, 1);
    const auto levelTwentyFive = make(11, 25);
    EXPECT_EQ(levelOne->attack(), 52);
    EXPECT_EQ(levelTwentyFive->attack(), 100);
    EXPECT_EQ(levelTwentyFive->defense(), 100);
    // Speed is never scaled; health follows the rarity order alone.
    EXPECT_EQ(levelOne->speed(), 20);
    EXPECT_EQ(levelOne->maxHealth(), 60);
    EXPECT_EQ(make(12, 1)->maxHealth(), 120);
    EXPECT_EQ(levelTwentyFive->power(), 450);

    levelTwentyFive->addCampaignStatBoost(5);
    EXPECT_EQ(levelTwentyFive->attack(), 102);
    EXPECT_EQ(levelTwentyFive->defense(), 103);
    levelTwentyFive->addCampaignStatBoost(0);
    EXPECT_EQ(levelTwentyFive->attack(), 102);
    EXPECT_THROW(Monster(nullptr, 1, rt::Value::null()), rt::TypeError);
}

TEST_F(MonsterTest, EvolvesAtTheStageTopUntilTheLastStage) {
    const auto monster = make(11, 9);
    EXPECT_FALSE(monster->canEvolve());
    monster->incLevel();
    EXPECT_EQ(monster->level(), 10);
    ASSERT_TRUE(monster->canEvolve());
    monster->doEvolution();
    EXPECT_EQ(monster->getEvolutionStage(), 1);
    // The second stage tops out at 20.
    EXPECT_FALSE(monster->canEvolve());
    const auto high = make(11, 150);
    high->doEvolution();
    high->doEvolution();
    EXPECT_FALSE(high->canEvolve());
    high->doEvolution();
    EXPECT_EQ(high->getEvolutionStage(), 2);
    // A single-stage definition never evolves.
    EXPECT_FALSE(make(12, 100)->canEvolve());
}

TEST_F(MonsterTest, SkillOptionsGrowTheListAndAddTheChosenSkills) {
    struct Step {
        int32_t stage;
        const char* option;
        std::vector<std::string> options;
        std::vector<int32_t> skills;
    };
    // The monster stands at stage 1: options of stage 2 wait for the evolution.
    const Step steps[] = {
        {0, "a", {"a"}, {7, 100}},
        {2, "b", {"a", "", "b"}, {7, 100}},
        {1, "b", {"a", "b", "b"}, {7, 100, 201}},
        {1, "c", {"a", "b", "b"}, {7, 100, 201}},
        {0, "", {"", "b", "b"}, {7, 201}},
        {-1, "a", {"", "b", "b"}, {7, 201}},
    };
    const auto monster = make(11, 10);
    monster->doEvolution();
    for (const Step& step : steps) {
        monster->setEvolutionSkillOption(step.stage, step.option);
        EXPECT_EQ(monster->evolutionSkillOptions(), step.options) << step.stage << step.option;
        EXPECT_EQ(monster->skillIds(), step.skills) << step.stage << step.option;
    }
    monster->doEvolution();
    EXPECT_EQ(monster->skillIds(), (std::vector<int32_t>{7, 201, 202}));
}

TEST_F(MonsterTest, SkinsAndArtFollowTheOptions) {
    const auto monster = make(11, 1);
    EXPECT_EQ(monster->skinId(), 1011);
    monster->setSkinId(1012);
    EXPECT_EQ(monster->skinIndex(), 1);
    monster->setSkinId(5);
    EXPECT_EQ(monster->skinIndex(), 0);

    struct Case {
        bool wait;
        bool noAnims;
        bool loadedAtOnce;
        bool loadedAfterFinish;
    };
    for (const Case& test : {Case{false, false, true, true}, Case{true, false, false, true},
                             Case{true, true, false, false}, Case{false, true, false, false}}) {
        Monster subject(managers::MonsterManager::getTagById(11), 1,
                        monsterTestOptions(test.wait, test.noAnims));
        EXPECT_EQ(subject.animsLoaded(), test.loadedAtOnce) << test.wait << test.noAnims;
        subject.finishWaitingForAnims();
        EXPECT_EQ(subject.animsLoaded(), test.loadedAfterFinish) << test.wait << test.noAnims;
        EXPECT_FALSE(subject.waitingForAnims());
    }
}

TEST_F(MonsterTest, TheStoredFormRebuildsTheMonster) {
    const auto monster = make(11, 12);
    monster->doEvolution();
    monster->setGender(Monster::GENDER_FEMALE);
    monster->setSkinId(1012);
    monster->setEvolutionSkillOption(0, "b");
    monster->setEvolutionSkillOption(1, "a");
    monster->addCampaignStatBoost(3);

    const auto copy = Monster::objectConstructor(rt::Value(monster->createObject()), rt::Value::null());
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->tag(), monster->tag());
    EXPECT_EQ(copy->level(), 12);
    EXPECT_EQ(copy->gender(), Monster::GENDER_FEMALE);
    EXPECT_EQ(copy->getEvolutionStage(), 1);
    EXPECT_EQ(copy->skinId(), 1012);
    EXPECT_EQ(copy->evolutionSkillOptions(), monster->evolutionSkillOptions());
    EXPECT_EQ(copy->skillIds(), monster->skillIds());
    EXPECT_EQ(copy->attack(), monster->attack());
    EXPECT_EQ(copy->defense(), monster->defense());

    auto unknown = monster->createObject();
    unknown->set("id", rt::Value(999));
    EXPECT_EQ(Monster::objectConstructor(rt::Value(unknown), rt::Value::null()), nullptr);

    const auto spawn = monster->createSpawnInfo();
    EXPECT_EQ(spawn->m_SpawnType, managers::vo::SpawnInfoVO::kSpawnTypeSpecific);
    EXPECT_EQ(spawn->m_MonsterId, 11);
    EXPECT_EQ(spawn->m_MinLevel, 12);
    EXPECT_EQ(spawn->m_MaxLevel, 12);
}

TEST_F(MonsterTest, PetsSortRarerFirstThenByDamagePerSecond) {
    const auto tag = [](int32_t id) { return managers::MonsterManager::getTagById(id); };
    const engine::Pet legendary(tag(12), 1, rt::Value::null(), 7);
    const engine::Pet commonStrong(tag(11), 25, rt::Value::null());
    const engine::Pet commonWeak(tag(13), 1, rt::Value::null());
    EXPECT_EQ(legendary.getOwnerId(), 7);
    EXPECT_EQ(engine::Pet::petSortByRarityThenDps(legendary, commonStrong), -1);
    EXPECT_EQ(engine::Pet::petSortByRarityThenDps(commonWeak, commonStrong), 1);
    EXPECT_EQ(engine::Pet::petSortByRarityThenDps(commonStrong, commonStrong), 0);
    // The fixture's rarities allow no breeding at any level.
    EXPECT_EQ(commonStrong.canBreed(), 0);
    EXPECT_EQ(commonStrong.lunarProductionPerHour(), 100 + 24 * 10);
}

// Challenges and tournaments over a data table that takes the data file's
// AMF 3 round trip, against a fake main player and a recording view.

#include "managers/CampaignFakes.h"
#include "managers/DataTableFixture.h"

#include "engine/creatures/Monster.h"
#include "engine/creatures/MonsterManager.h"
#include "engine/creatures/MonsterSkinTag.h"
#include "engine/creatures/MonsterTag.h"
#include "engine/creatures/Pet.h"
#include "engine/defs/Defs.h"
#include "engine/defs/loot/RewardTag.h"
#include "managers/combat/CampaignManager.h"
#include "managers/combat/ChallengeManager.h"
#include "managers/combat/vo/ChallengeTag.h"
#include "managers/combat/vo/StartBattleActionVO.h"
#include "managers/combat/vo/TournamentOrderTag.h"
#include "managers/combat/vo/TournamentTag.h"
#include "managers/session/RegisterClassAliases.h"
#include "rt/lang/Vector.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using managers::ChallengeManager;
using managers::vo::ChallengeTag;
using managers::vo::StartBattleActionVO;

rt::Value challengeTestVector(const char* alias, std::vector<rt::Value> items) {
    auto vector = rt::VectorObject::create(alias);
    vector->items() = std::move(items);
    return rt::Value(vector);
}

rt::Value challengeTestInts(std::vector<int32_t> values) {
    return rt::Value(rt::Vector<int32_t>::create(std::move(values)));
}

// What the type selects is seen in load(): 3 limits the number of beasts, 7 restricts the elements
// and 1 asks for a mirror team. The limit and the elements matter just for their own type, and an
// empty element list is left unset.
std::shared_ptr<StartBattleActionVO> challengeTestAction(int32_t type, int32_t limit = 0,
                                                         std::vector<int32_t> elements = {}) {
    auto action = std::make_shared<StartBattleActionVO>();
    action->m_Type = type;
    action->m_BeastLimit = limit;
    if (!elements.empty())
        action->m_Elements = challengeTestInts(std::move(elements));
    return action;
}

// Each action is wrapped as a value and stored under the action alias, the typed form that
// m_ChallengeActions holds in the table.
rt::Value challengeTestActions(std::vector<std::shared_ptr<StartBattleActionVO>> actions) {
    std::vector<rt::Value> items;
    for (auto& action : actions)
        items.push_back(rt::Value(action));
    return challengeTestVector(StartBattleActionVO::kAlias, std::move(items));
}

// The reward's value equals the challenge id, so a paid reward shows where it came from. Hard
// rewards are an empty list rather than null, which lets a test tell "nothing to give" from "not
// payable". Null actions mean a challenge without start rules.
std::shared_ptr<ChallengeTag> challengeTestChallenge(int32_t id, rt::Value actions = rt::Value::null()) {
    auto challenge = std::make_shared<ChallengeTag>();
    challenge->id = id;
    challenge->m_ChallengeActions = std::move(actions);
    auto reward = std::make_shared<engine::RewardTag>();
    reward->m_Type = engine::RewardTag::kRewardTypeGameVar;
    reward->m_GameVar = "token";
    reward->m_Value = id;
    challenge->m_Rewards = challengeTestVector(engine::RewardTag::kAlias, {rt::Value(reward)});
    challenge->m_HardRewards = challengeTestVector(engine::RewardTag::kAlias, {});
    return challenge;
}

// The order of the ladder is the order in which its challenges are fought. The rarity decides
// which of the player's pets count for the tournament.
std::shared_ptr<managers::vo::TournamentTag> challengeTestTournament(int32_t id, std::vector<int32_t> ladder,
                                                                     int32_t rarity = 1) {
    auto tournament = std::make_shared<managers::vo::TournamentTag>();
    tournament->id = id;
    tournament->m_Rarity = rarity;
    tournament->m_ChallengeList = challengeTestInts(std::move(ladder));
    return tournament;
}

// The tag id is derived from rarity and element, so rarity 2 with element 1 gives 1021, and kinds
// stay distinct. The tag is handed to the pet directly and need not be in the loaded monster
// table.
std::shared_ptr<engine::Pet> challengeTestPet(int32_t rarity, int32_t element, int32_t level) {
    auto tag = std::make_shared<engine::MonsterTag>();
    tag->id = 1000 + rarity * 10 + element;
    tag->rarityId = rarity;
    tag->elementId = element;
    auto options = rt::Object::create();
    options->set("noAnims", rt::Value(true));
    return std::make_shared<engine::Pet>(tag, level, rt::Value(options));
}

} // namespace

// load() builds one fixed set of challenges and tournaments, and the tests vary the player
// instead. Ladder positions are read from m_Player's tournament records and announcements from
// m_View's call list. As the manager, the definitions and the installed fakes are process-wide,
// what SetUp() replaces is put back by TearDown().
class ChallengeManagerTest : public vex::test::DataTableTest {
protected:
    void SetUp() override {
        DataTableTest::SetUp();
        // Clears definitions left in the shared store, then registers the aliases, which must be
        // known before load() sends typed records through the table.
        engine::Defs::current().reset();
        managers::RegisterClassAliases::registerClassAliases();
        m_Player = std::make_shared<vex::test::FakeCampaignPlayer>();
        m_View = std::make_shared<vex::test::FakeCampaignView>();
        // The player and view that were installed before are kept here, so that TearDown() can
        // hand them back to later tests.
        m_PreviousPlayer = managers::CampaignPlayer::install(m_Player);
        m_PreviousView = managers::CampaignView::install(m_View);
    }
    void TearDown() override {
        managers::CampaignPlayer::install(m_PreviousPlayer);
        managers::CampaignView::install(m_PreviousView);
        engine::Defs::current().reset();
        DataTableTest::TearDown();
    }

    // Tournament 1: challenges 101 (beast limit 3), 102 (flame and aquatic only), 103 (mirror team).
    void load(std::vector<int32_t> order = {}) {
        auto table = rt::Object::create();
        table->set(
            ChallengeManager::kDataKey,
            challengeTestVector(
                ChallengeTag::kAlias,
                {rt::Value(challengeTestChallenge(101, challengeTestActions({challengeTestAction(3, 3)}))),
                 rt::Value(
                     challengeTestChallenge(102, challengeTestActions({challengeTestAction(7, 0, {1, 3})}))),
                 rt::Value(challengeTestChallenge(103, challengeTestActions({challengeTestAction(1)}))),
                 rt::Value(challengeTestChallenge(104))}));
        // Challenge 104 sits in tournaments 2 and 4 alike, while 101 to 103 belong to tournament 1
        // alone. The ladder tests use tournament 1, where a challenge leads to a single
        // tournament.
        table->set(ChallengeManager::kDataKeyTournaments,
                   challengeTestVector(managers::vo::TournamentTag::kAlias,
                                       {rt::Value(challengeTestTournament(1, {101, 102, 103})),
                                        rt::Value(challengeTestTournament(2, {104})),
                                        rt::Value(challengeTestTournament(4, {104}))}));
        // Without an order the key is left out of the table altogether, which is the case where
        // the manager lists tournaments as the data has them.
        if (!order.empty()) {
            auto orderTag = std::make_shared<managers::vo::TournamentOrderTag>();
            orderTag->m_TournamentIds = challengeTestInts(std::move(order));
            table->set(ChallengeManager::kDataKeyTournamentOrders,
                       challengeTestVector(managers::vo::TournamentOrderTag::kAlias, {rt::Value(orderTag)}));
        }
        // Beast 21 with one skin, beast 700 with skins 5 and 6.
        auto plain = std::make_shared<engine::MonsterTag>();
        plain->id = 21;
        auto boss = std::make_shared<engine::MonsterTag>();
        boss->id = 700;
        // The order of the skins counts: a beast of this species wears the first, 5, by default,
        // and its mirror copy takes the second, 6.
        boss->m_Skins = rt::Vector<int32_t>::create({5, 6});
        table->set(managers::MonsterManager::kDataKey,
                   challengeTestVector(engine::MonsterTag::kAlias, {rt::Value(plain), rt::Value(boss)}));
        std::vector<rt::Value> skins;
        for (int32_t id : {5, 6}) {
            auto skin = std::make_shared<engine::MonsterSkinTag>();
            skin->m_Id = id;
            skins.push_back(rt::Value(skin));
        }
        table->set(managers::MonsterManager::kDataKeySkins,
                   challengeTestVector(engine::MonsterSkinTag::kAlias, std::move(skins)));
        // Both managers read the loaded table, so their init() calls have to come after it. The
        // monster definitions are needed by the mirror team test.
        loadDataTable(table);
        managers::MonsterManager::init();
        ChallengeManager::init();
    }

    // Neither shortcut checks the lookup, so pass ids that load() defines.
    ChallengeTag& challenge(int32_t id) { return *ChallengeManager::getChallenge(id); }
    managers::vo::TournamentTag& tournament(int32_t id) { return *ChallengeManager::getTournament(id); }

    // One letter per challenge of tournament 1: c complete, b can be battled, - neither.
    std::string ladder(int32_t difficulty) {
        std::string result;
        // Completion is asked first, so a finished challenge prints "c" whether or not it could be
        // fought again. "ccb" means two done and the third next.
        for (int32_t id : {101, 102, 103})
            result += ChallengeManager::isChallengeComplete(challenge(id), difficulty)  ? "c"
                      : ChallengeManager::canBattleChallenge(challenge(id), difficulty) ? "b"
                                                                                        : "-";
        return result;
    }

    std::shared_ptr<vex::test::FakeCampaignPlayer> m_Player;
    std::shared_ptr<vex::test::FakeCampaignView> m_View;
    std::shared_ptr<managers::CampaignPlayer> m_PreviousPlayer;
    std::shared_ptr<managers::CampaignView> m_PreviousView;
};

TEST_F(ChallengeManagerTest, TheLadderMovesForwardAndHardOpensWithOneDialog) {
    load();
    EXPECT_EQ(ladder(1), "b--");
    // The first hard challenge reads as open although hard itself is still locked.
    // canBattleChallenge() looks at the place in the ladder; the difficulty lock is a separate
    // question, answered by isDifficultlyUnlocked().
    EXPECT_EQ(ladder(2), "b--");
    EXPECT_FALSE(ChallengeManager::isDifficultlyUnlocked(tournament(1), 2));
    EXPECT_EQ(ChallengeManager::getTournamentDifficulty(tournament(1)), 1);

    // Progress is a single index per difficulty. Completing 102, second in the ladder, sets it to
    // 2, and with that 101 counts as complete too.
    ChallengeManager::completeChallenge(challenge(102), 1);
    EXPECT_EQ(m_Player->getTournamentData(1)->getNormalIndex(), 2);
    EXPECT_EQ(ladder(1), "ccb");
    // Completing an earlier challenge afterwards would mean index 1. The index never goes back, so
    // it stays at 2.
    ChallengeManager::completeChallenge(challenge(101), 1);
    EXPECT_EQ(m_Player->getTournamentData(1)->getNormalIndex(), 2);
    EXPECT_TRUE(m_View->m_Calls.empty());

    // The last challenge is completed twice on purpose: the first call finishes the normal ladder
    // and opens hard, and the second must not announce it again.
    ChallengeManager::completeChallenge(challenge(103), 1);
    ChallengeManager::completeChallenge(challenge(103), 1);
    EXPECT_EQ(ladder(1), "ccc");
    EXPECT_EQ(ladder(2), "b--");
    // Finishing normal raises the tournament's difficulty from 1 to 2. The numbers in the recorded
    // dialog call are the tournament id and the newly opened difficulty.
    EXPECT_EQ(ChallengeManager::getTournamentDifficulty(tournament(1)), 2);
    EXPECT_EQ(m_View->m_Calls, std::vector<std::string>{"unlockNextChallengeDifficultyDialog 1 2"});

    // Hard never announces: its next difficulty is itself.
    for (int32_t id : {101, 102, 103})
        ChallengeManager::completeChallenge(challenge(id), 2);
    EXPECT_EQ(ladder(2), "ccc");
    EXPECT_EQ(m_Player->getTournamentData(1)->getHardIndex(), 3);
    EXPECT_EQ(m_View->m_Calls.size(), 1u);
    // Both difficulties share one record per tournament, with a normal and a hard index side by
    // side, so finishing both adds no second record.
    EXPECT_EQ(m_Player->m_Tournaments.size(), 1u);
}

TEST_F(ChallengeManagerTest, RewardsPayOncePerDifficulty) {
    load();
    // Keeps an empty list and an absent one apart, as "0" and "null". The two have different
    // meanings in the checks that follow.
    auto count = [](const ChallengeManager::RewardList& rewards) {
        return rewards ? std::to_string(rewards->size()) : std::string("null");
    };
    EXPECT_EQ(count(ChallengeManager::getRewardsForDifficulty(challenge(101), 1)), "1");
    // Hard is a valid difficulty whose reward list is empty, hence "0". Difficulty 3 does not
    // exist and gives no list at all.
    EXPECT_EQ(count(ChallengeManager::getRewardsForDifficulty(challenge(101), 2)), "0");
    EXPECT_EQ(count(ChallengeManager::getRewardsForDifficulty(challenge(101), 3)), "null");
    ChallengeManager::completeChallenge(challenge(101), 1);
    // Once the challenge is complete on this difficulty its rewards are gone. Passing true as the
    // third argument returns them all the same, so they can be shown without being due.
    EXPECT_EQ(count(ChallengeManager::getRewardsForDifficulty(challenge(101), 1)), "null");
    const auto shown = ChallengeManager::getRewardsForDifficulty(challenge(101), 1, true);
    ASSERT_EQ(count(shown), "1");
    EXPECT_EQ(shown->front()->getValue(), 101);
    // A copy: granting it leaves the definition as it is.
    auto stored = challenge(101).m_Rewards.as<rt::VectorObject>()->items().front().as<engine::RewardTag>();
    EXPECT_NE(shown->front().get(), stored.get());
}

TEST_F(ChallengeManagerTest, StartRulesLimitBeastsElementsAndPets) {
    load();
    // The first action that limits beasts decides: the element rule before it is skipped, and the
    // later limit of 5 is ignored. With no such action, or no actions at all, the answer is -1,
    // meaning no limit.
    EXPECT_EQ(ChallengeManager::getBeastLimit(challengeTestActions(
                  {challengeTestAction(7, 0, {1}), challengeTestAction(3, 3), challengeTestAction(3, 5)})),
              3);
    EXPECT_EQ(ChallengeManager::getBeastLimit(rt::Value::null()), -1);
    EXPECT_EQ(ChallengeManager::getBeastLimit(challenge(102).m_ChallengeActions), -1);
    EXPECT_TRUE(ChallengeManager::isChallengeMirrorParty(challenge(103)));
    EXPECT_FALSE(ChallengeManager::isChallengeMirrorParty(challenge(104)));
    // Challenge 102 admits elements 1 and 3. A challenge without an element rule, like 104, admits
    // any element, so 2 passes there and fails here.
    EXPECT_TRUE(ChallengeManager::isValidElement(3, challenge(102)));
    EXPECT_FALSE(ChallengeManager::isValidElement(2, challenge(102)));
    EXPECT_TRUE(ChallengeManager::isValidElement(2, challenge(104)));

    // Two pets fit: the first and the last. The second fails on rarity, as tournament 1 asks for
    // rarity 1, and the third on its element 2. The levels 5 and 9 identify the survivors and show
    // that the player's order is kept.
    m_Player->m_HabitatAndCryoPets = {challengeTestPet(1, 1, 5), challengeTestPet(2, 1, 5),
                                      challengeTestPet(1, 2, 5), challengeTestPet(1, 3, 9)};
    const auto pets = ChallengeManager::getAvailableChallengePets(challenge(102));
    ASSERT_EQ(pets.size(), 2u);
    EXPECT_EQ(pets[0]->level(), 5);
    EXPECT_EQ(pets[1]->level(), 9);
    m_Player->m_HabitatAndCryoPets.clear();
    EXPECT_TRUE(ChallengeManager::getAvailableChallengePets(challenge(102)).empty());
}

TEST_F(ChallengeManagerTest, ATournamentOpensWithSixSeasonedPetsOfItsRarityOrARecord) {
    load();
    for (int32_t i = 0; i < 5; ++i)
        m_Player->m_Pets.push_back(challengeTestPet(1, 1, 25));
    // Five pets of rarity 1 at level 25 count. The one at level 24 is too low and the one at level
    // 30 has the wrong rarity, so the total stays at five, one short.
    m_Player->m_Pets.push_back(challengeTestPet(1, 1, 24));
    m_Player->m_Pets.push_back(challengeTestPet(2, 1, 30));
    EXPECT_FALSE(ChallengeManager::canPlayTournament(tournament(1)));
    // The sixth fitting pet opens the tournament. Its element differs from the others, which shows
    // that the element plays no part.
    m_Player->m_Pets.push_back(challengeTestPet(1, 2, 26));
    EXPECT_TRUE(ChallengeManager::canPlayTournament(tournament(1)));
    m_Player->m_Pets.clear();
    // With no pets left, an existing record is enough, so a player who has begun a tournament
    // keeps access after losing the pets that opened it.
    m_Player->addTournamentData(1);
    EXPECT_TRUE(ChallengeManager::canPlayTournament(tournament(1)));
}

TEST_F(ChallengeManagerTest, TournamentsFollowTheFirstOrderRecord) {
    // Tournament 9 does not exist and is skipped, and tournament 1 is not named in the order and
    // so is not listed. That leaves 4 and 2, in the given order.
    load({4, 9, 2});
    std::vector<int32_t> ids;
    for (const auto& listed : ChallengeManager::getTournamets())
        ids.push_back(listed->id);
    EXPECT_EQ(ids, (std::vector<int32_t>{4, 2}));
    // The store is emptied before the second load, so the order record from the first cannot
    // linger. Without one, the tournaments come in data order: 1, 2, 4.
    engine::Defs::current().reset();
    load();
    ids.clear();
    for (const auto& listed : ChallengeManager::getTournamets())
        ids.push_back(listed->id);
    EXPECT_EQ(ids, (std::vector<int32_t>{1, 2, 4}));
}

TEST_F(ChallengeManagerTest, AChallengeOutsideEveryTournamentIsNeitherOpenNorComplete) {
    load();
    // Built by hand and in no ladder, so the manager cannot find the tournament whose record would
    // hold its progress.
    auto stray = challengeTestChallenge(555);
    EXPECT_FALSE(ChallengeManager::canBattleChallenge(*stray));
    EXPECT_FALSE(ChallengeManager::isChallengeComplete(*stray));
    ChallengeManager::completeChallenge(*stray);
    // Completing the stray must not create a record. The three calls log one line each, which
    // makes the count of 3 below.
    EXPECT_TRUE(m_Player->m_Tournaments.empty());
    EXPECT_EQ(countLog("challenge 555 is in no tournament"), 3);
    // A tournament that was never loaded and has an empty ladder counts as locked, although there
    // is no challenge left to finish in it.
    EXPECT_FALSE(ChallengeManager::isDifficultlyUnlocked(*challengeTestTournament(8, {})));
}

TEST_F(ChallengeManagerTest, TheMirrorTeamCopiesTheChallengePartyInItsSlotsInSecondSkins) {
    load();
    auto options = rt::Object::create();
    options->set("noAnims", rt::Value(true));
    // Slots 1 and 4 are filled and the rest stay empty, so the test can see whether the copies
    // keep their slots or close up.
    m_Player->m_ChallengeParty[1] =
        std::make_shared<engine::Monster>(managers::MonsterManager::getTagById(21), 7, rt::Value(options));
    m_Player->m_ChallengeParty[4] =
        std::make_shared<engine::Monster>(managers::MonsterManager::getTagById(700), 9, rt::Value(options));
    // Challenge 103 carries the mirror action, so the enemy team is made from the player's
    // challenge party. The result has six entries, with null for each empty slot.
    const auto team = ChallengeManager::createMonstersFromBattleTag(challenge(103), m_Player.get());
    ASSERT_EQ(team.size(), 6u);
    // Prints level and skin id per slot, and "_" for an empty one. "9s6" is the level 9 beast in
    // skin 6.
    std::string levels;
    for (const auto& monster : team)
        levels += monster ? std::to_string(monster->level()) + "s" + std::to_string(monster->skinId()) : "_";
    // Species 21 has no skin here: its skin id reads -1.
    EXPECT_EQ(levels, "_7s-1__9s6_");
    // The mirror fights with its own monsters: the copy is another object, and choosing the second
    // skin for it leaves the player's beast in skin 5.
    EXPECT_NE(team[1].get(), m_Player->m_ChallengeParty[1].get());
    EXPECT_EQ(m_Player->m_ChallengeParty[4]->skinId(), 5);
}

// The multiplayer tournament manager over recorded server replies and the
// bundled creatures: the cycle of loads and its count, changes told to the
// open dialog, announcements, registration, eligibility, statuses, order,
// cups and tiers, stakes, rewards, the losing test and the player cache.
#if VEX_HAVE_STANDIN

#include "game/player/PlayerFixture.h"

#include "engine/app/LocalizationManager.h"
#include "engine/creatures/ElementManager.h"
#include "engine/creatures/MonsterManager.h"
#include "engine/creatures/MonsterRarityManager.h"
#include "engine/creatures/MonsterTag.h"
#include "engine/creatures/Pet.h"
#include "engine/creatures/vo/MonsterRarityTagVO.h"
#include "engine/defs/Defs.h"
#include "engine/defs/Macro.h"
#include "engine/defs/MacroValVO.h"
#include "engine/defs/loot/TournamentRestrictionTag.h"
#include "engine/defs/loot/TournamentRewardTag.h"
#include "game/tournament/MPTournamentManager.h"
#include "game/tournament/TournamentEvent.h"
#include "game/tournament/TournamentPlayer.h"
#include "game/tournament/TournamentPool.h"
#include "managers/session/TransactionManager.h"
#include "rt/events/Event.h"
#include "rt/events/EventDispatcher.h"
#include "rt/lang/Array.h"
#include "rt/lang/Vector.h"
#include "support/BundledContent.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>
#include <map>
#include <utility>

using game::MPTournamentManager;
using game::TournamentEvent;
using game::TournamentPool;

namespace {

// The fixture sets the server clock to this value, and the helpers below place their times around
// it. A default event opened registration at 999900 and starts at 1005000, so it counts as open
// for signup but not yet started.
constexpr double kMPTournamentTestNow = 1000000;
// A member entry with this id becomes the local player's entry, m_Player, of its pool. The other
// member ids in the tests must differ from it.
constexpr int32_t kMPTournamentTestOwnId = 42;

using MPTournamentField = std::pair<const char*, rt::Value>;

// Builds the dynamic object that the record constructors and reply handlers read by key, in place
// of a decoded server answer.
rt::Value mpObject(std::initializer_list<MPTournamentField> fields) {
    auto object = rt::Object::create();
    for (const auto& [key, value] : fields)
        object->set(key, value);
    return rt::Value(object);
}

rt::Value mpList(std::initializer_list<rt::Value> items) {
    auto list = rt::Array::create();
    for (const rt::Value& item : items)
        list->push(item);
    return rt::Value(list);
}

// A reply as a handler receives it: the service name, then the results.
rt::ArrayPtr mpReply(rt::Value first, rt::Value second = rt::Value()) {
    // The results sit at index 1 and 2 behind the service name. With the second argument left out
    // the array has only two entries, while a null or empty second result still takes its place.
    auto reply = rt::Array::create();
    reply->push(rt::Value("service"));
    reply->push(std::move(first));
    if (!second.isUndefined())
        reply->push(std::move(second));
    return reply;
}

// The statuses used by the tests are 1 for open, 4 for active, 5 for closing and 6 for finished. A
// restriction of 0 stands for no restriction, and the end lies 86400 after the start.
rt::Value mpEvent(int32_t id, int32_t status, double start = kMPTournamentTestNow + 5000,
                  double registration = kMPTournamentTestNow - 100, int32_t restriction = 0) {
    return mpObject({{"id", rt::Value(id)},
                     {"restrict_id", rt::Value(restriction)},
                     {"rarity", rt::Value("rare")},
                     {"status", rt::Value(status)},
                     {"namespace", rt::Value("default")},
                     {"registration_started_at", rt::Value(registration)},
                     {"started_at", rt::Value(start)},
                     {"finished_at", rt::Value(start + 86400)}});
}

// A pool reply is an event reply with more keys. By default it started at 999000 and opened
// registration at 998000, so it is already running.
rt::Value mpPool(int32_t poolId, int32_t tournamentId, int32_t status = 4,
                 double start = kMPTournamentTestNow - 1000) {
    const rt::Value pool = mpEvent(tournamentId, status, start, start - 1000);
    pool.asObject()->set("tournamentPoolId", rt::Value(poolId));
    // The tournament id is written under both "id" and "tournamentId". They have to agree, because
    // a pool whose two ids differ reports a change on every refresh.
    pool.asObject()->set("tournamentId", rt::Value(tournamentId));
    pool.asObject()->set("cup", rt::Value(0));
    pool.asObject()->set("tier", rt::Value(1));
    pool.asObject()->set("battles", mpList({}));
    return pool;
}

// Tokens are derived from the attacks made, so a member with no attacks has 3 and one with 2
// attacks has 1. Tokens rank before wins, so members must have equal attacks if a test wants their
// wins to decide the place.
rt::Value mpMember(int32_t poolId, int32_t playerId, int32_t attacks = 0, int32_t wins = 0,
                   int32_t losses = 0, int32_t collected = 0) {
    return mpObject({{"tournamentPoolId", rt::Value(poolId)},
                     {"player_id", rt::Value(playerId)},
                     {"username", rt::Value("p" + std::to_string(playerId))},
                     {"token", rt::Value(3 - attacks)},
                     {"attacks", rt::Value(attacks)},
                     {"wins", rt::Value(wins)},
                     {"losses", rt::Value(losses)},
                     {"collected", rt::Value(collected)}});
}

// Counts the events of each type it hears.
struct MPTournamentEar {
    // The test holds the dispatcher through this pointer. Resetting it stands for the dialog being
    // closed.
    std::shared_ptr<rt::EventDispatcher> dispatcher = std::make_shared<rt::EventDispatcher>();
    // Reading a type that was not heard through the index operator gives 0, so tests can compare
    // counts without first checking that the key exists.
    std::map<std::string, int> heard;

    // The listener captures this object by address, so the ear must stay where it is, uncopied and
    // alive, for as long as events can reach its dispatcher.
    void listen(std::string_view type) {
        dispatcher->addEventListener(type,
                                     rt::EventListener([this](rt::Event& event) { ++heard[event.type()]; }));
    }
};

} // namespace

// The manager and the tables it reads keep their state in statics. Each test therefore starts and
// ends with resets, and feeds replies straight into the completion handlers instead of waiting for
// a server.
class MPTournamentManagerTest : public vex::test::PlayerFixture {
protected:
    // The order matters: the bundled table is loaded first, then the tuning rows are replaced in
    // it, and only then do the managers and Macro start up over the changed data.
    void SetUp() override {
        PlayerFixture::SetUp();
        managers::GlobalDataManager::reset();
        engine::Defs::current().reset();
        MPTournamentManager::reset();
        vex::test::loadContentTable();
        // Round thresholds independent of the bundled balance values, so the expected cups and
        // tiers can be worked out by hand. Cup limits are total medals, tier limits are medals
        // above the cup's own limit.
        setTuning({{"TournamentCupSilver", 10},
                   {"TournamentCupGold", 20},
                   {"TournamentCupPlatinum", 30},
                   {"TournamentTier2", 3},
                   {"TournamentTier3", 6}});
        managers::LocalizationManager::init();
        managers::MonsterRarityManager::init();
        managers::ElementManager::init();
        managers::MonsterManager::init();
        game::Macro::init();
        managers::TimeManager::setServerTime(kMPTournamentTestNow);
        game::Globals::playerID = kMPTournamentTestOwnId;
        // The rarity id comes from the bundled content rather than from a literal. Without that
        // rarity there would be no creatures to build pets from, so the set-up stops here.
        const auto rare = managers::MonsterRarityManager::getRarityByNameCaseless("rare");
        ASSERT_TRUE(rare);
        rareId = rare->m_Id;
        rareTags = managers::MonsterManager::getMonstersWithRarity(rareId);
        // Each callback writes down what would have been shown, in order, so a test can compare
        // the whole sequence. The lambdas hold the fixture's address and rely on TearDown to reset
        // the manager before the fixture goes away.
        MPTournamentManager::Presenter presenter;
        presenter.tournamentStartAnnounceDialog = [this] { shown.push_back("start"); };
        presenter.tournamentSignupAnnounceDialog = [this] { shown.push_back("signup"); };
        presenter.tournamentRewardDialog = [this](int32_t place, const MPTournamentManager::PoolPtr& pool) {
            shown.push_back("reward " + std::to_string(pool->m_PoolId) + " place " + std::to_string(place));
        };
        presenter.updateArenaIcon = [this] { ++arenaUpdates; };
        // Announcements are permitted throughout, so whether one appears depends on the manager's
        // own conditions alone.
        presenter.mayAnnounce = [] { return true; };
        MPTournamentManager::setPresenter(presenter);
    }
    // The manager goes first, since its presenter points into this fixture. The base fixture is
    // taken down last, mirroring SetUp.
    void TearDown() override {
        MPTournamentManager::reset();
        managers::TransactionManager::reset();
        managers::LocalizationManager::reset();
        engine::Defs::current().reset();
        managers::GlobalDataManager::reset();
        PlayerFixture::TearDown();
    }

    // Replaces the bundled values of those tuning rows.
    static void setTuning(std::initializer_list<std::pair<const char*, double>> values) {
        // The table may be held as a typed vector or as a plain array, so both forms are read into
        // one list. The tags are shared with the table, which is why changing them here changes
        // what Macro sees.
        const rt::Value list = managers::GlobalDataManager::getData(game::Macro::kDataKey);
        std::vector<std::shared_ptr<game::MacroValVO>> tags;
        if (const auto vector = list.as<rt::VectorObject>())
            tags = vector->itemsAs<game::MacroValVO>();
        else if (const auto array = list.as<rt::Array>()) {
            for (const rt::Value& item : array->items())
                tags.push_back(item.as<game::MacroValVO>());
        }
        for (const auto& [name, value] : values) {
            bool found = false;
            for (const auto& tag : tags) {
                if (tag && tag->name == name) {
                    auto rows = rt::Array::create();
                    // The value is wrapped twice because valArr is a list of rows and each row is
                    // a vector of numbers. 10 becomes one row holding the single number 10.
                    rows->push(rt::Value(rt::Vector<double>::create(std::vector<double>{value})));
                    tag->valArr = rt::Value(rows);
                    found = true;
                }
            }
            // A misspelt or removed row fails here by name. The assertion leaves only this helper,
            // not SetUp, so the remaining set-up still runs after such a failure.
            ASSERT_TRUE(found) << name;
        }
    }

    // Restriction definitions, then the manager's start-up.
    void initWithRestrictions(std::initializer_list<std::shared_ptr<engine::TournamentRestrictionTag>> tags) {
        // The list replaces the bundled restrictions under their data key, so it must be stored
        // before init is called. An empty list leaves the manager with no restrictions.
        auto vector = rt::VectorObject::create(engine::TournamentRestrictionTag::kAlias);
        for (const auto& tag : tags)
            vector->push(rt::Value(tag));
        managers::GlobalDataManager::setData(MPTournamentManager::kRestrictionTagsKey, rt::Value(vector));
        MPTournamentManager::init();
    }

    // Builds a definition that names the allowed element ids and creature ids separately, as the
    // two lists are judged differently by the count and by the offered list.
    static std::shared_ptr<engine::TournamentRestrictionTag>
    restriction(int32_t id, std::vector<int32_t> elements, std::vector<int32_t> pets) {
        auto tag = std::make_shared<engine::TournamentRestrictionTag>();
        tag->m_Id = id;
        tag->m_SpecificElements = rt::Value(rt::VectorInt::create(std::move(elements)));
        tag->m_SpecificPets = rt::Value(rt::VectorInt::create(std::move(pets)));
        return tag;
    }

    // Stands for the arrival of the tournament reply. No request needs to be pending, so it can be
    // used with or without a preceding loadInfo.
    static void feedTournaments(rt::Value list) {
        MPTournamentManager::onLoadTournamentsComplete(mpReply(list));
    }
    // The members travel in the same reply as the pools, as its second result. Left out, they are
    // an empty list rather than an absent one.
    static void feedPools(rt::Value pools, rt::Value members = rt::Value(rt::Array::create())) {
        MPTournamentManager::onTournamentPoolsComplete(mpReply(std::move(pools), std::move(members)));
    }
    static void feedRegistrations(rt::Value ids) {
        MPTournamentManager::onLoadRegistrationComplete(mpReply(std::move(ids)));
    }
    // The namespace matches the one mpEvent writes and the id is the local player's, so these
    // medals are the ones getTier and getCup find for a rare event.
    static void feedMedals(int32_t rareMedals) {
        MPTournamentManager::onPlayerInfoComplete(
            mpReply(mpObject({{"tournamentNamespace", rt::Value("default")},
                              {"player_id", rt::Value(kMPTournamentTestOwnId)},
                              {"rareMedals", rt::Value(rareMedals)}})));
    }

    // Level 25 is the level that makes a pet eligible here, and 24 is one short. The index picks a
    // creature out of rareTags, so a test that uses a higher index must first check the size.
    std::shared_ptr<engine::Pet> pet(size_t tagIndex, int32_t level = 25) const {
        return std::make_shared<engine::Pet>(rareTags.at(tagIndex), level, rt::Value::null());
    }

    // Stays -1 until SetUp has found the rarity in the bundled content.
    int32_t rareId = -1;
    managers::MonsterManager::TagList rareTags;
    std::vector<std::string> shown;
    int arenaUpdates = 0;
};

// ---- rules -----------------------------------------------------------------------------------------

TEST_F(MPTournamentManagerTest, CupsAreStrictThresholdsAndTiersCountWithinTheCup) {
    // A limit must be exceeded, not just reached: 10 medals against a silver limit of 10 still
    // give cup 0, and 11 give cup 1.
    EXPECT_EQ(MPTournamentManager::getCup(10), 0);
    EXPECT_EQ(MPTournamentManager::getCup(11), 1);
    EXPECT_EQ(MPTournamentManager::getCup(31), 3);
    const auto event = std::make_shared<TournamentEvent>(mpEvent(7, 1));
    // Before the player's record arrives: no medals.
    EXPECT_EQ(MPTournamentManager::getTier(event.get()), 1);
    EXPECT_EQ(MPTournamentManager::getCup(event.get()), 0);
    // Pairs of medals and expected tier. With 13 medals the cup is silver and 13 - 10 = 3 does not
    // exceed 3, so the tier is 1. With 14 the rest is 4, giving tier 2, and with 17 it is 7,
    // giving tier 3. 37 leaves 7 above platinum, tier 3 again.
    const std::pair<int32_t, int32_t> cases[] = {{0, 1},  {3, 1},  {4, 2},  {7, 3},
                                                 {13, 1}, {14, 2}, {17, 3}, {37, 3}};
    for (const auto& [medals, tier] : cases) {
        feedMedals(medals);
        EXPECT_EQ(MPTournamentManager::getTier(event.get()), tier) << medals << " medals";
        EXPECT_EQ(MPTournamentManager::getCup(event.get()), MPTournamentManager::getCup(medals));
    }
    // A pool answers its own cup.
    const auto pool = std::make_shared<TournamentPool>(mpPool(3, 7));
    // The last medals fed were 37, which alone would give cup 3. The answer 2 shows that the
    // pool's own field wins over the player's medals.
    pool->m_Cup = 2;
    EXPECT_EQ(MPTournamentManager::getCup(pool.get()), 2);
}

TEST_F(MPTournamentManagerTest, TheBundledRewardsCoverEveryCupAndTiersHaveNames) {
    MPTournamentManager::init();
    // The cups are numbered 0 to 3, one below the silver limit and one for each of the three
    // limits. Cup 4 lies outside and has no rewards.
    for (int32_t cup = 0; cup < 4; ++cup) {
        const auto rewards = MPTournamentManager::getRewards(cup);
        ASSERT_TRUE(rewards) << cup;
        EXPECT_EQ(rewards->m_Cup, cup);
    }
    EXPECT_EQ(MPTournamentManager::getRewards(4), nullptr);
    // The bundled element-only and creature-only restrictions.
    ASSERT_TRUE(MPTournamentManager::getTournamentRestriction(3));
    ASSERT_TRUE(MPTournamentManager::getTournamentRestriction(4));
    const auto event = std::make_shared<TournamentEvent>(mpEvent(7, 1));
    // Four medals exceed the tier 2 limit of 3 but not the tier 3 limit of 6. The text is the
    // bundled localized one.
    feedMedals(4);
    EXPECT_EQ(MPTournamentManager::getLocalizedTier(event.get()), "Tier 2");
}

// Runs without restrictions, so that only level, rarity, number and registration can decide.
TEST_F(MPTournamentManagerTest, OnlyTopLevelPetsOfTheRarityAreEligibleAndSixAreNeeded) {
    ASSERT_FALSE(rareTags.empty());
    initWithRestrictions({});
    const auto event = std::make_shared<TournamentEvent>(mpEvent(7, 1));
    EXPECT_EQ(MPTournamentManager::countOfEligiblePets(*event, {pet(0, 24)}), 0);
    EXPECT_TRUE(MPTournamentManager::getAvailableTournamentPets(*event, {pet(0, 24)}).empty());
    MPTournamentManager::PetList pets;
    // The same creature is used each time, which shows that several pets of one kind are counted
    // separately and need not be distinct.
    for (int index = 0; index < 5; ++index)
        pets.push_back(pet(0));
    EXPECT_EQ(MPTournamentManager::countOfEligiblePets(*event, pets), 5);
    EXPECT_FALSE(MPTournamentManager::canRegister(*event, pets));
    // The sixth pet tips the result, with nothing else changed between the two canRegister calls.
    pets.push_back(pet(0));
    EXPECT_TRUE(MPTournamentManager::canRegister(*event, pets));
    EXPECT_EQ(MPTournamentManager::getAvailableTournamentPets(*event, pets).size(), 6u);
    // The registration id is compared with the event's id, 7. The same six pets that were accepted
    // just above are now refused.
    feedRegistrations(mpList({rt::Value(7)}));
    EXPECT_FALSE(MPTournamentManager::canRegister(*event, pets)) << "registered already";
    // Tournament 8 is not among the registrations, so it is not an earlier signup that makes the
    // pool refuse the six pets.
    EXPECT_FALSE(MPTournamentManager::canRegister(TournamentPool(mpPool(3, 8)), pets));
}

// Pins a difference between two methods that look alike: countOfEligiblePets accepts a pet
// matching either list of the restriction, while getAvailableTournamentPets wants both to match.
TEST_F(MPTournamentManagerTest, ElementOrPetCountsButTheListNeedsBoth) {
    ASSERT_GE(rareTags.size(), 2u);
    const auto flame = rareTags[0];
    // Pet X: another rare creature.
    const auto other = rareTags[1];
    // The pet used below has the right element but is not the named creature, so it meets exactly
    // one of the two conditions.
    initWithRestrictions({restriction(9, {flame->elementId}, {other->id})});
    const auto event = std::make_shared<TournamentEvent>(
        mpEvent(7, 1, kMPTournamentTestNow + 5000, kMPTournamentTestNow - 100, 9));
    ASSERT_EQ(MPTournamentManager::getTournamentRestriction(event.get())->m_Id, 9);
    const MPTournamentManager::PetList pets{pet(0)};
    EXPECT_EQ(MPTournamentManager::countOfEligiblePets(*event, pets), 1);
    // The count of 1 against an empty list is reported in the log, and exactly once for this pair
    // of calls.
    EXPECT_TRUE(MPTournamentManager::getAvailableTournamentPets(*event, pets).empty());
    EXPECT_EQ(logLinesWith("counts 1 eligible pets but offers 0").size(), 1u);
}

TEST_F(MPTournamentManagerTest, EventsSortActiveOpenClosingFinishedThenByStart) {
    // Event 3, the closing one, is registered before sorting, so its place behind the open event
    // holds for a registered player as well.
    feedRegistrations(mpList({rt::Value(3)}));
    const auto active = std::make_shared<TournamentEvent>(mpEvent(1, 4, 500));
    const auto laterActive = std::make_shared<TournamentEvent>(mpEvent(2, 4, 900));
    const auto closing = std::make_shared<TournamentEvent>(mpEvent(3, 5, 100));
    const auto open = std::make_shared<TournamentEvent>(mpEvent(4, 1, 50));
    const auto finished = std::make_shared<TournamentEvent>(mpEvent(5, 6, 10));
    // The start times run against the expected order on purpose. The finished event starts first,
    // at 10, and still ends up last, so status outranks start. Start decides only between the two
    // active ones, 500 before 900.
    std::vector<std::shared_ptr<TournamentEvent>> events{finished, closing, laterActive, open, active};
    // sortEvents returns a signed number, while the standard algorithm wants a strict less-than,
    // so only a negative result counts as before. An event compared with itself must give 0 for
    // that to hold.
    std::stable_sort(events.begin(), events.end(), [](const auto& a, const auto& b) {
        return MPTournamentManager::sortEvents(*a, *b) < 0;
    });
    std::vector<int32_t> ids;
    for (const auto& event : events)
        ids.push_back(event->m_Id);
    EXPECT_EQ(ids, (std::vector<int32_t>{1, 2, 4, 3, 5}));
    EXPECT_EQ(MPTournamentManager::sortEvents(*active, *active), 0);
}

// The two methods are called separately yet must describe the same three creatures in the same
// order, and calling them again for the same event must not change the selection.
TEST_F(MPTournamentManagerTest, SampleNamesAndIdsComeFromOneSeedAndRepeat) {
    ASSERT_GE(rareTags.size(), 3u);
    const auto event = std::make_shared<TournamentEvent>(mpEvent(11, 1));
    const auto names = MPTournamentManager::getRandomNames(*event);
    const auto ids = MPTournamentManager::getRandomIds(*event);
    ASSERT_EQ(names.size(), 3u);
    ASSERT_EQ(ids.size(), 3u);
    for (size_t index = 0; index < ids.size(); ++index) {
        // Finds the creature behind each id and compares its name with the entry at the same
        // index, which ties the two lists together and also proves that each sample is of the
        // event's rarity.
        const auto tag = std::find_if(rareTags.begin(), rareTags.end(),
                                      [&](const auto& t) { return t->id == ids[index]; });
        ASSERT_NE(tag, rareTags.end());
        EXPECT_EQ((*tag)->name, names[index]);
    }
    EXPECT_EQ(MPTournamentManager::getRandomNames(*event), names);
    EXPECT_EQ(MPTournamentManager::getRandomIds(*event), ids);
}

// ---- the cycle -------------------------------------------------------------------------------------

TEST_F(MPTournamentManagerTest, ANullTournamentListClearsAndTellsTheDialogOnlyWhenSomethingWasHeld) {
    MPTournamentEar dialog;
    dialog.listen(MPTournamentManager::kTournamentsInfoChanged);
    MPTournamentManager::setCurrentDialog(dialog.dispatcher);
    // Two events arrive in one reply, and the dialog is told once for the reply rather than once
    // for each event.
    feedTournaments(mpList({mpEvent(1, 1), mpEvent(2, 4)}));
    EXPECT_EQ(dialog.heard[std::string(MPTournamentManager::kTournamentsInfoChanged)], 1);
    // The same list again is no change; a shorter list keeps what it leaves out.
    feedTournaments(mpList({mpEvent(1, 1)}));
    EXPECT_EQ(dialog.heard[std::string(MPTournamentManager::kTournamentsInfoChanged)], 1);
    EXPECT_EQ(MPTournamentManager::currentTournaments().size(), 2u);
    // Unlike a shorter list, a null list removes both held events, and that is a change. The
    // second null finds nothing to remove, so the count stays at 2.
    feedTournaments(rt::Value::null());
    EXPECT_TRUE(MPTournamentManager::currentTournaments().empty());
    EXPECT_EQ(dialog.heard[std::string(MPTournamentManager::kTournamentsInfoChanged)], 2);
    feedTournaments(rt::Value::null());
    EXPECT_EQ(dialog.heard[std::string(MPTournamentManager::kTournamentsInfoChanged)], 2);
}

// Pool replies are treated differently from tournament replies: a pool missing from the list is
// dropped at once, whereas a missing tournament is kept.
TEST_F(MPTournamentManagerTest, APoolLeftOutIsDroppedAndTheMembersOfUnheldPoolsIgnored) {
    MPTournamentEar dialog;
    MPTournamentEar element;
    element.listen(MPTournamentManager::kTournamentPoolInfoChanged);
    // The second argument lists further dispatchers that belong to the open dialog. Only the
    // element listens here, which shows that pool changes reach these too.
    MPTournamentManager::setCurrentDialog(dialog.dispatcher, {element.dispatcher});
    const std::string changed(MPTournamentManager::kTournamentPoolInfoChanged);
    // Member 5 names pool 9, which is not in the list, and must be passed over without creating a
    // pool. The own entry for pool 1 becomes that pool's m_Player.
    feedPools(mpList({mpPool(1, 10), mpPool(2, 11)}),
              mpList({mpMember(1, kMPTournamentTestOwnId), mpMember(9, 5)}));
    EXPECT_EQ(element.heard[changed], 1);
    ASSERT_NE(MPTournamentManager::getPool(1), nullptr);
    EXPECT_NE(MPTournamentManager::getPool(1)->m_Player, nullptr);
    // Pool 1 is unchanged, so the second notification comes from the loss of pool 2 alone.
    feedPools(mpList({mpPool(1, 10)}));
    EXPECT_EQ(MPTournamentManager::getPool(2), nullptr);
    EXPECT_EQ(element.heard[changed], 2);
    // The pool has pool id 1 and tournament id 10, so getEvent finds it by its pool id.
    EXPECT_EQ(MPTournamentManager::getEvent(1), MPTournamentManager::getPool(1)) << "a pool first";
    // The dialog closed: nobody hears.
    dialog.dispatcher.reset();
    // The element's dispatcher is still alive but is no longer told once the dialog's own is gone.
    // The pools are cleared all the same, so the data does not depend on a listener.
    feedPools(rt::Value::null());
    EXPECT_TRUE(MPTournamentManager::currentPools().empty());
    EXPECT_EQ(element.heard[changed], 2);
}

TEST_F(MPTournamentManagerTest, NewRegistrationsTellTheDialogAndTheSameOnesDoNot) {
    MPTournamentEar dialog;
    dialog.listen(MPTournamentManager::kTournamentsInfoChanged);
    MPTournamentManager::setCurrentDialog(dialog.dispatcher);
    const std::string changed(MPTournamentManager::kTournamentsInfoChanged);
    feedRegistrations(mpList({rt::Value(3)}));
    // The first registration may itself have told the dialog, so the counts are cleared to look at
    // the next reply alone.
    dialog.heard.clear();
    feedRegistrations(mpList({rt::Value(3), rt::Value(5)}));
    // Only at least one event is asked for, since the number of notifications for one new
    // registration is not part of the rule.
    EXPECT_GE(dialog.heard[changed], 1);
    EXPECT_TRUE(MPTournamentManager::isRegistered(5));
    dialog.heard.clear();
    feedRegistrations(mpList({rt::Value(3), rt::Value(5)}));
    EXPECT_EQ(dialog.heard[changed], 0);
    // A reply without a list: registered for nothing.
    MPTournamentManager::onLoadRegistrationComplete(nullptr);
    // A null reply is taken as an empty list, so registrations 3 and 5 that were held before are
    // dropped.
    EXPECT_FALSE(MPTournamentManager::isRegistered(3));
}

// Four loads make one cycle, and each reply counts as done even if it is null or empty. Otherwise
// one bad answer would keep the callback waiting.
TEST_F(MPTournamentManagerTest, AnEmptyPlayerReplyStillCompletesTheCycle) {
    // The second pass proves that the count returns to its start and that a new callback can be
    // set and completes in the same way.
    for (int cycle = 0; cycle < 2; ++cycle) {
        int called = 0;
        MPTournamentManager::setLoadCallback([&] { ++called; });
        MPTournamentManager::loadInfo();
        EXPECT_EQ(MPTournamentManager::loadCount(), 4);
        MPTournamentManager::onPlayerInfoComplete(mpReply(rt::Value::null()));
        MPTournamentManager::onTournamentPoolsComplete(nullptr);
        MPTournamentManager::onLoadTournamentsComplete(mpReply(mpList({})));
        // Three of the four replies are in, so nothing may have been called yet. The registration
        // reply comes last here and completes the cycle.
        EXPECT_EQ(called, 0);
        MPTournamentManager::onLoadRegistrationComplete(mpReply(rt::Value::null()));
        EXPECT_EQ(called, 1) << "cycle " << cycle;
        EXPECT_EQ(MPTournamentManager::loadCount(), 0);
    }
    // The arena icon is refreshed once per completed cycle, not once per reply.
    EXPECT_EQ(arenaUpdates, 2);
    EXPECT_EQ(MPTournamentManager::player(), nullptr);
}

// The player record keeps the times of the announcements already shown. They outlive a reset of
// the manager, which is how an event announced before a restart is not announced again.
TEST_F(MPTournamentManagerTest, StartIsAnnouncedBeforeSignupAndEachOncePerPlayer) {
    auto main = makeMainPlayer();
    main->m_PlayerDataLoaded = true;
    rt::Event tick{rt::Event::kTimer};
    for (int restart = 0; restart < 2; ++restart) {
        // Starts a cycle so that replies are outstanding. The tick that follows must show nothing,
        // as the manager does not yet know the pools and events.
        MPTournamentManager::loadInfo();
        MPTournamentManager::showTournamentStartAndSignupDialogs(tick);
        // On the second pass the list still holds the two entries of the first, so it can be
        // required to be empty only on the first.
        EXPECT_TRUE(shown.empty() || restart > 0) << "replies still pending";
        feedPools(mpList({mpPool(1, 10, 4, kMPTournamentTestNow - 1000)}));
        feedTournaments(mpList({mpEvent(20, 1, kMPTournamentTestNow + 5000, kMPTournamentTestNow - 100)}));
        MPTournamentManager::showTournamentStartAndSignupDialogs(tick);
        // The list is not cleared between passes. Still having exactly two entries after the
        // second pass means that nothing was shown again.
        EXPECT_EQ(shown, (std::vector<std::string>{"start", "signup"})) << "restart " << restart;
        MPTournamentManager::reset();
        // The reset took the callbacks away as well, so they are set anew. Without them the second
        // pass would prove nothing about repeats.
        MPTournamentManager::Presenter presenter;
        presenter.tournamentStartAnnounceDialog = [this] { shown.push_back("start"); };
        presenter.tournamentSignupAnnounceDialog = [this] { shown.push_back("signup"); };
        presenter.updateArenaIcon = [] {};
        presenter.mayAnnounce = [] { return true; };
        MPTournamentManager::setPresenter(presenter);
    }
    // The remembered values are the event's own times, not the time of showing: 999000 is the
    // start of the pool and 999900 the opening of the registration.
    EXPECT_EQ(main->getLastTournamentStartNotifyT(), static_cast<uint32_t>(kMPTournamentTestNow - 1000));
    EXPECT_EQ(main->getLastTournamentSignupNotifyT(), static_cast<uint32_t>(kMPTournamentTestNow - 100));
}

// The first argument is the answer given in the confirmation: 0 declines and 1 goes ahead.
TEST_F(MPTournamentManagerTest, ADeclinedCancelSendsNothing) {
    managers::TransactionManager::init();
    int called = 0;
    MPTournamentManager::cancelRegistration(
        0, [&] { ++called; }, 5);
    EXPECT_EQ(managers::TransactionManager::waitingBatchCount(), 0u);
    MPTournamentManager::cancelRegistration(
        1, [&] { ++called; }, 5);
    // Accepting queues one batch. The callback has still not run, because it waits for an answer
    // and none arrives in this test.
    EXPECT_EQ(managers::TransactionManager::waitingBatchCount(), 1u);
    EXPECT_EQ(called, 0);
}

// ---- battles ---------------------------------------------------------------------------------------

TEST_F(MPTournamentManagerTest, AReplyEntryTwoSetsBothStakes) {
    // Index 2 of the reply holds the stake as text. "-12" is read as a number, stored as the loss,
    // and its opposite, 12, becomes the win.
    MPTournamentManager::loadInfo(mpReply(rt::Value(1), rt::Value("-12")));
    EXPECT_EQ(MPTournamentManager::winElo(), 12);
    EXPECT_EQ(MPTournamentManager::loseElo(), -12);
    MPTournamentManager::loadInfo(mpReply(rt::Value(1), rt::Value(0)));
    EXPECT_EQ(MPTournamentManager::winElo(), 12) << "a falsy entry leaves them";
}

TEST_F(MPTournamentManagerTest, EndedUncollectedPoolsPresentTheirRewardOnce) {
    // Builds new reply objects on each call, so the second feed does not share objects with the
    // records made from the first.
    const auto pools = [] {
        return mpList({mpPool(1, 10, 6), mpPool(2, 11, 6), mpPool(3, 12, 5), mpPool(4, 13, 6)});
    };
    // Pool 1: another member ahead of the player; 3 closing; 4 collected.
    feedPools(pools(), mpList({mpMember(1, kMPTournamentTestOwnId), mpMember(1, 7, 0, 2, 0),
                               mpMember(2, kMPTournamentTestOwnId), mpMember(3, kMPTournamentTestOwnId),
                               mpMember(4, kMPTournamentTestOwnId, 0, 0, 0, 1)}));
    // In pool 1 both members have 3 tokens, so player 7's two wins put the local player second. In
    // pool 2 the player is alone and therefore first. The order of the dialogs follows the order
    // of the pools.
    EXPECT_EQ(shown, (std::vector<std::string>{"reward 1 place 2", "reward 2 place 1"}));
    shown.clear();
    // The same ended pools arrive again with no member list. Since the record of what was shown
    // was just emptied, a repeated reward dialog would be noticed.
    feedPools(pools());
    EXPECT_TRUE(shown.empty());
}

// Both feeds have 1 win and 2 losses and differ only in attacks, 3 against 4, so the limit on
// attacks is what changes the answer. The second feed refreshes the member already held.
TEST_F(MPTournamentManagerTest, LosingNeedsFewerThanFourAttacksAndMoreLossesThanWins) {
    feedPools(mpList({mpPool(1, 10)}), mpList({mpMember(1, kMPTournamentTestOwnId, 3, 1, 2)}));
    EXPECT_TRUE(MPTournamentManager::isLosingAny());
    feedPools(mpList({mpPool(1, 10)}), mpList({mpMember(1, kMPTournamentTestOwnId, 4, 1, 2)}));
    EXPECT_FALSE(MPTournamentManager::isLosingAny());
}

TEST_F(MPTournamentManagerTest, PartyOfANegativeEventIsNullAndUnknownCachedPlayersAreSkipped) {
    auto main = makeMainPlayer();
    // An empty optional marks the negative event, while event 0 already gives a party, even if
    // that party may have no pets in it.
    EXPECT_FALSE(MPTournamentManager::getPartyAsArray(*main, -1).has_value());
    EXPECT_TRUE(MPTournamentManager::getPartyAsArray(*main, 0).has_value());
    MPTournamentManager::addTournamentPlayer(std::make_shared<game::TournamentPlayer>(mpMember(1, 5)));
    MPTournamentManager::addTournamentPlayer(std::make_shared<game::TournamentPlayer>(mpMember(1, 6)));
    // Has the same player id as the first entry but two attacks. Adding it replaces the earlier
    // record in the cache instead of adding a second one.
    const auto replacement = std::make_shared<game::TournamentPlayer>(mpMember(1, 5, 2));
    MPTournamentManager::addTournamentPlayer(replacement);
    // The result follows the order of the ids asked for, not the order of insertion, and the
    // unknown 99 leaves no gap. Callers can therefore not match results to ids by index.
    const auto players = MPTournamentManager::getTournamentPlayers({6, 99, 5});
    ASSERT_EQ(players.size(), 2u);
    EXPECT_EQ(players[0]->m_PlayerId, 6);
    EXPECT_EQ(players[1], replacement);
    EXPECT_EQ(MPTournamentManager::getTournamentPlayer(99), nullptr);
}

#endif

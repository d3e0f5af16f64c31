// Eligibility, statuses, ordering, cups and tiers, and the sample monsters of
// an event.
#include "game/tournament/MPTournamentManager.h"

#include "engine/app/LocalizationManager.h"
#include "engine/creatures/MonsterManager.h"
#include "engine/creatures/MonsterRarityManager.h"
#include "engine/creatures/MonsterTag.h"
#include "engine/creatures/Pet.h"
#include "engine/creatures/vo/MonsterRarityTagVO.h"
#include "engine/defs/Macro.h"
#include "engine/defs/loot/TournamentRestrictionTag.h"
#include "engine/util/Rand.h"
#include "game/player/Player.h"
#include "game/tournament/TournamentEvent.h"
#include "game/tournament/TournamentPlayer.h"
#include "game/tournament/TournamentPool.h"
#include "rt/app/Log.h"
#include "rt/lang/Array.h"
#include "rt/lang/Value.h"
#include "rt/lang/Vector.h"

#include <algorithm>
#include <cmath>
#include <set>

namespace game {

namespace {

constexpr const char* kMPTournamentRulesLog = "MPTournamentManager";
// Only pets at the top level may enter.
constexpr int32_t kMPTournamentRulesPetLevel = 25;
// Upper limit of the samples: a rarity with fewer monsters gives all it has.
constexpr size_t kMPTournamentRulesSampleCount = 3;
// Shared by getRandomNames and getRandomIds, which both seed with the event id; different values
// would make the two draw differently.
constexpr int32_t kMPTournamentRulesSampleSpin = 100;

// The ids of a restriction list (a vector of int or an array); none for anything else.
std::vector<int32_t> mpTournamentRulesIds(const rt::Value& list) {
    // An empty result has a meaning for the callers: that list restricts nothing. A value of
    // another type therefore acts like an empty list.
    std::vector<int32_t> ids;
    if (const auto vector = list.as<rt::VectorInt>())
        ids = vector->items();
    else if (const auto array = list.as<rt::Array>()) {
        for (const rt::Value& item : array->items())
            ids.push_back(item.toInt32());
    }
    return ids;
}

// False for an empty list, so callers that treat an empty list as no restriction must test for
// that themselves.
bool mpTournamentRulesHas(const std::vector<int32_t>& ids, int32_t id) {
    return std::find(ids.begin(), ids.end(), id) != ids.end();
}

MPTournamentManager::PetList mpTournamentRulesPlayerPets() {
    const auto& main = Player::player();
    if (!main)
        return {};
    // The list may come back null, which counts as no pets. Otherwise the list is copied, while
    // the pets in it stay shared with the player.
    auto pets = main->getHabitatAndCryoPets(0);
    return pets ? *pets : MPTournamentManager::PetList{};
}

int32_t mpTournamentRulesMedals(const TournamentEvent& event) {
    const auto& record = MPTournamentManager::player();
    // Before the player's record arrives there are no medals to count.
    return record ? record->getMedalsForEvent(event) : 0;
}

} // namespace

// ---- eligibility -----------------------------------------------------------------------------------

bool MPTournamentManager::canRegister(const TournamentEvent& event) {
    return canRegister(event, mpTournamentRulesPlayerPets());
}

bool MPTournamentManager::canRegister(const TournamentEvent& event, const PetList& pets) {
    // A pool is an event that has already been formed, so it is turned down by its type before the
    // registration is looked at.
    if (dynamic_cast<const TournamentPool*>(&event) || registered(event))
        return false;
    // At least six eligible pets are needed: 5 is refused, 6 is accepted.
    return countOfEligiblePets(event, pets) > 5;
}

int32_t MPTournamentManager::countOfEligiblePets(const TournamentEvent& event) {
    return countOfEligiblePets(event, mpTournamentRulesPlayerPets());
}

// By the rarity's name, and element or creature: a pet in either list counts.
int32_t MPTournamentManager::countOfEligiblePets(const TournamentEvent& event, const PetList& pets) {
    // An unknown rarity leaves this null, and the loop then skips every pet, so the count is 0
    // rather than unrestricted.
    const auto rarity = managers::MonsterRarityManager::getRarity(rt::Value(event.m_RarityId));
    const std::string rarityName = rarity ? rarity->m_Name : std::string();
    const auto restriction = getTournamentRestriction(&event);
    const std::vector<int32_t> elements =
        restriction ? mpTournamentRulesIds(restriction->m_SpecificElements) : std::vector<int32_t>{};
    const std::vector<int32_t> creatures =
        restriction ? mpTournamentRulesIds(restriction->m_SpecificPets) : std::vector<int32_t>{};
    // True both when the event has no restriction and when it has one whose two lists are empty;
    // level and rarity still apply.
    const bool open = elements.empty() && creatures.empty();
    int32_t count = 0;
    for (const PetPtr& pet : pets) {
        // The tag is tested here because the element and creature checks below read it without a
        // further test.
        if (!pet || !pet->tag() || pet->level() != kMPTournamentRulesPetLevel || !rarity ||
            pet->getRarityName() != rarityName)
            continue;
        // With elements {2} and creatures {40}, a pet of element 2 and creature 7 counts, and so
        // does one of element 5 and creature 40. A pet of element 5 and creature 7 does not.
        if (open || mpTournamentRulesHas(elements, pet->tag()->elementId) ||
            mpTournamentRulesHas(creatures, pet->tag()->id))
            ++count;
    }
    return count;
}

MPTournamentManager::PetList MPTournamentManager::getAvailableTournamentPets(const TournamentEvent& event) {
    return getAvailableTournamentPets(event, mpTournamentRulesPlayerPets());
}

// By the rarity's id, and element and creature: a pet must be in every non-empty list.
MPTournamentManager::PetList MPTournamentManager::getAvailableTournamentPets(const TournamentEvent& event,
                                                                             const PetList& pets) {
    PetList available;
    for (const PetPtr& pet : pets) {
        // Pets without a tag are dropped at this step, which lets the filter below read pet->tag()
        // directly.
        if (pet && pet->tag() && pet->level() == kMPTournamentRulesPetLevel &&
            pet->tag()->rarityId == event.m_RarityId)
            available.push_back(pet);
    }
    const auto restriction = getTournamentRestriction(&event);
    if (!restriction)
        return available;
    const std::vector<int32_t> elements = mpTournamentRulesIds(restriction->m_SpecificElements);
    const std::vector<int32_t> creatures = mpTournamentRulesIds(restriction->m_SpecificPets);
    // An empty list removes nothing. With elements {2} and creatures {40}, a pet of element 2 and
    // creature 7 is removed here although countOfEligiblePets counts it; only element 2 together
    // with creature 40 stays.
    std::erase_if(available, [&](const PetPtr& pet) {
        return (!elements.empty() && !mpTournamentRulesHas(elements, pet->tag()->elementId)) ||
               (!creatures.empty() && !mpTournamentRulesHas(creatures, pet->tag()->id));
    });
    // The two rules differ for a list with both kinds: a player may register
    // with pets the party screen will not take.
    if (!elements.empty() && !creatures.empty() &&
        countOfEligiblePets(event, pets) != static_cast<int32_t>(available.size()))
        rt::Log::warning(kMPTournamentRulesLog, "event " + std::to_string(event.m_Id) + " counts " +
                                                    std::to_string(countOfEligiblePets(event, pets)) +
                                                    " eligible pets but offers " +
                                                    std::to_string(available.size()));
    return available;
}

bool MPTournamentManager::getPetIsInMPTournament(const engine::Pet& pet) {
    const auto& main = Player::player();
    if (!main)
        return false;
    // The party ids are compared with the pet's own index, not with its creature id, so another
    // pet of the same kind does not match.
    const std::vector<int32_t> ids = main->getAllTournamentPetIds();
    return mpTournamentRulesHas(ids, pet.getIndex());
}

// ---- statuses --------------------------------------------------------------------------------------

bool MPTournamentManager::isRegistrationOpen(const TournamentEvent* event) {
    // The status is held signed and the constants are unsigned, hence the cast; a negative status
    // becomes a very large number and matches none of them. A null event is simply not open.
    return event && static_cast<uint32_t>(event->m_Status) == kTournamentStatusRegistrationOpen;
}

bool MPTournamentManager::isClosing(const TournamentEvent* event) {
    // Closing counts only for a player registered for the event. For others a closing event passes
    // none of the four status tests, which also affects its place in sortEvents.
    return event && static_cast<uint32_t>(event->m_Status) == kTournamentStatusClosing &&
           isRegistered(event->m_Id);
}

bool MPTournamentManager::isActive(const TournamentEvent* event) {
    // Covers the range 2 to 4, that is registered, matchmaking and active; 1 and 5 fall outside.
    // The comparison is signed, so negative values fail as well.
    return event && event->m_Status >= static_cast<int32_t>(kTournamentStatusRegistered) &&
           event->m_Status <= static_cast<int32_t>(kTournamentStatusActive);
}

bool MPTournamentManager::isFinished(const TournamentEvent* event) {
    return event && static_cast<uint32_t>(event->m_Status) == kTournamentStatusEnded;
}

bool MPTournamentManager::isAnyRegistrationOpen() {
    // Asks whether there is something left to sign up for: open events the player has already
    // joined do not count. Pools are not looked at.
    return std::any_of(s_CurrentTournaments.begin(), s_CurrentTournaments.end(), [](const auto& entry) {
        return isRegistrationOpen(entry.second.get()) && !isRegistered(entry.second->m_Id);
    });
}

bool MPTournamentManager::isAnyActive() {
    // Needs both an active status and the player's registration, so a running event the player did
    // not join gives false.
    return std::any_of(s_CurrentTournaments.begin(), s_CurrentTournaments.end(), [](const auto& entry) {
        return isActive(entry.second.get()) && isRegistered(entry.second->m_Id);
    });
}

// ---- lookups and order -----------------------------------------------------------------------------

MPTournamentManager::EventPtr MPTournamentManager::getEvent(int32_t id) {
    // The id is tried as a key of the pools first and of the tournaments second; when both maps
    // hold it, the pool is returned.
    if (const auto pool = s_CurrentPools.find(id); pool != s_CurrentPools.end())
        return pool->second;
    const auto event = s_CurrentTournaments.find(id);
    return event != s_CurrentTournaments.end() ? event->second : nullptr;
}

MPTournamentManager::PoolPtr MPTournamentManager::getPool(int32_t id) {
    const auto pool = s_CurrentPools.find(id);
    return pool != s_CurrentPools.end() ? pool->second : nullptr;
}

int32_t MPTournamentManager::sortEvents(const TournamentEvent& x, const TournamentEvent& y) {
    using Test = bool (*)(const TournamentEvent*);
    // The tests run in order of rank, and the first one on which the two events differ decides.
    // Status 3 against status 1 gives -1, since only the first is active. An event that passes no
    // test, such as a closing one without registration, comes after a finished one.
    for (Test test : {static_cast<Test>(&isActive), static_cast<Test>(&isRegistrationOpen),
                      static_cast<Test>(&isClosing), static_cast<Test>(&isFinished)}) {
        const bool a = test(&x);
        const bool b = test(&y);
        if (a != b)
            return a ? -1 : 1;
    }
    // Reached only when all four tests agree; then the earlier start comes first. Two ended events
    // starting at 100 and 200 give -1 in that order.
    if (x.m_Start < y.m_Start)
        return -1;
    if (y.m_Start < x.m_Start)
        return 1;
    return 0;
}

std::vector<MPTournamentManager::PoolPtr> MPTournamentManager::getPools() {
    std::vector<PoolPtr> pools;
    for (const auto& [id, pool] : s_CurrentPools)
        pools.push_back(pool);
    // The sort is stable and the map is walked by rising key, so pools that compare equal stay in
    // key order from call to call.
    std::stable_sort(pools.begin(), pools.end(),
                     [](const PoolPtr& a, const PoolPtr& b) { return sortEvents(*a, *b) < 0; });
    return pools;
}

std::vector<MPTournamentManager::EventPtr> MPTournamentManager::getAllEvents() {
    // Pools go in first, so they stay ahead of tournaments that compare equal. From the
    // tournaments only open ones and closing ones with a registration are added; active and ended
    // ones appear here only as pools. No tournament is added twice, as its status can match just
    // one of the two loops.
    std::vector<EventPtr> events;
    for (const auto& [id, pool] : s_CurrentPools)
        events.push_back(pool);
    for (const auto& [id, event] : s_CurrentTournaments) {
        if (isRegistrationOpen(event.get()))
            events.push_back(event);
    }
    for (const auto& [id, event] : s_CurrentTournaments) {
        if (isClosing(event.get()))
            events.push_back(event);
    }
    std::stable_sort(events.begin(), events.end(),
                     [](const EventPtr& a, const EventPtr& b) { return sortEvents(*a, *b) < 0; });
    return events;
}

// Null when no restriction is defined for the id, which the eligibility rules read as open to all
// elements and creatures.
std::shared_ptr<engine::TournamentRestrictionTag> MPTournamentManager::getTournamentRestriction(int32_t id) {
    const auto tag = s_RestrictionHash.find(id);
    return tag != s_RestrictionHash.end() ? tag->second : nullptr;
}

std::shared_ptr<engine::TournamentRestrictionTag>
MPTournamentManager::getTournamentRestriction(const TournamentEvent* event) {
    return event ? getTournamentRestriction(event->m_RestrictionId) : nullptr;
}

// ---- the services' questions ----------------------------------------------------------------------

std::optional<std::vector<int32_t>> MPTournamentManager::currentEventIds() {
    // Not known yet is kept apart from known to be empty: after the first reply, an empty vector
    // means there really are no events.
    if (!s_TournamentsLoaded)
        return std::nullopt;
    // The set merges an event that is both listed and behind a pool, and gives the ids in rising
    // order.
    std::set<int32_t> ids;
    for (const auto& [id, event] : s_CurrentTournaments)
        ids.insert(id);
    // Takes the event id from the pool, not the map's key. Tournaments 4 and 9 with a pool of key
    // 70 for event 4 give {4, 9}.
    for (const auto& [id, pool] : s_CurrentPools)
        ids.insert(pool->m_Id);
    return std::vector<int32_t>(ids.begin(), ids.end());
}

bool MPTournamentManager::eventOpenToPlayer(int32_t eventId) {
    // Only the tournaments are searched, so a pool's key is not accepted here as an event id.
    const auto found = s_CurrentTournaments.find(eventId);
    if (found == s_CurrentTournaments.end())
        return false;
    const auto& event = found->second;
    // isClosing is false for a player without registration, but the last test turns that case
    // down. For a registered player, statuses 0 to 4 pass.
    return !isFinished(event.get()) && !isClosing(event.get()) && isRegistered(eventId);
}

std::optional<int32_t> MPTournamentManager::maxParty(const rt::Value& event) {
    // A value that holds no TournamentEvent gives a null record, which the lookup turns into a
    // null restriction and so into no limit.
    const auto record = event.as<TournamentEvent>();
    const auto restriction = getTournamentRestriction(record.get());
    if (!restriction)
        return std::nullopt;
    return restriction->m_MaxParty;
}

// ---- cups and tiers --------------------------------------------------------------------------------

int32_t MPTournamentManager::getCup(int32_t medals) {
    // Tested from the highest cup down, and strictly: a count equal to a limit stays in the lower
    // cup. If the silver limit were 100, 100 medals would be bronze and 101 silver.
    if (medals > Macro::getVal("TournamentCupPlatinum"))
        return static_cast<int32_t>(kPlatinumCup);
    if (medals > Macro::getVal("TournamentCupGold"))
        return static_cast<int32_t>(kGoldCup);
    if (medals > Macro::getVal("TournamentCupSilver"))
        return static_cast<int32_t>(kSilverCup);
    return static_cast<int32_t>(kBronzeCup);
}

int32_t MPTournamentManager::getCup(const TournamentEvent* event) {
    if (!event)
        return static_cast<int32_t>(kBronzeCup);
    // A pool keeps the cup stored in it, so its answer does not move with the player's medals; for
    // other events the cup follows the current count.
    if (const auto* pool = dynamic_cast<const TournamentPool*>(event))
        return pool->m_Cup;
    return getCup(mpTournamentRulesMedals(*event));
}

int32_t MPTournamentManager::getTier(const TournamentEvent* event) {
    // Reads the player's medals for pools too, where getCup uses the stored cup. A null event
    // counts as 0 medals and ends in tier 1.
    double medals = event ? mpTournamentRulesMedals(*event) : 0;
    const double platinum = Macro::getVal("TournamentCupPlatinum");
    const double gold = Macro::getVal("TournamentCupGold");
    const double silver = Macro::getVal("TournamentCupSilver");
    // Tiers are measured from the start of the cup, so that cup's limit is taken off once. With
    // silver 200, gold 500 and tier limits 100 and 200, 650 medals leave 150 and give tier 2.
    // Exactly 500 is still silver, leaves 300 and gives tier 3.
    if (medals > platinum)
        medals -= platinum;
    else if (medals > gold)
        medals -= gold;
    else if (medals > silver)
        medals -= silver;
    // Drops any fraction left by the subtraction, so the tier limits are compared with whole
    // medals.
    const double withinCup = std::trunc(medals);
    // The third tier must be tested before the second, because a count above the higher limit is
    // above the lower one too.
    if (withinCup > Macro::getVal("TournamentTier3"))
        return 3;
    if (withinCup > Macro::getVal("TournamentTier2"))
        return 2;
    return 1;
}

std::string MPTournamentManager::getLocalizedTier(const TournamentEvent* event) {
    // The tier number completes the message key, as in tournaments_tier_2, so there must be a text
    // for each of 1, 2 and 3.
    return managers::LocalizationManager::msg("tournaments_tier_" + std::to_string(getTier(event)));
}

// ---- sample monsters -------------------------------------------------------------------------------

std::vector<std::string> MPTournamentManager::getRandomNames(const TournamentEvent& event) {
    std::vector<std::string> names;
    // A null tag adds an empty name instead of being skipped, which keeps this list as long as the
    // one in getRandomIds.
    for (const auto& tag : managers::MonsterManager::getMonstersWithRarity(event.m_RarityId))
        names.push_back(tag ? tag->name : std::string());
    // The event id is the seed, so an event shows the same monsters on each call as long as the
    // rarity's list stays the same.
    engine::Rand rand(static_cast<uint32_t>(event.m_Id), kMPTournamentRulesSampleSpin);
    rand.shuffleArray(names);
    // Cut after the shuffle; cutting earlier would pick the same first three monsters for all
    // events of a rarity.
    if (names.size() > kMPTournamentRulesSampleCount)
        names.resize(kMPTournamentRulesSampleCount);
    return names;
}

std::vector<int32_t> MPTournamentManager::getRandomIds(const TournamentEvent& event) {
    std::vector<int32_t> ids;
    // Built in the same order and length as the names, with 0 for a null tag, so that the equal
    // seed below can pick matching monsters. A change to the filling or seeding here has to be
    // made in getRandomNames as well.
    for (const auto& tag : managers::MonsterManager::getMonstersWithRarity(event.m_RarityId))
        ids.push_back(tag ? tag->id : 0);
    engine::Rand rand(static_cast<uint32_t>(event.m_Id), kMPTournamentRulesSampleSpin);
    rand.shuffleArray(ids);
    if (ids.size() > kMPTournamentRulesSampleCount)
        ids.resize(kMPTournamentRulesSampleCount);
    return ids;
}

} // namespace game

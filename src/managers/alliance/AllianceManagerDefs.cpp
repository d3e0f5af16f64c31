// The alliance service's definitions half: the challenge records of the data
// file, their lookups and the challenge constants.
#include "managers/alliance/AllianceManager.h"

#include "engine/app/LocalizationManager.h"
#include "engine/defs/DefsCatalogue.h"
#include "managers/challenge/ChallengeBattleTag.h"
#include "managers/challenge/ChallengePlanetTag.h"
#include "rt/app/Log.h"

#include <string>
#include <unordered_set>

namespace managers {

namespace {

// Holds the manager's single state object and fills it with the challenge definitions. init
// prepares messages and authors, then loadLocal reads the two tag lists and loadFinalize derives
// the lookup by id and the list of unique images from them. The getters read only these results.
// Constants are resolved in order: an override, the fixed table, then values computed from the
// current map.
constexpr std::string_view kAllianceManagerDefsLog = "AllianceManager";

// Null entries are dropped here, which lets the loops over the tag lists dereference without a
// test.
template <typename T> std::vector<std::shared_ptr<T>> allianceManagerDefsList(std::string_view key) {
    std::vector<std::shared_ptr<T>> result;
    const auto list = engine::DefsList<T>::of(engine::DefsCatalogueSupport::dataValue(key), key,
                                              AllianceManager::kStepName);
    for (const std::shared_ptr<T>& tag : list) {
        if (tag)
            result.push_back(tag);
    }
    return result;
}

// kAny matches from either side: a wanted 3 accepts tags holding 3 or kAny, and a wanted kAny
// accepts any tag.
bool allianceManagerDefsMatches(int32_t wanted, int32_t value) {
    return wanted == AllianceManager::kAny || value == AllianceManager::kAny || wanted == value;
}

} // namespace

// One object, created on first use. reset assigns a new State into it, so references to it stay
// valid while its contents change.
AllianceManager::State& AllianceManager::state() {
    static State s_State;
    return s_State;
}

// Localisation has to be ready before this runs, since loadFinalize translates the planet names.
void AllianceManager::init() {
    State& current = state();
    current.s_AllianceHash.clear();
    initMessages();
    buildPlaceholderAuthors();
    loadLocal();
    // Raised only after loading, so inited never answers true halfway through.
    state().inited = true;
    state().onGameLoadCompleteCalled = false;
}

bool AllianceManager::inited() {
    return state().inited;
}

void AllianceManager::loadLocal() {
    State& current = state();
    current.s_ChallengePlanetTags = allianceManagerDefsList<ChallengePlanetTag>(kDataKeyChallengePlanets);
    current.s_ChallengeBattleTags = allianceManagerDefsList<ChallengeBattleTag>(kDataKeyChallengeBattles);
    loadFinalize();
}

void AllianceManager::loadFinalize() {
    State& current = state();
    current.s_ChallengePlanetTagsWithUniqueImages.clear();
    current.s_ChallengePlanetTagHash.clear();
    std::unordered_set<std::string> seen;
    for (const PlanetTagPtr& tag : current.s_ChallengePlanetTags) {
        // The key is overwritten by its translation. Running this twice on the same tags would
        // look up the translated text as if it were a key.
        tag->m_LocName = LocalizationManager::msg(tag->m_LocName);
        // For a repeated id the later tag wins in the lookup, while the tag list keeps both.
        current.s_ChallengePlanetTagHash[tag->id] = tag;
        const std::string filename = tag->getFilename();
        // The first tag with a filename represents it. Filenames a, b, a and an empty one leave
        // the first two tags.
        if (!filename.empty() && seen.insert(filename).second)
            current.s_ChallengePlanetTagsWithUniqueImages.push_back(tag);
    }
}

void AllianceManager::reset() {
    stopTimer();
    // Drops the loaded tags as well, so the tag getters come back empty until loadLocal runs
    // again.
    state() = State();
    resetChallenge();
    initMessages();
}

// Keeps the order of the data file and returns an empty list when nothing fits. Difficulty 2 with
// kAny for the other two returns the tags whose difficulty is 2 or kAny.
AllianceManager::BattleTagList
AllianceManager::getChallengeBattleTags(int32_t difficulty, int32_t rarityOrder, int32_t spaceshipUpgrade) {
    BattleTagList result;
    for (const BattleTagPtr& tag : state().s_ChallengeBattleTags) {
        if (allianceManagerDefsMatches(difficulty, tag->m_Difficulty) &&
            allianceManagerDefsMatches(rarityOrder, tag->m_RarityOrder) &&
            allianceManagerDefsMatches(spaceshipUpgrade, tag->m_SpaceshipUpgrade))
            result.push_back(tag);
    }
    return result;
}

AllianceManager::PlanetTagList AllianceManager::getChallengePlanetTags() {
    return state().s_ChallengePlanetTags;
}

AllianceManager::PlanetTagList AllianceManager::getChallengePlanetTagsWithUniqueImages() {
    return state().s_ChallengePlanetTagsWithUniqueImages;
}

// An unknown id gives null, which callers have to test.
AllianceManager::PlanetTagPtr AllianceManager::getChallengePlanetTag(int32_t id) {
    const auto& hash = state().s_ChallengePlanetTagHash;
    const auto found = hash.find(id);
    return found == hash.end() ? nullptr : found->second;
}

rt::Value AllianceManager::getChallengeConstant(std::string_view name) {
    if (rt::Value overridden = getChallengeConstantOverride(name); !overridden.isNullish())
        return overridden;
    struct Fixed {
        std::string_view name;
        int32_t value;
    };
    static constexpr Fixed kFixed[] = {
        {"kChallengeMinMembers", 8},
        {"kChallengeMatchmakingHistoryLength", 2},
        {"kChallengeMinSecondsSinceLastAttack", 0},
        {"kChallengePointsHoldPlanetPeriodMinutes", 60},
        {"kChallengePointsHoldPlanetPeriodPoints", 1},
        {"kChallengePointsHoldPlanetPeriodPointsMax", 4},
        {"kChallengePointsHoldPlanetMetaPeriodCount", 6},
        {"kChallengeCheckPetAvailability", 1},
        {"kChallengeFakeServerDelay", 0},
    };
    for (const Fixed& fixed : kFixed) {
        if (fixed.name == name)
            return rt::Value(fixed.value);
    }
    // This value and the next depend on the map and are 0 without one. Both methods read the
    // override themselves; calling back into this function would loop.
    if (name == "kChallengePlayerTeamSize")
        return rt::Value(getChallengePlayerTeamSize());
    if (name == "kChallengeFuelRegenPeriodMinutes")
        return rt::Value(getChallengeFuelRegenPeriodMinutes());
    if (name == "kChallengeFakePlayerCount")
        return rt::Value(std::string());
    // An unknown name is logged and answered with null, so a caller converting the result to a
    // number gets no sign of the mistake except the log.
    rt::Log::error(kAllianceManagerDefsLog,
                   "getChallengeConstant(" + std::string(name) + ") - is not overrideable");
    return rt::Value::null();
}

// Null means no override, which sends getChallengeConstant, the team size and the fuel period on
// to their own values.
rt::Value AllianceManager::getChallengeConstantOverride(std::string_view) {
    return rt::Value::null();
}

void AllianceManager::setChallengeConstantOverride(std::string_view, const rt::Value&) {}

} // namespace managers

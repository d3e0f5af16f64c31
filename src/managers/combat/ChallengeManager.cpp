/*
 * Loads challenge and tournament tags, works out what the main player has beaten and may fight,
 * and builds a challenge's enemies and rewards. loadLocal() fills the lists in the shared state
 * and loadFinalize() indexes them, so both must run before lookups by id find anything. A
 * tournament's challenge list is a ladder: the player's record holds a progress number for normal
 * and one for hard, and comparing it with a challenge's place in the ladder tells whether that
 * challenge is complete or open. Start actions on a challenge restrict the pets or replace the
 * enemies with the player's own party.
 */
#include "managers/combat/ChallengeManager.h"

#include "engine/creatures/Monster.h"
#include "engine/creatures/MonsterManager.h"
#include "engine/creatures/MonsterTag.h"
#include "engine/creatures/Pet.h"
#include "engine/creatures/vo/SpawnInfoVO.h"
#include "engine/defs/TagListFields.h"
#include "engine/defs/loot/RewardTag.h"
#include "engine/util/Utils.h"
#include "generated/io2/TournamentSaveData.h"
#include "managers/combat/CampaignManager.h"
#include "managers/combat/CampaignPlayer.h"
#include "managers/combat/CampaignView.h"
#include "managers/combat/vo/StartBattleActionVO.h"
#include "managers/combat/vo/TournamentOrderTag.h"
#include "managers/combat/vo/TournamentTag.h"
#include "rt/app/Log.h"
#include "rt/lang/Num.h"

#include <algorithm>
#include <string>

namespace managers {

namespace {

constexpr std::string_view kChallengeManagerLog = "ChallengeManager";

template <typename T> engine::DefsList<T> challengeManagerList(std::string_view key) {
    return engine::DefsList<T>::of(engine::DefsCatalogueSupport::dataValue(key), key,
                                   ChallengeManager::kCatalogueName);
}

std::vector<int32_t> challengeManagerInts(const rt::Value& field) {
    std::vector<int32_t> result;
    for (double value : engine::TagListFields::numbers(field))
        result.push_back(rt::num::toInt32(value));
    return result;
}

// Entries can be null, so callers test each one before reading its type.
ChallengeManager::ActionList challengeManagerActions(const rt::Value& actions) {
    return engine::TagListFields::records<vo::StartBattleActionVO>(actions, "m_ChallengeActions",
                                                                   kChallengeManagerLog);
}

void challengeManagerNoTournament(const vo::ChallengeTag& challenge) {
    rt::Log::error(kChallengeManagerLog,
                   "challenge " + std::to_string(challenge.id) + " is in no tournament");
}

} // namespace

// ---- life cycle -------------------------------------------------------------

void ChallengeManager::loadLocal() {
    auto& current = state();
    current.tags = challengeManagerList<vo::ChallengeTag>(kDataKey);
    current.s_TournamentTags = challengeManagerList<vo::TournamentTag>(kDataKeyTournaments);
    current.s_TournamentOrderTags = challengeManagerList<vo::TournamentOrderTag>(kDataKeyTournamentOrders);
}

// Null tags are skipped. When two tags share an id, the later one in the list replaces the earlier
// in the hash.
void ChallengeManager::loadFinalize() {
    auto& current = state();
    for (const RecordPtr& challenge : current.tags) {
        if (challenge)
            current.s_ChallengeHash[challenge->id] = challenge;
    }
    for (const TournamentPtr& tournament : current.s_TournamentTags) {
        if (tournament)
            current.s_TournamentHash[tournament->id] = tournament;
    }
}

// ---- lookups ----------------------------------------------------------------

ChallengeManager::RecordPtr ChallengeManager::getChallenge(int32_t id) {
    const auto& hash = state().s_ChallengeHash;
    const auto found = hash.find(id);
    return found == hash.end() ? nullptr : found->second;
}

ChallengeManager::TournamentPtr ChallengeManager::getTournament(int32_t id) {
    const auto& hash = state().s_TournamentHash;
    const auto found = hash.find(id);
    return found == hash.end() ? nullptr : found->second;
}

std::vector<ChallengeManager::TournamentPtr> ChallengeManager::getTournamets() {
    const auto& current = state();
    std::vector<TournamentPtr> result;
    // Only the first order tag counts. Once it exists its list is final: unknown ids are dropped,
    // and an empty result does not fall back to the full list.
    if (!current.s_TournamentOrderTags.empty() && current.s_TournamentOrderTags[0]) {
        for (int32_t id : challengeManagerInts(current.s_TournamentOrderTags[0]->m_TournamentIds)) {
            if (TournamentPtr tournament = getTournament(id))
                result.push_back(std::move(tournament));
        }
        return result;
    }
    // Without an order tag the tournaments come in tag list order, and null entries are copied
    // too.
    for (const TournamentPtr& tournament : current.s_TournamentTags)
        result.push_back(tournament);
    return result;
}

ChallengeManager::TournamentPtr
ChallengeManager::getTournamentFromChallenge(const vo::ChallengeTag& challenge) {
    // Matches by id, not by object. A challenge listed in several ladders belongs to the first
    // such tournament in the tag list, and its progress is read from that one.
    for (const TournamentPtr& tournament : state().s_TournamentTags) {
        if (!tournament)
            continue;
        const std::vector<int32_t> ladder = challengeManagerInts(tournament->m_ChallengeList);
        if (std::find(ladder.begin(), ladder.end(), challenge.id) != ladder.end())
            return tournament;
    }
    return nullptr;
}

// Zero-based place in the ladder, or -1 when absent: in [40, 41, 42], challenge 41 gives 1.
int32_t ChallengeManager::getChallengeIndex(const vo::ChallengeTag& challenge,
                                            const vo::TournamentTag& tournament) {
    const std::vector<int32_t> ladder = challengeManagerInts(tournament.m_ChallengeList);
    const auto found = std::find(ladder.begin(), ladder.end(), challenge.id);
    return found == ladder.end() ? -1 : static_cast<int32_t>(found - ladder.begin());
}

// ---- progress ---------------------------------------------------------------

int32_t ChallengeManager::getDataIndex(const io2::TournamentSaveData& data, int32_t difficulty) {
    if (difficulty == kDifficultyNormal)
        return data.getNormalIndex();
    if (difficulty == kDifficultyHard)
        return data.getHardIndex();
    // An unknown difficulty reads as no progress, and setDataIndex() writes nothing for it.
    return 0;
}

void ChallengeManager::setDataIndex(io2::TournamentSaveData& data, int32_t index, int32_t difficulty) {
    // Progress never goes down. With 5 stored, replaying the challenge at index 2 passes 3, and
    // max(3, 5) keeps 5.
    const int32_t value = std::max(index, getDataIndex(data, difficulty));
    if (difficulty == kDifficultyNormal)
        data.setNormalIndex(value);
    else if (difficulty == kDifficultyHard)
        data.setHardIndex(value);
}

int32_t ChallengeManager::progress(const vo::TournamentTag& tournament, int32_t difficulty) {
    // No player or no record for the tournament counts as progress 0, which leaves the first
    // challenge open and none complete.
    CampaignPlayer* player = CampaignPlayer::current();
    const auto data = player ? player->getTournamentData(tournament.id) : nullptr;
    return data ? getDataIndex(*data, difficulty) : 0;
}

int32_t ChallengeManager::getNextLevelDifficulty(int32_t difficulty) {
    // At the highest difficulty the result is that same difficulty, so callers never get a value
    // above it.
    return std::min(difficulty + 1, kHighestDifficulty);
}

bool ChallengeManager::isChallengeComplete(const vo::ChallengeTag& challenge, int32_t difficulty) {
    const TournamentPtr tournament = getTournamentFromChallenge(challenge);
    if (!tournament) {
        challengeManagerNoTournament(challenge);
        return false;
    }
    // Progress is the number of ladder steps beaten: with 3 stored, indexes 0, 1 and 2 are
    // complete and index 3 is not.
    return getChallengeIndex(challenge, *tournament) < progress(*tournament, difficulty);
}

bool ChallengeManager::canBattleChallenge(const vo::ChallengeTag& challenge, int32_t difficulty) {
    const TournamentPtr tournament = getTournamentFromChallenge(challenge);
    if (!tournament) {
        challengeManagerNoTournament(challenge);
        return false;
    }
    // Equality is allowed so that the next unbeaten step is open. With 3 stored, indexes 0 to 3
    // can be fought, and index 4 cannot.
    return progress(*tournament, difficulty) >= getChallengeIndex(challenge, *tournament);
}

void ChallengeManager::completeChallenge(const vo::ChallengeTag& challenge, int32_t difficulty) {
    const TournamentPtr tournament = getTournamentFromChallenge(challenge);
    if (!tournament) {
        challengeManagerNoTournament(challenge);
        return;
    }
    CampaignPlayer* player = CampaignPlayer::current();
    if (!player) {
        rt::Log::error(kChallengeManagerLog, "a challenge was completed without a main player");
        return;
    }
    const int32_t next = getNextLevelDifficulty(difficulty);
    // Must be read before the progress is written; afterwards there would be no way to tell a
    // fresh unlock from an old one, and the dialog would show again on every replay.
    const bool wasUnlocked = isDifficultlyUnlocked(*tournament, next);
    const int32_t index = getChallengeIndex(challenge, *tournament);
    auto data = player->getTournamentData(tournament->id);
    // The first completion in a tournament has no record yet, so one is created.
    if (!data)
        data = player->addTournamentData(tournament->id);
    // If the player could not supply a record either way, nothing is stored and no dialog appears.
    if (!data)
        return;
    // The index is zero-based and progress counts beaten steps, hence the + 1: beating index 2 of
    // a three-step ladder stores 3, which makes the last step complete.
    setDataIndex(*data, index + 1, difficulty);
    // This check fetches the record from the player again, so it sees the new progress only if
    // `data` is the player's own record and not a copy.
    if (!wasUnlocked && isDifficultlyUnlocked(*tournament, next))
        CampaignView::current().unlockNextChallengeDifficultyDialog(tournament, next);
}

bool ChallengeManager::isDifficultlyUnlocked(const vo::TournamentTag& tournament, int32_t difficulty) {
    const std::vector<int32_t> ladder = challengeManagerInts(tournament.m_ChallengeList);
    // The last ladder entry stands for the whole tournament, because progress that covers it also
    // covers the steps before it. An empty ladder or an id with no challenge tag is logged and
    // counts as locked.
    const RecordPtr last = ladder.empty() ? nullptr : getChallenge(ladder.back());
    if (!last) {
        rt::Log::error(kChallengeManagerLog,
                       "tournament " + std::to_string(tournament.id) + " does not end in a known challenge");
        return false;
    }
    // A difficulty opens when the last challenge is complete one difficulty lower: 2 looks at 1.
    // Difficulty 1 has none below it, so it looks at itself.
    return isChallengeComplete(*last, difficulty > 1 ? difficulty - 1 : difficulty);
}

int32_t ChallengeManager::getTournamentDifficulty(const vo::TournamentTag& tournyTag) {
    return isDifficultlyUnlocked(tournyTag, kDifficultyHard) ? kDifficultyHard : kDifficultyNormal;
}

bool ChallengeManager::canPlayTournament(const vo::TournamentTag& tournament) {
    CampaignPlayer* player = CampaignPlayer::current();
    if (!player)
        return false;
    // A tournament that already has a record stays playable whatever pets the player has now; the
    // pet count matters only before the first completion creates one.
    if (player->getTournamentData(tournament.id))
        return true;
    int32_t count = 0;
    for (const auto& pet : player->pets()) {
        // The level test is strict: a pet exactly at kMinPetLevel does not count. The rarity must
        // equal the tournament's, so rarer pets do not count either.
        if (pet && pet->level() > kMinPetLevel && pet->tag() && pet->tag()->rarityId == tournament.m_Rarity)
            ++count;
    }
    return count >= kMinTournamentPets;
}

// ---- start rules ------------------------------------------------------------

bool ChallengeManager::isChallengeMirrorParty(const vo::ChallengeTag& tag) {
    for (const auto& action : challengeManagerActions(tag.m_ChallengeActions)) {
        if (action && action->m_Type == vo::StartBattleActionVO::kTypeMirrorTeam)
            return true;
    }
    return false;
}

int32_t ChallengeManager::getBeastLimit(const rt::Value& actions) {
    // The first limit action wins and later ones are ignored; -1 means the actions set no limit.
    for (const auto& action : challengeManagerActions(actions)) {
        if (action && action->m_Type == vo::StartBattleActionVO::kTypeLimitBeasts)
            return action->m_BeastLimit;
    }
    return -1;
}

bool ChallengeManager::isValidElement(int32_t elementId, const vo::ChallengeTag& challenge) {
    for (const auto& action : challengeManagerActions(challenge.m_ChallengeActions)) {
        // Element limits without a list are passed over, so they restrict nothing.
        if (!action || action->m_Type != vo::StartBattleActionVO::kTypeLimitElements ||
            action->m_Elements.isNullish())
            continue;
        const std::vector<int32_t> elements = challengeManagerInts(action->m_Elements);
        // The first limit that has a list decides alone. With elements [2, 5], element 5 is
        // accepted and 3 refused, even if a later action lists 3.
        return std::find(elements.begin(), elements.end(), elementId) != elements.end();
    }
    return true;
}

ChallengeManager::PetList ChallengeManager::getAvailableChallengePets(const vo::ChallengeTag& challenge) {
    const TournamentPtr tournament = getTournamentFromChallenge(challenge);
    CampaignPlayer* player = CampaignPlayer::current();
    // Tested before the player, so a challenge outside the tournaments is logged even when no
    // player is installed.
    if (!tournament) {
        challengeManagerNoTournament(challenge);
        return {};
    }
    if (!player)
        return {};
    PetList pets = player->getHabitatAndCryoPets(0);
    // Keeps pets of the tournament's rarity whose element the challenge allows. The null tests
    // come first because the later ones read through the tag. Filtering in place relies on the
    // player returning a new list.
    std::erase_if(pets, [&](const std::shared_ptr<engine::Pet>& pet) {
        return !pet || !pet->tag() || pet->tag()->rarityId != tournament->m_Rarity ||
               !isValidElement(pet->tag()->elementId, challenge);
    });
    return pets;
}

// ---- enemies and rewards ----------------------------------------------------

const rt::Value* ChallengeManager::getSpawnInfos(const vo::ChallengeTag& battle, int32_t difficulty) {
    // The pointer refers to a field inside the battle tag, so it must not outlive that tag.
    if (difficulty == kDifficultyNormal)
        return &battle.m_SpawnInfo;
    if (difficulty == kDifficultyHard)
        return &battle.m_HardSpawnInfo;
    return nullptr;
}

ChallengeManager::MonsterList ChallengeManager::createMonstersFromBattleTag(const vo::ChallengeTag& battleTag,
                                                                            CampaignPlayer* player,
                                                                            int32_t difficulty) {
    // Starts with one null entry per battle position, which is also the result for a mirror
    // challenge without a player.
    MonsterList monsters(CampaignManager::kPositionCount);
    if (isChallengeMirrorParty(battleTag)) {
        if (player) {
            const MonsterList party = player->createPartyAsMonsters(true, kChallengeParty);
            // The slot index is kept, so the mirrored team stands in the same places as the
            // player's party and empty slots stay null. Both sizes bound the loop because the
            // party may be shorter or longer than the field.
            for (size_t i = 0; i < party.size() && i < monsters.size(); ++i) {
                // Each party member is turned into its object form and built again, so the enemy
                // is a separate monster and not the one the player's party call returned.
                if (party[i])
                    monsters[i] = engine::Monster::objectConstructor(rt::Value(party[i]->createObject()),
                                                                     rt::Value::null());
            }
        }
    } else {
        std::vector<std::shared_ptr<vo::SpawnInfoVO>> spawnInfos;
        // An unknown difficulty has no field and leaves the spawn list empty.
        if (const rt::Value* field = getSpawnInfos(battleTag, difficulty)) {
            for (const auto& spawnInfo :
                 engine::TagListFields::records<vo::SpawnInfoVO>(*field, "m_SpawnInfo", kChallengeManagerLog))
                spawnInfos.push_back(spawnInfo);
        }
        // Held in a local so the raw pointer passed to positionMonsters() stays valid during the
        // call.
        const auto formation = CampaignManager::getFormationTagById(battleTag.m_FormationId);
        monsters = CampaignManager::positionMonsters(
            MonsterManager::createMonstersFromSpawnInfos(spawnInfos, player, nullptr, true), formation.get());
    }
    // Runs after both branches, so mirrored and spawned enemies are treated alike.
    CampaignManager::applySecondSkins(monsters);
    return monsters;
}

ChallengeManager::RewardList ChallengeManager::getRewardsForDifficulty(const vo::ChallengeTag& challenge,
                                                                       int32_t difficulty,
                                                                       bool checkComplete) {
    // With checkComplete false, a challenge already beaten at this difficulty gives no rewards;
    // true skips that test and returns them regardless. A challenge being finished must therefore
    // ask before completeChallenge() stores the progress, or pass true.
    if (!checkComplete && isChallengeComplete(challenge, difficulty))
        return std::nullopt;
    const rt::Value* field = difficulty == kDifficultyNormal ? &challenge.m_Rewards
                             : difficulty == kDifficultyHard ? &challenge.m_HardRewards
                                                             : nullptr;
    // An unknown difficulty or an unset field gives nullopt, while a set field without usable
    // records gives an empty list, so callers can tell the two apart.
    if (!field || field->isNullish())
        return std::nullopt;
    std::vector<RewardPtr> rewards;
    for (const auto& reward :
         engine::TagListFields::records<engine::RewardTag>(*field, "m_Rewards", kChallengeManagerLog)) {
        // Callers get clones, so they can change a reward without altering the record it was read
        // from.
        if (reward)
            rewards.push_back(engine::Utils::clone(rt::Value(reward)).as<engine::RewardTag>());
    }
    return rewards;
}

} // namespace managers

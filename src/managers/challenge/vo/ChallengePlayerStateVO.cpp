/*
 * Derives what the HUD shows of a participant from the server's counters and live data. Points add
 * the pending sum from AllianceManager, names come from the cached alliance, and the defender
 * count is corrected through AllianceChallengeServices. The ranking builds on the same points and
 * defender count, so it can change without new server state. Highlight lines are chosen by a
 * shuffle seeded with the event and then filled from this participant's counters.
 */
#include "managers/challenge/vo/ChallengePlayerStateVO.h"

#include "engine/app/LocalizationManager.h"
#include "engine/util/Rand.h"
#include "managers/alliance/AllianceChallengeServices.h"
#include "managers/alliance/AllianceManager.h"
#include "managers/alliance/AllianceVO.h"
#include "managers/session/TimeManager.h"
#include "managers/social/FriendsInfoVO.h"
#include "rt/lang/Array.h"

#include <algorithm>

namespace managers::vo {

namespace {

constexpr int32_t kChallengePlayerHighlightKinds = 7;
constexpr int32_t kChallengePlayerMaxPetsInParty = 6;

std::string challengePlayerMsg(std::string_view key, const rt::Value& parameter) {
    auto params = rt::Array::create();
    params->push(parameter);
    return LocalizationManager::msg(key, rt::Value(params));
}

} // namespace

int32_t ChallengePlayerStateVO::getPoints() const {
    // Added in 64 bits, then clamped, so a large booked total cannot wrap around when pending
    // points come on top.
    const int64_t total =
        static_cast<int64_t>(m_Points) + AllianceManager::getChallengePendingPointsForPlayer(m_PlayerId);
    return static_cast<int32_t>(std::clamp<int64_t>(total, INT32_MIN, INT32_MAX));
}

std::string ChallengePlayerStateVO::getName() const {
    const auto alliance = AllianceManager::getCachedAlliance(m_AllianceId, true, nullptr);
    const auto member = alliance ? alliance->getMember(m_PlayerId) : nullptr;
    return member ? member->name : std::string("???");
}

int32_t ChallengePlayerStateVO::getDefendingBeastCount() const {
    auto count = static_cast<int32_t>(m_DefendingPets.size());
    AllianceChallengeServices& services = AllianceChallengeServices::get();
    if (services.localPlayerId() == m_PlayerId) {
        // A null pet in the answer marks one that no longer exists and takes one off the count: 5
        // indexes with 2 nulls give 3. Other players' pets are not looked up, so their full list
        // counts.
        for (const auto& pet : services.partyablePets(m_DefendingPets))
            count -= pet ? 0 : 1;
    }
    return count;
}

int32_t ChallengePlayerStateVO::getDefendingBeastCountMax() const {
    return AllianceManager::getChallengePlayerTeamSize();
}

int32_t ChallengePlayerStateVO::getMaxPetsInParty() const {
    // The smaller of the party limit and the places left in the team: a team size of 10 with 7
    // defending leaves 3, while 10 with 2 defending gives 6.
    return std::min(kChallengePlayerMaxPetsInParty, getDefendingBeastCountMax() - getDefendingBeastCount());
}

int32_t ChallengePlayerStateVO::getHighlightKind(int32_t index) const {
    if (index < 0 || index >= kChallengePlayerHighlightKinds)
        return -1;
    // The list has to hold as many entries as kChallengePlayerHighlightKinds, since the range
    // check above relies on that constant. It is rebuilt in the same order on each call, so one
    // seed gives one permutation and different indexes never share a kind.
    std::vector<int32_t> kinds = {0, 1, 2, 3, 4, 5, 6};
    // Seeded with the event: every participant of one event sees the same lines.
    engine::Rand rand(static_cast<uint32_t>(m_ChallengeEventId), engine::Rand::kRandSeedInitializeSpin);
    rand.shuffleArray(kinds);
    return kinds[static_cast<size_t>(index)];
}

int32_t ChallengePlayerStateVO::attackSuccessPercentage() const {
    if (m_AttackCount < 1)
        return 0;
    // Widened before multiplying by 100 to avoid int overflow; the division drops the fraction, so
    // 2 successes in 3 attacks give 66.
    return static_cast<int32_t>(static_cast<int64_t>(m_AttackSuccessCount) * 100 / m_AttackCount);
}

std::string ChallengePlayerStateVO::getHighlight(int32_t index) const {
    // The case numbers are the entries of the list in getHighlightKind; an index out of range
    // arrives as -1 and ends in the default.
    switch (getHighlightKind(index)) {
    case 0:
        return challengePlayerMsg("challenge_highlight_longest_defense",
                                  rt::Value(TimeManager::secsToString(m_HeldPlanetSecondsMax, -1, 0)));
    case 1:
        return challengePlayerMsg("challenge_highlight_successful_attacks", rt::Value(m_AttackSuccessCount));
    case 2:
        return challengePlayerMsg("challenge_highlight_successful_defenses",
                                  rt::Value(m_DefenseSuccessCount));
    case 3:
        return challengePlayerMsg("challenge_highlight_planets_owned_max", rt::Value(m_OwnedPlanetsMax));
    case 4:
        return challengePlayerMsg("challenge_highlight_attack_success_percentage",
                                  rt::Value(attackSuccessPercentage()));
    case 5:
        return challengePlayerMsg("challenge_highlight_neutral_planets_captured",
                                  rt::Value(m_NeutralAttackSuccessCount));
    case 6:
        return challengePlayerMsg("challenge_highlight_planets_owned_at_end", rt::Value(m_OwnedPlanetsCount));
    default:
        return "???";
    }
}

int32_t ChallengePlayerStateVO::compareByRanking(const ChallengePlayerStateVO& a,
                                                 const ChallengePlayerStateVO& b) {
    // A negative result places a before b. Points are fetched once per side because getPoints
    // recomputes the pending part on each call.
    const int32_t pointsA = a.getPoints();
    const int32_t pointsB = b.getPoints();
    if (pointsA != pointsB)
        return pointsA > pointsB ? -1 : 1;
    const int32_t defendersA = a.getDefendingBeastCount();
    const int32_t defendersB = b.getDefendingBeastCount();
    if (defendersA != defendersB)
        return defendersA > defendersB ? -1 : 1;
    // The id settles remaining ties, so 0 comes back only for two states of the same player.
    if (a.m_PlayerId != b.m_PlayerId)
        return a.m_PlayerId < b.m_PlayerId ? -1 : 1;
    return 0;
}

} // namespace managers::vo

#pragma once

#include "engine/defs/DefsCatalogue.h"
#include "managers/combat/vo/ChallengeTag.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace engine {
class Monster;
class Pet;
class RewardTag;
} // namespace engine
namespace io2 {
class TournamentSaveData;
}

namespace managers {

class CampaignPlayer;

namespace vo {
class SpawnInfoVO;
class StartBattleActionVO;
class TournamentOrderTag;
class TournamentTag;
} // namespace vo

// The single-player challenges and the tournaments that ladder them: the
// catalogues, the player's progress per tournament and difficulty (the
// player's tournament records, which only move forward), the start rules
// that decide who may take part, the enemy team and the rewards.
class ChallengeManager : public engine::DefsCatalogue<ChallengeManager, vo::ChallengeTag> {
public:
    static constexpr std::string_view kCatalogueName = "ChallengeManager";
    static constexpr std::string_view kDataKey = "ChallengeManager.s_ChallengeTags";
    static constexpr std::string_view kDataKeyTournaments = "ChallengeManager.s_TournamentTags";
    static constexpr std::string_view kDataKeyTournamentOrders = "ChallengeManager.s_TournamentOrderTags";
    static constexpr engine::DefsFinalize kFinalize = engine::DefsFinalize::Plain;

    static constexpr int32_t kDifficultyNormal = 1;
    static constexpr int32_t kDifficultyHard = 2;
    static constexpr int32_t kHighestDifficulty = 2;
    // The challenge party, as the mirror rule copies it.
    static constexpr int32_t kChallengeParty = 2;
    // A tournament opens to players with this many pets of its rarity above kMinPetLevel.
    static constexpr int32_t kMinTournamentPets = 6;
    static constexpr int32_t kMinPetLevel = 24;

    using TournamentPtr = std::shared_ptr<vo::TournamentTag>;
    using ActionList = engine::DefsList<vo::StartBattleActionVO>;
    using RewardPtr = std::shared_ptr<engine::RewardTag>;
    using RewardList = std::optional<std::vector<RewardPtr>>;
    using MonsterList = std::vector<std::shared_ptr<engine::Monster>>;
    using PetList = std::vector<std::shared_ptr<engine::Pet>>;

    struct State : engine::DefsState<vo::ChallengeTag> {
        engine::DefsList<vo::TournamentTag> s_TournamentTags;
        engine::DefsList<vo::TournamentOrderTag> s_TournamentOrderTags;
        std::unordered_map<int32_t, RecordPtr> s_ChallengeHash;
        std::unordered_map<int32_t, TournamentPtr> s_TournamentHash;
    };

    ChallengeManager() = delete;

    // ---- life cycle hooks ----
    // Challenges, tournaments, orders.
    static void loadLocal();
    static void loadFinalize();

    // ---- lookups ----
    static RecordPtr getChallenge(int32_t id);
    static TournamentPtr getTournament(int32_t id);
    // In the first order record's order (unknown ids left out), else catalogue order.
    static std::vector<TournamentPtr> getTournamets();
    // The first tournament whose ladder holds the challenge; null when none.
    static TournamentPtr getTournamentFromChallenge(const vo::ChallengeTag& challenge);

    // ---- progress ----
    static int32_t getNextLevelDifficulty(int32_t difficulty);
    static bool isChallengeComplete(const vo::ChallengeTag& challenge,
                                    int32_t difficulty = kDifficultyNormal);
    // The next challenge of the ladder or an earlier one.
    static bool canBattleChallenge(const vo::ChallengeTag& challenge, int32_t difficulty = kDifficultyNormal);
    // Records the ladder position past the challenge; announces a newly unlocked difficulty once.
    static void completeChallenge(const vo::ChallengeTag& challenge, int32_t difficulty = kDifficultyNormal);
    // Hard opens once the last challenge is complete on normal.
    static bool isDifficultlyUnlocked(const vo::TournamentTag& tournament,
                                      int32_t difficulty = kDifficultyNormal);
    static int32_t getTournamentDifficulty(const vo::TournamentTag& tournyTag);
    static bool canPlayTournament(const vo::TournamentTag& tournament);

    // ---- start rules ----
    static bool isChallengeMirrorParty(const vo::ChallengeTag& tag);
    // The first beast limit rule's limit; -1 without one.
    static int32_t getBeastLimit(const rt::Value& actions);
    static bool isValidElement(int32_t elementId, const vo::ChallengeTag& challenge);
    // The main player's habitat and cryo pets of the tournament's rarity and an allowed element.
    static PetList getAvailableChallengePets(const vo::ChallengeTag& challenge);

    // ---- enemies and rewards ----
    // Six positions; every monster with two skins or more wears its second.
    static MonsterList createMonstersFromBattleTag(const vo::ChallengeTag& battleTag, CampaignPlayer* player,
                                                   int32_t difficulty = kDifficultyNormal);
    // The difficulty's rewards (copies of the definitions) while the
    // challenge is not complete on it, or always with checkComplete; else null.
    static RewardList getRewardsForDifficulty(const vo::ChallengeTag& challenge, int32_t difficulty,
                                              bool checkComplete = false);

private:
    static int32_t getChallengeIndex(const vo::ChallengeTag& challenge, const vo::TournamentTag& tournament);
    static int32_t getDataIndex(const io2::TournamentSaveData& data, int32_t difficulty = kDifficultyNormal);
    static void setDataIndex(io2::TournamentSaveData& data, int32_t index,
                             int32_t difficulty = kDifficultyNormal);
    static int32_t progress(const vo::TournamentTag& tournament, int32_t difficulty);
    static const rt::Value* getSpawnInfos(const vo::ChallengeTag& battle, int32_t difficulty);
};

} // namespace managers

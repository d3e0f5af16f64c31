#pragma once

#include "rt/lang/Value.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace managers {

class ChallengeBattleTag;
class ChallengePlanetTag;

// The alliance service: for now the alliance challenge's definitions (the
// planet looks and the neutral defenders' battles, read once at start-up)
// and the challenge constants. All state is static.
class AllianceManager {
public:
    static constexpr std::string_view kStepName = "AllianceManager";
    static constexpr std::string_view kDataKeyChallengePlanets = "AllianceManager.s_ChallengePlanets";
    static constexpr std::string_view kDataKeyChallengeBattles = "AllianceManager.s_ChallengeBattles";
    // Capture points of a planet with 1, 2 or 3 stars.
    static constexpr std::array<int32_t, 3> kChallengePointsCaptureNeutralPlanet = {3, 5, 10};
    // A criterion of getChallengeBattleTags that matches everything.
    static constexpr int32_t kAny = -1;

    using PlanetTagPtr = std::shared_ptr<ChallengePlanetTag>;
    using BattleTagPtr = std::shared_ptr<ChallengeBattleTag>;
    using PlanetTagList = std::vector<PlanetTagPtr>;
    using BattleTagList = std::vector<BattleTagPtr>;

    AllianceManager() = delete;

    // ---- start-up (the step "AllianceManager") ----
    static void init();
    static bool inited();
    // The definitions from the data file, then loadFinalize.
    static void loadLocal();
    // Localised names, the hash by id, the tags with unique images.
    static void loadFinalize();
    // Back to the process's first state (tests).
    static void reset();

    // ---- definitions (each a new list) ----
    // Every battle tag, in data order, whose difficulty, rarity order and
    // spaceship upgrade each match: the argument is kAny, the tag's value is
    // kAny, or the two are equal.
    static BattleTagList getChallengeBattleTags(int32_t difficulty, int32_t rarityOrder,
                                                int32_t spaceshipUpgrade);
    static PlanetTagList getChallengePlanetTags();
    // In data order, the first tag of each distinct non-empty picture.
    static PlanetTagList getChallengePlanetTagsWithUniqueImages();
    // Null for an unknown id.
    static PlanetTagPtr getChallengePlanetTag(int32_t id);

    // ---- constants ----
    // The override when one is set, else the fixed value; an unknown name is
    // logged and answers null.
    static rt::Value getChallengeConstant(std::string_view name);
    // No override is ever set: null.
    static rt::Value getChallengeConstantOverride(std::string_view name);
    // Overrides are not kept: the arguments are ignored.
    static void setChallengeConstantOverride(std::string_view name, const rt::Value& value);

private:
    struct State {
        bool inited = false;
        bool onGameLoadCompleteCalled = false;
        PlanetTagList s_ChallengePlanetTags;
        BattleTagList s_ChallengeBattleTags;
        PlanetTagList s_ChallengePlanetTagsWithUniqueImages;
        std::unordered_map<int32_t, PlanetTagPtr> s_ChallengePlanetTagHash;
    };
    static State& state();

    // Without a challenge map both are 0.
    static int32_t getChallengePlayerTeamSize();
    static int32_t getChallengeFuelRegenPeriodMinutes();
};

} // namespace managers

#pragma once

#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <string_view>
#include <vector>

namespace engine {
class Pet;
}

namespace managers {

class ChallengePlanet;
namespace vo {
class ChallengeStateVO;
}

// What the alliance challenge's mirror asks of the game above it: the main
// player's challenge slot, fuel, pets and party 1, loading other players, the
// challenge dialogs and screens. The default logs and answers as a game
// without a player or windows; the game installs the real answers.
class AllianceChallengeServices {
public:
    using PetPtr = std::shared_ptr<engine::Pet>;

    // A player record as the challenge sees it.
    struct LoadedPlayer {
        bool exists = false;
        bool loaded = false;
        bool local = false;
        double loadedServerTime = std::numeric_limits<double>::quiet_NaN();
    };

    static AllianceChallengeServices& get();
    // Installs services (null: back to the default); returns the ones replaced.
    static std::shared_ptr<AllianceChallengeServices>
    install(std::shared_ptr<AllianceChallengeServices> services);

    virtual ~AllianceChallengeServices();

    // ---- the main player ----
    virtual bool hasPlayer();
    // -1 without a player.
    virtual int32_t localPlayerId();
    // The saved slot that remembers the last announcement (the negated event
    // id) and the last challenge begun.
    virtual int32_t lastChallengeId();
    virtual void setLastChallengeId(int32_t id);
    // ---- a finished challenge's reward ----
    // The saved id of the last challenge whose reward was paid (0: none).
    virtual int32_t lastRewardChallengeId();
    struct ChallengeReward {
        int32_t challengeId = 0;
        int32_t lunar = 0;
        int32_t starGems = 0;
        int32_t tokens = 0;
        bool won = false;
    };
    // Credits the reward to the saved wallet (positive amounts only), counts
    // a won challenge, saves the challenge id as paid and saves at once: the
    // credit and the id travel in one save.
    virtual void creditChallengeReward(const ChallengeReward& reward);
    virtual void challengeResultsPersonalDialog(const std::shared_ptr<vo::ChallengeStateVO>& state,
                                                int32_t playerId);
    virtual void initializeChallengeFuel(double startTime);
    virtual int32_t partySlotOfPet(int32_t petIndex, int32_t partyId);
    virtual void removeFromParty(int32_t petIndex, int32_t partyId);
    virtual void clearParty(int32_t partyId);
    // Whether the pet-removal and pet-swap events of the main player reach
    // AllianceManager::onChallengePetChanged.
    virtual void listenForPetChanges(bool listen);
    // The index of every pet of the main player, in its order.
    virtual std::vector<int32_t> petIndexes();
    // Per index the pet, or null when it cannot join party 1.
    virtual std::vector<PetPtr> partyablePets(const std::vector<int32_t>& indexes);

    // ---- other players ----
    virtual LoadedPlayer findPlayer(int32_t playerId);
    // Discards a held record of that player and starts loading it afresh.
    virtual void reloadPlayer(int32_t playerId);
    // Calls back once that player's data loaded; a later call for the same
    // player replaces the earlier callback.
    virtual void whenPlayerLoaded(int32_t playerId, std::function<void()> callback);

    // ---- dialogs and screens ----
    virtual void challengeAnnounceDialog();
    virtual void beginChallengeDialog(std::string_view title, std::string_view text,
                                      const std::shared_ptr<vo::ChallengeStateVO>& state);
    virtual void exitChallengeUi();
    virtual void updateChallengeMap();

    // ---- challenge battles ----
    virtual void consumeChallengeFuel(double amount);
    // Removes the challenge screen at once, without the curtain.
    virtual void removeChallengeScreen();
    virtual void startBattleWithChallengePlanet(const std::shared_ptr<ChallengePlanet>& planet);

protected:
    static void logUnanswered(std::string_view what);
};

} // namespace managers

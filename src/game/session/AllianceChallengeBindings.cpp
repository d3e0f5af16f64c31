/*
 * Supplies the alliance challenge code in the managers layer with the main player, other loaded
 * players and the challenge dialogs, and gives battle code access to challenge planets carried
 * inside rt::Value. Requests from the managers arrive at one installed service object, which keeps
 * state between calls: pending waits for player data and the current pet listener. In the other
 * direction, the ChallengeBattleBindings functions unwrap a planet, read what a battle needs from
 * it, and hand the outcome back to AllianceManager when the battle ends.
 */
#include "game/session/AllianceChallengeBindings.h"

#include "engine/creatures/Monster.h"
#include "engine/creatures/Pet.h"
#include "engine/defs/vo/FilenameTagVO.h"
#include "game/battle/Battle.h"
#include "game/battle/BattleMonster.h"
#include "game/hud/HudCreationManager.h"
#include "game/player/Player.h"
#include "game/session/ChallengeScreenBindings.h"
#include "game/session/Game.h"
#include "game/session/PlayfieldBindings.h"
#include "managers/alliance/AllianceChallengeServices.h"
#include "managers/alliance/AllianceManager.h"
#include "managers/challenge/ChallengePlanet.h"
#include "managers/challenge/ChallengePlanetTag.h"
#include "managers/challenge/ChallengePlanetValue.h"
#include "managers/challenge/ChallengeStateValue.h"
#include "managers/session/SaveDataManager.h"
#include "rt/lang/Array.h"

#include <algorithm>
#include <array>
#include <map>
#include <memory>
#include <string>
#include <utility>

namespace game {

namespace {

// Most calls look up the current main player and do nothing, or return a neutral value, when there
// is none. The waits and the pet listener need more care, because they outlast the call that set
// them up.
class PlayerAllianceChallenge final : public managers::AllianceChallengeServices {
public:
    bool hasPlayer() override { return Player::player() != nullptr; }
    int32_t localPlayerId() override {
        const auto& player = Player::player();
        // No player gives -1 here, whereas the two challenge id getters below answer 0.
        return player ? static_cast<int32_t>(player->playerID) : -1;
    }
    int32_t lastChallengeId() override {
        const auto& player = Player::player();
        return player ? player->getLastChallengeId() : 0;
    }
    void setLastChallengeId(int32_t id) override {
        if (const auto& player = Player::player())
            player->setLastChallengeId(id);
    }
    int32_t lastRewardChallengeId() override {
        const auto& player = Player::player();
        return player ? player->getLastRewardChallengeId() : 0;
    }
    // Credits each positive part of the reward, then records the challenge id even if every amount
    // was zero. Without a player nothing is credited or recorded.
    void creditChallengeReward(const ChallengeReward& reward) override {
        const auto& player = Player::player();
        if (!player)
            return;
        constexpr std::string_view source = "alliance challenge reward";
        if (reward.lunar > 0)
            player->adjustGameVar("currency", reward.lunar, source);
        if (reward.starGems > 0)
            player->adjustGameVar("currency2", reward.starGems, source);
        if (reward.tokens > 0) {
            // The sum is made in 64 bits so that it cannot overflow before the cap is applied.
            // With a cap of 10, a player holding 8 who is given 5 ends at 10, not 13.
            const int64_t tokens = int64_t{player->getChallengeTokens()} + reward.tokens;
            player->setChallengeTokens(
                static_cast<int32_t>(std::min<int64_t>(tokens, Player::getMaxChallengeToken())));
        }
        if (reward.won)
            player->increaseChallengeWinsCount();
        player->setLastRewardChallengeId(reward.challengeId);
        // Runs last, after the currencies, tokens, win count and reward id have all been changed.
        managers::SaveDataManager::exec();
    }
    void challengeResultsPersonalDialog(const std::shared_ptr<managers::vo::ChallengeStateVO>& state,
                                        int32_t playerId) override {
        hud::HudCreationManager::challengeResultsPersonalDialog(managers::ChallengeStateValue::wrap(state), playerId);
    }
    void initializeChallengeFuel(double startTime) override {
        if (const auto& player = Player::player())
            player->initializeChallengeFuel(startTime);
    }
    void consumeChallengeFuel(double amount) override {
        if (const auto& player = Player::player())
            player->consumeChallengeFuel(amount);
    }
    int32_t partySlotOfPet(int32_t petIndex, int32_t partyId) override {
        const auto& player = Player::player();
        // -1 is the answer for a missing player, since 0 could be read as a real slot.
        return player ? player->getPartySlotFromPet(petIndex, partyId) : -1;
    }
    void removeFromParty(int32_t petIndex, int32_t partyId) override {
        if (const auto& player = Player::player())
            player->removeFromParty(petIndex, partyId);
    }
    void clearParty(int32_t partyId) override {
        if (const auto& player = Player::player())
            player->clearParty(partyId);
    }
    // Keeps at most one registration, tied to the main player of the moment. Repeating a call with
    // true for the same player changes nothing; after the main player is replaced, the next call
    // with true moves the registration to the new one.
    void listenForPetChanges(bool listen) override {
        const auto& player = Player::player();
        // Entered when listening should stop or when the registration belongs to a different
        // player. The stored owner is only compared, never dereferenced, because it may no longer
        // exist.
        if (m_PetListenerOwner && (!listen || m_PetListenerOwner != player.get())) {
            // The owner may be gone with a replaced main player: only a live one is told.
            if (player && m_PetListenerOwner == player.get()) {
                player->removeEventListener(Player::EVENT_REMOVE_PET, m_PetListener);
                player->removeEventListener(Player::EVENT_SWAP_INVENTORY_CRITTER, m_PetListener);
            }
            m_PetListenerOwner = nullptr;
        }
        // An owner still set at this point is the current player, already listening, so adding
        // again would make each pet change be reported twice.
        if (!listen || !player || m_PetListenerOwner)
            return;
        m_PetListener = [](gpu2d::events::Event&) { managers::AllianceManager::onChallengePetChanged(); };
        // The listener returned by the first registration is stored and reused for the second
        // event, so the same value serves for removing both.
        m_PetListener = player->addEventListener(Player::EVENT_REMOVE_PET, m_PetListener);
        player->addEventListener(Player::EVENT_SWAP_INVENTORY_CRITTER, m_PetListener);
        m_PetListenerOwner = player.get();
    }
    std::vector<int32_t> petIndexes() override {
        std::vector<int32_t> indexes;
        if (const auto& player = Player::player()) {
            for (const auto& pet : player->pets()) {
                // Null entries are skipped, so a position in the result need not match the
                // position in pets().
                if (pet)
                    indexes.push_back(pet->getIndex());
            }
        }
        return indexes;
    }
    // Returns exactly one entry per requested index, in the same order, with null where no pet is
    // given. Callers can therefore match results to indexes by position.
    std::vector<PetPtr> partyablePets(const std::vector<int32_t>& indexes) override {
        std::vector<PetPtr> result;
        const auto& player = Player::player();
        // The party's own rule, one party's worth of slots at a time.
        for (size_t begin = 0; begin < indexes.size(); begin += Player::kMaxPetsInParty) {
            std::array<int32_t, Player::kMaxPetsInParty> slots{};
            // Unused slots must read -1, because the zero left by initialisation could be taken
            // for a pet index. If a party held 3 pets, 5 indexes would make two passes, the second
            // with two indexes and one -1.
            slots.fill(-1);
            const size_t count = std::min<size_t>(Player::kMaxPetsInParty, indexes.size() - begin);
            std::copy_n(indexes.begin() + static_cast<std::ptrdiff_t>(begin), count, slots.begin());
            const auto pets = player ? player->createPartyablePetsFromIndices(
                                           slots, false, managers::AllianceManager::kPartyIdAllianceChallenge)
                                     : std::vector<std::shared_ptr<engine::Pet>>(slots.size());
            // Walks count rather than the full party size, so the padding of the last pass adds
            // nothing to the result. The bound check covers a returned list shorter than the
            // slots.
            for (size_t slot = 0; slot < count; ++slot)
                result.push_back(slot < pets.size() ? pets[slot] : nullptr);
        }
        return result;
    }
    LoadedPlayer findPlayer(int32_t playerId) override {
        const auto player = Player::getInstance(playerId);
        if (!player)
            return {};
        // In order: found, data loaded, is the main player, and the server time of that load. An
        // unknown id returns the struct's own defaults instead.
        return {true, player->m_PlayerDataLoaded, player == Player::player(),
                player->m_PlayerDataLoadedServerTime};
    }
    void reloadPlayer(int32_t playerId) override {
        // The main player is never cleaned up here, since the rest of the game is using it; an
        // existing instance of another player is cleaned up before createInstance is called.
        if (const auto player = Player::getInstance(playerId); player && player != Player::player())
            player->cleanup();
        Player::createInstance(playerId, rt::Value::null());
    }
    // Runs the callback once, at the player's next data-loaded event, or at once if no instance
    // with that id exists. The m_PlayerDataLoaded flag is not consulted, so data that is already
    // present does not trigger the call by itself.
    void whenPlayerLoaded(int32_t playerId, std::function<void()> callback) override {
        const auto player = Player::getInstance(playerId);
        if (!player) {
            if (callback)
                callback();
            return;
        }
        Player* key = player.get();
        // One listener per player is enough: a pending wait already has its own, so only the
        // callback is swapped.
        if (const auto found = m_Loading.find(key); found != m_Loading.end()) {
            // A later wait for the same player replaces the earlier callback.
            found->second.callback = std::move(callback);
            return;
        }
        Waiting& waiting = m_Loading[key];
        waiting.callback = std::move(callback);
        waiting.listener =
            player->addEventListener(Player::EVENT_PLAYER_DATA_LOADED, [this, key](gpu2d::events::Event&) {
                const auto found = m_Loading.find(key);
                if (found == m_Loading.end())
                    return;
                // The wait is moved out and erased before the callback runs, so a callback that
                // calls whenPlayerLoaded again for this player starts a fresh wait instead of
                // altering the finished one.
                Waiting done = std::move(found->second);
                m_Loading.erase(found);
                // Removal may destroy the running lambda and its captures, so from here on only
                // the local copy is used.
                key->removeEventListener(Player::EVENT_PLAYER_DATA_LOADED, done.listener);
                if (done.callback)
                    done.callback();
            });
    }
    void removeChallengeScreen() override { managers::AllianceManager::hideChallengeMapWithoutTransition(); }
    void startBattleWithChallengePlanet(const std::shared_ptr<managers::ChallengePlanet>& planet) override {
        // Both the game instance and the planet are needed; if either is missing the request is
        // dropped.
        if (const auto& game = Game::getInstance(); game && planet)
            game->startBattleWithChallengePlanet(managers::ChallengePlanetValue::wrap(planet));
    }
    void challengeAnnounceDialog() override { hud::HudCreationManager::challengeAnnounceDialog(); }
    void beginChallengeDialog(std::string_view title, std::string_view text,
                              const std::shared_ptr<managers::vo::ChallengeStateVO>& state) override {
        hud::HudCreationManager::beginChallengeDialog(std::string(title), std::string(text),
                                                      managers::ChallengeStateValue::wrap(state));
    }
    // The mirror's changes reach the challenge screen.
    void exitChallengeUi() override { managers::AllianceManager::exitChallengeUi(); }
    void updateChallengeMap() override { managers::AllianceManager::updateChallengeMap(); }

private:
    // One pending wait: what to call, and the listener to remove once the event has come.
    struct Waiting {
        std::function<void()> callback;
        gpu2d::events::EventListener listener;
    };
    // Keyed by the player's address and not owning the player; an entry exists only while its wait
    // is pending.
    std::map<Player*, Waiting> m_Loading;
    gpu2d::events::EventListener m_PetListener;
    // The player that m_PetListener is registered with, or null when not listening. It is an
    // identity to compare against, not a reference that keeps the player alive.
    const Player* m_PetListenerOwner = nullptr;
};

// The result can be null, so the readers below fall back to an empty list, 0 or a default
// background.
std::shared_ptr<managers::ChallengePlanet> challengeBattlePlanet(const rt::Value& planet) {
    return managers::ChallengePlanetValue::unwrap(planet);
}

} // namespace

GameServices::MonsterVector ChallengeBattleBindings::planetMonsters(const rt::Value& value) {
    const auto planet = challengeBattlePlanet(value);
    return planet ? planet->getBattleMonsters() : GameServices::MonsterVector{};
}

int32_t ChallengeBattleBindings::planetDefenderId(const rt::Value& value) {
    const auto planet = challengeBattlePlanet(value);
    return planet ? planet->getDefendingPlayerId() : 0;
}

int32_t ChallengeBattleBindings::planetPointValue(const rt::Value& value) {
    const auto planet = challengeBattlePlanet(value);
    return planet ? planet->getPointValue() : 0;
}

GameServices::BattleBackground ChallengeBattleBindings::planetBattleBackground(const rt::Value& value) {
    const auto planet = challengeBattlePlanet(value);
    const auto& tag = planet ? planet->m_PlanetTagForImage : nullptr;
    // Covers both a missing planet and a planet without an image tag, as the line above turns each
    // into a null tag.
    if (!tag)
        return {};
    return {tag->m_BattleBackgroundId, tag->getBattleBackgroundTagVO().as<engine::vo::FilenameTagVO>()};
}

// Reports a finished challenge battle to AllianceManager. The parameters are the wrapped planet,
// then an optional battle id. The result is nullopt on every path, so no reward list comes from
// here; the outcome goes through the callback instead.
std::optional<GameServices::RewardVector> ChallengeBattleBindings::endBattle(battle::Battle& scene,
                                                                             const rt::Value& params) {
    const auto list = params.as<rt::Array>();
    // The length is tested before at(0), so a missing list, an empty one and a first entry without
    // a planet all end in the same early return.
    const auto planet = list && list->length() > 0 ? challengeBattlePlanet(list->at(0)) : nullptr;
    if (!planet)
        return std::nullopt;
    // A list holding only the planet gives -1 as the battle id.
    const int32_t battleId = list->length() > 1 ? list->at(1).toInt32() : -1;
    // The lambda turns a slot on the player's side into its monster, or null for an empty slot. It
    // captures the scene by reference, so it must be used only while this call is running.
    const auto indexes = managers::AllianceManager::challengePetIndexes(
        [&scene](int32_t slot) -> std::shared_ptr<engine::Monster> {
            const battle::BattleMonster* monster = scene.getMonster(battle::Battle::kSidePlayer, slot);
            return monster ? monster->getMonster() : nullptr;
        });
    managers::AllianceManager::endChallengeBattleCallback(scene.isVictory(), indexes, *planet, battleId);
    return std::nullopt;
}

void ChallengeBattleBindings::showChallengeMap(const rt::Value& planet) {
    // A value without a planet is passed on as null rather than stopped here, unlike in endBattle.
    managers::AllianceManager::showChallengeMap(challengeBattlePlanet(planet),
                                                managers::AllianceManager::kShowChallengeMapPostBattle, true);
}

void ChallengeBattleBindings::hideChallengeMapWithoutTransition() {
    managers::AllianceManager::hideChallengeMapWithoutTransition();
}

bool GameEconomyServices::isInAllianceChallenge() {
    return managers::AllianceManager::isInAllianceChallenge();
}

// The new service object starts with no waits and no pet listener. The challenge screen has
// bindings of its own, installed by the same call so that start-up code needs just this one.
void installAllianceChallengeBindings() {
    managers::AllianceChallengeServices::install(std::make_shared<PlayerAllianceChallenge>());
    installChallengeScreenBindings();
}

} // namespace game

#include "game/player/Player.h"

#include "engine/creatures/CombatPlayer.h"
#include "engine/creatures/CreaturePlayer.h"
#include "engine/creatures/TalismanPlayer.h"
#include "managers/combat/CampaignPlayer.h"
#include "managers/ui/LocalPlayerFacts.h"

#include "engine/creatures/Monster.h"
#include "engine/creatures/Pet.h"
#include "generated/io2/CampaignPlanetProgressSaveData.h"
#include "generated/io2/TournamentSaveData.h"

#include <memory>
#include <utility>

namespace game {

namespace {

// The platform managers' facts of the main player.
class PlayerCoreFactsAdapter final : public managers::LocalPlayerFacts {
public:
    explicit PlayerCoreFactsAdapter(std::weak_ptr<Player> player) : m_Player(std::move(player)) {}
    int32_t level() const override {
        auto player = m_Player.lock();
        return player ? player->level() : LocalPlayerFacts::level();
    }
    bool isFirstTimePlayer() const override {
        auto player = m_Player.lock();
        return player ? player->m_FirstSession : LocalPlayerFacts::isFirstTimePlayer();
    }
    std::vector<std::shared_ptr<tracked::GameplayTipDataVO>>* gameplayTipTable() const override {
        auto player = m_Player.lock();
        return player ? &player->gameplayTipTable : nullptr;
    }

private:
    std::weak_ptr<Player> m_Player;
};

// The talisman rules' view of the main player; once the player is gone it
// answers as no player does (the base class).
class PlayerCoreTalismanAdapter final : public managers::TalismanPlayer {
public:
    explicit PlayerCoreTalismanAdapter(std::weak_ptr<Player> player) : m_Player(std::move(player)) {}

    std::shared_ptr<io2::ItemRecipeSaveData> getItemRecipeProgress(int32_t recipeId) override {
        auto player = m_Player.lock();
        return player ? player->getItemRecipeProgress(recipeId)
                      : TalismanPlayer::getItemRecipeProgress(recipeId);
    }
    void addItemRecipeProgress(int32_t recipeId) override {
        if (auto player = m_Player.lock())
            player->addItemRecipeProgress(recipeId);
    }
    std::shared_ptr<io2::TalismanSaveData> addNewTalismanData() override {
        auto player = m_Player.lock();
        return player ? player->addNewTalismanData() : TalismanPlayer::addNewTalismanData();
    }
    void addTalismanData(const std::shared_ptr<tracked::TalismanDataVO>& talisman) override {
        if (auto player = m_Player.lock())
            player->addTalismanData(talisman);
    }
    TalismanList& getTalismansList() override {
        auto player = m_Player.lock();
        return player ? player->getTalismansList() : TalismanPlayer::getTalismansList();
    }
    void deleteTalismanDataByData(const std::shared_ptr<tracked::TalismanDataVO>& talisman) override {
        if (auto player = m_Player.lock())
            player->deleteTalismanDataByData(talisman);
    }

private:
    std::weak_ptr<Player> m_Player;
};

// The campaign, challenge and map rules' view of the main player. Several of
// the player's own members are const or answer "none" as an empty optional,
// so the rules' interface is served by forwarding rather than by the player
// itself; once the player is gone it answers as a player without anything.
class PlayerCoreCampaignAdapter final : public managers::CampaignPlayer {
public:
    explicit PlayerCoreCampaignAdapter(std::weak_ptr<Player> player) : m_Player(std::move(player)) {}

    const std::vector<PetPtr>& pets() const override {
        auto player = m_Player.lock();
        return player ? player->pets() : m_NoPets;
    }
    int32_t getNumPetsInParty(int32_t party) const override {
        auto player = m_Player.lock();
        return player ? player->getNumPetsInParty(party) : 0;
    }
    PetPtr getPartyPetByPartyIndex(int32_t index, int32_t party) const override {
        auto player = m_Player.lock();
        return player ? player->getPartyPetByPartyIndex(index, party) : nullptr;
    }
    int32_t newPetIndex() override {
        auto player = m_Player.lock();
        return player ? player->newPetIndex() : CampaignPlayer::newPetIndex();
    }
    void updateMaxPetIndex(int32_t index) override {
        if (auto player = m_Player.lock())
            player->updateMaxPetIndex(index);
    }

    PlanetProgressPtr getPlanetProgressSaveData(int32_t planetId) override {
        auto player = m_Player.lock();
        return player ? player->getPlanetProgressSaveData(planetId) : nullptr;
    }
    PlanetProgressPtr addPlanetProgressSaveData(int32_t planetId) override {
        auto player = m_Player.lock();
        return player ? player->addPlanetProgressSaveData(planetId) : nullptr;
    }
    int32_t getCampaignProgressSaveDataStarRating(const io2::CampaignPlanetProgressSaveData* record,
                                                  int32_t battleId) override {
        auto player = m_Player.lock();
        return player ? player->getCampaignProgressSaveDataStarRating(record, battleId) : -1;
    }
    int32_t getCampaignProgressStarRating(const engine::CampaignPlanetTag& planet,
                                          const engine::CampaignBattleTag& battle) override {
        auto player = m_Player.lock();
        return player ? player->getCampaignProgressStarRating(planet, battle) : -1;
    }
    void setCampaignProgress(const engine::CampaignPlanetTag& planet, const engine::CampaignBattleTag& battle,
                             uint32_t rating) override {
        if (auto player = m_Player.lock())
            player->setCampaignProgress(planet, battle, rating);
    }
    int32_t getStarRating(const engine::CampaignPlanetTag& planet) override {
        auto player = m_Player.lock();
        return player ? player->getStarRating(planet) : 0;
    }
    int32_t getTotalStarRating() override {
        auto player = m_Player.lock();
        return player ? player->getTotalStarRating() : 0;
    }
    int32_t getTotalCampaignBattlesWon() override {
        auto player = m_Player.lock();
        return player ? player->getTotalCampaignBattlesWon() : 0;
    }

    TournamentDataPtr getTournamentData(int32_t id) override {
        auto player = m_Player.lock();
        return player ? player->getTournamentData(id) : nullptr;
    }
    TournamentDataPtr addTournamentData(int32_t id) override {
        auto player = m_Player.lock();
        return player ? player->addTournamentData(id) : nullptr;
    }

    std::vector<MonsterPtr> createPartyAsMonsters(bool noAnims, int32_t party) override {
        auto player = m_Player.lock();
        return player ? player->createPartyAsMonsters(noAnims, party) : std::vector<MonsterPtr>();
    }
    std::vector<PetPtr> getHabitatAndCryoPets(int32_t flags) override {
        auto player = m_Player.lock();
        auto found = player ? player->getHabitatAndCryoPets(flags) : std::nullopt;
        return found ? std::move(*found) : std::vector<PetPtr>();
    }
    bool partyCanBattle(int32_t party) override {
        auto player = m_Player.lock();
        return player && player->partyCanBattle(party);
    }
    bool partyMonsterInBreeding(int32_t party) override {
        auto player = m_Player.lock();
        return player && player->partyMonsterInBreeding(party);
    }
    bool canPayFuel(int32_t amount) override {
        auto player = m_Player.lock();
        return player && player->canPayFuel(amount);
    }
    int32_t getPvpBattleCost() override {
        auto player = m_Player.lock();
        return player ? player->getPvpBattleCost() : 0;
    }
    int32_t getLevel() override {
        auto player = m_Player.lock();
        return player ? player->getLevel() : 0;
    }

private:
    std::weak_ptr<Player> m_Player;
    std::vector<PetPtr> m_NoPets;
};

// Which player the managers were given, so that only that player's
// clean-up takes it back.
std::weak_ptr<Player>& playerCoreInstalled() {
    static std::weak_ptr<Player> s_Installed;
    return s_Installed;
}

} // namespace

void Player::installManagersPlayerCore(const PlayerPtr& player) {
    if (!player)
        return;
    managers::CreaturePlayer::install(player);
    managers::CreaturePlayer::installLookup(
        [](double id) -> std::shared_ptr<managers::CreaturePlayer> { return Player::getInstance(id); });
    managers::CombatPlayer::install(player);
    managers::TalismanPlayer::install(std::make_shared<PlayerCoreTalismanAdapter>(player));
    managers::CampaignPlayer::install(std::make_shared<PlayerCoreCampaignAdapter>(player));
    managers::LocalPlayerFacts::install(std::make_shared<PlayerCoreFactsAdapter>(player));
    playerCoreInstalled() = player;
}

// The creature and combat managers hold the player itself, so an installed
// player lives until it is taken back here.
void Player::uninstallManagersPlayerCore() {
    std::weak_ptr<Player>& installed = playerCoreInstalled();
    if (installed.lock().get() != this)
        return;
    managers::CreaturePlayer::install(nullptr);
    managers::CreaturePlayer::installLookup(nullptr);
    managers::CombatPlayer::install(nullptr);
    managers::TalismanPlayer::install(nullptr);
    managers::CampaignPlayer::install(nullptr);
    managers::LocalPlayerFacts::install(nullptr);
    installed.reset();
}

} // namespace game

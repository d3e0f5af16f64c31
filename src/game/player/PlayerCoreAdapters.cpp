/*
 * Connects the main player to the managers' player interfaces. The creature and combat managers
 * are given the player itself; the other four get adapters that hold it weakly, lock it on each
 * call and answer with a fallback once it is gone. installManagersPlayerCore hands all of them out
 * and notes for which player, and uninstallManagersPlayerCore takes them back only for that same
 * player. In the event adapter most queries go through the ask helper, while those that return
 * references, optionals or converted records are written out.
 */
#include "game/player/Player.h"

#include "engine/creatures/CombatPlayer.h"
#include "engine/creatures/CreaturePlayer.h"
#include "engine/creatures/TalismanPlayer.h"
#include "managers/combat/CampaignPlayer.h"
#include "managers/events/EventPlayer.h"
#include "managers/ui/LocalPlayerFacts.h"

#include "engine/creatures/Monster.h"
#include "engine/creatures/Pet.h"
#include "engine/defs/vo/CostVO.h"
#include "engine/defs/vo/LaboratoryItemDataVO.h"
#include "engine/events/CustomEvent.h"
#include "engine/records/BuildingAppointmentDataVO.h"
#include "game/player/PlayerCoreEvents.h"
#include "game/player/vo/JournalProgressVO.h"
#include "generated/io2/CampaignPlanetProgressSaveData.h"
#include "generated/io2/PromotionSaveData.h"
#include "generated/io2/StoreItemSaveData.h"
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
        // The qualified name runs the base class's version. A plain level() would call this
        // override again without end.
        return player ? player->level() : LocalPlayerFacts::level();
    }
    bool isFirstTimePlayer() const override {
        auto player = m_Player.lock();
        return player ? player->m_FirstSession : LocalPlayerFacts::isFirstTimePlayer();
    }
    // Points into the player's own table, not at a copy. The lock ends with this call, so the
    // pointer is usable only while something else keeps the player alive. Null means that there is
    // no player.
    std::vector<std::shared_ptr<tracked::GameplayTipDataVO>>* gameplayTipTable() const override {
        auto player = m_Player.lock();
        return player ? &player->gameplayTipTable : nullptr;
    }
    // The same rule holds here as for gameplayTipTable: null without a player, and otherwise a
    // pointer that lives no longer than the player does.
    std::vector<int32_t>* featuredTable() const override {
        auto player = m_Player.lock();
        return player ? &player->featuredTable : nullptr;
    }

private:
    // Weak, so that an adapter does not keep its player alive. Each method therefore has to lock
    // it and be ready for null.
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
    // Without a player the call is dropped and nothing is reported back; the other methods here
    // that return nothing do the same.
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
    // Hands out a reference, so what the caller changes in the list reaches the player's own
    // talismans. Without a player the list is the one of the base class.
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
        // The result is a reference, so the empty answer needs a list that outlives the call;
        // m_NoPets serves as that.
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
    // Without a player the index is not recorded anywhere.
    void updateMaxPetIndex(int32_t index) override {
        if (auto player = m_Player.lock())
            player->updateMaxPetIndex(index);
    }

    PlanetProgressPtr getPlanetProgressSaveData(int32_t planetId) override {
        auto player = m_Player.lock();
        return player ? player->getPlanetProgressSaveData(planetId) : nullptr;
    }
    // Can answer null although it adds, because without a player there is nothing to add to.
    // Callers have to test the result.
    PlanetProgressPtr addPlanetProgressSaveData(int32_t planetId) override {
        auto player = m_Player.lock();
        return player ? player->addPlanetProgressSaveData(planetId) : nullptr;
    }
    // The ratings of a single battle answer -1 without a player, while the star totals below
    // answer 0. PlayerCoreEventAdapter uses the same values, so a change belongs in both.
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
        // The player may answer with an empty optional. That, a missing player and an empty list
        // all become an empty vector here, so the caller cannot tell them apart.
        auto found = player ? player->getHabitatAndCryoPets(flags) : std::nullopt;
        return found ? std::move(*found) : std::vector<PetPtr>();
    }
    bool partyCanBattle(int32_t party) override {
        auto player = m_Player.lock();
        // The && stops at a null player, so the answer is false and the call on the player is not
        // made.
        return player && player->partyCanBattle(party);
    }
    bool partyMonsterInBreeding(int32_t party) override {
        auto player = m_Player.lock();
        return player && player->partyMonsterInBreeding(party);
    }
    // False without a player whatever the amount is, even for zero.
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
    // Stays empty; it exists so that pets() has something to refer to.
    std::vector<PetPtr> m_NoPets;
};

// The event hub's view of the main player: its dispatcher and the counters
// the condition kinds read.
class PlayerCoreEventAdapter final : public managers::EventPlayer {
public:
    explicit PlayerCoreEventAdapter(std::weak_ptr<Player> player) : m_Player(std::move(player)) {}

    // The locked pointer is returned as its dispatcher base, so the caller shares ownership and
    // keeps the player alive for as long as it holds the result. It is null once the player is
    // gone.
    std::shared_ptr<gpu2d::events::EventDispatcher> eventDispatcher() override { return m_Player.lock(); }

    // Answered by Player::getLevel, whereas PlayerCoreFactsAdapter::level goes to Player::level.
    int32_t level() const override { return ask(&Player::getLevel, 0); }
    int32_t getLastPromotionLevel() const override { return ask(&Player::getLastPromotionLevel, 0); }
    int32_t getGameVarCapUpgrade(int32_t gameVar) const override {
        return ask(&Player::getGameVarCapUpgrade, 0, gameVar);
    }
    int32_t getGameVarSpeedUpgrade(int32_t gameVar) const override {
        return ask(&Player::getGameVarSpeedUpgrade, 0, gameVar);
    }
    int32_t getGiftsUpgradeLevel() const override { return ask(&Player::getGiftsUpgradeLevel, 0); }
    int32_t getHomeworldExpansionCount() const override {
        return ask(&Player::getHomeworldExpansionCount, 0);
    }
    bool hasHomeworldExpansion(int32_t id) const override {
        return ask(&Player::hasHomeworldExpansion, false, id);
    }
    int32_t getTotalStarRating() override { return ask(&Player::getTotalStarRating, 0); }
    int32_t getStarRating(const engine::CampaignPlanetTag& planet) override {
        return ask(&Player::getStarRating, 0, planet);
    }
    int32_t getCampaignProgressStarRating(const engine::CampaignPlanetTag& planet,
                                          const engine::CampaignBattleTag& battle) override {
        // The fallback is -1 here and not 0, as in the campaign adapter.
        return ask(&Player::getCampaignProgressStarRating, -1, planet, battle);
    }
    int32_t calculatePartyLength(int32_t partyId) override {
        return ask(&Player::calculatePartyLength, 0, partyId);
    }
    int32_t getMedals() const override { return ask(&Player::getMedals, 0); }
    int32_t getTotalBreedCount() const override { return ask(&Player::getTotalBreedCount, 0); }
    int32_t getTotalHatchCount() const override { return ask(&Player::getTotalHatchCount, 0); }
    int32_t getTotalPvpBattlesWon() const override { return ask(&Player::getTotalPvpBattlesWon, 0); }
    int32_t getTotalFuses() const override { return ask(&Player::getTotalFuses, 0); }
    int32_t getTotalGiftsGiven() const override { return ask(&Player::getTotalGiftsGiven, 0); }
    int32_t currency() const override { return ask(&Player::currency, 0); }
    // The fallback has to be 0.0. With a plain 0, ask would return int and cut the player's
    // amount, so that 1.75 would arrive as 1.
    double getTotalLunarJacked() const override { return ask(&Player::getTotalLunarJacked, 0.0); }
    int32_t getTotalChallengeBattlesWon() const override {
        return ask(&Player::getTotalChallengeBattlesWon, 0);
    }
    int32_t getBreedCountByElement(std::string_view element) const override {
        return ask(&Player::getBreedCountByElement, 0, element);
    }
    int32_t getHatchCountByRarity(std::string_view rarityName) const override {
        return ask(&Player::getHatchCountByRarity, 0, rarityName);
    }
    int32_t getTotalCrystalsUsed(int32_t order) const override {
        return ask(&Player::getTotalCrystalsUsed, 0, order);
    }
    int32_t getTotalCrystalsCreated(int32_t order) const override {
        return ask(&Player::getTotalCrystalsCreated, 0, order);
    }
    int32_t getTotalPetsReachedMaxLevel(int32_t order) const override {
        return ask(&Player::getTotalPetsReachedMaxLevel, 0, order);
    }
    int32_t getTotalMaxLevelBeastCrystallized(int32_t order) const override {
        return ask(&Player::getTotalMaxLevelBeastCrystallized, 0, order);
    }
    int32_t getBreedCountByRarity(int32_t order) const override {
        return ask(&Player::getBreedCountByRarity, 0, order);
    }
    int32_t getSeenBattleRuneCountByLootItem(const std::shared_ptr<engine::LootTag>& item) const override {
        return ask(&Player::getSeenBattleRuneCountByLootItem, 0, item);
    }
    double getUsdBought() const override { return ask(&Player::getUsdBought, 0.0); }
    // The u suffix makes the helper return an unsigned value, like the method itself, instead of
    // passing the time through a signed int.
    uint32_t getLastTransactionSts() const override { return ask(&Player::getLastTransactionSts, 0u); }
    bool hasSpecialOffer(uint32_t offer) const override {
        return ask(&Player::hasSpecialOffer, false, offer);
    }
    int32_t getBattleStyle() const override { return ask(&Player::getBattleStyle, 0); }
    bool hasBattleEgg() const override { return ask(&Player::hasBattleEgg, false); }
    int32_t getCompleteAchievementsCount() const override {
        return ask(&Player::getCompleteAchievementsCount, 0);
    }
    JournalProgress getBeastJournalProgress(std::string_view rarityName, std::string_view elementName,
                                            bool overrider) const override {
        // Written out because the player's journal record is not the type this interface returns,
        // and the helper can only cast a result, not pick fields from it.
        auto player = m_Player.lock();
        if (!player)
            return {};
        const vo::JournalProgressVO journal =
            player->getBeastJournalProgress(rarityName, elementName, overrider);
        // Filled by position: the counted progress goes first, the total second.
        return {journal.m_CountedProgress, journal.m_TotalCount};
    }

    int32_t getTileCount(int32_t tileId) const override { return ask(&Player::getTileCount, 0, tileId); }
    int32_t getGroupedTileCount(int32_t groupId) const override {
        return ask(&Player::getGroupedTileCount, 0, groupId);
    }
    int32_t constructionCompleteCount(int32_t tileId) const override {
        return ask(&Player::constructionCompleteCount, 0, tileId);
    }
    int32_t getGroupConstructionCompleteCount(int32_t groupId) const override {
        return ask(&Player::getGroupConstructionCompleteCount, 0, groupId);
    }
    std::shared_ptr<engine::TileTag> getHighestGroupUpgrade(int32_t groupId) const override {
        // The fallback is a typed null pointer. A bare nullptr would make the helper's return type
        // nullptr_t, to which the player's answer cannot be cast.
        return ask(&Player::getHighestGroupUpgrade, std::shared_ptr<engine::TileTag>(), groupId);
    }
    const std::vector<TilePtr>& buildTable() const override {
        // The table is a field and is returned by reference, while ask calls a method and returns
        // a value. The reference lasts no longer than the player's table.
        auto player = m_Player.lock();
        return player ? player->buildTable : EventPlayer::buildTable();
    }
    bool isTileFromLevelDef(const engine::Tile& tile) const override {
        // The helper forwards its arguments, so the tile travels on as a reference and is not
        // copied on the way.
        return ask(&Player::isTileFromLevelDef, false, tile);
    }

    // The store's prices, payments and saved statuses.
    std::vector<CostPtr> getPerkAdjustedCosts(const std::vector<CostPtr>& costs) const override {
        auto player = m_Player.lock();
        // Without a player the base class decides on the prices.
        return player ? player->getPerkAdjustedCosts(costs) : EventPlayer::getPerkAdjustedCosts(costs);
    }
    int32_t getCurrencyByCostType(uint32_t costType) const override {
        // Without a player the answer is -1 and not the 0 of the counters above, so it does not
        // look like an empty balance. getGameVarByCostType and adjustGameVarByCostType follow the
        // same rule.
        return ask(&Player::getCurrencyByCostType, -1, costType);
    }
    int32_t getGameVarByCostType(uint32_t costType) const override {
        return ask(&Player::getGameVarByCostType, -1, costType);
    }
    int32_t adjustGameVarByCostType(uint32_t costType, int32_t amount, std::string_view reason,
                                    const rt::Value& sourceInfo) override {
        auto player = m_Player.lock();
        // Without a player nothing is adjusted, and -1 is the only sign of that.
        return player ? player->adjustGameVarByCostType(costType, amount, reason, sourceInfo) : -1;
    }
    void incXP(int32_t amount, std::string_view reason) override {
        // Experience granted after the player is gone is lost without notice.
        if (auto player = m_Player.lock())
            player->incXP(amount, reason);
    }
    int32_t getPetCount(int32_t monsterId, int32_t minLevel) const override {
        return ask(&Player::getPetCount, 0, monsterId, minLevel);
    }
    std::optional<std::vector<CostPtr>> getCostsForBuildingsToUpgrade(std::string_view type,
                                                                      int32_t level) const override {
        auto player = m_Player.lock();
        // Not served by ask, since a fallback of std::nullopt would become the return type and
        // could not hold the list of costs.
        return player ? player->getCostsForBuildingsToUpgrade(type, level) : std::nullopt;
    }
    bool hasBuildingUpgradeAlready(std::string_view type, int32_t level, bool countScheduled) const override {
        return ask(&Player::hasBuildingUpgradeAlready, false, type, level, countScheduled);
    }
    std::shared_ptr<io2::StoreItemSaveData> getStoreItemData(int32_t storeItemId) const override {
        auto player = m_Player.lock();
        return player ? player->getStoreItemData(storeItemId) : nullptr;
    }
    // Null once the player is gone, even though the method adds, so a caller must not count on
    // getting a new record. addPromotionSaveData behaves in the same way.
    std::shared_ptr<io2::StoreItemSaveData> addStoreItemData(int32_t storeItemId) override {
        auto player = m_Player.lock();
        return player ? player->addStoreItemData(storeItemId) : nullptr;
    }
    std::shared_ptr<io2::PromotionSaveData> getPromotionSaveData(int32_t storeItemId) const override {
        auto player = m_Player.lock();
        return player ? player->getPromotionSaveData(storeItemId) : nullptr;
    }
    std::shared_ptr<io2::PromotionSaveData> addPromotionSaveData(int32_t storeItemId) override {
        auto player = m_Player.lock();
        return player ? player->addPromotionSaveData(storeItemId) : nullptr;
    }
    int32_t getRegularPromotionId() const override { return ask(&Player::getRegularPromotionId, 0); }
    // Without a player the value is dropped, and getRegularPromotionId then answers 0, so a value
    // just set is not certain to be read back. The two time setters below work alike.
    void setRegularPromotionId(int32_t id) override {
        if (auto player = m_Player.lock())
            player->setRegularPromotionId(id);
    }
    uint32_t getRegularStartSts() const override { return ask(&Player::getRegularStartSts, 0u); }
    void setRegularStartSts(uint32_t sts) override {
        if (auto player = m_Player.lock())
            player->setRegularStartSts(sts);
    }
    uint32_t getRegularNextSts() const override { return ask(&Player::getRegularNextSts, 0u); }
    void setRegularNextSts(uint32_t sts) override {
        if (auto player = m_Player.lock())
            player->setRegularNextSts(sts);
    }
    bool isLosingChallenge() const override { return ask(&Player::isLosingChallenge, false); }
    const std::vector<BuildingPtr>& buildingTable() const override {
        auto player = m_Player.lock();
        // A reference to the player's field, or to the base class's table once the player is gone.
        // It must not be kept beyond the player's life.
        return player ? player->buildingTable : EventPlayer::buildingTable();
    }
    std::optional<std::vector<TilePtr>> getBuildingTiles(std::string_view type) const override {
        auto player = m_Player.lock();
        return player ? player->getBuildingTiles(type) : std::nullopt;
    }
    const std::vector<PetPtr>& pets() const override {
        auto player = m_Player.lock();
        return player ? player->pets() : EventPlayer::pets();
    }
    std::optional<std::vector<PetPtr>> getHabitatPets(int32_t flags) const override {
        auto player = m_Player.lock();
        // The optional is passed on as it is, so no answer and an empty list stay apart, unlike in
        // PlayerCoreCampaignAdapter::getHabitatAndCryoPets.
        return player ? player->getHabitatPets(flags) : std::nullopt;
    }
    PetPtr getPetByPetIndex(int32_t index) const override {
        return ask(&Player::getPetByPetIndex, PetPtr(), index);
    }
    // A finished laboratory job travels as its job record.
    std::optional<int32_t> eventLaboratoryItemLootId(const gpu2d::events::Event& event) const override {
        // For an event that is not a CustomEvent the cast gives null, the data is then null too,
        // and the base class answers at the end.
        const auto* custom = dynamic_cast<const CustomEvent*>(&event);
        if (const auto data =
                custom ? std::dynamic_pointer_cast<AppointmentEventData>(custom->m_Data) : nullptr) {
            const auto& item = data->m_Appointment ? data->m_Appointment->getLaboratoryItemData() : nullptr;
            // An appointment event without a laboratory item gives an empty optional here and does
            // not fall through to the base class, which sees only events with other data or none.
            return item ? std::optional<int32_t>(item->getLootId()) : std::nullopt;
        }
        return EventPlayer::eventLaboratoryItemLootId(event);
    }

private:
    // The player's answer, or the fallback once the player is gone.
    template <typename Method, typename Fallback, typename... Arguments>
    Fallback ask(Method method, Fallback fallback, Arguments&&... arguments) const {
        // Locked for the whole call, so the player cannot be destroyed while its method runs.
        auto player = m_Player.lock();
        // The type of the fallback decides the return type, and the cast brings the player's
        // answer to it. A fallback of 0 gives int, 0.0 gives double and false gives bool, so the
        // literal at each call has to fit the method. The result is a value, which is why methods
        // that return references do not use this helper.
        return player ? static_cast<Fallback>(((*player).*method)(std::forward<Arguments>(arguments)...))
                      : fallback;
    }

    std::weak_ptr<Player> m_Player;
};

// Which player the managers were given, so that only that player's
// clean-up takes it back.
std::weak_ptr<Player>& playerCoreInstalled() {
    // Weak, so that the note itself does not keep the player alive.
    static std::weak_ptr<Player> s_Installed;
    return s_Installed;
}

} // namespace

void Player::installManagersPlayerCore(const PlayerPtr& player) {
    if (!player)
        return;
    managers::CreaturePlayer::install(player);
    // Finds any registered player by id, not just the installed one. As in getInstance, -1 means
    // the main player and an unknown id gives null.
    managers::CreaturePlayer::installLookup(
        [](double id) -> std::shared_ptr<managers::CreaturePlayer> { return Player::getInstance(id); });
    managers::CombatPlayer::install(player);
    managers::TalismanPlayer::install(std::make_shared<PlayerCoreTalismanAdapter>(player));
    managers::CampaignPlayer::install(std::make_shared<PlayerCoreCampaignAdapter>(player));
    managers::LocalPlayerFacts::install(std::make_shared<PlayerCoreFactsAdapter>(player));
    managers::EventPlayer::install(std::make_shared<PlayerCoreEventAdapter>(player));
    // Replaces an earlier note. If another player is installed without an uninstall in between,
    // the earlier one can no longer take the managers back.
    playerCoreInstalled() = player;
}

// The creature and combat managers hold the player itself, so an installed
// player lives until it is taken back here.
void Player::uninstallManagersPlayerCore() {
    std::weak_ptr<Player>& installed = playerCoreInstalled();
    // Cleaning up another player, such as an opponent, ends here and leaves the main player's
    // managers alone. An expired note locks to null, which does not equal this player either.
    if (installed.lock().get() != this)
        return;
    // The creature and combat managers may hold the last references to this player, so the caller
    // has to hold one during the call. setPlayer still has it in statics.player, and reset and
    // purgeNonMainPlayers keep copies.
    managers::CreaturePlayer::install(nullptr);
    // The lookup goes too, so that no player is found through the creature manager by id after the
    // uninstall.
    managers::CreaturePlayer::installLookup(nullptr);
    managers::CombatPlayer::install(nullptr);
    managers::TalismanPlayer::install(nullptr);
    managers::CampaignPlayer::install(nullptr);
    managers::LocalPlayerFacts::install(nullptr);
    managers::EventPlayer::install(nullptr);
    // With the note cleared, a second call for the same player returns early and cannot take away
    // what has been installed since.
    installed.reset();
}

} // namespace game

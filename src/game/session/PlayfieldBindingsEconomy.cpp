// The home-world economy bound into the game: the player model's view for
// managers::EconomyServices, and the building calls of PlayerServices
// forwarded to managers::BuildingManager.

#include "game/session/PlayfieldBindings.h"

#include "engine/creatures/Pet.h"
#include "engine/defs/vo/BuildingTagVO.h"
#include "engine/defs/vo/BuildingUpgradeVO.h"
#include "engine/defs/vo/CostVO.h"
#include "engine/defs/vo/EggDataVO.h"
#include "engine/defs/vo/GameObjStateVO.h"
#include "engine/events/CustomEvent.h"
#include "engine/playfield/Playfield.h"
#include "engine/playfield/PlayfieldInput.h"
#include "engine/records/BuildingAppointmentDataVO.h"
#include "engine/records/BuildingDataVO.h"
#include "engine/records/CrystalDataVO.h"
#include "engine/records/TalismanDataVO.h"
#include "engine/tiles/Tile.h"
#include "game/player/Player.h"
#include "game/player/PlayerCoreEvents.h"
#include "game/session/GameServices.h"
#include "generated/io2/ItemSaveData.h"
#include "managers/buildings/BuildingManager.h"
#include "managers/buildings/HomeworldManager.h"
#include "rt/lang/Object.h"

#include <string>
#include <utility>

namespace game {

namespace {

// A plain function has one fixed address, so listenForAllianceRefresh can name the same callback
// when it adds and when it removes. The event is ignored, because the manager's handler takes no
// arguments.
void gameEconomyOnAllianceRefresh(gpu2d::events::Event&) {
    managers::BuildingManager::onAllianceRefreshComplete();
}

// A player's economy view, holding the player weakly.
class GameEconomyPlayer final : public managers::EconomyPlayer {
public:
    // Storing the player weakly means that this view does not prolong its life. Each method locks
    // it afresh, and the local shared pointer keeps the player alive until that method returns.
    // Once the player is gone, calls still work but turn neutral: actions do nothing, lookups give
    // null, false, zero or an empty container.
    explicit GameEconomyPlayer(const std::shared_ptr<Player>& player) : m_Player(player) {}

    // The fallback is 1 here, while the other numeric getters of this view fall back to 0.
    int32_t level() const override {
        const auto player = m_Player.lock();
        return player ? player->level() : 1;
    }
    // The result is a reference, so the fallback has to be a member; a temporary empty vector
    // would dangle. The lock ends with the call, so a reference into the player stays valid just
    // as long as something else owns that player.
    const std::vector<PetPtr>& pets() const override {
        const auto player = m_Player.lock();
        return player ? player->pets() : m_NoPets;
    }
    PetPtr getPetByPetIndex(int32_t index) const override {
        const auto player = m_Player.lock();
        return player ? player->getPetByPetIndex(index) : nullptr;
    }
    // Writes one entry of found for each entry of indices, in the same order, so found needs room
    // for count pointers. The player is locked once for the whole batch. With the player gone, a
    // call with two indices writes two nulls rather than leaving the array as it was. The pointers
    // are raw and own nothing, so they must not outlive the pets.
    void peekPetsByPetIndex(const int32_t* indices, size_t count, const engine::Pet** found) const override {
        const auto player = m_Player.lock();
        for (size_t at = 0; at < count; ++at)
            found[at] = player ? player->peekPetByPetIndex(indices[at]) : nullptr;
    }
    // The event is built on the stack from copies of the type's characters and the payload, and it
    // ends when this call returns. A listener that needs its data later has to copy it.
    void dispatchEvent(std::string_view type, const rt::Value& payload) override {
        if (const auto player = m_Player.lock()) {
            CustomEvent event(std::string(type), payload);
            player->dispatchEvent(event);
        }
    }
    // Wraps the job in AppointmentEventData and sends it through the general dispatchEvent, so the
    // rule for a missing player is kept in one place. Listeners find the job inside the payload
    // object, not as the payload itself.
    void dispatchAppointmentEvent(std::string_view type,
                                  const std::shared_ptr<tracked::BuildingAppointmentDataVO>& job) override {
        dispatchEvent(type, rt::Value(std::make_shared<AppointmentEventData>(job)));
    }
    // Callers get the live table and may change it through the reference. With the player gone
    // they get m_NoBuildings instead; entries written there stay in this view and reach no player,
    // and later calls on the same view will see them.
    BuildingTable& buildingTable() override {
        const auto player = m_Player.lock();
        return player ? player->buildingTable : m_NoBuildings;
    }
    // Null has two possible sources here: the player is gone, or its own createBuildingData gave
    // null.
    std::shared_ptr<tracked::BuildingDataVO> createBuildingData(int32_t luid, int32_t level) override {
        const auto player = m_Player.lock();
        return player ? player->createBuildingData(luid, level) : nullptr;
    }
    std::shared_ptr<io2::ItemSaveData> getItemUpgradeData(int32_t lootId) const override {
        const auto player = m_Player.lock();
        return player ? player->getItemUpgradeData(lootId) : nullptr;
    }
    std::shared_ptr<engine::Tile> getTileFromBuildTable(int32_t luid) const override {
        const auto player = m_Player.lock();
        return player ? player->getTileFromBuildTable(luid) : nullptr;
    }
    // Returns a list by value, so a caller can loop over it while the player's own data changes.
    // The tiles themselves are shared, not copied.
    std::vector<std::shared_ptr<engine::Tile>> getBuildingTiles(std::string_view type) const override {
        const auto player = m_Player.lock();
        if (!player)
            return {};
        // An empty type is passed on as nullopt, so the player sees that no type was given rather
        // than a type whose name is empty.
        auto tiles = player->getBuildingTiles(type.empty() ? std::nullopt : std::optional<std::string_view>(type));
        // The player may answer with no list at all. That becomes an empty vector here, so callers
        // of this view need no separate check; GamePlayfieldServices::getBuildingTiles keeps the
        // difference and returns null.
        return tiles ? *tiles : std::vector<std::shared_ptr<engine::Tile>>{};
    }
    // Adds or removes the alliance refresh callback on the player itself. If the player is gone
    // there is no dispatcher to add to or remove from, so the call ends early.
    void listenForAllianceRefresh(bool listen) override {
        const auto player = m_Player.lock();
        if (!player)
            return;
        // The listener object is built anew on each call. Removal therefore depends on it matching
        // the earlier one by the function it wraps, which is why both branches must use the same
        // function.
        const Player::EventListener listener(&gameEconomyOnAllianceRefresh);
        if (listen)
            player->addEventListener(Player::EVENT_ALLIANCE_REFRESH_COMPLETE, listener);
        else
            player->removeEventListener(Player::EVENT_ALLIANCE_REFRESH_COMPLETE, listener);
    }
    // Follows the rule of buildingTable: the live table while the player exists, otherwise this
    // view's own m_NoStates, whose contents belong to no player.
    StateTable& gameObjStateTable() override {
        const auto player = m_Player.lock();
        return player ? player->gameObjStateTable : m_NoStates;
    }
    void increaseBreedCount(const std::shared_ptr<managers::vo::EggDataVO>& egg) override {
        if (const auto player = m_Player.lock())
            player->increaseBreedCount(egg);
    }
    void increaseBreedCountByRarity(int32_t rarityOrder) override {
        if (const auto player = m_Player.lock())
            player->increaseBreedCountByRarity(rarityOrder);
    }
    void setNewLastBredPetIds(int32_t first, int32_t second) override {
        if (const auto player = m_Player.lock())
            player->setNewLastBredPetIds(first, second);
    }
    void increaseCreateCrystalCount(const std::shared_ptr<tracked::CrystalDataVO>& crystal,
                                    int32_t rarityOrder) override {
        if (const auto player = m_Player.lock())
            player->increaseCreateCrystalCount(crystal, rarityOrder);
    }
    void increaseTotalCrystalsFromMaxBeast(int32_t rarityOrder) override {
        if (const auto player = m_Player.lock())
            player->increaseTotalCrystalsFromMaxBeast(rarityOrder);
    }
    // False means either that the player is gone or that the player did not delete the pet; the
    // caller cannot tell which.
    bool deletePet(const PetPtr& pet) override {
        const auto player = m_Player.lock();
        return player && player->deletePet(pet);
    }
    // The player's method takes two more values than this interface offers, as its third and fifth
    // arguments. Both are filled with null, so the order matters when either signature changes.
    PetPtr newPetById(int32_t monsterId, int32_t level, std::string_view source) override {
        const auto player = m_Player.lock();
        return player ? player->newPetById(monsterId, level, rt::Value::null(), source, rt::Value::null()) : nullptr;
    }
    void addTalismanData(const std::shared_ptr<tracked::TalismanDataVO>& talisman) override {
        if (const auto player = m_Player.lock())
            player->addTalismanData(talisman);
    }
    // Passes back the number the player's incXP returns, and 0 if there is no player to receive
    // the amount.
    int32_t incXP(int32_t amount, std::string_view source) override {
        const auto player = m_Player.lock();
        return player ? player->incXP(amount, source) : 0;
    }
    int32_t getCurrentSpaceShipSize(int32_t party) const override {
        const auto player = m_Player.lock();
        return player ? player->getCurrentSpaceShipSize(party) : 0;
    }
    void setSpaceshipLevel(int32_t level) override {
        if (const auto player = m_Player.lock())
            player->setSpaceshipLevel(level);
    }
    int32_t getDust() const override {
        const auto player = m_Player.lock();
        return player ? player->getDust() : 0;
    }
    void setDust(int32_t value) override {
        if (const auto player = m_Player.lock())
            player->setDust(value);
    }
    // A result of 0 can mean a variable that holds 0 or a player that is gone, so it is no proof
    // that the variable exists.
    int32_t getGameVar(std::string_view name) const override {
        const auto player = m_Player.lock();
        return player ? player->getGameVar(name) : 0;
    }
    // Returns the player's own result of the adjustment. With the player gone nothing is changed
    // and the result is 0.
    int32_t adjustGameVar(std::string_view name, int32_t amount, std::string_view source) override {
        const auto player = m_Player.lock();
        return player ? player->adjustGameVar(name, amount, source) : 0;
    }
    int32_t getMaxCurrency() const override {
        const auto player = m_Player.lock();
        return player ? player->getMaxCurrency() : 0;
    }
    int32_t getMaxDust() const override {
        const auto player = m_Player.lock();
        return player ? player->getMaxDust() : 0;
    }
    // Returns a copy, so a caller can loop over it and call setHomeworldExpansion inside the loop
    // without invalidating its iterators. The copy does not show expansions added later.
    std::vector<int32_t> homeworldExpansions() const override {
        const auto player = m_Player.lock();
        return player ? player->homeworldExpansions : std::vector<int32_t>{};
    }
    bool hasHomeworldExpansion(int32_t storeItemId) const override {
        const auto player = m_Player.lock();
        return player && player->hasHomeworldExpansion(storeItemId);
    }
    void setHomeworldExpansion(int32_t storeItemId) override {
        if (const auto player = m_Player.lock())
            player->setHomeworldExpansion(storeItemId);
    }
    // Copies the list of tile pointers for the same reason: removeTileFromBuildTable may be called
    // while a caller walks the result. Each tile stays alive as long as the copy does, even after
    // it has left the build table.
    std::vector<std::shared_ptr<engine::Tile>> buildTableTiles() const override {
        const auto player = m_Player.lock();
        return player ? player->buildTable : std::vector<std::shared_ptr<engine::Tile>>{};
    }
    bool removeTileFromBuildTable(const std::shared_ptr<engine::Tile>& tile) override {
        const auto player = m_Player.lock();
        return player && player->removeTileFromBuildTable(tile);
    }
    // Looks before it writes, so repeated calls for the same monster do not mark it again. The
    // check uses the id together with the evolution stage: having monster 12 at stage 1 is a
    // different question from having it at stage 2, and the second can still be marked.
    void markMonsterOwned(int32_t monsterId, int32_t evolutionStage) override {
        const auto player = m_Player.lock();
        if (player && !player->hasOwnedMonsterByIdAndEvolution(monsterId, evolutionStage))
            player->setMonsterEncounterDataOwned(monsterId, evolutionStage);
    }
    void autoPlacePetInParty(int32_t petIndex, int32_t partyId) override {
        if (const auto player = m_Player.lock())
            player->autoPlacePetInParty(petIndex, partyId);
    }
    // As with deletePet, true needs both a living player and the player's own report of success.
    bool sellPet(const PetPtr& pet) override {
        const auto player = m_Player.lock();
        return player && player->sellPet(pet);
    }
    void deleteTalismanDataByData(const std::shared_ptr<tracked::TalismanDataVO>& talisman) override {
        if (const auto player = m_Player.lock())
            player->deleteTalismanDataByData(talisman);
    }
    void increaseFusionCount() override {
        if (const auto player = m_Player.lock())
            player->increaseFusionCount();
    }
    void increaseIncubationCount(const std::shared_ptr<engine::MonsterTag>& definition) override {
        if (const auto player = m_Player.lock())
            player->increaseIncubationCount(definition);
    }

private:
    // GameEconomyServices keeps its wrapper between calls, so a shared pointer here would hold an
    // old player in memory after the game has let go of it.
    std::weak_ptr<Player> m_Player;
    // This member and the two tables below are what the reference-returning methods hand out when
    // the player is gone. They live as long as the view, so such a reference must not be kept
    // beyond it. This one goes out as const, while the tables can be written to.
    std::vector<PetPtr> m_NoPets;
    BuildingTable m_NoBuildings;
    StateTable m_NoStates;
};

// Turns a tile reference into a shared pointer for calls that need one. The tile must already be
// owned by a shared pointer, otherwise shared_from_this throws std::bad_weak_ptr. The cast is
// needed because the pointer comes back as the type that provides shared_from_this, not as Tile.
std::shared_ptr<engine::Tile> gameEconomyTileOf(engine::Tile& tile) {
    return std::static_pointer_cast<engine::Tile>(tile.shared_from_this());
}

// Reads the tile from the first callback argument and ignores further ones. The result is null for
// an empty argument list and also when the unwrapped object is something other than a tile, since
// the dynamic cast then fails.
std::shared_ptr<engine::Tile> gameEconomyTileArg(const std::vector<rt::Value>& args) {
    return args.empty() ? nullptr : std::dynamic_pointer_cast<engine::Tile>(engine::PlayfieldObjRef::unwrap(args[0]));
}

// A tile callback as the playfield calls it; none stays none.
std::shared_ptr<rt::Function> gameEconomyTileCallback(managers::EconomyServices::TileChosen chosen) {
    // Wrapping an empty std::function would give the playfield a callback that looks usable but
    // throws std::bad_function_call when called.
    if (!chosen)
        return nullptr;
    return rt::Function::create(
        [chosen = std::move(chosen)](const std::vector<rt::Value>& args) {
            // The callback can receive a null tile, so whoever supplies it has to allow for that.
            // The empty value returned next just satisfies the function type.
            chosen(gameEconomyTileArg(args));
            return rt::Value();
        },
        1);
}

} // namespace

// A null player gives a null view, so callers can test the view itself. Each call with a player
// makes a new view; two views of one player share its data but have separate fallback containers.
std::shared_ptr<managers::EconomyPlayer> makeEconomyPlayer(const std::shared_ptr<Player>& player) {
    return player ? std::make_shared<GameEconomyPlayer>(player) : nullptr;
}

// Hands out the same view as long as the current player is the same object, and builds a new one
// when the player changes. With no current player the result is null, but the stored view is left
// alone and is used again if that same player comes back.
std::shared_ptr<managers::EconomyPlayer> GameEconomyServices::mainPlayer() {
    const auto& player = Player::player();
    if (!player)
        return nullptr;
    // The kept weak reference holds the old player's control block, so a new
    // player never compares equal to it by owner.
    const bool same = !m_WrappedPlayer.owner_before(player) && !player.owner_before(m_WrappedPlayer);
    // Two pointers have the same owner when neither orders before the other. Comparing addresses
    // would not do: a new player could be allocated where the old one was and seem unchanged. On
    // the first call the weak reference is empty and there is no wrapper, so one is built.
    if (!m_MainPlayerWrapper || !same) {
        // The weak reference and the wrapper must be replaced together, because the next call
        // trusts the first to say whom the second is for.
        m_WrappedPlayer = player;
        m_MainPlayerWrapper = makeEconomyPlayer(player);
    }
    return m_MainPlayerWrapper;
}

void GameEconomyServices::showTutorialDialog(int32_t id) {
    GameServices::get().showTutorialDialog(id);
}

// Adapts typed callbacks to the script-style functions the playfield takes. False is returned at
// once when there is no playfield or no validate, and then no callback is called; otherwise the
// result is the playfield's own answer.
bool GameEconomyServices::startTileSelect(TileValidate validate, TileChosen complete, std::function<void()> cancel,
                                          TileChosen invalid, int32_t layer, const rt::Value& options) {
    const auto playfield = engine::Playfield::getInstance();
    // Validate is required because the function built from it calls it without a check. The other
    // three callbacks may be empty and are then passed on as null.
    if (!playfield || !validate)
        return false;
    // Boxes the yes or no of validate for the playfield. Like the other tile callbacks, validate
    // must cope with a null tile.
    auto rate = rt::Function::create(
        [validate = std::move(validate)](const std::vector<rt::Value>& args) {
            return rt::Value(validate(gameEconomyTileArg(args)));
        },
        1);
    // Built by hand rather than with gameEconomyTileCallback, since cancelling has no tile to
    // report. It stays null when the caller gave no cancel callback.
    std::shared_ptr<rt::Function> cancelled;
    if (cancel) {
        cancelled = rt::Function::create(
            [cancel = std::move(cancel)](const std::vector<rt::Value>&) {
                cancel();
                return rt::Value();
            },
            0);
    }
    // The playfield takes the cancel callback between complete and invalid, unlike this method's
    // caller-facing order, where the layer follows invalid in both. Swapping two of them would
    // still compile, because they share one type.
    return playfield->startTileSelect(rate, gameEconomyTileCallback(std::move(complete)), cancelled,
                                      gameEconomyTileCallback(std::move(invalid)), layer, options);
}

// ---- the building calls of the player model ------------------------------------------------

using managers::BuildingManager;

// Fills in just the egg and leaves the other options at their defaults, then asks the manager for
// its best incubator. The incubator itself is dropped; finding one is the answer.
bool PlayfieldPlayerServices::hasIncubatorForEgg(const std::shared_ptr<managers::vo::EggDataVO>& egg) {
    managers::AppointmentOptions options;
    options.eggData = egg;
    return managers::BuildingManager::getBestIncubator(options) != nullptr;
}

// The caller has a tile reference while the manager wants a shared pointer, so the tile must be
// under shared ownership. The type becomes unsigned on the way: a negative value would wrap, with
// -1 arriving as 4294967295.
int32_t PlayfieldPlayerServices::cancelAppointment(engine::Tile& building, int32_t type, int32_t slot) {
    return BuildingManager::cancelAppointment(gameEconomyTileOf(building), static_cast<uint32_t>(type), slot);
}

void PlayfieldPlayerServices::cancelAppointmentsUsingPet(int32_t petIndex) {
    BuildingManager::cancelAppointmentsUsingPet(petIndex);
}

void PlayfieldPlayerServices::manageBuilding(const std::shared_ptr<engine::Tile>& tile) {
    BuildingManager::manageBuilding(tile);
}

void PlayfieldPlayerServices::unmanageBuilding(const std::shared_ptr<engine::Tile>& tile) {
    BuildingManager::unmanageBuilding(tile);
}

std::shared_ptr<tracked::BuildingDataVO>
PlayfieldPlayerServices::createBuildingDataFromTile(const std::shared_ptr<engine::Tile>& tile) {
    return BuildingManager::createBuildingDataFromTile(tile);
}

void PlayfieldPlayerServices::destroyBuildingDataFromTile(const std::shared_ptr<engine::Tile>& tile) {
    BuildingManager::destroyBuildingDataFromTile(tile);
}

void PlayfieldPlayerServices::removeTileData(int32_t luid, int32_t level) {
    BuildingManager::removeTileData(luid, level);
}

std::shared_ptr<managers::vo::BuildingTagVO> PlayfieldPlayerServices::getBuildingTag(int32_t buildingId) {
    return BuildingManager::getTag(buildingId);
}

int32_t PlayfieldPlayerServices::firstCosmicForgeCapacity() {
    // Building definition 5 is the cosmic forge; its first record the capacity it is built with.
    constexpr int32_t kCosmicForgeBuildingId = 5;
    // Null stands in for building data because the question concerns the definition, not a
    // building that has been placed. Index 0 picks the first record.
    const auto first = BuildingManager::getUpgrade(BuildingManager::getTag(kCosmicForgeBuildingId), nullptr, 0);
    // With no such record the capacity is reported as 0, so callers get a number in either case.
    return first ? first->m_Capacity : 0;
}

std::shared_ptr<managers::vo::BuildingUpgradeVO>
PlayfieldPlayerServices::getBuildingUpgrade(const std::shared_ptr<managers::vo::BuildingTagVO>& tag,
                                            const std::shared_ptr<tracked::BuildingDataVO>& data,
                                            int32_t upgradeLevel) {
    return BuildingManager::getUpgrade(tag, data, upgradeLevel);
}

std::shared_ptr<tracked::BuildingAppointmentDataVO>
PlayfieldPlayerServices::getAppointmentData(const std::shared_ptr<engine::Tile>& tile, uint32_t type, int32_t slot) {
    return BuildingManager::getAppointmentData(tile, type, slot);
}

// The optional is passed through untouched, so callers must check it before use: no list and an
// empty list are different answers.
std::optional<std::vector<std::shared_ptr<tracked::BuildingAppointmentDataVO>>>
PlayfieldPlayerServices::getAppointmentDatas(const std::shared_ptr<engine::Tile>& tile, uint32_t type, int32_t slot,
                                             int32_t sort, bool ascending) {
    return BuildingManager::getAppointmentDatas(tile, type, slot, sort, ascending);
}

bool PlayfieldPlayerServices::isAppointmentScheduled(const std::shared_ptr<engine::Tile>& tile, uint32_t type,
                                                     int32_t slot) {
    return BuildingManager::isAppointmentScheduled(tile, type, slot);
}

// Unpacks the loose options value into AppointmentOptions and reduces the manager's error code to
// a yes or no. Every code other than kAppointmentErrorNone counts as no, and the reason is lost
// here.
bool PlayfieldPlayerServices::canScheduleAppointment(const std::shared_ptr<engine::Tile>& tile, uint32_t type,
                                                     int32_t slot, const rt::Value& options) {
    return BuildingManager::canScheduleAppointment(tile, type, slot, managers::AppointmentOptions::fromValue(options)) ==
           BuildingManager::kAppointmentErrorNone;
}

// Converts the options the same way as canScheduleAppointment, so both calls put the same question
// to the manager. Here the manager's number is returned as it is, and must not be read as a bool.
int32_t PlayfieldPlayerServices::scheduleAppointment(const std::shared_ptr<engine::Tile>& tile, uint32_t type,
                                                     int32_t slot, const rt::Value& options) {
    return BuildingManager::scheduleAppointment(tile, type, slot, managers::AppointmentOptions::fromValue(options));
}

void PlayfieldPlayerServices::speedUpAppointment(const std::shared_ptr<engine::Tile>& tile, uint32_t type,
                                                 int32_t slot) {
    BuildingManager::speedUpAppointment(tile, type, slot);
}

void PlayfieldPlayerServices::completeAppointment(const std::shared_ptr<engine::Tile>& tile, uint32_t type,
                                                  int32_t slot) {
    BuildingManager::completeAppointment(tile, type, slot);
}

// The options are converted as for scheduling, so a caller should pass the same value to both to
// see the costs of the appointment it means to schedule.
std::optional<std::vector<std::shared_ptr<engine::vo::CostVO>>>
PlayfieldPlayerServices::getCostsForAppointment(const std::shared_ptr<engine::Tile>& tile, uint32_t type,
                                                int32_t slot, const rt::Value& options) {
    return BuildingManager::getCostsForAppointment(tile, type, slot, managers::AppointmentOptions::fromValue(options));
}

// ---- the home world's calls of the player model ------------------------------------------

void PlayfieldPlayerServices::findHomesForWaywardPets() {
    managers::HomeworldManager::findHomesForWaywardPets();
}

// Makes a view of the player passed in rather than using GameEconomyServices::mainPlayer, so the
// purchase applies to that player even if another is current. The player must be owned by a shared
// pointer. The view holds it weakly, so handing the view over does not extend the player's life.
void PlayfieldPlayerServices::purchaseExpansion(Player& player, int32_t expansionId) {
    managers::HomeworldManager::purchaseExpansion(
        makeEconomyPlayer(std::static_pointer_cast<Player>(player.shared_from_this())), expansionId,
        rt::Value::null());
}

// The extra arguments are fixed here, so callers of the player model cannot vary them; the same
// holds for getBuildingHarvestMax.
double PlayfieldPlayerServices::getBuildingHarvest(const std::shared_ptr<engine::Tile>& tile) {
    return BuildingManager::getBuildingHarvest(tile, false, nullptr, false);
}

double PlayfieldPlayerServices::getBuildingHarvestMax(const std::shared_ptr<engine::Tile>& tile) {
    return BuildingManager::getBuildingHarvestMax(tile, false);
}

// The percent and timestamp go to the manager unchanged, with no clamping or conversion on the
// way.
void PlayfieldPlayerServices::setBuildingHarvestPercent(const std::shared_ptr<engine::Tile>& tile, double percent,
                                                        int32_t timestamp) {
    BuildingManager::setBuildingHarvestPercent(tile, percent, timestamp);
}

} // namespace game

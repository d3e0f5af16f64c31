/*
 * Gives the building economy one access point to the player, the playfield, sounds and dialogs,
 * held in a single shared slot that can be replaced at run time. Costs are checked and paid
 * against game variables of the player that mainPlayer returns, which is null here. Playfield
 * requests go to the current playfield and do nothing, or return null, when there is none. Most
 * dialog and HUD requests only write a log line, and many queries return a fixed answer, so
 * callers must cope with null, false and callbacks that are not run.
 */
#include "managers/buildings/EconomyServices.h"

#include "engine/app/Globals.h"
#include "engine/creatures/MonsterManager.h"
#include "engine/creatures/MonsterTag.h"
#include "engine/creatures/Pet.h"
#include "engine/defs/Macro.h"
#include "engine/defs/loot/LootTag.h"
#include "engine/defs/vo/CostVO.h"
#include "engine/playfield/Playfield.h"
#include "engine/playfield/PlayfieldServices.h"
#include "engine/tiles/Tile.h"
#include "managers/session/GlobalDataManager.h"
#include "managers/sound/SoundManager.h"
#include "rt/app/Log.h"
#include "rt/lang/Num.h"
#include "rt/lang/Vector.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <utility>

namespace managers {

namespace {

constexpr std::string_view kEconomyServicesLog = "EconomyServices";

// Returns the slot itself by reference so install can swap its content. The function-local static
// is built on first use, so code running during static initialisation can already call get.
std::shared_ptr<EconomyServices>& installedEconomyServices() {
    static std::shared_ptr<EconomyServices> s_Services = std::make_shared<EconomyServices>();
    return s_Services;
}

// The game variable a cost type is paid from until the store exists; "" for
// the types the economy never charges.
std::string_view economyServicesGameVar(uint32_t costType) {
    // The views point at string literals, so hasCosts can keep them as keys after this returns.
    // Both hasCosts and payCosts skip a cost when the view is empty.
    switch (costType) {
    case engine::vo::CostVO::kCostTypeCurrency:
        return "currency";
    case engine::vo::CostVO::kCostTypeCurrency2:
        return "currency2";
    case engine::vo::CostVO::kCostTypeDust:
        return "dust";
    default:
        return "";
    }
}

} // namespace

// The defaults that follow are neutral: zero limits, empty lists, false for an action that was not
// carried out, and setters without effect.
EconomyPlayer::~EconomyPlayer() = default;

int32_t EconomyPlayer::getMaxCurrency() const {
    return 0;
}

int32_t EconomyPlayer::getMaxDust() const {
    return 0;
}

std::vector<int32_t> EconomyPlayer::homeworldExpansions() const {
    return {};
}

bool EconomyPlayer::hasHomeworldExpansion(int32_t) const {
    return false;
}

void EconomyPlayer::setHomeworldExpansion(int32_t) {}

std::vector<std::shared_ptr<engine::Tile>> EconomyPlayer::buildTableTiles() const {
    return {};
}

bool EconomyPlayer::removeTileFromBuildTable(const std::shared_ptr<engine::Tile>&) {
    return false;
}

void EconomyPlayer::markMonsterOwned(int32_t, int32_t) {}

void EconomyPlayer::increaseIncubationCount(const std::shared_ptr<engine::MonsterTag>&) {}

void EconomyPlayer::increaseFusionCount() {}

bool EconomyPlayer::sellPet(const PetPtr&) {
    return false;
}

void EconomyPlayer::autoPlacePetInParty(int32_t, int32_t) {}

void EconomyPlayer::deleteTalismanDataByData(const std::shared_ptr<game::tracked::TalismanDataVO>&) {}

EconomyDialog::~EconomyDialog() = default;

// The reference does not own the object. After an install, fetch it again, because the old object
// lives only as long as someone holds the pointer that install returned.
EconomyServices& EconomyServices::get() {
    return *installedEconomyServices();
}

// Passing null puts a plain EconomyServices in the slot, so get always has an object to
// dereference. The slot is empty between the move and the assignment, so nothing may call get in
// between. Installing the returned pointer later restores the earlier services.
std::shared_ptr<EconomyServices> EconomyServices::install(std::shared_ptr<EconomyServices> services) {
    std::shared_ptr<EconomyServices> previous = std::move(installedEconomyServices());
    installedEconomyServices() = services ? std::move(services) : std::make_shared<EconomyServices>();
    return previous;
}

EconomyServices::~EconomyServices() = default;

void EconomyServices::logUnanswered(std::string_view what) {
    rt::Log::info(kEconomyServicesLog, what);
}

std::shared_ptr<EconomyPlayer> EconomyServices::mainPlayer() {
    return nullptr;
}

// While this is false, BuildingManager::checkTileUpdates ignores the game mode and runs its check.
bool EconomyServices::hasGame() {
    return false;
}

int32_t EconomyServices::gameMode() {
    return engine::PlayfieldServices::get().gameMode();
}

int32_t EconomyServices::getCurLevel() {
    return engine::PlayfieldServices::get().getCurLevel();
}

std::shared_ptr<EconomyPlayer> EconomyServices::getCurLevelOwner() {
    return mainPlayer();
}

// Works in two passes, first adding up the demand per game variable, then comparing each sum with
// the balance. Costs of 60 and 50 in one currency against a balance of 100 make 110 and fail,
// though each alone would pass. Null entries and types without a game variable are skipped, so an
// empty list is affordable even without a player.
bool EconomyServices::hasCosts(const CostList& costs) {
    auto player = mainPlayer();
    // What one cost type asks in total, so two entries of one type are not
    // each checked against the whole balance.
    std::vector<std::pair<std::string_view, int64_t>> needed;
    for (const auto& cost : costs) {
        if (!cost)
            continue;
        const std::string_view gameVar = economyServicesGameVar(cost->m_Type);
        if (gameVar.empty())
            continue;
        auto entry = std::find_if(needed.begin(), needed.end(), [&](const auto& e) { return e.first == gameVar; });
        // The sums are 64-bit because two clamped amounts near the int32 limit would overflow an
        // int32.
        if (entry == needed.end())
            needed.emplace_back(gameVar, rt::num::toPositiveIntClamped(cost->value()));
        else
            entry->second += rt::num::toPositiveIntClamped(cost->value());
    }
    // A sum of 0 passes without looking at the player, so free jobs need none; any positive sum
    // fails when the player is null.
    for (const auto& [gameVar, amount] : needed) {
        if (amount > 0 && (!player || player->getGameVar(gameVar) < amount))
            return false;
    }
    return true;
}

// Does not test affordability; a caller that needs the full price paid must ask hasCosts first. A
// cost of 50 against a balance of 30 takes 30. The balance is read anew for each cost, and a
// negative one counts as 0, so paying never adds to it.
void EconomyServices::payCosts(const CostList& costs, std::string_view source) {
    auto player = mainPlayer();
    if (!player) {
        logUnanswered("payCosts without a player");
        return;
    }
    for (const auto& cost : costs) {
        if (!cost)
            continue;
        const std::string_view gameVar = economyServicesGameVar(cost->m_Type);
        const int32_t amount = rt::num::toPositiveIntClamped(cost->value());
        if (gameVar.empty() || amount == 0)
            continue;
        // An unaffordable job may be booked on purpose; the balance stops at 0.
        const int32_t taken = std::min(amount, std::max(0, player->getGameVar(gameVar)));
        if (taken > 0)
            player->adjustGameVar(gameVar, -taken, source);
    }
}

// The price is (base * minutes) ^ exponent, rounded to the nearest whole number and at least 1.
// With base 1 and exponent 1, 90 seconds give 1.5, which rounds to 2; 0 seconds give 0, which is
// raised to 1. The product is computed in double, so part minutes count.
EconomyServices::CostPtr EconomyServices::starGemCostForSeconds(int32_t seconds, double base, double exponent) {
    double price = std::pow(base * seconds / 60.0, exponent);
    // Must come before the minimum below: std::max(1.0, price) would turn a NaN into 1, the
    // cheapest price, instead of the highest.
    if (!std::isfinite(price))
        price = std::numeric_limits<int32_t>::max();
    price = std::max(1.0, price);
    const double rounded = std::floor(price + 0.5);
    // The limit is tested before the cast, since converting a double outside the int32 range is
    // undefined behaviour.
    const int32_t value = rounded >= std::numeric_limits<int32_t>::max() ? std::numeric_limits<int32_t>::max()
                                                                          : static_cast<int32_t>(rounded);
    return std::make_shared<engine::vo::CostVO>(engine::vo::CostVO::kCostTypeCurrency2, value);
}

// Both tuning values are read on each call, so nothing is cached here if they change.
EconomyServices::CostPtr EconomyServices::timeToCost(int32_t seconds) {
    return starGemCostForSeconds(seconds, game::Macro::getVal("speedUpCostStarGemBase"),
                                 game::Macro::getVal("speedUpCostStarGemExponent"));
}

// Returns the first entry of the type, not a sum as hasCosts builds: 60 and 50 of one type give
// 60. A result of 0 can mean either no such entry or a price of 0.
int32_t EconomyServices::getCostByType(const CostList& costs, uint32_t type) {
    for (const auto& cost : costs) {
        if (cost && cost->m_Type == type)
            return rt::num::toPositiveIntClamped(cost->value());
    }
    return 0;
}

// Scans the loot tags for an egg that matches both the rarity and the element of the monster; the
// first match wins. An unknown monster, an absent tag list and no match all give -1, so check for
// that before using the id.
int32_t EconomyServices::getBreedEggLootId(int32_t monsterId) {
    const auto monster = MonsterManager::getTagById(monsterId);
    const auto tags = GlobalDataManager::getData("LootManager.lootTags").as<rt::VectorObject>();
    // The null tests stand in the loop condition, ahead of the size, so a null list is not
    // dereferenced and the code falls through to -1.
    for (size_t i = 0; monster && tags && i < tags->items().size(); ++i) {
        auto tag = tags->items()[i].as<engine::LootTag>();
        if (tag && tag->invenType == "egg" && tag->eggRarityTypeId == monster->getRarityId() &&
            tag->eggElementId == monster->getElementId())
            return tag->getID();
    }
    return -1;
}

void EconomyServices::updateMainHudBars() {
    logUnanswered("updateMainHudBars");
}

void EconomyServices::updateMainHudDisplay() {
    logUnanswered("updateMainHudDisplay");
}

void EconomyServices::talismanRecipeDialog(const std::shared_ptr<engine::TalismanRecipeTag>&) {
    logUnanswered("talismanRecipeDialog");
}

void EconomyServices::talismanDialog(const std::shared_ptr<game::tracked::TalismanDataVO>&) {
    logUnanswered("talismanDialog");
}

void EconomyServices::showTutorialDialog(int32_t id) {
    logUnanswered("showTutorialDialog " + std::to_string(id));
}

void EconomyServices::setTutorialDialogViewed(int32_t id) {
    logUnanswered("setTutorialDialogViewed " + std::to_string(id));
}

// With false, updateBuildingAnimation leaves a comm tower without a working job idle.
bool EconomyServices::isInAllianceChallenge() {
    return false;
}

void EconomyServices::targetTile(const std::shared_ptr<engine::Tile>&) {
    logUnanswered("targetTile");
}

void EconomyServices::clearTargetTile() {
    logUnanswered("clearTargetTile");
}

void EconomyServices::infoDialog(const std::string& title, const std::string& text) {
    logUnanswered("infoDialog " + title + " " + text);
}

void EconomyServices::setPlayerNameDialog() {
    logUnanswered("setPlayerNameDialog");
}

// The callback is dropped without being run, as in newPetDialog, so a step that waits for the
// dialog to close does not happen through it.
void EconomyServices::newEggDialog(const std::shared_ptr<vo::EggDataVO>&, std::string_view, std::function<void()>,
                                   const std::shared_ptr<engine::Tile>&) {
    logUnanswered("newEggDialog");
}

void EconomyServices::newPetDialog(const std::shared_ptr<engine::Pet>&, std::string_view, std::function<void()>) {
    logUnanswered("newPetDialog");
}

void EconomyServices::newCrystalDialog(const std::shared_ptr<game::tracked::CrystalDataVO>&) {
    logUnanswered("newCrystalDialog");
}

void EconomyServices::resultsDialogFusePets(const std::shared_ptr<engine::Pet>&, const rt::ObjectPtr&) {
    logUnanswered("resultsDialogFusePets");
}

void EconomyServices::playSoundById(int32_t id) {
    SoundManager::playById(id, 0, rt::Value::null());
}

void EconomyServices::playSound(std::string_view name) {
    SoundManager::play(name, 0, rt::Value::null());
}

std::string EconomyServices::playerName() {
    return game::Globals::playerName;
}

// nullopt says that there is no store price, which a caller can tell apart from a price of 0.
std::optional<double> EconomyServices::storeEggPrice(int32_t, int32_t) {
    return std::nullopt;
}

void EconomyServices::resetEggsOfRarity(int32_t) {
    logUnanswered("resetEggsOfRarity");
}

bool EconomyServices::canAccessArena() {
    return true;
}

// Reports each tutorial dialog as already viewed, whatever setTutorialDialogViewed was told, since
// that call only logs.
bool EconomyServices::isTutorialDialogViewed(int32_t) {
    return true;
}

bool EconomyServices::showBeastPowerDialog() {
    return false;
}

void EconomyServices::insufficientFundsLunarDialog(std::function<void(int32_t)>, double) {
    logUnanswered("insufficientFundsLunarDialog");
}

void EconomyServices::insufficientFundsDustDialog(std::function<void(int32_t)>, double) {
    logUnanswered("insufficientFundsDustDialog");
}

void EconomyServices::insufficientFundsStargemsDialog(const std::string& text) {
    logUnanswered("insufficientFundsStargemsDialog " + text);
}

bool EconomyServices::hasPlayfield() {
    return engine::Playfield::getInstance() != nullptr;
}

// Null can mean no playfield, a null tile or no such building on the island. The tile is tested
// because it is dereferenced for the call.
std::shared_ptr<engine::Tile> EconomyServices::getBuildingOnIsland(const std::shared_ptr<engine::Tile>& tile,
                                                                   std::string_view buildingType) {
    const auto playfield = engine::Playfield::getInstance();
    return playfield && tile ? playfield->getBuildingOnIsland(*tile, buildingType) : nullptr;
}

std::shared_ptr<engine::Tile> EconomyServices::getTileByLuid(int32_t luid) {
    const auto playfield = engine::Playfield::getInstance();
    return playfield ? playfield->getTileByLuid(luid) : nullptr;
}

void EconomyServices::unlockTiles(int32_t storeItemId) {
    if (const auto playfield = engine::Playfield::getInstance())
        playfield->unlockTiles(storeItemId);
}

void EconomyServices::addTile(const std::shared_ptr<engine::Tile>& tile, int32_t layer) {
    if (const auto playfield = engine::Playfield::getInstance())
        playfield->addTile(tile, layer);
}

void EconomyServices::setTileRegion(const std::shared_ptr<engine::Tile>& tile, int32_t region) {
    if (const auto playfield = engine::Playfield::getInstance())
        playfield->setTileRegion(tile, region);
}

void EconomyServices::updateTilePosition(const std::shared_ptr<engine::Tile>& tile, int32_t layer) {
    if (const auto playfield = engine::Playfield::getInstance())
        playfield->updateTilePosition(tile, layer, rt::Value::null());
}

void EconomyServices::queueSort(const rt::Value& options) {
    if (const auto playfield = engine::Playfield::getInstance())
        playfield->queueSort(options);
}

void EconomyServices::setDisplayListDirty() {
    if (const auto playfield = engine::Playfield::getInstance())
        playfield->setDisplayListDirty();
}

bool EconomyServices::showLunarCollect() {
    return true;
}

void EconomyServices::collectLunarAnimation(int32_t, const std::shared_ptr<engine::Tile>&) {}

void EconomyServices::collectDustAnimation(int32_t, const std::shared_ptr<engine::Tile>&) {}
void EconomyServices::loadExplosions() {}

// Builds a new vector because a vector of Pet pointers does not convert to one of GameObj
// pointers, though each element does. The copies share ownership of the pets, and an empty list is
// passed on as empty.
void EconomyServices::setHabitatPets(const std::shared_ptr<engine::Tile>& tile,
                                     const std::vector<std::shared_ptr<engine::Pet>>& pets) {
    if (!tile)
        return;
    tile->setDecoGameObjs(std::vector<std::shared_ptr<engine::GameObj>>(pets.begin(), pets.end()));
}

// The false result tells the caller that no selection began; none of the callbacks is run or kept,
// so neither a choice nor a cancel will follow.
bool EconomyServices::startTileSelect(TileValidate, TileChosen, std::function<void()>, TileChosen, int32_t,
                                      const rt::Value&) {
    logUnanswered("startTileSelect");
    return false;
}

bool EconomyServices::isAnyTournamentActive() {
    return false;
}

bool EconomyServices::isAnyTournamentRegistrationOpen() {
    return false;
}

} // namespace managers

/*
 * Measures how far the player has come for each kind of condition. countCondition looks up the
 * condition's type in a static table and calls the matching function, which reads the player, the
 * game's managers or the triggering event and writes the result to the status. Turning that count
 * into a fraction and a complete flag is left to checkConditionStatus. Some kinds overwrite the
 * count at every evaluation, while others only raise it and leave an earlier value standing, so
 * the status passed in is input as well as output. A definition that cannot be found is logged and
 * counts 0.
 */
#include "managers/events/EventManager.h"

#include "engine/app/LocalizationManager.h"
#include "engine/creatures/ElementManager.h"
#include "engine/creatures/MonsterManager.h"
#include "engine/creatures/MonsterRarityManager.h"
#include "engine/creatures/MonsterTag.h"
#include "engine/creatures/Pet.h"
#include "engine/creatures/vo/ElementVO.h"
#include "engine/creatures/vo/MonsterRarityTagVO.h"
#include "engine/defs/CampaignBattleTag.h"
#include "engine/defs/CampaignPlanetTag.h"
#include "engine/defs/TagListFields.h"
#include "engine/defs/loot/LootTag.h"
#include "engine/defs/vo/EggDataVO.h"
#include "engine/events/CustomEvent.h"
#include "engine/records/BuildingDataVO.h"
#include "engine/records/CrystalDataVO.h"
#include "engine/tiles/Tile.h"
#include "engine/tiles/TileTag.h"
#include "engine/util/Utils.h"
#include "managers/buildings/BuildingManager.h"
#include "managers/combat/CampaignManager.h"
#include "managers/events/EventPlayer.h"
#include "managers/events/EventServices.h"
#include "managers/events/vo/GameConditionStatusVO.h"
#include "managers/events/vo/GameConditionVO.h"
#include "managers/session/GlobalDataManager.h"
#include "managers/session/TimeManager.h"
#include "rt/app/Log.h"
#include "rt/lang/Num.h"
#include "rt/lang/Vector.h"

#include <cmath>
#include <unordered_map>

namespace managers {

namespace {

constexpr std::string_view kEventKindsLog = "EventManager";
constexpr int32_t kEventKindsSecondsPerDay = 86400;
constexpr uint32_t kEventKindsAppointmentUpgrade = 4;
constexpr int32_t kEventKindsPartyDefault = 0;
constexpr int32_t kEventKindsHabitatPetExcludeNone = 0;
constexpr int32_t kEventKindsThreeStars = 7;
// Weight of one pet level when kindPetAtXp folds level and training experience into a single
// number.
constexpr int32_t kEventKindsXpPerLevel = 4;


// What one evaluation hands a kind.
struct EventKindCall {
    vo::GameConditionVO& condition;
    vo::GameConditionStatusVO& status;
    const gpu2d::events::Event* event;
    EventPlayer* player;
};

using EventKindFunction = void (*)(EventKindCall&);

std::string eventKindsMsg(const std::string& tag) {
    return LocalizationManager::msg(tag);
}

// A kind naming a definition that does not exist counts 0, with one line.
void eventKindsMissing(EventKindCall& call, std::string_view what, const std::string& key) {
    // Returns nothing, which lets a kind log, count 0 and leave in one statement by returning this
    // call.
    rt::Log::error(kEventKindsLog,
                   "condition \"" + call.condition.m_Type + "\": no " + std::string(what) + " " + key);
    call.status.curCount = 0;
}

// Only ever raises the count to 1. When the test turns false later, the 1 from an earlier
// evaluation stays until the status is reset, so kinds built on this remember that something was
// once true.
void eventKindsSetsOne(EventKindCall& call, bool test) {
    if (test)
        call.status.curCount = 1;
}

// The rarity order R of the counters by rarity: -1 for none named; nothing
// (and the count 0) for a rarity the catalogue lacks.
std::optional<int32_t> eventKindsRarityOrder(EventKindCall& call) {
    // No rarity named is a valid case and differs from an unknown one: -1 is handed on to the
    // counter, while an unknown rarity yields no value and the counter is not called.
    if (call.condition.m_BeastConditionType.empty())
        return -1;
    // The condition holds a message tag, and the catalogue is searched by the localized text it
    // stands for.
    const std::string name = eventKindsMsg(call.condition.m_BeastConditionType);
    if (!MonsterRarityManager::getRarity(rt::Value(name))) {
        eventKindsMissing(call, "rarity", name);
        return std::nullopt;
    }
    return MonsterRarityManager::getRarityOrder(rt::Value(name));
}

// One function body for all counters that take a rarity order; the counter is a template argument,
// so each instance fits the plain function pointer in the table. When no order comes back the
// count is already 0 and logged, so there is nothing left to do.
template <int32_t (EventPlayer::*Counter)(int32_t) const> void eventKindsByRarity(EventKindCall& call) {
    if (const auto order = eventKindsRarityOrder(call))
        call.status.curCount = (call.player->*Counter)(*order);
}

// Searches the shared loot list from the start and returns the first tag with the id. A missing
// list and an unknown id both give null.
std::shared_ptr<engine::LootTag> eventKindsLoot(int32_t id) {
    const auto tags = GlobalDataManager::getData("LootManager.lootTags").as<rt::VectorObject>();
    if (!tags)
        return nullptr;
    for (const rt::Value& item : tags->items()) {
        auto tag = item.as<engine::LootTag>();
        if (tag && tag->id == id)
            return tag;
    }
    return nullptr;
}

// A null event, an event of another class and a custom event without data all give null, since
// dynamic_cast passes null through.
rt::ObjectPtr eventKindsData(const gpu2d::events::Event* event) {
    const auto* custom = dynamic_cast<const game::CustomEvent*>(event);
    return custom ? custom->m_Data : nullptr;
}

// The event's data as a T, through the class registry; null for no event or
// data of another class.
template <typename T> std::shared_ptr<T> eventKindsDataAs(const gpu2d::events::Event* event) {
    // The registry check is what makes the static cast below valid. Data without class information
    // cannot be checked and is treated as the wrong class.
    const rt::ObjectPtr data = eventKindsData(event);
    if (!data || !data->classInfo() || !data->classInfo()->isSubclassOf(T::staticClassInfo()))
        return nullptr;
    return std::static_pointer_cast<T>(data);
}

// Turns the planet's stored id list into integers, keeping its order. An empty list gives an empty
// vector, which the callers simply loop over zero times.
std::vector<int32_t> eventKindsBattleIds(const engine::CampaignPlanetTag& planet) {
    std::vector<int32_t> ids;
    for (double id : engine::TagListFields::numbers(planet.m_BattleIds))
        ids.push_back(rt::num::toInt32(id));
    return ids;
}

// ---- player counters ----

void kindPlayerLevel(EventKindCall& call) {
    // The counters in this group assign the count at every evaluation, so it can fall as well as
    // rise with the player's figures.
    call.status.curCount = call.player->level();
}
void kindPromotionLevel(EventKindCall& call) {
    // The higher of the two levels counts: a player at level 20 whose last promotion level is 25
    // counts 25.
    call.status.curCount = std::max(call.player->level(), call.player->getLastPromotionLevel());
}
void kindUpgradeCap(EventKindCall& call) {
    call.status.curCount = call.player->getGameVarCapUpgrade(call.condition.m_GameVar);
}
void kindUpgradeSpeed(EventKindCall& call) {
    call.status.curCount = call.player->getGameVarSpeedUpgrade(call.condition.m_GameVar);
}
void kindUpgradeGift(EventKindCall& call) {
    call.status.curCount = call.player->getGiftsUpgradeLevel();
}
void kindTotalExpansions(EventKindCall& call) {
    call.status.curCount = call.player->getHomeworldExpansionCount();
}
void kindOverallStars(EventKindCall& call) {
    call.status.curCount = call.player->getTotalStarRating();
}
void kindHavePartySize(EventKindCall& call) {
    call.status.curCount = call.player->calculatePartyLength(kEventKindsPartyDefault);
}
void kindBattleMedals(EventKindCall& call) {
    call.status.curCount = call.player->getMedals();
}
void kindTotalBreeds(EventKindCall& call) {
    call.status.curCount = call.player->getTotalBreedCount();
}
void kindTotalHatches(EventKindCall& call) {
    call.status.curCount = call.player->getTotalHatchCount();
}
void kindTotalPvpWins(EventKindCall& call) {
    call.status.curCount = call.player->getTotalPvpBattlesWon();
}
void kindTotalFuses(EventKindCall& call) {
    call.status.curCount = call.player->getTotalFuses();
}
void kindGiveGifts(EventKindCall& call) {
    call.status.curCount = call.player->getTotalGiftsGiven();
}
void kindHasLunar(EventKindCall& call) {
    call.status.curCount = call.player->currency();
}
void kindTotalLunarJacked(EventKindCall& call) {
    call.status.curCount = rt::num::toInt32(call.player->getTotalLunarJacked());
}
void kindTotalChallengeWins(EventKindCall& call) {
    call.status.curCount = call.player->getTotalChallengeBattlesWon();
}
void kindBreedElementType(EventKindCall& call) {
    call.status.curCount = call.player->getBreedCountByElement(call.condition.m_BeastConditionType);
}
// Asks with the localized rarity name, unlike the element counter above, which passes the
// condition's text unchanged.
void kindHatchRarityType(EventKindCall& call) {
    call.status.curCount =
        call.player->getHatchCountByRarity(eventKindsMsg(call.condition.m_BeastConditionType));
}
// For this kind m_CampaignPlanetId holds the id of a loot item, not of a planet.
void kindGetBattleRunes(EventKindCall& call) {
    const auto loot = eventKindsLoot(call.condition.m_CampaignPlanetId);
    if (!loot)
        return eventKindsMissing(call, "loot item", std::to_string(call.condition.m_CampaignPlanetId));
    call.status.curCount = call.player->getSeenBattleRuneCountByLootItem(loot);
}
void kindUsdBought(EventKindCall& call) {
    // Rounded up, so a started unit counts as whole: 4.01 becomes 5.
    call.status.curCount = rt::num::toInt32(std::ceil(call.player->getUsdBought()));
}
void kindDaysSinceLastPurchase(EventKindCall& call) {
    const double now = std::floor(TimeManager::getServerTime());
    const double last = call.player->getLastTransactionSts();
    // A stamp after the server time (a clock set back) is 0 days, not a
    // wrapped count of about 49,710.
    if (!(now > last)) {
        call.status.curCount = 0;
        return;
    }
    // Only full days count. With 180,000 seconds between the two times, 180,000 / 86,400 is about
    // 2.08, which gives 2.
    call.status.curCount = rt::num::toInt32(std::floor((now - last) / kEventKindsSecondsPerDay));
}

// ---- tiles, buildings and expansions ----

void kindOwnTile(EventKindCall& call) {
    call.status.curCount = call.player->getTileCount(call.condition.m_TileId);
}
void kindOwnTileGroup(EventKindCall& call) {
    call.status.curCount = call.player->getGroupedTileCount(call.condition.m_TileGroupId);
}
void kindConstructionComplete(EventKindCall& call) {
    call.status.curCount = call.player->constructionCompleteCount(call.condition.m_TileId);
}
void kindConstructionCompleteGroup(EventKindCall& call) {
    call.status.curCount = call.player->getGroupConstructionCompleteCount(call.condition.m_TileGroupId);
}
// The count is the group index of the highest upgrade owned. When the player has none, the count
// is left as it was instead of being set to 0.
void kindOwnGroupUpgrade(EventKindCall& call) {
    if (const auto tag = call.player->getHighestGroupUpgrade(call.condition.m_TileGroupId))
        call.status.curCount = tag->groupIndex;
}
void kindTotalDecoTiles(EventKindCall& call) {
    int32_t count = 0;
    // Decorations that came with the level's definition are left out, so only those added beyond
    // it count.
    for (const auto& tile : call.player->buildTable())
        if (tile && tile->isType(engine::TileTag::ITEM_TYPE_DECOR) && !call.player->isTileFromLevelDef(*tile))
            ++count;
    call.status.curCount = count;
}
// Stored upgrades start at 0 while the condition's level starts at 1, hence the added 1: a
// building with upgrade 2 meets a required level of 3. The sum is taken in 64 bits so that it
// cannot overflow.
void kindBuildingUpgrade(EventKindCall& call) {
    int32_t count = 0;
    for (const auto& building : call.player->buildingTable())
        if (building && building->tileId() == call.condition.m_TileId &&
            static_cast<int64_t>(building->upgrade()) + 1 >= call.condition.m_Level)
            ++count;
    call.status.curCount = count;
}
// Like kindBuildingUpgrade, but a building one level short also counts while an upgrade is
// scheduled. For a required level of 4, upgrade 3 counts at once, upgrade 2 counts only with a
// scheduled upgrade, and upgrade 1 does not count.
void kindBuildingUpgradeDoneInProgress(EventKindCall& call) {
    const int32_t tileId = call.condition.m_TileId;
    const int64_t level = call.condition.m_Level;
    // Whether the first tile of the type has an upgrade scheduled: asked
    // once, and only when a building one level short needs it.
    std::optional<bool> scheduled;
    const auto upgradeScheduled = [&] {
        if (!scheduled) {
            // Set before the search so that finding no tile of the type is also a remembered
            // answer and the table is not walked again.
            scheduled = false;
            for (const auto& tile : call.player->buildTable()) {
                if (tile && tile->id() == tileId) {
                    scheduled =
                        BuildingManager::isAppointmentScheduled(tile, kEventKindsAppointmentUpgrade, -1);
                    break;
                }
            }
        }
        return *scheduled;
    };
    int32_t count = 0;
    for (const auto& building : call.player->buildingTable()) {
        if (!building || building->tileId() != tileId)
            continue;
        const int64_t buildingLevel = static_cast<int64_t>(building->upgrade()) + 1;
        // The level is tested first, so the schedule is looked up only for a building that is
        // exactly one short. The answer belongs to the tile type, not to the single building:
        // every building one short gets the same one.
        if (buildingLevel >= level || (buildingLevel == level - 1 && upgradeScheduled()))
            ++count;
    }
    call.status.curCount = count;
}
// m_TileId holds the expansion's id for this kind and the next.
void kindOwnExpansion(EventKindCall& call) {
    eventKindsSetsOne(call, call.player->hasHomeworldExpansion(call.condition.m_TileId));
}
void kindDoesNotOwnExpansion(EventKindCall& call) {
    // Buying the expansion makes the condition unmet again.
    call.status.complete = false;
    // Both outcomes are written here, unlike in kindOwnExpansion. Clearing the complete flag as
    // well is needed because checkConditionStatus otherwise keeps an earlier completion when the
    // condition has no operator.
    call.status.curCount = call.player->hasHomeworldExpansion(call.condition.m_TileId) ? 0 : 1;
}

// ---- pets and workshops ----

void kindOwnPet(EventKindCall& call) {
    // Counts the pets at or above the required level. A missing list counts 0, the same as an
    // empty one.
    const auto pets = call.player->getHabitatPets(kEventKindsHabitatPetExcludeNone);
    int32_t count = 0;
    if (pets)
        for (const auto& pet : *pets)
            if (pet && pet->level() >= call.condition.m_Level)
                ++count;
    call.status.curCount = count;
}
void kindOwnPetByRarity(EventKindCall& call) {
    const auto& pets = call.player->pets();
    // The rarity is needed only when there is a pet to compare.
    if (pets.empty()) {
        call.status.curCount = 0;
        return;
    }
    // The condition's text is used as it stands, without localization, and matched regardless of
    // case.
    const auto rarity = MonsterRarityManager::getRarityByNameCaseless(call.condition.m_BeastConditionType);
    if (!rarity)
        return eventKindsMissing(call, "rarity", call.condition.m_BeastConditionType);
    // Pets are compared by rarity id, not by name. A pet without a tag has no rarity to compare
    // and is passed over.
    int32_t count = 0;
    for (const auto& pet : pets)
        if (pet && pet->tag() && pet->tag()->getRarityId() == rarity->m_Id)
            ++count;
    call.status.curCount = count;
}
// Finds the best single pet, with level and experience folded into one number: level 5 with 2
// experience gives 2 + (5 - 1) * 4 = 18. The search starts from the stored count, so the result
// does not drop when that pet is gone. The sums are made in 64 bits and capped at the largest
// int32.
void kindPetAtXp(EventKindCall& call) {
    int64_t best = call.status.curCount;
    for (const auto& pet : call.player->pets())
        if (pet)
            best =
                std::max<int64_t>(best, static_cast<int64_t>(pet->trainingXp()) +
                                            (static_cast<int64_t>(pet->level()) - 1) * kEventKindsXpPerLevel);
    call.status.curCount = static_cast<int32_t>(std::min<int64_t>(best, std::numeric_limits<int32_t>::max()));
}
// Pets still in incubation do not count. A pet whose element is unknown ends the whole count at 0,
// even if matching pets came before it.
void kindOwnElement(EventKindCall& call) {
    int32_t count = 0;
    for (const auto& pet : call.player->pets()) {
        if (!pet || pet->inIncubation())
            continue;
        const auto element = ElementManager::getElement(rt::Value(pet->getElementId()));
        if (!element) {
            eventKindsMissing(call, "element", std::to_string(pet->getElementId()));
            return;
        }
        // Compared with the condition's text directly, so the case and spelling must match the
        // element's name exactly.
        if (element->m_Name == call.condition.m_BeastConditionType)
            ++count;
    }
    call.status.curCount = count;
}
void kindEvolveBeastOfRarity(EventKindCall& call) {
    // Cleared first, so the count is 0 again once no pet qualifies. One evolved pet of the rarity
    // is enough; further ones do not raise the count above 1.
    call.status.curCount = 0;
    const std::string name = eventKindsMsg(call.condition.m_BeastConditionType);
    for (const auto& pet : call.player->pets()) {
        if (pet && pet->getRarityName() == name && pet->getEvolutionStage() != 0) {
            call.status.curCount = 1;
            return;
        }
    }
}
void kindHasBattleEgg(EventKindCall& call) {
    eventKindsSetsOne(call, call.player->hasBattleEgg());
}
void kindAutoBattleSet(EventKindCall& call) {
    eventKindsSetsOne(call, call.player->getBattleStyle() == 1);
}
void kindBeastJournalProgress(EventKindCall& call) {
    // An empty name is allowed and is passed on to the journal as it is; only a name that the
    // catalogue lacks is an error.
    const std::string rarity = eventKindsMsg(call.condition.m_BeastConditionType);
    if (!rarity.empty() && !MonsterRarityManager::getRarity(rt::Value(rarity)))
        return eventKindsMissing(call, "journal of rarity", rarity);
    const EventPlayer::JournalProgress journal = call.player->getBeastJournalProgress(
        rarity, call.condition.m_BeastConditionTypeTwo, call.condition.m_Overrider);
    // The target is replaced here as well as the count, and it has to happen before
    // checkConditionStatus divides by it. With 41 journal entries and an m_Count of 50, half is
    // 20.5, rounded up to a target of 21.
    call.status.curCount = journal.countedProgress;
    // m_Count is a percentage of the journal here, taken at every evaluation.
    call.status.reqCount =
        rt::num::toInt32(std::ceil(static_cast<double>(journal.totalCount) * (call.condition.m_Count / 100)));
}

// ---- tutorials and missions ----

void kindTutorialComplete(EventKindCall& call) {
    // This and the skill point checks below ask the event services instead of the player, so they
    // work while there is no player. Once met, the count stays 1.
    eventKindsSetsOne(call, EventServices::get().tutorialComplete(call.condition.m_TutorialId));
}
void kindCompleteSkillPoint(EventKindCall& call) {
    eventKindsSetsOne(call, EventServices::get().isCompleteOrCollected(call.condition.m_SkillPointId));
}
void kindCollectSkillPoint(EventKindCall& call) {
    eventKindsSetsOne(call, EventServices::get().isCollected(call.condition.m_SkillPointId));
}
void kindViewedSkillPoint(EventKindCall& call) {
    // Only the exact value 2 counts as viewed; other results leave the count unchanged.
    eventKindsSetsOne(call, EventServices::get().hasBeenSeen(call.condition.m_SkillPointId) == 2);
}
void kindCollectableSkillPoint(EventKindCall& call) {
    const int32_t collectable = call.player->getCompleteAchievementsCount();
    // The flag turns the kind around: it is met when nothing is waiting to be collected, and that
    // 1 then stays. Without the flag the count follows the current number.
    if (call.condition.m_ZeroSkillPointCollect)
        eventKindsSetsOne(call, collectable == 0);
    else
        call.status.curCount = collectable;
}

// ---- campaign ----

void kindCompletePlanet(EventKindCall& call) {
    const auto planet = CampaignManager::getCampaignPlanetTagById(call.condition.m_CampaignPlanetId);
    if (!planet)
        return eventKindsMissing(call, "planet", std::to_string(call.condition.m_CampaignPlanetId));
    // Every battle of the planet must have a rating; a rating of -1 or 0 ends the check with 0. A
    // planet whose battle list is empty passes and counts 1.
    for (int32_t id : eventKindsBattleIds(*planet)) {
        const auto battle = CampaignManager::getBattleTagById(id);
        if (!battle)
            return eventKindsMissing(call, "battle", std::to_string(id));
        const int32_t rating = call.player->getCampaignProgressStarRating(*planet, *battle);
        if (rating == -1 || rating == 0) {
            call.status.curCount = 0;
            return;
        }
    }
    call.status.curCount = 1;
}
void kindStarsForPlanet(EventKindCall& call) {
    const auto planet = CampaignManager::getCampaignPlanetTagById(call.condition.m_CampaignPlanetId);
    if (!planet)
        return eventKindsMissing(call, "planet", std::to_string(call.condition.m_CampaignPlanetId));
    call.status.curCount = call.player->getStarRating(*planet);
}
void kindStarsForBattle(EventKindCall& call) {
    const auto battle = CampaignManager::getBattleTagById(call.condition.m_CampaignBattleId);
    if (!battle)
        return eventKindsMissing(call, "battle", std::to_string(call.condition.m_CampaignBattleId));
    const auto planet = CampaignManager::getPlanetFromBattle(battle->id);
    if (!planet)
        return eventKindsMissing(call, "planet of battle", std::to_string(battle->id));
    // A rating of -1 is raised to 0, so a battle without a rating does not produce a negative
    // count.
    call.status.curCount = std::max(call.player->getCampaignProgressStarRating(*planet, *battle), 0);
}
// Walks all planets and counts the battles rated exactly kEventKindsThreeStars; other ratings add
// nothing. A battle id without a definition ends the walk with a count of 0, which discards what
// was counted up to then.
void kindThreeStarBattlesWon(EventKindCall& call) {
    int32_t count = 0;
    for (const auto& planet : CampaignManager::planetTags()) {
        if (!planet)
            continue;
        for (int32_t id : eventKindsBattleIds(*planet)) {
            const auto battle = CampaignManager::getBattleTagById(id);
            if (!battle)
                return eventKindsMissing(call, "battle", std::to_string(id));
            if (call.player->getCampaignProgressStarRating(*planet, *battle) == kEventKindsThreeStars)
                ++count;
        }
    }
    call.status.curCount = count;
}

// ---- alliance and offers ----

void kindHaveAlliance(EventKindCall& call) {
    // The three kinds here write 0 as well as 1, so the count drops back when the alliance,
    // promotion or offer is gone.
    call.status.curCount = EventServices::get().isInAlliance() ? 1 : 0;
}
void kindVipPromotionUnderway(EventKindCall& call) {
    call.status.curCount = EventServices::get().getVipPromotionUnderway() ? 1 : 0;
}
void kindSpecialOffer(EventKindCall& call) {
    call.status.curCount = call.player->hasSpecialOffer(call.condition.m_SpecialOffer) ? 1 : 0;
}

// ---- kinds that read the event ----

void kindRandomizeParty(EventKindCall& call) {
    // Met when the event's type contains the kind's own name. Without an event the count is left
    // alone, so a list check does not undo an earlier success.
    eventKindsSetsOne(call, call.event && EventManager::eventConditionContains(
                                              call.event->type(), EventManager::kConditionRandomizeParty));
}
void kindBreedBeastOfRarity(EventKindCall& call) {
    const auto egg = eventKindsDataAs<vo::EggDataVO>(call.event);
    // An evaluation without egg data clears the count, and the list methods cause one because they
    // pass no event.
    if (!egg) {
        call.status.curCount = 0;
        return;
    }
    const auto monster = MonsterManager::getTagByID(egg->getMonsterId());
    if (!monster)
        return eventKindsMissing(call, "monster", std::to_string(egg->getMonsterId()));
    const auto rarity = monster->rarity();
    if (!rarity)
        return eventKindsMissing(call, "rarity of monster", std::to_string(egg->getMonsterId()));
    // An egg of another rarity changes nothing, so a 1 counted for an earlier egg stays.
    if (rarity->m_Name == call.condition.m_BeastConditionType)
        call.status.curCount = 1;
}
// Counts attack plus defense of the crystal the event carries: 30 and 45 give 75. The sum is made
// in 64 bits and clamped to the int32 range. Without a crystal the count is 0.
void kindCreateCrystalStats(EventKindCall& call) {
    const auto crystal = eventKindsDataAs<game::tracked::CrystalDataVO>(call.event);
    call.status.curCount =
        crystal ? static_cast<int32_t>(std::clamp<int64_t>(
                      static_cast<int64_t>(crystal->getAttack()) + crystal->getDefense(),
                      std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()))
                : 0;
}
void kindEnhanceFully(EventKindCall& call) {
    // The pet travels as its index, the event's id.
    const auto* custom = dynamic_cast<const game::CustomEvent*>(call.event);
    // The id is read as a pet index only when the event carries no data. An event with data, or
    // one of another class, counts 0.
    const auto pet = custom && !custom->m_Data ? call.player->getPetByPetIndex(custom->id) : nullptr;
    // Rounded down so that unfinished progress does not reach the next whole number: 0.9 counts 0.
    call.status.curCount = pet ? rt::num::toInt32(std::floor(pet->getCrystalEnhancementProgress())) : 0;
}
// Compares the item named by the event with the one the condition asks for, whose loot id sits in
// m_CampaignPlanetId. The table uses this function for both the craft and the use kinds. The
// event's id is resolved first, so an event without an item counts 0 before the wanted item is
// looked up.
void kindCraftSpecificItem(EventKindCall& call) {
    const auto lootId = call.event ? call.player->eventLaboratoryItemLootId(*call.event) : std::nullopt;
    if (!lootId) {
        call.status.curCount = 0;
        return;
    }
    const auto made = eventKindsLoot(*lootId);
    if (!made)
        return eventKindsMissing(call, "loot item", std::to_string(*lootId));
    const auto wanted = eventKindsLoot(call.condition.m_CampaignPlanetId);
    if (!wanted)
        return eventKindsMissing(call, "loot item", std::to_string(call.condition.m_CampaignPlanetId));
    // By name: two loot ids of one name satisfy each other.
    call.status.curCount = made->name == wanted->name ? 1 : 0;
}
// Requires both parents of a breeding event to reach a level and, if one is named, a rarity.
// Success sets the count to the target itself, because m_Count serves as a level here and not as a
// number of breedings.
void kindBreedByLevel(EventKindCall& call) {
    const rt::ObjectPtr data = eventKindsData(call.event);
    if (!call.event) {
        call.status.curCount = 0;
        return;
    }
    const std::string name = eventKindsMsg(call.condition.m_BeastConditionType);
    const rt::Value dataValue = data ? rt::Value(data) : rt::Value::null();
    // The event's data names the parents by pet index. A missing key reads as null and gives no
    // pet, and a breeding without both parents counts 0.
    const auto parent = [&](std::string_view key) -> EventPlayer::PetPtr {
        const rt::Value index = engine::Utils::getObjectVal(dataValue, key, rt::Value::null());
        return index.isNullish() ? nullptr : call.player->getPetByPetIndex(index.toInt32());
    };
    const auto first = parent("parentOnePet");
    const auto second = parent("parentTwoPet");
    if (!first || !second) {
        call.status.curCount = 0;
        return;
    }
    // The weaker parent decides, against the larger of the two configured levels. With m_Count 10
    // and m_CountTwo 15 the threshold is 15: parents at 12 and 20 fail, parents at 15 and 20 pass.
    const int32_t lower = std::min(first->level(), second->level());
    const vo::GameConditionVO& condition = call.condition;
    const int32_t threshold =
        rt::num::toInt32(condition.m_Count > condition.m_CountTwo ? condition.m_Count : condition.m_CountTwo);
    if (lower < threshold) {
        call.status.curCount = 0;
        return;
    }
    // With no rarity named, the level test alone is enough.
    if (name.empty()) {
        call.status.curCount = call.status.reqCount;
        return;
    }
    // All three names are checked before the comparison, so an unknown one is logged and counts 0
    // instead of being compared.
    for (const std::string& rarity : {name, first->getRarityName(), second->getRarityName()})
        if (!MonsterRarityManager::getRarity(rt::Value(rarity)))
            return eventKindsMissing(call, "rarity", rarity);
    // Both parents must be of the named rarity or above; one rare parent does not make up for the
    // other.
    const bool rareEnough =
        MonsterRarityManager::rarityCompare(rt::Value(first->getRarityName()), rt::Value(name)) >= 0 &&
        MonsterRarityManager::rarityCompare(rt::Value(second->getRarityName()), rt::Value(name)) >= 0;
    call.status.curCount = rareEnough ? call.status.reqCount : 0;
}

void kindEggInIncubator(EventKindCall& call) {
    // This kind and the two after it ask EventManager instead of the player in the call. They use
    // eventKindsSetsOne, so the count stays 1 after the state has passed.
    eventKindsSetsOne(call, EventManager::eggInIncubator());
}
void kindPetInIncubator(EventKindCall& call) {
    eventKindsSetsOne(call, EventManager::petInIncubator());
}
void kindPetsBreeding(EventKindCall& call) {
    eventKindsSetsOne(call, EventManager::petsBreeding());
}

// A row must set needsPlayer whenever its function uses the player pointer: countCondition's check
// is the only null test before the call.
struct EventKindRow {
    EventKindFunction count;
    // Reads the main player (left as it was while there is none).
    bool needsPlayer;
};

// Built once, on the first call, and shared from then on. The keys are views, so the constants
// behind them must live as long as the table. A new kind needs a row here; without one
// isConditionKind denies it and countCondition leaves its status alone.
const std::unordered_map<std::string_view, EventKindRow>& eventKindsTable() {
    using E = EventManager;
    static const std::unordered_map<std::string_view, EventKindRow> s_Table = {
        {E::kConditionPlayerLevel, {kindPlayerLevel, true}},
        {E::kConditionPromotionLevel, {kindPromotionLevel, true}},
        {E::kConditionUpgradeCap, {kindUpgradeCap, true}},
        {E::kConditionUpgradeSpeed, {kindUpgradeSpeed, true}},
        {E::kConditionUpgradeGift, {kindUpgradeGift, true}},
        {E::kConditionTotalExpansions, {kindTotalExpansions, true}},
        {E::kConditionOverallStars, {kindOverallStars, true}},
        {E::kConditionHavePartySize, {kindHavePartySize, true}},
        {E::kConditionBattleMedals, {kindBattleMedals, true}},
        {E::kConditionTotalBreeds, {kindTotalBreeds, true}},
        {E::kConditionTotalHatches, {kindTotalHatches, true}},
        {E::kConditionTotalPvpWins, {kindTotalPvpWins, true}},
        {E::kConditionTotalFuses, {kindTotalFuses, true}},
        {E::kConditionGiveGifts, {kindGiveGifts, true}},
        {E::kConditionHasLunar, {kindHasLunar, true}},
        {E::kConditionTotalLunarJacked, {kindTotalLunarJacked, true}},
        {E::kConditionTotalChallengeWins, {kindTotalChallengeWins, true}},
        {E::kConditionBreedElementType, {kindBreedElementType, true}},
        {E::kConditionHatchRarityType, {kindHatchRarityType, true}},
        {E::kConditionTotalCrystalsUsed, {eventKindsByRarity<&EventPlayer::getTotalCrystalsUsed>, true}},
        {E::kConditionTotalCrystalsCreated,
         {eventKindsByRarity<&EventPlayer::getTotalCrystalsCreated>, true}},
        {E::kConditionTotalPetsReachedMax,
         {eventKindsByRarity<&EventPlayer::getTotalPetsReachedMaxLevel>, true}},
        {E::kConditionCrystalizeMaxBeastByRarity,
         {eventKindsByRarity<&EventPlayer::getTotalMaxLevelBeastCrystallized>, true}},
        {E::kConditionBreedByRarity, {eventKindsByRarity<&EventPlayer::getBreedCountByRarity>, true}},
        {E::kConditionGetBattleRunes, {kindGetBattleRunes, true}},
        {E::kConditionUsdBought, {kindUsdBought, true}},
        {E::kConditionDaysSinceLastPurchase, {kindDaysSinceLastPurchase, true}},
        {E::kConditionOwnTile, {kindOwnTile, true}},
        {E::kConditionOwnTileGroup, {kindOwnTileGroup, true}},
        {E::kConditionConstructionComplete, {kindConstructionComplete, true}},
        {E::kConditionConstructionCompleteGroup, {kindConstructionCompleteGroup, true}},
        {E::kConditionOwnGroupUpgrade, {kindOwnGroupUpgrade, true}},
        {E::kConditionTotalDecoTiles, {kindTotalDecoTiles, true}},
        {E::kConditionBuildingUpgrade, {kindBuildingUpgrade, true}},
        {E::kConditionBuildingUpgradeDoneInProgress, {kindBuildingUpgradeDoneInProgress, true}},
        {E::kConditionOwnExpansion, {kindOwnExpansion, true}},
        {E::kConditionDoesNotOwnExpansion, {kindDoesNotOwnExpansion, true}},
        {E::kConditionOwnPet, {kindOwnPet, true}},
        {E::kConditionOwnPetByRarity, {kindOwnPetByRarity, true}},
        {E::kConditionPetAtXp, {kindPetAtXp, true}},
        {E::kConditionOwnElement, {kindOwnElement, true}},
        {E::kConditionEvolveBeastOfRarity, {kindEvolveBeastOfRarity, true}},
        {E::kConditionHasBattleEgg, {kindHasBattleEgg, true}},
        {E::kConditionEggInIncubator, {kindEggInIncubator, true}},
        {E::kConditionPetInIncubator, {kindPetInIncubator, true}},
        {E::kConditoinPetsBreeding, {kindPetsBreeding, true}},
        {E::kConditionAutoBattleSet, {kindAutoBattleSet, true}},
        {E::kConditionBeastJournalProgress, {kindBeastJournalProgress, true}},
        {E::kConditionTutorialComplete, {kindTutorialComplete, false}},
        {E::kConditionCompleteSkillPoint, {kindCompleteSkillPoint, false}},
        {E::kConditionCollectSkillPoint, {kindCollectSkillPoint, false}},
        {E::kConditionViewedSkillPoint, {kindViewedSkillPoint, false}},
        {E::kConditionCollectableSkillPoint, {kindCollectableSkillPoint, true}},
        {E::kConditionCompletePlanet, {kindCompletePlanet, true}},
        {E::kConditionStarsForPlanet, {kindStarsForPlanet, true}},
        {E::kConditionStarsForBattle, {kindStarsForBattle, true}},
        {E::kConditionThreeStarBattlesWon, {kindThreeStarBattlesWon, true}},
        {E::kConditionHaveAlliance, {kindHaveAlliance, false}},
        {E::kConditionVipPromotionUnderway, {kindVipPromotionUnderway, false}},
        {E::kConditionSpecialOffer, {kindSpecialOffer, true}},
        {E::kConditionRandomizeParty, {kindRandomizeParty, false}},
        {E::kConditionBreedBeastOfRarity, {kindBreedBeastOfRarity, false}},
        {E::kConditionCreateCrystalStats, {kindCreateCrystalStats, false}},
        {E::kConditionEnhanceFully, {kindEnhanceFully, true}},
        {E::kConditionCraftSpecificItem, {kindCraftSpecificItem, true}},
        {E::kConditionUseSpecificItem, {kindCraftSpecificItem, true}},
        {E::kConditionBreedByLevel, {kindBreedByLevel, true}},
    };
    return s_Table;
}

} // namespace

bool EventManager::isConditionKind(std::string_view conditionType) {
    return eventKindsTable().count(conditionType) != 0;
}

// Returns whether the kind is known, not whether it is met. False means the type has no row and
// the status was not touched.
bool EventManager::countCondition(vo::GameConditionVO& condition, vo::GameConditionStatusVO& status,
                                  const gpu2d::events::Event* event) {
    const auto& table = eventKindsTable();
    const auto found = table.find(condition.m_Type);
    if (found == table.end())
        return false;
    EventPlayer* player = EventPlayer::current();
    // Without a player the kind is still known, so the result is true, and the status keeps the
    // count from the last evaluation.
    if (found->second.needsPlayer && !player)
        return true;
    EventKindCall call{condition, status, event, player};
    found->second.count(call);
    return true;
}

} // namespace managers

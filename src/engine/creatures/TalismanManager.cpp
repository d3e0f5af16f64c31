/*
 * Loads the talisman catalogues, tracks which recipes the player owns, sorts talismans and recipes
 * by rarity, and rolls new talismans. loadLocal fills the lists, loadFinalize builds the hashes
 * from them, and onGameLoadComplete then copies the saved progress onto the recipe records. The
 * lists and hashes share the same records, so a status written through one shows through the
 * other. Ownership checks read that in-memory status, while forceSetRecipeStatus writes both it
 * and the saved one.
 */
#include "engine/creatures/TalismanManager.h"

#include "engine/app/LocalizationManager.h"
#include "engine/creatures/ElementManager.h"
#include "engine/creatures/MonsterRarityManager.h"
#include "engine/creatures/TalismanNameTag.h"
#include "engine/creatures/TalismanPlayer.h"
#include "engine/creatures/TalismanTypeTag.h"
#include "engine/creatures/vo/MonsterRarityTagVO.h"
#include "engine/defs/Macro.h"
#include "engine/records/TalismanCrystalDataVO.h"
#include "engine/records/TalismanDataVO.h"
#include "engine/util/MathUtils.h"
#include "generated/io2/ItemRecipeSaveData.h"
#include "generated/io2/TalismanCrystalSaveData.h"
#include "generated/io2/TalismanSaveData.h"
#include "rt/app/Log.h"
#include "rt/lang/Num.h"
#include "rt/lang/Vector.h"
#include "utils/RollTable.h"

#include <algorithm>

namespace managers {

namespace {

using game::tracked::TalismanCrystalDataVO;
using game::tracked::TalismanDataVO;

constexpr std::string_view kTalismanManagerLog = "TalismanManager";

// ---- what the rarity and element catalogues answer ------------------------------------------

std::shared_ptr<vo::MonsterRarityTagVO> talismanManagerRarity(int32_t rarityId) {
    return MonsterRarityManager::getRarity(rt::Value(rarityId));
}

// -1 for a rarity the catalogue lacks, so a stray recipe sorts last instead of stopping the sort.
int32_t talismanManagerRarityOrder(int32_t rarityId) {
    const auto rarity = talismanManagerRarity(rarityId);
    return rarity ? MonsterRarityManager::getRarityOrder(rt::Value(rarity)) : -1;
}

// A talisman carries only a recipe id, so its rarity is found through the recipe. An unknown
// recipe gives -1, the same order as an unknown rarity.
int32_t talismanManagerTalismanOrder(const TalismanDataVO& talisman) {
    const auto recipe = TalismanManager::getRecipeTag(talisman.m_RecipeId);
    return recipe ? talismanManagerRarityOrder(recipe->m_Rarity) : -1;
}

// Reversed on purpose, so that higher orders come first: orders 3 and 1 give -1, which places a
// before b.
int32_t talismanManagerCompareOrders(int32_t a, int32_t b) {
    if (a < b)
        return 1;
    return a > b ? -1 : 0;
}

template <typename T> engine::DefsList<T> talismanManagerList(std::string_view key) {
    return engine::DefsList<T>::of(engine::DefsCatalogueSupport::dataValue(key), key,
                                   TalismanManager::kCatalogueName);
}

template <typename T>
void talismanManagerIndexByName(const engine::DefsList<T>& list,
                                std::unordered_map<std::string, std::shared_ptr<T>>& hash) {
    for (const std::shared_ptr<T>& record : list) {
        // Null entries are skipped, as the name is read from the record itself.
        if (record)
            hash[record->name] = record;
    }
}

template <typename T>
std::string talismanManagerLocalized(const std::unordered_map<std::string, std::shared_ptr<T>>& hash,
                                     std::string_view key, std::string_view what) {
    const auto found = hash.find(std::string(key));
    // A record without a match falls through to the log and returns the raw key, so callers always
    // have some text to show.
    if (found != hash.end() && found->second)
        return LocalizationManager::msg(found->second->m_LocName);
    rt::Log::info(kTalismanManagerLog,
                  "couldn't find the tag for talisman " + std::string(what) + ": " + std::string(key));
    return std::string(key);
}

// A recipe drawn by roll weight among the rarity's, leaving out owned ones when asked.
TalismanManager::RecordPtr talismanManagerRandomRecipe(int32_t rarity, bool isNewOnly) {
    // This list holds no null records, which is why the loop below reads each recipe without a
    // check.
    const auto recipes = TalismanManager::getRecipeTagsByRarity(rarity);
    if (!recipes)
        return nullptr;
    // The table stores positions in the list rather than recipe ids. With three recipes of which
    // the middle one is owned, it holds 0 and 2, and a roll of 2 still indexes the right recipe.
    utils::RollTable table;
    for (size_t position = 0; position < recipes->size(); ++position) {
        const auto& recipe = (*recipes)[position];
        // Positions of owned recipes are skipped, not renumbered.
        if (isNewOnly && TalismanManager::doesOwnRecipe(recipe->id))
            continue;
        table.addElem(static_cast<int32_t>(position), recipe->m_RollRarity, 0);
    }
    // Reached when every recipe of the rarity is owned and only new ones were asked for.
    if (table.length() == 0)
        return nullptr;
    const int32_t position = table.roll();
    // The rolled position is checked before it is used as an index, so an out-of-range result
    // yields null.
    if (position < 0 || static_cast<size_t>(position) >= recipes->size())
        return nullptr;
    return (*recipes)[static_cast<size_t>(position)];
}

} // namespace

// ---- life cycle -----------------------------------------------------------------------------

void TalismanManager::loadLocal() {
    auto& current = state();
    current.tags = talismanManagerList<engine::TalismanRecipeTag>(kDataKey);
    current.types = talismanManagerList<engine::TalismanTypeTag>(kDataKeyTypes);
    current.names = talismanManagerList<engine::TalismanNameTag>(kDataKeyNames);
}

void TalismanManager::loadFinalize() {
    auto& current = state();
    // Reads the lists that loadLocal filled, so it has to run after it.
    for (const RecordPtr& recipe : current.tags) {
        if (recipe)
            current.recipeHash[recipe->id] = recipe;
    }
    talismanManagerIndexByName(current.names, current.nameHash);
    talismanManagerIndexByName(current.types, current.typeHash);
}

void TalismanManager::onGameLoadComplete() {
    TalismanPlayer& player = TalismanPlayer::current();
    for (const RecordPtr& recipe : tags()) {
        if (!recipe)
            continue;
        // Overwrites whatever status the record held, so a recipe without a progress record goes
        // back to none. Until this has run, doesOwnRecipe does not reflect the save.
        const auto progress = player.getItemRecipeProgress(recipe->id);
        recipe->m_ProgressStatus = progress ? progress->getState() : kStatusNone;
    }
}

// ---- lookups --------------------------------------------------------------------------------

TalismanManager::RecordPtr TalismanManager::getRecipeTag(int32_t id) {
    const auto& hash = state().recipeHash;
    const auto found = hash.find(id);
    return found == hash.end() ? nullptr : found->second;
}

std::optional<TalismanManager::RecipeList> TalismanManager::getRecipeTagsByRarity(int32_t rarity) {
    RecipeList recipes;
    for (const RecordPtr& recipe : tags()) {
        if (recipe && recipe->m_Rarity == rarity)
            recipes.push_back(recipe);
    }
    if (recipes.empty())
        return std::nullopt;
    return recipes;
}

std::optional<TalismanManager::RecipeList> TalismanManager::getOwnedRecipes() {
    RecipeList recipes;
    for (const RecordPtr& recipe : tags()) {
        if (recipe && doesOwnRecipe(recipe->id))
            recipes.push_back(recipe);
    }
    if (recipes.empty())
        return std::nullopt;
    // The stable sort keeps catalogue order among recipes of equal rarity. The comparison must
    // stay strictly below zero, since a sort predicate may not report equal elements as ordered.
    std::stable_sort(recipes.begin(), recipes.end(),
                     [](const RecordPtr& a, const RecordPtr& b) { return sortRecipesByRarity(*a, *b) < 0; });
    return recipes;
}

std::string TalismanManager::getLocalizedName(std::string_view key) {
    return talismanManagerLocalized(state().nameHash, key, "name");
}

std::string TalismanManager::getLocalizedType(std::string_view key) {
    return talismanManagerLocalized(state().typeHash, key, "type");
}

TalismanManager::RecordPtr TalismanManager::getRandomRecipeTagByRarity(int32_t rarity) {
    return talismanManagerRandomRecipe(rarity, false);
}

TalismanManager::RecordPtr TalismanManager::getNewRandomRecipeTagByRarity(int32_t rarity) {
    return talismanManagerRandomRecipe(rarity, true);
}

// ---- recipe progress ------------------------------------------------------------------------

bool TalismanManager::doesOwnRecipe(int32_t id) {
    const RecordPtr recipe = getRecipeTag(id);
    // Both owned states count, so a recipe is owned before the player has seen it.
    return recipe &&
           (recipe->m_ProgressStatus == kStatusOwnedButNotSeen || recipe->m_ProgressStatus == kStatusOwned);
}

void TalismanManager::ownRecipe(int32_t id) {
    const RecordPtr recipe = getRecipeTag(id);
    if (!recipe) {
        rt::Log::error(kTalismanManagerLog, "no recipe " + std::to_string(id) + " to own");
        return;
    }
    // Only the two states before ownership move on, so owning a recipe again does not mark a seen
    // one as new.
    if (recipe->m_ProgressStatus == kStatusNone || recipe->m_ProgressStatus == kStatusLocked)
        forceSetRecipeStatus(id, kStatusOwnedButNotSeen);
}

void TalismanManager::setSeenRecipe(int32_t id) {
    const RecordPtr recipe = getRecipeTag(id);
    if (!recipe) {
        rt::Log::error(kTalismanManagerLog, "no recipe " + std::to_string(id) + " to mark seen");
        return;
    }
    // Seeing a recipe that is not owned changes nothing; only the owned-but-not-seen state
    // advances.
    if (recipe->m_ProgressStatus == kStatusOwnedButNotSeen)
        forceSetRecipeStatus(id, kStatusOwned);
}

void TalismanManager::forceSetRecipeStatus(int32_t id, int32_t status) {
    TalismanPlayer& player = TalismanPlayer::current();
    auto progress = player.getItemRecipeProgress(id);
    if (!progress) {
        player.addItemRecipeProgress(id);
        // Looked up again after the add, and the result is still checked below because it may be
        // null.
        progress = player.getItemRecipeProgress(id);
    }
    const RecordPtr recipe = getRecipeTag(id);
    if (!progress || !recipe)
        return;
    // The saved state decides, not the one on the recipe. With 3 saved, a request for 2 returns
    // here and neither copy changes; with 1 saved, a request for 2 raises both.
    if (progress->getState() >= status)
        return;
    progress->setState(status);
    recipe->m_ProgressStatus = status;
}

// ---- the main player's talismans ------------------------------------------------------------

void TalismanManager::updateTalismanList() {
    // Taken by reference, so the sort reorders the player's own list rather than a copy.
    TalismanList& talismans = TalismanPlayer::current().getTalismansList();
    std::stable_sort(talismans.begin(), talismans.end(), [](const TalismanPtr& a, const TalismanPtr& b) {
        return a && b && sortTalismansByRarity(*a, *b) < 0;
    });
    // getTalismans sorts only while this is false, and no method here resets it. Code that changes
    // the list afterwards has to call updateTalismanList to have it reordered.
    state().hasSortedTalismans = true;
}

const TalismanManager::TalismanList& TalismanManager::getTalismans() {
    if (!state().hasSortedTalismans)
        updateTalismanList();
    return TalismanPlayer::current().getTalismansList();
}

std::optional<TalismanManager::TalismanList> TalismanManager::getEquipableTalismans() {
    TalismanList free;
    for (const TalismanPtr& talisman : getTalismans()) {
        // Filtering the sorted list keeps its order, so the result is also rarest first.
        if (talisman && talisman->m_EquipedPet == TalismanDataVO::kNoPet)
            free.push_back(talisman);
    }
    if (free.empty())
        return std::nullopt;
    return free;
}

bool TalismanManager::hasModifiableTalismans() {
    const TalismanList& talismans = getTalismans();
    // Stops at the first talisman that can take a crystal; an empty list gives false.
    return std::any_of(talismans.begin(), talismans.end(),
                       [](const TalismanPtr& talisman) { return talisman && talisman->canAddCrystals(); });
}

int32_t TalismanManager::sortTalismansByRarity(const TalismanDataVO& a, const TalismanDataVO& b) {
    return talismanManagerCompareOrders(talismanManagerTalismanOrder(a), talismanManagerTalismanOrder(b));
}

int32_t TalismanManager::sortRecipesByRarity(const engine::TalismanRecipeTag& a,
                                             const engine::TalismanRecipeTag& b) {
    return talismanManagerCompareOrders(talismanManagerRarityOrder(a.m_Rarity),
                                        talismanManagerRarityOrder(b.m_Rarity));
}

// ---- making a talisman ----------------------------------------------------------------------

TalismanManager::TalismanPtr TalismanManager::createTalismanDataFromRecipe(int32_t recipeId,
                                                                           bool createSaveData) {
    using engine::MathUtils;
    const RecordPtr recipe = getRecipeTag(recipeId);
    if (!recipe)
        return nullptr;
    // The rarity is checked before any save record is requested, so a bad recipe fails without
    // leaving a record behind.
    const auto rarity = talismanManagerRarity(recipe->m_Rarity);
    if (!rarity) {
        rt::Log::error(kTalismanManagerLog, "recipe " + std::to_string(recipeId) + " has rarity " +
                                                std::to_string(recipe->m_Rarity) +
                                                ", which the rarity catalogue lacks");
        return nullptr;
    }
    const int32_t order = MonsterRarityManager::getRarityOrder(rt::Value(rarity));

    // Stays null when nothing is to be saved; the slot loop tests it to decide whether slots get
    // records too.
    std::shared_ptr<io2::TalismanSaveData> talismanSave;
    if (createSaveData) {
        talismanSave = TalismanPlayer::current().addNewTalismanData();
        // No record (no player, or no index left): a talisman that is never
        // saved would be lost, so none is made.
        if (!talismanSave) {
            rt::Log::error(kTalismanManagerLog,
                           "no player to save a new talisman of recipe " + std::to_string(recipeId) + " for");
            return nullptr;
        }
    }
    auto talisman = std::make_shared<TalismanDataVO>(talismanSave);
    talisman->setRecipeId(recipe->id);

    int32_t count =
        MathUtils::randInRangeInt(rarity->m_MinTalismanCrystalSlots, rarity->m_MaxTalismanCrystalSlots);
    // A random first type, from which the loop steps through the types in turn.
    const int32_t start = MathUtils::randInRangeInt(0, 2);
    // A fourth slot would repeat a type and replace that slot in the talisman
    // while its record stayed in the saved array, never to be read as its own.
    count = std::min(count, kMaxCrystalsInTalisman);
    // A roll of no slots is a valid result: the talisman is returned without crystals.
    if (count < 1)
        return talisman;

    constexpr std::string_view kPercentPower = game::Macro::kTalismanCrystalRarityPercentPower;
    // The three values are looked up by the rarity's order, not its id. The first two bound the
    // percent roll; the third is compared with slot types, and a slot of that type skips
    // setPercentPower.
    const int32_t low = rt::num::toInt32(game::Macro::getVal(kPercentPower, order, 0));
    const int32_t high = rt::num::toInt32(game::Macro::getVal(kPercentPower, order, 1));
    const int32_t flag = rt::num::toInt32(game::Macro::getVal(kPercentPower, order, 2));
    const std::vector<int32_t> elementIds = ElementManager::getAllIds(false);
    for (int32_t k = 0; k < count; ++k) {
        std::shared_ptr<TalismanCrystalDataVO> slot;
        // A saved slot is created against the new talisman's own crystal array; otherwise the slot
        // exists only in memory.
        if (talismanSave)
            slot = std::make_shared<TalismanCrystalDataVO>(
                io2::TalismanCrystalSaveData::create(std::nullopt, talismanSave->m_TalismanCrystals));
        else
            slot = std::make_shared<TalismanCrystalDataVO>();
        slot->setUnlocked(true);
        const int32_t percent = MathUtils::randInRangeInt(low, high);
        // Consecutive steps modulo 3 give distinct types as long as count is at most 3. With start
        // 2 and count 3 the cases are 2, 0, 1: prismatic, power, elemental.
        switch ((start + k) % 3) {
        case 0:
            slot->setType(kCrystalTypePower);
            // A power slot gets a fixed 100; the percent rolled above goes unused here.
            if (flag != kCrystalTypePower)
                slot->setPercentPower(100);
            break;
        case 1: {
            slot->setType(kCrystalTypeElemental);
            // Without this check an empty element list would ask for a range from 0 to -1 and then
            // index nothing. The slot simply gets no element lock.
            if (!elementIds.empty()) {
                const int32_t index =
                    MathUtils::randInRangeInt(0, static_cast<int32_t>(elementIds.size()) - 1);
                slot->setElementLock(elementIds[static_cast<size_t>(index)]);
            }
            // With two modifiers the range is 0 to 1, so the draw is attack or defense, and a
            // longer array would widen it by itself.
            const int32_t modifier =
                MathUtils::randInRangeInt(0, static_cast<int32_t>(s_AllCrystalModifiers.size()) - 1);
            slot->setTypeModifiers(s_AllCrystalModifiers[static_cast<size_t>(modifier)]);
            if (flag != kCrystalTypeElemental)
                slot->setPercentPower(percent);
            break;
        }
        // Only remainder 2 arrives here. Prismatic slots roll a modifier like elemental ones but
        // take no element lock.
        default: {
            slot->setType(kCrystalTypePrismatic);
            const int32_t modifier =
                MathUtils::randInRangeInt(0, static_cast<int32_t>(s_AllCrystalModifiers.size()) - 1);
            slot->setTypeModifiers(s_AllCrystalModifiers[static_cast<size_t>(modifier)]);
            if (flag != kCrystalTypePrismatic)
                slot->setPercentPower(percent);
            break;
        }
        }
        // Handed over once its type is set, because the talisman holds one slot per type.
        talisman->setTalismanCrystalData(slot);
    }
    return talisman;
}

} // namespace managers

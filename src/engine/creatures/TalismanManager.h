#pragma once

#include "engine/creatures/TalismanRecipeTag.h"
#include "engine/defs/DefsCatalogue.h"

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace engine {
class TalismanNameTag;
class TalismanTypeTag;
} // namespace engine
namespace game::tracked {
class TalismanDataVO;
}

namespace managers {

// The talisman catalogues (recipes, and the name and type texts), the
// player's progress with each recipe, the main player's talismans sorted by
// rarity, and the making of a new talisman from a recipe, where its crystal
// slots are rolled. Draws come from the unseeded source.
class TalismanManager : public engine::DefsCatalogue<TalismanManager, engine::TalismanRecipeTag> {
public:
    static constexpr std::string_view kCatalogueName = "TalismanManager";
    static constexpr std::string_view kDataKey = engine::TalismanRecipeTag::kDataKey;
    static constexpr std::string_view kDataKeyTypes = "TalismanManager.s_AllTalismanTypes";
    static constexpr std::string_view kDataKeyNames = "TalismanManager.s_AllTalismanNames";
    static constexpr engine::DefsFinalize kFinalize = engine::DefsFinalize::Plain;

    // ---- recipe progress (saved as the progress record's "state") ----
    static constexpr int32_t kStatusNone = 0;
    static constexpr int32_t kStatusLocked = 1;
    static constexpr int32_t kStatusOwnedButNotSeen = 2;
    static constexpr int32_t kStatusOwned = 3;
    // ---- crystal slot types: bits, so there is no 3 ----
    static constexpr int32_t kCrystalTypeNone = 0;
    static constexpr int32_t kCrystalTypePower = 1;
    static constexpr int32_t kCrystalTypeElemental = 2;
    static constexpr int32_t kCrystalTypePrismatic = 4;
    // ---- the stat a slot modifies ----
    static constexpr uint32_t kCrystalModifierNone = 0;
    static constexpr uint32_t kCrystalModifierAttack = 1;
    static constexpr uint32_t kCrystalModifierDefense = 2;
    static constexpr int32_t kMaxCrystalsInTalisman = 3;
    // What a slot's modifier is drawn from; "none" is never drawn.
    static constexpr std::array<uint32_t, 2> s_AllCrystalModifiers = {kCrystalModifierAttack,
                                                                      kCrystalModifierDefense};

    using RecipeList = std::vector<RecordPtr>;
    using TalismanPtr = std::shared_ptr<game::tracked::TalismanDataVO>;
    using TalismanList = std::vector<TalismanPtr>;

    struct State : engine::DefsState<engine::TalismanRecipeTag> {
        engine::DefsList<engine::TalismanTypeTag> types;
        engine::DefsList<engine::TalismanNameTag> names;
        std::unordered_map<int32_t, RecordPtr> recipeHash;
        std::unordered_map<std::string, std::shared_ptr<engine::TalismanNameTag>> nameHash;
        std::unordered_map<std::string, std::shared_ptr<engine::TalismanTypeTag>> typeHash;
        // Whether the main player's list has been sorted since start-up.
        bool hasSortedTalismans = false;
    };

    TalismanManager() = delete;

    // ---- life cycle hooks ----
    // The recipes, types and names, in that order.
    static void loadLocal();
    // Recipes by id, names and types by their name (later records win).
    static void loadFinalize();
    static void localizeTags() {}
    // Each recipe's progress becomes the main player's saved state (0 without a record).
    static void onGameLoadComplete();

    // ---- lookups ----
    static RecordPtr getRecipeTag(int32_t id);
    // As restored, in catalogue order (no list before loading).
    static const engine::DefsList<engine::TalismanRecipeTag>& getAllRecipes() { return tags(); }
    // In catalogue order; nothing when the rarity has none.
    static std::optional<RecipeList> getRecipeTagsByRarity(int32_t rarity);
    // Sorted rarest first; nothing when none is owned.
    static std::optional<RecipeList> getOwnedRecipes();
    // The display text of a name or type key; the key itself (logged) when
    // no record has it.
    static std::string getLocalizedName(std::string_view key);
    static std::string getLocalizedType(std::string_view key);
    // A recipe of the rarity drawn by its roll weight; the "new" form leaves
    // out owned recipes. Null when there is none.
    static RecordPtr getRandomRecipeTagByRarity(int32_t rarity);
    static RecordPtr getNewRandomRecipeTagByRarity(int32_t rarity);

    // ---- recipe progress: it only ever rises ----
    static bool doesOwnRecipe(int32_t id);
    static void ownRecipe(int32_t id);
    static void setSeenRecipe(int32_t id);
    // Raises the saved and the in-memory status to `status`; never lowers it.
    static void forceSetRecipeStatus(int32_t id, int32_t status);

    // ---- the main player's talismans ----
    // Sorts the player's own list rarest first.
    static void updateTalismanList();
    // The player's list, sorted on first use.
    static const TalismanList& getTalismans();
    // The talismans no pet wears, in order; nothing when there are none.
    static std::optional<TalismanList> getEquipableTalismans();
    static bool hasModifiableTalismans();
    // 1 when a is less rare than b, -1 when rarer, 0 when as rare: the rarer sorts first.
    static int32_t sortTalismansByRarity(const game::tracked::TalismanDataVO& a,
                                         const game::tracked::TalismanDataVO& b);
    static int32_t sortRecipesByRarity(const engine::TalismanRecipeTag& a,
                                       const engine::TalismanRecipeTag& b);

    // ---- making a talisman ----
    // A new talisman of the recipe with its slots rolled; with createSaveData
    // it and its slots are bound to new records of the main player's saved
    // talismans. Null for an unknown recipe or a rarity the catalogue lacks.
    static TalismanPtr createTalismanDataFromRecipe(int32_t recipeId, bool createSaveData);
};

} // namespace managers

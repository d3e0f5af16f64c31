#pragma once

#include <cstdint>
#include <memory>
#include <vector>

namespace io2 {
class ItemRecipeSaveData;
class TalismanSaveData;
} // namespace io2
namespace game::tracked {
class TalismanDataVO;
}

namespace managers {

// What the talisman rules ask of the main player: its saved recipe progress
// and its talismans. The player model installs its own; until then there is
// no main player (no progress, no talismans, nothing is saved), and tests
// install a fake.
class TalismanPlayer {
public:
    using TalismanList = std::vector<std::shared_ptr<game::tracked::TalismanDataVO>>;

    virtual ~TalismanPlayer() = default;

    static TalismanPlayer& current();
    // Returns the previous player; null restores the default.
    static std::shared_ptr<TalismanPlayer> install(std::shared_ptr<TalismanPlayer> player);

    // The saved progress record of the recipe, or null.
    virtual std::shared_ptr<io2::ItemRecipeSaveData> getItemRecipeProgress(int32_t recipeId);
    // Creates the recipe's progress record at state 1 when there is none.
    virtual void addItemRecipeProgress(int32_t recipeId);
    // A new talisman record in the player's saved talismans, with the next
    // talisman index; null when there is no player to save it.
    virtual std::shared_ptr<io2::TalismanSaveData> addNewTalismanData();
    // Appends a talisman not yet in the list (and has the sorted list rebuilt).
    virtual void addTalismanData(const std::shared_ptr<game::tracked::TalismanDataVO>& talisman);
    // The player's own list, not a copy: sorting it sorts the player's.
    virtual TalismanList& getTalismansList();
    // Removes the talisman from the player's talismans and deletes its record
    // (a pet giving up what it wore).
    virtual void deleteTalismanDataByData(const std::shared_ptr<game::tracked::TalismanDataVO>& talisman) {}

private:
    TalismanList m_NoTalismans;
};

} // namespace managers

/*
 * Gives a list of rewards to the player through the loot service and prints, for each, the outcome
 * and what changed in the player. The rewards are first read from a notation file and checked for
 * type. The grant then takes a text snapshot of the player's tables, gives one reward, takes
 * another snapshot and prints the lines that differ. The services object passed in records handler
 * offers and neighbour calls, and those logs are cleared around each reward so that every entry
 * belongs to the reward being printed. Random draws come from a seeded source for the length of
 * the grant.
 */
#include "playerload/PlayerLoadGrant.h"

#include "contentc/ContentError.h"
#include "contentc/SourceNotation.h"
#include "playerload/PlayerLoadServices.h"

#include "engine/creatures/TalismanManager.h"
#include "engine/defs/loot/RewardTag.h"
#include "engine/defs/vo/EggDataVO.h"
#include "engine/records/CrystalDataVO.h"
#include "engine/records/TalismanDataVO.h"
#include "engine/records/UnclaimedRewardVO.h"
#include "engine/tiles/Tile.h"
#include "engine/tiles/TileTag.h"
#include "engine/util/MathUtils.h"
#include "engine/util/Rand.h"
#include "game/player/Player.h"
#include "generated/io2/EvoItemSaveData.h"
#include "generated/io2/PlayerGiftSaveData.h"
#include "generated/io2/PlayerSaveData.h"
#include "managers/loot/LootManager.h"
#include "rt/lang/Array.h"
#include "rt/lang/Value.h"
#include "rt/lang/Vector.h"

#include <ostream>
#include <utility>

namespace playerload {

namespace {

// The reward's source as the handlers see it.
constexpr std::string_view kPlayerLoadGrantSource = "playerload";
// Any fixed seed: the output only has to repeat.
constexpr uint32_t kPlayerLoadGrantSeed = 1;

// Joins with ", " and leaves the wording of each item to the callback; an empty list gives an
// empty string, so its table line is just the table's name and a space.
template <typename List, typename Text> std::string playerLoadGrantJoin(const List& items, Text text) {
    std::string joined;
    for (const auto& item : items) {
        if (!joined.empty())
            joined += ", ";
        joined += text(item);
    }
    return joined;
}

// The tables the rewards may change, one line each, in print order.
std::vector<std::string> playerLoadGrantTables(game::Player& player) {
    // The lines are compared by position between snapshots, so each table must add exactly one
    // line in a fixed order, even when it is empty. A line added only under some condition would
    // shift the ones after it and show them as changed.
    std::vector<std::string> lines;
    std::string vars = "gameVars";
    for (const char* name : {"currency", "currency2", "token", "fuel", "dust", "xp"})
        vars += std::string(" ") + name + " " + std::to_string(player.getGameVar(name));
    lines.push_back(vars);

    std::vector<std::string> evoItems;
    const auto& items = player.m_PlayerSaveData->m_EvoItems;
    // The null test sits in the loop condition, so a player without the list gets an empty table
    // line.
    for (int32_t i = 0; items && i < items->length(); ++i) {
        if (const auto item = items->recordAt<io2::EvoItemSaveData>(i))
            evoItems.push_back(std::to_string(item->getId()) + ":" + std::to_string(item->getCount()));
    }
    lines.push_back("evoItems " +
                    playerLoadGrantJoin(evoItems, [](const std::string& item) { return item; }));

    // Queue slots can be null and are printed as such, so a change between an empty and a filled
    // slot shows in the comparison.
    lines.push_back("battleEggQueue " + playerLoadGrantJoin(player.m_BattleEggQueue, [](const auto& egg) {
                        return egg ? std::to_string(egg->getMonsterId()) + ":loot " +
                                         std::to_string(egg->getLootId())
                                   : std::string("null");
                    }));
    lines.push_back("battleCrystalQueue " +
                    playerLoadGrantJoin(player.m_BattleCrystalQueue, [](const auto& crystal) {
                        return crystal ? std::to_string(crystal->getElementId()) + "/" +
                                             std::to_string(crystal->getAttack()) + "/" +
                                             std::to_string(crystal->getDefense())
                                       : std::string("null");
                    }));
    lines.push_back("talismans " + playerLoadGrantJoin(player.m_Talismans, [](const auto& talisman) {
                        return std::to_string(talisman->getIndex()) + ":recipe " +
                               std::to_string(talisman->m_RecipeId);
                    }));
    std::vector<int32_t> recipes;
    // The manager may return no list at all, which prints the same as owning no recipes.
    if (const auto owned = managers::TalismanManager::getOwnedRecipes()) {
        for (const auto& recipe : *owned)
            recipes.push_back(recipe->id);
    }
    lines.push_back("recipesOwned " +
                    playerLoadGrantJoin(recipes, [](int32_t id) { return std::to_string(id); }));
    lines.push_back("buildTable " + playerLoadGrantJoin(player.buildTable, [](const auto& tile) {
                        return std::to_string(tile->luid()) + ":" + std::to_string(tile->id());
                    }));
    lines.push_back("homeworldExpansions " + playerLoadGrantJoin(player.homeworldExpansions, [](int32_t id) {
                        return std::to_string(id);
                    }));
    lines.push_back("shieldEndTime " + std::to_string(player.getShieldEndTime()));
    lines.push_back("fuelUpgrades cap " + std::to_string(player.getFuelCapUpgrade()) + " speed " +
                    std::to_string(player.getFuelSpeedUpgrade()));
    const auto& gifts = player.m_PlayerSaveData->m_GiftSaveData;
    // A player without gift data prints "none", which stays distinct from level 0.
    lines.push_back("giftUpgradeLevel " + (gifts ? std::to_string(gifts->getGiftUpgradeLevel()) : "none"));
    return lines;
}

std::string playerLoadGrantTypeName(int32_t type) {
    const std::string_view name = engine::RewardTag::typeName(type);
    // Types without a name get a visible placeholder, so the grant line keeps its shape.
    return name.empty() ? std::string("(no name)") : std::string(name);
}

// Draws from a seeded source while it lives, also when a handler throws.
class PlayerLoadGrantSeededDraws {
public:
    PlayerLoadGrantSeededDraws()
        : m_Previous(engine::MathUtils::setRandomSource(
              [source = std::make_shared<engine::Rand>(kPlayerLoadGrantSeed)] { return source->random(); })) {
    }
    ~PlayerLoadGrantSeededDraws() { engine::MathUtils::setRandomSource(m_Previous); }
    // Not copyable, because each copy's destructor would put the previous source back, possibly
    // while another object still relied on the seeded one.
    PlayerLoadGrantSeededDraws(const PlayerLoadGrantSeededDraws&) = delete;
    PlayerLoadGrantSeededDraws& operator=(const PlayerLoadGrantSeededDraws&) = delete;

private:
    engine::MathUtils::RandomSource m_Previous;
};

// One reward through the loot service: what a table rolled, the handlers'
// answers, and whether it waits unclaimed.
std::string playerLoadGrantOffer(PlayerLoadServices& services,
                                 const std::shared_ptr<engine::RewardTag>& reward) {
    services.m_Offers.clear();
    // The service does not report that it queued a reward, so the queue length is compared before
    // and after. It must be read before the reward is given.
    const size_t queued = managers::LootManager::unclaimedRewards().size();
    managers::LootManager::giveReward(reward, kPlayerLoadGrantSource);
    const bool unclaimed = managers::LootManager::unclaimedRewards().size() > queued;
    std::string result;
    // The rolled result is printed only when the reward was queued or offered to a handler.
    // Otherwise the temporary tag says nothing about this reward, and the text ends as "not
    // given".
    if (reward->m_Type == engine::RewardTag::kRewardTypeLootTable &&
        (unclaimed || !services.m_Offers.empty())) {
        // A queued reward is the newest entry at the back of the queue; one that was not queued is
        // still in the service's temporary tag.
        const auto& rolled = unclaimed ? managers::LootManager::unclaimedRewards().back()->m_RewardTag
                                       : managers::LootManager::rewardTagTemp();
        result = "rolled " + std::to_string(rolled->m_Type) + " " + playerLoadGrantTypeName(rolled->m_Type) +
                 " " + std::to_string(rolled->getId()) + " x" + std::to_string(rolled->getCount()) + "; ";
    }
    for (const std::string& offer : services.m_Offers)
        result += offer + ", ";
    // The trailing ", " from the loop serves as the separator here, as in "4 false, unclaimed".
    if (unclaimed)
        return result + "unclaimed";
    if (services.m_Offers.empty())
        return result + "not given";
    // Cuts the last ", ": "4 true, 8 false, " becomes "4 true, 8 false". There is at least one
    // offer at this point, so the text is long enough.
    return result.substr(0, result.size() - 2);
}

} // namespace

std::vector<std::shared_ptr<engine::RewardTag>> playerLoadReadRewards(const std::string& fileName) {
    const rt::Value list =
        contentc::SourceNotation::toValue(contentc::SourceNotation::parseFile(fileName, fileName), fileName);
    // Points into the container held by list, so list has to stay in scope until the loop below is
    // done.
    const std::vector<rt::Value>* items = nullptr;
    if (const auto array = list.as<rt::Array>())
        items = &array->items();
    else if (const auto vector = list.as<rt::VectorObject>())
        items = &vector->items();
    if (!items)
        throw contentc::ContentError(fileName + ": not a list of reward tags");
    std::vector<std::shared_ptr<engine::RewardTag>> rewards;
    for (size_t i = 0; i < items->size(); ++i) {
        // Checks every item before anything is returned, so one wrong record refuses the whole
        // file and no reward of it is given.
        auto reward = (*items)[i].as<engine::RewardTag>();
        if (!reward)
            throw contentc::ContentError(fileName + ": item " + std::to_string(i) + " is not a " +
                                         engine::RewardTag::kAlias);
        rewards.push_back(std::move(reward));
    }
    return rewards;
}

void playerLoadGrant(game::Player& player, PlayerLoadServices& services,
                     const std::vector<std::shared_ptr<engine::RewardTag>>& rewards, std::ostream& output) {
    // Comes first so that the seeded source covers the whole run. All rewards share one sequence,
    // so adding or moving a reward in the file can change what later ones draw.
    const PlayerLoadGrantSeededDraws draws;
    // The recipes' progress from the player's records, as the game's load
    // completion gives it, so a new-recipe pick knows what is owned.
    managers::TalismanManager::onGameLoadComplete();
    // Has to precede the first reward, or the player's handlers would not be among those offered
    // it.
    player.registerLootHandler();
    // Taken after the load step and the registration, so changes made by those are not blamed on
    // the first reward.
    std::vector<std::string> before = playerLoadGrantTables(player);
    for (const auto& reward : rewards) {
        // Drops calls recorded earlier, so the indented lines below hold only what this reward
        // caused.
        services.m_Calls.clear();
        const std::string result = playerLoadGrantOffer(services, reward);
        output << "grant " << reward->m_Type << " " << playerLoadGrantTypeName(reward->m_Type) << ": "
               << result << "\n";
        for (const std::string& call : services.m_Calls)
            output << "  " << call << "\n";
        std::vector<std::string> after = playerLoadGrantTables(player);
        for (size_t i = 0; i < after.size(); ++i) {
            if (i >= before.size() || after[i] != before[i])
                output << "  " << after[i] << "\n";
        }
        // The new snapshot becomes the base for the next reward, so each change is printed once,
        // under the reward that made it.
        before = std::move(after);
    }
    services.m_Calls.clear();
}

} // namespace playerload

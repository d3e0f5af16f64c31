/*
 * Runs the store command in two phases: it applies the level and game variable options to the
 * player, then lets StoreManager evaluate the catalogue and prints what it concluded. The order
 * matters, because an item's status is read from StoreManager after that evaluation. The tab list
 * is fetched once and walked twice, first for the item lines and then for the unseen counts. Bad
 * options end the command with a ContentError before anything is printed.
 */
#include "playerload/PlayerLoadStore.h"

#include "contentc/ContentError.h"

#include "engine/defs/TagListFields.h"
#include "engine/defs/loot/RewardTag.h"
#include "engine/defs/vo/CostVO.h"
#include "engine/defs/vo/StoreTabItemVO.h"
#include "engine/defs/vo/StoreTabVO.h"
#include "game/player/Player.h"
#include "managers/store/StoreManager.h"
#include "managers/store/vo/StoreItemVO.h"
#include "rt/lang/Num.h"

#include <ostream>
#include <string>

namespace playerload {

namespace {

using managers::StoreManager;

constexpr std::string_view kPlayerLoadStoreLevel = "--level=";
constexpr std::string_view kPlayerLoadStoreSet = "--set";

// Parses an optional minus sign followed by one to nine digits. Nine digits at most reach
// 999999999, which fits int32_t, so std::stoi cannot overflow. "-12" is split into the sign and
// "12" and gives -12, while "-", "+5" and an empty text throw.
int32_t playerLoadStoreWhole(const std::string& text, const std::string& what) {
    const bool negative = !text.empty() && text[0] == '-';
    const std::string digits = negative ? text.substr(1) : text;
    if (digits.empty() || digits.size() > 9 || digits.find_first_not_of("0123456789") != std::string::npos)
        throw contentc::ContentError("store: " + what + " must be a whole number: " + text);
    const int32_t value = std::stoi(digits);
    return negative ? -value : value;
}

// Lets the closing line print a number even where the store has no such item.
int32_t playerLoadStoreId(const StoreManager::ItemPtr& item) {
    return item ? item->id : -1;
}

std::string playerLoadStoreCosts(const game::Player& player, const managers::vo::StoreItemVO& item) {
    std::string text;
    // Perks are applied to the whole cost list at once, so the text shows what this player would
    // pay, not the catalogue price. Two costs come out as "1:50,2:3"; an empty list becomes "-" so
    // that the column is never blank.
    for (const auto& cost : player.getPerkAdjustedCosts(item.getCosts())) {
        if (!text.empty())
            text += ",";
        text += std::to_string(cost->m_Type) + ":" + rt::num::toString(cost->value());
    }
    return text.empty() ? "-" : text;
}

} // namespace

bool playerLoadStoreOption(std::string_view argument) {
    // rfind with position 0 can only match at the start, which makes it a prefix test; the value
    // after "--level=" is checked later, when the command runs.
    return argument.rfind(kPlayerLoadStoreLevel, 0) == 0 || argument == kPlayerLoadStoreSet;
}

void playerLoadStore(game::Player& player, const std::vector<std::string>& command, std::ostream& output) {
    // Index 0 holds the command's own name. Options take effect in the order given.
    for (size_t i = 1; i < command.size(); ++i) {
        const std::string& option = command[i];
        if (option.rfind(kPlayerLoadStoreLevel, 0) == 0) {
            player.setLevel(playerLoadStoreWhole(option.substr(kPlayerLoadStoreLevel.size()), "--level"));
        } else if (option == kPlayerLoadStoreSet && i + 1 < command.size()) {
            // The increment consumes the assignment, so the loop does not read it as an option. A
            // "--set" in last place fails the length test above and ends up as an unknown option.
            const std::string& assignment = command[++i];
            // The split is at the first equals sign: "a=b=3" gives the name "a" and the value
            // "b=3", which the number check then rejects.
            const size_t equals = assignment.find('=');
            if (equals == std::string::npos || equals == 0)
                throw contentc::ContentError("store: --set takes <game var>=<value>: " + assignment);
            player.setGameVar(
                assignment.substr(0, equals),
                playerLoadStoreWhole(assignment.substr(equals + 1), assignment.substr(0, equals)));
        } else {
            throw contentc::ContentError("store: unknown option " + option);
        }
    }
    // Must follow the options, since the evaluation is meant to see the level and variables they
    // set.
    StoreManager::onGameLoadComplete();
    const auto tabs = StoreManager::tabs();
    for (const auto& tab : tabs) {
        for (const auto& entry : engine::TagListFields::records<game::vo::StoreTabItemVO>(
                 tab->m_Items, "m_Items", "playerload")) {
            // Tabs can list other kinds of entries; those are skipped without a line.
            if (!entry || entry->m_Type != game::vo::StoreTabItemVO::kTypeStoreItem)
                continue;
            // A tab may name an id the store does not know. That is reported as "missing" and the
            // listing goes on.
            const auto item = StoreManager::getItemById(entry->m_Id);
            if (!item) {
                output << "item " << entry->m_Id << " tab " << tab->id << " missing\n";
                continue;
            }
            const auto reward = item->firstReward();
            output << "item " << item->id << " tab " << tab->id << " status "
                   << StoreManager::getStatus(item->id) << " label \"" << item->getStoreItemCost()
                   << "\" costs " << playerLoadStoreCosts(player, *item) << " limit " << item->m_Limit
                   << " tiles " << item->getTileCount() << " first " << (reward ? reward->m_Type : 0) << "\n";
        }
    }
    // A second pass keeps the counts together after the item lines.
    for (const auto& tab : tabs)
        output << "unseen " << tab->id << " " << StoreManager::getUnlockedAndUnseenCountFromTab(*tab) << "\n";
    output << "main-unseen " << StoreManager::getMainStoreItemsUnlockedAndUnseenCount() << "\n";
    output << "challenge-store " << StoreManager::challengeStoreId() << "\n";
    output << "buy-items lunar " << playerLoadStoreId(StoreManager::getBuyLunarItem()) << " dust "
           << playerLoadStoreId(StoreManager::getBuyDustItem()) << " stargems "
           << playerLoadStoreId(StoreManager::getBuyStarGemsItem()) << " fuel "
           << playerLoadStoreId(StoreManager::getBuyFuelRefillItem()) << " gift "
           << playerLoadStoreId(StoreManager::getBuyGiftUpgradeItem()) << "\n";
}

} // namespace playerload

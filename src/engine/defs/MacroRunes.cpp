// Rune prices: runes are loot items whose rarity carries the price.
#include "engine/defs/Macro.h"

#include "engine/creatures/MonsterRarityManager.h"
#include "engine/defs/loot/LootTag.h"
#include "engine/defs/loot/RewardTagLookups.h"
#include "rt/lang/Error.h"
#include "rt/lang/Num.h"

#include <cmath>
#include <string>

namespace game {

// An unknown rune id throws, while a rune whose rarity has no record is priced at 0.
int32_t Macro::runeToStarGems(int32_t runeId) {
    const auto rune = engine::RewardTagLookups::current().getLootTagById(runeId);
    if (!rune)
        throw rt::ReferenceError("Macro.runeToStarGems: no rune " + std::to_string(runeId));
    const auto rarity = managers::MonsterRarityManager::getRarity(rt::Value(rune->m_ItemRarityId));
    return rarity ? rarity->m_RunePrice : 0;
}

// The price is the average rune price times the count raised to the modifier. Two runes at 10 and
// two at 20 average 15; with modifier 0.5 they cost 15 * 2 = 30, with modifier 1 the full 60.
int32_t Macro::totalRunesToStarGems(const std::map<int32_t, double>& runeDictionary) {
    // Returns before the tuning value is read.
    if (runeDictionary.empty())
        return 0;
    double count = 0;
    double sum = 0;
    for (const auto& [runeId, runeCount] : runeDictionary) {
        count += rt::num::toInt32(runeCount);
        sum += runeToStarGems(runeId) * runeCount;
    }
    const double modifier = getVal(kRunePricePowerModifier);
    // Half up; no runes at all (0 / 0) prices at 0.
    return rt::num::toInt32(std::floor(sum / count * std::pow(count, modifier) + 0.5));
}

} // namespace game

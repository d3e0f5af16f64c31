/*
 * Takes the place's table from the cup's reward definition and turns the tier's entry into a short
 * list of reward tags. Both failure paths log and return the still empty list, so a caller can
 * loop over the result without testing it first.
 */
#include "game/hud/tournaments/TournamentPlaceRewards.h"

#include "engine/defs/TagListFields.h"
#include "engine/defs/loot/RewardTag.h"
#include "engine/defs/loot/TournamentRewardTag.h"
#include "game/session/Debug.h"
#include "game/tournament/MPTournamentManager.h"

#include <string>

namespace game::hud {

std::vector<std::shared_ptr<engine::RewardTag>> tournamentPlaceRewards(int32_t cup, int32_t place, int32_t tier) {
    std::vector<std::shared_ptr<engine::RewardTag>> shown;
    const auto definition = MPTournamentManager::getRewards(cup);
    if (!definition) {
        Debug::error("tournament rewards: no reward definition for cup " + std::to_string(cup));
        return shown;
    }
    const std::vector<rt::Value> table = engine::TagListFields::values(definition->getPlaceRewards(place));
    // Tiers count from 0: with four entries, 0 to 3 pass and 4 is refused. The bounds tests stand
    // before the null test because that one already indexes the table.
    if (tier < 0 || static_cast<size_t>(tier) >= table.size() || table[static_cast<size_t>(tier)].isNullish()) {
        Debug::error("tournament rewards: cup " + std::to_string(cup) + " place " + std::to_string(place) +
                     " has no rewards for tier " + std::to_string(tier));
        return shown;
    }
    for (const rt::Value& reward : engine::TagListFields::values(table[static_cast<size_t>(tier)])) {
        // The cap counts the tags taken, not the entries read: an entry that is no RewardTag is
        // skipped and uses up no place.
        if (shown.size() >= static_cast<size_t>(engine::TournamentRewardTag::kMaxItems))
            break;
        if (auto tag = reward.as<engine::RewardTag>())
            shown.push_back(std::move(tag));
    }
    return shown;
}

} // namespace game::hud

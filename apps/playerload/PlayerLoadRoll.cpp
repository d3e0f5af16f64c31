/*
 * Draws from a named loot table as often as asked and prints either each pick or a tally by
 * reward, followed by the draws that failed or came up empty. The options are all parsed before
 * the first draw, so a bad one throws with nothing printed. The option check and the --times
 * parser can also be called on their own.
 */
#include "playerload/PlayerLoadRoll.h"

#include "contentc/ContentError.h"

#include "engine/defs/loot/LootTableVO.h"
#include "engine/defs/loot/RewardTag.h"
#include "managers/loot/LootManager.h"
#include "rt/lang/Object.h"
#include "rt/lang/Value.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <map>
#include <ostream>
#include <string>
#include <utility>

namespace playerload {

namespace {

// Enough for any distribution check, small enough to end quickly.
constexpr long long kPlayerLoadRollMaxTimes = 10'000'000;
// Each prefix includes the '=', so a bare "--times" doesn't match. The parsers below cut these
// prefixes off by fixed lengths, 8 or 9 characters, which must change with the names.
constexpr std::string_view kPlayerLoadRollOptions[] = {"--times=", "--table=", "--count=", "--rarity="};

// The whole text must be a number above 0 and at most 1000: "1.5" passes, while "2x", "0", "inf"
// and an empty value throw.
double playerLoadRollMultiplier(const std::string& argument, size_t prefix) {
    const std::string text = argument.substr(prefix);
    char* end = nullptr;
    const double value = std::strtod(text.c_str(), &end);
    if (text.empty() || end != text.c_str() + text.size() || !std::isfinite(value) || value <= 0 ||
        value > 1000)
        throw contentc::ContentError("roll: bad option " + argument);
    return value;
}

} // namespace

// Looks at the option's name only; "--count=abc" is accepted here and refused later, when
// playerLoadRoll parses it.
bool playerLoadRollOption(std::string_view argument) {
    if (argument == "--list")
        return true;
    for (std::string_view option : kPlayerLoadRollOptions) {
        if (argument.rfind(option, 0) == 0)
            return true;
    }
    return false;
}

long long playerLoadTimes(const std::string& argument, std::string_view command) {
    // The min keeps substr from throwing on an argument shorter than the prefix. Limiting the text
    // to 8 digits before stoll rules out overflow: 10000000 passes, 10000001 is over the maximum,
    // and 0 is allowed.
    const std::string text = argument.substr(std::min<size_t>(argument.size(), 8));
    if (argument.rfind("--times=", 0) != 0 || text.empty() || text.size() > 8 ||
        text.find_first_not_of("0123456789") != std::string::npos || std::stoll(text) > kPlayerLoadRollMaxTimes)
        throw contentc::ContentError(std::string(command) + ": bad option " + argument);
    return std::stoll(text);
}

void playerLoadRoll(const std::vector<std::string>& command, std::ostream& output) {
    const auto table = managers::LootManager::getLootTable(rt::Value(command.at(1)));
    if (!table)
        throw contentc::ContentError("roll: no loot table " + command.at(1));
    long long times = 1;
    bool list = false;
    // Holds just the multipliers that were given; one that is absent stays unset rather than being
    // set to 1.
    auto options = rt::Object::create();
    for (size_t i = 2; i < command.size(); ++i) {
        const std::string& argument = command[i];
        if (argument == "--list") {
            list = true;
        } else if (argument.rfind("--times=", 0) == 0) {
            times = playerLoadTimes(argument, "roll");
        } else if (argument.rfind("--table=", 0) == 0) {
            options->set("tableMultiplier", playerLoadRollMultiplier(argument, 8));
        } else if (argument.rfind("--count=", 0) == 0) {
            options->set("countMultiplier", playerLoadRollMultiplier(argument, 8));
        } else if (argument.rfind("--rarity=", 0) == 0) {
            options->set("rarityMultiplier", playerLoadRollMultiplier(argument, 9));
        } else {
            throw contentc::ContentError("roll: bad option " + argument);
        }
    }
    long long failed = 0;
    long long empty = 0;
    // Keyed by type and id, so the rows come out sorted by type, then id. The value counts draws,
    // not the quantity in each reward.
    std::map<std::pair<int32_t, int32_t>, long long> hits;
    for (long long i = 0; i < times; ++i) {
        // A new tag for each draw, so no field is carried over from the last one.
        engine::RewardTag reward;
        if (!managers::LootManager::rollRandomRewardFromTable(reward, *table, rt::Value(options))) {
            ++empty;
            continue;
        }
        if (reward.m_Type == engine::RewardTag::kRewardTypeFailedReward) {
            ++failed;
            continue;
        }
        // With --list the tally stays empty, so no row lines follow the picks.
        if (!list) {
            ++hits[{reward.m_Type, reward.getId()}];
            continue;
        }
        output << "pick " << reward.m_Type << " " << reward.getId() << " " << reward.getCount();
        if (reward.m_Type == engine::RewardTag::kRewardTypeCrystal && reward.m_CrystalData)
            output << " atk " << reward.m_CrystalData->get("m_Attack").toInt32() << " def "
                   << reward.m_CrystalData->get("m_Defense").toInt32();
        output << "\n";
    }
    for (const auto& [key, count] : hits)
        output << "row " << key.first << ":" << key.second << " " << count << "\n";
    // These two totals are printed in both modes. Together with the rows, or the pick lines under
    // --list, they add up to the number of draws: of 10 draws, 2 failed and 1 empty leave 7.
    output << "failed " << failed << "\n";
    output << "empty " << empty << "\n";
}

} // namespace playerload

// The formulas that turn tuning values into game numbers. Reads through
// getVal take the run-time multiplier and report what is missing; reads of
// raw rows (getTag) take neither.
#include "engine/defs/Macro.h"

#include "engine/defs/vo/CostVO.h"
#include "engine/util/MathUtils.h"
#include "rt/app/Log.h"
#include "rt/lang/Error.h"
#include "rt/lang/Num.h"
#include "rt/lang/Object.h"

#include <cmath>
#include <string>

namespace game {

namespace {

constexpr std::string_view kMacroFormulasLogChannel = "Macro";
// The challenge tables are probed row by row, at most this many.
constexpr int32_t kMacroChallengeRowLimit = 100;

// A plain cast is undefined in C++ for NaN or a value beyond int32, so the formulas convert
// through the runtime helper.
int32_t intPart(double value) {
    return rt::num::toInt32(value);
}

// Half up.
double roundHalfUp(double value) {
    // 2.5 gives 3 and -2.5 gives -2; std::round would give -3 for the latter.
    return std::floor(value + 0.5);
}

// The raw rows of a key, or null when no visible record has it.
const Macro::Rows* macroRawRows(std::string_view name) {
    // The pointer leads into the rows cached inside the tag, so use it only while that record
    // stays alive.
    const auto tag = Macro::getTag(rt::Value(name));
    return tag ? &tag->rows() : nullptr;
}

// For tables a formula can't do without. Callers with a sensible default use macroRawRows and test
// for null instead.
const Macro::Rows& macroRequiredRows(std::string_view name) {
    const Macro::Rows* rows = macroRawRows(name);
    if (!rows)
        throw rt::Error("Macro: no tuning value \"" + std::string(name) + "\"");
    return *rows;
}

// The row is tested before rows[row] is touched, so the order of the conditions matters. A short
// row throws instead of reading past its end.
double macroCell(const Macro::Rows& rows, size_t row, int32_t column) {
    if (row >= rows.size() || column < 0 || static_cast<size_t>(column) >= rows[row].size())
        throw rt::RangeError("Macro: no column " + std::to_string(column) + " in row " + std::to_string(row));
    return rows[row][static_cast<size_t>(column)];
}

// A missing key gives an empty table, but a row with fewer than `columns` cells throws through
// macroCell. Further cells are dropped: [10, 2, 7] copied with 2 columns becomes [10, 2].
Macro::Rows macroCopyColumns(std::string_view name, int32_t columns) {
    Macro::Rows result;
    const Macro::Rows* rows = macroRawRows(name);
    if (!rows)
        return result;
    for (size_t row = 0; row < rows->size(); ++row) {
        std::vector<double> copy;
        for (int32_t column = 0; column < columns; ++column)
            copy.push_back(macroCell(*rows, row, column));
        result.push_back(std::move(copy));
    }
    return result;
}

// Linear between the previous point and the first row whose player count
// reaches `playerCount`, starting from (0 players, 3 planets).
double macroChallengePlanets(int32_t playerCount, int32_t column, bool* found) {
    // With rows (10 players, 5 planets) and (20, 9), 5 players give 3 + 2 * 5/10 = 4 and 15
    // players give 5 + 4 * 5/10 = 7. The previous point is kept in doubles so that the division
    // keeps its fraction.
    double previousCount = 0;
    double previousPlanets = 3;
    for (int32_t row = 0; row < kMacroChallengeRowLimit; ++row) {
        const int32_t count = intPart(Macro::getVal(Macro::kChallengeMapPlanetCounts, row, 0));
        const int32_t planets = intPart(Macro::getVal(Macro::kChallengeMapPlanetCounts, row, column));
        // Player counts must rise from row to row, because the first row that reaches the count
        // ends the search. A count equal to the row's own makes the factor 1 and yields that row's
        // planets.
        if (count >= playerCount) {
            *found = true;
            return previousPlanets +
                   (planets - previousPlanets) * ((playerCount - previousCount) / (count - previousCount));
        }
        previousCount = count;
        previousPlanets = planets;
    }
    *found = false;
    // The 0 is no usable size; `found` tells the callers to put their own default in its place.
    rt::Log::error(kMacroFormulasLogChannel,
                   "No ChallengeMapPlanetCounts for playerCount " + std::to_string(playerCount));
    return 0;
}

// A step lookup without interpolation: with rows for 10 and 20 planets, 12 planets take the row
// for 20. The rows must be in ascending order, since the first one large enough wins.
int32_t macroChallengeFuel(int32_t planetCount, int32_t column, int32_t fallback) {
    for (int32_t row = 0; row < kMacroChallengeRowLimit; ++row) {
        if (intPart(Macro::getVal(Macro::kChallengeFuel, row, 0)) >= planetCount)
            return intPart(Macro::getVal(Macro::kChallengeFuel, row, column));
    }
    rt::Log::error(kMacroFormulasLogChannel,
                   "No ChallengeFuelForNumPlanets for planetCount " + std::to_string(planetCount));
    return fallback;
}

} // namespace

// ---- player level and rewards -------------------------------------------------------------------

int32_t Macro::getPlayerLevelXpThreshold(int32_t lvl) {
    // The coefficients of a cubic sit in rows 0 to 3, column 0, lowest power first. Each is
    // converted to an integer before use, so a fraction in the table has no effect.
    const double c0 = intPart(getVal(PLAYER_XP_THRESHOLD, 0, 0));
    const double c1 = intPart(getVal(PLAYER_XP_THRESHOLD, 1, 0));
    const double c2 = intPart(getVal(PLAYER_XP_THRESHOLD, 2, 0));
    const double c3 = intPart(getVal(PLAYER_XP_THRESHOLD, 3, 0));
    const double x = lvl;
    // With coefficients 100, 50, 10 and 1, level 3 needs 100 + 27 + 90 + 150 = 367. The sum runs
    // in doubles, so intermediate products can't overflow an int32.
    return intPart(c0 + (x * (x * (x * c3)) + x * (x * c2) + x * c1));
}

// A flat amount; the level passed in plays no part.
int32_t Macro::currencyPayoutPerLevelUp(int32_t) {
    return 100;
}

// The product is converted to an integer before it is rounded to a multiple of 5. The multiplier
// is shared with battleCurrencyReward, where it scales the monster level instead of the
// experience, so tuning it moves both results.
int32_t Macro::currencyPayoutPerBattle(int32_t xpAwarded) {
    const int32_t payout = intPart(xpAwarded * getVal(CURRENCY_PAYOUT_BATTLE_MULTIPLIER));
    auto options = rt::Object::create();
    options->set("allowZero", rt::Value(false));
    return engine::MathUtils::roundToMultiple(payout, 5, rt::Value(options));
}

// Constant and product are added before the conversion, so their fractions count together: 10.5 +
// 3 * 1.5 gives 15, where converting each part first would lose one.
int32_t Macro::battleXpReward(int32_t monsterLevel) {
    return intPart(getVal(XP_REWARD_BATTLE_MONSTER_CONSTANT) +
                   monsterLevel * getVal(XP_REWARD_BATTLE_MONSTER_MULTIPLIER));
}

// Same shape as battleXpReward but with its own pair of keys, so the two can be tuned apart.
int32_t Macro::npcXpReward(int32_t monsterLevel) {
    return intPart(getVal(XP_REWARD_BATTLE_NPC_CONSTANT) +
                   monsterLevel * getVal(XP_REWARD_BATTLE_NPC_MULTIPLIER));
}

int32_t Macro::battleCurrencyReward(int32_t monsterLevel) {
    return intPart(getVal(CURRENCY_PAYOUT_BATTLE_CONSTANT) +
                   monsterLevel * getVal(CURRENCY_PAYOUT_BATTLE_MULTIPLIER));
}

int32_t Macro::glowbugTreeGlowbugPayout() {
    return intPart(getVal(GLOWBUG_TREE_PAYOUT_GLOWBUGS));
}

int32_t Macro::glowbugTreeCurrencyPayout() {
    return intPart(getVal(GLOWBUG_TREE_PAYOUT_CURRENCY));
}

double Macro::getGlowbugDropChance() {
    // The value is a percentage.
    return getVal(DROP_RATE_GLOW_BUGS) / 100;
}

// ---- experience for spending ----------------------------------------------------------------------

double Macro::getXpForStargemsSpent(int32_t stargems, int32_t playerLevel) {
    // Only the level term is raised to the power; the gems scale the result in a straight line.
    // With values 2 and 0.5, 10 gems at level 8 give 10 * sqrt(16) = 40.
    return std::ceil(stargems *
                     std::pow(playerLevel * getVal(XP_PER_STARGEM, 0, 0), getVal(XP_PER_STARGEM, 0, 1)));
}

// Here the amount itself is under the exponent, so splitting a purchase changes the total. With
// values 1 and 0.5, 100 at once give 10, while two lots of 50 give 8 each after rounding up.
double Macro::getXpForLunarSpent(double lunar) {
    return std::ceil(std::pow(getVal(XP_PER_LUNAR_SPENT, 0, 0) * lunar, getVal(XP_PER_LUNAR_SPENT, 0, 1)));
}

// The second argument is ignored; only the duration counts.
double Macro::getXpForAppointmentTime(double seconds, int32_t) {
    return std::ceil(
        std::pow(seconds * getVal(XP_PER_APPOINTMENT_SECOND, 0, 0), getVal(XP_PER_APPOINTMENT_SECOND, 0, 1)));
}

// ---- prices in star gems ----------------------------------------------------------------------------

int32_t Macro::fuelToStarGems(int32_t fuel) {
    // Any amount of fuel costs at least one star gem.
    return engine::MathUtils::maxi(
        1, intPart(std::pow(fuel * getVal(kFuelToStargemCost, 0, 0), getVal(kFuelToStargemCost, 0, 1))));
}

// The exchange rate runs linearly from level 1 to level 100 and the price is rounded up. With
// rates 10 and 109, level 12 has 10 + 99 * 11/99 = 21, so 210 lunar at exponent 1 cost 10 gems.
int32_t Macro::lunarToStarGems(int32_t lunar, int32_t level) {
    const double atLevel1 = getVal(kLunarToStarGems, 0, 0);
    const double atLevel100 = getVal(kLunarToStarGems, 0, 1);
    const double exponent = getVal(kLunarToStarGems, 0, 2);
    // The divisor must stay a double: in integers the fraction would be 0 for levels 1 to 99.
    // Nothing clamps the level, so the line continues beyond 100.
    const double rate = atLevel1 + (atLevel100 - atLevel1) * ((level - 1) / 99.0);
    return intPart(std::ceil(std::pow(lunar / rate, exponent)));
}

// Column 0 is a divisor here, whereas fuelToStarGems multiplies by it. 50 dust at 20 per gem and
// exponent 1 is 2.5, charged as 3.
int32_t Macro::dustToStarGems(int32_t dust) {
    return intPart(std::ceil(std::pow(dust / getVal(kDustToStarGems, 0, 0), getVal(kDustToStarGems, 0, 1))));
}

// ---- table lookups ----------------------------------------------------------------------------------

double Macro::getOneClickHealCost(int32_t time) {
    // Rows are [minutes threshold, cost below it].
    const int32_t minutes = intPart(std::ceil(time / 60.0));
    const Rows* rows = macroRawRows(ONE_CLICK_HEAL_COST);
    if (!rows)
        return 0;
    // Picks the smallest threshold strictly above the minutes, whatever the order of the rows.
    // With rows (5, 10) and (15, 20), 4 minutes cost 10 and exactly 5 cost 20; from 15 minutes on
    // no row fits and the result is 0.
    const std::vector<double>* best = nullptr;
    for (const std::vector<double>& row : *rows) {
        if (row.size() >= 2 && row[0] > minutes && (!best || row[0] < (*best)[0]))
            best = &row;
    }
    return best ? (*best)[1] : 0;
}

double Macro::getBreedTime(int32_t rarity) {
    const Rows* rows = macroRawRows(BREEDING_TIME);
    if (!rows)
        return 24;
    // Picks the largest threshold strictly below the rarity, and the later row wins among equals.
    // With rows (0, 4) and (2, 12), rarity 2 gives 4 and rarity 3 gives 12; rarity 0 matches no
    // row and falls back to 24.
    const std::vector<double>* best = nullptr;
    for (const std::vector<double>& row : *rows) {
        if (row.size() >= 2 && row[0] >= 0 && row[0] < rarity && (!best || row[0] >= (*best)[0]))
            best = &row;
    }
    return best ? (*best)[1] : 24;
}

int32_t Macro::getCampaignDifficulty(int32_t level) {
    // Points [level threshold, difficulty], interpolated from (0, 0).
    const Rows& rows = macroRequiredRows(kCampaignAiDifficulty);
    // With points (10, 20) and (30, 60), level 5 gives 10, level 15 gives 20 + 40 * 5/20 = 30, and
    // levels from 30 up stay at 60. The thresholds must ascend, as the first one above the level
    // ends the walk.
    double previousThreshold = 0;
    double previous = 0;
    for (const std::vector<double>& row : rows) {
        if (row.size() != 2)
            continue;
        if (row[0] > level) {
            const int32_t threshold = intPart(row[0]);
            // Keeps the division below from running on 0 - 0, for instance with a first threshold
            // of 0 and a negative level.
            if (threshold == 0)
                return intPart(roundHalfUp(previous));
            const int32_t difficulty = intPart(row[1]);
            const double result = previous + (difficulty - previous) * ((level - previousThreshold) /
                                                                        (threshold - previousThreshold));
            return intPart(roundHalfUp(result));
        }
        previousThreshold = intPart(row[0]);
        previous = intPart(row[1]);
    }
    return intPart(roundHalfUp(previous));
}

std::vector<std::shared_ptr<engine::vo::CostVO>> Macro::landExpansionCraftableCosts(int32_t expansionNumber) {
    // Rows [expansion from 1, item id, count].
    const Rows& rows = macroRequiredRows(HOMEWORLD_EXPANSION_MATERIAL_COSTS);
    std::vector<std::shared_ptr<engine::vo::CostVO>> costs;
    for (const std::vector<double>& row : rows) {
        // The argument counts from 0 and the table from 1, so expansion 0 matches rows that start
        // with 1. Several rows may match and each adds a cost; rows without exactly three cells
        // are skipped.
        if (row.size() == 3 && row[0] == expansionNumber + 1.0)
            costs.push_back(std::make_shared<engine::vo::CostVO>(engine::vo::CostVO::kCostTypeItem,
                                                                 intPart(row[2]), intPart(row[1])));
    }
    return costs;
}

// ---- gift tables ------------------------------------------------------------------------------------

Macro::Rows Macro::getStargemGiftValues() {
    return macroCopyColumns(kGiftStargemThresholdsByLevel, 2);
}

// This table needs three cells per row, the other two gift tables need two.
Macro::Rows Macro::getLunarGiftValues() {
    return macroCopyColumns(kGiftLunarThresholdsByLevel, 3);
}

Macro::Rows Macro::getGiftRandomChances() {
    return macroCopyColumns(kGiftRandomChancesPerType, 2);
}

int32_t Macro::getPositionOfClosestValue(double value, const Rows& macroList, int32_t pos) {
    // The rows are ordered by column `pos`: the walk stops at the first row
    // that comes no closer, and the earlier row wins a tie.
    size_t best = 0;
    // For 22 in 10, 20, 40 the walk moves to index 1 and stops at 40. Row 0 compares with itself
    // and is no closer, which is why the stop also requires that best is not i. An empty list
    // gives 0 as well, so callers must check for that before indexing.
    for (size_t i = 0; i < macroList.size(); ++i) {
        if (std::fabs(macroCell(macroList, i, pos) - value) <
            std::fabs(macroCell(macroList, best, pos) - value))
            best = i;
        else if (best != i)
            break;
    }
    return static_cast<int32_t>(best);
}

int32_t Macro::getPositionOfClosestValueWithoutGoingOver(double value, const Rows& macroList, int32_t pos) {
    size_t best = 0;
    for (size_t i = 0; i < macroList.size(); ++i) {
        const double cell = macroCell(macroList, i, pos);
        // For 35 in 10, 20, 40 this stays at 20, although 40 is nearer. Index 0 also comes back
        // when even the first row exceeds the value, so it is no proof that the row fits.
        if (std::fabs(cell - value) < std::fabs(macroCell(macroList, best, pos) - value) && cell <= value)
            best = i;
        else if (best != i)
            break;
    }
    return static_cast<int32_t>(best);
}

// ---- alliance challenge sizing ------------------------------------------------------------------------

int32_t Macro::getMinChallengePlanetsForPlayerCountMetric(int32_t playerCount) {
    bool found = false;
    const double planets = macroChallengePlanets(playerCount, 1, &found);
    // The minimum rounds down and the maximum rounds up, so an interpolated 7.5 widens the range
    // to 7 or 8. The fallback applies when the player count exceeds the table.
    return found ? intPart(std::floor(planets)) : 20;
}

int32_t Macro::getMaxChallengePlanetsForPlayerCountMetric(int32_t playerCount) {
    bool found = false;
    const double planets = macroChallengePlanets(playerCount, 2, &found);
    return found ? intPart(std::ceil(planets)) : 30;
}

int32_t Macro::getChallengeFuelMax(int32_t planetCount) {
    return macroChallengeFuel(planetCount, 1, 3);
}

int32_t Macro::getChallengeFuelRegenPeriodMinutes(int32_t planetCount) {
    return macroChallengeFuel(planetCount, 2, 120);
}

int32_t Macro::getChallengeTeamSize(int32_t planetCount) {
    // Rows [min planets, max planets, team size].
    for (int32_t row = 0; row < kMacroChallengeRowLimit; ++row) {
        const int32_t low = intPart(getVal(kChallengeTeamSize, row, 0));
        const int32_t high = intPart(getVal(kChallengeTeamSize, row, 1));
        // Both ends are inclusive, and the first matching row wins where ranges overlap. A count
        // that falls in a gap between ranges ends at the fallback below.
        if (low <= planetCount && planetCount <= high)
            return intPart(getVal(kChallengeTeamSize, row, 2));
    }
    rt::Log::error(kMacroFormulasLogChannel,
                   "No challengeTeamSize for planetCount " + std::to_string(planetCount));
    return 20;
}

} // namespace game

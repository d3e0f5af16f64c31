/*
 * Computes the numbers of a battle (power, experience, stat totals, move power), maps stat names
 * to indices and back, and picks the level an opponent fights at. The formulas work from their
 * arguments, while combatRand and combatRandInRange share one synchronised sequence and its
 * position. Auto-tuning compares the opponent with the local player's strongest pets, shifts its
 * level, then applies the multiplier and addition of an auto-tune tag. Its own random draws go to
 * engine::MathUtils and not through combatRand.
 */
#include "engine/creatures/CombatManager.h"

#include "engine/app/Globals.h"
#include "engine/creatures/CombatPlayer.h"
#include "engine/creatures/Monster.h"
#include "engine/creatures/MonsterTag.h"
#include "engine/creatures/Pet.h"
#include "engine/defs/LevelTag.h"
#include "engine/defs/Macro.h"
#include "engine/defs/vo/AutoTuneVO.h"
#include "engine/util/MathUtils.h"
#include "engine/util/Utils.h"
#include "rt/app/Log.h"
#include "rt/lang/Array.h"
#include "rt/lang/Error.h"
#include "rt/lang/Num.h"
#include "rt/lang/Vector.h"

#include <pugixml.hpp>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace managers {

namespace {

constexpr std::string_view kCombatManagerLog = "CombatManager";

// The installed synchronised sequence and the position drawn last.
struct CombatManagerSynced {
    rt::ArrayPtr values;
    int32_t index = 0;
};

// A function-local static is built on first use, so it is ready even for a call made while other
// statics are being initialised.
CombatManagerSynced& combatManagerSynced() {
    static CombatManagerSynced s_Synced;
    return s_Synced;
}

// Turns a missing player into an exception, so callers can use the reference without a check.
CombatPlayer& combatManagerPlayer() {
    CombatPlayer* player = CombatPlayer::current();
    if (!player)
        throw rt::Error("CombatManager: no local player");
    return *player;
}

// A missing option reads as false; a value that is not a boolean counts by its conversion.
bool combatManagerOption(const rt::Value& options, std::string_view name) {
    return engine::Utils::getObjectVal(options, name, rt::Value(false)).toBoolean();
}

// Returns a copy of the entries. A value that is neither kind of list gives an empty result, which
// callers cannot tell from an empty list.
std::vector<rt::Value> combatManagerListItems(const rt::Value& list) {
    if (const auto array = list.as<rt::Array>())
        return array->items();
    if (const auto vector = list.as<rt::VectorObject>())
        return vector->items();
    return {};
}

} // namespace

// ---- damage, speed, health, power ------------------------------------------

int32_t CombatManager::userFriendlyPower(double attack, double speed, double defense, double health) {
    // Attack 100, speed 20, defense 100 and health 100: 3000 damage per 4 seconds is 750 a second,
    // times 10000 effective health is 7500000, shown as 750.
    return rt::num::toInt32(calculatePower(attack, speed, defense, health) * 0.0001);
}

// ---- perks and experience ---------------------------------------------------

double CombatManager::getPerkDamageMultiplier(int32_t attackType, const engine::Monster* attacker,
                                              const engine::Monster* defender) {
    if (!attacker || !defender)
        throw rt::Error("CombatManager: perk damage needs an attacker and a defender");
    // An attack multiplier of 1.5 against a defense multiplier of 1.2 gives 1.25.
    double multiplier =
        attacker->getAttackMultiplierByType(attackType) / defender->getDefenseMultiplierByType(attackType);
    // The cast is null for a defender that is not a pet. Only a pet owned by the local player gets
    // the reduction, so only then must a local player exist. The reduction is a factor: 0.9 takes
    // off a tenth, 1 changes nothing.
    const auto* pet = dynamic_cast<const engine::Pet*>(defender);
    if (pet && static_cast<double>(pet->getOwnerId()) == game::Globals::playerID)
        multiplier *= combatManagerPlayer().getOpponentDamageReductionByType(attackType);
    return multiplier;
}

// Linear in the level, with both terms read from the macros at each call. A base of 10 and a
// multiplier of 5 would give 30 at level 4.
int32_t CombatManager::baseEnemyXp(int32_t lvl) {
    const double multiplier = game::Macro::getVal("beastXpMultiplier");
    const double base = game::Macro::getVal("beastXpBase");
    return rt::num::toInt32(base + lvl * multiplier);
}

int32_t CombatManager::enemyXp(const engine::Monster* monster, bool npcBattle, const rt::Value& options) {
    if (!monster || !monster->tag())
        throw rt::Error("CombatManager: experience needs a monster with a definition");
    int32_t level = monster->level();
    const int32_t cap =
        rt::num::toInt32(engine::Utils::getObjectVal(options, "levelCap", rt::Value(0)).toNumber());
    // The cap only ever lowers the level: 10 turns 14 into 10 and leaves 7 alone. Zero, the
    // default, means no cap.
    if (cap > 0)
        level = std::min(level, cap);
    const int32_t base = baseEnemyXp(level);
    int32_t sum = 0;
    for (int32_t stat = 0; stat < TOTAL_STATS; ++stat)
        sum = rt::num::toInt32(sum + monster->tag()->getStat(stat));
    // Four stats at the default 200 sum to 800 and leave the base as it is. A sum of 1000 turns a
    // base of 40 into 50.
    int32_t xp = rt::num::toInt32(base * (sum / (DEFAULT_BASE_STAT * 4.0)));
    // Applied to the already truncated value, so 51 becomes 76 and not 76.5.
    if (npcBattle)
        xp = rt::num::toInt32(xp * NPC_BATTLE_XP_MULTIPLIER);
    return xp;
}

// ---- stat totals ------------------------------------------------------------

int32_t CombatManager::calcStatTotalForLevel(const engine::MonsterTag* monsterTag, int32_t stat, int32_t lvl,
                                             double baseStat, double statMod, double gemMultiplier,
                                             int32_t trainedLevels) {
    // Level 0 has no stats at all, not even the flat start. calcStatDeltaForLevel relies on this
    // when it asks for the level below 1.
    if (lvl < 1)
        return 0;
    const bool health = stat == STAT_HEALTH;
    // Any negative base selects the default; 0 is kept as a real base.
    const double base = baseStat < 0 ? DEFAULT_BASE_STAT : baseStat;
    const double healthBonus = health ? 100 : 0;
    double start = health ? 5 : 3;
    if (monsterTag && monsterTag->isStarterPet())
        start += health ? 10 : 7;
    // Only the part that grows with the level is scaled by the gems, not the start. At level 50
    // with base 200 and multiplier 1, attack is 3 + 100 = 103 and health 5 + 150 = 155; a starter
    // pet has 110 and 165.
    const int32_t levelled = rt::num::toInt32(start + ((healthBonus + base) * (lvl / 100.0)) * gemMultiplier);
    // Training is truncated on its own before it is added, so the fractions of the two parts never
    // combine. A statMod of 0.5 with 50 trained levels adds 25.
    const int32_t trained =
        rt::num::toInt32((rt::num::toInt32(STAT_MOD_TOTAL_POINTS) * statMod) * (trainedLevels / 100.0));
    return rt::num::toInt32(static_cast<double>(levelled) + trained);
}

int32_t CombatManager::calcStatMaxValForLevel(const engine::Monster* moby, int32_t stat, int32_t lvl) {
    // Base 500 with no training stands for the top of the scale: 253 attack at level 50 for a
    // monster that is not a starter.
    return calcStatTotalForLevel(moby ? moby->tag().get() : nullptr, stat, lvl, STAT_MAX_NORMALIZER, 0, 1, 0);
}

int32_t CombatManager::calcStatNominalValForLevel(const engine::Monster* moby, int32_t stat, int32_t lvl) {
    // The same formula at base 200, the reference for an ordinary stat: 103 where the maximum is
    // 253.
    return calcStatTotalForLevel(moby ? moby->tag().get() : nullptr, stat, lvl, BASE_STAT_NORMALIZER, 0, 1,
                                 0);
}

int32_t CombatManager::calcStatDeltaForLevel(const engine::Monster* moby, int32_t stat, int32_t lvl,
                                             double baseStat, double statMod, double gemMultiplier,
                                             int32_t trainedLevels) {
    const engine::MonsterTag* tag = moby ? moby->tag().get() : nullptr;
    // What the last level added. Both totals are truncated first, so gains can differ by one
    // between neighbouring levels. At level 1 the lower total is 0 and the result includes the
    // flat start.
    return calcStatTotalForLevel(tag, stat, lvl, baseStat, statMod, gemMultiplier, trainedLevels) -
           calcStatTotalForLevel(tag, stat, lvl - 1, baseStat, statMod, gemMultiplier, trainedLevels);
}

// ---- power values by stat and conditionals ---------------------------------

double CombatManager::getPowerValByStatPercent(int32_t statVal, int32_t statMax, bool invert, int32_t min,
                                               int32_t max) {
    const double value = statVal;
    const double top = statMax;
    // For 25 of 100 with min 20 and max 120 the fraction is 0.25 and the power 45; inverted it is
    // 0.75 and 95.
    const double fraction = invert ? (top - value) / top : value / top;
    const double power = min + (static_cast<double>(max) - min) * fraction;
    return engine::MathUtils::clamp(power, min, max);
}

double CombatManager::getPowerValByStatDeviation(double statVal, double statAvg, double stdDevPercent,
                                                 bool invert, int32_t min, int32_t max) {
    // The ratio has a different meaning on each side of the average: above it, the distance in
    // units of stdDevPercent (130 against 100 with 10 gives 3); below it, the plain quotient (50
    // against 100 gives 0.5).
    double ratio = 1;
    if (statVal > statAvg)
        ratio = (statVal - statAvg) / stdDevPercent;
    else if (statVal < statAvg)
        ratio = statVal / statAvg;
    // Clamping comes before the inversion, so the divisor is at least 0.001 and the inverted ratio
    // stays within 0.1 to 1000.
    ratio = engine::MathUtils::clamp(ratio, 0.001, 10);
    if (invert)
        ratio = 1 / ratio;
    // Below ratio 1 the minimum shrinks too. With min 40 and max 100, ratio 0.5 gives 10 + 20 =
    // 30, ratio 1 gives 60 and ratio 3 reaches 100. Higher ratios go past max, as only the fixed
    // bounds of 10 and 700 limit the result.
    const double base = ratio < 1 ? min * ratio : min;
    return engine::MathUtils::clamp(ratio * ((static_cast<double>(max) - min) / 3) + base, 10, 700);
}

bool CombatManager::evaluateGenderConditional(const engine::Monster* attacker,
                                              const engine::Monster* defender,
                                              int32_t genderConditionalValue) {
    // The check waits until the gender is needed, so an unknown option returns false even without
    // an attacker.
    const auto attackerGender = [attacker] {
        if (!attacker)
            throw rt::Error("CombatManager: gender condition without an attacker");
        return attacker->gender();
    };
    switch (genderConditionalValue) {
    case GENDER_OPTION_MALE:
        return attackerGender() == engine::Monster::GENDER_MALE;
    case GENDER_OPTION_FEMALE:
        return attackerGender() == engine::Monster::GENDER_FEMALE;
    case GENDER_OPTION_SAME:
        // The defender is tested first, so without one both this option and the opposite one are
        // false.
        return defender && attackerGender() == defender->gender();
    case GENDER_OPTION_OPPOSITE:
        return defender && attackerGender() != defender->gender();
    default:
        return false;
    }
}

// Equal values satisfy neither operator, and an unknown operator is false.
bool CombatManager::evaluateMathOperator(double val1, double val2, int32_t mathOperator) {
    if (mathOperator == MATH_OPERATOR_LESS_THAN)
        return val1 < val2;
    if (mathOperator == MATH_OPERATOR_GREATER_THAN)
        return val1 > val2;
    return false;
}

// ---- names ------------------------------------------------------------------

int32_t CombatManager::getConstantByName(const rt::Value& nameArray, std::string_view name) {
    const std::vector<rt::Value> entries = combatManagerListItems(nameArray);
    // Only the wanted name is lowered. Entries are compared as they stand, so lists should hold
    // lower-case names.
    const rt::Value wanted(engine::Utils::toLowerCase(name));
    for (size_t index = 0; index < entries.size(); ++index) {
        if (entries[index].looseEquals(wanted))
            return static_cast<int32_t>(index);
    }
    return -1;
}

std::string_view CombatManager::getStatName(int32_t index) {
    return index >= 0 && index < TOTAL_STATS ? STAT_NAMES[static_cast<size_t>(index)] : std::string_view();
}

std::string_view CombatManager::getStatEffectStatName(int32_t index) {
    return index >= 0 && index < TOTAL_BATTLE_STATS ? BATTLE_STAT_NAMES[static_cast<size_t>(index)]
                                                    : std::string_view();
}

int32_t CombatManager::getStatIndexByName(std::string_view statName) {
    // The position in the table is the stat's index, so the names must stay in the order of the
    // STAT_ constants. The match is exact, case included.
    const auto found = std::find(STAT_NAMES.begin(), STAT_NAMES.end(), statName);
    return found == STAT_NAMES.end() ? -1 : static_cast<int32_t>(found - STAT_NAMES.begin());
}

int32_t CombatManager::getBattleStatByName(std::string_view statName) {
    // Relies in the same way on the names following the order of the BATTLE_STAT_ constants.
    const auto found = std::find(BATTLE_STAT_NAMES.begin(), BATTLE_STAT_NAMES.end(), statName);
    return found == BATTLE_STAT_NAMES.end() ? -1 : static_cast<int32_t>(found - BATTLE_STAT_NAMES.begin());
}

// ---- synchronised random values ---------------------------------------------

rt::ArrayPtr CombatManager::createSyncedRandValuesArray() {
    auto values = rt::Array::create();
    for (int count = 0; count < 100; ++count)
        values->push(rt::Value(engine::MathUtils::round(engine::MathUtils::random(), 4)));
    return values;
}

void CombatManager::initSyncedRandValues(const rt::ArrayPtr& arr) {
    // Installing a sequence also rewinds the position. As combatRand steps first, 100 values are
    // drawn in the order 1 to 99, then 0.
    combatManagerSynced() = {arr, 0};
}

void CombatManager::clearSyncedRandValues() {
    combatManagerSynced() = {nullptr, 0};
}

int32_t CombatManager::getSyncedRandIndex() {
    const int32_t index = combatManagerSynced().index;
    rt::Log::debug(kCombatManagerLog, "CombatManager: getting synced rand val: " + std::to_string(index));
    return index;
}

void CombatManager::setSyncedRandIndex(int32_t val) {
    // The next draw reads the entry after this one: setting 7 yields entry 8. Nothing is checked
    // here; combatRand sends a position outside the sequence to entry 0.
    combatManagerSynced().index = val;
    rt::Log::debug(kCombatManagerLog, "CombatManager: setting synced rand val: " + std::to_string(val));
}

double CombatManager::combatRand() {
    CombatManagerSynced& synced = combatManagerSynced();
    // An empty sequence counts as none, which also keeps the read below from indexing an empty
    // array.
    if (!synced.values || synced.values->length() == 0)
        return engine::MathUtils::random();
    // The index moves before the read, wrapping as a 32-bit int does (an
    // index set to the largest int must not overflow).
    synced.index = static_cast<int32_t>(static_cast<uint32_t>(synced.index) + 1u);
    if (synced.index < 0 || static_cast<uint32_t>(synced.index) >= synced.values->length())
        synced.index = 0;
    const double value = synced.values->at(static_cast<uint32_t>(synced.index)).toNumber();
    rt::Log::debug(kCombatManagerLog, "Combat sync index: " + std::to_string(synced.index) +
                                          ", rand val: " + rt::num::toString(value));
    return value;
}

double CombatManager::combatRandInRange(double min, double max, bool intFormat) {
    // A max below min gives a range of 0, and so min.
    const double range = engine::MathUtils::maxf(min, max) - min;
    // The added 1 gives max a share of its own: for 1 to 6, a draw of 0.5 gives 4 and 0.9 gives 6.
    // Without intFormat 0.5 gives 3.5.
    if (intFormat)
        return std::floor((range + 1) * combatRand()) + min;
    return range * combatRand() + min;
}

// ---- auto-tuning of opponents -----------------------------------------------

int32_t CombatManager::getAvgHighestPetLevel(int32_t numBeastsToAvg) {
    // A local copy, since each pet chosen is erased from it.
    std::vector<CombatPlayer::PetPtr> remaining = combatManagerPlayer().pets();
    double sum = 0;
    int32_t chosen = 0;
    while (!remaining.empty()) {
        // The first pet of the highest level; level 0 never counts.
        int32_t highest = 0;
        auto pick = remaining.end();
        for (auto pet = remaining.begin(); pet != remaining.end(); ++pet) {
            if (*pet && (*pet)->level() > highest) {
                highest = (*pet)->level();
                pick = pet;
            }
        }
        if (pick == remaining.end())
            break;
        sum += highest;
        ++chosen;
        remaining.erase(pick);
        if (chosen >= numBeastsToAvg)
            break;
    }
    // Levels 10, 8 and 3 with a count of 2 give 9. With no pet chosen, 0 / 0 is NaN and converts
    // to 0.
    return rt::num::toInt32(rt::num::round(sum / chosen));
}

int32_t CombatManager::applyAutoTuneVals(int32_t monsterLevel,
                                         const std::shared_ptr<vo::AutoTuneVO>& autoTuneTag) {
    if (!autoTuneTag)
        return monsterLevel;
    // The product is truncated before the addition: level 10 with multiplier 1.25 and addition 2
    // gives 12 + 2 = 14.
    const int32_t scaled = rt::num::toInt32(monsterLevel * autoTuneTag->multiplier);
    const int32_t level = rt::num::toInt32(scaled + autoTuneTag->addVal);
    return level <= 0 ? 1 : level;
}

int32_t CombatManager::getAutoTunedMonsterLevel(int32_t monsterLevel,
                                                const std::shared_ptr<vo::AutoTuneVO>& autoTuneTag,
                                                const rt::Value& options) {
    // An explicit tag replaces the level's tag entirely; the two are not combined.
    const std::shared_ptr<vo::AutoTuneVO> tag =
        autoTuneTag ? autoTuneTag : engine::LevelTag::getCurAutoTuneTag();
    // Returns before the player is looked up, so this type works without a local player.
    if (tag && tag->type == AUTO_TUNE_TYPE_NO_TUNING)
        return monsterLevel;
    const int32_t maxAdj0 = rt::num::toInt32(game::Macro::getVal("autoTuneBeastLevelMaxAdj"));
    const bool tuneToHighestPetLevel = combatManagerOption(options, "tuneToHighestPetLevel");
    const bool isNpcBattle = combatManagerOption(options, "isNpcBattle");
    const bool maxAdj = combatManagerOption(options, "maxAdj");
    const bool minAdj = combatManagerOption(options, "minAdj");
    const bool avgAdj = combatManagerOption(options, "avgAdj");

    const int32_t avg = getAvgHighestPetLevel(2);
    const bool matchHighest = tag && tag->type == AUTO_TUNE_TYPE_MATCH_HIGHEST_PET;
    // Limits the levels added, not the final level. Matching the highest pet lifts it to 100,
    // while the option tuneToHighestPetLevel leaves the macro's limit in force.
    const double cap = matchHighest ? 100 : maxAdj0;
    const int32_t playerLevel = combatManagerPlayer().level();
    int32_t result = monsterLevel;

    if (playerLevel >= 2 && playerLevel <= 5) {
        // A new player meets opponents no stronger than its pets, give or take one.
        if (avg - monsterLevel < 1) {
            const double near = avg + engine::MathUtils::randInRange(-1, 1, false);
            result = std::min(monsterLevel, std::max(1, rt::num::toInt32(near)));
        }
    } else {
        const double diff = static_cast<double>(avg) - monsterLevel;
        int32_t sector =
            rt::num::toInt32(engine::Utils::getObjectVal(options, "sectorIndex", rt::Value(-1)).toNumber());
        if (sector == -1)
            sector = 1;
        // A sector outside the table leaves the level unscaled.
        const double factor = sector >= 0 && sector < static_cast<int32_t>(kSectorFactors.size())
                                  ? kSectorFactors[static_cast<size_t>(sector)]
                                  : 1;
        const int32_t scaled = std::min(25, rt::num::toInt32(rt::num::round(monsterLevel * factor)));
        // The sector's scaling is enough when it ends less than three levels above the pets, or
        // below them. Level 10 in sector 1 becomes 13, which is returned after the tag's
        // adjustment if the average is 11 or more. The 25 limit here applies before the tag, not
        // after it.
        if (!matchHighest && !tuneToHighestPetLevel && scaled - avg < 3)
            return applyAutoTuneVals(scaled, tag);
        const double minDelta = game::Macro::getVal("autoTuneBeastLevelMinDelta");
        // From here the gap to the pets decides, and the scaled level is no longer used. A gap at
        // or under the minimum leaves the level unchanged.
        if (diff > minDelta) {
            // For a gap of 10 and a minimum of 2, the boost is 8 up to player level 9, 11 up to
            // 14, 10 up to 20, and 10 plus a draw from 1 to 2 beyond that.
            double boost = 0;
            if (playerLevel <= 9)
                boost = rt::num::toInt32(diff - minDelta);
            else if (playerLevel <= 14)
                boost = diff + 1;
            else if (playerLevel <= 20)
                boost = diff;
            else
                boost = rt::num::toInt32(diff + engine::MathUtils::randInRange(1, 2, true));
            double adjusted = boost;
            // The first option set wins, in the order maxAdj, minAdj, avgAdj. avgAdj keeps the
            // boost as it is; with none set, two draws spread it by up to 2 either way.
            if (maxAdj)
                adjusted = boost + 2;
            else if (minAdj)
                adjusted = boost - 2;
            else if (!avgAdj)
                adjusted = boost + engine::MathUtils::randInRange(-1, 1, true) +
                           engine::MathUtils::randInRange(-1, 1, true);
            // The cap is applied last and wins over the lower bound: a boost of 10 with minAdj
            // gives 8, but a cap of 5 makes it 5.
            const double adj = std::min(cap, std::max(rt::num::round(adjusted), boost - 3));
            rt::Log::info(kCombatManagerLog, "initial monster level: " + std::to_string(monsterLevel) +
                                                 ", auto tuned monster level based on player pet level: " +
                                                 rt::num::toString(monsterLevel + adj));
            if (adj > 0)
                result = rt::num::toInt32(monsterLevel + adj);
        }
    }
    // The tag works on the tuned level, so its addition can still push past the cap above; the
    // limit of 25 then holds except in NPC battles.
    result = applyAutoTuneVals(result, tag);
    return isNpcBattle ? result : std::min(25, result);
}

std::shared_ptr<vo::AutoTuneVO> CombatManager::parseXmlAutoTuneVO(const pugi::xml_node& node) {
    const std::string type =
        engine::Utils::parseXmlNode(node, "auto_tune_type", rt::Value(AUTO_TUNE_TYPE_DEFAULT)).toString();
    const double multiplier =
        engine::Utils::parseXmlNode(node, "auto_tune_multiplier", rt::Value(1)).toNumber();
    const double addVal = engine::Utils::parseXmlNode(node, "auto_tune_add_val", rt::Value(0)).toNumber();
    // Null lets getAutoTunedMonsterLevel fall back to the current level's tag, so a node that
    // spells out the defaults acts like one without these fields.
    if (type == AUTO_TUNE_TYPE_DEFAULT && multiplier == 1 && addVal == 0)
        return nullptr;
    auto autoTune = std::make_shared<vo::AutoTuneVO>();
    autoTune->type = type;
    autoTune->multiplier = multiplier;
    autoTune->addVal = addVal;
    return autoTune;
}

} // namespace managers

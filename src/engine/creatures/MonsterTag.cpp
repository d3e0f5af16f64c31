/*
 * Works out what a beast definition yields: its stage at a level, art files, stats, production and
 * costs. The tag stores ids and its own values; rarity, element and skin records are looked up by
 * id when a method needs them, so those catalogues must be loaded first. Art is reached from a
 * skin index through the skin record and one of its stages to a file list. Costs split one
 * levelling budget, taken from the rarity, between levels and evolution stages. The readers bound
 * as properties give a plain value for an unknown rarity or missing art, where the cost and art
 * methods raise an error.
 */
#include "engine/creatures/MonsterTag.h"

#include "engine/creatures/CombatManager.h"
#include "engine/creatures/ElementManager.h"
#include "engine/creatures/MonsterEventLookups.h"
#include "engine/creatures/MonsterManager.h"
#include "engine/creatures/MonsterRarityManager.h"
#include "engine/creatures/MonsterSkinTag.h"
#include "engine/creatures/vo/ElementVO.h"
#include "engine/creatures/vo/LunarPerLevelVO.h"
#include "engine/creatures/vo/MonsterEvoVO.h"
#include "engine/creatures/vo/MonsterRarityTagVO.h"
#include "engine/creatures/vo/MonsterSkinEvoVO.h"
#include "engine/defs/vo/FilenameTagVO.h"
#include "engine/util/MathUtils.h"
#include "rt/lang/Error.h"
#include "rt/lang/Object.h"
#include "rt/lang/Vector.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace engine {

namespace {

// Switches off MobyTag's own set-up of both members, which is why they start out null in a beast.
rt::Value monsterTagOptions() {
    auto options = rt::Object::create();
    options->set("initTileCoords", rt::Value(false));
    options->set("initFilenames", rt::Value(false));
    return rt::Value(options);
}

template <typename T>
std::shared_ptr<T> monsterTagItemAt(const rt::VectorObject& list, int32_t index, std::string_view what) {
    // A bad index raises, but an element that is not a T comes back as null, so callers have to
    // test the result.
    if (index < 0 || static_cast<uint32_t>(index) >= list.length())
        throw rt::RangeError("MonsterTag: no " + std::string(what) + " at index " + std::to_string(index));
    return list.items()[static_cast<size_t>(index)].as<T>();
}

} // namespace

RT_DEFINE_CLASS(MonsterTag, "com.vexmoor.engine", MobyTag, [](auto& c) {
    c.field("elementId", &MonsterTag::elementId);
    c.field("rarityId", &MonsterTag::rarityId);
    c.field("m_BreedingScarcity", &MonsterTag::m_BreedingScarcity);
    c.field("m_LunarProductionPerHour", &MonsterTag::m_LunarProductionPerHour);
    c.field("m_SpaceShipSlots", &MonsterTag::m_SpaceShipSlots);
    c.field("lootTable", &MonsterTag::lootTable);
    c.field("collRadius", &MonsterTag::collRadius);
    c.field("descTag", &MonsterTag::descTag);
    c.field("description", &MonsterTag::description);
    c.field("isLive", &MonsterTag::isLive);
    c.field("viewedInBeastJournal", &MonsterTag::viewedInBeastJournal);
    c.field("m_Skills", &MonsterTag::m_Skills);
    c.field("m_Skins", &MonsterTag::m_Skins);
    c.field("m_Evos", &MonsterTag::m_Evos);
    // Through the two accessor names a negative stored value reads as the rarity's value, while
    // the plain fields give the raw number.
    c.accessorOf("m_LunarProductionPerHour", "lunarProductionPerHourBase",
                 &MonsterTag::lunarProductionPerHourBase, &MonsterTag::setLunarProductionPerHourBase);
    c.accessorOf("m_SpaceShipSlots", "spaceShipSlots", &MonsterTag::spaceShipSlots,
                 &MonsterTag::setSpaceShipSlots);
    // Bound to hudFilenameReader and not to the method of the same name, which raises when the art
    // is missing.
    c.reader("getHudFilename", &MonsterTag::hudFilenameReader);
})

MonsterTag::MonsterTag()
    : MobyTag(monsterTagOptions()), m_Skills(rt::Vector<int32_t>::create()),
      m_Skins(rt::Vector<int32_t>::create()), m_Evos(rt::VectorObject::create(vo::MonsterEvoVO::kAlias)) {}

bool MonsterTag::isStarterPet() const {
    return std::find(STARTER_PET_IDS.begin(), STARTER_PET_IDS.end(), id) != STARTER_PET_IDS.end();
}

int32_t MonsterTag::compareByName(const MonsterTag& tag0, const MonsterTag& tag1) {
    // A tag without a first stage raises, so a list must be free of such tags before it is sorted
    // with this comparison. The name is returned by value and outlives the local stage pointer.
    const auto firstName = [](const MonsterTag& tag) {
        if (!tag.m_Evos)
            throw rt::TypeError("MonsterTag.compareByName: no stages");
        const auto stage = monsterTagItemAt<vo::MonsterEvoVO>(*tag.m_Evos, 0, "stage");
        if (!stage)
            throw rt::TypeError("MonsterTag.compareByName: a null stage");
        return stage->m_Name;
    };
    const std::string name0 = firstName(tag0);
    const std::string name1 = firstName(tag1);
    // UTF-8 byte order is code point order; stage names are BMP text.
    return name0 < name1 ? -1 : (name1 < name0 ? 1 : 0);
}

// Relies on the stages being in ascending m_MaxLevel. With maxima 8, 16 and 24, level 8 gives
// index 0, level 9 gives 1 and level 25 gives 3, one past the end.
int32_t MonsterTag::getEvoIndexAtLevel(int32_t level) const {
    if (!m_Evos)
        throw rt::TypeError("MonsterTag.getEvoIndexAtLevel: no stages");
    const auto& stages = m_Evos->items();
    for (size_t index = 0; index < stages.size(); ++index) {
        const auto stage = stages[index].as<vo::MonsterEvoVO>();
        // A null stage is passed over but still takes up an index, so the result remains a valid
        // position in m_Evos.
        if (stage && stage->m_MaxLevel >= level)
            return static_cast<int32_t>(index);
    }
    return static_cast<int32_t>(stages.size());
}

std::shared_ptr<vo::MonsterEvoVO> MonsterTag::getEvoAtLevel(int32_t level) const {
    return monsterTagItemAt<vo::MonsterEvoVO>(*m_Evos, getEvoIndexAtLevel(level), "stage");
}

// A result of 0 may mean the first skin, an absent id or no list at all, so it does not tell
// whether the beast has the skin.
int32_t MonsterTag::getSkinIndex(int32_t skinId) const {
    if (!m_Skins)
        return 0;
    const auto& ids = m_Skins->items();
    const auto found = std::find(ids.begin(), ids.end(), skinId);
    return found == ids.end() ? 0 : static_cast<int32_t>(found - ids.begin());
}

std::shared_ptr<MonsterSkinTag> MonsterTag::getSkin(int32_t skinIndex) const {
    // A null list counts as an empty one, so the 0 that getSkinIndex gives for it raises here.
    if (!m_Skins || skinIndex < 0 || static_cast<uint32_t>(skinIndex) >= m_Skins->length())
        throw rt::RangeError("MonsterTag.getSkin: no skin at index " + std::to_string(skinIndex));
    return managers::MonsterManager::getSkinById(m_Skins->items()[static_cast<size_t>(skinIndex)]);
}

// Goes from the position in m_Skins to the skin id, the catalogue record, its stage at `evo` and
// then one of that stage's two lists. An unknown skin or null stage raises a TypeError, an index
// out of range a RangeError.
std::shared_ptr<rt::VectorObject> MonsterTag::skinEvoFiles(int32_t evo, int32_t skinIndex, bool isHud) const {
    const auto skin = getSkin(skinIndex);
    if (!skin || !skin->m_Evos)
        throw rt::TypeError("MonsterTag: monster " + std::to_string(id) + " has no skin stages");
    const auto stage = monsterTagItemAt<vo::MonsterSkinEvoVO>(*skin->m_Evos, evo, "skin stage");
    if (!stage)
        throw rt::TypeError("MonsterTag: monster " + std::to_string(id) + " has a null skin stage");
    // The list itself may be null. getHudFilenameIndexForEvo tests for that; the other callers
    // hand it on to getFilenameFromList.
    return isHud ? stage->m_HudFilenames : stage->m_Filenames;
}

std::string MonsterTag::getFilename(std::string_view anim, int32_t rotation) const {
    return getFilenameForEvo(anim, rotation, 0, 0);
}

std::string MonsterTag::getFilenameForEvo(std::string_view anim, int32_t rotation, int32_t evo,
                                          int32_t skinIndex) const {
    return getFilenameFromList(anim, rotation, skinEvoFiles(evo, skinIndex, false));
}

std::string MonsterTag::getHudFilename(std::string_view anim, int32_t rotation) const {
    return getHudFilenameForEvo(anim, rotation, 0, 0);
}

std::string MonsterTag::hudFilenameReader() const {
    // Only rt::Error and what derives from it becomes an empty text; other exceptions still pass
    // through.
    try {
        return getHudFilename();
    } catch (const rt::Error&) {
        return {};
    }
}

std::string MonsterTag::getHudFilenameForEvo(std::string_view anim, int32_t rotation, int32_t evo,
                                             int32_t skinIndex) const {
    return getFilenameFromList(anim, rotation, skinEvoFiles(evo, skinIndex, true));
}

std::string MonsterTag::getHudFilenameIndexForEvo(int32_t index, int32_t evo, int32_t skinIndex) const {
    const auto files = skinEvoFiles(evo, skinIndex, true);
    if (!files)
        throw rt::TypeError("MonsterTag: monster " + std::to_string(id) + " has no interface files");
    // A short list is ordinary data and gives "", unlike the missing list above. With one file,
    // the portrait (0) is found and the full body (1) is "".
    if (index < 0 || static_cast<uint32_t>(index) >= files->length())
        return {};
    const auto file = files->items()[static_cast<size_t>(index)].as<vo::FilenameTagVO>();
    return file ? file->getFilename() : std::string();
}

// ---- rarity and element ------------------------------------------------------

std::shared_ptr<managers::vo::MonsterRarityTagVO> MonsterTag::rarity() const {
    return managers::MonsterRarityManager::getRarity(rt::Value(rarityId));
}

std::shared_ptr<managers::vo::ElementVO> MonsterTag::element() const {
    return managers::ElementManager::getElement(rt::Value(elementId));
}

double MonsterTag::getBreedingScarcity() const {
    // Zero stands for no override, so an event cannot set the scarcity to 0, while a value of -1
    // does replace the stored one.
    const int32_t modified = rt::num::toInt32(MonsterEventLookups::current().isModifiedBeast(*this));
    return modified != 0 ? modified : m_BreedingScarcity;
}

bool MonsterTag::canBreed() const {
    const auto own = rarity();
    return own && own->canBreed();
}

int32_t MonsterTag::calcSellValue() const {
    const auto own = rarity();
    return own ? own->m_SellPrice : 0;
}

// ---- stats ------------------------------------------------------------------

double MonsterTag::getStatFromLevel(int32_t statIndex, int32_t level) const {
    if (!statCoeffs)
        throw rt::TypeError("MonsterTag.getStatFromLevel: no stat coefficients");
    // A short list is not an error: the missing stat counts as 0. The test covers health too,
    // although its coefficient goes unused, so a list of three entries gives health 0 whatever the
    // rarity.
    if (statIndex < 0 || static_cast<uint32_t>(statIndex) >= statCoeffs->length())
        return 0;
    const double coefficient = statCoeffs->items()[static_cast<size_t>(statIndex)];
    if (statIndex == managers::CombatManager::STAT_SPEED)
        return coefficient;
    // Neither level nor coefficient plays a part, so beasts of one rarity share the same health at
    // all levels. An unknown rarityId raises an rt::Error from getRarityOrder.
    if (statIndex == managers::CombatManager::STAT_HEALTH)
        return managers::CombatManager::calculateHealth(
            managers::MonsterRarityManager::getRarityOrder(rt::Value(rarityId)));
    return managers::CombatManager::calculateStatAtLevel(coefficient, level);
}

double MonsterTag::getAvgBaseStat() const {
    // Base stats 10, 11, 12 and 13 add up to 46, and 46 * 0.25 = 11.5 rounds to 12.
    return MathUtils::round((getStat(0) + getStat(1) + getStat(2) + getStat(3)) * 0.25, 0);
}

// ---- production and slots ---------------------------------------------------

namespace {

// The local pointer ends with this function, so the reference is good only while the catalogue
// holds the record. Callers use it at once and do not store it.
const managers::vo::MonsterRarityTagVO& monsterTagRarity(const MonsterTag& tag) {
    const auto rarity = tag.rarity();
    if (!rarity)
        throw rt::TypeError("MonsterTag: monster " + std::to_string(tag.id) + " has an unknown rarity " +
                            std::to_string(tag.rarityId));
    return *rarity;
}

// The levelling budget of a rarity: its costs of levels 1 to 24.
double monsterTagLevellingBudget(const managers::vo::MonsterRarityTagVO& rarity) {
    double budget = 0;
    // The 24 steps lead from level 1 to level 25, the same span that monsterTotalLevelCost covers
    // by default.
    for (int32_t level = 1; level <= 24; ++level)
        budget += rarity.calcLevelingCost(level);
    return budget;
}

int32_t monsterTagRoundCost(double value) {
    auto options = rt::Object::create();
    // Asks the rounding not to end at 0 for a small amount. A cost that is meant to be 0 must
    // therefore be returned before this point, as monsterEvoCost does.
    options->set("allowZero", rt::Value(false));
    return MathUtils::roundToMultiple(value, 20, rt::Value(options));
}

} // namespace

// These two are also read as properties of the record (dumps, copies), so an
// unknown rarity leaves the stored value rather than raising.
int32_t MonsterTag::lunarProductionPerHourBase() const {
    // A stored 0 is an own value and wins over the rarity; only a negative one, such as the
    // initial -1, leads to the lookup. If the rarity is unknown as well, the negative number
    // itself is returned.
    const auto own = m_LunarProductionPerHour >= 0 ? nullptr : rarity();
    return own ? own->m_LunarProductionPerHourBase : m_LunarProductionPerHour;
}

int32_t MonsterTag::spaceShipSlots() const {
    // The field starts at 0, which counts as an own value, so the rarity's slots apply only once a
    // negative number has been stored.
    const auto own = m_SpaceShipSlots >= 0 ? nullptr : rarity();
    return own ? own->m_SpaceShipSlots : m_SpaceShipSlots;
}

int32_t MonsterTag::getLunarIncAtLevel(int32_t level) const {
    const auto& rarity = monsterTagRarity(*this);
    if (rarity.m_LunarProductionPerHourPerLevel) {
        // The first match wins, so the rows need ascending m_Level. With rows (5, 10) and (10, 20)
        // as level and lunar, level 4 gives 10, level 5 gives 20 and level 10 falls through to the
        // flat increment.
        for (const rt::Value& item : rarity.m_LunarProductionPerHourPerLevel->items()) {
            const auto row = item.as<managers::vo::LunarPerLevelVO>();
            if (row && level < row->m_Level)
                return row->m_Lunar;
        }
    }
    return rarity.m_LunarProductionPerHourAddlPerLevel;
}

int32_t MonsterTag::calcLunarProductionPerHourForLevel(int32_t level) const {
    // 32-bit sums, as the stored values are.
    uint32_t total = static_cast<uint32_t>(lunarProductionPerHourBase());
    // Stops before `level`, as each step is the rise from that level to the next. Level 1 gives
    // the bare base; a base of 30 with increments of 10 gives 50 at level 3. Unsigned addition
    // wraps where a signed overflow would be undefined.
    for (int32_t step = 1; step < level; ++step)
        total += static_cast<uint32_t>(getLunarIncAtLevel(step));
    return static_cast<int32_t>(total);
}

// ---- costs ------------------------------------------------------------------

double MonsterTag::monsterTotalEvolutionCostPercent() const {
    double total = 0;
    if (!m_Evos)
        return total;
    for (const rt::Value& item : m_Evos->items()) {
        const auto stage = item.as<vo::MonsterEvoVO>();
        // A single NaN would turn the whole sum, and with it the cost of each level, into NaN.
        if (stage && !std::isnan(stage->m_EvolutionCost))
            total += stage->m_EvolutionCost;
    }
    return total;
}

double MonsterTag::monsterTotalLevelCostPercent() const {
    // The shares are fractions of 1, not of 100: stages of 0.125 and 0.125 leave 0.75 for the
    // levels. Shares adding up to more than 1 make this negative.
    return 1 - monsterTotalEvolutionCostPercent();
}

int32_t MonsterTag::monsterLevelCost(int32_t level) const {
    // The amount is cut to a whole number before it is rounded to a multiple of 20. A levelling
    // cost of 400 with a level share of 0.75 gives 300, which is already such a multiple.
    const int32_t share =
        rt::num::toInt32(monsterTagRarity(*this).calcLevelingCost(level) * monsterTotalLevelCostPercent());
    return monsterTagRoundCost(share);
}

int32_t MonsterTag::monsterEvoCost(int32_t evo) const {
    if (!m_Evos)
        throw rt::TypeError("MonsterTag.monsterEvoCost: no stages");
    const auto stage = monsterTagItemAt<vo::MonsterEvoVO>(*m_Evos, evo, "stage");
    if (!stage)
        throw rt::TypeError("MonsterTag.monsterEvoCost: a null stage");
    // Leaves before the rounding, which is told not to give 0, and before the rarity lookup, so
    // such a stage costs 0 even for an unknown rarity.
    if (std::isnan(stage->m_EvolutionCost))
        return 0;
    // The share applies to the whole budget of 24 levels, not to the levels of this stage: 0.25 of
    // a budget of 24000 is 6000.
    return monsterTagRoundCost(stage->m_EvolutionCost * monsterTagLevellingBudget(monsterTagRarity(*this)));
}

int32_t MonsterTag::monsterTotalLevelCost(int32_t startLevel, int32_t endLevel) const {
    uint32_t total = 0;
    // Each level is rounded before it is added, so the total equals the sum of the single prices
    // and may differ from a rounded sum. A startLevel at or above endLevel gives 0.
    for (int32_t level = startLevel; level < endLevel; ++level)
        total += static_cast<uint32_t>(monsterLevelCost(level));
    return static_cast<int32_t>(total);
}

int32_t MonsterTag::monsterTotalEvoCost(int32_t startLevel) const {
    uint32_t total = 0;
    const int32_t count = m_Evos ? static_cast<int32_t>(m_Evos->length()) : 0;
    // Includes the stage the beast is in at startLevel. With maxima 8, 16 and 24, level 10 starts
    // at index 1 and adds stages 1 and 2; level 25 starts at 3, so the loop does not run and the
    // total is 0.
    for (int32_t evo = getEvoIndexAtLevel(startLevel); evo < count; ++evo)
        total += static_cast<uint32_t>(monsterEvoCost(evo));
    return static_cast<int32_t>(total);
}

} // namespace engine

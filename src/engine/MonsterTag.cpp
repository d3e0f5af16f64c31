/*
 * Answers questions about a monster definition: which stage a level falls in, where a skin stands
 * in the list, and which art files belong to a stage and skin. The file name methods meet in
 * skinEvoFiles, which goes from a skin index to a skin id, to the skin that MonsterManager gives
 * for it, to that skin's stage and on to its ordinary or HUD file list. An index out of range
 * along that path raises a RangeError, while a missing skin or stage raises a TypeError.
 */
#include "engine/MonsterTag.h"

#include "engine/MonsterSkinTag.h"
#include "engine/vo/FilenameTagVO.h"
#include "engine/vo/MonsterEvoVO.h"
#include "engine/vo/MonsterSkinEvoVO.h"
#include "managers/MonsterManager.h"
#include "rt/lang/Error.h"
#include "rt/lang/Object.h"
#include "rt/lang/Vector.h"

#include <algorithm>

namespace engine {

namespace {

// Builds a new record per call for the MobyTag constructor. File names are looked up through the
// skin stages in this class.
rt::Value monsterTagOptions() {
    auto options = rt::Object::create();
    options->set("initTileCoords", rt::Value(false));
    options->set("initFilenames", rt::Value(false));
    return rt::Value(options);
}

template <typename T>
std::shared_ptr<T> monsterTagItemAt(const rt::VectorObject& list, int32_t index, std::string_view what) {
    // Only the range is checked here. A null entry is passed on, and compareByName and
    // skinEvoFiles each test for it themselves.
    if (index < 0 || static_cast<uint32_t>(index) >= list.length())
        throw rt::RangeError("MonsterTag: no " + std::string(what) + " at index " + std::to_string(index));
    return list.items()[static_cast<size_t>(index)].as<T>();
}

} // namespace

RT_DEFINE_CLASS(MonsterTag, "com.vexmoor.engine", MobyTag, [](auto& c) {
    // The registered names are plain strings, so renaming a member in C++ does not change them.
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
    c.accessorOf("m_LunarProductionPerHour", "lunarProductionPerHourBase",
                 &MonsterTag::lunarProductionPerHourBase, &MonsterTag::setLunarProductionPerHourBase);
    c.accessorOf("m_SpaceShipSlots", "spaceShipSlots", &MonsterTag::spaceShipSlots,
                 &MonsterTag::setSpaceShipSlots);
})

MonsterTag::MonsterTag()
    : MobyTag(monsterTagOptions()), m_Skills(rt::Vector<int32_t>::create()),
      m_Skins(rt::Vector<int32_t>::create()), m_Evos(rt::VectorObject::create(vo::MonsterEvoVO::kAlias)) {}

bool MonsterTag::isStarterPet() const {
    return std::find(STARTER_PET_IDS.begin(), STARTER_PET_IDS.end(), id) != STARTER_PET_IDS.end();
}

int32_t MonsterTag::compareByName(const MonsterTag& tag0, const MonsterTag& tag1) {
    // The first stage's name stands for the whole monster. A definition without one throws, since
    // it would have no place in the order: a TypeError for a null list or entry, a RangeError for
    // an empty list.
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

int32_t MonsterTag::getEvoIndexAtLevel(int32_t level) const {
    if (!m_Evos)
        throw rt::TypeError("MonsterTag.getEvoIndexAtLevel: no stages");
    const auto& stages = m_Evos->items();
    // The first stage whose maximum reaches the level wins, so the stages must stand in rising
    // order of m_MaxLevel. With maxima 10, 25 and 40, level 10 gives 0, level 11 gives 1 and level
    // 41 gives 3.
    for (size_t index = 0; index < stages.size(); ++index) {
        const auto stage = stages[index].as<vo::MonsterEvoVO>();
        // A null entry is passed over but still counts as a position.
        if (stage && stage->m_MaxLevel >= level)
            return static_cast<int32_t>(index);
    }
    // One past the last index tells the caller that the level is above every stage's maximum.
    return static_cast<int32_t>(stages.size());
}

std::shared_ptr<vo::MonsterEvoVO> MonsterTag::getEvoAtLevel(int32_t level) const {
    // For a level above all maxima the index lies past the end, so this raises a RangeError and
    // does not fall back to the last stage.
    return monsterTagItemAt<vo::MonsterEvoVO>(*m_Evos, getEvoIndexAtLevel(level), "stage");
}

int32_t MonsterTag::getSkinIndex(int32_t skinId) const {
    if (!m_Skins)
        return 0;
    const auto& ids = m_Skins->items();
    const auto found = std::find(ids.begin(), ids.end(), skinId);
    // 0 means both the first skin and a skin that is not listed, so callers can't tell the two
    // apart. For an empty list it is not a valid index for getSkin.
    return found == ids.end() ? 0 : static_cast<int32_t>(found - ids.begin());
}

std::shared_ptr<MonsterSkinTag> MonsterTag::getSkin(int32_t skinIndex) const {
    if (!m_Skins || skinIndex < 0 || static_cast<uint32_t>(skinIndex) >= m_Skins->length())
        throw rt::RangeError("MonsterTag.getSkin: no skin at index " + std::to_string(skinIndex));
    // The list holds skin ids, not skins, so position and id must not be mixed up. The manager's
    // answer is returned untested.
    return managers::MonsterManager::getSkinById(m_Skins->items()[static_cast<size_t>(skinIndex)]);
}

std::shared_ptr<rt::VectorObject> MonsterTag::skinEvoFiles(int32_t evo, int32_t skinIndex, bool isHud) const {
    const auto skin = getSkin(skinIndex);
    // getSkin hands on whatever the manager returns, so a null skin is caught here before its
    // stages are read.
    if (!skin || !skin->m_Evos)
        throw rt::TypeError("MonsterTag: monster " + std::to_string(id) + " has no skin stages");
    const auto stage = monsterTagItemAt<vo::MonsterSkinEvoVO>(*skin->m_Evos, evo, "skin stage");
    if (!stage)
        throw rt::TypeError("MonsterTag: monster " + std::to_string(id) + " has a null skin stage");
    // The chosen list may itself be null: getHudFilenameIndexForEvo tests for that, while the
    // other callers pass it straight to getFilenameFromList.
    return isHud ? stage->m_HudFilenames : stage->m_Filenames;
}

std::string MonsterTag::getFilename(std::string_view anim, int32_t rotation) const {
    // Without a stage or skin given, the first of each is used.
    return getFilenameForEvo(anim, rotation, 0, 0);
}

std::string MonsterTag::getFilenameForEvo(std::string_view anim, int32_t rotation, int32_t evo,
                                          int32_t skinIndex) const {
    return getFilenameFromList(anim, rotation, skinEvoFiles(evo, skinIndex, false));
}

std::string MonsterTag::getHudFilename(std::string_view anim, int32_t rotation) const {
    return getHudFilenameForEvo(anim, rotation, 0, 0);
}

std::string MonsterTag::getHudFilenameForEvo(std::string_view anim, int32_t rotation, int32_t evo,
                                             int32_t skinIndex) const {
    return getFilenameFromList(anim, rotation, skinEvoFiles(evo, skinIndex, true));
}

std::string MonsterTag::getHudFilenameIndexForEvo(int32_t index, int32_t evo, int32_t skinIndex) const {
    const auto files = skinEvoFiles(evo, skinIndex, true);
    if (!files)
        throw rt::TypeError("MonsterTag: monster " + std::to_string(id) + " has no interface files");
    // A file index out of range is an ordinary case and gives an empty string, unlike a bad stage
    // or skin index, which has already thrown in skinEvoFiles.
    if (index < 0 || static_cast<uint32_t>(index) >= files->length())
        return {};
    const auto file = files->items()[static_cast<size_t>(index)].as<vo::FilenameTagVO>();
    return file ? file->getFilename() : std::string();
}

int32_t MonsterTag::lunarProductionPerHourBase() const {
    // The stored number as it stands, with nothing added for level or stage.
    return m_LunarProductionPerHour;
}

int32_t MonsterTag::spaceShipSlots() const {
    return m_SpaceShipSlots;
}

} // namespace engine

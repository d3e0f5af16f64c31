// The creature, skill, status, effect, skill point, talisman, rarity,
// element and title records: their defaults, their restoration from AMF 3
// by alias, and the small operations of the creature definitions.

#include "engine/creatures/MonsterTag.h"
#include "engine/creatures/vo/ElementVO.h"
#include "engine/creatures/vo/MonsterEvoVO.h"
#include "engine/creatures/vo/MonsterRarityTagVO.h"
#include "engine/creatures/vo/MonsterSkillEffectVO.h"
#include "engine/creatures/vo/MonsterSkillVO.h"
#include "engine/creatures/vo/MonsterStatusActionVO.h"
#include "engine/defs/vo/FilenameTagVO.h"
#include "engine/objects/EffectTag.h"
#include "engine/objects/MobyTag.h"
#include "managers/session/RegisterClassAliases.h"
#include "managers/ui/vo/PlayerTitle.h"
#include "rt/amf/ByteArray.h"
#include "rt/lang/Array.h"
#include "rt/lang/ClassRegistry.h"
#include "rt/lang/Error.h"
#include "rt/lang/Vector.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>

namespace {

// The catalogues whose rows these records fill.
const std::set<std::string_view> kCreatureRecordCatalogues = {
    "EffectTag",         "MonsterManager",  "MonsterRarityManager", "ElementManager",
    "SkillPointManager", "TalismanManager", "PlayerTitleManager"};

// Sends a value through AMF 3 and back. Writing leaves the position at the end of the buffer, so
// it must return to 0 before reading.
rt::Value roundTripCreatureRecord(const rt::Value& value) {
    rt::ByteArray bytes;
    bytes.writeObject(value);
    bytes.setPosition(0);
    return bytes.readObject();
}

// Strict equality would fail for two cases that are correct here. NaN is unequal to itself
// although it is a common default, and a restored object is a new instance, so objects are
// compared by class. The contents of nested objects are therefore not checked by this.
bool sameCreatureFieldValue(const rt::Value& a, const rt::Value& b) {
    if (a.isNumber() && b.isNumber() && std::isnan(a.toNumber()) && std::isnan(b.toNumber()))
        return true;
    if (a.isObject() && b.isObject())
        return a.asObject()->classInfo() == b.asObject()->classInfo();
    return a.strictEquals(b);
}

// One file entry of a definition, found later by its animation name and rotation together. The
// defaults are no name and rotation 0.
std::shared_ptr<engine::vo::FilenameTagVO> creatureFile(std::string path, std::string anim = {},
                                                        int32_t rotation = 0) {
    auto file = std::make_shared<engine::vo::FilenameTagVO>();
    file->_filename = std::move(path);
    file->animName = std::move(anim);
    file->rot = rotation;
    return file;
}

} // namespace

class CreatureRecordsTest : public ::testing::Test {
protected:
    // Reading an object back as its own class goes through its alias, so the aliases must be
    // registered before any round trip.
    void SetUp() override { managers::RegisterClassAliases::registerClassAliases(); }
};

TEST_F(CreatureRecordsTest, EveryRecordRestoresAsItsClassWithItsDefaults) {
    int checked = 0;
    for (const auto& row : managers::RegisterClassAliases::rows()) {
        // Rows of other catalogues are passed over, and so are rows that carry no class, since
        // there is nothing to create for them.
        if (!kCreatureRecordCatalogues.contains(row.catalogue) || !row.classInfo)
            continue;
        const rt::ClassInfo& info = row.classInfo();
        EXPECT_EQ(rt::getClassByAlias(row.alias), &info) << row.alias;
        // A record made by its class description holds just its declared defaults, so the loop
        // below compares defaults before and after the round trip. The assertions stop the test
        // before a null or foreign object is read field by field.
        const rt::ObjectPtr made = info.createInstance();
        ASSERT_TRUE(made) << row.alias;
        const rt::Value restored = roundTripCreatureRecord(rt::Value(made));
        ASSERT_TRUE(restored.isObject()) << row.alias;
        ASSERT_EQ(restored.asObject()->classInfo(), &info) << row.alias;
        for (const rt::FieldInfo* field : info.fields()) {
            EXPECT_TRUE(sameCreatureFieldValue(field->get(*made), field->get(*restored.asObject())))
                << row.alias << "." << field->name;
        }
        ++checked;
    }
    // Guards the loop itself: if the catalogue names stopped matching, no row would be checked and
    // the test would pass without this count. It must change when a record class is added to or
    // removed from these catalogues.
    EXPECT_EQ(checked, 32);
}

TEST_F(CreatureRecordsTest, DeclaredDefaults) {
    const engine::MonsterTag monster;
    EXPECT_EQ(monster.collRadius, 0.35);
    EXPECT_EQ(monster.m_LunarProductionPerHour, -1);
    // NaN and -1 mark values that were not given, so they differ from a real 0. NaN needs isnan
    // because it equals nothing.
    EXPECT_TRUE(std::isnan(monster.m_BreedingScarcity));
    EXPECT_TRUE(monster.tileCoords.isNull());
    // A monster starts with no file list, while the plain definition below starts with one. Code
    // that handles both must expect a null list.
    EXPECT_EQ(monster.filenames, nullptr);
    ASSERT_TRUE(monster.statCoeffs && monster.m_Skills && monster.m_Skins && monster.m_Evos);
    // The lists exist but are empty, so the sum of their lengths is 0 only if each one is.
    EXPECT_EQ(monster.statCoeffs->length() + monster.m_Skills->length() + monster.m_Evos->length(), 0u);
    EXPECT_EQ(monster.xTiles, 1);

    const engine::MobyTag moby;
    EXPECT_TRUE(moby.tileCoords.is<rt::Array>());
    EXPECT_TRUE(moby.filenames);
    EXPECT_TRUE(std::isnan(moby.scale));

    EXPECT_EQ(engine::vo::MonsterSkillEffectVO().m_Tint, 16777215);
    EXPECT_TRUE(std::isnan(engine::vo::MonsterStatusActionVO().m_Value));
    const engine::EffectTag effect;
    EXPECT_EQ(effect.scale, 1.0);
    EXPECT_TRUE(std::isnan(effect.contactDelay));
    const managers::vo::ElementVO element;
    EXPECT_TRUE(element.m_Strong && element.m_Strong->length() == 0 && element.m_Weak);
    const managers::vo::MonsterRarityTagVO rarity;
    EXPECT_TRUE(rarity.m_BreedingCapsByPlayerLevel && rarity.m_OffspringRarityWeightsAtMinLevel);
    EXPECT_EQ(rarity.m_LunarProductionPerHourPerLevel, nullptr);
    EXPECT_TRUE(std::isnan(managers::vo::PlayerTitle().m_InfoAlphaMult));
}

TEST_F(CreatureRecordsTest, RestoredMonsterKeepsNestedStagesAndAppliesTheOlderProductionName) {
    // The nested stage carries its own list of skill ids, so the round trip covers an object
    // within a list within an object.
    auto stage = std::make_shared<engine::vo::MonsterEvoVO>();
    stage->m_NameTag = "stage_one";
    stage->m_MaxLevel = 100;
    stage->m_OptionASkillIds = rt::VectorInt::create({4, 5});
    auto monster = std::make_shared<engine::MonsterTag>();
    monster->id = 21;
    monster->m_Evos->push(rt::Value(stage));
    monster->m_LunarProductionPerHour = 7;
    const auto restored = roundTripCreatureRecord(rt::Value(monster)).as<engine::MonsterTag>();
    // The conversion gives null when the restored object has another class, so this also checks
    // that the alias led back to the right one.
    ASSERT_TRUE(restored);
    EXPECT_EQ(restored->id, 21);
    EXPECT_EQ(restored->m_LunarProductionPerHour, 7);
    // The single stage reaches up to level 100, so level 1 falls into it.
    const auto restoredStage = restored->getEvoAtLevel(1);
    ASSERT_TRUE(restoredStage);
    EXPECT_EQ(restoredStage->m_MaxLevel, 100);
    EXPECT_EQ(restoredStage->m_OptionASkillIds->items(), (std::vector<int32_t>{4, 5}));

    // Older data carries the production only under the accessor's name.
    auto older = rt::Object::create();
    older->set("lunarProductionPerHourBase", rt::Value(12));
    older->set("spaceShipSlots", rt::Value(3));
    const rt::ClassInfo& info = engine::MonsterTag::staticClassInfo();
    auto fromOlder = std::static_pointer_cast<engine::MonsterTag>(info.createInstance());
    // Sets the fields through the class description, by the name found in the data. Both names
    // must resolve to fields that write into the members checked below; 12 arrives in the
    // production member although its own name was not in the data.
    for (const char* name : {"lunarProductionPerHourBase", "spaceShipSlots"})
        info.findField(name)->set(*fromOlder, older->get(name));
    EXPECT_EQ(fromOlder->m_LunarProductionPerHour, 12);
    EXPECT_EQ(fromOlder->m_SpaceShipSlots, 3);
}

TEST_F(CreatureRecordsTest, StatsReadZeroPastTheEndAndGrowWithZeros) {
    engine::MonsterTag monster;
    for (int32_t stat = 0; stat < 4; ++stat)
        monster.setStat(stat, stat + 1);
    // Reading past the end must not lengthen the list. The seven entries expected below show this,
    // because a read that grew it to index 7 would leave eight.
    EXPECT_EQ(monster.getStat(7), 0);
    // Writing index 6 to a list of four fills indexes 4 and 5 with zeros, so coefficients set
    // earlier keep their places.
    monster.setStat(6, 2.5);
    EXPECT_EQ(monster.statCoeffs->items(), (std::vector<double>{1, 2, 3, 4, 0, 0, 2.5}));
}

TEST_F(CreatureRecordsTest, FilesByAnimationAndRotation) {
    engine::MobyTag moby;
    moby.filenames->push(rt::Value(creatureFile("a.anim", "walk", 1)));
    moby.filenames->push(rt::Value(creatureFile("b.anim", "idle", 0)));
    moby.filenames->push(rt::Value(creatureFile("c.anim", "idle", 1)));
    // Without arguments the first file is returned, whatever its animation. With arguments both
    // must match: walk exists only with rotation 1, so asking for rotation 0 gives an empty text.
    EXPECT_EQ(moby.getFilename(), "a.anim");
    EXPECT_EQ(moby.getFilename("idle", 1), "c.anim");
    EXPECT_EQ(moby.getFilename("walk", 0), "");
    EXPECT_EQ(moby.animsComplete(), 75);
    // A monster's file list is null by default, and this must count as 0 and not fail.
    EXPECT_EQ(engine::MonsterTag().animsComplete(), 0);
}

TEST_F(CreatureRecordsTest, StagesBySkinsAndLevels) {
    engine::MonsterTag monster;
    // The stages must be in rising order of their highest level, which belongs to the stage
    // itself: level 10 is still stage 0 and level 11 is stage 1.
    for (const int32_t maxLevel : {10, 30, 100}) {
        auto stage = std::make_shared<engine::vo::MonsterEvoVO>();
        stage->m_MaxLevel = maxLevel;
        monster.m_Evos->push(rt::Value(stage));
    }
    monster.m_Skins->push(1021);
    monster.m_Skins->push(1022);
    const std::pair<int32_t, int32_t> levels[] = {{1, 0}, {10, 0}, {11, 1}, {100, 2}, {101, 3}};
    // Level 101 is above the last stage and gives 3, the number of stages. That index is not
    // valid, which is why getEvoAtLevel throws for the same level.
    for (const auto& [level, index] : levels)
        EXPECT_EQ(monster.getEvoIndexAtLevel(level), index) << level;
    EXPECT_THROW(monster.getEvoAtLevel(101), rt::RangeError);
    EXPECT_EQ(monster.getSkinIndex(1022), 1);
    // An unknown skin gives 0, the same as the first skin, so the result cannot tell whether the
    // skin was found.
    EXPECT_EQ(monster.getSkinIndex(999), 0);
    EXPECT_THROW(monster.getSkin(2), rt::RangeError);
    monster.id = 484;
    EXPECT_TRUE(monster.isStarterPet());

    // Names are set on the first stage of each monster and nowhere else, so the comparison takes
    // its names from there. Both monsters need at least one stage here.
    engine::MonsterTag other;
    other.m_Evos->push(rt::Value(std::make_shared<engine::vo::MonsterEvoVO>()));
    monster.m_Evos->items()[0].as<engine::vo::MonsterEvoVO>()->m_Name = "Beta";
    other.m_Evos->items()[0].as<engine::vo::MonsterEvoVO>()->m_Name = "Alpha";
    EXPECT_EQ(engine::MonsterTag::compareByName(other, monster), -1);
    EXPECT_EQ(engine::MonsterTag::compareByName(monster, other), 1);
    EXPECT_EQ(engine::MonsterTag::compareByName(monster, monster), 0);
}

TEST_F(CreatureRecordsTest, SkillDescriptionShowsTheNameInYellow) {
    engine::vo::MonsterSkillVO skill;
    skill.m_Name = "Chill";
    skill.m_Description = "Slows the target.";
    // The colon and the space after the name belong to the coloured part; the description follows
    // directly.
    EXPECT_EQ(skill.describeSkill(), "<font color=\"#ffff00\">Chill: </font>Slows the target.");
    EXPECT_EQ(skill.name(), "Chill");
}

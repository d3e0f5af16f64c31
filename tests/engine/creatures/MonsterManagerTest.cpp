// The monster and effect catalogues over a data table that takes the data
// file's AMF 3 round trip, and the bundled content they start from.

#include "managers/DataTableFixture.h"

#include "engine/app/LocalizationManager.h"
#include "engine/creatures/MonsterManager.h"
#include "engine/creatures/MonsterSkinTag.h"
#include "engine/creatures/MonsterTag.h"
#include "engine/creatures/vo/ElementVO.h"
#include "engine/creatures/vo/MonsterEvoVO.h"
#include "engine/creatures/vo/MonsterModShape.h"
#include "engine/creatures/vo/MonsterRarityTagVO.h"
#include "engine/creatures/vo/MonsterSkillVO.h"
#include "engine/creatures/vo/MonsterSkinEvoVO.h"
#include "engine/creatures/vo/MonsterStatusTypeVO.h"
#include "engine/creatures/vo/MonsterStatusVO.h"
#include "engine/defs/Defs.h"
#include "engine/defs/vo/FilenameTagVO.h"
#include "engine/objects/EffectTag.h"
#include "managers/session/RegisterClassAliases.h"
#include "rt/lang/Array.h"
#include "rt/lang/Dictionary.h"
#include "rt/lang/Error.h"
#include "rt/lang/Vector.h"

#ifdef VEX_HAVE_STANDIN
#include "support/BundledContent.h"
#endif

#include <algorithm>
#include <string>
#include <vector>

namespace {

using engine::EffectTag;
using managers::MonsterManager;

// Sets only m_Id and leaves the other fields at their defaults, so a test fills in just what it
// checks. MonsterTag and EffectTag keep their id in a field called id, which is why they have
// builders of their own below.
template <typename T> std::shared_ptr<T> makeMonsterRecord(int32_t id) {
    auto record = std::make_shared<T>();
    record->m_Id = id;
    return record;
}

// Wraps records in a typed vector, the form in which the lists stand in the data table. The alias
// names the element class, so each call passes the kAlias of the very class its items have.
rt::Value monsterVector(const char* alias, std::vector<rt::Value> items) {
    auto vector = rt::VectorObject::create(alias);
    vector->items() = std::move(items);
    return rt::Value(vector);
}

// The three names play different parts: name is the key for lookups by name, nameTag is the tag
// looked up among the texts, and debugName is what shows when that tag has no text. Stage tags
// become m_Evos in the order given, so position 0 is the first stage. Each monster built here
// shares the description tag beast_desc.
std::shared_ptr<engine::MonsterTag> makeMonster(int32_t id, std::string name, std::string nameTag,
                                                std::string debugName, std::vector<std::string> stageTags) {
    auto monster = std::make_shared<engine::MonsterTag>();
    monster->id = id;
    monster->name = std::move(name);
    monster->nameTag = std::move(nameTag);
    monster->debugName = std::move(debugName);
    monster->descTag = "beast_desc";
    for (std::string& tag : stageTags) {
        auto stage = std::make_shared<engine::vo::MonsterEvoVO>();
        stage->m_NameTag = std::move(tag);
        monster->m_Evos->push(rt::Value(stage));
    }
    return monster;
}

// Effects are looked up by both of these fields. The name is stored exactly as given, capitals
// included, which the lower-case test depends on.
std::shared_ptr<EffectTag> makeEffect(int32_t id, std::string name) {
    auto effect = std::make_shared<EffectTag>();
    effect->id = id;
    effect->name = std::move(name);
    return effect;
}

} // namespace

class MonsterManagerTest : public vex::test::DataTableTest {
protected:
    // The class aliases have to be registered before a test calls loadDataTable, because the table
    // goes through an AMF 3 round trip and typed records need their alias to come back as their
    // own class. The localisation catalogue is reset so that texts of an earlier test cannot
    // translate names here.
    void SetUp() override {
        DataTableTest::SetUp();
        managers::RegisterClassAliases::registerClassAliases();
        managers::LocalizationManager::reset();
    }
    // The catalogues are reached through static calls, so their contents would carry over into the
    // next test if they were not reset. The base class is torn down last, mirroring SetUp.
    void TearDown() override {
        engine::Defs::current().reset();
        managers::LocalizationManager::reset();
        DataTableTest::TearDown();
    }

    // English texts (tag -> text) in the table, read by the localisation catalogue.
    static void addTexts(const rt::ObjectPtr& table,
                         const std::vector<std::pair<std::string, std::string>>& texts) {
        // Each key goes through the localisation catalogue's own getCleanArrayKey, so a test can
        // write plain tags without knowing the form of the stored key. Each text is the sole
        // element of an array. Call this before loadDataTable, since the texts travel inside the
        // table.
        auto messages = rt::Dictionary::create();
        for (const auto& [tag, text] : texts)
            messages->insert(rt::Value(managers::LocalizationManager::getCleanArrayKey(tag)),
                             rt::Value(rt::Array::create({rt::Value(text)})));
        table->set(managers::LocalizationManager::kDataKeyMessages, rt::Value(messages));
        // The dialogs list is present but empty, so both lists of the localisation catalogue exist
        // in the table.
        table->set(managers::LocalizationManager::kDataKeyDialogs, rt::Value(rt::Dictionary::create()));
    }
};

TEST_F(MonsterManagerTest, LooksUpEveryKindByIdAndMonstersByStoredName) {
    auto table = rt::Object::create();
    // Skill 5 and monster 5 exist side by side, so the lookups below also show that ids are
    // separate for each kind of record.
    auto skill = makeMonsterRecord<engine::vo::MonsterSkillVO>(5);
    skill->m_Name = "skill_chill";
    skill->m_Description = "skill_chill_desc";
    auto status = makeMonsterRecord<engine::vo::MonsterStatusVO>(9);
    status->m_Name = "status_chilled";
    // Monster 21 gets a text for its name tag further down, while monster 5 gets none. Its first
    // stage repeats the monster's own name tag and its second uses another tag without a text,
    // which covers both fallbacks for stage names.
    table->set(
        MonsterManager::kDataKey,
        monsterVector(engine::MonsterTag::kAlias,
                      {rt::Value(makeMonster(21, "monster_21", "monster_21_name", "Embercub", {"stage_a"})),
                       rt::Value(makeMonster(5, "monster_5", "monster_5_name", "Nameless",
                                             {"monster_5_name", "stage_untexted"}))}));
    table->set(MonsterManager::kDataKeySkills,
               monsterVector(engine::vo::MonsterSkillVO::kAlias, {rt::Value(skill)}));
    table->set(MonsterManager::kDataKeyStatuses,
               monsterVector(engine::vo::MonsterStatusVO::kAlias, {rt::Value(status)}));
    table->set(MonsterManager::kDataKeyStatusTypes,
               monsterVector(engine::vo::MonsterStatusTypeVO::kAlias,
                             {rt::Value(makeMonsterRecord<engine::vo::MonsterStatusTypeVO>(3))}));
    table->set(MonsterManager::kDataKeySkins,
               monsterVector(engine::MonsterSkinTag::kAlias,
                             {rt::Value(makeMonsterRecord<engine::MonsterSkinTag>(1021))}));
    table->set(MonsterManager::kDataKeyShapes,
               monsterVector(managers::vo::MonsterModShape::kAlias,
                             {rt::Value(makeMonsterRecord<managers::vo::MonsterModShape>(2))}));
    addTexts(table, {{"monster_21_name", "Embercub"},
                     {"stage_a", "Embercub Prime"},
                     {"beast_desc", "A beast."},
                     {"skill_chill", "Chill"},
                     {"skill_chill_desc", "Slows."},
                     {"status_chilled", "Chilled"}});
    // The order matters: the texts are part of the table, and the expected monster, skill and
    // status names are translated ones, so the localisation catalogue has to be running before the
    // monster catalogue starts.
    loadDataTable(table);
    managers::LocalizationManager::init();
    MonsterManager::init();

    ASSERT_TRUE(MonsterManager::inited());
    EXPECT_TRUE(MonsterManager::tagsLoaded());
    EXPECT_EQ(MonsterManager::getTagById(21)->name, "Embercub");
    // An id given as the string "21" finds the same record as the number 21. The comparison is
    // between pointers, so a copy would not pass.
    EXPECT_EQ(MonsterManager::getTag(rt::Value("21")), MonsterManager::getTagByID(21));
    // Names stay keyed as stored; a monster without a text shows its developer's name.
    EXPECT_EQ(MonsterManager::getTagByName("monster_5"), MonsterManager::getTagByID(5));
    EXPECT_EQ(MonsterManager::getTagByID(5)->name, "Nameless");
    EXPECT_EQ(MonsterManager::getTagByName("Embercub"), nullptr);
    // A stage named by the monster's own untexted tag shows the developer's name; others their tag.
    const auto& stages = MonsterManager::getTagByID(5)->m_Evos->items();
    EXPECT_EQ(stages[0].as<engine::vo::MonsterEvoVO>()->m_Name, "Nameless");
    EXPECT_EQ(stages[1].as<engine::vo::MonsterEvoVO>()->m_Name, "stage_untexted");
    // Monster 21 has a single stage, so level 0 yields that one, and its tag stage_a has been
    // replaced by its text.
    EXPECT_EQ(MonsterManager::getTagByID(21)->getEvoAtLevel(0)->m_Name, "Embercub Prime");
    EXPECT_EQ(MonsterManager::getSkill(5)->name(), "Chill");
    EXPECT_EQ(MonsterManager::getSkill(5)->description(), "Slows.");
    EXPECT_EQ(MonsterManager::getStatus(9)->m_Name, "Chilled");
    EXPECT_TRUE(MonsterManager::getStatusType(3));
    EXPECT_TRUE(MonsterManager::getSkinById(1021));
    EXPECT_TRUE(MonsterManager::getShape(2));
    // An unknown id gives null instead of throwing, so callers have to check the result before
    // using it.
    EXPECT_EQ(MonsterManager::getSkill(6), nullptr);
    EXPECT_EQ(MonsterManager::getTagByID(999), nullptr);
}

// inited tells that init has run, tagsLoaded that there was a list to read. With an empty table
// the first is true and the second false, and lookups still work: they answer null, or -1 where an
// id is asked for.
TEST_F(MonsterManagerTest, MissingListsLeaveAnEmptyInitedCatalogue) {
    loadDataTable(rt::Object::create());
    MonsterManager::init();
    EffectTag::init();
    EXPECT_TRUE(MonsterManager::inited());
    EXPECT_FALSE(MonsterManager::tagsLoaded());
    EXPECT_EQ(MonsterManager::getSkinById(1), nullptr);
    EXPECT_TRUE(EffectTag::inited());
    EXPECT_FALSE(EffectTag::tagsLoaded());
    EXPECT_EQ(EffectTag::getTagIdByName("capture"), -1);
}

TEST_F(MonsterManagerTest, EffectsByFirstIdAndByLowerCaseName) {
    auto table = rt::Object::create();
    // Two pairs collide on purpose: two effects share id 723, and two names differ only in the
    // case of their first letter.
    table->set(
        EffectTag::kDataKey,
        monsterVector(EffectTag::kAlias,
                      {rt::Value(makeEffect(723, "capture")), rt::Value(makeEffect(723, "second capture")),
                       rt::Value(makeEffect(9, "Loud")), rt::Value(makeEffect(10, "loud"))}));
    loadDataTable(table);
    EffectTag::init();
    EXPECT_EQ(EffectTag::getTagByID(723)->name, "capture");
    EXPECT_EQ(EffectTag::getTagIdByName("CAPTURE"), 723);
    // The name asked for is lowered; stored capitals never match.
    EXPECT_EQ(EffectTag::getTagIdByName("Loud"), 10);
    // The name leads to id 723, and that id belongs to the first record stored under it, so asking
    // for "second capture" returns the effect named "capture".
    EXPECT_EQ(EffectTag::getTagByName("second capture")->name, "capture");
    EXPECT_EQ(EffectTag::getTagByName("none"), nullptr);
}

TEST(EffectTag, OptionsAreTrimmedWholePartsSplitAtColons) {
    struct Case {
        const char* options;
        std::vector<std::pair<std::string, std::string>> expected;
    };
    // The text is cut at commas and each part is trimmed as a whole, so " spin:2 " loses its outer
    // spaces while "a : b" keeps those around the colon. Of "a:b:c" only the first two pieces
    // count, a part without a colon is dropped, and a repeated key keeps its last value.
    const Case cases[] = {
        {"", {}},
        {" spin:2 , glow:on", {{"spin", "2"}, {"glow", "on"}}},
        {"a : b", {{"a ", " b"}}},
        {"a:b:c,nocolon", {{"a", "b"}}},
        {"k:1,k:2", {{"k", "2"}}},
    };
    for (const Case& test : cases) {
        EffectTag effect;
        effect.codeEffectOptions = test.options;
        const auto options = effect.getOptions();
        // The loop below checks only the expected keys, so the count is what reveals an additional
        // one.
        EXPECT_EQ(options->dynamicMembers().size(), test.expected.size()) << test.options;
        for (const auto& [key, value] : test.expected)
            EXPECT_EQ(options->get(key).toString(), value) << test.options << " " << key;
    }
}

TEST(EffectTag, AnimsCompleteCountsProjectileOrBothEnds) {
    // Only the number of file entries matters to animsComplete, so the records themselves stay
    // blank.
    const auto files = [](int count) {
        auto list = rt::VectorObject::create(engine::vo::FilenameTagVO::kAlias);
        for (int index = 0; index < count; ++index)
            list->push(rt::Value(std::make_shared<engine::vo::FilenameTagVO>()));
        return list;
    };
    // The columns are the attack, target and projectile file counts, then the expected percentage.
    // One end alone gives 50 and both give 100, while a projectile file gives 100 even with
    // neither end present.
    const int cases[][4] = {{0, 0, 0, 0}, {1, 0, 0, 50}, {1, 1, 0, 100}, {0, 0, 1, 100}};
    for (const auto& test : cases) {
        EffectTag effect;
        effect.attackFilenames = files(test[0]);
        effect.targetFilenames = files(test[1]);
        effect.projectileFilenames = files(test[2]);
        EXPECT_EQ(effect.animsComplete(), test[3]);
    }
    // An effect whose three lists were never assigned throws, whereas one with three empty lists
    // gives 0.
    EXPECT_THROW(EffectTag().animsComplete(), rt::TypeError);
}

#ifdef VEX_HAVE_STANDIN
// The bundled content: the creature catalogues start from it, and it holds
// what start-up and the first battles need.
TEST_F(MonsterManagerTest, BundledContentHoldsTheStartingCreatures) {
    vex::test::loadContentTable();
    managers::LocalizationManager::init();
    MonsterManager::init();
    EffectTag::init();

    // Six elements, each strong against the next and weak against the one before, plus 93 and 408.
    const auto elements = engine::DefsList<managers::vo::ElementVO>::of(
        managers::GlobalDataManager::getData("ElementManager.s_Elements"), "ElementManager.s_Elements",
        "test");
    std::vector<std::shared_ptr<managers::vo::ElementVO>> cycle;
    std::vector<int32_t> ids;
    // The cycle keeps the order of the stored list, so the neighbour checks below depend on that
    // order as well as on the ids.
    for (const auto& element : elements) {
        ids.push_back(element->m_Id);
        if (element->m_Id != 93 && element->m_Id != 408)
            cycle.push_back(element);
    }
    EXPECT_NE(std::find(ids.begin(), ids.end(), 93), ids.end());
    EXPECT_NE(std::find(ids.begin(), ids.end(), 408), ids.end());
    // This has to stop the test on a mismatch, because the loop below indexes six entries
    // unconditionally.
    ASSERT_EQ(cycle.size(), 6u);
    // Adding 5 modulo 6 steps back by one without going negative: for index 0 the weak side is
    // entry 5 and the strong side is entry 1.
    for (size_t index = 0; index < 6; ++index) {
        EXPECT_EQ(cycle[index]->m_Strong->items(), std::vector<int32_t>{cycle[(index + 1) % 6]->m_Id});
        EXPECT_EQ(cycle[index]->m_Weak->items(), std::vector<int32_t>{cycle[(index + 5) % 6]->m_Id});
    }

    const auto rarities = engine::DefsList<managers::vo::MonsterRarityTagVO>::of(
        managers::GlobalDataManager::getData("MonsterRarityManager.s_RarityTags"), "rarities", "test");
    std::vector<std::string> rarityNames;
    for (const auto& rarity : rarities)
        rarityNames.push_back(rarity->m_Name);
    // The comparison covers order as well as content: the stored list has to run from common to
    // legendary.
    EXPECT_EQ(rarityNames,
              (std::vector<std::string>{"common", "uncommon", "rare", "elite", "epic", "legendary"}));

    ASSERT_TRUE(MonsterManager::tagsLoaded());
    for (const int32_t id : engine::MonsterTag::STARTER_PET_IDS) {
        const auto monster = MonsterManager::getTagByID(id);
        // A missing starter ends the test here, since the checks below dereference the record.
        ASSERT_TRUE(monster) << id;
        EXPECT_GT(monster->getStat(2), 0) << id;
        // A name that still equals its tag would mean that no text was found for it.
        EXPECT_NE(monster->name, monster->nameTag) << id;
        // The stage reached at level 100 must itself extend to 100, so a starter has a stage up to
        // that level.
        EXPECT_EQ(monster->getEvoAtLevel(100)->m_MaxLevel, 100) << id;
        EXPECT_NE(monster->getFilenameForEvo("idle", 0), "") << id;
        EXPECT_NE(monster->getFilenameForEvo("walk", 1), "") << id;
        EXPECT_NE(monster->getHudFilenamePortrait(), "") << id;
        EXPECT_NE(monster->getHudFilenameFullBody(), "") << id;
        // Each skill id a starter lists has to resolve in the skill catalogue loaded from the same
        // content.
        for (const int32_t skillId : monster->m_Skills->items())
            EXPECT_TRUE(MonsterManager::getSkill(skillId)) << id << " " << skillId;
    }
    for (const int32_t id : {EffectTag::EFFECT_TAG_ID_CAPTURE, EffectTag::EFFECT_TAG_ID_SUPER_CAPTURE})
        EXPECT_TRUE(EffectTag::getTagByID(id)) << id;
    // Checks the log for the whole run, so a record reported as unusable fails the test even if no
    // lookup above touches it.
    EXPECT_EQ(countLog("unusable"), 0);
}
#endif

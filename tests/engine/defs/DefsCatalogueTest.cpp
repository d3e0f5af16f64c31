/*
 * Runs definition catalogues through their life cycle on made-up records. A test writes a list
 * into a data table, sends it through the binary format into the global data, and then calls init,
 * which fetches the list by the catalogue's key and enters the records under their ids and names.
 * Catalogue state, global data and the A/B choice are shared by the process, so they are reset
 * between tests, and data has to be loaded before init. The remaining tests cover record
 * comparison, ids taken from data, and the table of class aliases.
 */
#include "engine/defs/DefsCatalogue.h"

#include "engine/app/Globals.h"
#include "engine/defs/DefsTag.h"
#include "engine/objects/GameObjTag.h"
#include "managers/session/ABTestManager.h"
#include "managers/session/EngineBindings.h"
#include "managers/session/GlobalDataManager.h"
#include "managers/session/RegisterClassAliases.h"
#include "rt/amf/ByteArray.h"
#include "rt/app/Log.h"
#include "rt/lang/Array.h"
#include "rt/lang/ClassRegistry.h"
#include "rt/lang/Vector.h"

#include <gtest/gtest.h>

#include <limits>
#include <set>
#include <string>
#include <vector>

namespace {

// ---- a catalogue of test records ------------------------------------------------------------

class DefsSampleTag : public engine::DefsTag {
    RT_DECLARE_CLASS(DefsSampleTag)
};
// The class adds no properties of its own in the last argument. It names DefsTag as its base.
RT_DEFINE_CLASS(DefsSampleTag, "com.vexmoor.test.defs", engine::DefsTag, [](auto&) {})

constexpr const char* kDefsSampleAlias = "com.vexmoor.test.defs.DefsSampleTag";

// The base template is given this class as an argument, which lets it use the names, the State
// type and the hooks declared here without virtual calls.
class DefsSampleCatalogue : public engine::DefsCatalogue<DefsSampleCatalogue, DefsSampleTag> {
public:
    static constexpr std::string_view kCatalogueName = "DefsSampleCatalogue";
    static constexpr std::string_view kDataKey = "DefsSampleCatalogue.allTags";

    // Extends the usual state with a counter. Being part of the state, the counter starts at 0
    // again when the definitions are reset.
    struct State : engine::DefsState<DefsSampleTag> {
        int32_t entered = 0;
    };

    // Runs once per record entered. Null entries are passed over, so a list of three records and a
    // null counts 3.
    static void onTagEntered(const RecordPtr&) { ++state().entered; }
    // Stands in for the localisation tables.
    static void localizeTag(DefsSampleTag& tag) { tag.name = "Shown " + tag.name; }
};

// The same records without A/B variants.
class DefsPlainCatalogue : public engine::DefsCatalogue<DefsPlainCatalogue, DefsSampleTag> {
public:
    static constexpr std::string_view kCatalogueName = "DefsPlainCatalogue";
    // The same key as the sample catalogue's, so one loaded table feeds both and their results can
    // be compared.
    static constexpr std::string_view kDataKey = "DefsSampleCatalogue.allTags";
    static constexpr engine::DefsFinalize kFinalize = engine::DefsFinalize::Plain;
};

// Test and group 0 mark a record that belongs to no A/B test.
std::shared_ptr<DefsSampleTag> makeSample(int32_t id, std::string name, int32_t testId = 0,
                                          int32_t groupId = 0) {
    auto tag = std::make_shared<DefsSampleTag>();
    tag->id = id;
    tag->name = std::move(name);
    tag->m_AbTestId = testId;
    tag->m_AbTestGroupId = groupId;
    return tag;
}

} // namespace

// Binds the managers, registers the sample alias and collects error lines. TearDown undoes the
// state that would leak into the next test.
class DefsCatalogueTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The A/B-test choice is the managers'.
        managers::bindEngineServices();
        // The alias is what lets a record come back from the bytes as a DefsSampleTag.
        rt::registerClassAlias(kDefsSampleAlias, DefsSampleTag::staticClassInfo());
        // Keeps errors alone, so a test can demand an exact number of them whatever else is
        // logged.
        m_PreviousSink =
            rt::Log::setSink([this](rt::LogLevel level, std::string_view, std::string_view message) {
                if (level == rt::LogLevel::Error)
                    m_Errors.emplace_back(message);
            });
    }
    void TearDown() override {
        rt::Log::setSink(m_PreviousSink);
        engine::Defs::current().reset();
        managers::GlobalDataManager::reset();
        managers::ABTestManager::reset();
        game::Globals::m_AbTestId = 0;
        game::Globals::m_AbTestGroupId = 0;
    }

    // Loads a data table holding `value` under the catalogue's key (none when undefined),
    // through the AMF 3 round trip the data file takes.
    static void loadData(const rt::Value& value) {
        // An undefined value leaves the key out of the table altogether, which is how a data file
        // without this catalogue looks.
        auto table = rt::Object::create();
        if (!value.isUndefined())
            table->set(DefsSampleCatalogue::kDataKey, value);
        rt::ByteArray bytes;
        bytes.writeObject(rt::Value(table));
        // Reading starts at the current position, which is at the end after writing.
        bytes.setPosition(0);
        managers::GlobalDataManager::readByteArray(bytes);
    }
    // Builds a vector typed with the sample alias. Its items are put in directly, so it can also
    // carry nulls or records of another class.
    static rt::Value vectorOf(std::vector<rt::Value> items) {
        auto vector = rt::VectorObject::create(kDefsSampleAlias);
        vector->items() = std::move(items);
        return rt::Value(vector);
    }

    std::vector<std::string> m_Errors;
    rt::Log::Sink m_PreviousSink;
};

// ---- records ----------------------------------------------------------------------------------

TEST(DefsTag, CompareByIdOrdersByIdWithoutOverflow) {
    struct Case {
        int32_t a, b, expected;
    };
    constexpr int32_t kMin = std::numeric_limits<int32_t>::min();
    constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
    // The last two cases rule out comparing by subtraction: in 32 bits the smallest value minus
    // the largest wraps to 1, and the largest minus -1 wraps to a negative number. Both have the
    // wrong sign.
    const Case cases[] = {{3, 7, -1}, {7, 3, 1}, {5, 5, 0}, {kMin, kMax, -1}, {kMax, -1, 1}};
    for (const Case& test : cases) {
        engine::DefsTag a, b;
        a.id = test.a;
        b.id = test.b;
        EXPECT_EQ(engine::DefsTag::compareById(a, b), test.expected) << test.a << " " << test.b;
    }
}

// The id falls back to 1 when there is no data, when the data is null and when it has no "id". The
// data spells the key in lower case, while the property "ID" reads and writes the same field.
TEST(GameObjTag, IdComesFromTheDataOrIsOne) {
    auto data = rt::Object::create();
    data->set("id", rt::Value(42));
    EXPECT_EQ(engine::GameObjTag().id, 1);
    EXPECT_EQ(engine::GameObjTag(rt::Value::null()).id, 1);
    EXPECT_EQ(engine::GameObjTag(rt::Value(rt::Object::create())).id, 1);
    engine::GameObjTag fromData{rt::Value(data)};
    EXPECT_EQ(fromData.id, 42);
    EXPECT_EQ(fromData.get("ID"), rt::Value(42));
    fromData.set("ID", rt::Value(9));
    EXPECT_EQ(fromData.id, 9);
}

// ---- the catalogue life cycle -----------------------------------------------------------------

TEST_F(DefsCatalogueTest, AnAbsentKeyGivesAnInitedCatalogueThatFindsNothing) {
    // An undefined value makes loadData leave the key out.
    loadData(rt::Value());
    DefsSampleCatalogue::init();
    // A missing list still counts as inited, so whatever waits for this catalogue can go on. The
    // loss shows as one error line and a null list.
    EXPECT_TRUE(DefsSampleCatalogue::inited());
    EXPECT_TRUE(DefsSampleCatalogue::tags().isNull());
    EXPECT_EQ(DefsSampleCatalogue::getTag(rt::Value(1)), nullptr);
    EXPECT_EQ(DefsSampleCatalogue::getTagByID(0), nullptr);
    EXPECT_EQ(DefsSampleCatalogue::getTagByName(""), nullptr);
    EXPECT_EQ(m_Errors.size(), 1u);
}

// The list has a null, a name that spells a number and an id used twice, to pin down how the
// lookup keys are formed.
TEST_F(DefsCatalogueTest, RecordsAreFoundByIdAndByStoredNameAfterLocalizing) {
    loadData(vectorOf({rt::Value(makeSample(5, "tag_five")), rt::Value::null(),
                       rt::Value(makeSample(7, "12")), rt::Value(makeSample(5, "tag_five_again"))}));
    DefsSampleCatalogue::init();
    ASSERT_TRUE(DefsSampleCatalogue::inited());
    EXPECT_EQ(DefsSampleCatalogue::tags().size(), 4u) << "null entries stay in the list";
    EXPECT_EQ(DefsSampleCatalogue::state().entered, 3);

    const auto five = DefsSampleCatalogue::getTag(rt::Value(5));
    ASSERT_NE(five, nullptr);
    // Numbers and their texts lead to the same key: 5, "5" and 5.0 all find one record.
    EXPECT_EQ(five, DefsSampleCatalogue::getTag(rt::Value("5")));
    EXPECT_EQ(five, DefsSampleCatalogue::getTag(rt::Value(5.0)));
    EXPECT_EQ(five->name, "Shown tag_five_again") << "the later record wins the id";
    // Both records with id 5 remain reachable by name. The later one takes over the id key, but
    // the first keeps its own name.
    EXPECT_EQ(DefsSampleCatalogue::getTagByName("tag_five"), DefsSampleCatalogue::tags()[0]);
    EXPECT_EQ(DefsSampleCatalogue::getTagByName("tag_five_again"), five);
    // Names are filed before localizing changes them, so the shown text is no key.
    EXPECT_EQ(DefsSampleCatalogue::getTagByName("Shown tag_five_again"), nullptr);
    // A name that spells a number shares that number's key.
    EXPECT_EQ(DefsSampleCatalogue::getTag(rt::Value(12)), DefsSampleCatalogue::getTagByID(7));
    // A text is used as it is, not read as a number, so "05" does not match 5.
    EXPECT_EQ(DefsSampleCatalogue::getTag(rt::Value("05")), nullptr);
    EXPECT_TRUE(m_Errors.empty());

    // Resetting the definitions drops the catalogue's state at once, and lookups then give null
    // until init runs again.
    engine::Defs::current().reset();
    EXPECT_FALSE(DefsSampleCatalogue::inited());
    EXPECT_EQ(DefsSampleCatalogue::getTag(rt::Value(5)), nullptr);
}

TEST_F(DefsCatalogueTest, AListOfAnotherKindGivesNoRecordsAndOneErrorLine) {
    // A number, a plain object, an array with one foreign entry and a vector of the base record
    // class. The array shows that a single wrong entry rejects the whole list: its valid record
    // with id 1 cannot be found either.
    const rt::Value unusable[] = {
        rt::Value(5),
        rt::Value(rt::Object::create()),
        rt::Value(rt::Array::of({rt::Value(makeSample(1, "a")), rt::Value(rt::Object::create())})),
        vectorOf({rt::Value(std::make_shared<engine::DefsTag>())}),
    };
    // Errors, state and data start afresh for each value, so the single line counted below belongs
    // to that value.
    for (const rt::Value& value : unusable) {
        m_Errors.clear();
        engine::Defs::current().reset();
        loadData(value);
        DefsSampleCatalogue::init();
        EXPECT_TRUE(DefsSampleCatalogue::inited());
        EXPECT_TRUE(DefsSampleCatalogue::tags().empty());
        EXPECT_EQ(DefsSampleCatalogue::getTag(rt::Value(1)), nullptr);
        ASSERT_EQ(m_Errors.size(), 1u) << rt::getQualifiedClassName(value);
        // The message must name the data key, which tells a maintainer which list is at fault.
        EXPECT_NE(m_Errors[0].find(DefsSampleCatalogue::kDataKey), std::string::npos) << m_Errors[0];
    }
    // An Array of the records is as good as a vector.
    engine::Defs::current().reset();
    loadData(rt::Value(rt::Array::of({rt::Value(makeSample(1, "a"))})));
    DefsSampleCatalogue::init();
    EXPECT_NE(DefsSampleCatalogue::getTagByName("a"), nullptr);
}

TEST_F(DefsCatalogueTest, AnABVariantIsReachableOnlyForItsTestAndGroup) {
    struct Case {
        int32_t testId, groupId;
        bool seesVariant;
    };
    // Both numbers have to match the variant's 3 and 2. The pair 3, 1 has the right test with the
    // wrong group, and 2, 2 the right group with the wrong test.
    const Case cases[] = {{0, 0, false}, {3, 1, false}, {2, 2, false}, {3, 2, true}};
    for (const Case& test : cases) {
        engine::Defs::current().reset();
        managers::ABTestManager::reset();
        // The choice must stand before init, because that is when records are entered or left out.
        game::Globals::m_AbTestId = test.testId;
        game::Globals::m_AbTestGroupId = test.groupId;
        loadData(vectorOf({rt::Value(makeSample(8, "base")), rt::Value(makeSample(9, "variant", 3, 2))}));
        DefsSampleCatalogue::init();
        DefsPlainCatalogue::init();
        EXPECT_NE(DefsSampleCatalogue::getTagByID(8), nullptr);
        // A hidden variant is missing from the id and the name lookup alike.
        EXPECT_EQ(DefsSampleCatalogue::getTagByID(9) != nullptr, test.seesVariant)
            << test.testId << "/" << test.groupId;
        EXPECT_EQ(DefsSampleCatalogue::getTagByName("variant") != nullptr, test.seesVariant);
        EXPECT_NE(DefsPlainCatalogue::getTagByID(9), nullptr)
            << "a catalogue without A/B tests enters every record";
        EXPECT_EQ(DefsSampleCatalogue::tags().size(), 2u) << "a hidden variant stays in the list";
    }
}

// ---- class aliases ----------------------------------------------------------------------------

TEST(RegisterClassAliases, TheTableIsCompleteAndRegisteringTwiceChangesNothing) {
    // There are more rows than aliases: 160 rows share 150 names, so some aliases occur in several
    // rows. A change to the table has to change both counts.
    const auto rows = managers::RegisterClassAliases::rows();
    // The battle record's three rows are the game's own (BattleRecordData::registerClassAliases).
    EXPECT_EQ(rows.size(), 160u);
    std::set<std::string_view> aliases;
    for (const auto& row : rows)
        aliases.insert(row.alias);
    EXPECT_EQ(aliases.size(), 150u);

    auto& registry = rt::ClassRegistry::instance();
    // Starts from an empty registry, so what is found afterwards comes from the table alone.
    registry.clearAliases();
    managers::RegisterClassAliases::registerClassAliases();
    // Remembers the class behind each alias after the first round, for comparison after the
    // second.
    std::vector<const rt::ClassInfo*> first;
    for (const auto& row : rows)
        first.push_back(registry.byAlias(row.alias));
    managers::RegisterClassAliases::registerClassAliases();
    // Rows that share an alias and have a class must agree on that class, or one of them would
    // fail the comparison below.
    for (size_t i = 0; i < rows.size(); ++i) {
        EXPECT_EQ(registry.byAlias(rows[i].alias), first[i]) << rows[i].alias;
        // Each filled row restores its alias as its class, which writes it back under that alias.
        if (rows[i].classInfo) {
            EXPECT_EQ(first[i], &rows[i].classInfo()) << rows[i].alias;
            EXPECT_EQ(registry.aliasOf(rows[i].classInfo()), rows[i].alias);
        }
    }

    // A pending row's objects stay dynamic and keep their alias.
    auto stored = rt::Object::create();
    // This alias has a row but no class, so the reader has nothing to build and returns a plain
    // object carrying the alias and its properties.
    stored->setUnknownAlias("Vector.IntPoint");
    stored->set("id", rt::Value(3));
    rt::ByteArray bytes;
    bytes.writeObject(rt::Value(stored));
    bytes.setPosition(0);
    const rt::Value restored = bytes.readObject();
    ASSERT_TRUE(restored.isObject());
    EXPECT_EQ(restored.asObject()->unknownAlias(), "Vector.IntPoint");
    EXPECT_EQ(restored.get("id"), rt::Value(3));
}

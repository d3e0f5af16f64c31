/*
 * Checks the dummy player definitions along both ways they can arrive: parsed from XML, or
 * restored from the binary data table. Parsing makes the players available at once and also files
 * the list in the global data, where init finds it again after the definitions have been reset.
 * Without a list, init still completes and lookups give null. A table has to be read before the
 * XML is parsed, and the shared state is cleared after each test.
 */
#include "engine/defs/DummyPlayerTag.h"

#include "engine/defs/Defs.h"
#include "managers/session/GlobalDataManager.h"
#include "managers/session/RegisterClassAliases.h"
#include "rt/amf/ByteArray.h"
#include "rt/lang/Error.h"
#include "rt/lang/Vector.h"
#include "rt/lang/XML.h"
#include "support/TestData.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

using engine::DummyPlayerTag;

namespace {

// Reads the whole fixture into one text, as the parser takes a string and not a stream.
std::shared_ptr<rt::XML> dummyPlayerFixture() {
    std::ifstream file(vex::test::testDataFolder() / "game" / "dummy_players.xml");
    std::stringstream text;
    text << file.rdbuf();
    return rt::XML::parse(text.str());
}

} // namespace

class DummyPlayerTagTest : public ::testing::Test {
protected:
    void TearDown() override {
        engine::Defs::current().reset();
        managers::GlobalDataManager::reset();
    }
};

TEST_F(DummyPlayerTagTest, ParsesPlayersWithAnIdAndFilesThemForTheStep) {
    // Gives the global data an empty table first, for parseXML to file its list in.
    rt::ByteArray emptyTable;
    emptyTable.writeObject(rt::Value(rt::Object::create()));
    emptyTable.setPosition(0);
    managers::GlobalDataManager::readByteArray(emptyTable);
    DummyPlayerTag::parseXML(dummyPlayerFixture());
    ASSERT_NE(DummyPlayerTag::tags(), nullptr);
    ASSERT_EQ(DummyPlayerTag::tags()->size(), 2u) << "no id and id 0 give no definition";
    const auto mira = DummyPlayerTag::getTagByID(12);
    ASSERT_NE(mira, nullptr);
    EXPECT_EQ(mira->fullName(), "Mira Vance");
    EXPECT_EQ(mira->level, 14);
    EXPECT_EQ(mira->battleRanking, 1520);
    EXPECT_EQ(mira->toString(), "[12 Mira]");
    EXPECT_EQ(DummyPlayerTag::getTag(rt::Value(12)), mira);
    EXPECT_EQ(DummyPlayerTag::getTag(rt::Value("12")), mira);
    // A text may be an id or a full name. The full name joins its parts with single spaces, and
    // the lookup wants it exactly: the two spaces in "Mira  Vance" find nothing.
    EXPECT_EQ(DummyPlayerTag::getTag(rt::Value("Tobin Jr Hale"))->id, 31);
    EXPECT_EQ(DummyPlayerTag::getTagByName("Mira  Vance"), nullptr);
    EXPECT_EQ(DummyPlayerTag::getTag(rt::Value("")), nullptr);
    EXPECT_EQ(DummyPlayerTag::getAllNames(), (std::vector<std::string>{"Mira Vance", "Tobin Jr Hale"}));

    // The step finds the parsed list in the data table.
    engine::Defs::current().reset();
    // The reset drops the definitions but not the global data, so init can rebuild them without
    // parsing again.
    EXPECT_EQ(DummyPlayerTag::getTagByID(12), nullptr);
    DummyPlayerTag::init();
    EXPECT_TRUE(DummyPlayerTag::inited());
    EXPECT_EQ(DummyPlayerTag::getTagByID(31)->lastName, "Hale");

    // A null document is refused with an exception instead of being taken as an empty list.
    EXPECT_THROW(DummyPlayerTag::parseXML(nullptr), rt::ArgumentError);
}

TEST_F(DummyPlayerTagTest, RestoresFromTheDataFile) {
    // Without the aliases the bytes could not be turned back into DummyPlayerTag objects.
    managers::RegisterClassAliases::registerClassAliases();
    auto stored = std::make_shared<DummyPlayerTag>(8);
    stored->firstName = "Ada";
    stored->lastName = "Quill";
    stored->level = 3;
    auto vector = rt::VectorObject::create(DummyPlayerTag::kAlias);
    vector->push(rt::Value(stored));
    auto table = rt::Object::create();
    table->set(DummyPlayerTag::kDataKey, rt::Value(vector));
    rt::ByteArray bytes;
    bytes.writeObject(rt::Value(table));
    bytes.setPosition(0);
    managers::GlobalDataManager::readByteArray(bytes);
    DummyPlayerTag::init();

    const auto restored = DummyPlayerTag::getTag(rt::Value("Ada Quill"));
    ASSERT_NE(restored, nullptr);
    // A different object with the same values shows that the record was rebuilt from the bytes and
    // is not the one stored above.
    EXPECT_NE(restored, stored);
    EXPECT_EQ(restored->id, 8);
    EXPECT_EQ(restored->level, 3);
    // The player link is empty on a restored record, so code using it has to expect null.
    EXPECT_EQ(restored->player, nullptr);
}

TEST_F(DummyPlayerTagTest, WithoutAListEveryLookupIsNull) {
    DummyPlayerTag::init();
    EXPECT_TRUE(DummyPlayerTag::inited());
    // The list itself is null here, not empty, whereas getAllNames turns that into an empty
    // result.
    EXPECT_EQ(DummyPlayerTag::tags(), nullptr);
    EXPECT_EQ(DummyPlayerTag::getTag(rt::Value(1)), nullptr);
    EXPECT_TRUE(DummyPlayerTag::getAllNames().empty());
}

#include "engine/records/DDLRegistry.h"
#include "engine/records/DDLObjectTable.h"
#include "engine/util/Crc.h"
#include "generated/Io2Fixture.h"
#include "generated/io2/PlayerSaveData.h"
#include "generated/io2/Position.h"
#include "rt/lang/Object.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using engine::DDLRegistry;

class DDLRegistryTest : public io2test::Io2Fixture {};

TEST_F(DDLRegistryTest, RepeatedChangesQueueARecordOnce) {
    auto player = makePlayer();
    player->setLevel(2);
    player->setLevel(3);
    player->m_PlanetPos->setX(1);
    player->setMedals(4);
    ASSERT_EQ(DDLRegistry::dirtyObjects().size(), 2u);
    EXPECT_EQ(DDLRegistry::dirtyObjects()[0], player);
    EXPECT_EQ(DDLRegistry::dirtyObjects()[1], player->m_PlanetPos);
}

// Records are found by the decimal text of their hash exactly as it is
// written; other spellings of the same number name no record.
TEST_F(DDLRegistryTest, OnlyTheHashAsWrittenFindsARecord) {
    auto player = makePlayer();
    const std::string hash = player->getFieldSpecificationHash();
    const std::string oldHash = std::to_string(engine::Crc::oldCrc(player->getFieldSpecification()));
    struct Case {
        std::string text;
        bool isFound;
    };
    const Case cases[] = {
        {hash, true},        {"0" + hash, false},
        {hash + " ", false}, {"+" + hash, false},
        {"-" + hash, false}, {hash + "0000", false},
        {"", false},         {"4294967296", false},
        {"x", false},        {"18446744073709551616", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(DDLRegistry::getObjectByHash(c.text) == player, c.isFound);
    }
    EXPECT_EQ(DDLRegistry::getObjectByOldHash(oldHash), player);
    EXPECT_EQ(DDLRegistry::getObjectByOldHash("0" + oldHash), nullptr);
}

TEST_F(DDLRegistryTest, LaterClassRegistrationReplacesTheEarlier) {
    const uint32_t hash = io2::Position::classNameHash();
    const size_t classCount = DDLRegistry::classNameHashes().size();
    DDLRegistry::registerClassDefinition(hash, engine::DDLClassDefinition{"Replacement", nullptr, nullptr});
    EXPECT_EQ(DDLRegistry::getClassDefinition(hash)->name, "Replacement");
    EXPECT_EQ(DDLRegistry::classNameHashes().size(), classCount);
}

TEST_F(DDLRegistryTest, UpgradesRunInOrderUntilTheTargetVersion) {
    constexpr uint32_t kHash = 77;
    std::vector<std::string> calls;
    const auto upgradeTo = [&](std::string version) {
        return [&calls, version](rt::Object& data) {
            calls.push_back(version);
            data.set("version", rt::Value(version));
        };
    };
    DDLRegistry::addVersionUpgrade(kHash, "1", upgradeTo("2"));
    DDLRegistry::addVersionUpgrade(kHash, "2", upgradeTo("3"));
    DDLRegistry::addVersionUpgrade(kHash, "3", upgradeTo("4"));

    struct Case {
        rt::Value version;
        std::string target;
        std::vector<std::string> calls;
        std::string finalVersion;
    };
    const Case cases[] = {
        // A missing version counts as "1"; both steps run in one call.
        {rt::Value(), "3", {"2", "3"}, "3"},
        {rt::Value("1"), "3", {"2", "3"}, "3"},
        {rt::Value(3), "3", {}, "3"},
        {rt::Value("2"), "9", {"3", "4"}, "4"},
    };
    for (const Case& c : cases) {
        calls.clear();
        auto data = rt::Object::create();
        if (!c.version.isUndefined())
            data->set("version", c.version);
        DDLRegistry::upgradeData(kHash, c.target, *data);
        EXPECT_EQ(calls, c.calls);
        EXPECT_EQ(data->get("version").toString(), c.finalVersion);
    }
    EXPECT_TRUE(hasLogLine("Unable to upgrade data: 77"));
}

TEST_F(DDLRegistryTest, UpgradesRegisteredOutOfOrderStillArrive) {
    constexpr uint32_t kHash = 78;
    DDLRegistry::addVersionUpgrade(kHash, "2", [](rt::Object& data) { data.set("version", rt::Value("3")); });
    DDLRegistry::addVersionUpgrade(kHash, "1", [](rt::Object& data) { data.set("version", rt::Value("2")); });
    auto data = rt::Object::create();
    DDLRegistry::upgradeData(kHash, "3", *data);
    EXPECT_EQ(data->get("version"), rt::Value("3"));
}

// A record of no class, for the table alone.
class DDLObjectTableProbe : public engine::DDLObject {
public:
    DDLObjectTableProbe() : DDLObject(ConstructKey{}) {}
};

// Thousands of keys in a table grown step by step share runs of slots:
// removals (past half, which compacts the list) keep every other key
// findable, and freed keys take new objects.
TEST(DDLObjectTable, KeysStayFindableThroughCollisionsRemovalsAndReuse) {
    engine::DDLObjectTable table;
    std::vector<std::shared_ptr<engine::DDLObject>> objects;
    std::vector<uint32_t> keys = {0u, 0xFFFFFFFFu};
    for (uint32_t i = 1; i < 3000; ++i)
        keys.push_back(i * 2654435761u);
    for (const uint32_t key : keys) {
        objects.push_back(std::make_shared<DDLObjectTableProbe>());
        ASSERT_TRUE(table.insert(key, objects.back()));
    }
    EXPECT_FALSE(table.insert(keys[5], objects[6]));
    EXPECT_EQ(*table.find(keys[5]), objects[5]);
    EXPECT_FALSE(table.eraseIfSame(keys[5], objects[6].get()));

    // Two of every three go: the list is compacted on the way.
    for (size_t i = 0; i < keys.size(); ++i) {
        if (i % 3 != 0)
            ASSERT_TRUE(table.eraseIfSame(keys[i], objects[i].get()));
    }
    EXPECT_EQ(table.size(), (keys.size() + 2) / 3);
    for (size_t i = 0; i < keys.size(); ++i) {
        const std::shared_ptr<engine::DDLObject>* found = table.find(keys[i]);
        if (i % 3 == 0) {
            ASSERT_NE(found, nullptr) << i;
            EXPECT_EQ(*found, objects[i]) << i;
        } else {
            EXPECT_EQ(found, nullptr) << i;
        }
    }
    EXPECT_FALSE(table.eraseIfSame(keys[1], objects[1].get()));

    // A freed key takes a new object; assign replaces a held one in place.
    auto fresh = std::make_shared<DDLObjectTableProbe>();
    EXPECT_TRUE(table.insert(keys[1], fresh));
    table.assign(keys[0], fresh);
    table.assign(keys[2], objects[2]);
    EXPECT_EQ(*table.find(keys[0]), fresh);
    EXPECT_EQ(*table.find(keys[1]), fresh);
    EXPECT_EQ(*table.find(keys[2]), objects[2]);
    EXPECT_EQ(*table.find(keys[3]), objects[3]);
    EXPECT_EQ(table.size(), (keys.size() + 2) / 3 + 2);
    table.clear();
    EXPECT_EQ(table.find(keys[3]), nullptr);
    EXPECT_EQ(table.size(), 0u);
}

// Past two megabytes the index moves to memory of its own (huge pages
// where the system has them): keys survive the move and the growth after it.
TEST(DDLObjectTable, AnIndexGrownPastTwoMegabytesKeepsItsKeys) {
    engine::DDLObjectTable table;
    auto object = std::make_shared<DDLObjectTableProbe>();
    constexpr uint32_t kKeys = 240000;
    for (uint32_t i = 0; i < kKeys; ++i)
        ASSERT_TRUE(table.insert(i * 2654435761u, object));
    table.reserve(600000);
    for (uint32_t i = 0; i < kKeys; i += 997)
        ASSERT_NE(table.find(i * 2654435761u), nullptr) << i;
    EXPECT_TRUE(table.eraseIfSame(0, object.get()));
    EXPECT_EQ(table.find(0), nullptr);
    EXPECT_EQ(table.size(), kKeys - 1);
    table.clear();
    EXPECT_EQ(table.find(2654435761u), nullptr);
}

} // namespace

#include "engine/records/DDLRegistry.h"
#include "engine/util/Crc.h"
#include "game/generated/Io2Fixture.h"
#include "generated/io2/PlayerSaveData.h"
#include "generated/io2/Position.h"
#include "rt/lang/Object.h"

#include <gtest/gtest.h>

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

} // namespace

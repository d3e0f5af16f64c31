/*
 * Loads arrays of stored blobs into a live player tree and checks what was placed, what was
 * refused and how the tree looks afterwards. The usual path is makePlayer(), which registers the
 * tree's records under the CRC of their field paths, then blob() to wrap a record's data in an
 * envelope, then DDLBlobLoader::apply(), whose result gives a placed count and a list of bad
 * blobs. The registry is static, so the player has to exist before apply() looks for its targets.
 * A refused blob must not stop the others from loading.
 */
#include "engine/records/DDLBlobLoader.h"
#include "engine/records/DDLArray.h"
#include "engine/records/DDLArrayObject.h"
#include "engine/records/DDLRegistry.h"
#include "engine/util/Crc.h"
#include "engine/util/FastBase64.h"
#include "engine/util/Utils.h"
#include "generated/Io2Fixture.h"
#include "generated/io2/ChatSaveData.h"
#include "generated/io2/MonsterStatsSaveData.h"
#include "generated/io2/PetSaveData.h"
#include "generated/io2/PlayerSaveData.h"
#include "generated/io2/RuntimeOptions.h"
#include "rt/amf/ByteArray.h"
#include "rt/lang/Array.h"
#include "rt/lang/Error.h"
#include "support/HeapPeak.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace {

using engine::DDLBlobLoader;
using engine::DDLRegistry;
using io2::PetSaveData;
using io2::PlayerSaveData;

// Decimal text of the path's CRC, the form in which the registry is asked for a record and in
// which ddlObjectParent names a parent.
std::string hashOf(const std::string& fieldPath) {
    return std::to_string(engine::Crc::crc(fieldPath));
}

rt::ObjectPtr objectOf(std::initializer_list<std::pair<const char*, rt::Value>> members) {
    auto object = rt::Object::create();
    for (const auto& [key, value] : members)
        object->set(key, value);
    return object;
}

// A stored object as the server sends it: its data in Base64 AMF 3.
rt::Value blob(const std::string& name, const rt::ObjectPtr& data, int32_t version = 1003,
               rt::Value classNameHash = rt::Value::null()) {
    // The data is serialised here, so a later change to `data` does not reach the blob, while the
    // envelope stays open to set(): tests overwrite its hash or its data that way.
    auto bytes = rt::ByteArray::create();
    bytes->writeObject(rt::Value(data));
    // With the default null classNameHash the envelope names no class. That suits records the
    // player already has; a new element of a list needs the hash, here or inside version 1002
    // data, because its record has yet to be created.
    return rt::Value(objectOf({{"fieldSpecName", rt::Value(name)},
                               {"fieldSpecNameHash", rt::Value(hashOf(name))},
                               {"data", rt::Value(engine::FastBase64::encode(*bytes))},
                               {"version", rt::Value(version)},
                               {"classNameHash", classNameHash},
                               {"appVersion", rt::Value(5)}}));
}

class DDLBlobLoaderTest : public io2test::Io2Fixture {
protected:
    std::vector<DDLBlobLoader::Failure> failuresOf(const DDLBlobLoader::Result& result) {
        std::vector<DDLBlobLoader::Failure> failures;
        for (const auto& bad : result.badBlobs)
            failures.push_back(bad.failure);
        return failures;
    }
};

TEST_F(DDLBlobLoaderTest, PlacesBlobsThatArriveChildFirst) {
    // The stats record comes into being with its pet, and the pet with the second blob, so the
    // first blob can find its target only after a later one was placed.
    auto player = makePlayer();
    const std::string pet = "123/pets/P1";
    auto blobs = rt::Array::of({
        blob(pet + "/statIncFromCrystals", objectOf({{"attack", rt::Value(6)}})),
        blob(pet, objectOf({{"ddlObjectParent", rt::Value(hashOf("123/pets"))}, {"level", rt::Value(9)}}),
             1003, rt::Value(PetSaveData::classNameHash())),
        blob("123", objectOf({{"version", rt::Value("3")}, {"level", rt::Value(12)}})),
    });
    const auto result = DDLBlobLoader::apply(blobs);
    EXPECT_EQ(result.placedCount, 3);
    EXPECT_TRUE(result.badBlobs.empty());
    EXPECT_EQ(player->getLevel(), 12);
    ASSERT_EQ(player->m_Pets->length(), 1);
    auto placed = player->m_Pets->recordAt<PetSaveData>(0);
    EXPECT_EQ(placed->getFieldSpecification(), pet);
    EXPECT_EQ(placed->getLevel(), 9);
    EXPECT_EQ(placed->m_StatIncFromCrystals->getAttack(), 6);
    // Loading changes nothing that needs saving.
    EXPECT_TRUE(DDLRegistry::dirtyObjects().empty());
}

TEST_F(DDLBlobLoaderTest, OldVersionBlobsUseNewHashesAndOldParentsAreTranslated) {
    auto player = makePlayer();
    const std::string pet = "123/pets/P2";
    // Version 1002: stored under the old hash, parent named by its old hash,
    // class name hash as base-16 text inside the data.
    auto petData =
        objectOf({{"ddlObjectParent", rt::Value(std::to_string(engine::Crc::oldCrc("123/pets")))},
                  {"classNameHash", rt::Value(engine::Utils::aToHex(PetSaveData::classNameHash()))},
                  {"index", rt::Value(4)}});
    auto petBlob = blob(pet, petData, 1002);
    petBlob.set("fieldSpecNameHash", rt::Value(std::to_string(engine::Crc::oldCrc(pet))));
    auto rootBlob = blob("123", objectOf({{"level", rt::Value(3)}}), 1002);
    // The root's stored hash is not that of "123", yet its level must arrive: for version 1002 the
    // target has to be found through the path, not the stored hash.
    rootBlob.set("fieldSpecNameHash", rt::Value("1"));

    const auto result = DDLBlobLoader::apply(rt::Array::of({petBlob, rootBlob}));
    EXPECT_TRUE(result.badBlobs.empty());
    EXPECT_EQ(player->getLevel(), 3);
    auto placed = player->m_Pets->recordAt<PetSaveData>(0);
    ASSERT_TRUE(placed);
    EXPECT_EQ(placed->getIndex(), 4);
    // The record remembers the version it was loaded with, and that is what makes its next
    // envelope carry the old hash beside the new one.
    EXPECT_EQ(placed->getSaveDataVersion(), 1002);
    // Saved again with the new parent hash and, until acknowledged, the old own hash.
    EXPECT_TRUE(placed->isFieldModified(engine::DDLObject::kModifiedBitParent));
    placed->setLevel(2);
    auto envelope = collectEnvelopes().at(0);
    EXPECT_EQ(dataOf(envelope)->get("ddlObjectParent"), rt::Value(hashOf("123/pets")));
    EXPECT_EQ(envelope->get("saveObjectFieldSpecificationHashOld"),
              rt::Value(std::to_string(engine::Crc::oldCrc(pet))));
}

// A big player's reply is decoded blob by blob, each let go once its record
// is placed: the decoded data of the whole reply is never held at once.
TEST_F(DDLBlobLoaderTest, BlobDataIsLetGoOnceItsRecordIsPlaced) {
    auto player = makePlayer();
    constexpr int kPets = 100;
    const std::string padding(32 * 1024, 'x'); // no field of the record: read and dropped
    auto blobs = rt::Array::create();
    for (int i = 0; i < kPets; ++i)
        blobs->push(blob("123/pets/P" + std::to_string(i),
                         objectOf({{"ddlObjectParent", rt::Value(hashOf("123/pets"))},
                                   {"index", rt::Value(i)},
                                   {"padding", rt::Value(padding)}}),
                         1003, rt::Value(PetSaveData::classNameHash())));
    DDLBlobLoader::Result result;
    const std::optional<size_t> growth =
        vex::test::peakHeapGrowth([&] { result = DDLBlobLoader::apply(blobs); });
    EXPECT_EQ(result.placedCount, kPets);
    EXPECT_EQ(player->m_Pets->length(), kPets);
    // Without a measurement the bound is skipped, but the counts above still hold the test to
    // loading each pet. 100 pads of 32 KiB make 3,276,800 bytes, while the bound is 1,048,576,
    // room for about 32 decoded at once.
    if (growth) {
        // All of it at once would be over 3 MB.
        EXPECT_LT(*growth, size_t(1) << 20);
    }
}

TEST_F(DDLBlobLoaderTest, BadBlobsAreReportedAndTheRestStillLoads) {
    auto player = makePlayer();
    const rt::Value petClass(PetSaveData::classNameHash());
    const auto petsParent = rt::Value(hashOf("123/pets"));
    auto undecodable = blob("123/pets/U", objectOf({}));
    undecodable.set("data", rt::Value("!!"));
    // One cause of failure each: A has a class hash that is not known, B names the player record
    // as parent where a list is needed, C a parent hash that no record holds, and D neither parent
    // nor class. The good root blob comes last, after five bad ones.
    auto blobs = rt::Array::of({
        blob("123/pets/A", objectOf({{"ddlObjectParent", petsParent}}), 1003, rt::Value(77)),
        blob("123/pets/B", objectOf({{"ddlObjectParent", rt::Value(hashOf("123"))}}), 1003, petClass),
        blob("123/pets/C", objectOf({{"ddlObjectParent", rt::Value("999")}}), 1003, petClass),
        blob("123/pets/D", objectOf({{"level", rt::Value(2)}})),
        undecodable,
        blob("123", objectOf({{"medals", rt::Value(8)}})),
    });
    const auto result = DDLBlobLoader::apply(blobs);
    EXPECT_EQ(result.placedCount, 1);
    EXPECT_EQ(player->getMedals(), 8);
    EXPECT_EQ(player->m_Pets->length(), 0);
    using Failure = DDLBlobLoader::Failure;
    // The undecodable blob is reported first although it is fifth in the array, then A and B in
    // array order. What C and D lack might still arrive with another blob, so they are given up
    // last.
    EXPECT_EQ(failuresOf(result),
              (std::vector<Failure>{Failure::BadData, Failure::UnknownClass, Failure::ParentNotArray,
                                    Failure::NotPlaced, Failure::NotPlaced}));
    // Never placed, last first.
    EXPECT_EQ(result.badBlobs[3].fieldSpecName, "123/pets/D");
    EXPECT_EQ(result.badBlobs[4].fieldSpecNameHash, hashOf("123/pets/C"));
    EXPECT_EQ(result.badBlobs[4].appVersion, rt::Value(5));
    EXPECT_EQ(DDLRegistry::getObjectByHash(hashOf("123/pets/A")), nullptr);
}

// A reply's array may claim a length near 2^32 with one blob in it.
TEST_F(DDLBlobLoaderTest, AClaimedLengthFarBeyondItsBlobsCostsNothing) {
    auto player = makePlayer();
    auto blobs = rt::Array::of({blob("123", objectOf({{"medals", rt::Value(8)}}))});
    // The length becomes 4,294,967,280 while one element is stored. Code that stepped through each
    // index or reserved room by length would take billions of steps or fail to allocate, so the
    // work has to follow the stored elements.
    blobs->setLength(0xFFFFFFF0u);
    const auto result = DDLBlobLoader::apply(blobs);
    EXPECT_EQ(result.placedCount, 1);
    EXPECT_EQ(player->getMedals(), 8);
}

TEST_F(DDLBlobLoaderTest, ARecordWhosePathSharesAnotherHashIsABadBlob) {
    auto player = makePlayer();
    const rt::Value petClass(PetSaveData::classNameHash());
    const auto petsParent = rt::Value(hashOf("123/pets"));
    // Two paths of one length with one checksum, whatever its start value.
    const std::string first = "123/pets/sgxnDxSukNOr";
    const std::string second = "123/pets/MceHPMISCxux";
    // The test rests on this collision; should the CRC change, it stops here instead of passing or
    // failing for another reason.
    ASSERT_EQ(hashOf(first), hashOf(second));
    auto blobs = rt::Array::of({
        blob(first, objectOf({{"ddlObjectParent", petsParent}, {"level", rt::Value(9)}}), 1003, petClass),
        blob(second, objectOf({{"ddlObjectParent", petsParent}, {"level", rt::Value(2)}}), 1003, petClass),
    });
    const auto result = DDLBlobLoader::apply(blobs);
    // The first to arrive keeps the key. Levels 9 and 2 tell the two records apart, so a second
    // blob that had overwritten the first would show in the level as well as in the path.
    EXPECT_EQ(result.placedCount, 1);
    ASSERT_EQ(player->m_Pets->length(), 1);
    EXPECT_EQ(player->m_Pets->recordAt<PetSaveData>(0)->getLevel(), 9);
    EXPECT_EQ(player->m_Pets->recordAt<PetSaveData>(0)->getFieldSpecification(), first);
    ASSERT_EQ(result.badBlobs.size(), 1u);
    EXPECT_EQ(result.badBlobs[0].failure, DDLBlobLoader::Failure::HashTaken);
    EXPECT_EQ(result.badBlobs[0].fieldSpecName, second);
}

// A record cannot hang below itself: such a parent would link the record
// into its own subtree, and every walk of the tree would then loop for ever.
TEST_F(DDLBlobLoaderTest, ParentInsideTheRecordsOwnSubtreeIsABadBlob) {
    const std::string pet = "123/pets/P";
    const std::string petStats = pet + "/statIncFromCrystals";
    const rt::Value petClass(PetSaveData::classNameHash());
    struct Case {
        const char* name;
        std::string fieldPath;
        std::string parentPath;
    };
    const Case cases[] = {
        {"the main record under itself", "123", "123"},
        {"the main record under its own pet list", "123", "123/pets"},
        {"the main record under a pet's record", "123", petStats},
        {"a pet under itself", pet, pet},
        {"a pet under its own record", pet, petStats},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        // gtest has already run SetUp() for the test and runs TearDown() after it, so ending and
        // restarting the fixture here keeps the calls paired and gives each case a fresh tree.
        TearDown();
        SetUp();
        auto player = makePlayer();
        // The pet goes first so that the refused blob meets a real subtree, and the options come
        // after it to show that loading goes on: two of the three blobs are placed.
        auto blobs = rt::Array::of({
            blob(pet, objectOf({{"ddlObjectParent", rt::Value(hashOf("123/pets"))}}), 1003, petClass),
            blob(test.fieldPath, objectOf({{"ddlObjectParent", rt::Value(hashOf(test.parentPath))},
                                           {"level", rt::Value(40)}})),
            blob("123/runtimeOptions", objectOf({{"mutedMusic", rt::Value(true)}})),
        });
        const auto result = DDLBlobLoader::apply(blobs);
        EXPECT_EQ(result.placedCount, 2);
        ASSERT_EQ(result.badBlobs.size(), 1u);
        EXPECT_EQ(result.badBlobs[0].failure, DDLBlobLoader::Failure::ApplyFailed);
        EXPECT_EQ(result.badBlobs[0].fieldSpecNameHash, hashOf(test.fieldPath));
        EXPECT_TRUE(player->m_RuntimeOptions->getMutedMusic());

        // The tree is as it was, and the refused data was not taken.
        auto placed = player->m_Pets->recordAt<PetSaveData>(0);
        ASSERT_TRUE(placed);
        EXPECT_EQ(player->getParent(), nullptr);
        EXPECT_EQ(placed->getParent(),
                  std::shared_ptr<engine::DDLObject>(player->m_Pets->getDDLArrayObject()));
        // Level 40 came in the same data as the bad parent. Whichever record the case addressed,
        // it must not have taken the value.
        EXPECT_NE(player->getLevel(), 40);
        EXPECT_NE(placed->getLevel(), 40);
        // Walks up from the pet's own record, and setReadWrite() below walks down to it, so the
        // links are seen to be whole in both directions.
        EXPECT_EQ(engine::DDLObject::getRootName(placed->m_StatIncFromCrystals), "123");
        player->setReadWrite(false);
        EXPECT_FALSE(placed->m_StatIncFromCrystals->isReadWrite());
    }
}

// The element list of a record array is never saved: values addressed to it
// would replace the records, which would stay registered outside the array.
TEST_F(DDLBlobLoaderTest, ValuesForARecordArraysListAreABadBlob) {
    auto player = makePlayer();
    auto pet = PetSaveData::create(engine::DDLObject::kSaveObjectNameAutoGenerate, player->m_Pets);
    saveAndAcknowledge();
    // Plain numbers, a bare object where a record belongs, and an empty list, which would clear
    // the array if it were taken.
    const rt::ArrayPtr cases[] = {
        rt::Array::of({rt::Value(1), rt::Value(2)}),
        rt::Array::of({rt::Value(objectOf({{"level", rt::Value(3)}}))}),
        rt::Array::create(),
    };
    for (const rt::ArrayPtr& values : cases) {
        SCOPED_TRACE(values->length());
        const auto result = DDLBlobLoader::apply(rt::Array::of({blob("123/pets", values)}));
        ASSERT_EQ(result.badBlobs.size(), 1u);
        EXPECT_EQ(result.badBlobs[0].failure, DDLBlobLoader::Failure::ApplyFailed);
        ASSERT_EQ(player->m_Pets->length(), 1);
        EXPECT_EQ(player->m_Pets->recordAt<PetSaveData>(0), pet);
    }

    // A list of plain values still takes its loaded values.
    const auto result = DDLBlobLoader::apply(
        rt::Array::of({blob("123/chatSaveData/mutedPlayers", rt::Array::of({rt::Value(5), rt::Value(6)}))}));
    EXPECT_TRUE(result.badBlobs.empty());
    EXPECT_EQ(player->m_ChatSaveData->m_MutedPlayers->getArrayValues()->items(),
              (std::vector<rt::Value>{rt::Value(5), rt::Value(6)}));
}

TEST_F(DDLBlobLoaderTest, LoadingAReadOnlyPlayerQueuesNothing) {
    // Upgrades have to be registered before apply(), or version "1" data would be applied as it is
    // and there would be no marks for the read-only player to keep out of the queue.
    PlayerSaveData::registerVersionUpgrades();
    auto player = makePlayer("456");
    // Set before the load, so the pet that apply() creates has to take the flag from its parent.
    player->setReadWrite(false);
    auto blobs = rt::Array::of({
        // Version "1" data is upgraded and marked on load.
        blob("456", objectOf({{"level", rt::Value(30)}, {"breedingCount", rt::Value(2)}})),
        blob("456/pets/P",
             objectOf({{"ddlObjectParent", rt::Value(hashOf("456/pets"))}, {"version", rt::Value("0")}}),
             1003, rt::Value(PetSaveData::classNameHash())),
    });
    const auto result = DDLBlobLoader::apply(blobs);
    EXPECT_EQ(result.placedCount, 2);
    EXPECT_EQ(player->getLevel(), 30);
    EXPECT_FALSE(player->m_Pets->recordAt<PetSaveData>(0)->isReadWrite());
    EXPECT_TRUE(DDLRegistry::dirtyObjects().empty());
    EXPECT_FALSE(DDLRegistry::collectDirtyEnvelopes());
}

// stringToObject() reports failure by throwing, whereas apply() turns data it cannot decode into a
// BadData entry and carries on.
TEST_F(DDLBlobLoaderTest, StringToObject) {
    EXPECT_TRUE(DDLBlobLoader::stringToObject("")->dynamicMembers().empty());
    EXPECT_THROW(DDLBlobLoader::stringToObject("AQ=="), rt::Error);
}

} // namespace

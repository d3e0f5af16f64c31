/*
 * Checks the record tree and its saving from four sides: names and keys, moves between parents,
 * loaded data, and save batches. A record made under a parent gets a field path, and the CRC of
 * that path is its key in the static DDLRegistry. A setter marks a bit and, unless the tree is
 * read-only, queues the record; collectDirtyEnvelopes() turns the queue into a batch, and
 * markSaved() or markFailed() settles that batch by its id.
 */
#include "engine/records/DDLObject.h"
#include "engine/records/DDLArray.h"
#include "engine/records/DDLArrayObject.h"
#include "engine/records/DDLRegistry.h"
#include "engine/util/Crc.h"
#include "engine/util/MathUtils.h"
#include "generated/Io2Fixture.h"
#include "generated/io2/ItemSaveData.h"
#include "generated/io2/MonsterStatsSaveData.h"
#include "generated/io2/PetSaveData.h"
#include "generated/io2/PlayerSaveData.h"
#include "generated/io2/PlayerStatsSaveData.h"
#include "generated/io2/Position.h"
#include "generated/io2/RewardGiftSaveData.h"
#include "generated/io2/RuntimeOptions.h"
#include "rt/lang/Array.h"
#include "rt/lang/Error.h"
#include "support/ManualClock.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace {

using engine::DDLObject;
using engine::DDLRegistry;
using io2::ItemSaveData;
using io2::PetSaveData;
using io2::PlayerSaveData;

class DDLObjectTest : public io2test::Io2Fixture {};

// Works the key out from a path written in the test, so a record whose path is wrong cannot agree
// with its own wrong hash.
std::string fieldHash(const std::string& fieldPath) {
    return std::to_string(engine::Crc::crc(fieldPath));
}

TEST_F(DDLObjectTest, FieldPathsFollowTheTree) {
    auto player = makePlayer("123");
    auto pet = PetSaveData::create(DDLObject::kSaveObjectNameAutoGenerate, player->m_Pets);
    const std::string petPath = "123/pets/" + pet->getSaveObjectName();
    struct Case {
        std::shared_ptr<DDLObject> object;
        std::string fieldPath;
    };
    // The list object adds one level and the wrapper around it none: an element lies at
    // "123/pets/" plus its name, and its own records lie one level below that.
    const Case cases[] = {
        {player, "123"},
        {player->m_RuntimeOptions, "123/runtimeOptions"},
        {player->m_Pets->getDDLArrayObject(), "123/pets"},
        {pet, petPath},
        {pet->m_StatIncFromCrystals, petPath + "/statIncFromCrystals"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.object->getFieldSpecification(), c.fieldPath);
        EXPECT_EQ(c.object->getFieldSpecificationHash(), fieldHash(c.fieldPath)) << c.fieldPath;
        EXPECT_EQ(DDLRegistry::getObjectByHash(fieldHash(c.fieldPath)), c.object) << c.fieldPath;
    }
    // A slash inside a drawn name would read as one more level of the path.
    EXPECT_EQ(pet->getSaveObjectName().find('/'), std::string::npos);
    EXPECT_EQ(DDLObject::getRootName(pet->m_StatIncFromCrystals), "123");
    EXPECT_EQ(DDLObject::getRootName(nullptr), "");
}

TEST_F(DDLObjectTest, ConstructionFailures) {
    auto player = makePlayer();
    struct Case {
        std::function<void()> construct;
        std::string message;
    };
    // A plain nullptr parent is refused for an item, unlike kSaveDataNullParent, which other tests
    // use for loaded records. A list refuses a given name. The last two fail on keys that
    // makePlayer() has already taken, and the message gives the name, not the full path.
    const Case cases[] = {
        {[] { ItemSaveData::create("item", nullptr); }, "Incompatible parent: must be DDLObject or DDLArray"},
        {[&] { ItemSaveData::create("item", player->m_ItemUpgrades); },
         "saveObjectName should be DDLObject.kSaveObjectNameAutoGenerate"},
        {[&] { io2::Position::create("planetPos", player); },
         "duplicate registerSaveObject with field: planetPos"},
        {[] { PlayerSaveData::create("123", nullptr); }, "duplicate registerSaveObject with field: 123"},
    };
    for (const Case& c : cases) {
        try {
            c.construct();
            ADD_FAILURE() << "expected: " << c.message;
        } catch (const rt::Error& error) {
            EXPECT_EQ(error.message(), c.message);
        }
    }
}

TEST_F(DDLObjectTest, DuplicateLeavesNoTraceInTheTree) {
    auto player = makePlayer();
    // Counted before the attempt, so a child linked ahead of the failing registration and then
    // left behind would show.
    const size_t childCount = player->getChildren().size();
    EXPECT_THROW(io2::Position::create("planetPos", player), rt::Error);
    EXPECT_EQ(player->getChildren().size(), childCount);
    EXPECT_TRUE(DDLRegistry::dirtyObjects().empty());
}

// A drawn name whose key is taken (the key is a 32-bit CRC of the path, so a
// big save meets such collisions) is drawn again; a given name is not.
TEST_F(DDLObjectTest, ADrawnNameThatMeetsATakenKeyIsDrawnAgain) {
    vex::test::ManualClock::Installed clock;
    auto player = makePlayer("123");
    // Random draws behind one name. The source below counts in these units, so a generator that
    // drew more or fewer per name would shift the point where the names start to differ.
    constexpr int kDrawsPerName = 24;
    struct Case {
        int repeatedNames;
        bool created;
    };
    // The first pet's name, then that name again `repeatedNames` times.
    const Case cases[] = {{1, true}, {DDLObject::kGeneratedNameDraws - 1, true},
                          {DDLObject::kGeneratedNameDraws, false}};
    for (const Case& c : cases) {
        int draws = 0;
        // For one repeat this is 48: draws 0 to 23 give the first pet's name and 24 to 47 the same
        // again, each 0.5. From draw 48 the values run through sixteenths from 0 to 15/16, so the
        // name differs.
        const int repeatedDraws = kDrawsPerName * (1 + c.repeatedNames);
        const auto previous = engine::MathUtils::setRandomSource([&] {
            const int draw = draws++;
            return draw < repeatedDraws ? 0.5 : (draw % 16) / 16.0;
        });
        const auto first = PetSaveData::create(DDLObject::kSaveObjectNameAutoGenerate, player->m_Pets);
        const size_t petCount = player->m_Pets->length();
        std::shared_ptr<PetSaveData> second;
        try {
            second = PetSaveData::create(DDLObject::kSaveObjectNameAutoGenerate, player->m_Pets);
        } catch (const rt::Error& error) {
            EXPECT_EQ(error.message(), "duplicate registerSaveObject with field: " + first->getSaveObjectName());
        }
        // Puts the old source back on both outcomes and before the assertion that may leave the
        // test, since the lambda refers to locals of this pass.
        engine::MathUtils::setRandomSource(previous);
        ASSERT_EQ(second != nullptr, c.created) << c.repeatedNames;
        if (second) {
            EXPECT_NE(second->getSaveObjectName(), first->getSaveObjectName());
            EXPECT_EQ(DDLRegistry::getObjectByHash(second->getFieldSpecificationHash()), second);
            EXPECT_EQ(player->m_Pets->length(), petCount + 1);
        } else {
            EXPECT_EQ(player->m_Pets->length(), petCount);
        }
        EXPECT_EQ(DDLRegistry::getObjectByHash(first->getFieldSpecificationHash()), first);
        // The next case draws the same first name again, so its key must be free by then.
        first->destroy();
        if (second)
            second->destroy();
    }
}

// The records made under a new record (and under those) keep fixed names,
// so when one of their keys is taken the new record's drawn name is drawn again.
TEST_F(DDLObjectTest, ADrawnNameWhoseFixedChildMeetsATakenKeyIsDrawnAgain) {
    vex::test::ManualClock::Installed clock;
    auto player = makePlayer("123");
    // Each call installs a source with its own counter from 0, so the first name drawn after one
    // call equals the first drawn after another. With 24 draws to a name, a second name starts at
    // 8/16 instead of 0 and so comes out different.
    const auto sameDraws = [] {
        return engine::MathUtils::setRandomSource([draws = 0]() mutable { return (draws++ % 16) / 16.0; });
    };
    struct Case {
        std::function<std::shared_ptr<DDLObject>()> create;
        std::string list;
        std::string below;
    };
    const auto pet = [&] {
        return PetSaveData::create(DDLObject::kSaveObjectNameAutoGenerate, player->m_Pets);
    };
    const auto gift = [&] {
        return io2::RewardGiftSaveData::create(DDLObject::kSaveObjectNameAutoGenerate, player->m_RewardGifts);
    };
    // A record directly below, a list directly below and a path three levels down: each of these
    // fixed paths can be the one that is taken.
    const Case cases[] = {
        {pet, "123/pets/", "statIncFromFusion"},
        {pet, "123/pets/", "evolutionSkillOptions"},
        {gift, "123/rewardGifts/", "reward/talisman/talismanCrystals"},
    };
    for (const Case& c : cases) {
        auto previous = sameDraws();
        const auto probe = c.create();
        engine::MathUtils::setRandomSource(previous);
        const std::string firstName = probe->getSaveObjectName();
        // Frees the probed name and the keys of its children, so that the holder is the one
        // obstacle when the name is drawn again.
        probe->destroy();
        const std::string heldPath = c.list + firstName + "/" + c.below;
        // A parentless record takes its whole name as its path, so it can hold the child's key
        // without being in the tree.
        auto holder = ItemSaveData::create(heldPath, DDLObject::kSaveDataNullParent);

        previous = sameDraws();
        std::shared_ptr<DDLObject> made;
        EXPECT_NO_THROW(made = c.create()) << c.below;
        engine::MathUtils::setRandomSource(previous);
        ASSERT_NE(made, nullptr) << c.below;
        EXPECT_NE(made->getSaveObjectName(), firstName);
        EXPECT_EQ(DDLRegistry::getObjectByHash(fieldHash(heldPath)), holder);
        const std::string madePath = c.list + made->getSaveObjectName() + "/" + c.below;
        const auto below = DDLRegistry::getObjectByHash(fieldHash(madePath));
        ASSERT_NE(below, nullptr) << madePath;
        EXPECT_EQ(below->getFieldSpecification(), madePath);
        // Both go before the next case: the first two cases draw the same name, and a record left
        // over would already stand in the way of the probe.
        made->destroy();
        holder->destroy();
    }
}

TEST_F(DDLObjectTest, NewRecordsStartCleanAndNewElementsNameTheirParent) {
    auto player = makePlayer();
    EXPECT_TRUE(player->m_RuntimeOptions->modifiedBits().none());
    auto loaded = ItemSaveData::create("a/b", DDLObject::kSaveDataNullParent);
    EXPECT_EQ(loaded->getFieldSpecification(), "a/b");
    EXPECT_EQ(loaded->getParent(), nullptr);
    EXPECT_EQ(DDLRegistry::getObjectByHash(fieldHash("a/b")), loaded);
    EXPECT_TRUE(DDLRegistry::dirtyObjects().empty());

    auto item = ItemSaveData::create(DDLObject::kSaveObjectNameAutoGenerate, player->m_ItemUpgrades);
    item->setLootId(7);
    item->setUpgradeLevel(2);
    EXPECT_EQ(player->m_ItemUpgrades->length(), 1);
    const auto envelopes = collectEnvelopes();
    ASSERT_EQ(envelopes.size(), 1u);
    const auto data = dataOf(envelopes[0]);
    // The element's place in the list travels as its own parent hash, and the list itself sends
    // nothing, hence one envelope. No version key appears because this class is of version "1".
    EXPECT_EQ(keysOf(data), (std::vector<std::string>{"ddlObjectParent", "lootId", "upgradeLevel"}));
    EXPECT_EQ(data->get("ddlObjectParent"), rt::Value(fieldHash("123/itemUpgrades")));
}

TEST_F(DDLObjectTest, SetParentWithTheCurrentParentChangesNothing) {
    auto player = makePlayer();
    // A move to where it already is must not count as one, or the record would be marked and sent
    // for nothing.
    player->m_PlanetPos->setParent(player);
    EXPECT_TRUE(player->m_PlanetPos->modifiedBits().none());
    EXPECT_TRUE(DDLRegistry::dirtyObjects().empty());
}

TEST_F(DDLObjectTest, SetParentBelowItselfFailsAndChangesNothing) {
    auto player = makePlayer();
    auto pet = PetSaveData::create(DDLObject::kSaveObjectNameAutoGenerate, player->m_Pets);
    // Settles what creating the pet has queued; otherwise the empty queue at the end would say
    // nothing about the refused moves.
    saveAndAcknowledge();
    const std::shared_ptr<DDLObject> pets = player->m_Pets->getDDLArrayObject();
    for (const std::shared_ptr<DDLObject>& below :
         {std::shared_ptr<DDLObject>(pet), std::shared_ptr<DDLObject>(pet->m_StatIncFromCrystals)}) {
        EXPECT_THROW(pet->setParent(below), rt::Error);
        EXPECT_EQ(pet->getParent(), pets);
    }
    EXPECT_THROW(player->setParent(pets), rt::Error);
    EXPECT_EQ(player->getParent(), nullptr);
    EXPECT_TRUE(DDLRegistry::dirtyObjects().empty());
}

TEST_F(DDLObjectTest, ChildrenKeepTheirOrderThroughMovesAndReleases) {
    auto player = makePlayer("123");
    auto other = makePlayer("456");
    const std::shared_ptr<DDLObject> pets = player->m_Pets->getDDLArrayObject();
    std::vector<std::shared_ptr<PetSaveData>> made;
    for (int i = 0; i < 100; ++i)
        made.push_back(PetSaveData::create(DDLObject::kSaveObjectNameAutoGenerate, player->m_Pets));
    // Moving out every pet but each third, then dropping some of those moved
    // away, sweeps the list more than once; the rest keep their order.
    std::vector<std::shared_ptr<DDLObject>> kept;
    // Indexes 0, 3 and so on to 99 stay, which is 34 pets, and 66 move to the other player. Later
    // one of them, made[1], comes back, which leaves the 65 counted below.
    for (size_t i = 0; i < made.size(); ++i) {
        if (i % 3 == 0)
            kept.push_back(made[i]);
        else
            made[i]->setParent(other);
    }
    auto late = PetSaveData::create(DDLObject::kSaveObjectNameAutoGenerate, player->m_Pets);
    kept.push_back(late);
    EXPECT_EQ(pets->getChildren(), kept);
    // Back under its first parent it joins at the end, once.
    made[1]->setParent(pets);
    made[1]->setParent(pets);
    kept.push_back(made[1]);
    EXPECT_EQ(pets->getChildren(), kept);
    const auto otherChildren = other->getChildren();
    EXPECT_EQ(std::count_if(
                  otherChildren.begin(), otherChildren.end(),
                  [](const auto& child) { return std::dynamic_pointer_cast<PetSaveData>(child) != nullptr; }),
              65);
    EXPECT_EQ(made[2]->getParent(), other);
}

// The name is kept as the end of the field path: each move builds the new
// path from it, for a drawn name, a loaded one (the whole path) and a long one.
TEST_F(DDLObjectTest, TheNameSurvivesEveryMove) {
    auto player = makePlayer("123");
    auto other = makePlayer("456");
    const std::shared_ptr<DDLObject> pets = player->m_Pets->getDDLArrayObject();
    auto drawn = PetSaveData::create(DDLObject::kSaveObjectNameAutoGenerate, player->m_Pets);
    // A loaded record's name is the whole stored path, and linking it through applied data must
    // leave that name as it is.
    auto loaded = ItemSaveData::create("123/itemUpgrades/X", DDLObject::kSaveDataNullParent);
    auto data = rt::Object::create();
    data->set("ddlObjectParent", rt::Value(fieldHash("123/itemUpgrades")));
    loaded->applyObjectBase(DDLObject::kSaveDataVersion, data);
    const std::string longName(40, 'n');
    auto named = ItemSaveData::create(longName, player);
    struct Case {
        std::shared_ptr<DDLObject> object;
        std::string name;
    };
    const Case cases[] = {
        {drawn, drawn->getSaveObjectName()},
        {loaded, "123/itemUpgrades/X"},
        {named, longName},
        {drawn->m_StatIncFromFusion, "statIncFromFusion"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.object->getSaveObjectName(), c.name);
        // The full name goes below the new parent each time: the loaded item under the other
        // player lies at "456/123/itemUpgrades/X". The round ends at the first player, so
        // getRootName() gives "123" afterwards.
        for (const std::shared_ptr<DDLObject>& parent :
             {std::shared_ptr<DDLObject>(other), pets, std::shared_ptr<DDLObject>(player)}) {
            c.object->setParent(parent);
            EXPECT_EQ(c.object->getSaveObjectName(), c.name);
            EXPECT_EQ(c.object->getFieldSpecification(), parent->getFieldSpecification() + "/" + c.name);
            EXPECT_EQ(c.object->getFieldSpecificationHash(),
                      fieldHash(parent->getFieldSpecification() + "/" + c.name));
        }
    }
    EXPECT_EQ(DDLObject::getRootName(named), "123");
}

TEST_F(DDLObjectTest, UnregisterFreesTheFirstHashAndOnlyEntriesStillHoldingTheObject) {
    auto player = makePlayer("123");
    auto other = makePlayer("456");
    auto pet = PetSaveData::create(DDLObject::kSaveObjectNameAutoGenerate, player->m_Pets);
    const std::string firstHash = pet->getFieldSpecificationHash();
    pet->setParent(other);
    // A move leaves the entry of the first key in place, so unregister() has to free that one too,
    // not just the key of the current path.
    EXPECT_EQ(DDLRegistry::getObjectByHash(firstHash), pet);
    pet->unregister();
    EXPECT_EQ(DDLRegistry::getObjectByHash(firstHash), nullptr);
    pet->unregister();
    // After a reset the same path is registered anew; the stale root letting
    // go afterwards leaves the new one registered.
    const std::string rootHash = player->getFieldSpecificationHash();
    DDLRegistry::reset();
    auto fresh = makePlayer("123");
    // Both roots have the same key. Removing by key alone would drop the fresh player, so the
    // entry must be compared with the object first.
    player->unregister();
    EXPECT_EQ(DDLRegistry::getObjectByHash(rootHash), fresh);
}

TEST_F(DDLObjectTest, EnvelopeForms) {
    auto player = makePlayer();
    auto stats = player->m_PlayerStatsSaveData;
    stats->setTotalFuses(1);
    auto envelope = stats->writeToObject();
    EXPECT_EQ(keysOf(envelope),
              (std::vector<std::string>{"saveObjectFieldSpecification", "saveObjectFieldSpecificationHash",
                                        "classNameHash", "type", "data"}));
    EXPECT_EQ(envelope->get("saveObjectFieldSpecification"), rt::Value("123/playerStatsSaveData"));
    EXPECT_EQ(envelope->get("classNameHash"), rt::Value(io2::PlayerStatsSaveData::classNameHash()));
    EXPECT_EQ(envelope->get("type"), rt::Value("update"));

    // Data of version 1002 is still stored under the old hash.
    stats->setSaveDataVersion(DDLObject::kSaveDataVersionOld);
    EXPECT_EQ(stats->writeToObject()->get("saveObjectFieldSpecificationHashOld"),
              rt::Value(std::to_string(engine::Crc::oldCrc("123/playerStatsSaveData"))));
    // Once a save is acknowledged the data lies under the new hash, so the old hash is left out
    // from then on.
    auto batch = DDLRegistry::collectDirtyEnvelopes();
    ASSERT_TRUE(batch);
    DDLRegistry::markSaved(batch->batchId);
    EXPECT_FALSE(stats->writeToObject()->hasOwnProperty("saveObjectFieldSpecificationHashOld"));

    // Element lists carry no class name hash.
    EXPECT_FALSE(player->m_Pets->getDDLArrayObject()->writeToObject()->hasOwnProperty("classNameHash"));

    stats->destroy();
    // A destroyed record can still be written: its path and hash are needed to name what to
    // delete, while its data is not.
    envelope = stats->writeToObject();
    EXPECT_EQ(envelope->get("type"), rt::Value("delete"));
    EXPECT_FALSE(envelope->hasOwnProperty("data"));
}

TEST_F(DDLObjectTest, DataCarriesTheClassVersionUnlessItIsOne) {
    auto player = makePlayer();
    // No field was changed, so the version is what remains. It goes out as text, and a missing key
    // stands for version "1".
    EXPECT_EQ(keysOf(player->m_PlayerStatsSaveData->writeToObjectInternal()),
              std::vector<std::string>{"version"});
    EXPECT_EQ(player->m_PlayerStatsSaveData->writeToObjectInternal()->get("version"), rt::Value("2"));
    EXPECT_TRUE(keysOf(player->m_RuntimeOptions->writeToObjectInternal()).empty());
}

TEST_F(DDLObjectTest, AppliedDataIsUpgradedAndMarkedOnlyWhenTheUpgradeSucceeds) {
    auto player = makePlayer();
    auto stats = player->m_PlayerStatsSaveData;
    const uint32_t hash = io2::PlayerStatsSaveData::classNameHash();

    // No upgrade registered: applied as it is, nothing marked.
    auto data = rt::Object::create();
    data->set("totalFuses", rt::Value(4));
    // The first argument is the version of the stored form; the class version is the data's own
    // "version" key. With that key missing the data counts as "1", older than this class's "2", so
    // an upgrade is looked for.
    stats->applyObjectBase(DDLObject::kSaveDataVersion, data);
    EXPECT_EQ(stats->getTotalFuses(), 4);
    EXPECT_TRUE(stats->modifiedBits().none());
    EXPECT_TRUE(hasLogLine("Unable to upgrade data: " + std::to_string(hash)));

    DDLRegistry::addVersionUpgrade(hash, "1",
                                   [](rt::Object& upgraded) { upgraded.set("version", rt::Value("2")); });
    data = rt::Object::create();
    data->set("version", rt::Value("1"));
    data->set("totalVisits", rt::Value(5));
    stats->applyObjectBase(DDLObject::kSaveDataVersion, data);
    EXPECT_EQ(stats->getTotalVisits(), 5);
    // The field the data brought is marked, so that the upgraded form gets stored; fields absent
    // from the data stay unmarked.
    EXPECT_TRUE(stats->isFieldModified(io2::PlayerStatsSaveData::kModifiedBitTotalVisits));
    EXPECT_EQ(stats->modifiedBits().count(), 1u);
    EXPECT_EQ(DDLRegistry::dirtyObjects().size(), 1u);

    // A class of version "1" drops the key and never upgrades.
    data = rt::Object::create();
    data->set("version", rt::Value("7"));
    data->set("lootId", rt::Value(3));
    auto item = ItemSaveData::create("loaded", DDLObject::kSaveDataNullParent);
    item->applyObjectBase(DDLObject::kSaveDataVersion, data);
    EXPECT_EQ(item->getLootId(), 3);
    EXPECT_FALSE(data->hasOwnProperty("version"));
    EXPECT_TRUE(item->modifiedBits().none());
}

TEST_F(DDLObjectTest, AppliedParentReferenceLinksOrFailsWithoutMoving) {
    auto player = makePlayer();
    auto item = ItemSaveData::create("123/itemUpgrades/X", DDLObject::kSaveDataNullParent);
    auto data = rt::Object::create();
    data->set("ddlObjectParent", rt::Value(fieldHash("123/itemUpgrades")));
    item->applyObjectBase(DDLObject::kSaveDataVersion, data);
    EXPECT_EQ(item->getParent(), player->m_ItemUpgrades->getDDLArrayObject());
    // Linking on load follows what is already stored and so is no change to save.
    EXPECT_TRUE(item->modifiedBits().none());

    data = rt::Object::create();
    data->set("ddlObjectParent", rt::Value("42"));
    // No record holds the key "42". The lookup has to fail before the old link is cut, or the item
    // would end up without a parent.
    EXPECT_THROW(item->applyObjectBase(DDLObject::kSaveDataVersion, data), rt::Error);
    EXPECT_EQ(item->getParent(), player->m_ItemUpgrades->getDDLArrayObject());
}

TEST_F(DDLObjectTest, AcknowledgementClearsOnlyWhatItsBatchCarried) {
    auto player = makePlayer();
    const uint32_t levelBit = PlayerSaveData::kModifiedBitLevel;

    // A change while the save is in flight survives its acknowledgement.
    player->setLevel(2);
    auto first = DDLRegistry::collectDirtyEnvelopes();
    player->setLevel(3);
    // The batch carried level 2 and the record now holds 3, so clearing the bit on its
    // acknowledgement would lose the 3.
    DDLRegistry::markSaved(first->batchId);
    EXPECT_TRUE(player->isFieldModified(levelBit));

    // An earlier acknowledgement does not settle a later batch still in flight...
    auto second = DDLRegistry::collectDirtyEnvelopes();
    player->setMedals(1);
    // Level is still unsettled when the third batch is collected, so that batch carries it as well
    // as medals. Settling the second must leave the bit for the third.
    auto third = DDLRegistry::collectDirtyEnvelopes();
    EXPECT_EQ(DDLRegistry::pendingBatchCount(), 2u);
    DDLRegistry::markSaved(second->batchId);
    EXPECT_TRUE(player->isFieldModified(levelBit));
    EXPECT_TRUE(player->isFieldModified(PlayerSaveData::kModifiedBitMedals));

    // ...so when that batch is lost, its changes go out again.
    DDLRegistry::markFailed(third->batchId);
    auto resent = DDLRegistry::collectDirtyEnvelopes();
    ASSERT_TRUE(resent);
    EXPECT_EQ(keysOf(dataOf(resent->envelopes->at(0).asObject())),
              (std::vector<std::string>{"version", "level", "medals"}));
    DDLRegistry::markSaved(resent->batchId);
    EXPECT_TRUE(player->modifiedBits().none());
    EXPECT_EQ(DDLRegistry::pendingBatchCount(), 0u);
}

TEST_F(DDLObjectTest, ReadOnlyTreesAreNeverSent) {
    auto player = makePlayer();
    player->setLevel(4);
    player->setReadWrite(false);
    EXPECT_FALSE(player->m_PlayerStatsSaveData->isReadWrite());
    EXPECT_FALSE(player->m_Pets->getDDLArrayObject()->isReadWrite());

    // Queued before it became read-only: dropped and cleared.
    EXPECT_TRUE(collectEnvelopes().empty());
    EXPECT_TRUE(player->modifiedBits().none());

    auto pet = PetSaveData::create(DDLObject::kSaveObjectNameAutoGenerate, player->m_Pets);
    // New records take the flag from their parent, and the records made beneath them take it in
    // turn.
    EXPECT_FALSE(pet->isReadWrite());
    EXPECT_FALSE(pet->m_StatIncFromFusion->isReadWrite());
    pet->setLevel(5);
    EXPECT_TRUE(pet->isFieldModified(PetSaveData::kModifiedBitLevel));
    EXPECT_TRUE(DDLRegistry::dirtyObjects().empty());
}

TEST_F(DDLObjectTest, DestroyQueuesDeletesAndUnregisterDropsQuietly) {
    auto player = makePlayer();
    auto pet = PetSaveData::create(DDLObject::kSaveObjectNameAutoGenerate, player->m_Pets);
    const std::string petHash = pet->getFieldSpecificationHash();
    const std::string childHash = pet->m_StatIncFromCrystals->getFieldSpecificationHash();
    player->m_Pets->splice(0, 1);
    pet->destroy();
    // The keys are free at once, while the delete envelopes wait in the queue for the next
    // collection.
    EXPECT_EQ(DDLRegistry::getObjectByHash(petHash), nullptr);
    EXPECT_EQ(DDLRegistry::getObjectByHash(childHash), nullptr);
    // The pet, its two stat records and the list of its skill options.
    auto envelopes = collectEnvelopes();
    ASSERT_EQ(envelopes.size(), 4u);
    for (const auto& envelope : envelopes)
        EXPECT_EQ(envelope->get("type"), rt::Value("delete"));

    player->setLevel(9);
    auto batch = DDLRegistry::collectDirtyEnvelopes();
    player->setMedals(2);
    // unregister() takes the whole tree with it, here down to no registered object, and also drops
    // the queued medals change, with no delete sent.
    player->unregister();
    EXPECT_TRUE(DDLRegistry::dirtyObjects().empty());
    EXPECT_EQ(DDLRegistry::objectCount(), 0u);
    // The late acknowledgement must find nothing to settle: the record has left, so its level bit
    // stays as it was.
    DDLRegistry::markSaved(batch->batchId);
    EXPECT_TRUE(player->isFieldModified(PlayerSaveData::kModifiedBitLevel));
}

} // namespace

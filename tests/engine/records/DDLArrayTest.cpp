/*
 * Checks the arrays inside the save records: native ones hold plain values, aggregate ones hold
 * child records that have the array as their parent. The tests change an array and then look at
 * two things, its contents and what the registry has queued for saving. A fixed native array is
 * saved as a field of its owner, while a dynamic one is queued and sent by itself. Where a test
 * must see only its own changes, saveAndAcknowledge first empties the queue.
 */
#include "engine/records/DDLArray.h"
#include "engine/records/DDLArrayObject.h"
#include "engine/records/DDLRegistry.h"
#include "generated/Io2Fixture.h"
#include "generated/io2/ChatSaveData.h"
#include "generated/io2/PetSaveData.h"
#include "generated/io2/PlayerSaveData.h"
#include "rt/lang/Array.h"
#include "rt/lang/Error.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace {

using engine::DDLArray;
using engine::DDLObject;
using engine::DDLRegistry;
using io2::PetSaveData;
using io2::PlayerSaveData;

class DDLArrayTest : public io2test::Io2Fixture {
protected:
    void SetUp() override {
        Io2Fixture::SetUp();
        m_Player = makePlayer();
    }

    // Returns the message so that a table of cases can compare texts, and "no error" when nothing
    // was thrown. Only rt::Error is caught; another exception fails the test.
    std::string expectError(const std::function<void()>& action) {
        try {
            action();
        } catch (const rt::Error& error) {
            return error.message();
        }
        return "no error";
    }

    std::shared_ptr<PlayerSaveData> m_Player;
};

TEST_F(DDLArrayTest, FixedNativeArrayMarksItsFieldInTheRecord) {
    const auto& party = m_Player->m_Party;
    EXPECT_EQ(party->getAt(0), rt::Value(-1));
    EXPECT_TRUE(m_Player->modifiedBits().none());

    party->setAt(2, rt::Value(5));
    EXPECT_TRUE(m_Player->isFieldModified(PlayerSaveData::kModifiedBitParty));
    // The owner is queued, not the array, since the party travels as part of the player's record.
    EXPECT_EQ(DDLRegistry::dirtyObjects(), std::vector<std::shared_ptr<DDLObject>>{m_Player});
    saveAndAcknowledge();

    // 5.0 equals the stored 5, so this is no change and nothing is queued.
    party->setAt(2, rt::Value(5.0));
    EXPECT_TRUE(DDLRegistry::dirtyObjects().empty());
}

TEST_F(DDLArrayTest, IndexAndTypeChecks) {
    auto pet = PetSaveData::create(DDLObject::kSaveObjectNameAutoGenerate, m_Player->m_Pets);
    const auto& party = m_Player->m_Party;
    const auto& pets = m_Player->m_Pets;
    struct Case {
        std::function<void()> action;
        std::string message;
    };
    // The party has six entries, so 6 is the first index past its end. The list of pets holds the
    // one made above, so index 0 exists there and the refusal is about the type.
    const Case cases[] = {
        {[&] { party->getProperty(rt::Value(6)); }, "Invalid index"},
        {[&] { party->getProperty(rt::Value(-1)); }, "Invalid index"},
        {[&] { party->getProperty(rt::Value("abc")); }, "Invalid index"},
        {[&] { party->initializeElement(6, rt::Value(0)); }, "Invalid index"},
        {[&] { party->push(rt::Value(1)); }, "fixed arrays can't call extend their length"},
        {[&] { party->setAt(0, rt::Value(pet)); }, "native arrays are only for native primitive types!"},
        {[&] { pets->setAt(0, rt::Value(3)); }, "aggregate arrays are only for object types!"},
        {[&] { pets->setAt(0, rt::Value::null()); }, "aggregate arrays are only for object types!"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(expectError(c.action), c.message);

    // Values that are not truthy count as "null" and go into native arrays.
    const rt::Value falsy[] = {rt::Value(0), rt::Value(false), rt::Value("")};
    // The values go into slots 1 to 3, so slot 2 holds false, which the truncated index 2.5 reads
    // below.
    for (int32_t i = 0; i < 3; ++i) {
        EXPECT_EQ(expectError([&] { party->setAt(i + 1, falsy[i]); }), "no error");
        EXPECT_EQ(party->getAt(i + 1), falsy[i]);
    }
    // Indices are truncated.
    EXPECT_EQ(party->getProperty(rt::Value(2.5)), rt::Value(false));
}

TEST_F(DDLArrayTest, FailedPushLeavesANullSlot) {
    const auto& pets = m_Player->m_Pets;
    // The list grows before the value is refused, and the growth stays. Code that walks such a
    // list has to expect a null entry.
    EXPECT_EQ(expectError([&] { pets->push(rt::Value(3)); }), "aggregate arrays are only for object types!");
    ASSERT_EQ(pets->length(), 1);
    EXPECT_TRUE(pets->getAt(0).isNull());
}

TEST_F(DDLArrayTest, SpliceMovesTheTailAndUnparentsWhatItOverwrites) {
    struct Case {
        std::vector<std::string> initial;
        int32_t start;
        int32_t deleteCount;
        bool insertsX;
        std::vector<std::string> expected;
        // Elements that lost their parent.
        std::vector<std::string> orphans;
    };
    // In the first case C moves down over B, so B loses its parent. In the second, C is cut off by
    // the shorter length without being overwritten, so it keeps its parent and is no orphan. In
    // the last, B moves up to make room for X and stays in the list.
    const Case cases[] = {
        {{"A", "B", "C"}, 1, 1, false, {"A", "C"}, {"B"}},
        {{"A", "B", "C"}, 2, 1, false, {"A", "B"}, {}},
        {{"A", "B", "C"}, 1, 1, true, {"A", "X", "C"}, {"B"}},
        {{"A", "B"}, 1, 0, true, {"A", "X", "B"}, {}},
    };
    for (const Case& c : cases) {
        // Each case needs a registry without the records and the queue of the one before; the
        // player is made only after it is set up again.
        engine::DDLRegistry::reset();
        io2::Io2Global::init();
        auto player = makePlayer();
        const auto& pets = player->m_Pets;
        std::map<std::string, std::shared_ptr<PetSaveData>> byName;
        for (const std::string& name : c.initial) {
            byName[name] = PetSaveData::create(DDLObject::kSaveObjectNameAutoGenerate, pets);
            byName[name]->setName(name);
        }
        // Creating and naming the pets queues them. After this save, whatever is dirty below comes
        // from the splice.
        saveAndAcknowledge();
        std::vector<rt::Value> items;
        if (c.insertsX) {
            // X starts without a parent, so its absence from the expected orphans shows that the
            // splice gave it one.
            byName["X"] = PetSaveData::create("X", DDLObject::kSaveDataNullParent);
            byName["X"]->setName("X");
            items.push_back(rt::Value(byName["X"]));
        }
        pets->splice(c.start, c.deleteCount, items);

        std::vector<std::string> names;
        for (int32_t i = 0; i < pets->length(); ++i)
            names.push_back(pets->recordAt<PetSaveData>(i)->getName());
        EXPECT_EQ(names, c.expected);
        std::vector<std::string> orphans;
        // The map runs in name order, so the expected orphans must be listed in that order too.
        for (const auto& [name, pet] : byName) {
            if (!pet->getParent())
                orphans.push_back(name);
        }
        EXPECT_EQ(orphans, c.orphans);
        // An orphan is queued with its parent bit set; a moved element stays clean.
        for (const std::string& name : c.initial) {
            const bool isOrphan = !byName[name]->getParent();
            // X is left out here because it is new and has not been saved yet.
            EXPECT_EQ(byName[name]->isFieldModified(DDLObject::kModifiedBitParent), isOrphan) << name;
            EXPECT_EQ(std::count(DDLRegistry::dirtyObjects().begin(), DDLRegistry::dirtyObjects().end(),
                                 byName[name]),
                      isOrphan ? 1 : 0)
                << name;
        }
    }
}

TEST_F(DDLArrayTest, PopOnAnEmptyArrayReturnsNull) {
    // The length must stay 0 and not drop to -1.
    EXPECT_TRUE(m_Player->m_Pets->pop().isNull());
    EXPECT_EQ(m_Player->m_Pets->length(), 0);
}

TEST_F(DDLArrayTest, LoadedValuesFillFixedArraysWithoutResizing) {
    auto values = rt::Array::of({rt::Value(1), rt::Value(2), rt::Value(3)});
    // A list shorter than the array fills the front and leaves the rest: three values go in, and
    // the last three entries keep -1.
    m_Player->m_Party->applyObject(rt::Value(values));
    EXPECT_EQ(m_Player->m_Party->getArrayValues()->items(),
              (std::vector<rt::Value>{rt::Value(1), rt::Value(2), rt::Value(3), rt::Value(-1), rt::Value(-1),
                                      rt::Value(-1)}));
    // A longer list is cut to the array's length: of 1, 2, 3 only the first two are taken.
    auto twoEntries = DDLArray::create(DDLArray::kArrayTypeNative, 2, "two", m_Player);
    twoEntries->applyObject(rt::Value(values));
    EXPECT_EQ(twoEntries->getArrayValues()->items(), (std::vector<rt::Value>{rt::Value(1), rt::Value(2)}));
    // Loading is not a change by the player, so it marks no field; otherwise loaded values would
    // be sent straight back.
    EXPECT_TRUE(m_Player->modifiedBits().none());
    // Input of the wrong kind is logged and does not throw.
    twoEntries->applyObject(rt::Value("not a list"));
    EXPECT_TRUE(hasLogLine("input object was not an array."));
}

TEST_F(DDLArrayTest, RecordListTakesOnlyItsOwnRecords) {
    auto first = PetSaveData::create(DDLObject::kSaveObjectNameAutoGenerate, m_Player->m_Pets);
    auto second = PetSaveData::create(DDLObject::kSaveObjectNameAutoGenerate, m_Player->m_Pets);
    const auto list = m_Player->m_Pets->getDDLArrayObject();
    const auto stranger = PetSaveData::create("stranger", DDLObject::kSaveDataNullParent);
    // The list must hold each of the array's records exactly once: the first is one short, the
    // second names a record twice, and the third has a record from elsewhere.
    const std::vector<rt::Value> refused[] = {
        {rt::Value(first)},
        {rt::Value(first), rt::Value(first)},
        {rt::Value(first), rt::Value(stranger)},
    };
    for (const auto& values : refused) {
        EXPECT_THROW(list->applyObjectBase(DDLObject::kSaveDataVersion, rt::Array::create(values)),
                     rt::Error);
        // A refused list must leave the order untouched, so second is still at index 1 after each
        // try.
        EXPECT_EQ(m_Player->m_Pets->recordAt<PetSaveData>(1), second);
    }
    // The same two records in another order are accepted, and the array takes over that order.
    list->applyObjectBase(DDLObject::kSaveDataVersion, rt::Array::of({rt::Value(second), rt::Value(first)}));
    EXPECT_EQ(m_Player->m_Pets->recordAt<PetSaveData>(0), second);
    EXPECT_EQ(m_Player->m_Pets->recordAt<PetSaveData>(1), first);
}

TEST_F(DDLArrayTest, DynamicNativeListIsSavedByItself) {
    auto chat = m_Player->m_ChatSaveData;
    chat->m_MutedPlayers->push(rt::Value(77));
    chat->m_MutedPlayers->push(rt::Value(78));
    // Unlike the fixed party, this list marks no field in the record that holds it.
    EXPECT_TRUE(chat->modifiedBits().none());
    const auto envelopes = collectEnvelopes();
    // Two pushes make one envelope, because the list is queued once and sent whole.
    ASSERT_EQ(envelopes.size(), 1u);
    EXPECT_EQ(envelopes[0]->get("saveObjectFieldSpecification"), rt::Value("123/chatSaveData/mutedPlayers"));
    // A list of plain values is not a record of some class, so no class hash goes with it.
    EXPECT_FALSE(envelopes[0]->hasOwnProperty("classNameHash"));
    auto data = std::dynamic_pointer_cast<rt::Array>(dataOf(envelopes[0]));
    ASSERT_TRUE(data);
    EXPECT_EQ(data->items(), (std::vector<rt::Value>{rt::Value(77), rt::Value(78)}));
}

} // namespace

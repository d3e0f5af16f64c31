// Talisman, slot and crystal values: their copies to and from save records
// (slots included, both ways), binding, the slot rule, and the recipe's
// own answers.

#include "generated/Io2Fixture.h"

#include "engine/creatures/TalismanRecipeIcons.h"
#include "engine/creatures/TalismanRecipeTag.h"
#include "engine/defs/vo/TimeLengthVO.h"
#include "engine/records/CrystalDataVO.h"
#include "engine/records/DDLArray.h"
#include "engine/records/TalismanCrystalDataVO.h"
#include "engine/records/TalismanDataVO.h"
#include "generated/io2/CrystalSaveData.h"
#include "generated/io2/TalismanCrystalSaveData.h"
#include "generated/io2/TalismanSaveData.h"
#include "rt/lang/Error.h"
#include "rt/lang/Vector.h"

namespace {

using game::tracked::CrystalDataVO;
using game::tracked::TalismanCrystalDataVO;
using game::tracked::TalismanDataVO;

// Builds a slot that belongs to no save record. The power follows the type, so type 2 gets 42 and
// type 4 gets 44, while each crystal has attack 3 and defense 4; the tests below rely on those
// numbers. An elementId left at -1 is the same id that resetting a crystal leaves behind.
std::shared_ptr<TalismanCrystalDataVO> makeTalismanSlot(int32_t type, int32_t elementLock = 0,
                                                        int32_t elementId = -1) {
    auto slot = std::make_shared<TalismanCrystalDataVO>();
    slot->setType(type);
    slot->setElementLock(elementLock);
    slot->setTypeModifiers(type == 1 ? 0 : 2);
    slot->setPercentPower(40 + type);
    slot->setUnlocked(true);
    auto crystal = std::make_shared<CrystalDataVO>();
    crystal->setElementId(elementId);
    crystal->setAttack(3);
    crystal->setDefense(4);
    slot->setCrystalData(crystal);
    return slot;
}

// Compares two slots by value, crystal included, and says nothing about whether they share
// objects. Tests that care about identity check the pointers themselves.
void expectSameTalismanSlot(const TalismanCrystalDataVO& actual, const TalismanCrystalDataVO& expected) {
    EXPECT_EQ(actual.m_Type, expected.m_Type);
    EXPECT_EQ(actual.m_ElementLock, expected.m_ElementLock);
    EXPECT_EQ(actual.m_TypeModifiers, expected.m_TypeModifiers);
    EXPECT_EQ(actual.m_PercentPower, expected.m_PercentPower);
    EXPECT_EQ(actual.m_IsUnlocked, expected.m_IsUnlocked);
    // Guards the dereferences below. A failed ASSERT returns from this helper only, so the calling
    // test carries on with its next line.
    ASSERT_TRUE(actual.m_CrystalData && expected.m_CrystalData);
    EXPECT_EQ(actual.m_CrystalData->m_ElementId, expected.m_CrystalData->m_ElementId);
    EXPECT_EQ(actual.m_CrystalData->m_Attack, expected.m_CrystalData->m_Attack);
    EXPECT_EQ(actual.m_CrystalData->m_Defense, expected.m_CrystalData->m_Defense);
}

// Answers for rarity 3 alone and gives an empty path for the rest, so a test can tell a rarity
// with an icon from one without.
class FixedTalismanRecipeIcons final : public engine::TalismanRecipeIcons {
public:
    std::string recipeIconOfRarity(int32_t rarity) const override {
        return rarity == 3 ? "loot/recipe_rare.png" : "";
    }
};

} // namespace

class TalismanRecordsTest : public io2test::Io2Fixture {};

// A talisman reward with slots used to stop half-way ("crystals
// unimplemented"): its slots and crystals now reach the record and come back.
TEST_F(TalismanRecordsTest, SlotsGoToTheSaveRecordAndComeBack) {
    TalismanDataVO talisman;
    talisman.setRecipeId(7);
    // The three types differ on purpose: a slot whose type is already present would take that
    // slot's place, and the list would end up shorter than three.
    talisman.setTalismanCrystalData(makeTalismanSlot(1));
    talisman.setTalismanCrystalData(makeTalismanSlot(2, 3, 3));
    talisman.setTalismanCrystalData(makeTalismanSlot(4, 0, 408));

    const auto saved = io2::TalismanSaveData::create("t", engine::DDLObject::kSaveDataNullParent);
    ASSERT_NO_THROW(talisman.copyToSaveData(saved));
    EXPECT_EQ(saved->getRecipeId(), 7);
    ASSERT_EQ(saved->m_TalismanCrystals->length(), 3);
    // Index 1 is the second slot added, so finding type 2 with lock 3 here shows that the order of
    // the slots survives the copy.
    const auto savedSlot = saved->m_TalismanCrystals->recordAt<io2::TalismanCrystalSaveData>(1);
    EXPECT_EQ(savedSlot->getType(), 2);
    EXPECT_EQ(savedSlot->getElementLock(), 3);
    EXPECT_EQ(savedSlot->m_Crystal->getDefense(), 4);

    // The copy takes its values from the record but stays unbound. Its slots are unbound as well,
    // which the loop checks one by one, so later setters on the copy have no record to write to.
    const auto copy = TalismanDataVO::newCopyFromSaveData(*saved);
    EXPECT_EQ(copy->m_RecipeId, 7);
    EXPECT_EQ(copy->getSaveData(), nullptr);
    ASSERT_TRUE(copy->m_CrystalSlots);
    ASSERT_EQ(copy->m_CrystalSlots->length(), 3u);
    for (uint32_t index = 0; index < 3; ++index) {
        const auto slot = copy->m_CrystalSlots->items()[index].as<TalismanCrystalDataVO>();
        expectSameTalismanSlot(*slot, *talisman.m_CrystalSlots->items()[index].as<TalismanCrystalDataVO>());
        EXPECT_EQ(slot->getSaveData(), nullptr);
    }

    // Copying a talisman with fewer slots leaves the record with exactly its slots.
    TalismanDataVO smaller;
    // The record still holds three slots from the first copy. Type 4 at index 0 afterwards shows
    // that the old type 1 entry went, not only the surplus at the end.
    smaller.setTalismanCrystalData(makeTalismanSlot(4));
    smaller.copyToSaveData(saved);
    ASSERT_EQ(saved->m_TalismanCrystals->length(), 1);
    EXPECT_EQ(saved->m_TalismanCrystals->recordAt<io2::TalismanCrystalSaveData>(0)->getType(), 4);
}

TEST_F(TalismanRecordsTest, BoundRecordsReadAndWriteThrough) {
    const auto saved = io2::TalismanSaveData::create("t", engine::DDLObject::kSaveDataNullParent);
    saved->setRecipeId(4);
    // Passing the talisman's list as the parent is what puts the slot record into it; the talisman
    // built below finds its one slot there without a separate push.
    const auto savedSlot = io2::TalismanCrystalSaveData::create(std::nullopt, saved->m_TalismanCrystals);
    savedSlot->setType(2);
    savedSlot->setPercentPower(0);
    TalismanDataVO talisman(saved);
    EXPECT_EQ(talisman.m_RecipeId, 4);
    ASSERT_EQ(talisman.m_CrystalSlots->length(), 1u);
    const auto slot = talisman.getCrystalByType(2);
    ASSERT_TRUE(slot);
    // A strength saved as 0 is full strength, and the record says so now.
    EXPECT_EQ(slot->m_PercentPower, 100);
    EXPECT_EQ(savedSlot->getPercentPower(), 100);
    // The crystal is bound along with its slot, two levels below the talisman's record, and a
    // plain setter still reaches the saved value.
    slot->m_CrystalData->setAttack(9);
    EXPECT_EQ(savedSlot->m_Crystal->getAttack(), 9);
    slot->resetCrystalData();
    EXPECT_EQ(savedSlot->m_Crystal->getElementId(), -1);
    talisman.setRecipeId(8);
    EXPECT_EQ(saved->getRecipeId(), 8);

    // A new slot bound to the talisman's record joins its list with an empty crystal.
    const auto fresh = makeTalismanSlot(4, 0, 2);
    // Binding carries the type over but not the crystal: this one had element 2, attack 3 and
    // defense 4, and is no longer valid afterwards. A caller that wants to keep the crystal has to
    // set its values again after this call.
    fresh->createSaveData(saved);
    EXPECT_EQ(saved->m_TalismanCrystals->length(), 2);
    EXPECT_EQ(fresh->getSaveData()->getType(), 4);
    EXPECT_FALSE(fresh->m_CrystalData->isValid());
    // A second call on a slot that is already bound adds no further entry, so the list stays at
    // two.
    fresh->createSaveData(saved);
    EXPECT_EQ(saved->m_TalismanCrystals->length(), 2);
}

// The index is the record's; a record that never got one is logged.
TEST_F(TalismanRecordsTest, TheIndexComesFromTheRecord) {
    const auto saved = io2::TalismanSaveData::create("t", engine::DDLObject::kSaveDataNullParent);
    saved->setIndex(6);
    EXPECT_EQ(TalismanDataVO(saved).getIndex(), 6);
    // This has to come before the index is set to -1, because the log lines collect over the whole
    // test.
    EXPECT_TRUE(m_LogLines.empty());
    saved->setIndex(-1);
    // The bad index is still returned as it stands; the log line is the only other effect checked.
    EXPECT_EQ(TalismanDataVO(saved).getIndex(), -1);
    EXPECT_TRUE(hasLogLine("we got some talisman data that has a bad index, maybe add index now?"));
}

// An unbound slot starts with strength 0, unlike a bound one, where a saved 0 turns into 100. It
// also has a crystal object from the start, an empty one, so emptiness is asked with isValid() and
// not with a null check. A talisman without slots answers the slot questions with null, false or
// empty text instead of failing.
TEST_F(TalismanRecordsTest, UnboundSlotAndCrystalDefaults) {
    const TalismanCrystalDataVO slot;
    EXPECT_EQ(slot.m_Type, 0);
    EXPECT_EQ(slot.m_PercentPower, 0);
    ASSERT_TRUE(slot.m_CrystalData);
    EXPECT_FALSE(slot.m_CrystalData->isValid());
    const TalismanDataVO talisman;
    EXPECT_EQ(talisman.m_EquipedPet, -1);
    EXPECT_EQ(talisman.getIndex(), -1);
    EXPECT_EQ(talisman.getCrystalByType(1), nullptr);
    EXPECT_FALSE(talisman.canAddCrystals());
    EXPECT_EQ(talisman.describeThirdSlot(), "");
}

TEST_F(TalismanRecordsTest, ASlotReplacesItsTypeOrJoinsUpToThree) {
    struct Case {
        std::vector<int32_t> types;
        int32_t added;
        std::vector<int32_t> expected;
        bool isNewSlotPresent;
    };
    // Equal types are replaced where they stand, and an entry of type 0 counts as free: {1, 0, 2}
    // with 4 added becomes {1, 4, 2}. Both zeros in {0, 0} end up as type 1. With three slots
    // taken and no match, as in {1, 2, 1} with 4 added, the new slot is dropped without an error.
    const Case cases[] = {
        {{1, 2}, 2, {1, 2}, true},       {{1, 2}, 4, {1, 2, 4}, true}, {{1, 2, 4}, 2, {1, 2, 4}, true},
        {{1, 0, 2}, 4, {1, 4, 2}, true}, {{0, 0}, 1, {1, 1}, true},    {{1, 2, 1}, 4, {1, 2, 1}, false},
    };
    for (const Case& test : cases) {
        TalismanDataVO talisman;
        for (const int32_t type : test.types) {
            // Built directly: the rule would merge equal types.
            if (!talisman.m_CrystalSlots)
                talisman.m_CrystalSlots = rt::VectorObject::create(TalismanCrystalDataVO::kAlias);
            talisman.m_CrystalSlots->push(rt::Value(makeTalismanSlot(type)));
        }
        const auto added = makeTalismanSlot(test.added);
        talisman.setTalismanCrystalData(added);
        std::vector<int32_t> types;
        bool isPresent = false;
        for (const rt::Value& item : talisman.m_CrystalSlots->items()) {
            types.push_back(item.as<TalismanCrystalDataVO>()->m_Type);
            // Compares pointers, not values. In {1, 2, 4} with 2 added the list of types looks the
            // same before and after, so only identity shows that the new slot went in.
            isPresent = isPresent || item.as<TalismanCrystalDataVO>() == added;
        }
        EXPECT_EQ(types, test.expected) << test.added;
        EXPECT_EQ(isPresent, test.isNewSlotPresent) << test.added;
    }
    TalismanDataVO talisman;
    const auto slot = makeTalismanSlot(1);
    talisman.setTalismanCrystalData(slot);
    // Adding the very same object again replaces it with itself, so the list must not grow.
    talisman.setTalismanCrystalData(slot);
    EXPECT_EQ(talisman.m_CrystalSlots->length(), 1u);
}

TEST_F(TalismanRecordsTest, CopyToSourceGivesTheTargetItsOwnCrystal) {
    TalismanDataVO source;
    source.setRecipeId(3);
    source.setEquipPet(2);
    source.setTalismanCrystalData(makeTalismanSlot(2, 5, 5));
    TalismanDataVO target;
    source.copyToSource(target);
    EXPECT_EQ(target.m_RecipeId, 3);
    // The equipped pet is not part of this copy: the source has 2, yet the target keeps its
    // default of -1.
    EXPECT_EQ(target.m_EquipedPet, -1);
    const auto copied = target.getCrystalByType(2);
    const auto original = source.getCrystalByType(2);
    ASSERT_TRUE(copied);
    expectSameTalismanSlot(*copied, *original);
    // Equal values are not enough here. A shared crystal would pass the comparison above, but the
    // write of 50 below would then show up in the source too.
    EXPECT_NE(copied->m_CrystalData, original->m_CrystalData);
    copied->m_CrystalData->setAttack(50);
    EXPECT_EQ(original->m_CrystalData->m_Attack, 3);
}

TEST_F(TalismanRecordsTest, CrystalCopiesToAndFromItsRecord) {
    const auto saved = io2::CrystalSaveData::create("c", engine::DDLObject::kSaveDataNullParent);
    CrystalDataVO crystal;
    crystal.setElementId(4);
    crystal.setAttack(3);
    crystal.setDefense(4);
    crystal.copyToSaveData(*saved);
    const auto copy = CrystalDataVO::newCopyFromSaveData(*saved);
    EXPECT_EQ(copy->m_ElementId, 4);
    EXPECT_EQ(copy->m_Attack + copy->m_Defense, 7);
    EXPECT_EQ(copy->getSaveData(), nullptr);
    // Resetting the unbound copy empties only the copy; the record it was read from keeps element
    // 4.
    copy->reset();
    EXPECT_FALSE(copy->isValid());
    EXPECT_EQ(saved->getElementId(), 4);
}

TEST(TalismanRecipeTag, ConstructionSecondsAndIcon) {
    engine::TalismanRecipeTag recipe;
    // Without a construction time the call throws a TypeError; it does not answer 0.
    EXPECT_THROW(recipe.getConstructionTimeInSeconds(), rt::TypeError);
    recipe.m_ConstructionTime = std::make_shared<engine::vo::TimeLengthVO>(90.7);
    // The fraction is cut off, not rounded: 90.7 seconds give 90, where rounding would give 91.
    EXPECT_EQ(recipe.getConstructionTimeInSeconds(), 90);
    recipe.m_Rarity = 3;
    // No icon source is installed yet, so even rarity 3 has no path. The same recipe object finds
    // one right after the install below, which means the source is looked up on each call.
    EXPECT_EQ(recipe.getIconPath(), "");
    engine::TalismanRecipeIcons::install(std::make_shared<FixedTalismanRecipeIcons>());
    EXPECT_EQ(recipe.getIconPath(), "loot/recipe_rare.png");
    recipe.m_Rarity = 1;
    EXPECT_EQ(recipe.getIconPath(), "");
    // The installed source is shared by the whole process and would outlive this test, so it is
    // taken out again.
    engine::TalismanRecipeIcons::install(nullptr);
}

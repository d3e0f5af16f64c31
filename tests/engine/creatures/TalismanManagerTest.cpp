// The talisman catalogue over a data table that takes the data file's AMF 3
// round trip: recipe progress against the player's saved records, the
// player's talismans by rarity, and talismans made from recipes with
// scripted draws.

#include "managers/DataTableFixture.h"

#include "engine/app/LocalizationManager.h"
#include "engine/creatures/ElementManager.h"
#include "engine/creatures/MonsterRarityManager.h"
#include "engine/creatures/TalismanManager.h"
#include "engine/creatures/TalismanNameTag.h"
#include "engine/creatures/TalismanPlayer.h"
#include "engine/creatures/TalismanRecipeTag.h"
#include "engine/creatures/TalismanTypeTag.h"
#include "engine/creatures/vo/ElementVO.h"
#include "engine/creatures/vo/MonsterRarityTagVO.h"
#include "engine/defs/Defs.h"
#include "engine/defs/Macro.h"
#include "engine/defs/MacroValVO.h"
#include "engine/records/DDLArray.h"
#include "engine/records/DDLRegistry.h"
#include "engine/records/TalismanCrystalDataVO.h"
#include "engine/records/TalismanDataVO.h"
#include "engine/util/MathUtils.h"
#include "generated/io2/Io2Global.h"
#include "generated/io2/ItemRecipeSaveData.h"
#include "generated/io2/PlayerSaveData.h"
#include "generated/io2/TalismanCrystalSaveData.h"
#include "generated/io2/TalismanSaveData.h"
#include "managers/session/RegisterClassAliases.h"
#include "rt/lang/Array.h"
#include "rt/lang/Vector.h"

#include <string>
#include <vector>

namespace {

using game::tracked::TalismanCrystalDataVO;
using game::tracked::TalismanDataVO;
using managers::TalismanManager;

// The main player's saved recipe progress and talismans, in a real save record.
class TalismanManagerFakePlayer final : public managers::TalismanPlayer {
public:
    // The save record itself is created with a null second argument, while the records below pass
    // the array they are to join.
    TalismanManagerFakePlayer() : m_Save(io2::PlayerSaveData::create("1", nullptr)) {}

    // A linear scan over the saved records that skips null entries. Null means the player has no
    // record for the recipe yet, and addItemRecipeProgress relies on that to decide whether to
    // create one.
    std::shared_ptr<io2::ItemRecipeSaveData> getItemRecipeProgress(int32_t recipeId) override {
        for (int32_t index = 0; index < m_Save->m_ItemRecipes->length(); ++index) {
            auto progress = m_Save->m_ItemRecipes->recordAt<io2::ItemRecipeSaveData>(index);
            if (progress && progress->getRecipeId() == recipeId)
                return progress;
        }
        return nullptr;
    }
    // Adding twice keeps the first record and its state, so progress already made is not set back.
    // Passing the array to create is what appends the new record to it.
    void addItemRecipeProgress(int32_t recipeId) override {
        if (getItemRecipeProgress(recipeId))
            return;
        const auto progress = io2::ItemRecipeSaveData::create(std::nullopt, m_Save->m_ItemRecipes);
        progress->setRecipeId(recipeId);
        // A fresh record starts at state 1. The test with the unknown recipe 99 reads this same 1
        // back, because no later step raises it.
        progress->setState(1);
    }
    std::shared_ptr<io2::TalismanSaveData> addNewTalismanData() override {
        const auto talisman = io2::TalismanSaveData::create(std::nullopt, m_Save->m_Talismans);
        // Indexes count up from 0 in the order of creation, so the first saved talisman of a test
        // has index 0.
        talisman->setIndex(m_NextIndex++);
        return talisman;
    }
    // Duplicates are found by pointer, not by content: two talismans of the same recipe both stay,
    // while the same object added again returns before the list is touched.
    void addTalismanData(const std::shared_ptr<TalismanDataVO>& talisman) override {
        for (const auto& known : m_Talismans) {
            if (known == talisman)
                return;
        }
        m_Talismans.push_back(talisman);
        // The push has to come first, since the manager rebuilds its view from the player's list.
        // Without this call the tests would read a view that lacks the new talisman.
        TalismanManager::updateTalismanList();
    }
    // Hands out the live list by reference, so whatever a caller does to it shows in m_Talismans.
    TalismanList& getTalismansList() override { return m_Talismans; }

    std::shared_ptr<io2::PlayerSaveData> m_Save;
    TalismanList m_Talismans;
    int32_t m_NextIndex = 0;
};

// Plays back the unseeded source; past the script it answers a spread
// sequence. New save records draw their names from the same source, so
// tests that save check what does not depend on the order of draws.
class TalismanManagerDraws {
public:
    // Installs a callback that captures this, so the object has to stay at its address until the
    // destructor takes the callback out again. The source it replaces is kept for that moment.
    explicit TalismanManagerDraws(std::vector<double> draws) : m_Draws(std::move(draws)) {
        m_Previous = engine::MathUtils::setRandomSource([this] {
            ++m_Total;
            if (m_Next < m_Draws.size())
                return m_Draws[m_Next++];
            // A linear congruential step cut to 31 bits and divided by 2^31, which keeps the
            // result in [0, 1). From the start value 1 the first step gives 1103527590, a draw of
            // about 0.514. The unsigned product may wrap, which is well defined.
            m_Spread = (m_Spread * 1103515245u + 12345u) & 0x7fffffffu;
            return m_Spread / 2147483648.0;
        });
    }
    // Puts back the source found at construction. Scopes that end in reverse order therefore
    // unwind correctly, and a script cannot leak into the next test.
    ~TalismanManagerDraws() { engine::MathUtils::setRandomSource(std::move(m_Previous)); }
    // Every draw taken.
    size_t used() const { return m_Total; }

private:
    std::vector<double> m_Draws;
    // Position in the script; it stops at the script's size, while m_Total goes on counting the
    // spread draws as well.
    size_t m_Next = 0;
    size_t m_Total = 0;
    // A fixed start value, so two objects with the same script play back the same numbers in every
    // run.
    uint32_t m_Spread = 1;
    engine::MathUtils::RandomSource m_Previous;
};

// The draw that makes randInRangeInt pick `choice` out of `count` values.
double talismanManagerPick(int32_t choice, int32_t count) {
    // Aims at the middle of the choice's share of [0, 1), away from the edges where rounding could
    // tip it over. For choice 5 of 11 this is 5.5 / 11 = 0.5, and 0.5 * 11 = 5.5 falls to 5.
    return (choice + 0.5) / count;
}

// Builds an object vector under the class alias of its elements, the form the managers' lists have
// in the data table. The aliases are registered in SetUp, before a table goes through the round
// trip.
template <typename T>
rt::Value talismanManagerVector(const char* alias, const std::vector<std::shared_ptr<T>>& items) {
    auto vector = rt::VectorObject::create(alias);
    for (const auto& item : items)
        vector->push(rt::Value(item));
    return rt::Value(vector);
}

// The id also makes the name, so recipe 30 is "recipe_30". The rarity is the 1-based rarity id,
// and through it the recipe gets its slot counts and its row of strengths.
std::shared_ptr<engine::TalismanRecipeTag> talismanManagerRecipe(int32_t id, int32_t rarity,
                                                                 int32_t rollRarity = 1) {
    auto recipe = std::make_shared<engine::TalismanRecipeTag>();
    recipe->id = id;
    recipe->name = "recipe_" + std::to_string(id);
    recipe->m_Rarity = rarity;
    recipe->m_RollRarity = rollRarity;
    // Whatever the data says is replaced by the player's progress.
    recipe->m_ProgressStatus = 3;
    return recipe;
}

// Slot counts per rarity id 1..6 (common..legendary).
struct TalismanManagerSlots {
    // Both ends count as possible values. Equal ends fix the number of slots whatever is drawn, as
    // {3, 3} does for the rare recipe.
    int32_t min;
    int32_t max;
};

} // namespace

// Each test loads its own catalogue through load(). The managers, definitions and record registry
// are global state, so they are cleared on both sides of a test, and the fake player stands in
// only for that time.
class TalismanManagerTest : public vex::test::DataTableTest {
protected:
    // The base fixture is set up first and torn down last. The record registry is emptied before
    // Io2Global fills it, and both precede the fake player, whose constructor already creates a
    // save record.
    void SetUp() override {
        DataTableTest::SetUp();
        engine::DDLRegistry::reset();
        io2::Io2Global::init();
        engine::Defs::current().reset();
        managers::RegisterClassAliases::registerClassAliases();
        m_Player = std::make_shared<TalismanManagerFakePlayer>();
        // install returns the player it replaces, which TearDown needs to put back.
        m_PreviousPlayer = managers::TalismanPlayer::install(m_Player);
    }
    // Undoes SetUp from the end: the fake player leaves first, then the definitions and the
    // registry are cleared, and the base fixture closes.
    void TearDown() override {
        managers::TalismanPlayer::install(m_PreviousPlayer);
        engine::Defs::current().reset();
        engine::DDLRegistry::reset();
        DataTableTest::TearDown();
    }

    // Rarities 1..6, elements flame (1) and aquatic (2) beside 93 and 408,
    // the recipes, and one row [low, high, flag] of strengths per rarity.
    void load(const std::vector<std::shared_ptr<engine::TalismanRecipeTag>>& recipes,
              const std::vector<TalismanManagerSlots>& slots, const std::vector<double>& strengthRow) {
        static const char* const kTags[] = {"common", "uncommon", "rare", "elite", "epic", "legendary"};
        std::vector<std::shared_ptr<managers::vo::MonsterRarityTagVO>> rarities;
        for (int32_t order = 0; order < 6; ++order) {
            auto rarity = std::make_shared<managers::vo::MonsterRarityTagVO>();
            // Ids start at 1 while the slots vector starts at 0, so slots[2] describes rarity 3,
            // "rare". The vector needs six entries, because the loop reads all of them without a
            // check.
            rarity->m_Id = order + 1;
            rarity->m_Name = kTags[order];
            rarity->m_MinTalismanCrystalSlots = slots[static_cast<size_t>(order)].min;
            rarity->m_MaxTalismanCrystalSlots = slots[static_cast<size_t>(order)].max;
            rarities.push_back(rarity);
        }
        std::vector<std::shared_ptr<managers::vo::ElementVO>> elements;
        // Random locks are expected to be 1 or 2 only. The entries 93 and 408 are in the catalogue
        // as well, so a draw that did not leave them out could show up as a wrong lock.
        for (const auto& [id, name] : std::vector<std::pair<int32_t, std::string>>{
                 {1, "flame"}, {2, "aquatic"}, {93, "random"}, {408, "wild"}}) {
            auto element = std::make_shared<managers::vo::ElementVO>();
            element->m_Id = id;
            element->m_Name = name;
            elements.push_back(element);
        }
        auto strengths = std::make_shared<game::MacroValVO>();
        strengths->id = 1;
        strengths->name = std::string(game::Macro::kTalismanCrystalRarityPercentPower);
        // All six rarities get the same row, so the strengths a test passes in hold whichever
        // rarity its recipe has.
        auto rows = rt::Array::create();
        for (int32_t order = 0; order < 6; ++order)
            rows->push(rt::Value(rt::Vector<double>::create(strengthRow)));
        strengths->valArr = rt::Value(rows);

        auto name = std::make_shared<engine::TalismanNameTag>();
        name->id = 1;
        name->name = "haste";
        name->m_LocName = "talisman_name_haste";
        auto type = std::make_shared<engine::TalismanTypeTag>();
        type->id = 1;
        type->name = "elemental";
        type->m_LocName = "talisman_type_elemental";

        // One table holds every list, each under the key its manager reads.
        auto table = rt::Object::create();
        table->set(managers::MonsterRarityManager::kDataKey,
                   talismanManagerVector(managers::vo::MonsterRarityTagVO::kAlias, rarities));
        table->set(managers::ElementManager::kDataKey,
                   talismanManagerVector(managers::vo::ElementVO::kAlias, elements));
        table->set(game::Macro::kDataKey, rt::Value(rt::Array::create({rt::Value(strengths)})));
        table->set(TalismanManager::kDataKey,
                   talismanManagerVector(engine::TalismanRecipeTag::kAlias, recipes));
        table->set(TalismanManager::kDataKeyNames,
                   talismanManagerVector(engine::TalismanNameTag::kAlias, std::vector{name}));
        table->set(TalismanManager::kDataKeyTypes,
                   talismanManagerVector(engine::TalismanTypeTag::kAlias, std::vector{type}));
        // The table has to be loaded before the init calls, which fill the catalogues from it.
        // Making a talisman later draws on all four: recipe, slot counts, element names and
        // strengths.
        loadDataTable(table);
        game::Macro::init();
        managers::MonsterRarityManager::init();
        managers::ElementManager::init();
        TalismanManager::init();
    }

    // Rare (id 3) recipe 30 with three slots, the others with none.
    void loadThreeSlotRare(const std::vector<double>& strengthRow) {
        // Every rarity starts without slots, and only index 2, which is rarity id 3, gets three.
        // With equal ends the count draw cannot change the result.
        std::vector<TalismanManagerSlots> slots(6, {0, 0});
        slots[2] = {3, 3};
        load({talismanManagerRecipe(30, 3)}, slots, strengthRow);
    }

    // Gives the types in slot order. A talisman without slots has a null m_CrystalSlots, not an
    // empty array, so that case is tested and yields an empty list.
    static std::vector<int32_t> slotTypes(const TalismanDataVO& talisman) {
        std::vector<int32_t> types;
        if (talisman.m_CrystalSlots) {
            for (const rt::Value& item : talisman.m_CrystalSlots->items())
                types.push_back(item.as<TalismanCrystalDataVO>()->m_Type);
        }
        return types;
    }
    // Has no check for a missing slot array or a bad index, so callers first establish how many
    // slots there are.
    static std::shared_ptr<TalismanCrystalDataVO> slotAt(const TalismanDataVO& talisman, size_t index) {
        return talisman.m_CrystalSlots->items()[index].as<TalismanCrystalDataVO>();
    }

    // Held by its concrete type so that tests can look into m_Save and m_Talismans directly; the
    // manager works on the same object through the installed interface.
    std::shared_ptr<TalismanManagerFakePlayer> m_Player;
    std::shared_ptr<managers::TalismanPlayer> m_PreviousPlayer;
};

// ---- making a talisman ------------------------------------------------------------------------

TEST_F(TalismanManagerTest, StartTwoGivesPrismaticPowerElementalWithTheirDraws) {
    // The row [50, 60, 0] allows the eleven whole percents from 50 to 60. A pick of 5 out of 11
    // therefore gives 55, and 10 out of 11 gives 60.
    loadThreeSlotRare({50, 60, 0});
    // count, start 2; prismatic: percent 55, modifier defense; power:
    // percent; elemental: percent 60, element aquatic (first by name), modifier attack.
    TalismanManagerDraws draws({0.5, talismanManagerPick(2, 3), talismanManagerPick(5, 11),
                                talismanManagerPick(1, 2), 0.0, talismanManagerPick(10, 11),
                                talismanManagerPick(0, 2), talismanManagerPick(0, 2)});
    const auto talisman = TalismanManager::createTalismanDataFromRecipe(30, false);
    ASSERT_TRUE(talisman);
    // Exactly the script's length: a ninth draw would have come from the spread sequence, and a
    // missing one would mean that a step no longer draws and the later values have shifted.
    EXPECT_EQ(draws.used(), 8u);
    EXPECT_EQ(talisman->m_RecipeId, 30);
    EXPECT_FALSE(talisman->getSaveData());
    // The types cycle through 1, 2, 4 from the drawn start. Start 2 is the third entry, so the
    // order is 4, then around to 1 and 2.
    ASSERT_EQ(slotTypes(*talisman), (std::vector<int32_t>{4, 1, 2}));

    const auto prismatic = slotAt(*talisman, 0);
    EXPECT_EQ(prismatic->m_PercentPower, 55);
    EXPECT_EQ(prismatic->m_TypeModifiers, TalismanManager::kCrystalModifierDefense);
    EXPECT_EQ(prismatic->m_ElementLock, 0);
    const auto power = slotAt(*talisman, 1);
    // The power slot still takes a percent draw, here 0.0, which would be 50 in this row. Its
    // strength is 100 all the same, so changing that draw must not change the slot.
    EXPECT_EQ(power->m_PercentPower, 100);
    EXPECT_EQ(power->m_TypeModifiers, TalismanManager::kCrystalModifierNone);
    EXPECT_EQ(power->m_ElementLock, 0);
    const auto elemental = slotAt(*talisman, 2);
    EXPECT_EQ(elemental->m_PercentPower, 60);
    EXPECT_EQ(elemental->m_ElementLock, 2);
    EXPECT_EQ(elemental->m_TypeModifiers, TalismanManager::kCrystalModifierAttack);
    for (size_t index = 0; index < 3; ++index)
        EXPECT_TRUE(slotAt(*talisman, index)->m_IsUnlocked) << index;
}

// Column 2 names the one slot type whose strength the roll leaves alone: it
// keeps its initial value, 0 unbound and 100 in a new save record.
TEST_F(TalismanManagerTest, TheFlagColumnLeavesOneSlotTypeAtItsInitialStrength) {
    // The flag is compared with the slot type: 1 is power, 2 elemental, 4 prismatic, and 0 matches
    // none. With flag 2 the elemental slot stays at 0 unbound but at 100 when saved, while
    // prismatic gets 70 both times.
    const struct {
        double flag;
        bool isSaved;
        std::vector<int32_t> percents; // power, elemental, prismatic
    } cases[] = {
        {0, false, {100, 70, 70}}, {1, false, {0, 70, 70}},  {2, false, {100, 0, 70}},
        {2, true, {100, 100, 70}}, {4, false, {100, 70, 0}}, {4, true, {100, 70, 100}},
    };
    for (const auto& c : cases) {
        // Clears the definitions of the previous case before a new table is loaded. The player's
        // save record is not cleared, so saved talismans pile up there; the checks look only at
        // the talisman just returned.
        engine::Defs::current().reset();
        loadThreeSlotRare({70, 70, c.flag});
        // With an empty script the spread sequence decides where the cycle starts. That does no
        // harm here: low and high are both 70, and slots are looked up by type, not by position.
        TalismanManagerDraws draws({});
        const auto talisman = TalismanManager::createTalismanDataFromRecipe(30, c.isSaved);
        ASSERT_TRUE(talisman);
        const int32_t types[] = {TalismanManager::kCrystalTypePower, TalismanManager::kCrystalTypeElemental,
                                 TalismanManager::kCrystalTypePrismatic};
        for (size_t index = 0; index < 3; ++index) {
            const auto slot = talisman->getCrystalByType(types[index]);
            ASSERT_TRUE(slot) << types[index];
            EXPECT_EQ(slot->m_PercentPower, c.percents[index])
                << "flag " << c.flag << (c.isSaved ? " saved" : "") << " type " << types[index];
        }
    }
}

TEST_F(TalismanManagerTest, ASavedTalismanAndItsSlotsGoToThePlayersRecords) {
    loadThreeSlotRare({50, 60, 0});
    TalismanManagerDraws draws({});
    const auto talisman = TalismanManager::createTalismanDataFromRecipe(30, true);
    ASSERT_TRUE(talisman);
    const auto& saved = talisman->getSaveData();
    ASSERT_TRUE(saved);
    // Creation itself puts the record into the player's save, and the talisman refers to that very
    // record, not to a copy.
    ASSERT_EQ(m_Player->m_Save->m_Talismans->length(), 1);
    EXPECT_EQ(m_Player->m_Save->m_Talismans->recordAt<io2::TalismanSaveData>(0), saved);
    EXPECT_EQ(saved->getRecipeId(), 30);
    EXPECT_EQ(talisman->getIndex(), 0);
    ASSERT_EQ(saved->m_TalismanCrystals->length(), 3);
    // Records and slots share one order, so index i means the same slot on both sides. Comparing
    // field by field shows that each rolled value reached the record and not only the object in
    // memory.
    for (int32_t index = 0; index < 3; ++index) {
        const auto record = saved->m_TalismanCrystals->recordAt<io2::TalismanCrystalSaveData>(index);
        const auto slot = slotAt(*talisman, static_cast<size_t>(index));
        EXPECT_EQ(slot->getSaveData(), record);
        EXPECT_EQ(record->getType(), slot->m_Type);
        EXPECT_TRUE(record->getIsUnlocked());
        EXPECT_EQ(record->getPercentPower(), slot->m_PercentPower);
        EXPECT_EQ(record->getElementLock(), slot->m_ElementLock);
        EXPECT_EQ(record->getTypeModifiers(), slot->m_TypeModifiers);
    }
    // A power slot has no element lock and no modifier: the new record's -1 and 0 stay.
    const auto power = talisman->getCrystalByType(TalismanManager::kCrystalTypePower);
    ASSERT_TRUE(power);
    EXPECT_EQ(power->m_ElementLock, -1);
    EXPECT_EQ(power->m_TypeModifiers, TalismanManager::kCrystalModifierNone);
    EXPECT_EQ(power->m_PercentPower, 100);
    const auto elemental = talisman->getCrystalByType(TalismanManager::kCrystalTypeElemental);
    ASSERT_TRUE(elemental);
    // Only flame and aquatic can be locks. Which of them comes up depends on the spread sequence,
    // from which the new records' names are drawn too, so the test accepts both.
    EXPECT_TRUE(elemental->m_ElementLock == 1 || elemental->m_ElementLock == 2) << elemental->m_ElementLock;
    EXPECT_GE(elemental->m_PercentPower, 50);
    EXPECT_LE(elemental->m_PercentPower, 60);
    // Making it does not hand it to the player's list.
    EXPECT_TRUE(m_Player->m_Talismans.empty());
}

TEST_F(TalismanManagerTest, SlotCountsOutsideOneToThree) {
    // Common: none; uncommon: five, which a talisman cannot hold.
    std::vector<TalismanManagerSlots> slots(6, {0, 0});
    // Index 1 is rarity id 2, so recipe 20 asks for five slots and recipe 10, of rarity 1, for
    // none.
    slots[1] = {5, 5};
    load({talismanManagerRecipe(10, 1), talismanManagerRecipe(20, 2)}, slots, {50, 60, 0});
    // One sequence for the whole test: the records' names come from it too.
    TalismanManagerDraws draws({});
    {
        const auto bare = TalismanManager::createTalismanDataFromRecipe(10, true);
        ASSERT_TRUE(bare);
        // Without slots the array is null, while the save record still has its crystal array, with
        // length 0.
        EXPECT_FALSE(bare->m_CrystalSlots);
        EXPECT_FALSE(bare->canAddCrystals());
        EXPECT_EQ(bare->getSaveData()->m_TalismanCrystals->length(), 0);
    }
    {
        // Only three slots are made, so no saved slot record is left without its slot.
        const auto full = TalismanManager::createTalismanDataFromRecipe(20, true);
        ASSERT_TRUE(full);
        // The three slots are one of each type; the two beyond them are dropped and no type
        // repeats.
        ASSERT_EQ(slotTypes(*full).size(), 3u);
        for (const int32_t type : {1, 2, 4})
            EXPECT_TRUE(full->getCrystalByType(type)) << type;
        EXPECT_EQ(full->getSaveData()->m_TalismanCrystals->length(), 3);
    }
    // An unknown recipe gives null before any record is made, even with saving asked for. The
    // count of 2 covers just the two talismans above.
    EXPECT_FALSE(TalismanManager::createTalismanDataFromRecipe(99, true));
    EXPECT_EQ(m_Player->m_Save->m_Talismans->length(), 2);
}

// ---- recipes and progress ---------------------------------------------------------------------

TEST_F(TalismanManagerTest, ProgressComesFromTheSavedRecordsAndOnlyRises) {
    load({talismanManagerRecipe(10, 1), talismanManagerRecipe(11, 1), talismanManagerRecipe(30, 3)},
         std::vector<TalismanManagerSlots>(6, {0, 0}), {50, 60, 0});
    // The record has to exist before onGameLoadComplete, which copies saved states into the recipe
    // tags. Recipes 10 and 30 have no record at that point, so 10 ends at kStatusNone in spite of
    // the 3 in its data.
    m_Player->addItemRecipeProgress(11);
    m_Player->getItemRecipeProgress(11)->setState(TalismanManager::kStatusOwned);
    TalismanManager::onGameLoadComplete();
    EXPECT_EQ(TalismanManager::getRecipeTag(10)->m_ProgressStatus, TalismanManager::kStatusNone);
    EXPECT_TRUE(TalismanManager::doesOwnRecipe(11));
    EXPECT_FALSE(TalismanManager::doesOwnRecipe(10));
    EXPECT_FALSE(TalismanManager::doesOwnRecipe(99));

    // Locked ranks below owned, so the call changes neither the saved record nor the tag. Both are
    // checked because the two must not drift apart.
    TalismanManager::forceSetRecipeStatus(11, TalismanManager::kStatusLocked);
    EXPECT_EQ(m_Player->getItemRecipeProgress(11)->getState(), TalismanManager::kStatusOwned);
    EXPECT_EQ(TalismanManager::getRecipeTag(11)->m_ProgressStatus, TalismanManager::kStatusOwned);

    // A newly owned recipe first counts as not yet seen, yet doesOwnRecipe already accepts it.
    // setSeenRecipe then raises it to owned, in the tag and in the record.
    TalismanManager::ownRecipe(30);
    EXPECT_EQ(m_Player->getItemRecipeProgress(30)->getState(), TalismanManager::kStatusOwnedButNotSeen);
    EXPECT_TRUE(TalismanManager::doesOwnRecipe(30));
    TalismanManager::setSeenRecipe(30);
    EXPECT_EQ(TalismanManager::getRecipeTag(30)->m_ProgressStatus, TalismanManager::kStatusOwned);
    EXPECT_EQ(m_Player->getItemRecipeProgress(30)->getState(), TalismanManager::kStatusOwned);

    // Owned recipes, rarest first.
    const auto owned = TalismanManager::getOwnedRecipes();
    // The result can be null when nothing is owned, so it is tested before use. Recipe 30 of
    // rarity 3 comes ahead of 11 of rarity 1, and 10 is left out.
    ASSERT_TRUE(owned);
    ASSERT_EQ(owned->size(), 2u);
    EXPECT_EQ((*owned)[0]->id, 30);
    EXPECT_EQ((*owned)[1]->id, 11);
    // An unknown recipe changes no record.
    TalismanManager::forceSetRecipeStatus(99, TalismanManager::kStatusOwned);
    // The record for 99 does get created, but it stays at the start state 1 and is not raised to
    // owned.
    ASSERT_TRUE(m_Player->getItemRecipeProgress(99));
    EXPECT_EQ(m_Player->getItemRecipeProgress(99)->getState(), 1);
}

TEST_F(TalismanManagerTest, NothingQualifiesGivesNoListRatherThanAnEmptyOne) {
    load({talismanManagerRecipe(10, 1)}, std::vector<TalismanManagerSlots>(6, {0, 0}), {50, 60, 0});
    TalismanManager::onGameLoadComplete();
    EXPECT_FALSE(TalismanManager::getOwnedRecipes());
    // The only recipe has rarity 1, so a query for rarity 2 has no match and gives null. Callers
    // have to test the result before they go through it.
    EXPECT_FALSE(TalismanManager::getRecipeTagsByRarity(2));
    EXPECT_FALSE(TalismanManager::getEquipableTalismans());
    auto worn = std::make_shared<TalismanDataVO>();
    worn->setRecipeId(10);
    // A talisman worn by a pet is not offered for equipping, so the list stays null although the
    // player now has a talisman.
    worn->setEquipPet(4);
    m_Player->addTalismanData(worn);
    EXPECT_FALSE(TalismanManager::getEquipableTalismans());
    EXPECT_FALSE(TalismanManager::hasModifiableTalismans());
}

TEST_F(TalismanManagerTest, NewRandomRecipesLeaveOutOwnedOnes) {
    load({talismanManagerRecipe(10, 1), talismanManagerRecipe(11, 1), talismanManagerRecipe(30, 3)},
         std::vector<TalismanManagerSlots>(6, {0, 0}), {50, 60, 0});
    TalismanManager::onGameLoadComplete();
    TalismanManager::ownRecipe(10);
    {
        // Recipe 10 is owned, so 11 is the only candidate left of rarity 1 and any draw leads to
        // it. The scope ends the script before the next calls.
        TalismanManagerDraws draws({0.1});
        const auto fresh = TalismanManager::getNewRandomRecipeTagByRarity(1);
        ASSERT_TRUE(fresh);
        EXPECT_EQ(fresh->id, 11);
    }
    // Now both recipes of rarity 1 are owned, and with no candidate left the answer is null rather
    // than an owned recipe.
    TalismanManager::ownRecipe(11);
    EXPECT_FALSE(TalismanManager::getNewRandomRecipeTagByRarity(1));
    TalismanManagerDraws draws({0.1});
    // This variant ignores ownership and chooses among all recipes of the rarity. It returns null
    // only where the catalogue has none, as for rarity 6 below.
    const auto any = TalismanManager::getRandomRecipeTagByRarity(1);
    ASSERT_TRUE(any);
    EXPECT_TRUE(any->id == 10 || any->id == 11);
    EXPECT_FALSE(TalismanManager::getRandomRecipeTagByRarity(6));
}

TEST_F(TalismanManagerTest, TalismansSortRarestFirstAndUnknownKeysShowThemselves) {
    load({talismanManagerRecipe(10, 1), talismanManagerRecipe(30, 3), talismanManagerRecipe(60, 6)},
         std::vector<TalismanManagerSlots>(6, {0, 0}), {50, 60, 0});
    // The order 10, 60, 30 is sorted in neither direction, so the result below cannot come from
    // insertion order. Each addTalismanData call also refreshes the manager's list.
    for (const int32_t recipeId : {10, 60, 30}) {
        auto talisman = std::make_shared<TalismanDataVO>();
        talisman->setRecipeId(recipeId);
        m_Player->addTalismanData(talisman);
    }
    const auto& sorted = TalismanManager::getTalismans();
    ASSERT_EQ(sorted.size(), 3u);
    EXPECT_EQ(sorted[0]->m_RecipeId, 60);
    EXPECT_EQ(sorted[1]->m_RecipeId, 30);
    EXPECT_EQ(sorted[2]->m_RecipeId, 10);
    // The comparator puts the rarer talisman first: it gives 1 when the first argument is the less
    // rare one, -1 the other way round and 0 for equal rarity.
    EXPECT_EQ(TalismanManager::sortTalismansByRarity(*sorted[2], *sorted[0]), 1);
    EXPECT_EQ(TalismanManager::sortTalismansByRarity(*sorted[0], *sorted[2]), -1);
    EXPECT_EQ(TalismanManager::sortTalismansByRarity(*sorted[1], *sorted[1]), 0);

    EXPECT_EQ(TalismanManager::getLocalizedName("haste"),
              managers::LocalizationManager::msg("talisman_name_haste"));
    EXPECT_EQ(TalismanManager::getLocalizedType("elemental"),
              managers::LocalizationManager::msg("talisman_type_elemental"));
    // A key without a tag comes back unchanged instead of as an empty text, and the miss is logged
    // once.
    EXPECT_EQ(TalismanManager::getLocalizedName("nope"), "nope");
    EXPECT_EQ(countLog("couldn't find the tag for talisman name: nope"), 1);
    EXPECT_EQ(TalismanManager::getLocalizedType("nada"), "nada");
    EXPECT_EQ(countLog("couldn't find the tag for talisman type: nada"), 1);
}

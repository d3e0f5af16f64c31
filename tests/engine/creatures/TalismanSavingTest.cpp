// A talisman made a part of the main player's saved state, the slot texts
// over the catalogues, and a crystal's sell value from its tuning row.

#include "managers/DataTableFixture.h"

#include "engine/app/LocalizationManager.h"
#include "engine/creatures/ElementManager.h"
#include "engine/creatures/TalismanPlayer.h"
#include "engine/creatures/vo/ElementVO.h"
#include "engine/defs/Defs.h"
#include "engine/defs/Macro.h"
#include "engine/defs/MacroValVO.h"
#include "engine/records/CrystalDataVO.h"
#include "engine/records/DDLArray.h"
#include "engine/records/DDLRegistry.h"
#include "engine/records/TalismanCrystalDataVO.h"
#include "engine/records/TalismanDataVO.h"
#include "generated/io2/CrystalSaveData.h"
#include "generated/io2/Io2Global.h"
#include "generated/io2/PlayerSaveData.h"
#include "generated/io2/TalismanCrystalSaveData.h"
#include "generated/io2/TalismanSaveData.h"
#include "managers/session/RegisterClassAliases.h"
#include "rt/lang/Array.h"
#include "rt/lang/Dictionary.h"
#include "rt/lang/Vector.h"

#include <string>
#include <vector>

namespace {

using game::tracked::CrystalDataVO;
using game::tracked::TalismanCrystalDataVO;
using game::tracked::TalismanDataVO;

// The main player's saved talismans, in a real save record.
class TalismanSavingPlayer final : public managers::TalismanPlayer {
public:
    TalismanSavingPlayer() : m_Save(io2::PlayerSaveData::create("1", nullptr)) {}

    // create has already appended the record when the index is taken, so length minus one is the
    // record's own position: 0 for the first talisman.
    std::shared_ptr<io2::TalismanSaveData> addNewTalismanData() override {
        const auto talisman = io2::TalismanSaveData::create(std::nullopt, m_Save->m_Talismans);
        talisman->setIndex(m_Save->m_Talismans->length() - 1);
        return talisman;
    }
    // Appends without looking for duplicates. If createSaveData handed the talisman over a second
    // time, the list would grow to 2, which the test on binding twice would notice.
    void addTalismanData(const std::shared_ptr<TalismanDataVO>& talisman) override {
        m_Talismans.push_back(talisman);
    }
    TalismanList& getTalismansList() override { return m_Talismans; }

    std::shared_ptr<io2::PlayerSaveData> m_Save;
    TalismanList m_Talismans;
};

// Makes a slot that is not bound to any save record. Its values live in the object alone until
// createSaveData copies them into a record.
std::shared_ptr<TalismanCrystalDataVO> talismanSavingSlot(int32_t type, uint32_t modifier, int32_t lock,
                                                          int32_t percent) {
    auto slot = std::make_shared<TalismanCrystalDataVO>();
    slot->setType(type);
    slot->setTypeModifiers(modifier);
    slot->setElementLock(lock);
    slot->setPercentPower(percent);
    slot->setUnlocked(true);
    return slot;
}

// Repeats one text for each of the seven languages, so the expected strings do not depend on which
// language is current.
rt::Value talismanSavingTexts(const std::string& text) {
    auto texts = rt::Array::create();
    for (int32_t language = 0; language < 7; ++language)
        texts->push(rt::Value(text));
    return rt::Value(texts);
}

} // namespace

// All tests share the one small table from load(). No talisman recipes are in it, which is why the
// answers that need a recipe come out empty.
class TalismanSavingTest : public vex::test::DataTableTest {
protected:
    // Localization is reset here as well, since its texts are global and would otherwise carry
    // over between tests. load() comes last because it needs the class aliases and cleared
    // definitions.
    void SetUp() override {
        DataTableTest::SetUp();
        engine::DDLRegistry::reset();
        io2::Io2Global::init();
        engine::Defs::current().reset();
        managers::RegisterClassAliases::registerClassAliases();
        managers::LocalizationManager::reset();
        m_Player = std::make_shared<TalismanSavingPlayer>();
        m_PreviousPlayer = managers::TalismanPlayer::install(m_Player);
        load();
    }
    // Puts the former player back even after a test that installed a null one, then clears the
    // global state before the base fixture closes.
    void TearDown() override {
        managers::TalismanPlayer::install(m_PreviousPlayer);
        managers::LocalizationManager::reset();
        engine::Defs::current().reset();
        engine::DDLRegistry::reset();
        DataTableTest::TearDown();
    }

    // The sell row [2, 1, 5], element 3 "flame", and the texts the slots use.
    static void load() {
        auto sell = std::make_shared<game::MacroValVO>();
        sell->id = 174;
        sell->name = std::string(game::Macro::kCrystalSellValue);
        auto rows = rt::Array::create();
        // The sell value's only row. For attack 3 and defense 4 it gives 2 * (3 + 4) + 5 = 19.
        rows->push(rt::Value(rt::Vector<double>::create(std::vector<double>{2, 1, 5})));
        sell->valArr = rt::Value(rows);

        auto element = std::make_shared<managers::vo::ElementVO>();
        element->m_Id = 3;
        // The element's name is itself a message key: the slot text looks up "element_flame" and
        // finds "Flame".
        element->m_Name = "element_flame";
        auto elements = rt::VectorObject::create(managers::vo::ElementVO::kAlias);
        elements->push(rt::Value(element));

        auto messages = rt::Dictionary::create();
        // The bars between the placeholders keep the parts apart, so an expected string shows
        // which argument landed in which place: element, modifier and percent for an elemental
        // slot, modifier and percent for a prismatic one.
        for (const auto& [key, text] :
             std::vector<std::pair<std::string, std::string>>{{"element_flame", "Flame"},
                                                              {"talisman_modifer_attack", "Attack"},
                                                              {"talisman_power_slot", "power"},
                                                              {"talisman_elemental_slot", "%1|%2|%3"},
                                                              {"talisman_prismatic_slot", "%1|%2"}})
            messages->set(key, talismanSavingTexts(text));

        auto table = rt::Object::create();
        table->set(game::Macro::kDataKey, rt::Value(rt::Array::create({rt::Value(sell)})));
        table->set(managers::ElementManager::kDataKey, rt::Value(elements));
        table->set(managers::LocalizationManager::kDataKeyMessages, rt::Value(messages));
        table->set(managers::LocalizationManager::kDataKeyDialogs, rt::Value(rt::Dictionary::create()));
        loadDataTable(table);
        // The init calls read from the loaded table, so they have to follow loadDataTable.
        game::Macro::init();
        managers::ElementManager::init();
        managers::LocalizationManager::init();
    }

    std::shared_ptr<TalismanSavingPlayer> m_Player;
    std::shared_ptr<managers::TalismanPlayer> m_PreviousPlayer;
};

// A reward's talisman joins the player's saved talismans with a record per
// slot; the crystal it held is not carried over. Binding twice changes nothing.
TEST_F(TalismanSavingTest, CreateSaveDataBindsTheTalismanAndEachSlotOnce) {
    auto talisman = std::make_shared<TalismanDataVO>();
    talisman->setRecipeId(30);
    talisman->setTalismanCrystalData(talismanSavingSlot(1, 0, 0, 60));
    const auto elemental = talismanSavingSlot(2, 1, 3, 45);
    auto held = std::make_shared<CrystalDataVO>();
    held->setElementId(3);
    held->setAttack(7);
    // The crystal goes in while the slot is still unbound, so there is no saved crystal record yet
    // for it to reach.
    elemental->setCrystalData(held);
    talisman->setTalismanCrystalData(elemental);

    // Takes a new record from the installed player, copies the recipe and slot values into it and
    // adds the talisman to the player's list.
    talisman->createSaveData();
    ASSERT_EQ(m_Player->m_Save->m_Talismans->length(), 1);
    const auto saved = m_Player->m_Save->m_Talismans->recordAt<io2::TalismanSaveData>(0);
    EXPECT_EQ(talisman->getSaveData(), saved);
    EXPECT_EQ(saved->getRecipeId(), 30);
    EXPECT_EQ(talisman->getIndex(), 0);
    ASSERT_EQ(saved->m_TalismanCrystals->length(), 2);
    const auto savedElemental = saved->m_TalismanCrystals->recordAt<io2::TalismanCrystalSaveData>(1);
    EXPECT_EQ(elemental->getSaveData(), savedElemental);
    EXPECT_EQ(savedElemental->getType(), 2);
    EXPECT_EQ(savedElemental->getElementLock(), 3);
    EXPECT_EQ(savedElemental->getPercentPower(), 45);
    EXPECT_TRUE(savedElemental->getIsUnlocked());
    // An element id of -1 marks an empty socket. The second slot held a crystal before binding,
    // yet its record is as empty as the first one's.
    for (int32_t index = 0; index < 2; ++index)
        EXPECT_EQ(saved->m_TalismanCrystals->recordAt<io2::TalismanCrystalSaveData>(index)
                      ->m_Crystal->getElementId(),
                  -1);
    // The slot still has a crystal object, but one that is not valid. The crystal that was put in
    // keeps its own values, so its attack is still 7.
    EXPECT_FALSE(elemental->m_CrystalData->isValid());
    EXPECT_EQ(held->getAttack(), 7);
    ASSERT_EQ(m_Player->m_Talismans.size(), 1u);
    EXPECT_EQ(m_Player->m_Talismans[0], talisman);

    // Socketing and emptying go through the slot's "crystal" sub-record.
    auto socketed = std::make_shared<CrystalDataVO>();
    socketed->setElementId(3);
    socketed->setAttack(4);
    socketed->setDefense(2);
    // With the slot bound, setting a crystal writes to the record at once, without another
    // createSaveData. Resetting it brings back element -1 and attack 0.
    elemental->setCrystalData(socketed);
    EXPECT_EQ(savedElemental->m_Crystal->getElementId(), 3);
    EXPECT_EQ(savedElemental->m_Crystal->getAttack(), 4);
    EXPECT_EQ(savedElemental->m_Crystal->getDefense(), 2);
    elemental->resetCrystalData();
    EXPECT_EQ(savedElemental->m_Crystal->getElementId(), -1);
    EXPECT_EQ(savedElemental->m_Crystal->getAttack(), 0);

    // Empties the log so that the count below covers the second call alone. That call logs the
    // message and leaves records, slots and list as they were.
    logLines.clear();
    talisman->createSaveData();
    EXPECT_EQ(m_Player->m_Save->m_Talismans->length(), 1);
    EXPECT_EQ(saved->m_TalismanCrystals->length(), 2);
    EXPECT_EQ(m_Player->m_Talismans.size(), 1u);
    EXPECT_EQ(countLog("trying to create talisman save data when save data already exists"), 1);
}

TEST_F(TalismanSavingTest, WithoutAMainPlayerNothingIsBound) {
    // TearDown puts back m_PreviousPlayer, so the null player lasts only for this test.
    managers::TalismanPlayer::install(nullptr);
    auto talisman = std::make_shared<TalismanDataVO>();
    talisman->setTalismanCrystalData(talismanSavingSlot(1, 0, 0, 60));
    talisman->createSaveData();
    EXPECT_EQ(talisman->getSaveData(), nullptr);
    // The slots stay unbound together with their talisman, so no slot ends up with a record of its
    // own.
    EXPECT_EQ(talisman->m_CrystalSlots->items()[0].as<TalismanCrystalDataVO>()->getSaveData(), nullptr);
}

TEST_F(TalismanSavingTest, SlotDescriptionsByType) {
    struct Case {
        int32_t type;
        int32_t lock;
        std::string expected;
    };
    // The looked-up names appear in capitals, "Flame" as "FLAME", while the plain text "power"
    // stays as it is. Type 4 ignores the lock, and type 0 has no text at all.
    const std::vector<Case> cases = {
        {4, 0, "ATTACK|30"},
        {2, 3, "FLAME|ATTACK|30"},
        {2, 0, "BAD LOCK|ATTACK|30"},
        // A lock the element catalogue lacks is as bad as none.
        {2, 77, "BAD LOCK|ATTACK|30"},
        {1, 0, "power"},
        {0, 0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        // Modifier 1 selects the attack text for all cases, and the strength 30 is the last part
        // wherever the text has one.
        EXPECT_EQ(talismanSavingSlot(c.type, 1, c.lock, 30)->describeCrystalSlotDescription(), c.expected);
    }

    TalismanDataVO talisman;
    talisman.setTalismanCrystalData(talismanSavingSlot(1, 0, 0, 60));
    talisman.setTalismanCrystalData(talismanSavingSlot(2, 1, 0, 45));
    EXPECT_EQ(talisman.describeFirstSlotDescription(), "power");
    EXPECT_EQ(talisman.describeSecondSlotDescription(), "BAD LOCK|ATTACK|45");
    // Only two slots were added, so the third description is empty instead of reading past the
    // end.
    EXPECT_EQ(talisman.describeThirdSlotDescription(), "");
    // The recipe's answers are empty for a recipe the catalogue lacks.
    EXPECT_EQ(talisman.getMonsterSkill(), nullptr);
    // No recipe id was set and the table has no recipes, so the texts taken from the recipe are
    // empty strings and the skill is null.
    EXPECT_EQ(talisman.getRarityName(), "");
    EXPECT_EQ(talisman.describeTalismanName(), "");
    EXPECT_EQ(talisman.describeTalismanSkillName(), "");
}

TEST_F(TalismanSavingTest, SellValueFollowsTheTuningRow) {
    CrystalDataVO crystal;
    crystal.setAttack(3);
    crystal.setDefense(4);
    EXPECT_EQ(crystal.getSellValue(), 19);
    // After the reset attack and defense add nothing, and only the last column of the row, 5,
    // remains as a base value.
    crystal.reset();
    EXPECT_EQ(crystal.getSellValue(), 5);
}

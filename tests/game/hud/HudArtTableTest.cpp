/*
 * Pins the table that maps art names to the HUD class and the form of construction, and the sound
 * chosen for a button by its art name. The table test needs no set-up, since it reads static rows.
 * The sound test writes its own list into a data table and initialises UIManager from it, so each
 * expectation rests on sounds named in the test.
 */
#include "game/hud/HudArtTable.h"
#include "game/hud/HudElementFactory.h"
#include "managers/DataTableFixture.h"
#include "managers/assets/UIManager.h"
#include "managers/assets/vo/UIButtonSoundVO.h"
#include "rt/lang/Vector.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

namespace {

using game::hud::HudArtTable;
using game::hud::HudConstruction;

TEST(HudArtTable, HoldsEveryArtNameOnceWithItsClassAndForm) {
    const auto rows = HudArtTable::rows();
    // Exact counts catch a row lost or added by accident; a deliberate change to the table has to
    // change them too.
    EXPECT_EQ(rows.size(), 437u);
    std::map<std::string, int> perClass;
    std::set<std::string_view> keys;
    for (const auto& row : rows) {
        ++perClass[std::string(row.className)];
        // insert reports false for a key already seen, so a duplicate fails here by name.
        EXPECT_TRUE(keys.insert(row.key).second) << row.key;
        // Compares addresses, not contents: find must return the very row that rows() lists. With
        // a duplicate key, one of the two rows would fail this check.
        EXPECT_EQ(HudArtTable::find(row.key), &row) << row.key;
    }
    EXPECT_EQ(perClass["ButtonElement"], 206);
    EXPECT_EQ(perClass["HudElement"], 47);

    struct Case {
        const char* key;
        const char* className;
        HudConstruction form;
    };
    // Each form has an example, and the pairs are compared letter for letter as the table spells
    // them. An empty class name goes with the form Nothing: the key is known, yet no element is to
    // be made for it, which differs from find returning null.
    const Case cases[] = {
        {"EnvButtonMC", "BasicFillBar", HudConstruction::Container},
        {"ClanButtonMC", "", HudConstruction::Nothing},
        {"flash.text::TextField", "HudText", HudConstruction::Text},
        {"FusionIconMc", "HudElement", HudConstruction::Plain},
        {"ExperienceBarMC", "ExperienceBar", HudConstruction::Art},
        {"DebugBranchSelectorInfoLightMC", "PetListVerticalCenterSelect", HudConstruction::Vertical},
        {"DebugBranchVerticalContainerMC", "DebugPlayerSelectorInfoLight", HudConstruction::Plain},
        {"TournamentListScrollMC", "TournamentListScrollColleciton", HudConstruction::Plain},
        {"tournament_images", "TournamentImages", HudConstruction::Plain},
    };
    for (const auto& entry : cases) {
        const auto* row = HudArtTable::find(entry.key);
        // Fatal, because the next lines dereference the row.
        ASSERT_NE(row, nullptr) << entry.key;
        EXPECT_EQ(row->className, entry.className) << entry.key;
        EXPECT_EQ(row->form, entry.form) << entry.key;
    }
    // Exact, case-sensitive keys.
    for (const char* missing : {"FusionIconMC", "fusioniconmc", "flash.display::MovieClip", "OkButton"})
        EXPECT_EQ(HudArtTable::find(missing), nullptr) << missing;
}

class HudArtTableSoundTest : public vex::test::DataTableTest {
protected:
    void SetUp() override {
        DataTableTest::SetUp();
        managers::UIManager::reset();
        // Registered before any list is loaded, since the sound records travel in a vector typed
        // by their class alias.
        managers::UIManager::registerClassAliases();
    }
    void TearDown() override {
        managers::UIManager::reset();
        DataTableTest::TearDown();
    }
    void soundsAre(std::initializer_list<std::pair<const char*, int32_t>> sounds) {
        // Clears the previous list, so a test can call this several times and each call stands
        // alone.
        managers::UIManager::reset();
        auto vector = rt::VectorObject::create(managers::vo::UIButtonSoundVO::kAlias);
        for (const auto& [name, id] : sounds) {
            auto record = std::make_shared<managers::vo::UIButtonSoundVO>();
            record->m_Name = name;
            record->m_SoundId = id;
            vector->push(rt::Value(record));
        }
        auto table = rt::Object::create();
        table->set(managers::UIManager::kDataKeyButtonSoundList, rt::Value(vector));
        loadDataTable(table);
        // The manager takes its sounds from the loaded table, so init has to follow loadDataTable.
        managers::UIManager::init();
    }
};

// A sound id of 0 counts as no sound of its own. Without a default, CancelButtonMC (0) and the
// unlisted BackButtonMC both give 0; with a default of 9 both give 9, while OkButtonMC keeps its 3
// in either case.
TEST_F(HudArtTableSoundTest, ButtonSoundsFallBackToTheDefaultThenToZero) {
    using game::hud::HudElementFactory;
    soundsAre({{"OkButtonMC", 3}, {"CancelButtonMC", 0}});
    EXPECT_EQ(HudElementFactory::buttonSoundFor("OkButtonMC"), 3);
    EXPECT_EQ(HudElementFactory::buttonSoundFor("CancelButtonMC"), 0);
    EXPECT_EQ(HudElementFactory::buttonSoundFor("BackButtonMC"), 0);
    soundsAre({{"OkButtonMC", 3}, {"CancelButtonMC", 0}, {"default", 9}});
    EXPECT_EQ(HudElementFactory::buttonSoundFor("OkButtonMC"), 3);
    EXPECT_EQ(HudElementFactory::buttonSoundFor("CancelButtonMC"), 9);
    EXPECT_EQ(HudElementFactory::buttonSoundFor("BackButtonMC"), 9);
}

} // namespace

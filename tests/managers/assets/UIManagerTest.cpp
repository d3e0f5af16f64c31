/*
 * Checks the lookups for interface images and button sounds that are built from two lists in the
 * data table. Each test puts lists into a table, loads it and calls init, then queries by name.
 * The lookups are static state, so the fixture resets them around each test. Where names repeat
 * the later record wins, and a list that cannot be used leaves its lookup empty without stopping
 * init.
 */
#include "managers/assets/UIManager.h"

#include "managers/DataTableFixture.h"

#include "engine/defs/vo/FilenameTagVO.h"
#include "managers/assets/vo/UIButtonSoundVO.h"
#include "managers/assets/vo/UIImageAssetVO.h"
#include "rt/lang/Array.h"
#include "rt/lang/Vector.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

using managers::UIManager;
using managers::vo::UIButtonSoundVO;
using managers::vo::UIImageAssetVO;

// Wraps each file name in a FilenameTagVO, because the record holds a typed vector of tags and not
// plain strings.
rt::Value image(std::string name, std::vector<std::string> files) {
    auto asset = std::make_shared<UIImageAssetVO>();
    asset->m_Name = std::move(name);
    asset->m_Filenames = rt::VectorObject::create(engine::vo::FilenameTagVO::kAlias);
    for (std::string& file : files) {
        auto tag = std::make_shared<engine::vo::FilenameTagVO>();
        tag->_filename = std::move(file);
        asset->m_Filenames->push(rt::Value(tag));
    }
    return rt::Value(asset);
}

rt::Value sound(std::string name, int32_t soundId) {
    auto record = std::make_shared<UIButtonSoundVO>();
    record->m_Name = std::move(name);
    record->m_SoundId = soundId;
    return rt::Value(record);
}

// Builds a vector that carries a class alias, unlike the plain array that some tests use for the
// same list.
rt::Value typedVector(const char* alias, std::vector<rt::Value> items) {
    auto vector = rt::VectorObject::create(alias);
    for (rt::Value& item : items)
        vector->push(std::move(item));
    return rt::Value(vector);
}

class UIManagerTest : public vex::test::DataTableTest {
protected:
    void SetUp() override {
        DataTableTest::SetUp();
        // Clears what earlier code may have left in the static lookups. The aliases are registered
        // after that, ready for the tables that the tests load.
        UIManager::reset();
        UIManager::registerClassAliases();
    }
    void TearDown() override {
        UIManager::reset();
        DataTableTest::TearDown();
    }

    // An undefined argument leaves its key out of the table altogether, which is how a test asks
    // for a missing list.
    void initWith(rt::Value images, rt::Value sounds) {
        auto table = rt::Object::create();
        if (!images.isUndefined())
            table->set(UIManager::kDataKeyImageAssetList, std::move(images));
        if (!sounds.isUndefined())
            table->set(UIManager::kDataKeyButtonSoundList, std::move(sounds));
        loadDataTable(table);
        UIManager::init();
    }
};

TEST_F(UIManagerTest, ImagesAreFoundByNameAndIndex) {
    initWith(typedVector(UIImageAssetVO::kAlias,
                         {image("pet_shadow", {"ui/pet_shadow.png"}), rt::Value::null(),
                          image("tombstone", {"ui/a.png", "ui/b.png"}), image("tombstone", {"ui/c.png"})}),
             rt::Value());
    // The list keeps all four entries, the null and the repeated name included. Only the lookups
    // by name skip or merge them.
    EXPECT_EQ(UIManager::imageAssetList().size(), 4u);
    struct Case {
        const char* name;
        int32_t index;
        std::optional<std::string> filename;
    };
    // The second "tombstone" replaces the first as a whole; their files are not joined. Index 0
    // therefore gives ui/c.png, and the file list has length 1, not 3. Negative indices, indices
    // past the end and unknown names give no value.
    const Case cases[] = {
        {"pet_shadow", 0, "ui/pet_shadow.png"}, {"pet_shadow", 1, std::nullopt},
        {"pet_shadow", -1, std::nullopt},       {"tombstone", 0, "ui/c.png"},
        {"unknown", 0, std::nullopt},
    };
    for (const Case& test : cases) {
        EXPECT_EQ(UIManager::getImageFilename(test.name, test.index), test.filename)
            << test.name << test.index;
        EXPECT_EQ(UIManager::getImageFile(test.name, test.index) != nullptr, test.filename.has_value());
    }
    EXPECT_EQ(UIManager::getImageFiles("unknown"), nullptr);
    ASSERT_NE(UIManager::getImageFiles("tombstone"), nullptr);
    EXPECT_EQ(UIManager::getImageFiles("tombstone")->length(), 1u);
}

TEST_F(UIManagerTest, ButtonSoundsFallToZeroAndTheLaterRecordWins) {
    // Asked before init has run, the default sound is already 0 and not an error.
    EXPECT_EQ(UIManager::getDefaultButtonSound(), 0);
    // The list is a plain array here and a typed vector further down; both are accepted. "close"
    // appears twice, and the later id 4 wins over 3.
    initWith(rt::Value(),
             rt::Value(rt::Array::of({sound("close", 3), sound("close", 4), sound("default", 2)})));
    EXPECT_EQ(UIManager::getButtonSound("close"), 4);
    EXPECT_EQ(UIManager::getButtonSound("absent"), 0);
    EXPECT_EQ(UIManager::getDefaultButtonSound(), 2);

    UIManager::reset();
    initWith(rt::Value(), typedVector(UIButtonSoundVO::kAlias, {sound("close", 3)}));
    EXPECT_EQ(UIManager::getButtonSound("absent"), 0);
    // A table without a "default" record gives 0 again, so the 2 from before did not survive the
    // reset.
    EXPECT_EQ(UIManager::getDefaultButtonSound(), 0);
}

TEST_F(UIManagerTest, UnusableListsLeaveTheLookupsEmpty) {
    // One record of the wrong class spoils the whole list: the good "close" sound before it is not
    // kept, and its lookup gives 0. The image list is missing altogether and gets a log line of
    // its own.
    initWith(rt::Value(), rt::Value(rt::Array::of({sound("close", 3), image("close", {"x.png"})})));
    EXPECT_EQ(countLog("the data table has no \"UIManager.s_ImageAssetList\""), 1);
    EXPECT_EQ(countLog("\"UIManager.s_UiButtonSoundList\" is unusable"), 1);
    EXPECT_EQ(UIManager::getButtonSound("close"), 0);
    EXPECT_EQ(UIManager::getImageFile("close"), nullptr);
    EXPECT_TRUE(UIManager::inited());
}

} // namespace

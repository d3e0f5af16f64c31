/*
 * Checks how version numbers are worked into file names, and the defaults of a new file reference.
 * The versions sit in static state filled from a data table, so each test resets that state, loads
 * a table through the same byte format the program reads, and runs the init step. Lookups then
 * answer from the loaded versions, and later updates may raise a version but not lower it.
 */
#include "engine/defs/vo/FilenameTagVO.h"

#include "managers/session/GlobalDataManager.h"
#include "rt/amf/ByteArray.h"
#include "rt/app/Log.h"
#include "rt/lang/Dictionary.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using engine::vo::FilenameTagVO;

class FilenameTagVOTest : public ::testing::Test {
protected:
    void SetUp() override {
        rt::Log::setConsoleOutput(false);
        reset();
    }
    void TearDown() override { reset(); }
    // The version map and the data table are both static, so a leftover from one test would change
    // the names in the next.
    static void reset() {
        FilenameTagVO::reset();
        managers::GlobalDataManager::reset();
    }
    // Reads a data table whose version lookup holds `versions`, then runs the step.
    static void initWith(const std::vector<std::pair<std::string, rt::Value>>& versions) {
        auto lookup = rt::Dictionary::create();
        for (const auto& [path, version] : versions)
            lookup->insert(rt::Value(path), version);
        auto table = rt::Object::create();
        // The lookup sits inside the table under this key, which is where init looks for it.
        table->set(FilenameTagVO::kDataKeyVersionLookup, lookup);
        rt::ByteArray bytes;
        bytes.writeObject(rt::Value(table));
        bytes.setPosition(0);
        // The table has to be read before init runs, since init takes the versions from it.
        managers::GlobalDataManager::readByteArray(bytes);
        FilenameTagVO::init();
    }
};

TEST_F(FilenameTagVOTest, VersionsFromOneMillionGoBeforeTheFirstDot) {
    // Before init there are no versions, and names come back unchanged.
    EXPECT_EQ(FilenameTagVO::getVersionedFilename("ui/icon.png"), "ui/icon.png") << "before the step";
    initWith({{"ui/icon.png", rt::Value(1500000)},
              {"ui/old.png", rt::Value(999999)},
              {"tiles/tree.big.png", rt::Value(1778457)},
              {"ui/noext", rt::Value(2000000)},
              {"ui/text.png", rt::Value("1600000")},
              {"ui/bad.png", rt::Value("soon")}});
    ASSERT_TRUE(FilenameTagVO::inited());
    // 999999 is below the limit and leaves the name plain. With two dots the number goes before
    // the first, a name without a dot gets it at the end, and numeric text such as "1600000"
    // counts as a number.
    const std::pair<const char*, const char*> cases[] = {
        {"ui/icon.png", "ui/icon_1500000.png"},
        {"ui/old.png", "ui/old.png"},
        {"tiles/tree.big.png", "tiles/tree_1778457.big.png"},
        {"ui/noext", "ui/noext_2000000"},
        {"ui/text.png", "ui/text_1600000.png"},
        {"ui/bad.png", "ui/bad.png"},
        {"ui/unlisted.png", "ui/unlisted.png"},
    };
    for (const auto& [name, versioned] : cases)
        EXPECT_EQ(FilenameTagVO::getVersionedFilename(name), versioned) << name;
    EXPECT_EQ(
        FilenameTagVO::getVersionedFilename("ui/icon.png", FilenameTagVO::GET_FILENAME_FLAG_OMIT_VERSION),
        "ui/icon.png");
    EXPECT_EQ(FilenameTagVO::getFilenameVersion("ui/unlisted.png"), 0);
    // Text that is not a number reads as 0, the same as an unlisted file.
    EXPECT_EQ(FilenameTagVO::getFilenameVersion("ui/bad.png"), 0);
}

TEST_F(FilenameTagVOTest, AVersionOnlyGrows) {
    initWith({{"ui/icon.png", rt::Value(1200000)}});
    // 5 is lower than the stored 1200000 and is ignored; 1300000 is higher and replaces it.
    FilenameTagVO::setFilenameVersion("ui/icon.png", 5);
    EXPECT_EQ(FilenameTagVO::getFilenameVersion("ui/icon.png"), 1200000);
    FilenameTagVO::setFilenameVersion("ui/icon.png", 1300000);
    EXPECT_EQ(FilenameTagVO::getFilenameVersion("ui/icon.png"), 1300000);
    // A path the table never listed can still be given a version, and exactly 1000000 is already
    // enough to appear in the name.
    FilenameTagVO::setFilenameVersion("ui/new.png", 1000000);
    EXPECT_EQ(FilenameTagVO::getVersionedFilename("ui/new.png"), "ui/new_1000000.png");
}

TEST_F(FilenameTagVOTest, AMissingTableLeavesEveryNamePlain) {
    auto table = rt::Object::create();
    // A number sits where the dictionary should be. Init must still finish and mark itself done,
    // without any versions.
    table->set(FilenameTagVO::kDataKeyVersionLookup, 7);
    rt::ByteArray bytes;
    bytes.writeObject(rt::Value(table));
    bytes.setPosition(0);
    managers::GlobalDataManager::readByteArray(bytes);
    FilenameTagVO::init();
    EXPECT_TRUE(FilenameTagVO::inited());
    EXPECT_EQ(FilenameTagVO::getVersionedFilename("ui/icon.png"), "ui/icon.png");
    // Updates still work after a failed load, so the version map must exist even then.
    FilenameTagVO::setFilenameVersion("ui/icon.png", 1500000);
    EXPECT_EQ(FilenameTagVO::getVersionedFilename("ui/icon.png"), "ui/icon_1500000.png");
}

TEST_F(FilenameTagVOTest, ANewReferenceAndItsMovieName) {
    FilenameTagVO tag;
    EXPECT_EQ(tag.version, 1);
    EXPECT_EQ(tag.m_WidthScale, 1);
    EXPECT_EQ(tag.m_HeightScale, 1);
    EXPECT_TRUE(tag.m_IsLive);
    EXPECT_EQ(tag.frame, rt::Value(0));
    EXPECT_FALSE(tag.isSet());
    tag.animName = "idle";
    // Without a movie name of its own, the reference answers with the animation name; setMovieName
    // then takes priority.
    EXPECT_EQ(tag.getMovieName(), "idle");
    tag.setMovieName("walk");
    EXPECT_EQ(tag.getMovieName(), "walk");
}

} // namespace

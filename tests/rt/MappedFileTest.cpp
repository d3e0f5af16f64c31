/*
 * Maps small temporary files and copies ranges of them into byte arrays. A copy names a position
 * in the target, an offset in the file and a length, and on success the target ends exactly where
 * the copied range ends. A refused copy returns false and leaves the target as it was.
 */
#include "rt/io/MappedFile.h"

#include "rt/amf/ByteArray.h"

#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

using rt::ByteArray;
using rt::MappedFile;

std::vector<uint8_t> bytesOf(std::string_view text) {
    return {text.begin(), text.end()};
}

TEST(MappedFile, CopiesARangeAndSizesTheTargetToItsEnd) {
    vex::test::TempDir folder;
    auto mapped = MappedFile::open(folder.write("stash.bin", "0123456789"));
    ASSERT_TRUE(mapped);
    EXPECT_EQ(mapped->size(), 10u);

    ByteArray target(bytesOf("longer than needed"));
    ASSERT_TRUE(mapped->readInto(target, 0, 3, 4));
    EXPECT_EQ(target.bytes(), bytesOf("3456"));

    // Bytes before the position are kept: "34" stays, "89" from offset 8 follows, and the length
    // is 2 + 2 = 4.
    ASSERT_TRUE(mapped->readInto(target, 2, 8, 2));
    EXPECT_EQ(target.bytes(), bytesOf("3489"));

    // An offset equal to the file size is allowed when the length is 0. The target is still cut to
    // position + length, here 0.
    ASSERT_TRUE(mapped->readInto(target, 0, 10, 0));
    EXPECT_EQ(target.length(), 0u);
}

TEST(MappedFile, RangeOutsideTheFileCopiesNothing) {
    vex::test::TempDir folder;
    auto mapped = MappedFile::open(folder.write("stash.bin", "0123456789"));
    ASSERT_TRUE(mapped);
    struct Range {
        uint32_t position;
        uint64_t offset;
        uint32_t length;
    };
    // In 64 bits, UINT64_MAX - 1 + 4 wraps to 2, which would pass a plain comparison with the size
    // of 10. In the last case the file range is fine, but the target would end at 4294967298.
    const Range refused[] = {
        {0, 7, 4},              // runs past the end
        {0, 11, 0},             // starts past the end
        {0, UINT64_MAX - 1, 4}, // offset + length wraps around
        {UINT32_MAX - 1, 0, 4}, // the target would pass its 4 GiB limit
    };
    for (const Range& range : refused) {
        ByteArray target(bytesOf("keep"));
        EXPECT_FALSE(mapped->readInto(target, range.position, range.offset, range.length))
            << range.offset << " " << range.length;
        EXPECT_EQ(target.bytes(), bytesOf("keep"));
    }
}

TEST(MappedFile, MissingEmptyOrFolderCannotBeMapped) {
    vex::test::TempDir folder;
    EXPECT_FALSE(MappedFile::open(folder.file("missing.bin")));
    EXPECT_FALSE(MappedFile::open(folder.write("empty.bin", "")));
    EXPECT_FALSE(MappedFile::open(folder.path()));
}

TEST(MappedFile, MovingHandsOverTheMapping) {
    vex::test::TempDir folder;
    auto mapped = MappedFile::open(folder.write("stash.bin", "abc"));
    ASSERT_TRUE(mapped);
    MappedFile moved = std::move(*mapped);
    // The source stays usable after the move but behaves as an empty mapping: size 0, and even a
    // one-byte read is refused.
    EXPECT_EQ(mapped->size(), 0u);
    ByteArray target;
    EXPECT_FALSE(mapped->readInto(target, 0, 0, 1));
    ASSERT_TRUE(moved.readInto(target, 0, 0, 3));
    EXPECT_EQ(target.bytes(), bytesOf("abc"));
}

} // namespace

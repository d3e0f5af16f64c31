/*
 * Checks the scrambling of data files and the parameters behind it. scramble XORs runs of bytes
 * with the seed's four bytes, lowest first, and leaves a gap of plain bytes after each run.
 * Because XOR undoes itself, the same call both scrambles and restores. The last test reads the
 * default parameters from the generated table and overrides two of them through the configuration.
 */
#include "managers/assets/loader/SnoVO.h"

#include "generated/sno.h"
#include "rt/app/Config.h"
#include "rt/lang/Error.h"
#include "rt/lang/Object.h"

#include <gtest/gtest.h>

#include <numeric>
#include <vector>

namespace {

using managers::loader::scramble;
using managers::loader::SnoVO;

// Each byte equals its index (modulo 256), so a changed byte can be traced back to its position.
std::vector<uint8_t> countingBytes(size_t count) {
    std::vector<uint8_t> bytes(count);
    std::iota(bytes.begin(), bytes.end(), uint8_t{0});
    return bytes;
}

TEST(SnoVO, KeepsItsParametersInConstructorOrder) {
    const SnoVO sno(-7, 6, 2);
    EXPECT_EQ(sno.seed(), -7);
    EXPECT_EQ(sno.numEncode(), 6);
    EXPECT_EQ(sno.offset(), 2);
}

TEST(SnoVO, RefusesRunsThatWouldNeverAdvance) {
    // A run must be at least 1 and a gap at least 0. The last line takes the smallest legal pair,
    // 1 and 0.
    EXPECT_THROW(SnoVO(1, 0, 2), rt::ArgumentError);
    EXPECT_THROW(SnoVO(1, -3, 2), rt::ArgumentError);
    EXPECT_THROW(SnoVO(1, 4, -1), rt::ArgumentError);
    EXPECT_NO_THROW(SnoVO(1, 1, 0));
}

TEST(SnoVO, ScramblesRunsOfLittleEndianKeyWordsBetweenPlainGaps) {
    // The key bytes are de c0 17 5a. Index 1 gives 01 ^ c0 = c1, and index 4 starts the key again:
    // 04 ^ de = da. Indices 6 and 7 are the gap. Index 8 opens a new run with the first key byte:
    // 08 ^ de = d6.
    const SnoVO sno(0x5A17C0DE, 6, 2);
    std::vector<uint8_t> bytes = countingBytes(12);
    scramble(bytes, sno);
    // A run of six: a whole group and a group of two using the key's low bytes; then a gap of two.
    EXPECT_EQ(bytes,
              (std::vector<uint8_t>{0xde, 0xc1, 0x15, 0x59, 0xda, 0xc5, 0x06, 0x07, 0xd6, 0xc9, 0x1d, 0x51}));

    std::vector<uint8_t> thirteen = countingBytes(13);
    scramble(thirteen, sno);
    // Index 12 is the fifth byte of the second run, so the key has started over: 0c ^ de = d2. The
    // data ends inside the group of two, which must not read past the end.
    EXPECT_EQ(thirteen.back(), 0xd2);
}

TEST(SnoVO, ScramblingTwiceGivesTheBytesBack) {
    struct Case {
        int32_t seed, run, gap;
        size_t length;
    };
    // Data shorter than a run, ending inside a gap, a gap of 0, one-byte runs.
    for (const Case& test : {Case{0x5A17C0DE, 6, 2, 0}, Case{0x5A17C0DE, 64, 192, 30}, Case{-1, 64, 192, 300},
                             Case{0x01020304, 5, 0, 17}, Case{0x7F, 1, 1, 9}}) {
        const std::vector<uint8_t> original = countingBytes(test.length);
        std::vector<uint8_t> bytes = original;
        const SnoVO sno(test.seed, test.run, test.gap);
        scramble(bytes, sno);
        // Empty data cannot differ from its original, so the first row skips this check.
        if (test.length > 0) {
            EXPECT_NE(bytes, original) << test.run;
        }
        scramble(bytes, sno);
        EXPECT_EQ(bytes, original) << test.run << " " << test.gap << " " << test.length;
    }
}

TEST(SnoVO, DataEndingInsideAGapKeepsItsTailPlain) {
    // Indices 0 to 3 are the run and the gap would reach to 11. With ten bytes the data ends at
    // index 9, and 4 to 9 stay plain.
    const SnoVO sno(0x11111111, 4, 8);
    std::vector<uint8_t> bytes = countingBytes(10);
    scramble(bytes, sno);
    EXPECT_EQ(bytes[3], 0x03 ^ 0x11);
    for (size_t index = 4; index < bytes.size(); ++index)
        EXPECT_EQ(bytes[index], index);
}

TEST(sno, HoldsTheScramblingSettingsInItsOneRow) {
    rt::Config& config = rt::Config::instance();
    const rt::Value defaults = rt::Value(generated::sno::xmlData()).get("sno").get("1");
    EXPECT_EQ(defaults.get("s"), rt::Value(1511506142));
    EXPECT_EQ(defaults.get("n"), rt::Value(64));
    EXPECT_EQ(defaults.get("o"), rt::Value(192));

    config.set("scrambleSeed", "-5");
    config.set("scrambleRun", "3");
    // The table is asked for again because the settings are read when xmlData is called; the
    // values fetched earlier do not change.
    const rt::Value changed = rt::Value(generated::sno::xmlData()).get("sno").get("1");
    // The settings are process-wide and are removed before the checks, so a failed check cannot
    // leave them to other tests.
    config.unset("scrambleSeed");
    config.unset("scrambleRun");
    EXPECT_EQ(changed.get("s"), rt::Value(-5));
    EXPECT_EQ(changed.get("n"), rt::Value(3));
}

} // namespace

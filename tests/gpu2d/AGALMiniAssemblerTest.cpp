/*
 * Runs short AGAL programs through the assembler and compares the bytes or the error text it
 * leaves behind. Two tests walk tables of cases with one shared assembler, so each call must start
 * from a clean state left by the one before. The last test looks at who owns the returned array
 * once a second call has been made.
 */
#include "gpu2d/agal/AGALMiniAssembler.h"
#include "rt/amf/ByteArray.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace {

using gpu2d::agal::AGALMiniAssembler;

// Gives two lowercase digits per byte, so the expected strings in the tables can be read and split
// byte by byte.
std::string hex(const rt::ByteArray& bytes) {
    std::string text;
    for (uint32_t i = 0; i < bytes.length(); ++i) {
        char buffer[4];
        std::snprintf(buffer, sizeof buffer, "%02x", bytes.at(i));
        text += buffer;
    }
    return text;
}

// Ends every copy with a line break, so a count of 2049 gives 2049 instruction lines.
std::string repeated(const std::string& line, int count) {
    std::string source;
    for (int i = 0; i < count; ++i)
        source += line + "\n";
    return source;
}

// Sixteen digits are eight bytes, the size of one source operand. Instructions with a single
// source, such as mov and kil, fill the second slot with it.
const std::string kZeros8 = "0000000000000000";

// Each expected string is a 7 byte header followed by 24 bytes per instruction: 4 for the opcode,
// 4 for the destination and 8 for each of two sources. Numbers are little endian, so vc250 starts
// with fa00. In the mul case .xyz as a source repeats its last component, giving 0 + 1*4 + 2*16 +
// 2*64 = a4, while as a destination it is the mask 07. The sampler bias -1.5 is stored in eighths:
// -12, or f4 as a byte.
TEST(AGALMiniAssembler, EncodesInstructionsAsFixedSizeTokens) {
    struct Case {
        const char* mode;
        const char* source;
        uint32_t version;
        std::string bytes;
    };
    const Case cases[] = {
        {"fragment", "tex oc, v0, fs0 <2d, clamp, linear, mipnone>", 1,
         "a001000000a101"
         "28000000"
         "00000f03"
         "000000e404000000"
         "0000000005000010"},
        {"fragment", "mov oc, ft0", 1,
         "a001000000a101"
         "00000000"
         "00000f03"
         "000000e402000000" +
             kZeros8},
        {"fragment", "kil ft0.x", 1,
         "a001000000a101"
         "27000000"
         "00000000"
         "0000000002000000" +
             kZeros8},
        {"fragment", "mul ft0.xyz, ft0.xyz, ft0.www", 1,
         "a001000000a101"
         "03000000"
         "00000702"
         "000000a402000000"
         "000000ff02000000"},
        {"vertex", "m44 op, va0, vc1 ", 1,
         "a001000000a100"
         "18000000"
         "00000f03"
         "000000e400000000"
         "010000e401000000"},
        {"vertex", "mov vt0, vc[va1.y+3]", 1,
         "a001000000a100"
         "00000000"
         "00000f02"
         "010003e401000180" +
             kZeros8},
        {"fragment", "els", 2,
         "a002000000a101"
         "20000000" +
             std::string(40, '0')},
        {"fragment", "tex ft0, v0, fs1 <2d, -1.5, centroid, single, dxt1, dxt5>", 1,
         "a001000000a101"
         "28000000"
         "00000f02"
         "000000e404000000"
         "0100f40005020300"},
        // Blank and comment lines and upper-case mnemonics assemble to nothing.
        {"fragment", "\n\n// comment\nMOV oc, ft0\nxx\n", 1, "a001000000a101"},
        {"vertex", "mov vt0, vc250", 2,
         "a002000000a100"
         "00000000"
         "00000f02"
         "fa0000e401000000" +
             kZeros8},
        {"fragment", "mov fd9, ft0", 1,
         "a001000000a101"
         "00000000"
         "09000f06"
         "000000e402000000" +
             kZeros8},
    };
    AGALMiniAssembler assembler;
    for (const Case& each : cases) {
        auto bytes = assembler.assemble(each.mode, each.source, each.version);
        // An empty error is checked as well as the bytes, because lines that are skipped without a
        // message also leave a short result.
        EXPECT_EQ(assembler.error(), "") << each.source;
        EXPECT_EQ(hex(*bytes), each.bytes) << each.source;
    }
}

// Line numbers count from 0, and the two breaks that open the "wrong number of operands" source
// count as one, so its last line is 3 and not 4. Index limits are exclusive: vc128 is already
// refused against a limit of 128.
TEST(AGALMiniAssembler, ReportsTheFirstErrorWithItsLine) {
    struct Case {
        const char* mode;
        std::string source;
        uint32_t version;
        bool ignoreLimits;
        std::string error;
    };
    const Case cases[] = {
        {"fragment", "els", 1, false, "error: opcode requires version 2.\n  at line 0 els"},
        {"vertex", "mov vc[va1.y+3], vt0", 1, false,
         "error: relative can not be destination\n  at line 0 mov vc[va1.y+3], vt0"},
        {"vertex", "mov vt0, vc[va1.x+256]", 1, false,
         "error: index offset 256 out of bounds. [0..255]\n  at line 0 mov vt0, vc[va1.x+256]"},
        {"vertex", "mov vt0, vc128", 1, false,
         "error: register operand 1 (128) index exceeds limit of 128.\n  at line 0 mov vt0, vc128"},
        {"vertex", "mov vt0, vc1025", 1, true,
         "error: register operand 1 (1025) index exceeds limit of 1025.\n  at line 0 mov vt0, vc1025"},
        {"vertex", "mov vt0, ft0", 1, false,
         "error: register operand 1 (ft0) only allowed in fragment programs.\n  at line 0 mov vt0, ft0"},
        {"fragment", "mov oc, va0", 1, false,
         "error: register operand 1 (va0) only allowed in vertex programs.\n  at line 0 mov oc, va0"},
        {"vertex", "tex vt0, va0, fs0", 1, false,
         "error: opcode is only allowed in fragment programs.\n  at line 0 tex vt0, va0, fs0"},
        {"fragment", "\n\nmov oc, ft0\n// comment\nmov oc", 1, false,
         "error: wrong number of operands. found 1 but expected 2.\n  at line 3 mov oc"},
        {"geometry", "mov oc, ft0", 1, false,
         "ERROR: mode needs to be \"fragment\" or \"vertex\" but is \"geometry\".\n  at line 0 mov oc, ft0"},
        {"fragment", repeated("mov ft0, ft1", 2049), 1, false,
         "error: too many opcodes. maximum is 2048.\n  at line 2048 mov ft0, ft1"},
    };
    AGALMiniAssembler assembler;
    for (const Case& each : cases) {
        auto bytes = assembler.assemble(each.mode, each.source, each.version, each.ignoreLimits);
        // The label is cut to 40 characters because one source is 2049 lines long.
        EXPECT_EQ(assembler.error(), each.error) << each.source.substr(0, 40);
        // A failed run hands back an empty array, even when 2048 good instructions came before the
        // bad one.
        EXPECT_EQ(bytes->length(), 0u);
    }
    // Exactly at the maximum is accepted. The empty error also shows that the message of the last
    // failing case is cleared by a new run.
    assembler.assemble("fragment", repeated("mov ft0, ft1", 2048));
    EXPECT_EQ(assembler.error(), "");
    // Ignoring limits raises the bound rather than removing it: 1024 passes here, 1025 fails in
    // the table.
    assembler.assemble("vertex", "mov vt0, vc1024", 1, true);
    EXPECT_EQ(assembler.error(), "");
}

TEST(AGALMiniAssembler, EveryResultIsANewArray) {
    AGALMiniAssembler assembler;
    auto good = assembler.assemble("fragment", "mov oc, ft0");
    auto bad = assembler.assemble("fragment", "mov oc");
    // 7 header bytes plus one 24 byte instruction. The first array keeps them although a later
    // call has failed.
    EXPECT_EQ(good->length(), 31u);
    EXPECT_EQ(bad->length(), 0u);
    EXPECT_EQ(assembler.agalcode(), bad);
}

} // namespace

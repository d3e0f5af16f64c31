/*
 * Checks the path from AGAL byte code to GLSL in two ways. Programs are assembled token by token
 * with the Program builder. They are then either decoded or translated, so that fields, error
 * messages and GLSL text can be inspected, or drawn through a GLScene whose pixels are read back
 * and compared. Vertex and fragment programs are translated as a pair, so a test of one stage
 * takes the other from movOutput or leaves it to the scene. The GPU tests set their program
 * constants before the draw that reads them.
 */
#include "rt/gpu/AgalToGlsl.h"
#include "rt/lang/Error.h"

#include "AgalBytes.h"
#include "GLTestSupport.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>
#include <vector>

namespace {

using namespace vex::test::agal;
using rt::AgalToGlsl;
using Vec4 = std::array<float, 4>;

// Packs a shader colour as 0xAARRGGBB without multiplying by alpha, so {0.2, 0.4, 0.6, 0.8}
// becomes 0xCC336699. The expected side of the pixel comparisons comes through here.
uint32_t toStraightArgb(const Vec4& value) {
    const auto byte = [](float channel) {
        // Clamping first keeps a channel within 8 bits; without it a value above 1 would spill
        // into the neighbouring channel when the bytes are shifted together. Rounding to the
        // nearest step turns 0.5 into 128.
        return static_cast<uint32_t>(std::lround(std::clamp(channel, 0.0f, 1.0f) * 255.0f));
    };
    return byte(value[3]) << 24 | byte(value[0]) << 16 | byte(value[1]) << 8 | byte(value[2]);
}

// The frame's pixel as the shader wrote it (the bitmap keeps frame pixels unchanged).
uint32_t storedPixel(const rt::BitmapData& bitmap, int x, int y) {
    // The raw stored value is read because the expected colours are not multiplied by alpha
    // either. A conversion on one side only would make each translucent case differ.
    const uint32_t pixel = bitmap.premultipliedPixel(x, y);
    return pixel;
}

// ---- decoding and checks ------------------------------------------------------------------------

std::vector<uint8_t> movOutput(bool isFragment) {
    // Builds the smallest program of a stage that passes translation, to stand in for the stage a
    // test is not about.
    Program program(isFragment);
    program.op2(0x00, reg(kOutput, 0), isFragment ? reg(kVarying, 0) : reg(kAttribute, 0));
    // The fragment form reads v0, so the vertex form has to write v0 as well as the position for
    // the two to work as a pair.
    if (!isFragment)
        program.op2(0x00, reg(kVarying, 0), reg(kAttribute, 0));
    return program.bytes();
}

TEST(AgalToGlsl, DecodesTokensOfTheAssembledFormat) {
    Program fragment(true);
    // The values differ from one another so that a field read from the wrong bits shows up. The
    // swizzle takes two bits per component from the low end: 0xA4 is x, y, z, z. The bias counts
    // eighths, so -12 means -1.5 mip levels.
    fragment.tex(reg(kTemporary, 1, 0x07), reg(kVarying, 1, 0xA4), 3, kLinear | kRepeat | kMipLinear, -12);
    const rt::AgalShader shader = AgalToGlsl::decode(fragment.bytes(), rt::Context3DProgramType::Fragment);
    ASSERT_EQ(shader.instructions.size(), 1u);
    const rt::AgalInstruction& tex = shader.instructions[0];
    EXPECT_EQ(tex.opcode, 0x28u);
    EXPECT_EQ(tex.destination.number, 1);
    EXPECT_EQ(tex.destination.writeMask, 0x07);
    EXPECT_EQ(tex.sourceA.swizzle, 0xA4);
    EXPECT_EQ(tex.sampler.number, 3);
    EXPECT_EQ(tex.sampler.lodBiasEighths, -12);
    EXPECT_EQ(tex.sampler.filter, 1);
    EXPECT_EQ(tex.sampler.wrap, 1);
    EXPECT_EQ(tex.sampler.mipmap, 2);

    Program vertex(false);
    // Builds a source that reads vc[va1.y + 3]: register 1 and component 1 supply the index, and 3
    // is the fixed offset added to it.
    vertex.op(0x00, reg(kOutput, 0), indirect(kAttribute, 1, 1, 3));
    const rt::AgalInstruction mov =
        AgalToGlsl::decode(vertex.bytes(), rt::Context3DProgramType::Vertex).instructions[0];
    EXPECT_TRUE(mov.sourceA.isIndirect);
    EXPECT_EQ(mov.sourceA.number, 1);
    EXPECT_EQ(mov.sourceA.indirectOffset, 3);
    EXPECT_EQ(mov.sourceA.indexComponent, 1);
    EXPECT_EQ(mov.sourceA.indexType, rt::AgalRegisterType::Attribute);
}

// A pair of programs that must not translate. One stage carries the fault, and messagePart is a
// piece of the error text that shows the refusal came from the intended check and not from another
// one.
struct RefusedCase {
    const char* name;
    std::vector<uint8_t> vertex;
    std::vector<uint8_t> fragment;
    const char* messagePart;
};

std::vector<RefusedCase> refusedCases() {
    std::vector<RefusedCase> cases;
    const std::vector<uint8_t> goodVertex = movOutput(false);
    const std::vector<uint8_t> goodFragment = movOutput(true);
    cases.push_back({"empty", {}, goodFragment, "too short"});
    {
        // Changing one byte of a program known to be good leaves the header as the only reason to
        // refuse it.
        std::vector<uint8_t> bytes = goodVertex;
        bytes[0] = 0xA1;
        cases.push_back({"bad header", bytes, goodFragment, "header"});
    }
    cases.push_back({"fragment as vertex", goodFragment, goodFragment, "is a fragment program"});
    {
        std::vector<uint8_t> bytes = goodFragment;
        // Dropping the last byte leaves a body whose length is no longer a multiple of the token
        // size.
        bytes.pop_back();
        cases.push_back({"cut token", goodVertex, bytes, "whole instruction"});
    }
    cases.push_back({"unassigned opcode", goodVertex,
                     Program(true).op2(0x22, reg(kOutput, 0), reg(kVarying, 0)).bytes(), "unknown opcode"});
    cases.push_back({"version 2 opcode in version 1", goodVertex,
                     Program(true).op2(0x1a, reg(kOutput, 0), reg(kVarying, 0)).bytes(), "version 2"});
    cases.push_back({"tex in a vertex program",
                     Program(false).tex(reg(kOutput, 0), reg(kAttribute, 0), 0, 0).bytes(), goodFragment,
                     "only allowed in fragment"});
    cases.push_back({"write to an attribute",
                     Program(false).op2(0x00, reg(kAttribute, 0), reg(kAttribute, 1)).bytes(), goodFragment,
                     "cannot write"});
    cases.push_back({"read of the output", goodVertex,
                     Program(true).op2(0x00, reg(kTemporary, 0), reg(kOutput, 0)).bytes(), "cannot read"});
    // Version 1 vertex programs have vc0 to vc127, so 128 is the first number past the end.
    cases.push_back({"vc128 in version 1",
                     Program(false).op2(0x00, reg(kOutput, 0), reg(kConstant, 128)).bytes(), goodFragment,
                     "vc128 is out of range"});
    // m44 reads four rows from consecutive registers. Starting at fc25 it needs fc25 to fc28, one
    // past the last fragment constant, although the register written in the token is itself in
    // range.
    cases.push_back({"m44 rows past fc27", goodVertex,
                     Program(true).op(0x18, reg(kOutput, 0), reg(kVarying, 0), reg(kConstant, 25)).bytes(),
                     "fc28 is out of range"});
    // The samplers are fs0 to fs7, so 8 is the first number refused.
    cases.push_back({"sampler fs8", goodVertex,
                     Program(true).tex(reg(kOutput, 0), reg(kVarying, 0), 8, 0).bytes(),
                     "fs8 is out of range"});
    // The flags put the value 2 into the field that starts at bit 12, which selects a 3D texture.
    cases.push_back({"3d sampler", goodVertex,
                     Program(true).tex(reg(kOutput, 0), reg(kVarying, 0), 0, 2u << 12).bytes(), "3D"});
    cases.push_back({"indirect in a fragment program", goodVertex,
                     Program(true).op2(0x00, reg(kOutput, 0), indirect(kTemporary, 0, 0, 0)).bytes(),
                     "indirect addressing"});
    // The program is declared as version 2, so the conditional opcodes are allowed and only the
    // nesting is at fault. The same holds for the ife case.
    cases.push_back(
        {"eif without ife", goodVertex, Program(true, 2).noDestination(0x21, {}).bytes(), "eif outside"});
    // The block is still open when the byte code ends, so this can only be noticed after the last
    // token.
    cases.push_back({"ife never closed", goodVertex,
                     Program(true, 2).noDestination(0x1c, {reg(kVarying, 0), reg(kVarying, 0)}).bytes(),
                     "not closed"});
    return cases;
}

TEST(AgalToGlsl, RefusesByteCodeTheRuntimeRefuses) {
    for (const RefusedCase& refused : refusedCases()) {
        SCOPED_TRACE(refused.name);
        try {
            AgalToGlsl::translate(refused.vertex, refused.fragment, {});
            // Reached only when translate returns normally. An exception other than rt::Error is
            // not caught here and fails the test on its own.
            ADD_FAILURE() << "accepted";
        } catch (const rt::Error& error) {
            EXPECT_NE(std::string(error.what()).find(refused.messagePart), std::string::npos) << error.what();
        }
    }
}

TEST(AgalToGlsl, WritesIndirectConstantReadsClampedToTheArray) {
    Program vertex(false);
    // The position comes from va0 and the index from va1, which is why the attribute mask has bits
    // 0 and 1 set.
    vertex.op2(0x00, reg(kOutput, 0), reg(kAttribute, 0));
    vertex.op2(0x00, reg(kVarying, 0), indirect(kAttribute, 1, 0, 2));
    const rt::AgalProgramPair pair = AgalToGlsl::translate(vertex.bytes(), movOutput(true), {128, 28});
    // The index is known only when the shader runs, so the generated code has to bound it. With
    // 128 registers the last valid index is 127, and an attribute value of 500 reads vc127 instead
    // of going past the array.
    EXPECT_NE(pair.vertexGlsl.find("vc[clamp(int(va1.x) + 2, 0, 127)]"), std::string::npos)
        << pair.vertexGlsl;
    EXPECT_EQ(pair.attributeMask, 0x03);
    // An indirect read may reach any register, so the whole array counts as used, while the
    // fragment program reads only v0 and uses no constants.
    EXPECT_EQ(pair.vertexConstantCount, 128);
    EXPECT_EQ(pair.fragmentConstantCount, 0);
}

TEST(AgalToGlsl, KeepsTheFirstSamplerOptionsOfEachSampler) {
    Program fragment(true);
    // Both instructions sample fs2 with conflicting options, and the sampler state can hold only
    // one set. The first one, linear and repeating, has to win over the nearest filter of the
    // second.
    fragment.tex(reg(kTemporary, 0), reg(kVarying, 0), 2, kLinear | kRepeat);
    fragment.tex(reg(kTemporary, 1), reg(kVarying, 0), 2, kNearest);
    fragment.op(0x01, reg(kOutput, 0), reg(kTemporary, 0), reg(kTemporary, 1));
    const rt::AgalProgramPair pair = AgalToGlsl::translate(movOutput(false), fragment.bytes(), {});
    ASSERT_TRUE(pair.samplers[2].has_value());
    EXPECT_EQ(pair.samplers[2]->filter, 1);
    EXPECT_EQ(pair.samplers[2]->wrap, 1);
    // The entries are indexed by sampler number, so using only fs2 leaves entry 0 empty.
    EXPECT_FALSE(pair.samplers[0].has_value());
    EXPECT_NE(pair.fragmentGlsl.find("uniform sampler2D fs2;"), std::string::npos);
}

// ---- behaviour on the GPU ------------------------------------------------------------------------

// One instruction "op ft0, fc0, fc1" (the matrix opcodes read fc1 onwards),
// then "mov oc, ft0", drawn over the whole back buffer.
struct OpcodeCase {
    const char* name;
    uint32_t opcode;
    std::vector<Vec4> constants;
    Vec4 expected;
    // Unary opcodes are assembled with one source operand, so the list then holds only fc0.
    bool isUnary = false;
};

// The inputs are chosen so that results fit the 0 to 1 range a colour channel can store. This is
// why neg gets negative inputs and rcp inputs above 1. The sgn of -2 is -1, which is stored as 0
// and looks the same as the sgn of 0.
std::vector<OpcodeCase> opcodeCases() {
    // Odd values such as 9 in dp3 and 7 in m33 sit in components the opcode must ignore. In m44,
    // fc0 is multiplied with the rows fc1 to fc4: the first result is 1 * 0.2 + 0.5 * 0.4 + 0.25 *
    // 0.8 = 0.6, and the last is 1 * 0.9.
    return {
        {"mov", 0x00, {{0.2f, 0.4f, 0.6f, 0.8f}}, {0.2f, 0.4f, 0.6f, 0.8f}, true},
        {"add", 0x01, {{0.1f, 0.2f, 0.3f, 0.4f}, {0.1f, 0.2f, 0.3f, 0.4f}}, {0.2f, 0.4f, 0.6f, 0.8f}},
        {"sub", 0x02, {{0.9f, 0.8f, 0.7f, 1}, {0.1f, 0.2f, 0.3f, 0.5f}}, {0.8f, 0.6f, 0.4f, 0.5f}},
        {"mul", 0x03, {{0.5f, 0.5f, 1, 1}, {0.5f, 1, 0.25f, 0.75f}}, {0.25f, 0.5f, 0.25f, 0.75f}},
        {"div", 0x04, {{0.2f, 0.3f, 0.1f, 0.5f}, {0.4f, 0.6f, 0.5f, 1}}, {0.5f, 0.5f, 0.2f, 0.5f}},
        {"rcp", 0x05, {{2, 4, 5, 1.25f}}, {0.5f, 0.25f, 0.2f, 0.8f}, true},
        {"min", 0x06, {{0.2f, 0.9f, 0.5f, 1}, {0.4f, 0.3f, 0.5f, 0}}, {0.2f, 0.3f, 0.5f, 0}},
        {"max", 0x07, {{0.2f, 0.9f, 0.5f, 1}, {0.4f, 0.3f, 0.5f, 0}}, {0.4f, 0.9f, 0.5f, 1}},
        {"frc", 0x08, {{1.25f, 2.5f, 3.75f, 0.5f}}, {0.25f, 0.5f, 0.75f, 0.5f}, true},
        {"sqt", 0x09, {{0.25f, 0.04f, 0.81f, 1}}, {0.5f, 0.2f, 0.9f, 1}, true},
        {"rsq", 0x0a, {{4, 16, 1, 6.25f}}, {0.5f, 0.25f, 1, 0.4f}, true},
        {"pow", 0x0b, {{0.5f, 0.25f, 0.81f, 1}, {2, 0.5f, 0.5f, 3}}, {0.25f, 0.5f, 0.9f, 1}},
        {"log", 0x0c, {{2, 1.5f, 1, 1.7411f}}, {1, 0.585f, 0, 0.8f}, true},
        {"exp", 0x0d, {{-1, -2, 0, -0.5f}}, {0.5f, 0.25f, 1, 0.7071f}, true},
        {"nrm", 0x0e, {{3, 0, 4, 9}}, {0.6f, 0, 0.8f, 0}, true},
        {"sin", 0x0f, {{0.5236f, 1.5708f, 0, 0.2f}}, {0.5f, 1, 0, 0.1987f}, true},
        {"cos", 0x10, {{1.0472f, 0, 1.5708f, 0.5f}}, {0.5f, 1, 0, 0.8776f}, true},
        {"crs", 0x11, {{1, 0, 0, 0}, {0, 1, 0, 0}}, {0, 0, 1, 1}},
        {"dp3", 0x12, {{0.5f, 0.5f, 0.5f, 9}, {0.2f, 0.4f, 0.2f, 9}}, {0.4f, 0.4f, 0.4f, 0.4f}},
        {"dp4", 0x13, {{0.5f, 0.5f, 0.5f, 0.5f}, {0.2f, 0.4f, 0.2f, 0.4f}}, {0.6f, 0.6f, 0.6f, 0.6f}},
        {"abs", 0x14, {{-0.2f, 0.4f, -0.6f, -1}}, {0.2f, 0.4f, 0.6f, 1}, true},
        {"neg", 0x15, {{-0.2f, -0.4f, -0.6f, -1}}, {0.2f, 0.4f, 0.6f, 1}, true},
        {"sat", 0x16, {{-1, 0.5f, 2, 1}}, {0, 0.5f, 1, 1}, true},
        {"m33",
         0x17,
         {{1, 0.5f, 0.25f, 7}, {0.2f, 0.4f, 0.8f, 7}, {0, 1, 0, 7}, {0.4f, 0, 0, 7}},
         {0.6f, 0.5f, 0.4f, 0}},
        {"m44",
         0x18,
         {{1, 0.5f, 0.25f, 1}, {0.2f, 0.4f, 0.8f, 0}, {0, 1, 0, 0.1f}, {0.4f, 0, 0, 0.3f}, {0, 0, 0, 0.9f}},
         {0.6f, 0.6f, 0.7f, 0.9f}},
        {"m34",
         0x19,
         {{1, 0.5f, 0.25f, 1}, {0.2f, 0.4f, 0.8f, 0}, {0, 1, 0, 0.1f}, {0.4f, 0, 0, 0.3f}},
         {0.6f, 0.6f, 0.7f, 0}},
        {"sge", 0x29, {{0.5f, 0.2f, 0.7f, 0.1f}, {0.5f, 0.3f, 0.6f, 0.2f}}, {1, 0, 1, 0}},
        {"slt", 0x2a, {{0.5f, 0.2f, 0.7f, 0.1f}, {0.5f, 0.3f, 0.6f, 0.2f}}, {0, 1, 0, 1}},
        {"sgn", 0x2b, {{-2, 0, 3, 1}}, {0, 0, 1, 1}, true},
        {"seq", 0x2c, {{0.5f, 0.2f, 0.7f, 0.25f}, {0.5f, 0.3f, 0.6f, 0.25f}}, {1, 0, 0, 1}},
        {"sne", 0x2d, {{0.5f, 0.2f, 0.7f, 0.25f}, {0.5f, 0.3f, 0.6f, 0.25f}}, {0, 1, 1, 0}},
    };
}

// Flattens the registers into four floats each and uploads them from fc0 on. Only as many
// registers as the list holds are written, so a list must cover each constant its program reads.
void setFragmentConstants(vex::test::GLScene& scene, const std::vector<Vec4>& constants) {
    std::vector<float> values;
    for (const Vec4& constant : constants)
        values.insert(values.end(), constant.begin(), constant.end());
    scene.context->setProgramConstantsFromVector("fragment", 0, std::span<const float>(values));
}

TEST(AgalToGlsl, EveryVersion1OpcodeComputesWhatTheRuntimeDoes) {
    VEX_REQUIRE_GL();
    vex::test::GLScene scene;
    for (const OpcodeCase& opcodeCase : opcodeCases()) {
        SCOPED_TRACE(opcodeCase.name);
        Program fragment(true);
        // The opcode decides the number of sources. For the matrix opcodes the second source names
        // only the first row, fc1.
        if (opcodeCase.isUnary)
            fragment.op2(opcodeCase.opcode, reg(kTemporary, 0), reg(kConstant, 0));
        else
            fragment.op(opcodeCase.opcode, reg(kTemporary, 0), reg(kConstant, 0), reg(kConstant, 1));
        fragment.op2(0x00, reg(kOutput, 0), reg(kTemporary, 0));
        // Starting from transparent black keeps the colour of the previous case from passing for
        // the result of a draw that wrote nothing.
        scene.context->clear(0, 0, 0, 0);
        setFragmentConstants(scene, opcodeCase.constants);
        scene.draw(scene.makeProgram(fragment));
        const auto frame = scene.readBack();
        // The colour is the same over the whole buffer, so one pixel is enough. The comparison
        // allows a small difference, as expected values such as 0.585 are themselves rounded.
        EXPECT_TRUE(vex::test::colorNear(storedPixel(*frame, 16, 16), toStraightArgb(opcodeCase.expected)));
    }
}

TEST(AgalToGlsl, SwizzlesAndWriteMasksPickComponents) {
    VEX_REQUIRE_GL();
    vex::test::GLScene scene;
    Program fragment(true);
    fragment.op2(0x00, reg(kTemporary, 0), reg(kConstant, 0, 0x1B));        // fc0.wzyx
    // Mask 0x0A has bits 1 and 3 set, so only y and w change. ft0 goes from (0.8, 0.6, 0.4, 0.2)
    // to (0.8, 1, 0.4, 1), and x and z show that the masked write left them alone.
    fragment.op2(0x00, reg(kTemporary, 0, 0x0A), reg(kConstant, 1, kXxxx)); // ft0.yw = fc1.xxxx
    fragment.op2(0x00, reg(kOutput, 0), reg(kTemporary, 0));
    setFragmentConstants(scene, {{0.2f, 0.4f, 0.6f, 0.8f}, {1, 0, 0, 0}});
    scene.draw(scene.makeProgram(fragment));
    EXPECT_TRUE(
        vex::test::colorNear(storedPixel(*scene.readBack(), 5, 5), toStraightArgb({0.8f, 1, 0.4f, 1})));
}

TEST(AgalToGlsl, KilDiscardsFragmentsBelowZero) {
    VEX_REQUIRE_GL();
    vex::test::GLScene scene;
    Program fragment(true);
    // The swizzle copies fc0.y into all components, so that value alone decides whether the
    // fragment is dropped.
    fragment.noDestination(0x27, {reg(kConstant, 0, kYyyy)});
    fragment.op2(0x00, reg(kOutput, 0), reg(kConstant, 1));
    const auto program = scene.makeProgram(fragment);
    for (const float selector : {-0.5f, 0.5f}) {
        // The blue background is what a discarded fragment leaves visible; a surviving one paints
        // red over it. Clearing in each round removes the result of the last.
        scene.context->clear(0, 0, 1, 1);
        setFragmentConstants(scene, {{1, selector, 1, 1}, {1, 0, 0, 1}});
        scene.draw(program);
        EXPECT_TRUE(vex::test::colorNear(storedPixel(*scene.readBack(), 8, 8),
                                         selector < 0 ? 0xFF0000FFu : 0xFFFF0000u));
    }
}

TEST(AgalToGlsl, IndirectAddressingReadsTheConstantTheAttributeNames) {
    VEX_REQUIRE_GL();
    vex::test::GLScene scene;
    // va1.x is 1 at every vertex, so v0 = vc[1 + 2] = vc3.
    auto buffer = scene.context->createVertexBuffer(4, 3);
    // Four corners of three floats each: x, y and the index value 1.
    const std::array<float, 12> vertices{-1, 1, 1, 1, 1, 1, -1, -1, 1, 1, -1, 1};
    buffer->uploadFromVector(std::span<const float>(vertices), 0, 4);
    Program vertex(false);
    vertex.op2(0x00, reg(kOutput, 0), reg(kAttribute, 0));
    vertex.op2(0x00, reg(kVarying, 0), indirect(kAttribute, 1, 0, 2));
    Program fragment(true);
    fragment.op2(0x00, reg(kOutput, 0), reg(kVarying, 0));
    // vc0 to vc2 are opaque black and only vc3 has the expected colour, so an index that misses
    // the offset or the attribute gives black.
    const std::array<float, 16> constants{0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 1, 0.2f, 0.6f, 0.4f, 1};
    scene.context->setProgramConstantsFromVector("vertex", 0, std::span<const float>(constants));
    scene.context->setProgram(scene.makeProgram(fragment, vertex));
    // The test brings its own vertex program and layout, so it binds the streams and draws by
    // hand. Offsets count floats: the position starts at 0 and the index at 2.
    scene.context->setVertexBufferAt(0, buffer, 0, "float2");
    scene.context->setVertexBufferAt(1, buffer, 2, "float1");
    scene.context->drawTriangles(scene.indices);
    EXPECT_TRUE(
        vex::test::colorNear(storedPixel(*scene.readBack(), 16, 16), toStraightArgb({0.2f, 0.6f, 0.4f, 1})));
}

TEST(AgalToGlsl, Version2ConditionalsChooseABranch) {
    VEX_REQUIRE_GL();
    vex::test::GLScene scene;
    Program fragment(true, 2);
    fragment.noDestination(0x1e, {reg(kConstant, 0, kXxxx), reg(kConstant, 0, kYyyy)}); // ifg fc0.x, fc0.y
    fragment.op2(0x00, reg(kTemporary, 0), reg(kConstant, 1));
    // Opcode 0x20 starts the else branch and 0x21 ends the block. Both branches write ft0, so it
    // is defined whichever one runs.
    fragment.noDestination(0x20, {});
    fragment.op2(0x00, reg(kTemporary, 0), reg(kConstant, 2));
    fragment.noDestination(0x21, {});
    fragment.op2(0x00, reg(kOutput, 0), reg(kTemporary, 0));
    const auto program = scene.makeProgram(fragment);
    // One compiled program serves both rounds and only the constants change. With 0.75 > 0.5 the
    // first branch copies red from fc1; with 0.25 the second copies green from fc2.
    for (const float x : {0.75f, 0.25f}) {
        setFragmentConstants(scene, {{x, 0.5f, 0, 0}, {1, 0, 0, 1}, {0, 1, 0, 1}});
        scene.draw(program);
        EXPECT_TRUE(
            vex::test::colorNear(storedPixel(*scene.readBack(), 3, 3), x > 0.5f ? 0xFFFF0000u : 0xFF00FF00u));
    }
}

} // namespace

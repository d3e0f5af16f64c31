/*
 * Turns a pair of AGAL byte code programs, one vertex and one fragment, into GLSL ES 3.00 source
 * plus the data needed to bind them. translate decodes both byte arrays into instruction lists,
 * has Checker refuse what the byte code version or the profile does not allow, gathers the
 * registers used as bit sets, then prints one statement per instruction through Writer. The order
 * matters, because the later stages shift by register numbers and count on Checker having bounded
 * them. Both shaders declare the union of their varyings so that their interfaces match. Errors
 * raised here name the program type concerned.
 */
#include "rt/gpu/AgalToGlsl.h"

#include "rt/lang/Error.h"

#include <algorithm>
#include <string>

namespace rt {

namespace {

// ---- the instruction set ------------------------------------------------------------------

enum OpFlag : uint8_t {
    // Single bits, so that a row of kOps can combine them. The first two decide which operands are
    // looked at, and Checker turns the last two into errors.
    kNoDestination = 1,
    kSamplerOperand = 2,
    kFragmentOnly = 4,
    kVersion2 = 8,
};

struct OpInfo {
    const char* name = nullptr;
    int sources = 0; // operands read besides the destination (the sampler counts)
    uint8_t flags = 0;
};

// Indexed by opcode; unassigned codes have no name.
constexpr OpInfo kOps[] = {
    {"mov", 1, 0},
    {"add", 2, 0},
    {"sub", 2, 0},
    {"mul", 2, 0},
    {"div", 2, 0},
    {"rcp", 1, 0},
    {"min", 2, 0},
    {"max", 2, 0},
    {"frc", 1, 0},
    {"sqt", 1, 0},
    {"rsq", 1, 0},
    {"pow", 2, 0},
    {"log", 1, 0},
    {"exp", 1, 0},
    {"nrm", 1, 0},
    {"sin", 1, 0},
    {"cos", 1, 0},
    {"crs", 2, 0},
    {"dp3", 2, 0},
    {"dp4", 2, 0},
    {"abs", 1, 0},
    {"neg", 1, 0},
    {"sat", 1, 0},
    {"m33", 2, 0},
    {"m44", 2, 0},
    {"m34", 2, 0},
    {"ddx", 1, kFragmentOnly | kVersion2},
    {"ddy", 1, kFragmentOnly | kVersion2},
    {"ife", 2, kNoDestination | kVersion2},
    {"ine", 2, kNoDestination | kVersion2},
    {"ifg", 2, kNoDestination | kVersion2},
    {"ifl", 2, kNoDestination | kVersion2},
    {"els", 0, kNoDestination | kVersion2},
    {"eif", 0, kNoDestination | kVersion2},
    {nullptr, 0, 0},
    {nullptr, 0, 0},
    {nullptr, 0, 0},
    {nullptr, 0, 0},
    {"ted", 2, kSamplerOperand | kFragmentOnly | kVersion2},
    {"kil", 1, kNoDestination | kFragmentOnly},
    {"tex", 2, kSamplerOperand | kFragmentOnly},
    {"sge", 2, 0},
    {"slt", 2, 0},
    {"sgn", 1, 0},
    {"seq", 2, 0},
    {"sne", 2, 0},
};
// An opcode must be tested against this count before it indexes kOps. The table has 46 rows, for
// codes 0x00 to 0x2D.
constexpr uint32_t kOpCount = sizeof(kOps) / sizeof(kOps[0]);

// The values are the opcodes found in the byte code and also the row numbers in kOps, so the two
// lists must change together. kIfe to kIfl must stay adjacent, because Checker and toGlsl test
// them as a range.
enum Opcode : uint32_t {
    kMov = 0x00,
    kAdd,
    kSub,
    kMul,
    kDiv,
    kRcp,
    kMin,
    kMax,
    kFrc,
    kSqt,
    kRsq,
    kPow,
    kLog,
    kExp,
    kNrm,
    kSin,
    kCos,
    kCrs,
    kDp3,
    kDp4,
    kAbs,
    kNeg,
    kSat,
    kM33,
    kM44,
    kM34,
    kDdx,
    kDdy,
    kIfe,
    kIne,
    kIfg,
    kIfl,
    kEls,
    kEif,
    // Codes 0x22 to 0x25 are unassigned and have four empty rows in kOps. Without the explicit
    // value kTed would become 0x22, and it and the names after it would point at the wrong rows.
    kTed = 0x26,
    kKil,
    kTex,
    kSge,
    kSlt,
    kSgn,
    kSeq,
    kSne
};

constexpr int kMaxInstructions = 2048;

// Register counts by byte code version (1, or 2 and later).
struct RegisterLimits {
    // These defaults are the version 1 counts; limitsFor raises some of them for later versions.
    int attributes = 8;
    int temporaries = 8;
    int varyings = 8;
    int outputs = 1;
    int samplers = 8;
    int vertexConstants = 128;
    int fragmentConstants = 28;
};

// Picks the counts for the version, then lowers the constant counts to what the profile offers.
// Version 1 with a profile of 250 vertex constants stays at 128, while version 2 with a profile of
// 200 gets 200.
RegisterLimits limitsFor(uint32_t version, const AgalToGlsl::Limits& profile) {
    RegisterLimits limits;
    if (version >= 2) {
        limits.temporaries = 28;
        limits.varyings = 12;
        limits.outputs = 4;
        limits.vertexConstants = 250;
        limits.fragmentConstants = 64;
    }
    limits.vertexConstants = std::min(limits.vertexConstants, profile.vertexConstants);
    limits.fragmentConstants = std::min(limits.fragmentConstants, profile.fragmentConstants);
    return limits;
}

// The instruction position in the message counts from zero. As the function does not return, the
// code after a failed check may take the checked condition as met.
[[noreturn]] void fail(Context3DProgramType type, std::size_t instruction, const std::string& message) {
    throw Error("Program3D: " + std::string(toName(type)) + " program, instruction " +
                    std::to_string(instruction) + ": " + message,
                3621);
}

// ---- byte reading ------------------------------------------------------------------------------

uint16_t readU16(std::span<const uint8_t> bytes, std::size_t offset) {
    // Little-endian: the bytes 0x34 0x12 give 0x1234. No bounds are tested here; decode's length
    // checks have to guarantee that the bytes exist.
    return static_cast<uint16_t>(bytes[offset] | bytes[offset + 1] << 8);
}

uint32_t readU32(std::span<const uint8_t> bytes, std::size_t offset) {
    // Each byte is widened to 32 unsigned bits before the shift, since a plain int shifted by 24
    // would reach its sign bit for bytes from 0x80 up.
    return static_cast<uint32_t>(bytes[offset]) | static_cast<uint32_t>(bytes[offset + 1]) << 8 |
           static_cast<uint32_t>(bytes[offset + 2]) << 16 | static_cast<uint32_t>(bytes[offset + 3]) << 24;
}

// Unpacks the 8 bytes of a source operand. In an indirect operand the number names the index
// register, not the constant, and indirectOffset is what gets added to the index. Checker, Writer
// and noteSource all depend on this double meaning.
AgalSource readSource(std::span<const uint8_t> bytes, std::size_t offset) {
    AgalSource source;
    source.number = readU16(bytes, offset);
    source.indirectOffset = bytes[offset + 2];
    source.swizzle = bytes[offset + 3];
    source.type = static_cast<AgalRegisterType>(bytes[offset + 4] & 0x0F);
    source.indexType = static_cast<AgalRegisterType>(bytes[offset + 5] & 0x0F);
    // Bit 15 marks indirect addressing and the low two bits choose the index component: 0x8002
    // means indirect through z.
    const uint16_t select = readU16(bytes, offset + 6);
    source.isIndirect = (select & 0x8000) != 0;
    source.indexComponent = static_cast<uint8_t>(select & 3);
    return source;
}

// Unpacks the 8 bytes that tex and ted carry in the place of source B.
AgalSampler readSampler(std::span<const uint8_t> bytes, std::size_t offset) {
    AgalSampler sampler;
    sampler.number = readU16(bytes, offset);
    // The byte is signed: 0xF8 becomes -8, a bias of -1.0.
    sampler.lodBiasEighths = static_cast<int8_t>(bytes[offset + 2]);
    // The options take four bits each from bit 8 up, so a word of 0x00101000 means dimension 1 and
    // wrap 1 with the rest 0.
    const uint32_t word = readU32(bytes, offset + 4);
    sampler.format = static_cast<uint8_t>(word >> 8 & 0xF);
    sampler.dimension = static_cast<uint8_t>(word >> 12 & 0xF);
    sampler.special = static_cast<uint8_t>(word >> 16 & 0xF);
    sampler.wrap = static_cast<uint8_t>(word >> 20 & 0xF);
    sampler.mipmap = static_cast<uint8_t>(word >> 24 & 0xF);
    sampler.filter = static_cast<uint8_t>(word >> 28 & 0xF);
    return sampler;
}

// ---- checks --------------------------------------------------------------------------------------

const char* registerName(AgalRegisterType type, bool isVertex) {
    // These names are for error messages. Writer has its own GLSL names, such as outPosition where
    // this gives op.
    switch (type) {
    case AgalRegisterType::Attribute:
        return "va";
    case AgalRegisterType::Constant:
        return isVertex ? "vc" : "fc";
    case AgalRegisterType::Temporary:
        return isVertex ? "vt" : "ft";
    case AgalRegisterType::Output:
        return isVertex ? "op" : "oc";
    case AgalRegisterType::Varying:
        return "v";
    case AgalRegisterType::Sampler:
        return "fs";
    case AgalRegisterType::DepthOutput:
        return "fd";
    }
    return "?";
}

// Walks the instructions once and throws at the first one that breaks a rule. It keeps references,
// so the shader and the limits must outlive it; translate uses it as a temporary inside one
// statement, which keeps the limits returned by limitsFor alive until check is done.
class Checker {
public:
    Checker(const AgalShader& shader, const RegisterLimits& limits)
        : m_Shader(shader), m_Limits(limits), m_IsVertex(shader.type == Context3DProgramType::Vertex) {}

    void check() {
        // Counts the open conditionals. An els leaves the count alone, as it closes one branch and
        // opens another.
        int nesting = 0;
        for (std::size_t index = 0; index < m_Shader.instructions.size(); ++index) {
            // Held in a member so that the operand checks can report the position without being
            // passed it.
            m_Index = index;
            const AgalInstruction& instruction = m_Shader.instructions[index];
            // The range test has to come first because the second half indexes kOps. The name test
            // then catches the empty rows in the middle of the table.
            if (instruction.opcode >= kOpCount || !kOps[instruction.opcode].name)
                fail(m_Shader.type, index, "unknown opcode " + std::to_string(instruction.opcode));
            const OpInfo& op = kOps[instruction.opcode];
            if ((op.flags & kVersion2) && m_Shader.version < 2)
                fail(m_Shader.type, index, std::string(op.name) + " needs byte code version 2");
            if ((op.flags & kFragmentOnly) && m_IsVertex)
                fail(m_Shader.type, index, std::string(op.name) + " is only allowed in fragment programs");
            if (!(op.flags & kNoDestination))
                checkDestination(instruction.destination);
            // Matrix opcodes read source B as a run of consecutive registers: m44 on vc4 reads vc4
            // to vc7, so the whole run has to fit.
            const int rows = instruction.opcode == kM44                                   ? 4
                             : (instruction.opcode == kM33 || instruction.opcode == kM34) ? 3
                                                                                          : 1;
            if (op.sources >= 1)
                checkSource(instruction.sourceA, 1);
            // decode filled the sampler instead of sourceB for these opcodes, so sourceB holds
            // nothing from the byte code to check.
            if (op.sources >= 2 && (op.flags & kSamplerOperand))
                checkSampler(instruction.sampler);
            else if (op.sources >= 2)
                checkSource(instruction.sourceB, rows);
            if (instruction.opcode >= kIfe && instruction.opcode <= kIfl)
                ++nesting;
            if (instruction.opcode == kEls && nesting == 0)
                fail(m_Shader.type, index, "els outside a conditional");
            // The count drops for eif alone, as && stops before the decrement otherwise. The test
            // sees the value before the drop, so an eif with nothing open fails.
            if (instruction.opcode == kEif && nesting-- == 0)
                fail(m_Shader.type, index, "eif outside a conditional");
        }
        // The position reported is one past the last instruction, since the absent eif has no
        // place of its own.
        if (nesting != 0)
            fail(m_Shader.type, m_Shader.instructions.size(), "a conditional is not closed");
    }

private:
    int limitOf(AgalRegisterType type) const {
        switch (type) {
        case AgalRegisterType::Attribute:
            return m_Limits.attributes;
        case AgalRegisterType::Constant:
            return m_IsVertex ? m_Limits.vertexConstants : m_Limits.fragmentConstants;
        case AgalRegisterType::Temporary:
            return m_Limits.temporaries;
        case AgalRegisterType::Output:
            // A vertex program has one output, the position, whatever its version.
            return m_IsVertex ? 1 : m_Limits.outputs;
        case AgalRegisterType::Varying:
            return m_Limits.varyings;
        case AgalRegisterType::Sampler:
            return m_Limits.samplers;
        case AgalRegisterType::DepthOutput:
            return 1;
        }
        // A type that matches no case gets a limit of 0, so checkNumber refuses any number in it.
        return 0;
    }

    void checkNumber(AgalRegisterType type, int number, int rows) const {
        // number + rows is one past the last register touched. With 128 vertex constants, m44 on
        // vc124 ends at 128 and passes, while vc125 gives 129 and the message names vc128.
        if (number + rows > limitOf(type))
            fail(m_Shader.type, m_Index,
                 std::string(registerName(type, m_IsVertex)) + std::to_string(number + rows - 1) +
                     " is out of range");
    }

    void checkDestination(const AgalDestination& destination) const {
        const AgalRegisterType type = destination.type;
        // A varying can be written by the vertex program alone, and the depth output by fragment
        // programs from version 2 on.
        const bool isWritable =
            type == AgalRegisterType::Temporary || type == AgalRegisterType::Output ||
            (type == AgalRegisterType::Varying && m_IsVertex) ||
            (type == AgalRegisterType::DepthOutput && !m_IsVertex && m_Shader.version >= 2);
        if (!isWritable)
            fail(m_Shader.type, m_Index,
                 std::string("cannot write to register type ") + std::to_string(static_cast<int>(type)));
        // With no component set, statementText would print a dot with nothing after it, which is
        // not valid GLSL.
        if ((destination.writeMask & 0xF) == 0)
            fail(m_Shader.type, m_Index, "the write mask is empty");
        checkNumber(type, destination.number, 1);
    }

    void checkSource(const AgalSource& source, int rows) const {
        const AgalRegisterType type = source.type;
        const bool isReadable = type == AgalRegisterType::Constant || type == AgalRegisterType::Temporary ||
                                type == AgalRegisterType::Varying ||
                                (type == AgalRegisterType::Attribute && m_IsVertex);
        if (!isReadable)
            fail(m_Shader.type, m_Index,
                 std::string("cannot read register type ") + std::to_string(static_cast<int>(type)));
        if (!source.isIndirect) {
            checkNumber(type, source.number, rows);
            return;
        }
        if (!m_IsVertex || type != AgalRegisterType::Constant)
            fail(m_Shader.type, m_Index, "indirect addressing only reads vertex constants");
        const AgalRegisterType indexType = source.indexType;
        if (indexType != AgalRegisterType::Attribute && indexType != AgalRegisterType::Temporary &&
            indexType != AgalRegisterType::Constant)
            fail(m_Shader.type, m_Index, "bad index register type");
        // Just the index register can be checked here, since the constant it leads to is known
        // when the shader runs; registerText clamps that index instead. One register is enough
        // even for a matrix operand, as its rows share the same index.
        checkNumber(indexType, source.number, 1);
    }

    void checkSampler(const AgalSampler& sampler) const {
        checkNumber(AgalRegisterType::Sampler, sampler.number, 1);
        // Dimension 0 is a 2D texture and 1 a cube, the two kinds that textureText and toGlsl tell
        // apart.
        if (sampler.dimension > 1)
            fail(m_Shader.type, m_Index, "3D textures are not supported");
        if (sampler.wrap > 1 || sampler.mipmap > 2 || sampler.filter > 1)
            fail(m_Shader.type, m_Index, "bad sampler options");
    }

    const AgalShader& m_Shader;
    const RegisterLimits& m_Limits;
    bool m_IsVertex;
    std::size_t m_Index = 0;
};

// ---- GLSL writing ----------------------------------------------------------------------------

constexpr char kComponents[] = "xyzw";

// Each component takes two bits, lowest first: 0xE4 gives .xyzw and 0x00 gives .xxxx.
std::string swizzleText(uint8_t swizzle) {
    std::string text = ".";
    for (int component = 0; component < 4; ++component)
        text += kComponents[(swizzle >> (component * 2)) & 3];
    return text;
}

// Bit 0 is x and bit 3 is w, so a mask of 5 gives xz. The dot is left to statementText, which puts
// the text on both sides of an assignment.
std::string maskText(uint8_t mask) {
    std::string text;
    for (int component = 0; component < 4; ++component)
        if (mask & (1 << component))
            text += kComponents[component];
    return text;
}

std::string floatText(double value) {
    // to_string prints six decimals, enough to hold a multiple of an eighth exactly. The decimal
    // point matters too, as GLSL ES does not turn an int literal into a float by itself.
    std::string text = std::to_string(value);
    return text;
}

// Prints single instructions as GLSL for a shader that has passed Checker, to which it keeps a
// reference. The constant count must equal the size of the array that toGlsl declares, because
// indirect reads are clamped to it.
class Writer {
public:
    Writer(const AgalShader& shader, int constantCount)
        : m_Shader(shader), m_IsVertex(shader.type == Context3DProgramType::Vertex),
          m_ConstantCount(constantCount) {}

    // The register's base name (no swizzle), `row` registers past the operand.
    std::string registerText(const AgalSource& source, int row) const {
        // Not used for an indirect constant, where the row is added to indirectOffset instead.
        const int number = source.number + row;
        switch (source.type) {
        case AgalRegisterType::Attribute:
            return "va" + std::to_string(number);
        case AgalRegisterType::Constant: {
            const char* array = m_IsVertex ? "vc" : "fc";
            if (!source.isIndirect)
                return std::string(array) + "[" + std::to_string(number) + "]";
            // The index register is printed by this same function as a direct operand. An offset
            // of 5 on va0.x, at row 1 with 250 constants, gives vc[clamp(int(va0.x) + 6, 0, 249)].
            AgalSource index;
            index.type = source.indexType;
            index.number = source.number;
            const std::string indexText = registerText(index, 0) + "." + kComponents[source.indexComponent];
            // The index wraps nothing: out-of-range reads are clamped to the array.
            return std::string(array) + "[clamp(int(" + indexText + ") + " +
                   std::to_string(source.indirectOffset + row) + ", 0, " +
                   std::to_string(m_ConstantCount - 1) + ")]";
        }
        case AgalRegisterType::Temporary:
            return (m_IsVertex ? "vt" : "ft") + std::to_string(number);
        case AgalRegisterType::Varying:
            return "v" + std::to_string(number);
        case AgalRegisterType::Output:
            // The vertex position goes to a local rather than to gl_Position, so that toGlsl can
            // convert it at the end of main.
            return m_IsVertex ? "outPosition" : "oc" + std::to_string(number);
        case AgalRegisterType::Sampler:
            return "fs" + std::to_string(number);
        case AgalRegisterType::DepthOutput:
            return "outDepth";
        }
        return "";
    }

    std::string sourceText(const AgalSource& source, int row = 0) const {
        return registerText(source, row) + swizzleText(source.swizzle);
    }

    std::string destinationText(const AgalDestination& destination) const {
        // Dressing the destination up as a source reuses the register naming. No swizzle is added,
        // since the write mask takes its place in statementText.
        AgalSource asSource;
        asSource.type = destination.type;
        asSource.number = destination.number;
        return registerText(asSource, 0);
    }

    std::string textureText(const AgalSampler& sampler, const std::string& coordinates,
                            const std::string& bias) const {
        const std::string target = "fs" + std::to_string(sampler.number);
        // The coordinate operand is a vec4, so it is cut to the three components a cube lookup
        // takes or the two of a 2D one.
        const std::string lookup =
            sampler.dimension == 1 ? "(" + coordinates + ").xyz" : "(" + coordinates + ").xy";
        if (bias.empty())
            return "texture(" + target + ", " + lookup + ")";
        return "texture(" + target + ", " + lookup + ", " + bias + ")";
    }

    // The vec4 value of one instruction.
    std::string valueText(const AgalInstruction& instruction) const {
        const std::string a = sourceText(instruction.sourceA);
        // A function rather than a ready string: matrix opcodes ask for several rows, while
        // one-operand and sampler opcodes have no source B to print.
        const auto b = [&](int row = 0) { return sourceText(instruction.sourceB, row); };
        switch (instruction.opcode) {
        case kMov:
            return a;
        case kAdd:
            return "(" + a + " + " + b() + ")";
        case kSub:
            return "(" + a + " - " + b() + ")";
        case kMul:
            return "(" + a + " * " + b() + ")";
        case kDiv:
            return "(" + a + " / " + b() + ")";
        case kRcp:
            return "(1.0 / " + a + ")";
        case kMin:
            return "min(" + a + ", " + b() + ")";
        case kMax:
            return "max(" + a + ", " + b() + ")";
        case kFrc:
            return "fract(" + a + ")";
        case kSqt:
            return "sqrt(" + a + ")";
        case kRsq:
            return "inversesqrt(" + a + ")";
        case kPow:
            // The GPU's pow takes the magnitude of the base.
            return "pow(abs(" + a + "), " + b() + ")";
        case kLog:
            return "log2(" + a + ")";
        case kExp:
            return "exp2(" + a + ")";
        case kNrm:
            // Three components are normalised, so w has to be filled in to make a vec4.
            return "vec4(normalize(" + a + ".xyz), 0.0)";
        case kSin:
            return "sin(" + a + ")";
        case kCos:
            return "cos(" + a + ")";
        case kCrs:
            return "vec4(cross(" + a + ".xyz, " + b() + ".xyz), 1.0)";
        case kDp3:
            // The vec4 constructor spreads the scalar over all four components, so whichever ones
            // the write mask picks hold the result.
            return "vec4(dot(" + a + ".xyz, " + b() + ".xyz))";
        case kDp4:
            return "vec4(dot(" + a + ", " + b() + "))";
        case kAbs:
            return "abs(" + a + ")";
        case kNeg:
            return "(-" + a + ")";
        case kSat:
            return "clamp(" + a + ", 0.0, 1.0)";
        case kM33:
            // Each matrix row is its own register, so the product is one dot per result component.
            // With three rows there is nothing to compute for w, which becomes 0.
            return "vec4(dot(" + a + ".xyz, " + b(0) + ".xyz), dot(" + a + ".xyz, " + b(1) + ".xyz), dot(" +
                   a + ".xyz, " + b(2) + ".xyz), 0.0)";
        case kM44:
            return "vec4(dot(" + a + ", " + b(0) + "), dot(" + a + ", " + b(1) + "), dot(" + a + ", " + b(2) +
                   "), dot(" + a + ", " + b(3) + "))";
        case kM34:
            return "vec4(dot(" + a + ", " + b(0) + "), dot(" + a + ", " + b(1) + "), dot(" + a + ", " + b(2) +
                   "), 0.0)";
        case kDdx:
            return "dFdx(" + a + ")";
        case kDdy:
            return "dFdy(" + a + ")";
        case kTex: {
            // The fixed bias is written as a literal: -3 eighths becomes -0.375000. A bias of 0
            // drops the argument.
            const int bias = instruction.sampler.lodBiasEighths;
            return textureText(instruction.sampler, a, bias == 0 ? "" : floatText(bias / 8.0));
        }
        case kTed:
            // Here the bias comes from the w of the coordinate operand, taken after its swizzle,
            // and the sampler's own lodBiasEighths plays no part.
            return textureText(instruction.sampler, a, a + ".w");
        case kSge:
            // The comparison gives a bvec4, and the vec4 constructor turns each true into 1.0 and
            // each false into 0.0. The other three comparing opcodes work the same way.
            return "vec4(greaterThanEqual(" + a + ", " + b() + "))";
        case kSlt:
            return "vec4(lessThan(" + a + ", " + b() + "))";
        case kSeq:
            return "vec4(equal(" + a + ", " + b() + "))";
        case kSne:
            return "vec4(notEqual(" + a + ", " + b() + "))";
        case kSgn:
            return "sign(" + a + ")";
        default:
            return "vec4(0.0)";
        }
    }

    // Prints one whole line of main. Opcodes without a destination return from the switch; the
    // others go on to become an assignment.
    std::string statementText(const AgalInstruction& instruction) const {
        const std::string a = instruction.opcode <= kSne ? sourceText(instruction.sourceA) : "";
        // Compares just the x of each swizzled operand, because a GLSL if takes a single bool. The
        // brace opened here is closed by the text of a later els or eif.
        const auto compare = [&](const char* comparison) {
            return "if (" + a + ".x " + comparison + " " + sourceText(instruction.sourceB) + ".x) {";
        };
        switch (instruction.opcode) {
        case kKil:
            return "if (" + a + ".x < 0.0) discard;";
        case kIfe:
            return compare("==");
        case kIne:
            return compare("!=");
        case kIfg:
            return compare(">");
        case kIfl:
            return compare("<");
        case kEls:
            return "} else {";
        case kEif:
            return "}";
        default:
            break;
        }
        const uint8_t mask = instruction.destination.writeMask & 0xF;
        const std::string destination = destinationText(instruction.destination);
        if (mask == 0xF)
            return destination + " = " + valueText(instruction) + ";";
        const std::string components = maskText(mask);
        // The mask goes on both sides so that the component counts match. An add with mask 3 gives
        // vt0.xy = (va0.xyzw + vc[0].xyzw).xy;
        return destination + "." + components + " = " + valueText(instruction) + "." + components + ";";
    }

private:
    const AgalShader& m_Shader;
    bool m_IsVertex;
    int m_ConstantCount;
};

// Bit sets of the registers a shader touches.
struct Usage {
    // Bit n stands for register n, so a set holds 32 registers. The largest count tracked this way
    // in RegisterLimits is 28, for temporaries.
    uint32_t attributes = 0;
    uint32_t temporaries = 0;
    uint32_t varyings = 0;
    uint32_t outputs = 0;
    uint32_t samplers = 0;
    // A flag is enough for constants, as their array is declared in full: an indirect read may
    // land on any element.
    bool readsConstants = false;
    bool writesDepth = false;
};

// Marks the registers an operand reads. toGlsl declares just what is marked, so matrix rows have
// to count as well: m44 on vt2 sets bits 2 to 5.
void noteSource(Usage& usage, const AgalSource& source, int rows) {
    const auto bits = [](int first, int count) {
        uint32_t mask = 0;
        // The bound of 32 keeps the shift below defined.
        for (int index = first; index < first + count && index < 32; ++index)
            mask |= 1u << index;
        return mask;
    };
    if (source.isIndirect) {
        usage.readsConstants = true;
        // An indirect read touches the index register as well as the constants. The fresh
        // AgalSource has to be direct by default, which ends the recursion after one step.
        AgalSource index;
        index.type = source.indexType;
        index.number = source.number;
        noteSource(usage, index, 1);
        return;
    }
    switch (source.type) {
    case AgalRegisterType::Attribute:
        usage.attributes |= bits(source.number, rows);
        break;
    case AgalRegisterType::Constant:
        usage.readsConstants = true;
        break;
    case AgalRegisterType::Temporary:
        usage.temporaries |= bits(source.number, rows);
        break;
    case AgalRegisterType::Varying:
        usage.varyings |= bits(source.number, rows);
        break;
    default:
        break;
    }
}

// Collects the registers of the whole shader in one pass. It expects a checked shader, because the
// shifts below are defined for numbers under 32 and Checker's limits keep them there.
Usage usageOf(const AgalShader& shader) {
    Usage usage;
    for (const AgalInstruction& instruction : shader.instructions) {
        if (instruction.opcode >= kOpCount)
            continue;
        const OpInfo& op = kOps[instruction.opcode];
        if (!(op.flags & kNoDestination)) {
            const AgalDestination& destination = instruction.destination;
            switch (destination.type) {
            case AgalRegisterType::Temporary:
                usage.temporaries |= 1u << destination.number;
                break;
            case AgalRegisterType::Varying:
                usage.varyings |= 1u << destination.number;
                break;
            case AgalRegisterType::Output:
                usage.outputs |= 1u << destination.number;
                break;
            case AgalRegisterType::DepthOutput:
                usage.writesDepth = true;
                break;
            default:
                break;
            }
        }
        // Must match the row count used by Checker, or registers could be declared here that were
        // not checked there.
        const int rows = instruction.opcode == kM44                                   ? 4
                         : (instruction.opcode == kM33 || instruction.opcode == kM34) ? 3
                                                                                      : 1;
        if (op.sources >= 1)
            noteSource(usage, instruction.sourceA, 1);
        if (op.sources >= 2 && (op.flags & kSamplerOperand))
            usage.samplers |= 1u << instruction.sampler.number;
        else if (op.sources >= 2)
            noteSource(usage, instruction.sourceB, rows);
    }
    return usage;
}

} // namespace

// ---- decoding ---------------------------------------------------------------------------------

AgalShader AgalToGlsl::decode(std::span<const uint8_t> byteCode, Context3DProgramType expectedType) {
    // Header errors have no instruction position, so they use a message form of their own with the
    // type the caller expected.
    const auto failHeader = [&](const std::string& message) {
        throw Error("Program3D: " + std::string(toName(expectedType)) + " program: " + message, 3621);
    };
    // The header is 7 bytes: 0xA0, a four-byte version, 0xA1 and the program type. This test comes
    // first because the reads below do not check bounds.
    if (byteCode.size() < 7)
        failHeader("the byte code is too short (" + std::to_string(byteCode.size()) + " bytes)");
    if (byteCode[0] != 0xA0 || byteCode[5] != 0xA1)
        failHeader("the byte code has no valid header");
    AgalShader shader;
    shader.version = readU32(byteCode, 1);
    if (shader.version < 1 || shader.version > 3)
        failHeader("byte code version " + std::to_string(shader.version) + " is not supported");
    if (byteCode[6] > 1)
        failHeader("bad program type " + std::to_string(byteCode[6]));
    shader.type = byteCode[6] == 1 ? Context3DProgramType::Fragment : Context3DProgramType::Vertex;
    if (shader.type != expectedType)
        failHeader("the byte code is a " + std::string(toName(shader.type)) + " program");
    // A whole program is 7 + 24 * n bytes: 55 bytes hold two instructions and 56 are refused. This
    // keeps the fixed-offset reads in the loop inside the span.
    if ((byteCode.size() - 7) % 24 != 0)
        failHeader("the byte code does not end on a whole instruction");
    const std::size_t count = (byteCode.size() - 7) / 24;
    // Tested before reserve, so the list has a bounded size.
    if (count > kMaxInstructions)
        failHeader("more than " + std::to_string(kMaxInstructions) + " instructions");
    shader.instructions.reserve(count);
    for (std::size_t index = 0; index < count; ++index) {
        const std::size_t offset = 7 + index * 24;
        AgalInstruction instruction;
        // Layout of the 24 bytes: opcode at 0, destination at 4, source A at 8, source B or the
        // sampler at 16.
        instruction.opcode = readU32(byteCode, offset);
        instruction.destination.number = readU16(byteCode, offset + 4);
        instruction.destination.writeMask = byteCode[offset + 6];
        instruction.destination.type = static_cast<AgalRegisterType>(byteCode[offset + 7] & 0x0F);
        instruction.sourceA = readSource(byteCode, offset + 8);
        // The opcode decides how the last 8 bytes are read. An unknown opcode is kept from
        // indexing the table, read as if it had a source B, and left for Checker to refuse.
        const bool hasSampler =
            instruction.opcode < kOpCount && (kOps[instruction.opcode].flags & kSamplerOperand);
        if (hasSampler)
            instruction.sampler = readSampler(byteCode, offset + 16);
        else
            instruction.sourceB = readSource(byteCode, offset + 16);
        shader.instructions.push_back(instruction);
    }
    return shader;
}

// ---- translation -------------------------------------------------------------------------------

std::string AgalToGlsl::toGlsl(const AgalShader& shader, const Limits& limits, uint32_t varyingMask) {
    // Builds the text in the order GLSL needs: version line, declarations, main with its starting
    // values, the statements, then the copy to the real outputs. The shader must have passed
    // Checker, as opcodes index kOps here without a test.
    const bool isVertex = shader.type == Context3DProgramType::Vertex;
    const Usage usage = usageOf(shader);
    const int constantCount = isVertex ? limits.vertexConstants : limits.fragmentConstants;
    const Writer writer(shader, constantCount);

    std::string text = "#version 300 es\nprecision highp float;\nprecision highp int;\n";
    if (!isVertex)
        text += "precision highp sampler2D;\nprecision highp samplerCube;\n";
    // The array has the profile's size, which may be larger than what the byte code version may
    // address directly. Writer was given the same count for its clamp.
    if (usage.readsConstants)
        text += std::string("uniform vec4 ") + (isVertex ? "vc[" : "fc[") + std::to_string(constantCount) +
                "];\n";
    if (isVertex) {
        text += "uniform float vexFlipY;\n";
        // The location equals the attribute number, so bit n of the pair's attributeMask is also
        // location n.
        for (int index = 0; index < 32; ++index)
            if (usage.attributes & (1u << index))
                text += "layout(location = " + std::to_string(index) + ") in vec4 va" +
                        std::to_string(index) + ";\n";
    } else {
        // The sampler type follows the first lookup of each sampler.
        for (int index = 0; index < 32; ++index) {
            if (!(usage.samplers & (1u << index)))
                continue;
            bool isCube = false;
            for (const AgalInstruction& instruction : shader.instructions)
                if ((kOps[instruction.opcode].flags & kSamplerOperand) &&
                    instruction.sampler.number == index) {
                    isCube = instruction.sampler.dimension == 1;
                    break;
                }
            text += std::string("uniform ") + (isCube ? "samplerCube" : "sampler2D") + " fs" +
                    std::to_string(index) + ";\n";
        }
    }
    // The mask covers both programs, so both sides declare the same list. Going by this shader's
    // own usage could leave an in without its out.
    for (int index = 0; index < 32; ++index)
        if (varyingMask & (1u << index))
            text += std::string(isVertex ? "out" : "in") + " vec4 v" + std::to_string(index) + ";\n";
    if (!isVertex)
        for (int index = 0; index < 4; ++index)
            if (usage.outputs & (1u << index))
                text += "layout(location = " + std::to_string(index) + ") out vec4 fragColor" +
                        std::to_string(index) + ";\n";

    text += "void main() {\n";
    // GLSL locals are undefined until written, and a masked write fills just some components, so
    // each temporary starts at zero.
    for (int index = 0; index < 32; ++index)
        if (usage.temporaries & (1u << index))
            text += std::string("    vec4 ") + (isVertex ? "vt" : "ft") + std::to_string(index) +
                    " = vec4(0.0);\n";
    if (isVertex) {
        text += "    vec4 outPosition = vec4(0.0, 0.0, 0.0, 1.0);\n";
        // A varying that the fragment program reads but this program does not write still gets a
        // defined value, zero.
        for (int index = 0; index < 32; ++index)
            if (varyingMask & (1u << index))
                text += "    v" + std::to_string(index) + " = vec4(0.0);\n";
    } else {
        for (int index = 0; index < 4; ++index)
            if (usage.outputs & (1u << index))
                text += "    vec4 oc" + std::to_string(index) + " = vec4(0.0);\n";
        // Starts from the fragment's own depth, so a path that skips the write keeps it. A GLSL
        // shader that assigns gl_FragDepth anywhere has to set it on each path.
        if (usage.writesDepth)
            text += "    vec4 outDepth = vec4(gl_FragCoord.z);\n";
    }

    // Tracks indentation: els and eif step out before their line, els and the if opcodes step in
    // after it, so an else lines up with its if. The conditionals must balance, as a negative
    // depth would turn into a huge string length.
    int depth = 1;
    for (const AgalInstruction& instruction : shader.instructions) {
        if (instruction.opcode == kEls || instruction.opcode == kEif)
            --depth;
        text +=
            std::string(static_cast<std::size_t>(depth) * 4, ' ') + writer.statementText(instruction) + "\n";
        if (instruction.opcode == kEls || (instruction.opcode >= kIfe && instruction.opcode <= kIfl))
            ++depth;
    }

    // With w = 1, a z of 0 becomes -1, 0.5 becomes 0 and 1 stays 1. The y sign comes from the
    // vexFlipY uniform, which has to be set before drawing.
    if (isVertex) {
        // Clip-space y flips so that row 0 of every render target is the
        // top row; z goes from the runtime's 0..w to GL's -w..w.
        text += "    gl_Position = vec4(outPosition.x, outPosition.y * vexFlipY, outPosition.z * 2.0 - "
                "outPosition.w, outPosition.w);\n";
    } else {
        // The outputs used are copied once at the end of main; a fragment that hit a discard does
        // not get this far.
        for (int index = 0; index < 4; ++index)
            if (usage.outputs & (1u << index))
                text += "    fragColor" + std::to_string(index) + " = oc" + std::to_string(index) + ";\n";
        if (usage.writesDepth)
            text += "    gl_FragDepth = clamp(outDepth.x, 0.0, 1.0);\n";
    }
    text += "}\n";
    return text;
}

// Runs the whole pipeline and throws at the first error. Both programs are decoded before either
// is checked, so a header error in the fragment code is reported ahead of a bad instruction in the
// vertex code.
AgalProgramPair AgalToGlsl::translate(std::span<const uint8_t> vertexByteCode,
                                      std::span<const uint8_t> fragmentByteCode, const Limits& limits) {
    AgalProgramPair pair;
    pair.vertex = decode(vertexByteCode, Context3DProgramType::Vertex);
    pair.fragment = decode(fragmentByteCode, Context3DProgramType::Fragment);
    Checker(pair.vertex, limitsFor(pair.vertex.version, limits)).check();
    Checker(pair.fragment, limitsFor(pair.fragment.version, limits)).check();

    const Usage vertexUsage = usageOf(pair.vertex);
    const Usage fragmentUsage = usageOf(pair.fragment);
    // Both shaders get the same mask: varyings 0 and 1 on one side with 1 and 2 on the other give
    // 0x7 for both.
    const uint32_t varyings = vertexUsage.varyings | fragmentUsage.varyings;
    pair.vertexGlsl = toGlsl(pair.vertex, limits, varyings);
    pair.fragmentGlsl = toGlsl(pair.fragment, limits, varyings);
    // A count of 0 means that no constant array is declared. Otherwise it is the declared size,
    // not the number of constants used.
    pair.vertexConstantCount = vertexUsage.readsConstants ? limits.vertexConstants : 0;
    pair.fragmentConstantCount = fragmentUsage.readsConstants ? limits.fragmentConstants : 0;
    // Checker allows 8 attributes, so the low 8 bits hold them all.
    pair.attributeMask = static_cast<uint8_t>(vertexUsage.attributes & 0xFF);
    // The first lookup of each sampler fills its slot, and its options then stand for the later
    // lookups. The dimension has to agree, since toGlsl declares a sampler once, as either
    // sampler2D or samplerCube.
    for (const AgalInstruction& instruction : pair.fragment.instructions) {
        if (!(kOps[instruction.opcode].flags & kSamplerOperand))
            continue;
        auto& slot = pair.samplers[instruction.sampler.number];
        if (!slot)
            slot = instruction.sampler;
        else if (slot->dimension != instruction.sampler.dimension)
            throw Error("Program3D: fragment program samples fs" +
                            std::to_string(instruction.sampler.number) +
                            " both as a 2D and as a cube texture",
                        3621);
    }
    return pair;
}

} // namespace rt

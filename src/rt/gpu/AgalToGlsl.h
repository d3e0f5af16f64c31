#pragma once

#include "rt/gpu/Context3DTypes.h"

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace rt {

// Register files of the shader byte code, by their type code.
enum class AgalRegisterType : uint8_t {
    Attribute = 0,  // va
    Constant = 1,   // vc, fc
    Temporary = 2,  // vt, ft
    Output = 3,     // op, oc
    Varying = 4,    // v
    Sampler = 5,    // fs
    DepthOutput = 6 // fd
};

struct AgalDestination {
    uint16_t number = 0;
    uint8_t writeMask = 0xF; // bit 0 x .. bit 3 w
    AgalRegisterType type = AgalRegisterType::Attribute;
};

struct AgalSource {
    uint16_t number = 0; // for an indirect source: the index register's number
    uint8_t indirectOffset = 0;
    uint8_t swizzle = 0xE4; // two bits per component, x first
    AgalRegisterType type = AgalRegisterType::Attribute;
    bool isIndirect = false;
    AgalRegisterType indexType = AgalRegisterType::Attribute;
    uint8_t indexComponent = 0; // 0..3: x..w of the index register
};

// The sampler operand of tex: the sampler number and the option fields.
struct AgalSampler {
    uint16_t number = 0;
    int8_t lodBiasEighths = 0; // level-of-detail bias times 8
    uint8_t format = 0;        // 0 rgba, 1 dxt1, 2 dxt5, 3 video
    uint8_t dimension = 0;     // 0 2d, 1 cube, 2 3d
    uint8_t special = 0;       // bits: 1 centroid, 2 single, 4 ignoresampler
    uint8_t wrap = 0;          // 0 clamp, 1 repeat
    uint8_t mipmap = 0;        // 0 none, 1 nearest, 2 linear
    uint8_t filter = 0;        // 0 nearest, 1 linear
};

struct AgalInstruction {
    uint32_t opcode = 0;
    AgalDestination destination;
    AgalSource sourceA;
    AgalSource sourceB;
    AgalSampler sampler; // operand B of tex and ted
};

struct AgalShader {
    uint32_t version = 1;
    Context3DProgramType type = Context3DProgramType::Vertex;
    std::vector<AgalInstruction> instructions;
};

// A checked and translated pair of programs.
struct AgalProgramPair {
    AgalShader vertex;
    AgalShader fragment;
    // GLSL ES 3.00. The vertex shader has a uniform float "vexFlipY" (1 or -1)
    // that multiplies clip-space y; attributes sit at location n for va<n>.
    std::string vertexGlsl;
    std::string fragmentGlsl;
    // Sizes of the uniform arrays "vc" and "fc" (0: not declared).
    int vertexConstantCount = 0;
    int fragmentConstantCount = 0;
    // Bit n: va<n> is read.
    uint8_t attributeMask = 0;
    // The options of the first tex that reads each sampler; unused samplers are empty.
    std::array<std::optional<AgalSampler>, 8> samplers;
};

// Reads the shader byte code and writes the equivalent GLSL ES 3.00. Every
// opcode of the byte code's version 1 is translated (mov add sub mul div rcp
// min max frc sqt rsq pow log exp nrm sin cos crs dp3 dp4 abs neg sat m33 m44
// m34 kil tex sge slt seq sne sgn), with indirect constant addressing in
// vertex programs; the version 2 ones (ddx ddy ife ine ifg ifl els eif ted
// and the depth output) are too.
class AgalToGlsl {
public:
    AgalToGlsl() = delete;

    // Register counts of the context's profile.
    struct Limits {
        int vertexConstants = 128;
        int fragmentConstants = 28;
    };

    // Throws rt::Error naming the problem for byte code the runtime refuses.
    static AgalShader decode(std::span<const uint8_t> byteCode, Context3DProgramType expectedType);
    static AgalProgramPair translate(std::span<const uint8_t> vertexByteCode,
                                     std::span<const uint8_t> fragmentByteCode, const Limits& limits);
    // One shader's GLSL; `varyingMask` names the varyings both stages declare.
    static std::string toGlsl(const AgalShader& shader, const Limits& limits, uint32_t varyingMask);
};

} // namespace rt

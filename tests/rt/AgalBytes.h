#pragma once

// Builds shader byte code token by token for the GPU-context tests (the
// assembler from text lives in the 2D framework, above this layer).

#include <cstdint>
#include <initializer_list>
#include <vector>

namespace vex::test::agal {

enum RegisterType : uint8_t {
    kAttribute = 0,
    kConstant = 1,
    kTemporary = 2,
    kOutput = 3,
    kVarying = 4,
    kSampler = 5
};

// Swizzles: two bits per component, x first.
constexpr uint8_t kXyzw = 0xE4;
constexpr uint8_t kXxxx = 0x00;
constexpr uint8_t kYyyy = 0x55;
constexpr uint8_t kWwww = 0xFF;

struct Operand {
    RegisterType type = kTemporary;
    uint16_t number = 0;
    int maskOrSwizzle = -1; // destination: write mask; source: swizzle; -1: all / xyzw
    bool isIndirect = false;
    RegisterType indexType = kAttribute;
    uint8_t indexComponent = 0;
    uint8_t offset = 0;
};

inline Operand reg(RegisterType type, uint16_t number, int maskOrSwizzle = -1) {
    return {type, number, maskOrSwizzle};
}

// vc[<indexType><indexNumber>.<component> + offset]
inline Operand indirect(RegisterType indexType, uint16_t indexNumber, uint8_t indexComponent, uint8_t offset,
                        int swizzle = kXyzw) {
    Operand operand{kConstant, indexNumber, swizzle, true, indexType, indexComponent, offset};
    return operand;
}

class Program {
public:
    explicit Program(bool isFragment, uint32_t version = 1) {
        m_Bytes = {0xA0};
        put32(version);
        m_Bytes.push_back(0xA1);
        m_Bytes.push_back(isFragment ? 1 : 0);
    }

    // An instruction with a destination and one or two sources.
    Program& op(uint32_t opcode, Operand destination, Operand sourceA, Operand sourceB = {},
                bool hasSourceB = true) {
        put32(opcode);
        putDestination(destination);
        putSource(sourceA);
        if (hasSourceB)
            putSource(sourceB);
        else
            put64(0);
        return *this;
    }
    Program& op2(uint32_t opcode, Operand destination, Operand source) {
        return op(opcode, destination, source, {}, false);
    }
    // kil and the conditionals: no destination.
    Program& noDestination(uint32_t opcode, std::initializer_list<Operand> sources) {
        put32(opcode);
        put32(0);
        int written = 0;
        for (const Operand& source : sources) {
            putSource(source);
            ++written;
        }
        for (; written < 2; ++written)
            put64(0);
        return *this;
    }
    // tex destination, coordinates, fs<sampler> with the sampler word's option
    // fields (everything above the low byte) and a bias in eighths.
    Program& tex(Operand destination, Operand coordinates, uint16_t sampler, uint32_t options,
                 int8_t biasEighths = 0, uint32_t opcode = 0x28) {
        put32(opcode);
        putDestination(destination);
        putSource(coordinates);
        put16(sampler);
        m_Bytes.push_back(static_cast<uint8_t>(biasEighths));
        m_Bytes.push_back(0);
        put32(options | 5);
        return *this;
    }

    const std::vector<uint8_t>& bytes() const { return m_Bytes; }
    operator const std::vector<uint8_t>&() const { return m_Bytes; }

private:
    void put16(uint32_t value) {
        m_Bytes.push_back(static_cast<uint8_t>(value));
        m_Bytes.push_back(static_cast<uint8_t>(value >> 8));
    }
    void put32(uint32_t value) {
        put16(value & 0xFFFF);
        put16(value >> 16);
    }
    void put64(uint64_t value) {
        put32(static_cast<uint32_t>(value));
        put32(static_cast<uint32_t>(value >> 32));
    }
    void putDestination(const Operand& operand) {
        put16(operand.number);
        m_Bytes.push_back(static_cast<uint8_t>(operand.maskOrSwizzle < 0 ? 0x0F : operand.maskOrSwizzle));
        m_Bytes.push_back(operand.type);
    }
    void putSource(const Operand& operand) {
        put16(operand.number);
        m_Bytes.push_back(operand.offset);
        m_Bytes.push_back(static_cast<uint8_t>(operand.maskOrSwizzle < 0 ? kXyzw : operand.maskOrSwizzle));
        m_Bytes.push_back(operand.type);
        m_Bytes.push_back(operand.isIndirect ? operand.indexType : 0);
        put16(operand.isIndirect ? (0x8000u | operand.indexComponent) : 0);
    }

    std::vector<uint8_t> m_Bytes;
};

// Sampler option fields (the sampler word above its low byte).
constexpr uint32_t kLinear = 1u << 28;
constexpr uint32_t kNearest = 0;
constexpr uint32_t kRepeat = 1u << 20;
constexpr uint32_t kMipNearest = 1u << 24;
constexpr uint32_t kMipLinear = 2u << 24;
constexpr uint32_t kCube = 1u << 12;

} // namespace vex::test::agal

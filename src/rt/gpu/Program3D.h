#pragma once

#include "rt/gpu/Context3DResource.h"

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

namespace rt {

class ByteArray;
struct AgalProgramPair;

// The runtime's shader program: a vertex and a fragment program in the
// assembled shader byte code (header 0xA0, version, 0xA1, type, then 24-byte
// tokens). Made by Context3D::createProgram.
class Program3D : public Context3DResource {
public:
    explicit Program3D(Context3D& context);
    ~Program3D() override;

    // Checks and keeps both byte codes and hands them to the backend (the GL
    // backend translates them to GLSL once here). Throws rt::Error for byte
    // code the runtime would refuse (bad header, wrong program type, unknown
    // opcode, register out of range) and when the shaders fail to link.
    void upload(std::span<const uint8_t> vertexProgram, std::span<const uint8_t> fragmentProgram);
    void upload(const ByteArray& vertexProgram, const ByteArray& fragmentProgram);

    void dispose() { releaseResource(); }

    bool isUploaded() const { return m_Translated != nullptr; }
    const std::vector<uint8_t>& vertexByteCode() const { return m_VertexByteCode; }
    const std::vector<uint8_t>& fragmentByteCode() const { return m_FragmentByteCode; }
    // The decoded and translated pair of the last upload; null before.
    const AgalProgramPair* translated() const { return m_Translated.get(); }

private:
    std::vector<uint8_t> m_VertexByteCode;
    std::vector<uint8_t> m_FragmentByteCode;
    std::shared_ptr<const AgalProgramPair> m_Translated;
};

} // namespace rt

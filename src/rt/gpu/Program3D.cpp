/*
 * Translates a pair of shader byte codes, stores them and has the context build the program, as
 * one step that either succeeds whole or changes nothing here. The context's hook receives only
 * the program object, so the new state must be in the members before the call.
 */
#include "rt/gpu/Program3D.h"

#include "rt/gpu/AgalToGlsl.h"
#include "rt/amf/ByteArray.h"
#include "rt/gpu/Context3D.h"

#include <utility>

namespace rt {

Program3D::Program3D(Context3D& context) : Context3DResource(context, Context3DResourceKind::Program) {}

Program3D::~Program3D() = default;

void Program3D::upload(std::span<const uint8_t> vertexProgram, std::span<const uint8_t> fragmentProgram) {
    Context3D& context = liveContext("Program3D");
    const AgalToGlsl::Limits limits{context.maxVertexConstants(), context.maxFragmentConstants()};
    // Translation and both copies come before the swaps, so an exception from them leaves the
    // members untouched.
    std::shared_ptr<const AgalProgramPair> translated = std::make_shared<const AgalProgramPair>(
        AgalToGlsl::translate(vertexProgram, fragmentProgram, limits));
    std::vector<uint8_t> vertexBytes(vertexProgram.begin(), vertexProgram.end());
    std::vector<uint8_t> fragmentBytes(fragmentProgram.begin(), fragmentProgram.end());
    // A program that fails to link keeps what it had before.
    std::swap(m_VertexByteCode, vertexBytes);
    std::swap(m_FragmentByteCode, fragmentBytes);
    std::swap(m_Translated, translated);
    // The locals now hold the previous state. Swapping back restores it; after a failed first
    // upload isUploaded() is false again.
    try {
        context.onUploadProgram(*this);
    } catch (...) {
        std::swap(m_VertexByteCode, vertexBytes);
        std::swap(m_FragmentByteCode, fragmentBytes);
        std::swap(m_Translated, translated);
        throw;
    }
}

void Program3D::upload(const ByteArray& vertexProgram, const ByteArray& fragmentProgram) {
    upload(std::span(vertexProgram.data(), vertexProgram.length()),
           std::span(fragmentProgram.data(), fragmentProgram.length()));
}

} // namespace rt

/*
 * Translates between the runtime's string constants and the enums the context works with, and
 * answers size questions about vertex and texture formats. One table per enum serves both
 * directions: the parse functions search it by text and the toName overloads by value, so a row
 * added once works both ways. Text found in no row comes back as nullopt, which leaves the choice
 * of error to the caller.
 */
#include "rt/gpu/Context3DTypes.h"

#include <array>
#include <utility>

namespace rt {

namespace {

// Linear search in which the first match wins. The comparison is exact, so "Vertex" does not find
// "vertex". Enum and N are deduced from the table, which lets one body serve tables of different
// sizes.
template <typename Enum, std::size_t N>
std::optional<Enum> lookup(const std::array<std::pair<Enum, std::string_view>, N>& table,
                           std::string_view name) {
    for (const auto& [value, text] : table)
        if (text == name)
            return value;
    return std::nullopt;
}

// A value without a row, such as one cast from a stray integer, gives an empty view instead of an
// error. The other views point at string literals and stay valid for the whole run.
template <typename Enum, std::size_t N>
std::string_view nameOf(const std::array<std::pair<Enum, std::string_view>, N>& table, Enum value) {
    for (const auto& [entry, text] : table)
        if (entry == value)
            return text;
    return {};
}

// The array size must change together with the rows: too many rows do not compile, while too few
// leave a zero-valued pair with empty text at the end, which lookup would match for an empty name.
constexpr std::array<std::pair<Context3DProgramType, std::string_view>, 2> kProgramTypes{{
    {Context3DProgramType::Vertex, "vertex"},
    {Context3DProgramType::Fragment, "fragment"},
}};

constexpr std::array<std::pair<Context3DVertexBufferFormat, std::string_view>, 5> kVertexFormats{{
    {Context3DVertexBufferFormat::Float1, "float1"},
    {Context3DVertexBufferFormat::Float2, "float2"},
    {Context3DVertexBufferFormat::Float3, "float3"},
    {Context3DVertexBufferFormat::Float4, "float4"},
    {Context3DVertexBufferFormat::Bytes4, "bytes4"},
}};

// Every row names its enumerator, so the order of rows is free and need not follow the enum.
constexpr std::array<std::pair<Context3DBlendFactor, std::string_view>, 10> kBlendFactors{{
    {Context3DBlendFactor::One, "one"},
    {Context3DBlendFactor::Zero, "zero"},
    {Context3DBlendFactor::SourceAlpha, "sourceAlpha"},
    {Context3DBlendFactor::OneMinusSourceAlpha, "oneMinusSourceAlpha"},
    {Context3DBlendFactor::DestinationAlpha, "destinationAlpha"},
    {Context3DBlendFactor::OneMinusDestinationAlpha, "oneMinusDestinationAlpha"},
    {Context3DBlendFactor::SourceColor, "sourceColor"},
    {Context3DBlendFactor::OneMinusSourceColor, "oneMinusSourceColor"},
    {Context3DBlendFactor::DestinationColor, "destinationColor"},
    {Context3DBlendFactor::OneMinusDestinationColor, "oneMinusDestinationColor"},
}};

constexpr std::array<std::pair<Context3DTextureFormat, std::string_view>, 5> kTextureFormats{{
    {Context3DTextureFormat::Bgra, "bgra"},
    {Context3DTextureFormat::BgraPacked4444, "bgraPacked4444"},
    {Context3DTextureFormat::BgrPacked565, "bgrPacked565"},
    {Context3DTextureFormat::Compressed, "compressed"},
    {Context3DTextureFormat::CompressedAlpha, "compressedAlpha"},
}};

constexpr std::array<std::pair<Context3DTriangleFace, std::string_view>, 4> kTriangleFaces{{
    {Context3DTriangleFace::None, "none"},
    {Context3DTriangleFace::Back, "back"},
    {Context3DTriangleFace::Front, "front"},
    {Context3DTriangleFace::FrontAndBack, "frontAndBack"},
}};

constexpr std::array<std::pair<Context3DCompareMode, std::string_view>, 8> kCompareModes{{
    {Context3DCompareMode::Always, "always"},
    {Context3DCompareMode::Equal, "equal"},
    {Context3DCompareMode::Greater, "greater"},
    {Context3DCompareMode::GreaterEqual, "greaterEqual"},
    {Context3DCompareMode::Less, "less"},
    {Context3DCompareMode::LessEqual, "lessEqual"},
    {Context3DCompareMode::Never, "never"},
    {Context3DCompareMode::NotEqual, "notEqual"},
}};

constexpr std::array<std::pair<Context3DBufferUsage, std::string_view>, 2> kBufferUsages{{
    {Context3DBufferUsage::StaticDraw, "staticDraw"},
    {Context3DBufferUsage::DynamicDraw, "dynamicDraw"},
}};

} // namespace

std::optional<Context3DProgramType> parseProgramType(std::string_view name) {
    return lookup(kProgramTypes, name);
}
std::optional<Context3DVertexBufferFormat> parseVertexBufferFormat(std::string_view name) {
    return lookup(kVertexFormats, name);
}
std::optional<Context3DBlendFactor> parseBlendFactor(std::string_view name) {
    return lookup(kBlendFactors, name);
}
// Accepts the compressed names too; a caller that takes only uncompressed formats, as rectangle
// textures do, has to check isCompressed on the result.
std::optional<Context3DTextureFormat> parseTextureFormat(std::string_view name) {
    return lookup(kTextureFormats, name);
}
std::optional<Context3DTriangleFace> parseTriangleFace(std::string_view name) {
    return lookup(kTriangleFaces, name);
}
std::optional<Context3DCompareMode> parseCompareMode(std::string_view name) {
    return lookup(kCompareModes, name);
}
std::optional<Context3DBufferUsage> parseBufferUsage(std::string_view name) {
    return lookup(kBufferUsages, name);
}

std::string_view toName(Context3DProgramType value) {
    return nameOf(kProgramTypes, value);
}
std::string_view toName(Context3DVertexBufferFormat value) {
    return nameOf(kVertexFormats, value);
}
std::string_view toName(Context3DBlendFactor value) {
    return nameOf(kBlendFactors, value);
}
std::string_view toName(Context3DTextureFormat value) {
    return nameOf(kTextureFormats, value);
}
std::string_view toName(Context3DTriangleFace value) {
    return nameOf(kTriangleFaces, value);
}
std::string_view toName(Context3DCompareMode value) {
    return nameOf(kCompareModes, value);
}
std::string_view toName(Context3DBufferUsage value) {
    return nameOf(kBufferUsages, value);
}

// Counts 32-bit values, the unit of bufferOffset and data32PerVertex, not shader components:
// Bytes4 packs its four bytes into one value and so gives 1. For example, a Float3 at offset 2
// covers values 2 to 4, so the vertex needs at least 5.
int componentCount(Context3DVertexBufferFormat format) {
    switch (format) {
    case Context3DVertexBufferFormat::Float1:
    case Context3DVertexBufferFormat::Bytes4:
        return 1;
    case Context3DVertexBufferFormat::Float2:
        return 2;
    case Context3DVertexBufferFormat::Float3:
        return 3;
    case Context3DVertexBufferFormat::Float4:
        return 4;
    }
    // Reached only by a value that matches no case; the result is then the widest size.
    return 4;
}

bool isCompressed(Context3DTextureFormat format) {
    return format == Context3DTextureFormat::Compressed || format == Context3DTextureFormat::CompressedAlpha;
}

// Size of one pixel for uncompressed data: a 64x32 level takes 8192 bytes as Bgra and 4096 in a
// packed format. The 0 for compressed formats means that they are stored in blocks, so test
// isCompressed before multiplying by it.
int bytesPerPixel(Context3DTextureFormat format) {
    switch (format) {
    case Context3DTextureFormat::Bgra:
        return 4;
    case Context3DTextureFormat::BgraPacked4444:
    case Context3DTextureFormat::BgrPacked565:
        return 2;
    case Context3DTextureFormat::Compressed:
    case Context3DTextureFormat::CompressedAlpha:
        return 0;
    }
    return 0;
}

} // namespace rt

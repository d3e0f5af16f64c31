#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace rt {

// The enumerations behind the text parameters of the GPU context. The public
// calls take the runtime's names ("sourceAlpha", "float2", ...); these enums
// are what the backends and the recording context see.

enum class Context3DProgramType : uint8_t { Vertex, Fragment };

enum class Context3DVertexBufferFormat : uint8_t { Float1, Float2, Float3, Float4, Bytes4 };

enum class Context3DBlendFactor : uint8_t {
    One,
    Zero,
    SourceAlpha,
    OneMinusSourceAlpha,
    DestinationAlpha,
    OneMinusDestinationAlpha,
    SourceColor,
    OneMinusSourceColor,
    DestinationColor,
    OneMinusDestinationColor,
};

enum class Context3DTextureFormat : uint8_t {
    Bgra,           // 32 bits: bytes B, G, R, A (a little-endian 0xAARRGGBB)
    BgraPacked4444, // 16 bits: a little-endian 0xARGB, 4 bits each
    BgrPacked565,   // 16 bits: a little-endian R5 G6 B5, red in the high bits
    Compressed,     // DXT1 blocks
    CompressedAlpha // DXT5 blocks
};

enum class Context3DTriangleFace : uint8_t { None, Back, Front, FrontAndBack };

enum class Context3DCompareMode : uint8_t {
    Always,
    Equal,
    Greater,
    GreaterEqual,
    Less,
    LessEqual,
    Never,
    NotEqual
};

enum class Context3DBufferUsage : uint8_t { StaticDraw, DynamicDraw };

// Bits of the mask argument of Context3D::clear.
struct Context3DClearMask {
    static constexpr uint32_t kColor = 1;
    static constexpr uint32_t kDepth = 2;
    static constexpr uint32_t kStencil = 4;
    static constexpr uint32_t kAll = 7;
};

// Name <-> enum. parse* give nullopt for a name the runtime does not know.
std::optional<Context3DProgramType> parseProgramType(std::string_view name);
std::optional<Context3DVertexBufferFormat> parseVertexBufferFormat(std::string_view name);
std::optional<Context3DBlendFactor> parseBlendFactor(std::string_view name);
std::optional<Context3DTextureFormat> parseTextureFormat(std::string_view name);
std::optional<Context3DTriangleFace> parseTriangleFace(std::string_view name);
std::optional<Context3DCompareMode> parseCompareMode(std::string_view name);
std::optional<Context3DBufferUsage> parseBufferUsage(std::string_view name);

std::string_view toName(Context3DProgramType value);
std::string_view toName(Context3DVertexBufferFormat value);
std::string_view toName(Context3DBlendFactor value);
std::string_view toName(Context3DTextureFormat value);
std::string_view toName(Context3DTriangleFace value);
std::string_view toName(Context3DCompareMode value);
std::string_view toName(Context3DBufferUsage value);

// Number of 32-bit values one attribute of the format reads.
int componentCount(Context3DVertexBufferFormat format);
// Whether the format holds DXT blocks.
bool isCompressed(Context3DTextureFormat format);
// Bytes per pixel of an uncompressed format; 0 for the compressed ones.
int bytesPerPixel(Context3DTextureFormat format);

} // namespace rt

/*
 * Turns shader text into the bytes of a GPU program, through an object that also keeps the outcome
 * of its last run. A caller passes FRAGMENT or VERTEX with the source to assemble, checks error(),
 * and takes the bytes from the return value or from agalcode(); assemble2 covers a vertex and
 * fragment pair and hands back a program. The string constants are words of the source language,
 * the numeric ones bit positions, flags and a limit. Error text and bytes belong to each
 * assembler, while the initialized flag is shared by the class.
 */
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace rt {
class ByteArray;
class Context3D;
class Program3D;
} // namespace rt

namespace gpu2d::agal {

// Assembles the text form of the GPU shader language (AGAL) into the byte
// code that Program3D::upload takes: a 7-byte header and one 24-byte token
// per instruction. Bad source is reported through error(), never thrown.
class AGALMiniAssembler {
public:
    // With the 7-byte header and 24-byte tokens, 2048 instructions come to 7 + 2048 * 24 = 49,159
    // bytes.
    static constexpr uint32_t MAX_OPCODES = 2048;

    // Compare these by content, for instance as std::string_view: == on two const char* values
    // compares addresses.
    static constexpr const char* FRAGMENT = "fragment";
    static constexpr const char* VERTEX = "vertex";

    // The shifts lie 4 bits apart, so a value from 0 to 15 fits its field, and a larger one would
    // change the next field or, at shift 28, fall off the 32-bit word. A 1 in the dim field is 1
    // << 12 = 0x1000.
    static constexpr uint32_t SAMPLER_TYPE_SHIFT = 8;
    static constexpr uint32_t SAMPLER_DIM_SHIFT = 12;
    static constexpr uint32_t SAMPLER_SPECIAL_SHIFT = 16;
    static constexpr uint32_t SAMPLER_REPEAT_SHIFT = 20;
    static constexpr uint32_t SAMPLER_MIPMAP_SHIFT = 24;
    static constexpr uint32_t SAMPLER_FILTER_SHIFT = 28;

    // One bit each, so they combine with |: REG_READ | REG_FRAG is 0x22.
    static constexpr uint32_t REG_WRITE = 0x1;
    static constexpr uint32_t REG_READ = 0x2;
    static constexpr uint32_t REG_FRAG = 0x20;
    static constexpr uint32_t REG_VERT = 0x40;

    // A separate set from the REG_ flags although values coincide: 0x1 is both REG_WRITE and
    // OP_SCALAR, so test a mask against its own set. The values 0x20 and 0x40 do line up with
    // REG_FRAG and REG_VERT.
    static constexpr uint32_t OP_SCALAR = 0x1;
    static constexpr uint32_t OP_SPECIAL_TEX = 0x8;
    static constexpr uint32_t OP_SPECIAL_MATRIX = 0x10;
    static constexpr uint32_t OP_FRAG_ONLY = 0x20;
    static constexpr uint32_t OP_VERT_ONLY = 0x40;
    static constexpr uint32_t OP_NO_DEST = 0x80;
    static constexpr uint32_t OP_VERSION2 = 0x100;
    static constexpr uint32_t OP_INCNEST = 0x200;
    static constexpr uint32_t OP_DECNEST = 0x400;

    // Mnemonics.
    static constexpr const char* MOV = "mov";
    static constexpr const char* ADD = "add";
    static constexpr const char* SUB = "sub";
    static constexpr const char* MUL = "mul";
    static constexpr const char* DIV = "div";
    static constexpr const char* RCP = "rcp";
    static constexpr const char* MIN = "min";
    static constexpr const char* MAX = "max";
    static constexpr const char* FRC = "frc";
    static constexpr const char* SQT = "sqt";
    static constexpr const char* RSQ = "rsq";
    static constexpr const char* POW = "pow";
    static constexpr const char* LOG = "log";
    static constexpr const char* EXP = "exp";
    static constexpr const char* NRM = "nrm";
    static constexpr const char* SIN = "sin";
    static constexpr const char* COS = "cos";
    static constexpr const char* CRS = "crs";
    static constexpr const char* DP3 = "dp3";
    static constexpr const char* DP4 = "dp4";
    static constexpr const char* ABS = "abs";
    static constexpr const char* NEG = "neg";
    static constexpr const char* SAT = "sat";
    static constexpr const char* M33 = "m33";
    static constexpr const char* M44 = "m44";
    static constexpr const char* M34 = "m34";
    static constexpr const char* DDX = "ddx";
    static constexpr const char* DDY = "ddy";
    // AGAL version 2 conditionals: ife, ine, ifg and ifl open a block, els starts its alternative
    // and eif closes it, so openings and closings must balance.
    static constexpr const char* IFE = "ife";
    static constexpr const char* INE = "ine";
    static constexpr const char* IFG = "ifg";
    static constexpr const char* IFL = "ifl";
    static constexpr const char* ELS = "els";
    static constexpr const char* EIF = "eif";
    static constexpr const char* TED = "ted";
    static constexpr const char* KIL = "kil";
    static constexpr const char* TEX = "tex";
    static constexpr const char* SGE = "sge";
    static constexpr const char* SLT = "slt";
    static constexpr const char* SGN = "sgn";
    static constexpr const char* SEQ = "seq";
    static constexpr const char* SNE = "sne";

    // Register files.
    static constexpr const char* VA = "va";
    static constexpr const char* VC = "vc";
    static constexpr const char* VT = "vt";
    static constexpr const char* VO = "vo";
    static constexpr const char* VI = "vi";
    static constexpr const char* FC = "fc";
    static constexpr const char* FT = "ft";
    static constexpr const char* FS = "fs";
    static constexpr const char* FO = "fo";
    static constexpr const char* FD = "fd";

    // Sampler option words.
    static constexpr const char* D2 = "2d";
    // A C++ identifier cannot begin with a digit, hence the swapped spelling of "3d" here and "2d"
    // above.
    static constexpr const char* D3 = "3d";
    static constexpr const char* CUBE = "cube";
    static constexpr const char* MIPNEAREST = "mipnearest";
    static constexpr const char* MIPLINEAR = "miplinear";
    static constexpr const char* MIPNONE = "mipnone";
    static constexpr const char* NOMIP = "nomip";
    static constexpr const char* NEAREST = "nearest";
    static constexpr const char* LINEAR = "linear";
    static constexpr const char* CENTROID = "centroid";
    static constexpr const char* SINGLE = "single";
    static constexpr const char* IGNORESAMPLER = "ignoresampler";
    static constexpr const char* REPEAT = "repeat";
    static constexpr const char* WRAP = "wrap";
    static constexpr const char* CLAMP = "clamp";
    static constexpr const char* RGBA = "rgba";
    static constexpr const char* DXT1 = "dxt1";
    static constexpr const char* DXT5 = "dxt5";
    static constexpr const char* VIDEO = "video";

    explicit AGALMiniAssembler(bool debugging = false);

    // The error text of the last assemble; empty when it succeeded.
    const std::string& error() const { return _error; }
    // The bytes of the last assemble (null before the first).
    const std::shared_ptr<rt::ByteArray>& agalcode() const { return _agalcode; }

    // Assembles vertex and fragment source (limits enforced) into a new
    // program of the context. Assembly errors are not checked here.
    std::shared_ptr<rt::Program3D> assemble2(rt::Context3D& ctx3d, uint32_t version,
                                             std::string_view vertexsrc, std::string_view fragmentsrc);

    // Always returns a new byte array (so earlier results stay valid): the
    // header and the tokens, or empty with error() set.
    std::shared_ptr<rt::ByteArray> assemble(std::string_view mode, std::string_view source,
                                            uint32_t version = 1, bool ignorelimits = false);

    bool verbose = false;

private:
    static void init();
    // Takes the version and limit switch that assemble receives, so its outcome can differ from
    // call to call.
    void initregmap(uint32_t version, bool ignorelimits);

    // A new array per assemble replaces this pointer and leaves arrays already handed out alone.
    // agalcode() and error() return references to members, so copy the pointer or the text to keep
    // it across the next run.
    std::shared_ptr<rt::ByteArray> _agalcode;
    std::string _error;
    bool debugEnabled = false;

    static bool initialized;
};

} // namespace gpu2d::agal

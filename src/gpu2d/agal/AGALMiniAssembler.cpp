/*
 * Turns AGAL shader text into the bytecode that a Program3D takes. The first assembler constructed
 * fills the opcode and sampler tables; assemble refills the register table on each call, because
 * the register limits depend on the version. It then splits the source into lines, looks up the
 * mnemonic, scans the operands and writes one 24-byte instruction per opcode line behind a 7-byte
 * header. The first error stops the work and empties the result. The three tables are shared by
 * all instances, so calls to assemble must not overlap.
 */
#include "gpu2d/agal/AGALMiniAssembler.h"

#include "rt/amf/ByteArray.h"
#include "rt/app/Clock.h"
#include "rt/gpu/Context3D.h"
#include "rt/app/Log.h"
#include "rt/lang/Num.h"
#include "rt/gpu/Program3D.h"

#include <cstdio>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace gpu2d::agal {

// ---- the tables -------------------------------------------------------------

namespace {

// One row of the opcode table. numRegister counts the operands as written in the source,
// destination included, and assemble rejects a line with any other number. OP_NO_DEST changes how
// operand 0 is encoded, not this count.
class OpCode {
public:
    OpCode(std::string name, uint32_t numRegister, uint32_t emitCode, uint32_t flags)
        : _emitCode(emitCode), _flags(flags), _name(std::move(name)), _numRegister(numRegister) {}

    uint32_t emitCode() const { return _emitCode; }
    uint32_t flags() const { return _flags; }
    const std::string& name() const { return _name; }
    uint32_t numRegister() const { return _numRegister; }
    std::string toString() const {
        return "[OpCode name=\"" + _name + "\", numRegister=" + std::to_string(_numRegister) +
               ", emitCode=" + std::to_string(_emitCode) + ", flags=" + std::to_string(_flags) + "]";
    }

private:
    uint32_t _emitCode;
    uint32_t _flags;
    std::string _name;
    uint32_t _numRegister;
};

// One row of the register table. range is the highest index allowed, not a count: a range of 7
// admits 0 to 7. Emit codes repeat between the two program kinds (vertex and fragment constants
// are both 0x1); the kind byte in the header tells them apart.
class Register {
public:
    Register(std::string name, std::string longName, uint32_t emitCode, uint32_t range, uint32_t flags)
        : _emitCode(emitCode), _name(std::move(name)), _longName(std::move(longName)), _flags(flags),
          _range(range) {}

    uint32_t emitCode() const { return _emitCode; }
    const std::string& longName() const { return _longName; }
    const std::string& name() const { return _name; }
    uint32_t flags() const { return _flags; }
    uint32_t range() const { return _range; }
    std::string toString() const {
        return "[Register name=\"" + _name + "\", longName=\"" + _longName +
               "\", emitCode=" + std::to_string(_emitCode) + ", range=" + std::to_string(_range) +
               ", flags=" + std::to_string(_flags) + "]";
    }

private:
    uint32_t _emitCode;
    std::string _name;
    std::string _longName;
    uint32_t _flags;
    uint32_t _range;
};

// One sampler option word. Despite its name, flag is a bit position: assemble shifts mask left by
// it to place the value in the sampler bits.
class Sampler {
public:
    Sampler(std::string name, uint32_t flag, uint32_t mask)
        : _flag(flag), _mask(mask), _name(std::move(name)) {}

    uint32_t flag() const { return _flag; }
    uint32_t mask() const { return _mask; }
    const std::string& name() const { return _name; }
    std::string toString() const {
        return "[Sampler name=\"" + _name + "\", flag=\"" + std::to_string(_flag) +
               "\", mask=" + std::to_string(_mask) + "]";
    }

private:
    uint32_t _flag;
    uint32_t _mask;
    std::string _name;
};

using A = AGALMiniAssembler;

// A function-local static is built on first use, so the table does not depend on the order in
// which globals are initialised. The transparent std::less<> lets find take a string_view without
// building a string.
std::map<std::string, OpCode, std::less<>>& OPMAP() {
    static std::map<std::string, OpCode, std::less<>> map;
    return map;
}
// The values are shared pointers because several names can stand for one register record.
std::map<std::string, std::shared_ptr<const Register>, std::less<>>& REGMAP() {
    static std::map<std::string, std::shared_ptr<const Register>, std::less<>> map;
    return map;
}
std::map<std::string, Sampler, std::less<>>& SAMPLEMAP() {
    static std::map<std::string, Sampler, std::less<>> map;
    return map;
}

// emplace keeps the first row if a name is added twice.
void addOp(const char* name, uint32_t numRegister, uint32_t emitCode, uint32_t flags) {
    OPMAP().emplace(name, OpCode(name, numRegister, emitCode, flags));
}
void addSampler(const char* name, uint32_t flag, uint32_t mask) {
    SAMPLEMAP().emplace(name, Sampler(name, flag, mask));
}

const OpCode* findOp(std::string_view name) {
    auto found = OPMAP().find(name);
    return found == OPMAP().end() ? nullptr : &found->second;
}
// The pointer stays valid until the next initregmap, which clears the table and releases the
// records, so it must not be kept beyond one assemble call.
const Register* findRegister(std::string_view name) {
    auto found = REGMAP().find(name);
    return found == REGMAP().end() ? nullptr : found->second.get();
}
const Sampler* findSampler(std::string_view name) {
    auto found = SAMPLEMAP().find(name);
    return found == SAMPLEMAP().end() ? nullptr : &found->second;
}

// ---- text helpers (the syntax is defined by ECMAScript-style patterns) -------

// The \s class of the patterns: ASCII white space plus the no-break space and BOM.
bool isSpaceAt(std::string_view text, size_t index, size_t& length) {
    unsigned char c = static_cast<unsigned char>(text[index]);
    length = 1;
    if (c == ' ' || (c >= 0x09 && c <= 0x0D))
        return true;
    // The no-break space is two bytes in UTF-8 and the byte order mark three. length tells the
    // caller how many bytes to step over, and the size checks keep a cut-off sequence at the end
    // from being read past.
    if (c == 0xC2 && index + 1 < text.size() && static_cast<unsigned char>(text[index + 1]) == 0xA0) {
        length = 2;
        return true;
    }
    if (c == 0xEF && index + 2 < text.size() && static_cast<unsigned char>(text[index + 1]) == 0xBB &&
        static_cast<unsigned char>(text[index + 2]) == 0xBF) {
        length = 3;
        return true;
    }
    return false;
}

std::string trimOuterSpaces(std::string_view text) {
    size_t begin = 0;
    size_t length = 0;
    while (begin < text.size() && isSpaceAt(text, begin, length))
        begin += length;
    size_t end = text.size();
    // Walk backwards over single-byte white space and the two multi-byte forms.
    while (end > begin) {
        // isSpaceAt sees the whole text, even what lies behind end, so the length is compared with
        // the distance to end: the white space has to stop exactly there.
        if (isSpaceAt(text, end - 1, length) && length == 1) {
            --end;
        } else if (end >= begin + 2 && isSpaceAt(text, end - 2, length) && length == 2) {
            end -= 2;
        } else if (end >= begin + 3 && isSpaceAt(text, end - 3, length) && length == 3) {
            end -= 3;
        } else {
            break;
        }
    }
    return std::string(text.substr(begin, end - begin));
}

// Every run of form feed, newline, carriage return and vertical tab is one break.
std::vector<std::string> splitLines(std::string_view source) {
    std::vector<std::string> lines;
    std::string current;
    size_t i = 0;
    while (i < source.size()) {
        char c = source[i];
        if (c == '\f' || c == '\n' || c == '\r' || c == '\v') {
            lines.push_back(std::move(current));
            // A moved-from string has an unspecified value, so it is cleared before the next line
            // is collected.
            current.clear();
            while (i < source.size() &&
                   (source[i] == '\f' || source[i] == '\n' || source[i] == '\r' || source[i] == '\v'))
                ++i;
            continue;
        }
        current += c;
        ++i;
    }
    // The last piece is added even when empty, so the result has at least one line. The error
    // report in assemble relies on that when it indexes lines. A source ending in a newline yields
    // an empty last line, which assemble skips.
    lines.push_back(std::move(current));
    return lines;
}

bool isWordChar(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

bool isLetter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

char lowerCase(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

// With ignoreCase only c is lowered, so the set must be given in lower case. A null character is
// not found in the literal sets used here, which lets matchOperandAt test characters behind the
// end of the text.
bool isOneOf(char c, std::string_view set, bool ignoreCase) {
    return set.find(ignoreCase ? lowerCase(c) : c) != std::string_view::npos;
}

// The syntax below is that of the patterns the assembler was defined with;
// each scanner matches what its pattern matches.

// "<.*>": the first "<" that a ">" follows somewhere.
size_t findOptionsStart(const std::string& line) {
    size_t open = line.find('<');
    // If no ">" follows the first "<", none can follow a later one, so one look is enough.
    if (open == std::string::npos || line.find('>', open + 1) == std::string::npos)
        return std::string::npos;
    return open;
}

// "([\w\.\-\+]+)" everywhere.
std::vector<std::string> optionWords(std::string_view text) {
    std::vector<std::string> words;
    size_t i = 0;
    while (i < text.size()) {
        // Any other character separates words, so brackets, commas and spaces need no handling of
        // their own: "<2d, linear, -0.5>" gives "2d", "linear" and "-0.5".
        auto isOptionChar = [](char c) { return isWordChar(c) || c == '.' || c == '-' || c == '+'; };
        if (!isOptionChar(text[i])) {
            ++i;
            continue;
        }
        size_t start = i;
        while (i < text.size() && isOptionChar(text[i]))
            ++i;
        words.emplace_back(text.substr(start, i - start));
    }
    return words;
}

// "(\.[xyzw]{1,max})" (lower case only): the first "." followed by a component letter.
std::optional<std::string> findComponents(std::string_view text, size_t maxLetters) {
    for (size_t i = 0; i + 1 < text.size(); ++i) {
        if (text[i] != '.' || !isOneOf(text[i + 1], "xyzw", false))
            continue;
        size_t end = i + 1;
        while (end < text.size() && end - (i + 1) < maxLetters && isOneOf(text[end], "xyzw", false))
            ++end;
        // The dot stays in the result, so callers read the letters from index 1: "0.xy" gives
        // ".xy".
        return std::string(text.substr(i, end - i));
    }
    return std::nullopt;
}

// "\d+": the first run of digits.
std::optional<std::string> findDigits(std::string_view text) {
    for (size_t i = 0; i < text.size(); ++i) {
        if (!isDigit(text[i]))
            continue;
        size_t end = i;
        while (end < text.size() && isDigit(text[end]))
            ++end;
        return std::string(text.substr(i, end - i));
    }
    return std::nullopt;
}

// "[A-Za-z]{1,2}": the first one or two letters.
std::optional<std::string> findLetters(std::string_view text) {
    for (size_t i = 0; i < text.size(); ++i) {
        if (!isLetter(text[i]))
            continue;
        size_t length = i + 1 < text.size() && isLetter(text[i + 1]) ? 2 : 1;
        return std::string(text.substr(i, length));
    }
    return std::nullopt;
}

// "\+\d{1,3}": the first "+" with digits, at most three of them.
std::optional<std::string> findOffset(std::string_view text) {
    for (size_t i = 0; i + 1 < text.size(); ++i) {
        if (text[i] != '+' || !isDigit(text[i + 1]))
            continue;
        size_t end = i + 1;
        while (end < text.size() && end - (i + 1) < 3 && isDigit(text[end]))
            ++end;
        // The plus sign is part of the result; the caller drops it before converting. With three
        // digits at most the number cannot exceed 999.
        return std::string(text.substr(i, end - i));
    }
    return std::nullopt;
}

// "\[.*\]": from the first "[" to the last "]" behind it.
std::optional<std::string> findBracketed(std::string_view text) {
    size_t open = text.find('[');
    if (open == std::string_view::npos)
        return std::nullopt;
    size_t close = text.rfind(']');
    if (close == std::string_view::npos || close < open)
        return std::nullopt;
    return std::string(text.substr(open, close - open + 1));
}

// "^\b[A-Za-z]{1,2}": one or two letters at the very start.
std::optional<std::string> leadingLetters(std::string_view text) {
    if (text.empty() || !isLetter(text[0]))
        return std::nullopt;
    return std::string(text.substr(0, text.size() > 1 && isLetter(text[1]) ? 2 : 1));
}

// One operand at `start`, or 0 characters when none begins there:
//   vc\[([vof][acostdip]?)(\d*)?(\.[xyzw](\+\d{1,3})?)?\](\.[xyzw]{1,4})?
// | ([vof][acostdip]?)(\d*)?(\.[xyzw]{1,4})?            (case-insensitive)
// Every part is greedy and never needs to give back characters, so a
// single forward scan decides each alternative.
size_t matchOperandAt(std::string_view text, size_t start) {
    // Reading behind the end gives a null character, which matches no letter, digit or bracket, so
    // the scan below needs no bounds checks.
    auto at = [&](size_t i) { return i < text.size() ? text[i] : '\0'; };
    auto componentsFrom = [&](size_t i, size_t maxLetters) {
        if (at(i) != '.' || !isOneOf(at(i + 1), "xyzw", true))
            return i;
        size_t end = i + 1;
        while (end - (i + 1) < maxLetters && isOneOf(at(end), "xyzw", true))
            ++end;
        return end;
    };
    // Returning i unchanged means that no register starts here; both forms below test for that.
    auto registerFrom = [&](size_t i) {
        if (!isOneOf(at(i), "vof", true))
            return i;
        ++i;
        if (at(i) != '\0' && isOneOf(at(i), "acostdip", true))
            ++i;
        return i;
    };

    // Indirect form.
    if (lowerCase(at(start)) == 'v' && lowerCase(at(start + 1)) == 'c' && at(start + 2) == '[') {
        size_t i = registerFrom(start + 3);
        if (i != start + 3) {
            while (isDigit(at(i)))
                ++i;
            if (at(i) == '.' && isOneOf(at(i + 1), "xyzw", true)) {
                i += 2;
                if (at(i) == '+' && isDigit(at(i + 1))) {
                    size_t digitsStart = i + 1;
                    size_t end = digitsStart;
                    while (end - digitsStart < 3 && isDigit(at(end)))
                        ++end;
                    // Only a "]" may follow the offset; otherwise the offset is not part of it.
                    if (at(end) == ']')
                        i = end;
                }
            }
            // Without the closing bracket the direct form takes over. In "vc[va0.x+1234]" the
            // offset has too many digits, so the scan yields "vc" and "va0.x" as two operands and
            // the operand count in assemble comes out one too high.
            if (at(i) == ']')
                return componentsFrom(i + 1, 4) - start;
        }
    }

    // Direct form.
    size_t i = registerFrom(start);
    if (i == start)
        return 0;
    while (isDigit(at(i)))
        ++i;
    return componentsFrom(i, 4) - start;
}

std::vector<std::string> operandMatches(std::string_view text) {
    std::vector<std::string> operands;
    size_t i = 0;
    while (i < text.size()) {
        size_t length = matchOperandAt(text, i);
        if (length == 0) {
            // Characters that start no operand, such as commas and spaces, are stepped over one at
            // a time: " vt0.xy, va1" gives "vt0.xy" and "va1". Stray text is therefore not
            // reported here; it shows up only if it changes the operand count.
            ++i;
            continue;
        }
        operands.emplace_back(text.substr(i, length));
        i += length;
    }
    return operands;
}

// Component number of a mask or swizzle letter: x 0, y 1, z 2, everything else 3.
uint32_t componentOf(char letter) {
    // The letter w comes just before x, so the unsigned subtraction wraps to 0xFFFFFFFF and ends
    // up as 3 through the test below.
    uint32_t value = static_cast<uint32_t>(static_cast<unsigned char>(letter)) - static_cast<uint32_t>('x');
    return value > 2 ? 3 : value;
}

std::string hexByte(uint8_t value) {
    // Two hex digits and the terminating null.
    char buffer[3];
    std::snprintf(buffer, sizeof buffer, "%02x", value);
    return buffer;
}

} // namespace

// Shared by all instances, like the tables it guards, so later constructors skip init.
bool AGALMiniAssembler::initialized = false;

// ---- construction -------------------------------------------------------------

AGALMiniAssembler::AGALMiniAssembler(bool debugging) : debugEnabled(debugging) {
    if (!initialized)
        init();
}

void AGALMiniAssembler::init() {
    initialized = true;

    // The numbers are the operand count and the emit code. The count includes the destination, so
    // a count of 2 means one source and a count of 3 means two.
    addOp(MOV, 2, 0x00, 0);
    addOp(ADD, 3, 0x01, 0);
    addOp(SUB, 3, 0x02, 0);
    addOp(MUL, 3, 0x03, 0);
    addOp(DIV, 3, 0x04, 0);
    addOp(RCP, 2, 0x05, 0);
    addOp(MIN, 3, 0x06, 0);
    addOp(MAX, 3, 0x07, 0);
    addOp(FRC, 2, 0x08, 0);
    addOp(SQT, 2, 0x09, 0);
    addOp(RSQ, 2, 0x0a, 0);
    addOp(POW, 3, 0x0b, 0);
    addOp(LOG, 2, 0x0c, 0);
    addOp(EXP, 2, 0x0d, 0);
    addOp(NRM, 2, 0x0e, 0);
    addOp(SIN, 2, 0x0f, 0);
    addOp(COS, 2, 0x10, 0);
    addOp(CRS, 3, 0x11, 0);
    addOp(DP3, 3, 0x12, 0);
    addOp(DP4, 3, 0x13, 0);
    addOp(ABS, 2, 0x14, 0);
    addOp(NEG, 2, 0x15, 0);
    addOp(SAT, 2, 0x16, 0);
    addOp(M33, 3, 0x17, OP_SPECIAL_MATRIX);
    addOp(M44, 3, 0x18, OP_SPECIAL_MATRIX);
    addOp(M34, 3, 0x19, OP_SPECIAL_MATRIX);
    addOp(DDX, 2, 0x1a, OP_VERSION2 | OP_FRAG_ONLY);
    addOp(DDY, 2, 0x1b, OP_VERSION2 | OP_FRAG_ONLY);
    // The conditionals compare two sources and write nothing, so both operands are encoded as
    // sources behind an empty destination.
    addOp(IFE, 2, 0x1c, OP_NO_DEST | OP_VERSION2 | OP_INCNEST | OP_SCALAR);
    addOp(INE, 2, 0x1d, OP_NO_DEST | OP_VERSION2 | OP_INCNEST | OP_SCALAR);
    addOp(IFG, 2, 0x1e, OP_NO_DEST | OP_VERSION2 | OP_INCNEST | OP_SCALAR);
    addOp(IFL, 2, 0x1f, OP_NO_DEST | OP_VERSION2 | OP_INCNEST | OP_SCALAR);
    // With no operands, the whole operand area of this instruction is zero padding.
    addOp(ELS, 0, 0x20, OP_NO_DEST | OP_VERSION2 | OP_INCNEST | OP_DECNEST | OP_SCALAR);
    addOp(EIF, 0, 0x21, OP_NO_DEST | OP_VERSION2 | OP_DECNEST | OP_SCALAR);
    // 0x22 to 0x25 are not assigned.
    addOp(TED, 3, 0x26, OP_FRAG_ONLY | OP_SPECIAL_TEX | OP_VERSION2);
    addOp(KIL, 1, 0x27, OP_NO_DEST | OP_FRAG_ONLY);
    addOp(TEX, 3, 0x28, OP_FRAG_ONLY | OP_SPECIAL_TEX);
    addOp(SGE, 3, 0x29, 0);
    addOp(SLT, 3, 0x2a, 0);
    addOp(SGN, 2, 0x2b, 0);
    addOp(SEQ, 3, 0x2c, 0);
    addOp(SNE, 3, 0x2d, 0);

    // Each row gives the position of a field and the value to put there. Rows with value 0 matter
    // too: they undo an earlier choice in the same field, and they keep the word from being read
    // as a bias.
    addSampler(RGBA, SAMPLER_TYPE_SHIFT, 0);
    addSampler(DXT1, SAMPLER_TYPE_SHIFT, 1);
    addSampler(DXT5, SAMPLER_TYPE_SHIFT, 2);
    addSampler(VIDEO, SAMPLER_TYPE_SHIFT, 3);
    addSampler(D2, SAMPLER_DIM_SHIFT, 0);
    addSampler(D3, SAMPLER_DIM_SHIFT, 2);
    addSampler(CUBE, SAMPLER_DIM_SHIFT, 1);
    addSampler(MIPNEAREST, SAMPLER_MIPMAP_SHIFT, 1);
    addSampler(MIPLINEAR, SAMPLER_MIPMAP_SHIFT, 2);
    addSampler(MIPNONE, SAMPLER_MIPMAP_SHIFT, 0);
    addSampler(NOMIP, SAMPLER_MIPMAP_SHIFT, 0);
    addSampler(NEAREST, SAMPLER_FILTER_SHIFT, 0);
    addSampler(LINEAR, SAMPLER_FILTER_SHIFT, 1);
    // The values of the special field are separate bits, so that several of these words can be
    // combined on one line.
    addSampler(CENTROID, SAMPLER_SPECIAL_SHIFT, 1 << 0);
    addSampler(SINGLE, SAMPLER_SPECIAL_SHIFT, 1 << 1);
    addSampler(IGNORESAMPLER, SAMPLER_SPECIAL_SHIFT, 1 << 2);
    addSampler(REPEAT, SAMPLER_REPEAT_SHIFT, 1);
    addSampler(WRAP, SAMPLER_REPEAT_SHIFT, 1);
    addSampler(CLAMP, SAMPLER_REPEAT_SHIFT, 0);
}

void AGALMiniAssembler::initregmap(uint32_t version, bool ignorelimits) {
    // Version 1 has the tight limits; every other version number the wider ones.
    const bool isVersion1 = version == 1;
    // Picks the highest index for the given version. ignorelimits replaces it with 1024 for every
    // register, including those that otherwise have a single index.
    auto range = [&](uint32_t version1, uint32_t other) -> uint32_t {
        if (ignorelimits)
            return 1024;
        return isVersion1 ? version1 : other;
    };
    auto& map = REGMAP();
    // The limits of the previous call may belong to another version, so nothing is carried over.
    map.clear();
    auto add = [&](const char* name, const char* longName, uint32_t code, uint32_t limit, uint32_t flags) {
        auto record = std::make_shared<const Register>(name, longName, code, limit, flags);
        map[name] = record;
        return record;
    };
    add(VA, "vertex attribute", 0x0, range(7, 7), REG_VERT | REG_READ);
    add(VC, "vertex constant", 0x1, range(127, 250), REG_VERT | REG_READ);
    add(VT, "vertex temporary", 0x2, range(7, 27), REG_VERT | REG_WRITE | REG_READ);
    auto vertexOutput = add(VO, "vertex output", 0x3, range(0, 0), REG_VERT | REG_WRITE);
    // The one record here that both program kinds accept: the vertex program writes the varyings
    // and the fragment program reads them.
    auto varying = add(VI, "varying", 0x4, range(7, 11), REG_VERT | REG_FRAG | REG_READ | REG_WRITE);
    add(FC, "fragment constant", 0x1, range(27, 63), REG_FRAG | REG_READ);
    add(FT, "fragment temporary", 0x2, range(7, 27), REG_FRAG | REG_WRITE | REG_READ);
    add(FS, "texture sampler", 0x5, range(7, 7), REG_FRAG | REG_READ);
    auto fragmentOutput = add(FO, "fragment output", 0x3, range(0, 3), REG_FRAG | REG_WRITE);
    auto depthOutput = add(FD, "fragment depth output", 0x6, range(0xFFFFFFFFu, 0), REG_FRAG | REG_WRITE);
    // Aliases share the record (and so its name).
    map["op"] = vertexOutput;
    map["oc"] = fragmentOutput;
    map["od"] = depthOutput;
    map["v"] = varying;
    map["i"] = varying;
    map["fi"] = varying;
}

// ---- assembling ---------------------------------------------------------------

std::shared_ptr<rt::Program3D> AGALMiniAssembler::assemble2(rt::Context3D& ctx3d, uint32_t version,
                                                            std::string_view vertexsrc,
                                                            std::string_view fragmentsrc) {
    // Each assemble call creates its own byte array, so the second call leaves the vertex bytes
    // untouched. A source that fails to assemble gives an empty array, and upload is still called
    // with it.
    std::shared_ptr<rt::ByteArray> vertexBytes = assemble(VERTEX, vertexsrc, version);
    std::shared_ptr<rt::ByteArray> fragmentBytes = assemble(FRAGMENT, fragmentsrc, version);
    std::shared_ptr<rt::Program3D> program = ctx3d.createProgram();
    program->upload(*vertexBytes, *fragmentBytes);
    return program;
}

std::shared_ptr<rt::ByteArray> AGALMiniAssembler::assemble(std::string_view mode, std::string_view source,
                                                           uint32_t version, bool ignorelimits) {
    const double start = rt::clock().milliseconds();

    // The member and the returned pointer share this array. A new one is made per call, so results
    // handed out earlier do not change.
    _agalcode = rt::ByteArray::create();
    _error.clear();
    rt::ByteArray& agalcode = *_agalcode;

    const bool isFrag = mode == FRAGMENT;
    // With an unknown mode the header is still written, but the loop below does not start because
    // _error is set, and the error step at the end empties the array.
    if (!isFrag && mode != VERTEX)
        _error = "ERROR: mode needs to be \"fragment\" or \"vertex\" but is \"" + std::string(mode) + "\".";

    // The byte order must be set before the first multi-byte write. For a version 1 vertex program
    // the header is then a0 01 00 00 00 a1 00.
    agalcode.setEndian(rt::Endian::LittleEndian);
    agalcode.writeByte(0xa0);           // tag version
    agalcode.writeUnsignedInt(version); // AGAL version, big or little endian as the array
    agalcode.writeByte(0xa1);           // tag program id
    agalcode.writeByte(isFrag ? 1 : 0); // vertex or fragment

    initregmap(version, ignorelimits);

    const std::vector<std::string> lines = splitLines(source);
    uint32_t nops = 0;
    size_t i = 0;
    // i has to stay on the failing line for the error message, so errors leave the loop through
    // break, which skips the increment.
    for (; i < lines.size() && _error.empty(); ++i) {
        std::string line = trimOuterSpaces(lines[i]);

        // A line that is nothing but a comment becomes empty here and is then skipped without a
        // warning.
        size_t startComment = line.find("//");
        if (startComment != std::string::npos)
            line.resize(startComment);

        // Sampler options belong to their line only.
        std::vector<std::string> opts;
        const size_t optionsStart = findOptionsStart(line);
        if (optionsStart != std::string::npos) {
            opts = optionWords(std::string_view(line).substr(optionsStart));
            // The options are cut off before the operands are scanned; otherwise any v, o or f
            // inside an option word would count as an operand.
            line.resize(optionsStart);
        }

        // The mnemonic: three word characters at the start (upper case is no mnemonic).
        const OpCode* opFound = nullptr;
        bool hasMnemonic =
            line.size() >= 3 && isWordChar(line[0]) && isWordChar(line[1]) && isWordChar(line[2]);
        if (hasMnemonic) {
            opFound = findOp(std::string_view(line).substr(0, 3));
            if (debugEnabled)
                rt::trace(opFound ? opFound->toString() : std::string("null"));
        }
        if (!opFound) {
            // Lines shorter than three characters, among them blank and comment lines, are passed
            // over silently. A longer line without a known mnemonic is warned about and skipped,
            // but does not fail the program.
            if (line.size() >= 3)
                rt::trace("warning: bad line " + std::to_string(i) + ": " + lines[i]);
            continue;
        }

        // The mnemonic has to go before the operand scan: the o and v of "mov" would otherwise be
        // taken for two registers.
        line = line.substr(line.find(opFound->name()) + opFound->name().size());

        if ((opFound->flags() & OP_VERSION2) && version < 2) {
            _error = "error: opcode requires version 2.";
            break;
        }
        if ((opFound->flags() & OP_VERT_ONLY) && isFrag) {
            _error = "error: opcode is only allowed in vertex programs.";
            break;
        }
        if ((opFound->flags() & OP_FRAG_ONLY) && !isFrag) {
            _error = "error: opcode is only allowed in fragment programs.";
            break;
        }
        if (verbose)
            rt::trace("emit opcode=" + opFound->toString());

        // Writing before the remaining checks does no harm, since any error discards all bytes at
        // the end.
        agalcode.writeUnsignedInt(opFound->emitCode());
        ++nops;
        // A program with exactly MAX_OPCODES instructions is still accepted.
        if (nops > MAX_OPCODES) {
            _error = "error: too many opcodes. maximum is 2048.";
            break;
        }

        std::vector<std::string> regs = operandMatches(line);
        // This check also bounds the encoding: with at most three operands, the sizes subtracted
        // from pad below cannot take it under zero.
        if (regs.size() != opFound->numRegister()) {
            _error = "error: wrong number of operands. found " + std::to_string(regs.size()) +
                     " but expected " + std::to_string(opFound->numRegister()) + ".";
            break;
        }

        bool badreg = false;
        // Counts the bits still owed after the opcode word: 32 for the destination and 64 for each
        // of two sources. Together with the opcode that makes 24 bytes per instruction.
        int pad = 64 + 64 + 32;
        for (size_t j = 0; j < regs.size(); ++j) {
            const std::string operandNumber = std::to_string(j);
            bool isRelative = false;
            std::string relreg;
            if (auto found = findBracketed(regs[j])) {
                relreg = *found;
                // The bracket is replaced by a plain index so that the operand parses like a
                // direct one: "vc[va0.x+2].xyzw" becomes "vc0.xyzw", with "[va0.x+2]" kept in
                // relreg. Left in place, the ".x" of the index register would be taken for the
                // swizzle.
                regs[j].replace(regs[j].find(relreg), relreg.size(), "0");
                if (verbose)
                    rt::trace("IS REL");
                isRelative = true;
            }

            auto registerName = leadingLetters(regs[j]);
            if (!registerName) {
                _error = "error: could not parse operand " + operandNumber + " (" + regs[j] + ").";
                badreg = true;
                break;
            }
            // The lookup is case-sensitive although the operand scan is not, so an operand can be
            // recognised there and still fail here.
            const Register* regFound = findRegister(*registerName);
            if (debugEnabled)
                rt::trace(regFound ? regFound->toString() : std::string("null"));
            if (!regFound) {
                _error = "error: could not find register name for operand " + operandNumber + " (" + regs[j] +
                         ").";
                badreg = true;
                break;
            }

            if (isFrag) {
                if (!(regFound->flags() & REG_FRAG)) {
                    _error = "error: register operand " + operandNumber + " (" + regs[j] +
                             ") only allowed in vertex programs.";
                    badreg = true;
                    break;
                }
                if (isRelative) {
                    _error = "error: register operand " + operandNumber + " (" + regs[j] +
                             ") relative adressing not allowed in fragment programs.";
                    badreg = true;
                    break;
                }
            } else if (!(regFound->flags() & REG_VERT)) {
                _error = "error: register operand " + operandNumber + " (" + regs[j] +
                         ") only allowed in fragment programs.";
                badreg = true;
                break;
            }

            // An alias's record name does not occur in the operand: the cut
            // then falls behind the first character, which leaves the index.
            size_t namePosition = regs[j].find(regFound->name());
            size_t cut = namePosition == std::string::npos ? regFound->name().size() - 1
                                                           : namePosition + regFound->name().size();
            // Leaves the index and the components: "v0.xy" becomes "0.xy". The bounds test covers
            // an alias such as a bare "v", where nothing is left.
            regs[j] = cut < regs[j].size() ? regs[j].substr(cut) : std::string();

            // For a relative operand the digits come from the bracket and number the index
            // register. An operand without digits means index 0.
            auto indexText = findDigits(isRelative ? relreg : regs[j]);
            uint32_t regidx = indexText ? rt::num::toUint32(rt::num::toNumber(*indexText)) : 0;
            if (regFound->range() < regidx) {
                // The sum is made in 64 bits because a limit of 0xFFFFFFFF plus one would wrap to
                // 0 in 32. A range of 7 is reported as a limit of 8.
                _error = "error: register operand " + operandNumber + " (" + regs[j] +
                         ") index exceeds limit of " + std::to_string(uint64_t(regFound->range()) + 1) + ".";
                badreg = true;
                break;
            }

            const bool isDest = j == 0 && !(opFound->flags() & OP_NO_DEST);
            // In the texture opcodes the third operand names the sampler and has a layout of its
            // own; the first two are encoded as usual.
            const bool isSampler = j == 2 && (opFound->flags() & OP_SPECIAL_TEX);
            uint32_t reltype = 0;
            uint32_t relsel = 0;
            int32_t reloffset = 0;

            if (isDest && isRelative) {
                _error = "error: relative can not be destination";
                badreg = true;
                break;
            }

            // A destination gets one bit per component, so order and repeats do not matter: ".xz"
            // gives 1 + 4 = 5. A source gets two bits per position, lowest first, so order counts:
            // ".xy" gives 0, 1 and then 1 twice more, which is 0x54.
            uint32_t regmask = 0;
            if (auto mask = findComponents(regs[j], 4)) {
                uint32_t cv = 0;
                // Index 0 holds the dot. k lives on after the loop, so the fill below continues at
                // the first position not given.
                size_t k = 1;
                for (; k < mask->size(); ++k) {
                    cv = componentOf((*mask)[k]);
                    if (isDest)
                        regmask |= 1u << cv;
                    else
                        regmask |= cv << ((k - 1) << 1);
                }
                if (!isDest)
                    for (; k <= 4; ++k)
                        regmask |= cv << ((k - 1) << 1); // the last component repeats
            } else {
                // 0xe4 is 11 10 01 00 in binary, which reads x, y, z and w from the lowest pair
                // up.
                regmask = isDest ? 0xf : 0xe4; // all components written / read in order
            }

            if (isRelative) {
                auto relname = findLetters(relreg);
                const Register* regFoundRel = relname ? findRegister(*relname) : nullptr;
                if (!regFoundRel) {
                    _error = "error: bad index register";
                    badreg = true;
                    break;
                }
                reltype = regFoundRel->emitCode();
                auto selmatch = findComponents(relreg, 1);
                // The operand scan accepts an index register without a component, such as
                // "vc[va0]", but the encoding needs one, so it is rejected here.
                if (!selmatch) {
                    _error = "error: bad index register select";
                    badreg = true;
                    break;
                }
                relsel = componentOf((*selmatch)[1]);
                if (auto relofs = findOffset(relreg))
                    reloffset = rt::num::toInt32(rt::num::toNumber(relofs->substr(1)));
                // The offset is written as a single byte below, so of the values that three digits
                // allow, 256 to 999 are refused.
                if (reloffset < 0 || reloffset > 255) {
                    _error = "error: index offset " + std::to_string(reloffset) + " out of bounds. [0..255]";
                    badreg = true;
                    break;
                }
                if (verbose)
                    rt::trace("RELATIVE: type=" + std::to_string(reltype) + "==" + *relname +
                              " sel=" + std::to_string(relsel) + "==" + *selmatch +
                              " idx=" + std::to_string(regidx) + " offset=" + std::to_string(reloffset));
            }

            if (verbose)
                rt::trace("  emit argcode=" + regFound->toString() + "[" + std::to_string(regidx) + "][" +
                          std::to_string(regmask) + "]");
            // A destination takes 32 bits: 16 for the index, then 8 each for the write mask and
            // the register type.
            if (isDest) {
                agalcode.writeShort(static_cast<int32_t>(regidx));
                agalcode.writeByte(static_cast<int32_t>(regmask));
                agalcode.writeByte(static_cast<int32_t>(regFound->emitCode()));
                pad -= 32;
            } else if (isSampler) {
                if (verbose)
                    rt::trace("  emit sampler");
                uint32_t samplerbits = 5; // type 5: a sampler
                double bias = 0;
                // Options are applied in the order written, so a later word replaces an earlier
                // one in the same field, and the last bias wins.
                for (const std::string& option : opts) {
                    if (verbose)
                        rt::trace("    opt: " + option);
                    const Sampler* optfound = findSampler(option);
                    if (!optfound) {
                        // Anything that is no option word is the level-of-detail bias.
                        bias = rt::num::toNumber(option);
                        if (verbose)
                            rt::trace("    bias: " + rt::num::toString(bias));
                    } else {
                        // The special field combines its flags; the others are replaced.
                        if (optfound->flag() != SAMPLER_SPECIAL_SHIFT)
                            samplerbits &= ~(0xfu << optfound->flag());
                        samplerbits |= optfound->mask() << optfound->flag();
                    }
                }
                agalcode.writeShort(static_cast<int32_t>(regidx));
                // The bias is stored in eighths of a level: -0.5 becomes -4.
                agalcode.writeByte(rt::num::toInt32(bias * 8.0));
                agalcode.writeByte(0);
                // With the index, the bias and the zero byte this makes 64 bits, the same as an
                // ordinary source, so the instruction size does not change.
                agalcode.writeUnsignedInt(samplerbits);
                if (verbose)
                    rt::trace("    bits: " + std::to_string(samplerbits - 5));
                pad -= 64;
            } else {
                // Operand 0 gets here only when the opcode has no destination. The zero word keeps
                // the sources at their usual position.
                if (j == 0) {
                    agalcode.writeUnsignedInt(0); // the empty destination of a no-destination opcode
                    pad -= 32;
                }
                // A source takes 64 bits: 16 for the index, 8 each for offset, swizzle, register
                // type and index register type, and 16 for the component select. For a direct
                // operand the offset, index type and select stay 0.
                agalcode.writeShort(static_cast<int32_t>(regidx));
                agalcode.writeByte(reloffset);
                agalcode.writeByte(static_cast<int32_t>(regmask));
                agalcode.writeByte(static_cast<int32_t>(regFound->emitCode()));
                agalcode.writeByte(static_cast<int32_t>(reltype));
                // Bit 15 marks the operand as relative and the low bits hold the component of the
                // index register, so a select of y is written as 0x8001.
                agalcode.writeShort(isRelative ? static_cast<int32_t>(relsel | (1u << 15)) : 0);
                pad -= 64;
            }
        }

        // Fills the operands that the opcode does not have. A two-operand opcode such as MOV
        // leaves 64 bits, hence eight zero bytes.
        for (int bits = 0; bits < pad; bits += 8)
            agalcode.writeByte(0);

        // The breaks above left only the operand loop. Leaving the line loop here keeps i on the
        // failing line.
        if (badreg)
            break;
    }

    if (!_error.empty()) {
        const size_t lineIndex = i < lines.size() ? i : lines.size() - 1;
        // The number counts from 0, and a run of line breaks counts once, so it can be lower than
        // the line number in an editor.
        _error += "\n  at line " + std::to_string(lineIndex) + " " + lines[lineIndex];
        // Drops the header and the instructions written so far, so a failed call returns an empty
        // array and no partial program.
        agalcode.setLength(0);
        rt::trace(_error);
    }

    if (debugEnabled) {
        std::string dbgLine = "generated bytecode:";
        const uint32_t length = agalcode.length();
        for (uint32_t index = 0; index < length; ++index) {
            // Sixteen bytes to a row, in groups of four. The first byte also starts a row, which
            // puts the dump below its heading.
            if (index % 16 == 0)
                dbgLine += "\n";
            if (index % 4 == 0)
                dbgLine += " ";
            dbgLine += hexByte(agalcode.at(index));
        }
        rt::trace(dbgLine);
    }

    if (verbose)
        rt::trace("AGALMiniAssembler.assemble time: " +
                  rt::num::toString((rt::clock().milliseconds() - start) / 1000) + "s");

    // After an error this is the emptied array, not a null pointer; the reason is in _error until
    // the next call clears it.
    return _agalcode;
}

} // namespace gpu2d::agal

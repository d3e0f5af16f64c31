#include "engine/util/Crc.h"

#include "formats/utils/ChecksumUtil.h"
#include "rt/amf/ByteArray.h"
#include "rt/app/Config.h"
#include "rt/lang/Utf16.h"

#include <array>
#include <atomic>
#include <bit>
#include <cstring>

namespace engine {

namespace {

// Eight tables for slicing-by-8: table 0 is the standard reflected CRC-32
// table, table k folds a byte that is followed by k more bytes.
struct CrcTables {
    std::array<std::array<uint32_t, 256>, 8> slices{};

    CrcTables() {
        slices[0] = formats::utils::ChecksumUtil::crcTable();
        for (size_t k = 1; k < slices.size(); ++k) {
            for (uint32_t n = 0; n < 256; ++n) {
                uint32_t previous = slices[k - 1][n];
                slices[k][n] = slices[0][previous & 0xFF] ^ (previous >> 8);
            }
        }
    }
};

const CrcTables& tables() {
    static const CrcTables s_Tables;
    return s_Tables;
}

inline uint32_t plainStep(const std::array<uint32_t, 256>& table, uint32_t c, uint32_t unit) {
    return table[(c ^ unit) & 0xFF] ^ (c >> 8);
}

// The legacy step shifts the running value arithmetically: bit 31 is copied
// into the top eight bits. Old save data and game-centre hashes depend on it.
inline uint32_t signPropagatingStep(const std::array<uint32_t, 256>& table, uint32_t c, uint32_t unit) {
    const auto shifted = static_cast<uint32_t>(static_cast<int32_t>(c) >> 8);
    return table[(c ^ unit) & 0xFF] ^ shifted;
}

constexpr uint64_t kHighBits = 0x8080808080808080ull;

// The legacy step is linear over bits too (the shift copies bit 31, it
// mixes nothing), so eight steps over eight bytes are the XOR of what each
// byte of the running value and each input byte alone would give: twelve
// independent look-ups in place of a chain of eight.
struct LegacyTables {
    // running[k][v]: eight steps of zero input from the value v << 8k.
    std::array<std::array<uint32_t, 256>, 4> running{};
    // input[j][v]: eight steps from 0 whose j-th input is v, the others 0.
    std::array<std::array<uint32_t, 256>, 8> input{};
};

const LegacyTables& legacyTables();

uint64_t load64(const uint8_t* bytes) {
    uint64_t word;
    std::memcpy(&word, bytes, sizeof word);
    return word;
}

// Folds eight bytes at once (little-endian hosts only).
inline uint32_t foldEight(const CrcTables& t, uint32_t c, uint64_t word) {
    const uint32_t low = c ^ static_cast<uint32_t>(word);
    const auto high = static_cast<uint32_t>(word >> 32);
    return t.slices[7][low & 0xFF] ^ t.slices[6][(low >> 8) & 0xFF] ^ t.slices[5][(low >> 16) & 0xFF] ^
           t.slices[4][low >> 24] ^ t.slices[3][high & 0xFF] ^ t.slices[2][(high >> 8) & 0xFF] ^
           t.slices[1][(high >> 16) & 0xFF] ^ t.slices[0][high >> 24];
}

const LegacyTables& legacyTables() {
    static const LegacyTables s_Tables = [] {
        const auto& table = tables().slices[0];
        LegacyTables built;
        for (uint32_t v = 0; v < 256; ++v) {
            for (size_t k = 0; k < 4; ++k) {
                uint32_t c = v << (8 * k);
                for (int step = 0; step < 8; ++step)
                    c = signPropagatingStep(table, c, 0);
                built.running[k][v] = c;
            }
            for (size_t j = 0; j < 8; ++j) {
                uint32_t c = 0;
                for (size_t step = 0; step < 8; ++step)
                    c = signPropagatingStep(table, c, step == j ? v : 0);
                built.input[j][v] = c;
            }
        }
        return built;
    }();
    return s_Tables;
}

// Eight ASCII bytes through the legacy step (little-endian hosts only).
inline uint32_t legacyFoldEight(const LegacyTables& t, uint32_t c, uint64_t word) {
    return t.running[0][c & 0xFF] ^ t.running[1][(c >> 8) & 0xFF] ^ t.running[2][(c >> 16) & 0xFF] ^
           t.running[3][c >> 24] ^ t.input[0][word & 0xFF] ^ t.input[1][(word >> 8) & 0xFF] ^
           t.input[2][(word >> 16) & 0xFF] ^ t.input[3][(word >> 24) & 0xFF] ^ t.input[4][(word >> 32) & 0xFF] ^
           t.input[5][(word >> 40) & 0xFF] ^ t.input[6][(word >> 48) & 0xFF] ^ t.input[7][word >> 56];
}

template <typename Step> uint32_t foldUtf16Units(uint32_t c, std::string_view data, Step step) {
    const auto& table = tables().slices[0];
    size_t position = 0;
    while (position < data.size()) {
        const auto lead = static_cast<unsigned char>(data[position]);
        if (lead < 0x80) {
            c = step(table, c, lead);
            ++position;
            continue;
        }
        const char32_t codePoint = rt::nextCodePoint(data, position);
        if (codePoint >= 0x10000) {
            // Both surrogate units count, as the text is UTF-16 in the language.
            const char32_t offset = codePoint - 0x10000;
            c = step(table, c, 0xD800 + (offset >> 10));
            c = step(table, c, 0xDC00 + (offset & 0x3FF));
        } else {
            c = step(table, c, codePoint);
        }
    }
    return c;
}

} // namespace

uint32_t Crc::startValue() {
    // Every checksum starts here (several a loaded record): the setting is
    // converted once for each state of the settings. One word holds the
    // value and the state it was read at, so threads may share it.
    static std::atomic<uint64_t> s_Known{0};
    const rt::Config& config = rt::Config::instance();
    const uint64_t state = config.generation() % 0x7FFFFFFFu + 1;
    const uint64_t known = s_Known.load(std::memory_order_acquire);
    if ((known >> 32) == state)
        return static_cast<uint32_t>(known);
    const uint32_t value = config.getUint("checksumStart");
    s_Known.store(state << 32 | value, std::memory_order_release);
    return value;
}

uint32_t Crc::crc(std::string_view data) {
    return crcAddDataString(startValue(), data);
}

uint32_t Crc::oldCrc(std::string_view data) {
    return oldCrcAddDataString(startValue(), data);
}

uint32_t Crc::crcFromByteArray(const rt::ByteArray* data, int32_t max) {
    return crcAddDataByteArray(startValue(), data, max);
}

uint32_t Crc::crcAddData(uint32_t crc, uint32_t moreData) {
    const auto& table = tables().slices[0];
    crc = signPropagatingStep(table, crc, moreData >> 24);
    crc = signPropagatingStep(table, crc, moreData >> 16);
    crc = signPropagatingStep(table, crc, moreData >> 8);
    return signPropagatingStep(table, crc, moreData);
}

uint32_t Crc::crcAddDataString(uint32_t crc, std::string_view data) {
    // Runs of ASCII are their own UTF-16 low bytes: fold them eight at a time.
    const auto* bytes = reinterpret_cast<const uint8_t*>(data.data());
    size_t position = 0;
    while (position < data.size()) {
        size_t runEnd = position;
        if constexpr (std::endian::native == std::endian::little) {
            while (runEnd + 8 <= data.size() && (load64(bytes + runEnd) & kHighBits) == 0)
                runEnd += 8;
        }
        while (runEnd < data.size() && bytes[runEnd] < 0x80)
            ++runEnd;
        crc = crcAddBytes(crc, bytes + position, runEnd - position);
        position = runEnd;
        if (position == data.size())
            break;
        // One character of several bytes, then back to the fast path.
        size_t next = position;
        rt::nextCodePoint(data, next);
        crc = foldUtf16Units(crc, data.substr(position, next - position), plainStep);
        position = next;
    }
    return crc;
}

uint32_t Crc::oldCrcAddDataString(uint32_t crc, std::string_view data) {
    const auto* bytes = reinterpret_cast<const uint8_t*>(data.data());
    size_t position = 0;
    if constexpr (std::endian::native == std::endian::little) {
        // Records' paths are ASCII: eight characters a fold while they last.
        const LegacyTables& t = legacyTables();
        while (position + 8 <= data.size()) {
            const uint64_t word = load64(bytes + position);
            if ((word & kHighBits) != 0)
                break;
            crc = legacyFoldEight(t, crc, word);
            position += 8;
        }
    }
    return foldUtf16Units(crc, data.substr(position), signPropagatingStep);
}

uint32_t Crc::crcAddDataByteArray(uint32_t crc, const rt::ByteArray* data, int32_t max) {
    if (!data)
        return crc;
    const size_t length = data->length();
    const size_t count = max >= 0 ? static_cast<size_t>(max) : length;
    const size_t present = count < length ? count : length;
    crc = crcAddBytes(crc, data->data(), present);
    // Indexes past the end read as the byte 0.
    const auto& table = tables().slices[0];
    for (size_t i = present; i < count; ++i)
        crc = plainStep(table, crc, 0);
    return crc;
}

uint32_t Crc::crcAddBytes(uint32_t crc, const uint8_t* bytes, size_t count) {
    const CrcTables& t = tables();
    size_t i = 0;
    if constexpr (std::endian::native == std::endian::little) {
        for (; i + 8 <= count; i += 8)
            crc = foldEight(t, crc, load64(bytes + i));
    }
    for (; i < count; ++i)
        crc = plainStep(t.slices[0], crc, bytes[i]);
    return crc;
}

} // namespace engine

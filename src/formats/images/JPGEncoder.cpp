/*
 * Turns a pixel image into a JPEG file in memory. The constructor builds the quantization, Huffman
 * and value-category tables for one quality, and encoding then just reads them. Blocks of 8 by 8
 * pixels go through colour conversion, the DCT with quantization, and Huffman coding, whose bits
 * collect in a one-byte buffer before they reach the output. The headers come first and must
 * describe the same tables and component order that the block loop uses. Block, coefficient and
 * bit-buffer members are scratch shared by these steps, so one encoder cannot run two encodes at
 * once.
 */
#include "formats/images/JPGEncoder.h"

#include "formats/images/BitmapView.h"
#include "formats/images/StraightPixels.h"
#include "rt/amf/ByteArray.h"

#include <cmath>

namespace formats::images {

namespace {

// For each position of an 8 by 8 block in raster order, its zigzag index.
constexpr int32_t kZigZag[64] = {0,  1,  5,  6,  14, 15, 27, 28, 2,  4,  7,  13, 16, 26, 29, 42,
                                 3,  8,  12, 17, 25, 30, 41, 43, 9,  11, 18, 24, 31, 40, 44, 53,
                                 10, 19, 23, 32, 39, 45, 52, 54, 20, 22, 33, 38, 46, 51, 55, 60,
                                 21, 34, 37, 47, 50, 56, 59, 61, 35, 36, 48, 49, 57, 58, 62, 63};

// Annex K.1 and K.2 quantization tables, raster order.
constexpr int32_t kLuminanceQuant[64] = {
    16, 11,  10,  16, 24, 40, 51, 61, 12,  12,  14,  19,  26, 58, 60, 55,  14,  13,  16,  24, 40, 57,
    69, 56,  14,  17, 22, 29, 51, 87, 80,  62,  18,  22,  37, 56, 68, 109, 103, 77,  24,  35, 55, 64,
    81, 104, 113, 92, 49, 64, 78, 87, 103, 121, 120, 101, 72, 92, 95, 98,  112, 100, 103, 99};
constexpr int32_t kChrominanceQuant[64] = {17, 18, 24, 47, 99, 99, 99, 99, 18, 21, 26, 66, 99, 99, 99, 99,
                                           24, 26, 56, 99, 99, 99, 99, 99, 47, 66, 99, 99, 99, 99, 99, 99,
                                           99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99,
                                           99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99};

// Annex K.3 Huffman tables: code counts per length 1..16 (entry 0 unused) and symbols.
constexpr int32_t std_dc_luminance_nrcodes[17] = {0, 0, 1, 5, 1, 1, 1, 1, 1, 1, 0, 0, 0, 0, 0, 0, 0};
constexpr int32_t std_dc_luminance_values[12] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11};
// The counts add up to the 162 symbols below; the last one, 0x7d, gives 125 of them 16-bit codes.
constexpr int32_t std_ac_luminance_nrcodes[17] = {0, 0, 2, 1, 3, 3, 2, 4, 3, 5, 5, 4, 4, 0, 0, 1, 0x7d};
// An AC symbol holds the number of zeros before a coefficient in its high four bits and the
// coefficient's category, its bit count, in the low four: 0x23 is two zeros, then a 3-bit value.
constexpr int32_t std_ac_luminance_values[162] = {
    0x01, 0x02, 0x03, 0x00, 0x04, 0x11, 0x05, 0x12, 0x21, 0x31, 0x41, 0x06, 0x13, 0x51, 0x61, 0x07, 0x22,
    0x71, 0x14, 0x32, 0x81, 0x91, 0xa1, 0x08, 0x23, 0x42, 0xb1, 0xc1, 0x15, 0x52, 0xd1, 0xf0, 0x24, 0x33,
    0x62, 0x72, 0x82, 0x09, 0x0a, 0x16, 0x17, 0x18, 0x19, 0x1a, 0x25, 0x26, 0x27, 0x28, 0x29, 0x2a, 0x34,
    0x35, 0x36, 0x37, 0x38, 0x39, 0x3a, 0x43, 0x44, 0x45, 0x46, 0x47, 0x48, 0x49, 0x4a, 0x53, 0x54, 0x55,
    0x56, 0x57, 0x58, 0x59, 0x5a, 0x63, 0x64, 0x65, 0x66, 0x67, 0x68, 0x69, 0x6a, 0x73, 0x74, 0x75, 0x76,
    0x77, 0x78, 0x79, 0x7a, 0x83, 0x84, 0x85, 0x86, 0x87, 0x88, 0x89, 0x8a, 0x92, 0x93, 0x94, 0x95, 0x96,
    0x97, 0x98, 0x99, 0x9a, 0xa2, 0xa3, 0xa4, 0xa5, 0xa6, 0xa7, 0xa8, 0xa9, 0xaa, 0xb2, 0xb3, 0xb4, 0xb5,
    0xb6, 0xb7, 0xb8, 0xb9, 0xba, 0xc2, 0xc3, 0xc4, 0xc5, 0xc6, 0xc7, 0xc8, 0xc9, 0xca, 0xd2, 0xd3, 0xd4,
    0xd5, 0xd6, 0xd7, 0xd8, 0xd9, 0xda, 0xe1, 0xe2, 0xe3, 0xe4, 0xe5, 0xe6, 0xe7, 0xe8, 0xe9, 0xea, 0xf1,
    0xf2, 0xf3, 0xf4, 0xf5, 0xf6, 0xf7, 0xf8, 0xf9, 0xfa};
constexpr int32_t std_dc_chrominance_nrcodes[17] = {0, 0, 3, 1, 1, 1, 1, 1, 1, 1, 1, 1, 0, 0, 0, 0, 0};
constexpr int32_t std_dc_chrominance_values[12] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11};
constexpr int32_t std_ac_chrominance_nrcodes[17] = {0, 0, 2, 1, 2, 4, 4, 3, 4, 7, 5, 4, 4, 0, 1, 2, 0x77};
constexpr int32_t std_ac_chrominance_values[162] = {
    0x00, 0x01, 0x02, 0x03, 0x11, 0x04, 0x05, 0x21, 0x31, 0x06, 0x12, 0x41, 0x51, 0x07, 0x61, 0x71, 0x13,
    0x22, 0x32, 0x81, 0x08, 0x14, 0x42, 0x91, 0xa1, 0xb1, 0xc1, 0x09, 0x23, 0x33, 0x52, 0xf0, 0x15, 0x62,
    0x72, 0xd1, 0x0a, 0x16, 0x24, 0x34, 0xe1, 0x25, 0xf1, 0x17, 0x18, 0x19, 0x1a, 0x26, 0x27, 0x28, 0x29,
    0x2a, 0x35, 0x36, 0x37, 0x38, 0x39, 0x3a, 0x43, 0x44, 0x45, 0x46, 0x47, 0x48, 0x49, 0x4a, 0x53, 0x54,
    0x55, 0x56, 0x57, 0x58, 0x59, 0x5a, 0x63, 0x64, 0x65, 0x66, 0x67, 0x68, 0x69, 0x6a, 0x73, 0x74, 0x75,
    0x76, 0x77, 0x78, 0x79, 0x7a, 0x82, 0x83, 0x84, 0x85, 0x86, 0x87, 0x88, 0x89, 0x8a, 0x92, 0x93, 0x94,
    0x95, 0x96, 0x97, 0x98, 0x99, 0x9a, 0xa2, 0xa3, 0xa4, 0xa5, 0xa6, 0xa7, 0xa8, 0xa9, 0xaa, 0xb2, 0xb3,
    0xb4, 0xb5, 0xb6, 0xb7, 0xb8, 0xb9, 0xba, 0xc2, 0xc3, 0xc4, 0xc5, 0xc6, 0xc7, 0xc8, 0xc9, 0xca, 0xd2,
    0xd3, 0xd4, 0xd5, 0xd6, 0xd7, 0xd8, 0xd9, 0xda, 0xe2, 0xe3, 0xe4, 0xe5, 0xe6, 0xe7, 0xe8, 0xe9, 0xea,
    0xf2, 0xf3, 0xf4, 0xf5, 0xf6, 0xf7, 0xf8, 0xf9, 0xfa};

// Scale factors of the AAN forward DCT per row and column.
constexpr double kAasf[8] = {1.0, 1.387039845, 1.306562965, 1.175875602,
                             1.0, 0.785694958, 0.541196100, 0.275899379};

// Shifts a signed value to a table index: -32767 lands on 0, zero on 32767 and 32767 on 65534.
constexpr int kValueOffset = 32767;
constexpr int kEndOfBlock = 0x00;
// Run 15 with category 0: fifteen zeros plus a sixteenth where the value would be.
constexpr int kSixteenZeros = 0xF0;

} // namespace

JPGEncoder::JPGEncoder(double quality) {
    // The negated test also catches NaN, for which the comparison is false, so it becomes 1 and
    // never reaches the integer conversion.
    if (!(quality > 0))
        quality = 1;
    if (quality > 100)
        quality = 100;
    // Both expressions stay within 1..5000, so the truncation is safe.
    int32_t sf =
        quality < 50 ? static_cast<int32_t>(5000 / quality) : static_cast<int32_t>(200 - quality * 2);
    initHuffmanTbl();
    initCategoryNumber();
    // sf is a percentage applied to the Annex K quantizers: quality 50 gives 100 and leaves them
    // unchanged, 25 gives 200 and doubles them, 75 gives 50 and halves them.
    initQuantTables(sf);
}

// ---- tables -------------------------------------------------------------------

std::vector<BitString> JPGEncoder::computeHuffmanTbl(const int32_t* nrcodes, const int32_t* values,
                                                     int count) {
    // Indexed by symbol, not by position in the list. Symbols absent from the list keep length 0,
    // for which writeBits emits nothing.
    std::vector<BitString> table(256);
    int32_t codeValue = 0;
    int position = 0;
    // Codes of one length are consecutive numbers, and doubling appends a zero bit for the next
    // length, so no code is the prefix of another. For the luminance DC table, symbol 0 gets 00,
    // symbols 1 to 5 get 010 to 110, and symbol 6 gets 1110.
    for (int length = 1; length <= 16; ++length) {
        for (int j = 0; j < nrcodes[length] && position < count; ++j) {
            BitString& code = table[values[position]];
            code.val = codeValue;
            code.len = length;
            ++position;
            ++codeValue;
        }
        codeValue *= 2;
    }
    return table;
}

void JPGEncoder::initHuffmanTbl() {
    m_YDC_HT = computeHuffmanTbl(std_dc_luminance_nrcodes, std_dc_luminance_values, 12);
    m_UVDC_HT = computeHuffmanTbl(std_dc_chrominance_nrcodes, std_dc_chrominance_values, 12);
    m_YAC_HT = computeHuffmanTbl(std_ac_luminance_nrcodes, std_ac_luminance_values, 162);
    m_UVAC_HT = computeHuffmanTbl(std_ac_chrominance_nrcodes, std_ac_chrominance_values, 162);
}

void JPGEncoder::initCategoryNumber() {
    // Covers -32767 to 32767. Zero is not touched by the loops below and keeps category 0 with no
    // magnitude bits.
    m_Bitcode.assign(65535, BitString());
    m_Category.assign(65535, 0);
    int32_t lower = 1;
    int32_t upper = 2;
    for (int32_t cat = 1; cat <= 15; ++cat) {
        // Category cat holds the magnitudes that need exactly cat bits: 5 lies in 4..7, so it has
        // category 3 and bits 101.
        for (int32_t value = lower; value < upper; ++value) {
            m_Category[kValueOffset + value] = cat;
            m_Bitcode[kValueOffset + value] = BitString{cat, value};
        }
        // Negative values are stored as upper - 1 + value, so their top bit is 0 and a decoder can
        // tell the sign: -5 has category 3 and bits 7 - 5 = 2, that is 010.
        for (int32_t value = -(upper - 1); value <= -lower; ++value) {
            m_Category[kValueOffset + value] = cat;
            m_Bitcode[kValueOffset + value] = BitString{cat, upper - 1 + value};
        }
        lower <<= 1;
        upper <<= 1;
    }
}

void JPGEncoder::initQuantTables(int32_t sf) {
    auto scale = [sf](int32_t entry) {
        // Adding 50 rounds to the nearest integer. The clamp keeps a quantizer within one byte and
        // above zero, since it is a divisor later: at quality 100 sf is 0, and all entries are
        // raised to 1.
        int32_t value = (entry * sf + 50) / 100;
        return value < 1 ? 1 : (value > 255 ? 255 : value);
    };
    for (int i = 0; i < 64; ++i) {
        m_YTable[kZigZag[i]] = scale(kLuminanceQuant[i]);
        m_UVTable[kZigZag[i]] = scale(kChrominanceQuant[i]);
    }
    int i = 0;
    for (int row = 0; row < 8; ++row) {
        for (int col = 0; col < 8; ++col) {
            // The DCT leaves its outputs multiplied by these row and column factors and by 8.
            // Folding them into the reciprocal quantizer removes the scaling and quantizes in one
            // multiplication. m_FdtblY is in raster order while m_YTable is in zigzag order, hence
            // the lookup through kZigZag.
            m_FdtblY[i] = 1.0 / (m_YTable[kZigZag[i]] * kAasf[row] * kAasf[col] * 8.0);
            m_FdtblUV[i] = 1.0 / (m_UVTable[kZigZag[i]] * kAasf[row] * kAasf[col] * 8.0);
            ++i;
        }
    }
}

// ---- encoding -----------------------------------------------------------------

rt::ByteArrayPtr JPGEncoder::encode(const rt::BitmapData& image) {
    // This object must stay alive until the encoding returns, because the view does not own its
    // pixels.
    StraightPixels pixels(image);
    return encode(pixels.view());
}

rt::ByteArrayPtr JPGEncoder::encode(const BitmapView& image) {
    m_Byteout.clear();
    // Just an estimate to limit reallocation; the vector grows past it if needed.
    m_Byteout.reserve(1024 + static_cast<size_t>(image.width) * static_cast<size_t>(image.height) / 2);
    m_Bytenew = 0;
    m_Bytepos = 7;
    writeWord(0xFFD8); // SOI
    writeHeaders(image.width, image.height);

    m_Bytenew = 0;
    m_Bytepos = 7;
    // DC values are coded as differences within a component, so the three predictions are kept
    // apart and start at 0, as a decoder's do.
    int32_t predictionY = 0;
    int32_t predictionU = 0;
    int32_t predictionV = 0;
    for (int ypos = 0; ypos < image.height; ypos += 8) {
        for (int xpos = 0; xpos < image.width; xpos += 8) {
            // Fills the Y, U and V blocks that the next three calls consume. Their order must
            // match the component order in the SOS header.
            rgbToYuv(image, xpos, ypos);
            predictionY = processDU(m_YDU, m_FdtblY, predictionY, m_YDC_HT, m_YAC_HT);
            predictionU = processDU(m_UDU, m_FdtblUV, predictionU, m_UVDC_HT, m_UVAC_HT);
            predictionV = processDU(m_VDU, m_FdtblUV, predictionV, m_UVDC_HT, m_UVAC_HT);
        }
    }

    // Fill the last byte with one-bits; an empty bit buffer gets a whole 0xFF byte.
    if (m_Bytepos >= 0) {
        // m_Bytepos is the highest free bit, so m_Bytepos + 1 bits are open: with three bits used
        // it is 4, and the fill is five ones, 31. This must precede the end marker, which bypasses
        // the bit buffer.
        BitString fill{m_Bytepos + 1, (1 << (m_Bytepos + 1)) - 1};
        writeBits(fill);
    }
    writeWord(0xFFD9); // EOI

    auto bytes = rt::ByteArray::create(std::move(m_Byteout));
    // A moved-from vector has an unspecified value; this leaves it definitely empty.
    m_Byteout = {};
    bytes->setPosition(bytes->length());
    return bytes;
}

void JPGEncoder::writeHeaders(int width, int height) {
    // APP0: JFIF 1.1, no density units, 1:1, no thumbnail.
    writeWord(0xFFE0);
    // Segment lengths count their own two bytes but not the marker. Here that is 2 + 5 + 2 + 1 + 4
    // + 2 = 16.
    writeWord(16);
    for (int byte : {0x4A, 0x46, 0x49, 0x46, 0x00})
        writeByte(byte);
    writeByte(1);
    writeByte(1);
    writeByte(0);
    writeWord(1);
    writeWord(1);
    writeByte(0);
    writeByte(0);

    // DQT: both tables in zigzag order.
    writeWord(0xFFDB);
    // Two tables of one id byte and 64 entries: 2 + 2 * 65 = 132.
    writeWord(132);
    writeByte(0);
    for (int32_t value : m_YTable)
        writeByte(value);
    writeByte(1);
    for (int32_t value : m_UVTable)
        writeByte(value);

    // SOF0: 8-bit precision, three components, no subsampling.
    writeWord(0xFFC0);
    writeWord(17);
    writeByte(8);
    writeWord(height);
    writeWord(width);
    writeByte(3);
    // Three bytes per component: its id, the sampling factors (0x11 is 1 by 1) and its
    // quantization table. Y uses table 0, the two chroma components share table 1.
    writeByte(1);
    writeByte(0x11);
    writeByte(0);
    writeByte(2);
    writeByte(0x11);
    writeByte(1);
    writeByte(3);
    writeByte(0x11);
    writeByte(1);

    // DHT: all four tables in one segment.
    writeWord(0xFFC4);
    // 418 bytes: 2 for the length, 4 * 17 for the class bytes and counts, and 2 * (12 + 162) for
    // the symbols. Changing a table's size means changing this too.
    writeWord(0x01A2);
    // The high four bits of classAndId are 0 for DC and 1 for AC, the low four the table number
    // that the SOS segment refers to.
    auto writeTable = [this](int classAndId, const int32_t* nrcodes, const int32_t* values, int count) {
        writeByte(classAndId);
        for (int length = 1; length <= 16; ++length)
            writeByte(nrcodes[length]);
        for (int i = 0; i < count; ++i)
            writeByte(values[i]);
    };
    writeTable(0x00, std_dc_luminance_nrcodes, std_dc_luminance_values, 12);
    writeTable(0x10, std_ac_luminance_nrcodes, std_ac_luminance_values, 162);
    writeTable(0x01, std_dc_chrominance_nrcodes, std_dc_chrominance_values, 12);
    writeTable(0x11, std_ac_chrominance_nrcodes, std_ac_chrominance_values, 162);

    // SOS: the three components with their tables, the whole spectrum.
    writeWord(0xFFDA);
    writeWord(12);
    writeByte(3);
    // Pairs of component id and table numbers, DC in the high four bits and AC in the low four.
    // They must agree with the tables that encode hands to processDU.
    writeByte(1);
    writeByte(0x00);
    writeByte(2);
    writeByte(0x11);
    writeByte(3);
    writeByte(0x11);
    writeByte(0);
    writeByte(0x3F);
    writeByte(0);
}

void JPGEncoder::rgbToYuv(const BitmapView& image, int xpos, int ypos) {
    int position = 0;
    for (int y = 0; y < 8; ++y) {
        for (int x = 0; x < 8; ++x) {
            // Positions beyond the right or bottom edge read as 0, which gives the black padding.
            uint32_t pixel = image.getPixel32(xpos + x, ypos + y);
            double r = (pixel >> 16) & 0xFF;
            double g = (pixel >> 8) & 0xFF;
            double b = pixel & 0xFF;
            // Y is shifted from 0..255 to be centred on zero, as the DCT expects. U and V are
            // already centred there, so they take no offset.
            m_YDU[position] = ((0.29900 * r + 0.58700 * g + 0.11400 * b)) - 128;
            m_UDU[position] = ((-0.16874 * r + -0.33126 * g + 0.50000 * b));
            m_VDU[position] = ((0.50000 * r + -0.41869 * g + -0.08131 * b));
            ++position;
        }
    }
}

// A flat block shows the scaling: black has Y = -128 throughout, the two passes sum it to -8192,
// and at quality 50 the first factor is 1 / (16 * 8), so the quantized DC is -64 and the rest are
// 0.
void JPGEncoder::fDCTQuant(std::array<double, 64>& data, const std::array<double, 64>& fdtbl) {
    // The floating-point AAN forward DCT: rows, then columns, in place.
    for (int pass = 0; pass < 2; ++pass) {
        // step is the distance between samples of one line and next the distance between lines, so
        // the same code handles rows first and then columns. The column pass works on the row
        // results.
        const int step = pass == 0 ? 1 : 8;
        const int next = pass == 0 ? 8 : 1;
        for (int line = 0; line < 8; ++line) {
            double* d = data.data() + line * next;
            double tmp0 = d[0 * step] + d[7 * step];
            double tmp7 = d[0 * step] - d[7 * step];
            double tmp1 = d[1 * step] + d[6 * step];
            double tmp6 = d[1 * step] - d[6 * step];
            double tmp2 = d[2 * step] + d[5 * step];
            double tmp5 = d[2 * step] - d[5 * step];
            double tmp3 = d[3 * step] + d[4 * step];
            double tmp4 = d[3 * step] - d[4 * step];

            // Even part.
            double tmp10 = tmp0 + tmp3;
            double tmp13 = tmp0 - tmp3;
            double tmp11 = tmp1 + tmp2;
            double tmp12 = tmp1 - tmp2;
            d[0 * step] = tmp10 + tmp11;
            d[4 * step] = tmp10 - tmp11;
            double z1 = (tmp12 + tmp13) * 0.707106781;
            d[2 * step] = tmp13 + z1;
            d[6 * step] = tmp13 - z1;

            // Odd part.
            tmp10 = tmp4 + tmp5;
            tmp11 = tmp5 + tmp6;
            tmp12 = tmp6 + tmp7;
            double z5 = (tmp10 - tmp12) * 0.382683433;
            double z2 = 0.541196100 * tmp10 + z5;
            double z4 = 1.306562965 * tmp12 + z5;
            double z3 = tmp11 * 0.707106781;
            double z11 = tmp7 + z3;
            double z13 = tmp7 - z3;
            d[5 * step] = z13 + z2;
            d[3 * step] = z13 - z2;
            d[1 * step] = z11 + z4;
            d[7 * step] = z11 - z4;
        }
    }
    // Quantize, rounding halves up. Samples are bounded, so the results are
    // small finite values and the conversion is safe.
    for (int i = 0; i < 64; ++i)
        m_Quantized[i] = static_cast<int32_t>(std::floor(data[i] * fdtbl[i] + 0.5));
}

int32_t JPGEncoder::processDU(std::array<double, 64>& block, const std::array<double, 64>& fdtbl,
                              int32_t prediction, const std::vector<BitString>& dcTable,
                              const std::vector<BitString>& acTable) {
    const BitString& endOfBlock = acTable[kEndOfBlock];
    const BitString& sixteenZeros = acTable[kSixteenZeros];

    fDCTQuant(block, fdtbl);
    // Zigzag order puts low frequencies first, so the zeros that quantization produces tend to
    // gather at the end of the block.
    for (int i = 0; i < 64; ++i)
        m_DU[kZigZag[i]] = m_Quantized[i];

    // DC: the difference to the previous block of the component.
    int32_t diff = m_DU[0] - prediction;
    if (diff == 0) {
        writeBits(dcTable[0]);
    } else {
        // The Huffman code announces the category, which tells a decoder how many magnitude bits
        // follow. A first black block at quality 50 has diff -64: category 7, then the bits
        // 0111111.
        writeBits(dcTable[m_Category[kValueOffset + diff]]);
        writeBits(m_Bitcode[kValueOffset + diff]);
    }

    // AC: runs of zeros and the values after them.
    int end = 63;
    // Finds the last nonzero AC coefficient; 0 means there is none, and the DC value at index 0 is
    // not examined.
    while (end > 0 && m_DU[end] == 0)
        --end;
    if (end == 0) {
        writeBits(endOfBlock);
        return m_DU[0];
    }
    int i = 1;
    while (i <= end) {
        int start = i;
        // m_DU[end] is nonzero, so the run stops at end at the latest.
        while (m_DU[i] == 0 && i <= end)
            ++i;
        int zeros = i - start;
        // A symbol can hold a run of 15 at most. For 18 zeros and then 5, one sixteen-zeros code
        // is written, zeros becomes 2, and the symbol is 2 * 16 + 3 = 0x23, followed by the bits
        // 101.
        if (zeros >= 16) {
            for (int marker = 0; marker < zeros / 16; ++marker)
                writeBits(sixteenZeros);
            zeros &= 0xF;
        }
        writeBits(acTable[zeros * 16 + m_Category[kValueOffset + m_DU[i]]]);
        writeBits(m_Bitcode[kValueOffset + m_DU[i]]);
        ++i;
    }
    // A block whose last coefficient is nonzero is already complete at 64 values, so it takes no
    // end code.
    if (end != 63)
        writeBits(endOfBlock);
    // Returns the quantized DC itself, not the difference, because the next block is predicted
    // from it.
    return m_DU[0];
}

// Appends the bits most significant first, filling m_Bytenew from bit 7 down; a partial byte stays
// there for the next call. Headers and markers go through writeByte instead, so they get no
// stuffed zeros.
void JPGEncoder::writeBits(const BitString& bs) {
    for (int position = bs.len - 1; position >= 0; --position) {
        if (bs.val & (1 << position))
            m_Bytenew |= 1 << m_Bytepos;
        --m_Bytepos;
        if (m_Bytepos < 0) {
            // A 0xFF byte in entropy-coded data is followed by a stuffed zero.
            writeByte(m_Bytenew);
            if (m_Bytenew == 0xFF)
                writeByte(0);
            m_Bytepos = 7;
            m_Bytenew = 0;
        }
    }
}

} // namespace formats::images

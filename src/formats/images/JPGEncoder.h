#pragma once

#include "formats/images/BitString.h"
#include "rt/Forward.h"

#include <array>
#include <cstdint>
#include <vector>

namespace rt {
class BitmapData;
}

namespace formats::images {

struct BitmapView;

// Baseline JPEG with a JFIF header (ITU-T T.81): sequential DCT, Huffman
// coded, 8-bit samples, three components without chroma subsampling, the
// example quantization and Huffman tables of Annex K. All tables are built
// for the quality once; the encoder can then encode any number of images.
class JPGEncoder {
public:
    // Quality 1..100 (lower values count as 1, higher as 100).
    explicit JPGEncoder(double quality = 50);

    // The complete file, position at its end. Alpha is ignored; partial
    // blocks at the right and bottom edges are padded with black.
    rt::ByteArrayPtr encode(const BitmapView& image);
    rt::ByteArrayPtr encode(const rt::BitmapData& image);

    // Quantizers in zigzag order, as written to the file (for tools and tests).
    const std::array<int32_t, 64>& yTable() const { return m_YTable; }
    const std::array<int32_t, 64>& uvTable() const { return m_UVTable; }

private:
    void initHuffmanTbl();
    void initCategoryNumber();
    void initQuantTables(int32_t sf);
    static std::vector<BitString> computeHuffmanTbl(const int32_t* nrcodes, const int32_t* values, int count);

    void writeBits(const BitString& bs);
    void writeByte(int32_t value) { m_Byteout.push_back(static_cast<uint8_t>(value)); }
    void writeWord(int32_t value) {
        writeByte((value >> 8) & 0xFF);
        writeByte(value & 0xFF);
    }
    void writeHeaders(int width, int height);
    void rgbToYuv(const BitmapView& image, int xpos, int ypos);
    // Forward DCT in place, then quantization into m_Quantized (raster order).
    void fDCTQuant(std::array<double, 64>& data, const std::array<double, 64>& fdtbl);
    // Codes one block; returns its DC coefficient, the next prediction.
    int32_t processDU(std::array<double, 64>& block, const std::array<double, 64>& fdtbl, int32_t prediction,
                      const std::vector<BitString>& dcTable, const std::vector<BitString>& acTable);

    std::array<int32_t, 64> m_YTable{};
    std::array<int32_t, 64> m_UVTable{};
    std::array<double, 64> m_FdtblY{};
    std::array<double, 64> m_FdtblUV{};
    std::vector<BitString> m_YDC_HT;
    std::vector<BitString> m_UVDC_HT;
    std::vector<BitString> m_YAC_HT;
    std::vector<BitString> m_UVAC_HT;
    // Indexed by value + 32767.
    std::vector<BitString> m_Bitcode;
    std::vector<int32_t> m_Category;
    std::vector<uint8_t> m_Byteout;
    int32_t m_Bytenew = 0;
    int32_t m_Bytepos = 7;
    std::array<int32_t, 64> m_DU{};
    std::array<int32_t, 64> m_Quantized{};
    std::array<double, 64> m_YDU{};
    std::array<double, 64> m_UDU{};
    std::array<double, 64> m_VDU{};
};

} // namespace formats::images

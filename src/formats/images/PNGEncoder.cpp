/*
 * Builds a complete PNG in memory by appending signature, IHDR, one IDAT and IEND to a single byte
 * vector. A runtime bitmap is first converted to straight pixels and then takes the same path as a
 * view. IHDR and IEND go through writeChunk, which is given their size; IDAT is built in place,
 * because its length is known only once the compressor has finished. filterRows supplies the rows
 * to the compressor band by band, and to imageData all at once.
 */
#include "formats/images/PNGEncoder.h"

#include "formats/images/BitmapView.h"
#include "formats/images/StraightPixels.h"
#include "formats/utils/ChecksumUtil.h"
#include "rt/amf/ByteArray.h"
#include "rt/lang/Error.h"

#include <zlib.h>

#include <algorithm>
#include <string>

namespace formats::images {

namespace {

constexpr uint32_t kChunkIHDR = 0x49484452;
constexpr uint32_t kChunkIDAT = 0x49444154;
constexpr uint32_t kChunkIEND = 0x49454E44;
// Filtered rows are compressed in bands of about this many bytes.
constexpr size_t kBandBytes = 256 * 1024;
constexpr size_t kOutputBlock = 64 * 1024;

// PNG stores integers most significant byte first; shifting gives that order on any machine, so 13
// becomes 00 00 00 0D.
void writeWord(std::vector<uint8_t>& out, uint32_t value) {
    out.push_back(static_cast<uint8_t>(value >> 24));
    out.push_back(static_cast<uint8_t>(value >> 16));
    out.push_back(static_cast<uint8_t>(value >> 8));
    out.push_back(static_cast<uint8_t>(value));
}

// Overwrites four existing bytes instead of appending, so the caller must already have made room
// for them.
void putWord(uint8_t* out, uint32_t value) {
    out[0] = static_cast<uint8_t>(value >> 24);
    out[1] = static_cast<uint8_t>(value >> 16);
    out[2] = static_cast<uint8_t>(value >> 8);
    out[3] = static_cast<uint8_t>(value);
}

} // namespace

rt::ByteArrayPtr PNGEncoder::encode(const rt::BitmapData& img, int compressionLevel) {
    // Must outlive the nested call, since the view only points into its pixels.
    StraightPixels pixels(img);
    return encode(pixels.view(), compressionLevel);
}

// Needs rowCount * (1 + width * 4) bytes at `out`; a row of 2 pixels takes 9.
void PNGEncoder::filterRows(const BitmapView& img, int firstRow, int rowCount, uint8_t* out) {
    const size_t width = img.width > 0 ? static_cast<size_t>(img.width) : 0;
    for (int y = firstRow; y < firstRow + rowCount; ++y) {
        *out++ = 0; // filter type None
        const uint32_t* row = img.row(y);
        for (size_t x = 0; x < width; ++x) {
            // Alpha is in the top byte: 0x80FF0010 is written as FF 00 10 80, or as FF 00 10 FF
            // for an opaque bitmap.
            uint32_t pixel = row[x];
            out[0] = static_cast<uint8_t>(pixel >> 16);
            out[1] = static_cast<uint8_t>(pixel >> 8);
            out[2] = static_cast<uint8_t>(pixel);
            out[3] = img.transparent ? static_cast<uint8_t>(pixel >> 24) : 0xFF;
            out += 4;
        }
    }
}

std::vector<uint8_t> PNGEncoder::imageData(const BitmapView& img) {
    const size_t width = img.width > 0 ? static_cast<size_t>(img.width) : 0;
    const int height = std::max(img.height, 0);
    std::vector<uint8_t> raw(static_cast<size_t>(height) * (1 + width * 4));
    filterRows(img, 0, height, raw.data());
    return raw;
}

rt::ByteArrayPtr PNGEncoder::encode(const BitmapView& img, int compressionLevel) {
    std::vector<uint8_t> png;
    writeWord(png, 0x89504E47);
    writeWord(png, 0x0D0A1A0A);

    uint8_t header[13];
    putWord(header, static_cast<uint32_t>(img.width));
    putWord(header + 4, static_cast<uint32_t>(img.height));
    // Bit depth 8, colour type 6 (truecolour with alpha), compression 0, filter 0.
    putWord(header + 8, 0x08060000);
    header[12] = 0; // no interlace
    writeChunk(png, kChunkIHDR, header, sizeof header);

    // The rows are filtered and compressed a band at a time straight into
    // the IDAT chunk, so the whole filtered image never sits in memory.
    const size_t chunkStart = png.size();
    // Reserves the length and type fields, filled in after compression. The chunk is remembered by
    // offset because the vector may reallocate while it grows.
    png.resize(chunkStart + 8);
    z_stream stream{};
    if (deflateInit(&stream, compressionLevel) != Z_OK)
        throw rt::Error("PNGEncoder: compression level " + std::to_string(compressionLevel) +
                        " is not valid");
    // Frees the compressor's state on every way out, exceptions included; declared after the
    // check, so it runs only for a stream that was set up.
    struct DeflateEnd {
        z_stream& stream;
        ~DeflateEnd() { deflateEnd(&stream); }
    } deflateEnd{stream};
    std::vector<uint8_t> output(kOutputBlock);
    // A completely filled block means more output may be waiting, so deflate is called again until
    // it leaves room. By then it has taken all the input, and the band buffer can be reused.
    auto drain = [&](int flush) {
        int result = Z_OK;
        do {
            stream.next_out = output.data();
            stream.avail_out = static_cast<uInt>(output.size());
            result = deflate(&stream, flush);
            if (result == Z_STREAM_ERROR)
                throw rt::Error("PNGEncoder: the image data could not be compressed");
            png.insert(png.end(), output.data(), output.data() + (output.size() - stream.avail_out));
        } while (stream.avail_out == 0 || (flush == Z_FINISH && result != Z_STREAM_END));
    };
    const int height = std::max(img.height, 0);
    const size_t rowBytes = 1 + static_cast<size_t>(std::max(img.width, 0)) * 4;
    // A width of 1000 gives 4001 bytes a row and 65 rows a band; a row longer than a band still
    // gets a band of its own.
    const int bandRows = static_cast<int>(std::max<size_t>(1, kBandBytes / rowBytes));
    std::vector<uint8_t> band(rowBytes * static_cast<size_t>(std::min(bandRows, std::max(height, 1))));
    for (int y = 0; y < height; y += bandRows) {
        int rows = std::min(bandRows, height - y);
        filterRows(img, y, rows, band.data());
        stream.next_in = band.data();
        stream.avail_in = static_cast<uInt>(rowBytes * static_cast<size_t>(rows));
        drain(Z_NO_FLUSH);
    }
    // Runs even for an image without rows, which still needs a valid, empty zlib stream.
    drain(Z_FINISH);
    const size_t dataSize = png.size() - chunkStart - 8;
    // Length and type must be in place before the checksum, which reads the type back from the
    // output.
    putWord(png.data() + chunkStart, static_cast<uint32_t>(dataSize));
    putWord(png.data() + chunkStart + 4, kChunkIDAT);
    writeWord(
        png, utils::ChecksumUtil::CRC32(std::span<const uint8_t>(png.data() + chunkStart + 4, 4 + dataSize)));

    writeChunk(png, kChunkIEND, nullptr, 0);

    auto bytes = rt::ByteArray::create(std::move(png));
    bytes->setPosition(bytes->length());
    return bytes;
}

void PNGEncoder::writeChunk(std::vector<uint8_t>& png, uint32_t type, const uint8_t* data, size_t size) {
    writeWord(png, static_cast<uint32_t>(size));
    // An offset, not a pointer: the appends below may move the buffer.
    size_t typeStart = png.size();
    writeWord(png, type);
    if (size > 0)
        png.insert(png.end(), data, data + size);
    // The CRC covers the type and the data, read back from the output.
    writeWord(png, utils::ChecksumUtil::CRC32(std::span<const uint8_t>(png.data() + typeStart, 4 + size)));
}

} // namespace formats::images

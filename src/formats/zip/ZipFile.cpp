/*
 * Holds one archive entry: reads it from a local record, keeps its content either plain or
 * deflated, and writes it back as a local or central record. Parsing is a small state machine that
 * can pause between chunks and leaves the data as they came. Inflating and the check against the
 * declared size and CRC-32 wait until content() is first called. The compressed flag tells which
 * form the content array holds, so code that changes the array must update the flag and the sizes
 * with it.
 */
#include "formats/zip/ZipFile.h"

#include "formats/utils/ChecksumUtil.h"
#include "formats/zip/ZipInput.h"
#include "rt/amf/ByteArray.h"
#include "rt/lang/Date.h"
#include "rt/lang/Error.h"
#include "rt/lang/Num.h"

#include <zlib.h>

#include <algorithm>

namespace formats::zip {

namespace {

constexpr uint32_t kSigLocalFileHeader = 0x04034b50;
constexpr uint32_t kSigCentralFileHeader = 0x02014b50;
// The local header after its signature; the parse waits for four bytes more
// than it reads before it starts on a header.
constexpr size_t kLocalHeaderWait = 30;
constexpr uint16_t kFlagEncrypted = 0x0001;
constexpr uint16_t kFlagDataDescriptor = 0x0008;
constexpr uint16_t kFlagCompressedPatched = 0x0020;
constexpr uint16_t kFlagUtf8 = 0x0800;
// Version 2.0 (deflate) is what the written entries need.
constexpr int kVersionWritten = 20;
// The first room given to inflated data, before it grows by doubling.
constexpr size_t kFirstInflateChunk = 64u << 10;

// For failures zlib reports about the deflate data; mismatches with the values the entry declares
// go through fail(), which names the entry.
[[noreturn]] void throwDecompressionError() {
    throw rt::Error("Error #2058: There was an error decompressing the data.", 2058, "IOError");
}

// Text in the entry's name encoding: UTF-8 as the byte array reads it, other
// character sets through its multi-byte conversion.
std::string decodeText(const uint8_t* bytes, size_t count, const std::string& encoding) {
    rt::ByteArray text(std::vector<uint8_t>(bytes, bytes + count));
    if (encoding == "utf-8")
        return text.readUTFBytes(static_cast<uint32_t>(count));
    return text.readMultiByte(static_cast<uint32_t>(count), encoding);
}

// Owns a zlib inflate state, so that it is released on the throwing paths of uncompress() too. The
// negative window size selects raw deflate data, as ZIP stores them without a zlib header or
// trailer. Copying is disabled because two owners would end the same state twice.
struct InflateStream {
    z_stream stream{};
    bool isOpen = false;
    InflateStream() { isOpen = inflateInit2(&stream, -MAX_WBITS) == Z_OK; }
    ~InflateStream() {
        if (isOpen)
            inflateEnd(&stream);
    }
    InflateStream(const InflateStream&) = delete;
    InflateStream& operator=(const InflateStream&) = delete;
};

} // namespace

// The content array exists from the start, so the other methods use it without a null check.
ZipFile::ZipFile(std::string filenameEncoding)
    : m_FilenameEncoding(std::move(filenameEncoding)), m_Content(rt::ByteArray::create()) {}

ZipFile::~ZipFile() = default;

// ---- public face --------------------------------------------------------------

void ZipFile::setDate(std::shared_ptr<rt::Date> date) {
    // A null date means the current time.
    m_Date = date ? std::move(date) : rt::Date::now();
}

// Returns the entry's own array in plain form, not a copy: a later compress() deflates the same
// array a caller may still hold. Deflated content is inflated and checked on the way; stored
// content is checked once, on the first call that succeeds. Both can throw.
rt::ByteArrayPtr ZipFile::content() {
    if (m_IsCompressed)
        uncompress();
    else if (m_IsVerifyPending)
        verify(std::span<const uint8_t>(m_Content->data(), m_Content->length()));
    return m_Content;
}

// Empties the array in place and clears both flags, because what is written next is plain data
// with no declared values to check against.
void ZipFile::resetContent() {
    m_Content->setLength(0);
    m_Content->setPosition(0);
    m_IsCompressed = false;
    m_IsVerifyPending = false;
}

// Copies the data, so the caller's array stays independent of the entry; it is left positioned at
// its end. Null or empty data give an empty entry.
void ZipFile::setContent(rt::ByteArray* data, bool doCompress) {
    resetContent();
    if (data && data->length() > 0) {
        data->setPosition(0);
        m_Content->writeBytes(*data);
        data->setPosition(data->length());
    }
    finishNewContent(doCompress);
}

void ZipFile::setContentAsString(std::string_view value, std::string_view charset, bool doCompress) {
    resetContent();
    if (!value.empty()) {
        if (charset == "utf-8")
            m_Content->writeUTFBytes(value);
        else
            m_Content->writeMultiByte(value, charset);
    }
    finishNewContent(doCompress);
}

void ZipFile::finishNewContent(bool doCompress) {
    if (m_Content->length() > 0) {
        m_Content->setPosition(0);
        // The entry's CRC-32 covers the plain bytes, so it has to be taken before compress()
        // replaces them. An Adler-32 of the former content no longer applies; dropping the flag
        // makes serialize() compute a new one on demand.
        m_Crc32 = utils::ChecksumUtil::CRC32(*m_Content);
        m_HasAdler32 = false;
    }
    if (doCompress) {
        compress();
    } else {
        // Stored content has the same size in both fields; compress() sets them itself in the
        // other branch.
        m_SizeCompressed = m_Content->length();
        m_SizeUncompressed = m_Content->length();
    }
}

// Leaves the content plain unless recompress is set. With it the content ends up deflated even if
// it was stored before, since compress() only looks at the present form.
std::string ZipFile::getContentAsString(bool recompress, std::string_view charset) {
    content();
    m_Content->setPosition(0);
    std::string text = charset == "utf-8" ? m_Content->readUTFBytes(m_Content->length())
                                          : m_Content->readMultiByte(m_Content->length(), charset);
    m_Content->setPosition(0);
    if (recompress)
        compress();
    return text;
}

std::string ZipFile::toString() const {
    auto flag = [](bool value) { return value ? std::string("true") : std::string("false"); };
    std::string text = "[ZipFile]";
    text += "\n  name:" + m_Filename;
    text += "\n  date:" + (m_Date ? m_Date->toString() : std::string("null"));
    text += "\n  sizeCompressed:" + std::to_string(m_SizeCompressed);
    text += "\n  sizeUncompressed:" + std::to_string(m_SizeUncompressed);
    text += "\n  versionHost:" + std::to_string(m_VersionHost);
    text += "\n  versionNumber:" + m_VersionNumber;
    text += "\n  compressionMethod:" + std::to_string(m_CompressionMethod);
    text += "\n  encrypted:" + flag(m_Encrypted);
    text += "\n  hasDataDescriptor:" + flag(m_HasDataDescriptor);
    text += "\n  hasCompressedPatchedData:" + flag(m_HasCompressedPatchedData);
    text += "\n  filenameEncoding:" + m_FilenameEncoding;
    text += "\n  crc32:" + rt::num::toString(m_Crc32, 16);
    text += "\n  adler32:" + rt::num::toString(m_Adler32, 16);
    return text;
}

// ---- parsing ------------------------------------------------------------------

bool ZipFile::parse(ZipInput& stream) {
    // Bytes are checked before every step, so a step that needs none (the
    // data of an empty entry) runs only once a further byte has arrived.
    while (stream.bytesAvailable() > 0 && parseStep(stream)) {
    }
    // False means that more bytes are needed: the state is kept, and the next call takes up the
    // same step.
    return m_ParseFunc == ParseState::FileIdle;
}

// Runs one step and returns whether another may follow. A step first checks that all its bytes are
// there and consumes nothing otherwise, so it can be repeated when the next chunk arrives.
bool ZipFile::parseStep(ZipInput& stream) {
    switch (m_ParseFunc) {
    case ParseState::FileHead:
        if (stream.bytesAvailable() < kLocalHeaderWait)
            return false;
        parseHead(stream);
        // An entry with neither name nor extra field goes straight to its data.
        m_ParseFunc = m_SizeFilename + m_SizeExtra > 0 ? ParseState::FileHeadExt : ParseState::FileContent;
        return true;
    case ParseState::FileHeadExt:
        if (stream.bytesAvailable() < m_SizeFilename + m_SizeExtra)
            return false;
        parseHeadExt(stream);
        m_ParseFunc = ParseState::FileContent;
        return true;
    case ParseState::FileContent:
        if (m_HasDataDescriptor) {
            // The archive reader collects the data up to the descriptor.
            m_ParseFunc = ParseState::FileIdle;
            return false;
        }
        if (m_SizeCompressed > 0) {
            // The compressed data are taken in one piece, so the input has to hold all of them
            // before this step runs.
            if (stream.bytesAvailable() < m_SizeCompressed)
                return false;
            parseContent(stream);
        }
        m_ParseFunc = ParseState::FileIdle;
        return true;
    case ParseState::FileIdle:
        return false;
    }
    return false;
}

// Reads the 26 fixed bytes after the signature, in the order of the record. The sizes found here
// decide how much the later steps wait for.
void ZipFile::parseHead(ZipInput& stream) {
    uint16_t version = stream.readUnsignedShort();
    // The high byte is the host system, the low byte ten times the version: 0x0314 gives host 3
    // and version "2.0".
    m_VersionHost = version >> 8;
    int versionLow = version & 0xFF;
    m_VersionNumber = std::to_string(versionLow / 10) + "." + std::to_string(versionLow % 10);

    uint16_t flag = stream.readUnsignedShort();
    m_CompressionMethod = stream.readUnsignedShort();
    m_Encrypted = (flag & kFlagEncrypted) != 0;
    m_HasDataDescriptor = (flag & kFlagDataDescriptor) != 0;
    m_HasCompressedPatchedData = (flag & kFlagCompressedPatched) != 0;
    // The flag overrides the encoding given to the constructor, and is read before parseHeadExt()
    // decodes the name with it.
    if (flag & kFlagUtf8)
        m_FilenameEncoding = "utf-8";
    // Bits 1 and 2 mean different things for each method: with both set, imploded data have an
    // 8192-byte dictionary and 3 trees, while deflated data get speed option 3.
    if (m_CompressionMethod == COMPRESSION_IMPLODED) {
        m_ImplodeDictSize = (flag & 0x0002) ? 8192 : 4096;
        m_ImplodeShannonFanoTrees = (flag & 0x0004) ? 3 : 2;
    } else if (m_CompressionMethod == COMPRESSION_DEFLATED) {
        m_DeflateSpeedOption = (flag >> 1) & 3;
    }

    // MS-DOS time and date; out-of-range fields roll over as dates do.
    uint16_t time = stream.readUnsignedShort();
    // Date 0x5A21 splits into 45, 1 and 1, so 1 January 2025; time 0x6C20 into 13, 33 and 0, so
    // 13:33:00. Seconds are kept in steps of two, and the month is lowered by one because Date
    // counts from zero.
    uint16_t date = stream.readUnsignedShort();
    double year = ((date >> 9) & 0x7F) + 1980;
    double month = (date >> 5) & 0x0F;
    double day = date & 0x1F;
    double hour = (time >> 11) & 0x1F;
    double minute = (time >> 5) & 0x3F;
    double second = (time & 0x1F) * 2;
    m_Date = rt::Date::create(rt::Date::utc(year, month - 1, day, hour, minute, second, 0));

    m_Crc32 = stream.readUnsignedInt();
    m_SizeCompressed = stream.readUnsignedInt();
    m_SizeUncompressed = stream.readUnsignedInt();
    m_SizeFilename = stream.readUnsignedShort();
    m_SizeExtra = stream.readUnsignedShort();
}

// Reads the name, then walks the extra field as records of a 2-byte id, a 2-byte size and the
// data. Consumes exactly the two lengths from the header, so that the input stands at the entry's
// data afterwards.
void ZipFile::parseHeadExt(ZipInput& stream) {
    if (m_SizeFilename > 0) {
        const uint8_t* name = stream.readBytes(m_SizeFilename);
        m_Filename = decodeText(name, m_SizeFilename, m_FilenameEncoding);
    }
    uint32_t remaining = m_SizeExtra;
    while (remaining > 4) {
        uint16_t id = stream.readUnsignedShort();
        uint16_t size = stream.readUnsignedShort();
        // Checked before the data are read, so a record cannot reach past the extra field into the
        // entry's data: with 10 bytes remaining, a size of 7 fails and 6 just fits.
        if (size > remaining - 4)
            fail("Extra field data size too big.");
        const uint8_t* data = stream.readBytes(size);
        remaining -= size + 4u;
        // Kept as a number and not among the extra fields; serialize() writes its own record when
        // asked, so the id does not appear twice.
        if (id == kExtraAdler32 && size == 4) {
            m_Adler32 = uint32_t(data[0]) | uint32_t(data[1]) << 8 | uint32_t(data[2]) << 16 |
                        uint32_t(data[3]) << 24;
            m_HasAdler32 = true;
            continue;
        }
        if (id == kExtraZip64) {
            // Zip64 sizes stand in for header sizes of 0xFFFFFFFF, and mean a
            // data descriptor carries 64-bit sizes. The record describes this
            // copy of the entry only, so it is not kept.
            ZipInput record(data, size);
            // A value is taken only for a field the header left at 0xFFFFFFFF, uncompressed size
            // first. If the header already gives a compressed size of 500, only the first 8 bytes
            // are used and 500 stays.
            auto take = [&](uint32_t& field) {
                if (field != 0xFFFFFFFFu || record.bytesAvailable() < 8)
                    return;
                uint64_t value = record.readUnsignedLong();
                if (value > 0xFFFFFFFFu)
                    fail("Entries of 4 GiB or more are not supported.");
                field = static_cast<uint32_t>(value);
            };
            take(m_SizeUncompressed);
            take(m_SizeCompressed);
            m_HasZip64Sizes = true;
            continue;
        }
        // Records without data are not kept.
        if (size == 0)
            continue;
        auto bytes = rt::ByteArray::create(std::vector<uint8_t>(data, data + size));
        bool isReplaced = false;
        // A repeated id replaces the earlier data but keeps its place, so ids stay unique and
        // serialize() writes the fields in the order they first appeared.
        for (auto& [existingId, existing] : m_ExtraFields) {
            if (existingId == id) {
                existing = bytes;
                isReplaced = true;
                break;
            }
        }
        if (!isReplaced)
            m_ExtraFields.emplace_back(id, std::move(bytes));
    }
    // Up to four bytes can be left, too few for a record with data; they are passed over to reach
    // the start of the content.
    stream.skip(remaining);
}

// Takes m_SizeCompressed bytes, so an entry with a data descriptor needs setDescriptor() first.
// The bytes are copied into a new array and not inflated here. Encrypted data are accepted only
// when stored, and are kept as they are; other methods throw before any byte is read.
void ZipFile::parseContent(ZipInput& data) {
    bool isDeflated = m_CompressionMethod == COMPRESSION_DEFLATED && !m_Encrypted;
    if (!isDeflated && m_CompressionMethod != COMPRESSION_NONE)
        throw rt::Error("Compression method " + std::to_string(m_CompressionMethod) + " is not supported.");
    const uint8_t* bytes = data.readBytes(m_SizeCompressed);
    m_Content = rt::ByteArray::create(std::vector<uint8_t>(bytes, bytes + m_SizeCompressed));
    m_IsCompressed = isDeflated;
    // Encrypted stored data cannot be checked against the plain text's CRC.
    m_IsVerifyPending = !m_Encrypted;
}

// Replaces the header's values with those of the descriptor; the content is later checked against
// them.
void ZipFile::setDescriptor(uint32_t crc32, uint32_t sizeCompressed, uint32_t sizeUncompressed) {
    m_Crc32 = crc32;
    m_SizeCompressed = sizeCompressed;
    m_SizeUncompressed = sizeUncompressed;
}

// ---- content ------------------------------------------------------------------

void ZipFile::uncompress() {
    // Content that is already plain, or empty, is left alone.
    if (!m_IsCompressed || m_Content->length() == 0)
        return;
    const uint32_t declared = m_SizeUncompressed;
    // Checked before any output is allocated.
    if (declared > kMaxUncompressedSize)
        fail("Uncompressed size of " + std::to_string(declared) + " bytes is beyond the limit of " +
             std::to_string(kMaxUncompressedSize) + " bytes.");

    // The output grows with what the data really inflate to: a few bytes
    // declaring hundreds of megabytes cost no more than they hold, and the
    // declared size only bounds the growth.
    std::vector<uint8_t> out;
    size_t produced = 0;
    InflateStream inflater;
    if (!inflater.isOpen)
        throwDecompressionError();
    z_stream& z = inflater.stream;
    z.next_in = m_Content->data();
    z.avail_in = m_Content->length();
    int result = Z_OK;
    while (true) {
        // Also true on the first pass, when both are zero. The room then goes from 64 KiB to 128
        // KiB and on, capped by the declared size: for 200000 bytes it is 65536, 131072, 200000. A
        // declared size of 0 goes straight to the check below.
        if (produced == out.size()) {
            if (out.size() == declared) {
                // The declared size is filled: the data must end here. One
                // more byte of room tells an exact fit from a stream that would go on.
                uint8_t spare = 0;
                z.next_out = &spare;
                z.avail_out = 1;
                result = inflate(&z, Z_FINISH);
                // A full spare byte proves that the output is longer than declared. An exact fit
                // ends the stream with the byte unused, and input that stops short gives another
                // result, which is rejected after the loop.
                if (result != Z_DATA_ERROR && z.avail_out == 0)
                    fail("Inflated data exceed the declared size of " + std::to_string(declared) + " bytes.");
                break;
            }
            const size_t next = std::min<size_t>(declared, std::max(out.size() * 2, kFirstInflateChunk));
            // Exactly this much: resize alone would double the capacity past the bound.
            out.reserve(next);
            out.resize(next);
        }
        z.next_out = out.data() + produced;
        z.avail_out = static_cast<uInt>(out.size() - produced);
        result = inflate(&z, Z_NO_FLUSH);
        // Counted before the result is looked at, because the call that ends the stream can also
        // deliver output.
        produced = out.size() - z.avail_out;
        if (result != Z_OK)
            break;
    }
    // Anything but the end of the stream is damaged or truncated data.
    if (result != Z_STREAM_END)
        throwDecompressionError();
    // Catches a stream that ends early, such as 80 bytes where 100 are declared. Once the two
    // agree, the buffer is exactly full and needs no trimming.
    if (produced != declared)
        fail("Inflated data of " + std::to_string(produced) + " bytes do not match the declared size of " +
             std::to_string(declared) + " bytes.");
    // Runs before the swap: if the check throws, the entry still holds its deflated bytes and
    // flag, and a later call meets the same error instead of unchecked data.
    verify(out);

    m_Content->bytes().swap(out);
    m_Content->setPosition(0);
    m_IsCompressed = false;
}

void ZipFile::verify(std::span<const uint8_t> bytes) {
    // Content set by a caller is not pending, since its CRC-32 was computed from the data
    // themselves; once a check has succeeded it is not repeated.
    if (!m_IsVerifyPending)
        return;
    // The size is compared first, as it is cheaper than a CRC over all the bytes.
    if (bytes.size() != m_SizeUncompressed)
        fail("Data of " + std::to_string(bytes.size()) + " bytes do not match the declared size of " +
             std::to_string(m_SizeUncompressed) + " bytes.");
    uint32_t actual = utils::ChecksumUtil::CRC32(bytes);
    if (actual != m_Crc32)
        fail("CRC-32 mismatch: the data give 0x" + rt::num::toString(actual, 16) + ", the entry declares 0x" +
             rt::num::toString(m_Crc32, 16) + ".");
    m_IsVerifyPending = false;
}

void ZipFile::compress() {
    if (m_IsCompressed)
        return;
    // Empty content stays marked as not compressed, so it is written as a stored entry of size 0.
    if (m_Content->length() == 0) {
        m_SizeCompressed = 0;
        m_SizeUncompressed = 0;
        return;
    }
    m_Content->setPosition(0);
    // The plain length has to be noted before deflate() replaces the bytes in the same array.
    m_SizeUncompressed = m_Content->length();
    m_Content->deflate();
    m_SizeCompressed = m_Content->length();
    m_Content->setPosition(0);
    m_IsCompressed = true;
}

// Puts the entry's name into the message; the name is decoded before the extra field is read, so
// errors found there carry it too.
void ZipFile::fail(const std::string& problem) const {
    throw rt::Error("Parse error in file " + m_Filename + ": " + problem);
}

// ---- writing ------------------------------------------------------------------

std::vector<uint8_t> ZipFile::encodeText(std::string_view text) const {
    if (m_FilenameEncoding == "utf-8")
        return std::vector<uint8_t>(text.begin(), text.end());
    rt::ByteArray bytes;
    bytes.writeMultiByte(text, m_FilenameEncoding);
    return std::move(bytes.bytes());
}

// Writes a local record with its content, or a central record with the comment and the offset of
// the local one, and returns the bytes written. A local record with a 5-byte name, no extra field
// and 10 bytes of content takes 30 + 5 + 10 = 45. The caller sets the stream's byte order.
uint32_t ZipFile::serialize(rt::ByteArray* stream, bool includeAdler32, bool centralDir,
                            uint32_t centralDirOffset) {
    if (!stream)
        return 0;
    // Adler-32 covers the plain bytes, so deflated content is inflated for it and deflated again.
    // This can throw, but nothing has been written to the stream by then.
    if (includeAdler32 && !m_HasAdler32) {
        bool wasCompressed = m_IsCompressed;
        rt::ByteArrayPtr plain = content();
        m_Adler32 = utils::ChecksumUtil::Adler32(*plain);
        m_HasAdler32 = true;
        if (wasCompressed)
            compress();
    }

    std::vector<uint8_t> name = encodeText(m_Filename);
    std::vector<uint8_t> comment = centralDir ? encodeText(m_Comment) : std::vector<uint8_t>();
    rt::ByteArray extra;
    // The field is built apart because its length goes into the header before it; its numbers must
    // have the stream's byte order, as the bytes are copied over unchanged.
    extra.setEndian(stream->endian());
    for (const auto& [id, bytes] : m_ExtraFields) {
        if (!bytes)
            continue;
        extra.writeShort(id);
        extra.writeShort(static_cast<int32_t>(bytes->length()));
        extra.writeBytes(*bytes);
    }
    if (includeAdler32) {
        extra.writeShort(kExtraAdler32);
        extra.writeShort(4);
        extra.writeUnsignedInt(m_Adler32);
    }

    std::shared_ptr<rt::Date> date = m_Date ? m_Date : rt::Date::now();
    // Reverses the packing read by parseHead(): 13:33:59 becomes 29 | 33 << 5 | 13 << 11 = 0x6C3D,
    // which reads back as 13:33:58.
    int32_t dosTime = (rt::num::toInt32(date->secondsUTC()) / 2) |
                      (rt::num::toInt32(date->minutesUTC()) << 5) |
                      (rt::num::toInt32(date->hoursUTC()) << 11);
    int32_t dosDate = rt::num::toInt32(date->dateUTC()) | ((rt::num::toInt32(date->monthUTC()) + 1) << 5) |
                      ((rt::num::toInt32(date->fullYearUTC()) - 1980) << 9);
    int32_t version = (m_VersionHost << 8) | kVersionWritten;
    // The data-descriptor bit stays clear, as the CRC-32 and sizes are known here and go into the
    // header itself.
    int32_t flag = m_FilenameEncoding == "utf-8" ? kFlagUtf8 : 0;
    // The size field describes the bytes as written: inflated content is
    // written stored, whatever size it had in the archive it came from.
    uint32_t sizeCompressed = m_IsCompressed ? m_SizeCompressed : m_Content->length();

    const uint32_t start = stream->position();
    stream->writeUnsignedInt(centralDir ? kSigCentralFileHeader : kSigLocalFileHeader);
    stream->writeShort(version);
    // Central records hold two version fields, the creator's and the one needed to extract; local
    // records hold only the latter.
    if (centralDir)
        stream->writeShort(version);
    stream->writeShort(flag);
    stream->writeShort(m_IsCompressed ? COMPRESSION_DEFLATED : COMPRESSION_NONE);
    stream->writeShort(dosTime);
    stream->writeShort(dosDate);
    stream->writeUnsignedInt(m_Crc32);
    stream->writeUnsignedInt(sizeCompressed);
    stream->writeUnsignedInt(m_SizeUncompressed);
    stream->writeShort(static_cast<int32_t>(name.size()));
    stream->writeShort(static_cast<int32_t>(extra.length()));
    if (centralDir) {
        // These fields exist only in central records and bring the fixed part from 30 to 46 bytes,
        // together with the second version.
        stream->writeShort(static_cast<int32_t>(comment.size()));
        stream->writeShort(0);       // disk number start
        stream->writeShort(0);       // internal attributes
        stream->writeUnsignedInt(0); // external attributes
        stream->writeUnsignedInt(centralDirOffset);
    }
    stream->writeBytes(name.data(), name.size());
    stream->writeBytes(extra.data(), extra.length());
    if (centralDir)
        stream->writeBytes(comment.data(), comment.size());
    else if (m_Content->length() > 0)
        stream->writeBytes(m_Content->data(), m_Content->length());
    // Measured from the starting position, so the stream may already hold earlier records.
    return stream->position() - start;
}

} // namespace formats::zip

#pragma once

#include "formats/Forward.h"
#include "rt/Forward.h"

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace formats::zip {

// One entry of a ZIP archive (PKWARE APPNOTE): name, modification date,
// sizes, CRC-32, method, extra fields and content. The archive reader feeds
// it the bytes after a local header's signature and it parses itself
// incrementally; the archive writer asks it for its local record (header and
// data) and its central-directory record.
//
// Only stored (0) and deflated (8) content is handled. Deflated content is
// kept as raw DEFLATE data and inflated in place the first time it is read;
// content read from an archive is then checked against its declared size and
// CRC-32, so a damaged or hostile entry fails with an error instead of
// yielding wrong bytes or exhausting memory.
//
// Dates are read and written in UTC, the client's only time zone.
class ZipFile {
public:
    static constexpr int COMPRESSION_NONE = 0;
    static constexpr int COMPRESSION_SHRUNK = 1;
    static constexpr int COMPRESSION_REDUCED_1 = 2;
    static constexpr int COMPRESSION_REDUCED_2 = 3;
    static constexpr int COMPRESSION_REDUCED_3 = 4;
    static constexpr int COMPRESSION_REDUCED_4 = 5;
    static constexpr int COMPRESSION_IMPLODED = 6;
    static constexpr int COMPRESSION_TOKENIZED = 7;
    static constexpr int COMPRESSION_DEFLATED = 8;
    static constexpr int COMPRESSION_DEFLATED_EXT = 9;
    static constexpr int COMPRESSION_IMPLODED_PKWARE = 10;

    // The largest content an entry inflates to; larger declared sizes fail.
    static constexpr uint32_t kMaxUncompressedSize = 512u << 20;

    // Extra-field ids with a meaning of their own.
    static constexpr uint16_t kExtraZip64 = 0x0001;
    static constexpr uint16_t kExtraAdler32 = 0xDADA;

    using ExtraFields = std::vector<std::pair<uint16_t, rt::ByteArrayPtr>>;

    explicit ZipFile(std::string filenameEncoding = "utf-8");
    ~ZipFile();

    // ---- public face ----------------------------------------------------------
    const std::string& filename() const { return m_Filename; }
    void setFilename(std::string name) { m_Filename = std::move(name); }
    const std::shared_ptr<rt::Date>& date() const { return m_Date; }
    // Null stores the current date and time.
    void setDate(std::shared_ptr<rt::Date> date);

    // The entry's own array (not a copy), inflated first when needed. Throws
    // rt::Error when the content is damaged (bad DEFLATE data, a size other
    // than declared, a CRC-32 mismatch).
    rt::ByteArrayPtr content();
    // Replaces the content with a copy of all bytes of `data` (null or empty:
    // no content); `data`'s position ends at its end.
    void setContent(rt::ByteArray* data, bool doCompress = true);
    // "utf-8" writes UTF-8, other names go through the byte array's character sets.
    void setContentAsString(std::string_view value, std::string_view charset = "utf-8",
                            bool doCompress = true);
    // The content decoded as text; with `recompress` the content is left deflated.
    std::string getContentAsString(bool recompress = true, std::string_view charset = "utf-8");

    const std::string& versionNumber() const { return m_VersionNumber; }
    uint32_t sizeCompressed() const { return m_SizeCompressed; }
    uint32_t sizeUncompressed() const { return m_SizeUncompressed; }
    std::string toString() const;

    // Fields as read from the header (for tools and tests).
    int versionHost() const { return m_VersionHost; }
    int compressionMethod() const { return m_CompressionMethod; }
    bool encrypted() const { return m_Encrypted; }
    int implodeDictSize() const { return m_ImplodeDictSize; }
    int implodeShannonFanoTrees() const { return m_ImplodeShannonFanoTrees; }
    int deflateSpeedOption() const { return m_DeflateSpeedOption; }
    bool hasCompressedPatchedData() const { return m_HasCompressedPatchedData; }
    const std::string& filenameEncoding() const { return m_FilenameEncoding; }
    uint32_t crc32() const { return m_Crc32; }
    uint32_t adler32() const { return m_Adler32; }
    bool hasAdler32() const { return m_HasAdler32; }
    const ExtraFields& extraFields() const { return m_ExtraFields; }
    // Written in the central-directory record only.
    const std::string& comment() const { return m_Comment; }
    void setComment(std::string comment) { m_Comment = std::move(comment); }
    // True while the content holds DEFLATE data not yet inflated.
    bool isCompressed() const { return m_IsCompressed; }

    // ---- for the archive reader and writer ------------------------------------
    bool hasDataDescriptor() const { return m_HasDataDescriptor; }
    // Whether sizes in a data descriptor are 64-bit (a Zip64 extra field was present).
    bool hasZip64Sizes() const { return m_HasZip64Sizes; }
    // Advances the parse with what `stream` holds; true once the entry is
    // complete (for an entry with a data descriptor: once its header is read).
    bool parse(ZipInput& stream);
    // Reads the entry's data (sizeCompressed bytes). Throws for methods other
    // than stored and deflated, and for encrypted deflated data.
    void parseContent(ZipInput& data);
    // Sizes and CRC-32 from a data descriptor.
    void setDescriptor(uint32_t crc32, uint32_t sizeCompressed, uint32_t sizeUncompressed);
    // Writes the local record (header, name, extra fields, data) or, with
    // `centralDir`, the central-directory record pointing at
    // `centralDirOffset`, in the stream's byte order (the writer sets little
    // endian). Returns the number of bytes written; null writes nothing.
    uint32_t serialize(rt::ByteArray* stream, bool includeAdler32, bool centralDir = false,
                       uint32_t centralDirOffset = 0);

private:
    enum class ParseState { FileHead, FileHeadExt, FileContent, FileIdle };

    bool parseStep(ZipInput& stream);
    void parseHead(ZipInput& stream);
    void parseHeadExt(ZipInput& stream);
    void uncompress();
    void compress();
    // Checks content read from an archive once: size and CRC-32.
    void verify(std::span<const uint8_t> bytes);
    [[noreturn]] void fail(const std::string& problem) const;
    std::vector<uint8_t> encodeText(std::string_view text) const;
    void resetContent();
    // After new plain content was written: its CRC-32, then compressed or sized as is.
    void finishNewContent(bool doCompress);

    int m_VersionHost = 0;
    std::string m_VersionNumber = "2.0";
    int m_CompressionMethod = COMPRESSION_DEFLATED;
    bool m_Encrypted = false;
    int m_ImplodeDictSize = -1;
    int m_ImplodeShannonFanoTrees = -1;
    int m_DeflateSpeedOption = -1;
    bool m_HasDataDescriptor = false;
    bool m_HasCompressedPatchedData = false;
    std::shared_ptr<rt::Date> m_Date;
    uint32_t m_Adler32 = 0;
    bool m_HasAdler32 = false;
    uint32_t m_SizeFilename = 0;
    uint32_t m_SizeExtra = 0;
    std::string m_Filename;
    std::string m_FilenameEncoding;
    ExtraFields m_ExtraFields;
    std::string m_Comment;
    rt::ByteArrayPtr m_Content;
    uint32_t m_Crc32 = 0;
    uint32_t m_SizeCompressed = 0;
    uint32_t m_SizeUncompressed = 0;
    bool m_IsCompressed = false;
    ParseState m_ParseFunc = ParseState::FileHead;
    bool m_HasZip64Sizes = false;
    // Set when content arrives from an archive; cleared once size and CRC-32 were checked.
    bool m_IsVerifyPending = false;
};

} // namespace formats::zip

#pragma once

#include "formats/Forward.h"
#include "rt/events/EventDispatcher.h"
#include "rt/events/ScopedListener.h"

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace rt {
class URLRequest;
class URLStream;
} // namespace rt

namespace formats::zip {

// Reads a ZIP archive (PKWARE APPNOTE) as a stream of local entries, stored
// or deflated, with or without data descriptors (Zip64 descriptors included),
// and never seeks: the first central-directory header or other trailing
// record ends the parse. Each entry is announced with a ZipEvent
// "fileLoaded" as soon as its data are complete, the end of the archive with
// "complete", a failure with a ZipErrorEvent "parseError".
//
// Three ways in:
// - load downloads the archive and parses it as it arrives, so listeners can
//   take entries while the download goes on; the download's "open",
//   "httpStatus" and "progress" events are passed on (each "progress" before
//   the parse it triggers), and "ioError" and "securityError" after the
//   reader has closed itself;
// - loadBytes parses a whole byte array within the call;
// - a streamed load from any other source of chunks: beginStream, then
//   appendStreamBytes for every chunk, then endStream (load is built on these).
//
// The reader also keeps the entries in a list and a name map, lets callers add
// and remove entries, and writes a whole archive (serialize).
class Zip : public rt::EventDispatcher {
public:
    // Record signatures as read little-endian.
    static constexpr uint32_t SIG_CENTRAL_FILE_HEADER = 0x02014b50;
    static constexpr uint32_t SIG_SPANNING_MARKER = 0x30304b50;
    static constexpr uint32_t SIG_LOCAL_FILE_HEADER = 0x04034b50;
    static constexpr uint32_t SIG_DIGITAL_SIGNATURE = 0x05054b50;
    static constexpr uint32_t SIG_END_OF_CENTRAL_DIRECTORY = 0x06054b50;
    static constexpr uint32_t SIG_ZIP64_END_OF_CENTRAL_DIRECTORY = 0x06064b50;
    static constexpr uint32_t SIG_ZIP64_END_OF_CENTRAL_DIRECTORY_LOCATOR = 0x07064b50;
    static constexpr uint32_t SIG_DATA_DESCRIPTOR = 0x08074b50;
    static constexpr uint32_t SIG_ARCHIVE_EXTRA_DATA = 0x08064b50;
    static constexpr uint32_t SIG_SPANNING = 0x08074b50;

    // Text of the "parseError" for data that end before the end of the archive.
    static constexpr const char* kEndOfDataText = "EOF";

    static std::shared_ptr<Zip> create(std::string filenameEncoding = "utf-8");
    explicit Zip(std::string filenameEncoding = "utf-8");
    ~Zip() override;

    // ---- loading --------------------------------------------------------------
    // Parses the whole array (rewound and set little-endian) within the call:
    // "fileLoaded" for each entry, then "complete", or "parseError" with text
    // "EOF" when the data end early. Errors of the parse (an unknown record,
    // a bad entry) are thrown to the caller. Either way the reader is idle
    // again afterwards. Ignored while a load is active. Listeners must not
    // change `bytes` during the call.
    void loadBytes(rt::ByteArray& bytes);

    // Starts a download; ignored while a load is active.
    void load(const rt::URLRequest& request);

    // Starts a streamed load; ignored (false) while a load is active.
    bool beginStream();
    // The next chunk of the stream. Parses all it can; at the end of the
    // archive the load closes itself (the rest of the download is not
    // needed) and "complete" follows. An error closes the load and becomes a
    // "parseError" when someone listens for it, or is thrown otherwise.
    void appendStreamBytes(std::span<const uint8_t> chunk);
    // The stream ended. If the archive is not complete, the load closes and
    // "parseError" with text "EOF" follows.
    void endStream();
    // Stops a download or streamed load (the reader turns idle); nothing to
    // stop otherwise.
    void close();
    // True while a streamed load is open (the loader keeps feeding it).
    bool isStreaming() const { return m_IsStreaming; }

    // Whether a parse is under way.
    bool active() const { return m_ParseFunc != ParseState::Idle; }

    // ---- entries --------------------------------------------------------------
    uint32_t getFileCount() const { return static_cast<uint32_t>(m_FilesList.size()); }
    // Null when out of range.
    ZipFilePtr getFileAt(uint32_t index) const;
    // The entry last registered under the name, or null.
    ZipFilePtr getFileByName(std::string_view name) const;
    // New entries (name encoding "utf-8"); a name already present throws
    // rt::Error "File already exists: <name>. Please remove first."
    ZipFilePtr addFile(const std::string& name, rt::ByteArray* content = nullptr, bool doCompress = true);
    ZipFilePtr addFileFromString(const std::string& name, std::string_view content,
                                 std::string_view charset = "utf-8", bool doCompress = true);
    ZipFilePtr addFileAt(uint32_t index, const std::string& name, rt::ByteArray* content = nullptr,
                         bool doCompress = true);
    ZipFilePtr addFileFromStringAt(uint32_t index, const std::string& name, std::string_view content,
                                   std::string_view charset = "utf-8", bool doCompress = true);
    // The removed entry, or null; its name leaves the map.
    ZipFilePtr removeFileAt(uint32_t index);

    // Writes the whole archive (local records, central directory, end record)
    // little-endian; the stream's byte order is restored afterwards. Nothing
    // without a stream or without entries.
    void serialize(rt::ByteArray* stream, bool includeAdler32 = false);

private:
    enum class ParseState { Idle, Signature, Localfile, FindDataDescriptor };

    // Runs steps while they make progress; true when the parse is idle.
    bool parse(ZipInput& input);
    bool parseSignature(ZipInput& input);
    bool parseLocalfile(ZipInput& input);
    bool findDataDescriptor(ZipInput& input);
    void onFileLoaded();
    void resetEntries();
    ZipFilePtr insertFile(uint32_t index, const std::string& name, ZipFilePtr file);
    void parseStreamBuffer();
    void dispatchParseError(const std::string& text);
    // Handlers of the download's events.
    void defaultHandler(rt::Event& event);
    void defaultErrorHandler(rt::Event& event);
    void progressHandler(rt::Event& event);
    void completeHandler(rt::Event& event);

    std::vector<ZipFilePtr> m_FilesList;
    std::unordered_map<std::string, ZipFilePtr> m_FilesDict;
    std::string m_CharEncoding;
    ParseState m_ParseFunc = ParseState::Idle;
    ZipFilePtr m_CurrentFile;
    // How far the data of an entry with a data descriptor were already
    // searched for the descriptor (bytes after the entry's header).
    size_t m_DdScanned = 0;

    // Present only while downloading.
    std::shared_ptr<rt::URLStream> m_UrlStream;
    std::vector<rt::ScopedListener> m_UrlStreamListeners;
    // The streamed load: bytes received and not yet consumed by the parse.
    bool m_IsStreaming = false;
    bool m_IsParsingStream = false;
    std::vector<uint8_t> m_StreamBuffer;
    size_t m_StreamConsumed = 0;
    // Chunks that arrive while the buffer is being parsed (from a listener).
    std::vector<uint8_t> m_StreamPending;
    // Changes whenever a streamed load starts or closes, so a parse can tell
    // that a listener ended its load.
    uint64_t m_StreamGeneration = 0;
};

} // namespace formats::zip

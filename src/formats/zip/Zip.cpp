/*
 * Reads a ZIP archive, from a byte array in one go or from a stream as bytes arrive, and writes
 * one from its list of entries. Both ways of reading drive one state machine: a record signature
 * selects the next step, an entry is parsed, and its data may run up to a trailing descriptor.
 * Each step either consumes input or stops to wait for more, so a streamed parse resumes where it
 * left off. Entries are announced by event as they are finished, and listeners may close the load
 * from inside that event. The stream generation number tells a running parse that this happened.
 * Reading stops at the first known record that is not a local file header, so the central
 * directory is never read.
 */
#include "formats/zip/Zip.h"

#include "formats/zip/ZipErrorEvent.h"
#include "formats/zip/ZipEvent.h"
#include "formats/zip/ZipFile.h"
#include "formats/zip/ZipInput.h"
#include "rt/amf/ByteArray.h"
#include "rt/lang/Error.h"
#include "rt/lang/Num.h"
#include "rt/net/URLRequest.h"
#include "rt/net/URLStream.h"

#include <algorithm>
#include <cstring>

namespace formats::zip {

namespace {

// The first data-descriptor signature ("PK\x07\x08") in the range, or null.
const uint8_t* findDescriptorSignature(const uint8_t* begin, const uint8_t* end) {
    // Fewer than four bytes cannot hold a signature. The search for 'P' stops three bytes before
    // the end, so hit[1] to hit[3] are always inside the range: with exactly four bytes left, only
    // the first is tried.
    while (end - begin >= 4) {
        auto* hit =
            static_cast<const uint8_t*>(std::memchr(begin, 'P', static_cast<size_t>(end - begin - 3)));
        if (!hit)
            return nullptr;
        if (hit[1] == 'K' && hit[2] == 0x07 && hit[3] == 0x08)
            return hit;
        // Moves on by one byte only, so that in "PPK\x07\x08" the second 'P' is still tried.
        begin = hit + 1;
    }
    return nullptr;
}

// Restores a byte array's byte order when the writer is done with it.
class EndianScope {
public:
    // m_Saved is read before the body sets the new order, so it holds the caller's order. The
    // array must outlive this object, which keeps only a reference.
    EndianScope(rt::ByteArray& bytes, rt::Endian endian) : m_Bytes(bytes), m_Saved(bytes.endian()) {
        bytes.setEndian(endian);
    }
    ~EndianScope() { m_Bytes.setEndian(m_Saved); }
    // A copy would restore the byte order a second time, at a moment nobody chose.
    EndianScope(const EndianScope&) = delete;
    EndianScope& operator=(const EndianScope&) = delete;

private:
    rt::ByteArray& m_Bytes;
    rt::Endian m_Saved;
};

} // namespace

std::shared_ptr<Zip> Zip::create(std::string filenameEncoding) {
    return std::make_shared<Zip>(std::move(filenameEncoding));
}

Zip::Zip(std::string filenameEncoding) : m_CharEncoding(std::move(filenameEncoding)) {}

Zip::~Zip() = default;

// ---- loading ------------------------------------------------------------------

void Zip::loadBytes(rt::ByteArray& bytes) {
    // A call during another load, for instance from a listener, is ignored without an event. The
    // test comes before resetEntries(), so the entries of the running load survive it.
    if (m_IsStreaming || m_ParseFunc != ParseState::Idle)
        return;
    resetEntries();
    bytes.setPosition(0);
    bytes.setEndian(rt::Endian::LittleEndian);
    m_ParseFunc = ParseState::Signature;
    ZipInput input(bytes.data(), bytes.length());
    bool isIdle = false;
    try {
        isIdle = parse(input);
    } catch (...) {
        // A failed load leaves the reader ready for the next one.
        m_ParseFunc = ParseState::Idle;
        m_CurrentFile.reset();
        throw;
    }
    // The input starts at the array's first byte, so its position is also the array's: just after
    // the last bytes the parse consumed.
    bytes.setPosition(static_cast<uint32_t>(input.position()));
    // The state is idle before the event goes out, so a listener of "complete" or of the parse
    // error can start the next load at once.
    m_ParseFunc = ParseState::Idle;
    m_CurrentFile.reset();
    // All the data was there from the start, so a parse that still waits for bytes means the
    // archive is cut short.
    if (isIdle) {
        auto complete = rt::Event::create(rt::Event::kComplete);
        dispatchEvent(*complete);
    } else {
        dispatchParseError(kEndOfDataText);
    }
}

void Zip::load(const rt::URLRequest& request) {
    if (!beginStream())
        return;
    auto stream = rt::URLStream::create();
    stream->setEndian(rt::Endian::LittleEndian);
    // Set before the listeners and load(), because progressHandler() compares the stream with this
    // member and ignores the data when they differ.
    m_UrlStream = stream;
    m_UrlStreamListeners.emplace_back(*stream, rt::Event::kComplete, rt::bind(this, &Zip::completeHandler));
    m_UrlStreamListeners.emplace_back(*stream, rt::Event::kOpen, rt::bind(this, &Zip::defaultHandler));
    m_UrlStreamListeners.emplace_back(*stream, rt::Event::kHttpStatus, rt::bind(this, &Zip::defaultHandler));
    m_UrlStreamListeners.emplace_back(*stream, rt::Event::kIoError,
                                      rt::bind(this, &Zip::defaultErrorHandler));
    m_UrlStreamListeners.emplace_back(*stream, rt::Event::kSecurityError,
                                      rt::bind(this, &Zip::defaultErrorHandler));
    m_UrlStreamListeners.emplace_back(*stream, rt::Event::kProgress, rt::bind(this, &Zip::progressHandler));
    stream->load(request);
}

void Zip::defaultHandler(rt::Event& event) {
    dispatchEvent(*event.clone());
}

void Zip::defaultErrorHandler(rt::Event& event) {
    // The copy is taken first because close() removes the listeners and gives up this object's
    // hold on the stream. Dispatching after close() lets a listener start a new load from the
    // error event.
    std::shared_ptr<rt::Event> copy = event.clone();
    close();
    dispatchEvent(*copy);
}

void Zip::progressHandler(rt::Event& event) {
    // Keeps the stream alive while its own dispatch runs, whatever listeners do.
    std::shared_ptr<rt::URLStream> stream = m_UrlStream;
    // Listeners see the progress event before the entries contained in the newly arrived bytes are
    // parsed.
    dispatchEvent(*event.clone());
    if (!stream || m_UrlStream != stream || !stream->connected())
        return; // a listener closed the load
    uint32_t available = stream->bytesAvailable();
    if (available == 0)
        return;
    rt::ByteArray chunk;
    stream->readBytes(chunk, 0, available);
    appendStreamBytes(std::span<const uint8_t>(chunk.data(), chunk.length()));
}

void Zip::completeHandler(rt::Event&) {
    // The archive ended first, or "complete" would not reach this handler:
    // the end of the archive closes the download.
    std::shared_ptr<rt::URLStream> stream = m_UrlStream;
    // Does nothing when the load is already closed; otherwise the download ended before the
    // archive did, and a parse error follows.
    endStream();
}

// Claims the reader for a streamed load. False means that another load is running, and then
// nothing has been changed.
bool Zip::beginStream() {
    if (m_IsStreaming || m_ParseFunc != ParseState::Idle)
        return false;
    resetEntries();
    m_ParseFunc = ParseState::Signature;
    m_IsStreaming = true;
    m_StreamBuffer.clear();
    m_StreamConsumed = 0;
    // A new number for each load: a parse still on the call stack from an earlier one sees the
    // difference and stops.
    ++m_StreamGeneration;
    return true;
}

void Zip::appendStreamBytes(std::span<const uint8_t> chunk) {
    if (!m_IsStreaming)
        return;
    m_StreamBuffer.insert(m_StreamBuffer.end(), chunk.begin(), chunk.end());
    // A chunk handed in by a listener during the parse waits in the buffer;
    // the running parse picks it up.
    if (!m_IsParsingStream)
        parseStreamBuffer();
}

void Zip::parseStreamBuffer() {
    // Compared again after each parse. If it has changed, the members belong to no load or to
    // another one, and this call must not write its buffer or position back.
    const uint64_t generation = m_StreamGeneration;
    // The parse works on its own buffer, so that a listener may close the
    // load (which drops the stream's bytes) or add bytes while it runs.
    std::vector<uint8_t> buffer = std::move(m_StreamBuffer);
    m_StreamBuffer.clear();
    m_IsParsingStream = true;
    // Clears the flag on every way out, exceptions included. Left set, it would make
    // appendStreamBytes() store later chunks without parsing them.
    struct ParsingScope {
        bool& flag;
        ~ParsingScope() { flag = false; }
    } parsingScope{m_IsParsingStream};

    while (true) {
        // Built anew on each pass, since adding bytes to the buffer may move its memory. It starts
        // at the first byte not yet consumed.
        ZipInput input(buffer.data() + m_StreamConsumed, buffer.size() - m_StreamConsumed);
        bool isIdle = false;
        try {
            isIdle = parse(input);
        } catch (const std::exception& error) {
            // Cleared before the events below, so that a listener can start a new stream and have
            // its chunks parsed straight away.
            m_IsParsingStream = false;
            if (generation == m_StreamGeneration)
                close();
            // With no listener for the error, the exception goes on to whoever supplied the bytes.
            // The load is closed in both cases.
            if (!hasEventListener(ZipErrorEvent::PARSE_ERROR))
                throw;
            dispatchParseError(error.what());
            return;
        }
        if (generation != m_StreamGeneration)
            return; // a listener closed the load
        // The position counts from where this input began, so it is added: 100 bytes consumed
        // earlier and 30 now make 130.
        m_StreamConsumed += input.position();
        if (isIdle) {
            // The end of the archive: the rest of the download is not needed.
            m_IsParsingStream = false;
            close();
            auto complete = rt::Event::create(rt::Event::kComplete);
            dispatchEvent(*complete);
            return;
        }
        // Nothing arrived during the parse, so another pass would stop at the same place.
        if (m_StreamBuffer.empty())
            break;
        buffer.insert(buffer.end(), m_StreamBuffer.begin(), m_StreamBuffer.end());
        m_StreamBuffer.clear();
    }
    // Drop consumed bytes once they are the larger part of the buffer.
    if (m_StreamConsumed > 0 && m_StreamConsumed * 2 >= buffer.size()) {
        // Waiting for half the buffer keeps the copying low, as never more bytes are moved than
        // dropped. With 100 bytes and 60 consumed, 40 move to the front; with 40 consumed, the
        // buffer stays and the next parse starts at 40.
        buffer.erase(buffer.begin(), buffer.begin() + static_cast<std::ptrdiff_t>(m_StreamConsumed));
        m_StreamConsumed = 0;
    }
    m_StreamBuffer = std::move(buffer);
}

void Zip::endStream() {
    if (!m_IsStreaming)
        return;
    // Closing first leaves the reader idle when the error event arrives, so a listener may load
    // again.
    close();
    dispatchParseError(kEndOfDataText);
}

// Ends a streamed load without an event of its own. Entries already read stay in the list, and a
// loadBytes() in progress is not affected.
void Zip::close() {
    if (!m_IsStreaming)
        return;
    if (m_UrlStream) {
        // The listeners go first, so that closing the stream cannot call back into the handlers
        // here. The stream pointer is empty when the bytes come through appendStreamBytes()
        // without a URL.
        m_UrlStreamListeners.clear();
        std::shared_ptr<rt::URLStream> stream = std::move(m_UrlStream);
        m_UrlStream.reset();
        if (stream->connected())
            stream->close();
    }
    m_ParseFunc = ParseState::Idle;
    m_IsStreaming = false;
    m_StreamBuffer.clear();
    m_StreamBuffer.shrink_to_fit();
    m_StreamConsumed = 0;
    m_CurrentFile.reset();
    // Tells a parse that is running further up the call stack that its load is over.
    ++m_StreamGeneration;
}

void Zip::dispatchParseError(const std::string& text) {
    auto event = std::make_shared<ZipErrorEvent>(ZipErrorEvent::PARSE_ERROR, text);
    dispatchEvent(*event);
}

// ---- the parse ----------------------------------------------------------------

bool Zip::parse(ZipInput& input) {
    while (true) {
        bool hasProgressed = false;
        switch (m_ParseFunc) {
        case ParseState::Idle:
            return true;
        case ParseState::Signature:
            hasProgressed = parseSignature(input);
            break;
        case ParseState::Localfile:
            hasProgressed = parseLocalfile(input);
            break;
        case ParseState::FindDataDescriptor:
            hasProgressed = findDataDescriptor(input);
            break;
        }
        // A step without progress either waits for bytes, with its state kept for the next call,
        // or was cut off by close(), which set the state to idle.
        if (!hasProgressed)
            return m_ParseFunc == ParseState::Idle;
    }
}

bool Zip::parseSignature(ZipInput& input) {
    // A partial signature is left unread, so the next call sees it again with the bytes that
    // follow.
    if (input.bytesAvailable() < 4)
        return false;
    uint32_t signature = input.readUnsignedInt();
    switch (signature) {
    case SIG_LOCAL_FILE_HEADER:
        m_CurrentFile = std::make_shared<ZipFile>(m_CharEncoding);
        m_ParseFunc = ParseState::Localfile;
        return true;
    case SIG_CENTRAL_FILE_HEADER:
    case SIG_END_OF_CENTRAL_DIRECTORY:
    case SIG_SPANNING_MARKER:
    case SIG_DIGITAL_SIGNATURE:
    case SIG_ZIP64_END_OF_CENTRAL_DIRECTORY:
    case SIG_ZIP64_END_OF_CENTRAL_DIRECTORY_LOCATOR:
    case SIG_DATA_DESCRIPTOR:
    case SIG_ARCHIVE_EXTRA_DATA:
        // Whatever follows the entries is not needed.
        m_ParseFunc = ParseState::Idle;
        return true;
    default:
        throw rt::Error("Unknown record signature: 0x" + rt::num::toString(signature, 16));
    }
}

bool Zip::parseLocalfile(ZipInput& input) {
    if (!m_CurrentFile->parse(input))
        return false;
    if (m_CurrentFile->hasDataDescriptor()) {
        // The sizes follow the data in this case, so the end of the data has to be searched for.
        // The scan offset counts from the first data byte and starts afresh for each entry.
        m_DdScanned = 0;
        m_ParseFunc = ParseState::FindDataDescriptor;
        return true;
    }
    // Taken before the event. A listener may close this load and begin another, which puts the
    // state back to Signature, so only the number then shows that this parse is over.
    const uint64_t generation = m_StreamGeneration;
    onFileLoaded();
    if (generation != m_StreamGeneration || m_ParseFunc == ParseState::Idle)
        return false; // a listener closed the load
    m_ParseFunc = ParseState::Signature;
    return true;
}

bool Zip::findDataDescriptor(ZipInput& input) {
    // The data run up to a descriptor signature whose recorded compressed
    // size equals the number of bytes before it. A signature that turns out
    // to lie inside the data is searched past by one byte only, so that a
    // real descriptor starting within the bytes just examined is still found.
    const uint8_t* data = input.current();
    const size_t available = input.bytesAvailable();
    // The CRC takes 4 bytes and the two sizes 4 each, or 8 each in the ZIP64 form: 12 or 20 after
    // the signature.
    const size_t bodySize = m_CurrentFile->hasZip64Sizes() ? 20 : 12;
    // Nothing is consumed until the descriptor is found, so data still points at the entry's first
    // byte and the offset from the previous call stays valid.
    size_t from = m_DdScanned;
    while (true) {
        const uint8_t* hit = findDescriptorSignature(data + from, data + available);
        if (!hit) {
            // Keep the last three bytes: they may begin a signature.
            m_DdScanned = std::max(from, available >= 3 ? available - 3 : size_t(0));
            // Bounds how much a stream can make the buffer grow while no descriptor turns up.
            if (m_DdScanned > ZipFile::kMaxUncompressedSize)
                throw rt::Error("Parse error in file " + m_CurrentFile->filename() +
                                ": No data descriptor within the size limit.");
            return false;
        }
        const size_t offset = static_cast<size_t>(hit - data);
        // The signature is there but its fields are not complete. The next call starts at this
        // same hit: at offset 100 with 12 bytes of fields, it needs 116 bytes.
        if (offset + 4 + bodySize > available) {
            m_DdScanned = offset;
            return false;
        }
        ZipInput descriptor(hit + 4, bodySize);
        uint32_t crc32 = descriptor.readUnsignedInt();
        uint64_t sizeCompressed =
            bodySize == 20 ? descriptor.readUnsignedLong() : descriptor.readUnsignedInt();
        uint64_t sizeUncompressed =
            bodySize == 20 ? descriptor.readUnsignedLong() : descriptor.readUnsignedInt();
        // A signature at offset 40 that records 500 compressed bytes is part of the data, and the
        // search goes on from 41.
        if (sizeCompressed != offset) {
            from = offset + 1;
            continue;
        }
        // The sizes are stored in 32 bits, so a larger value is refused before the cast below
        // could cut it.
        if (sizeUncompressed > 0xFFFFFFFFu)
            throw rt::Error("Parse error in file " + m_CurrentFile->filename() +
                            ": Entries of 4 GiB or more are not supported.");
        m_CurrentFile->setDescriptor(crc32, static_cast<uint32_t>(sizeCompressed),
                                     static_cast<uint32_t>(sizeUncompressed));
        // Limited to the bytes before the signature, so the descriptor is not taken for content.
        ZipInput content(data, offset);
        m_CurrentFile->parseContent(content);
        // Skips data, signature and fields in one step before the listeners run, leaving the input
        // at the next record's signature.
        input.skip(offset + 4 + bodySize);
        const uint64_t generation = m_StreamGeneration;
        onFileLoaded();
        if (generation != m_StreamGeneration || m_ParseFunc == ParseState::Idle)
            return false;
        m_ParseFunc = ParseState::Signature;
        return true;
    }
}

void Zip::onFileLoaded() {
    // Takes the entry out of the parser's state before listeners run. The local pointer keeps it
    // alive even if one of them removes it from the list.
    ZipFilePtr file = std::move(m_CurrentFile);
    m_CurrentFile.reset();
    m_FilesList.push_back(file);
    // Nameless entries can be reached by index only. When a name occurs twice, the list holds both
    // entries and the lookup by name gives the later one.
    if (!file->filename().empty())
        m_FilesDict[file->filename()] = file;
    // Sent after the entry is stored, so a listener can already find it by index or name.
    auto event = std::make_shared<ZipEvent>(ZipEvent::FILE_LOADED, file);
    dispatchEvent(*event);
}

// ---- entries ------------------------------------------------------------------

void Zip::resetEntries() {
    m_FilesList.clear();
    m_FilesDict.clear();
}

ZipFilePtr Zip::getFileAt(uint32_t index) const {
    return index < m_FilesList.size() ? m_FilesList[index] : nullptr;
}

ZipFilePtr Zip::getFileByName(std::string_view name) const {
    auto found = m_FilesDict.find(std::string(name));
    return found != m_FilesDict.end() ? found->second : nullptr;
}

ZipFilePtr Zip::addFile(const std::string& name, rt::ByteArray* content, bool doCompress) {
    return addFileAt(getFileCount(), name, content, doCompress);
}

ZipFilePtr Zip::addFileFromString(const std::string& name, std::string_view content, std::string_view charset,
                                  bool doCompress) {
    return addFileFromStringAt(getFileCount(), name, content, charset, doCompress);
}

ZipFilePtr Zip::addFileAt(uint32_t index, const std::string& name, rt::ByteArray* content, bool doCompress) {
    // Checked before anything is built or stored, so a refused name leaves the archive as it was.
    if (m_FilesDict.contains(name))
        throw rt::Error("File already exists: " + name + ". Please remove first.");
    auto file = std::make_shared<ZipFile>("utf-8");
    file->setFilename(name);
    file->setContent(content, doCompress);
    return insertFile(index, name, std::move(file));
}

ZipFilePtr Zip::addFileFromStringAt(uint32_t index, const std::string& name, std::string_view content,
                                    std::string_view charset, bool doCompress) {
    if (m_FilesDict.contains(name))
        throw rt::Error("File already exists: " + name + ". Please remove first.");
    auto file = std::make_shared<ZipFile>("utf-8");
    file->setFilename(name);
    file->setContentAsString(content, charset, doCompress);
    return insertFile(index, name, std::move(file));
}

ZipFilePtr Zip::insertFile(uint32_t index, const std::string& name, ZipFilePtr file) {
    // An index past the end appends instead of failing: with three entries, index 1 makes the new
    // one the second, while 3 or 10 puts it last.
    if (index < m_FilesList.size())
        m_FilesList.insert(m_FilesList.begin() + index, file);
    else
        m_FilesList.push_back(file);
    m_FilesDict[name] = file;
    return file;
}

ZipFilePtr Zip::removeFileAt(uint32_t index) {
    if (index >= m_FilesList.size())
        return nullptr;
    // This copy keeps the entry alive after the list and the dictionary let go of it, and hands it
    // to the caller.
    ZipFilePtr file = m_FilesList[index];
    m_FilesList.erase(m_FilesList.begin() + index);
    m_FilesDict.erase(file->filename());
    return file;
}

// ---- writing ------------------------------------------------------------------

void Zip::serialize(rt::ByteArray* stream, bool includeAdler32) {
    // Without a target or entries nothing is written, not even an end record.
    if (!stream || m_FilesList.empty())
        return;
    EndianScope littleEndian(*stream, rt::Endian::LittleEndian);
    // Collected apart, because the directory comes after all the entries but is built in the same
    // pass over them.
    rt::ByteArray centralDirectory;
    centralDirectory.setEndian(rt::Endian::LittleEndian);
    uint32_t offset = 0;
    uint32_t count = 0;
    for (const ZipFilePtr& file : m_FilesList) {
        // The directory record gets the offset before this entry's size is added. For entries of
        // 50 and 30 bytes the offsets are 0 and 50, and the final 80 is where the directory
        // starts.
        file->serialize(&centralDirectory, includeAdler32, true, offset);
        offset += file->serialize(stream, includeAdler32);
        ++count;
    }
    if (centralDirectory.length() > 0)
        stream->writeBytes(centralDirectory);
    stream->writeUnsignedInt(SIG_END_OF_CENTRAL_DIRECTORY);
    stream->writeShort(0); // number of this disk
    stream->writeShort(0); // disk where the central directory starts
    // Entries on this disk, then entries in total; the two agree because the archive is a single
    // disk.
    stream->writeShort(static_cast<int32_t>(count));
    stream->writeShort(static_cast<int32_t>(count));
    // The directory's size in bytes, then its start, counted from the first entry written.
    stream->writeUnsignedInt(centralDirectory.length());
    stream->writeUnsignedInt(offset);
    stream->writeShort(0); // comment length
}

} // namespace formats::zip

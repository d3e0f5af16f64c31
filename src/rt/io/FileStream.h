#pragma once

#include "rt/amf/ByteArray.h"
#include "rt/events/EventDispatcher.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace rt {

class File;

// The runtime's file stream: reads and writes at a position in one open file,
// in the byte order of `endian` (big-endian by default).
//
// Modes: "read" (the file must exist), "write" (created or emptied), "append"
// (created; every write goes to the end), "update" (created; read and write,
// nothing emptied). Opening for any mode but "read" makes missing folders.
//
// open() works at once. openAsync() opens at once as well but reports on the
// next frame: "complete" when the file is ready to read (read and update
// modes; "progress" with the file's size comes first), or "ioError" when it
// could not be opened. Reads and writes are synchronous in both cases.
//
// Failures throw the runtime's errors: IOError (rt::Error named "IOError")
// for opening and for calls on a stream that is closed or in the wrong mode,
// EOFError (#2030) for reading past the end.
class FileStream : public EventDispatcher {
public:
    static constexpr const char* kRead = "read";
    static constexpr const char* kWrite = "write";
    static constexpr const char* kAppend = "append";
    static constexpr const char* kUpdate = "update";

    static std::shared_ptr<FileStream> create() { return std::make_shared<FileStream>(); }

    FileStream() = default;
    ~FileStream() override;

    // ---- opening and closing ----
    void open(const File& file, std::string_view mode);
    void openAsync(const File& file, std::string_view mode);
    // Closes the file; a pending asynchronous report is dropped. Closing a
    // closed stream does nothing.
    void close();
    bool isOpen() const { return m_Descriptor >= 0; }

    // ---- position ----
    uint64_t position() const { return m_Position; }
    // May lie past the end: reads there fail, writes fill the gap with zeros.
    void setPosition(uint64_t position) { m_Position = position; }
    // Bytes between the position and the end of the file.
    uint64_t bytesAvailable() const;
    Endian endian() const { return m_Endian; }
    void setEndian(Endian endian) { m_Endian = endian; }

    // ---- reading ----
    // Copies `length` bytes (0: all that remain) into `target` at `offset`,
    // growing it as needed; the target's position does not move.
    void readBytes(ByteArray& target, uint32_t offset = 0, uint32_t length = 0);
    // As ByteArray::readUTFBytes (byte order mark skipped, text ends at a zero byte).
    std::string readUTFBytes(uint32_t length);
    std::string readUTF();
    std::string readMultiByte(uint32_t length, std::string_view charSet);
    bool readBoolean();
    int32_t readByte();
    uint32_t readUnsignedByte();
    int32_t readShort();
    uint32_t readUnsignedShort();
    int32_t readInt();
    uint32_t readUnsignedInt();
    double readFloat();
    double readDouble();
    // One AMF 3 value.
    Value readObject();

    // ---- writing ----
    // Bytes of `source` from `offset`, `length` of them (0: to its end).
    void writeBytes(const ByteArray& source, uint32_t offset = 0, uint32_t length = 0);
    void writeBytes(const uint8_t* bytes, size_t count);
    void writeUTFBytes(std::string_view text);
    void writeUTF(std::string_view text);
    void writeMultiByte(std::string_view text, std::string_view charSet);
    void writeBoolean(bool value);
    void writeByte(int32_t value);
    void writeShort(int32_t value);
    void writeInt(int32_t value);
    void writeUnsignedInt(uint32_t value);
    void writeFloat(double value);
    void writeDouble(double value);
    // One AMF 3 value.
    void writeObject(const Value& value);

private:
    enum class Mode { Read, Write, Append, Update };

    // Why a file could not be opened: the runtime's error id and text.
    struct OpenFailure {
        int errorID = 0;
        std::string message;
    };
    // Opens the file; errorID 0 on success (else the stream stays closed).
    OpenFailure openFile(const File& file, std::string_view mode);
    std::vector<uint8_t> readRaw(size_t count);
    void readRawInto(uint8_t* target, size_t count);
    void writeRaw(const uint8_t* bytes, size_t count);
    void requireOpen() const;
    // A scratch byte array in this stream's byte order, for the typed calls.
    ByteArray scratch(std::vector<uint8_t> bytes = {}) const;
    void writeScratch(const ByteArray& scratch) { writeRaw(scratch.data(), scratch.length()); }
    void cancelPendingReport();

    int m_Descriptor = -1;
    Mode m_Mode = Mode::Read;
    uint64_t m_Position = 0;
    Endian m_Endian = Endian::BigEndian;
    std::string m_Path;
    // The frame call that delivers openAsync's report; 0 when none.
    uint64_t m_PendingReport = 0;
};

} // namespace rt
